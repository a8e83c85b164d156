#pragma once
// Menu items exactly as captioned: no shortcut keys, no access letters.

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <functional>

namespace kurvix {

// A submenu of the menu bar or of another menu.
QMenu* AddSubmenu(QMenuBar* bar, const QString& name, const QString& caption);
QMenu* AddSubmenu(QMenu* menu, const QString& name, const QString& caption);
// A command; `click` runs guarded.
QAction* AddCommand(QMenu* menu, const QString& name, const QString& caption,
                    std::function<void()> click);
// A separator line.
QAction* AddSeparator(QMenu* menu, const QString& name);

}  // namespace kurvix
