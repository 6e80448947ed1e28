#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class QObject;
class WTKDetailsPopUpButton;

// The category pop-up of a record's card or details pane, whichever store
// the categories come from: one item per category with its image, the
// record's categories ticked (the first item when none of them is listed)
// and the primary category selected.
namespace WABCategoryPopUp {

struct Item
{
    QString uniqueId;
    QString name;
    QImage image;
};

// The image of a category known by its colour alone (a peer's): a square
// of the colour; none for an invalid colour.
QImage swatch(const QColor &color);

// The ticks of the items `menuIds` (in menu order) for a record in the
// categories `heldIds`: each held one is ticked; when none is, the first.
QList<bool> marks(const QStringList &menuIds, const QSet<QString> &heldIds);

// Refills the pop-up's menu with `items`; each item carries its category's
// unique id as data. The primary category's item is selected, else the
// first ticked one; nothing is selected without items.
void fill(WTKDetailsPopUpButton *popUp, const QList<Item> &items, const QSet<QString> &heldIds,
          const QString &primary);

// Wires the pop-up: `chosen` gets the unique id of the item the user
// chooses; `needsUpdate` runs before the menu shows. Both stop with
// `receiver`.
void connect(WTKDetailsPopUpButton *popUp, QObject *receiver, std::function<void(const QString &)> chosen,
             std::function<void()> needsUpdate);

} // namespace WABCategoryPopUp
