#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QMenu;
class QObject;

// The categories of the category store that apply to projects, reached by
// the class name "WABCategoryController" (absent: no categories, every id
// reads as "No Category").
namespace WABProjectCategories {

constexpr int kProjectType = 64;

struct Category
{
    QString uniqueId;
    QString name;
    QColor color;
    bool isNone = true; // "No Category" or an id without category
};

// The category of the id that applies to projects; "No Category" otherwise.
Category categoryForUniqueId(const QString &uniqueId);
// The project categories in the store's order, without "No Category".
QList<Category> projectCategories();
// The name the store gives "No Category".
QString noneCategoryName();
// Opens the category store's editing of the categories, for `sender`.
void openCategoryEditing(QObject *sender);

// Fills `menu` (emptied first) with the category choices: "No Category"
// (id "0") then the project categories, each a checkable item with its
// colour and its id as data, sending that id to `chosen` while `receiver`
// lives. Answers the ids in menu order.
QStringList fillMenu(QMenu *menu, QObject *receiver, const std::function<void(const QString &uniqueId)> &chosen);

} // namespace WABProjectCategories
