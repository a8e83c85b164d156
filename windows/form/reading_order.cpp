/*
 * Gives chosen containers an accessible interface that lists their children in a stored order.
 * SetReadingOrder keeps the order in a map shared by the whole program and, on its first call,
 * installs a factory with Qt. When Qt asks for a container's interface, the factory finds the
 * container in the map and returns an OrderedContainer, which reads the map anew at each query.
 */
#include "windows/form/reading_order.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <algorithm>
#include <unordered_map>

namespace kurvix {
namespace {

using Order = std::vector<QPointer<QWidget>>;

std::unordered_map<const QObject*, Order>& Orders() {
    static std::unordered_map<const QObject*, Order> orders;
    return orders;
}

// A container whose children are read in the order given for it.
class OrderedContainer : public QAccessibleWidget {
  public:
    explicit OrderedContainer(QWidget* container) : QAccessibleWidget(container) {}

    int childCount() const override { return int(Children().size()); }

    QAccessibleInterface* child(int index) const override {
        const std::vector<QWidget*> children = Children();
        if (index < 0 || index >= int(children.size())) return nullptr;
        return QAccessible::queryAccessibleInterface(children[std::size_t(index)]);
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child) return -1;
        const std::vector<QWidget*> children = Children();
        // Matched by the widget behind the interface. The position counts in the same list that
        // child() indexes, so the two agree.
        const auto found = std::find(children.begin(), children.end(), child->object());
        return found == children.end() ? -1 : int(found - children.begin());
    }

  private:
    // The ordered controls, then the other visible-to-Qt child widgets in stacking order.
    std::vector<QWidget*> Children() const {
        std::vector<QWidget*> children;
        const auto entry = Orders().find(widget());
        if (entry != Orders().end()) {
            for (const QPointer<QWidget>& control : entry->second) {
                // The pointer turns null when a control is destroyed; a control moved to another
                // parent is skipped as well.
                if (control && control->parentWidget() == widget()) children.push_back(control);
            }
        }
        for (QObject* object : widget()->children()) {
            auto* control = qobject_cast<QWidget*>(object);
            // Windows owned by the container, such as dialogs, are no part of its content, and a
            // control already listed by the order must not appear twice.
            if (!control || control->isWindow() ||
                std::find(children.begin(), children.end(), control) != children.end())
                continue;
            children.push_back(control);
        }
        return children;
    }
};

QAccessibleInterface* OrderedContainerFactory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    // Null leaves the object to Qt's other factories, so widgets without an order keep their usual
    // interface.
    if (!widget || Orders().find(widget) == Orders().end()) return nullptr;
    return new OrderedContainer(widget);
}

}  // namespace

void SetReadingOrder(QWidget* container, const std::vector<QWidget*>& order) {
    static const bool installed = [] {
        QAccessible::installFactory(OrderedContainerFactory);
        return true;
    }();
    (void)installed;
    // Looked up before the store below adds the key: a container given a second order keeps its
    // single cleanup connection.
    const bool known = Orders().count(container) > 0;
    Orders()[container] = Order(order.begin(), order.end());
    if (!known) {
        // Without the erase, a new widget at the same address would take over the old order. The
        // pointer serves only as a key here, as the widget is already being destroyed.
        QObject::connect(container, &QObject::destroyed,
                         [container] { Orders().erase(container); });
    }
}

}  // namespace kurvix
