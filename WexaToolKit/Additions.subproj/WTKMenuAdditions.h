#pragma once

#include <QByteArray>
#include <QKeySequence>
#include <QString>
#include <QVariant>

class QAction;
class QMenu;
class QObject;

// Menu helpers the whole application uses.
namespace WTKMenuAdditions {

// Removes the items one by one from the last to the first.
void removeAllItems(QMenu *menu);

// Adds an item whose command (a selector such as "copy:") goes along the
// responder chain, titled in the 11-point system font; answers the item.
QAction *addItemWithSmallTitle(QMenu *menu, const QString &title, const QByteArray &selector,
                               const QKeySequence &keyEquivalent = {});

// A new item sending the selector's method to the target (with the item as
// its QObject * argument when it takes one); the represented object is the
// item's data. The caller owns the item (give it a parent or add it to a
// menu).
QAction *menuItemWithTitle(const QString &title, const QByteArray &selector, QObject *target,
                           const QKeySequence &keyEquivalent = {}, const QVariant &representedObject = {});

} // namespace WTKMenuAdditions
