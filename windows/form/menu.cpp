/*
 * Builds menus whose items show their captions as typed and carry an object name. Captions pass
 * through Literal before Qt sees them, and a command's handler is wrapped by Guarded, so an
 * Exception it throws is reported instead of crossing the event loop.
 */
#include "windows/form/menu.h"

#include "windows/form/guarded.h"

namespace kurvix {

namespace {

// An ampersand in a caption would make an access letter; these captions show it as typed.
QString Literal(const QString& caption) {
    QString text = caption;
    // Qt draws a doubled ampersand as one: "A & B" is handed over as "A && B" and shows as "A &
    // B".
    return text.replace('&', QStringLiteral("&&"));
}

}  // namespace

QMenu* AddSubmenu(QMenuBar* bar, const QString& name, const QString& caption) {
    QMenu* menu = bar->addMenu(Literal(caption));
    menu->setObjectName(name);
    // The entry in the menu bar is an action, an object apart from the menu, so both get the name.
    menu->menuAction()->setObjectName(name);
    return menu;
}

QMenu* AddSubmenu(QMenu* menu, const QString& name, const QString& caption) {
    QMenu* submenu = menu->addMenu(Literal(caption));
    submenu->setObjectName(name);
    submenu->menuAction()->setObjectName(name);
    return submenu;
}

QAction* AddCommand(QMenu* menu, const QString& name, const QString& caption,
                    std::function<void()> click) {
    QAction* action = menu->addAction(Literal(caption));
    action->setObjectName(name);
    QObject::connect(action, &QAction::triggered, menu, Guarded(std::move(click)));
    return action;
}

QAction* AddSeparator(QMenu* menu, const QString& name) {
    QAction* separator = menu->addSeparator();
    separator->setObjectName(name);
    return separator;
}

}  // namespace kurvix
