#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <QVariant>

class QMenu;

// The menus rebuilt each time they open: the category menus of the five
// kinds, the export menu's titles and the plug-ins menu.
namespace WABDynamicMenus {

struct Category
{
    QString name;
    QIcon image;
    QVariant category; // the store's record, handed on with the command
};

// The categories of the store (the service "WABCategoryController", asked
// "categoryObjectsContainingType(int, bool)" for QList<QObject *>) that hold
// the type bit, sorted. A record's
// "name" and optional "image" are read as a property, an invokable or by
// key-value coding. None without the store.
QList<Category> categoriesContainingType(int typeBit);

// Rebuilds a category menu of a module (tag): one item per category with
// the module's mark command, then a separator and "Edit Categories...".
void fillCategoryMenu(QMenu *menu, int tag, const QList<Category> &categories);
// The export menu's two titles for the module shown.
void fillExportMenu(QMenu *menu, int activeTag);
// The plug-ins menu: the menu item of each sharing plug-in present, in order.
void fillPluginMenu(QMenu *menu);

} // namespace WABDynamicMenus
