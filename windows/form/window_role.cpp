/*
 * Makes accessibility tools read registered windows as a dialog or a window. SetWindowRole stores
 * the role in a map, and the factory it installs on its first call looks the role up when Qt asks
 * for an interface.
 */
#include "windows/form/window_role.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>
#include <unordered_map>

namespace kurvix {
namespace {

std::unordered_map<const QObject*, QAccessible::Role>& Roles() {
    static std::unordered_map<const QObject*, QAccessible::Role> roles;
    return roles;
}

QAccessibleInterface* WindowFactory(const QString&, QObject* object) {
    const auto found = Roles().find(object);
    if (found == Roles().end()) return nullptr;
    // The cast holds because SetWindowRole, which fills the map, takes only widgets.
    return new QAccessibleWidget(static_cast<QWidget*>(object), found->second);
}

}  // namespace

void SetWindowRole(QWidget* window, bool isDialog) {
    static const bool installed = [] {
        QAccessible::installFactory(WindowFactory);
        return true;
    }();
    (void)installed;
    const bool known = Roles().count(window) > 0;
    Roles()[window] = isDialog ? QAccessible::Dialog : QAccessible::Window;
    if (!known) QObject::connect(window, &QObject::destroyed, [window] { Roles().erase(window); });
}

}  // namespace kurvix
