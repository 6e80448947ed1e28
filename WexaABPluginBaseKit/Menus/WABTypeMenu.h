#pragma once

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

// One entry of a details pane's type pop-up.
struct WABTypeMenuItem
{
    enum class Kind { Type, Separator, AddCustomType };
    Kind kind = Kind::Type;
    QString title;
    QString type;      // the plain token or custom type text the item stands for
    QString imageName; // the image of the item's base token
    bool operator==(const WABTypeMenuItem &) const = default;
};

// The type pop-up of the task and event details panes: seven fixed types,
// a separator, the user's custom types (each under the image of its base,
// closed by a separator) and "Add Custom Type...". The custom types come from
// the model registered as "WABCalendarCustomTypeModel"; without it the list
// has only the fixed part.
QList<WABTypeMenuItem> WABTypeMenuItems();
// The item standing for the type; the first item when none does.
int WABTypeMenuIndexForType(const QList<WABTypeMenuItem> &items, const QString &type);
// The base tokens in the order their custom labels are listed, with images.
const QList<std::pair<QString, QString>> &WABTypeBaseTokensAndImages();

// The marks of a category pop-up: one per item (the category objects of the
// store's choices, in menu order). An item is marked when it is one of the
// element's categories; a category missing from the store or not of the
// pane's type counts as "No Category". When nothing ends up marked, the
// first item is. The store is the one registered as "WABCategoryController".
QList<bool> WABCategoryMenuMarks(const QList<QObject *> &items, const QSet<QString> &categoryIds, int categoryType);
