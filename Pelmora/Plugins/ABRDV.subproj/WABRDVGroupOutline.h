#pragma once

// The outline of a peer's shared book beside its contacts: "CONTACTS" with
// "All Contacts", "SHARED CATEGORIES" with one entry per category its
// contacts use (with their number), "SHARED GROUPS" with the peer's group
// tree sorted by name. Headers cannot be selected; an entry that holds one
// of the selected contacts can be marked (the Option key).

#include "WABRDVCategoryController.h"

#include "WCKRemoteGroup.h"
#include "WTKImageTextCellDelegate.h"

#include <QSet>
#include <QStandardItemModel>

#include <memory>

class WCKRemoteAddressBook;

namespace WABRDVGroupOutline {

enum Kind { Header, Root, Category, Group };
enum Role {
    KindRole = Qt::UserRole + 1,
    UniqueIdRole, // the group's or category's id; none for the root
    CountRole,    // the number of contacts of the entry
    ColorRole,    // the category's colour
    MarkedRole,   // holds one of the selected contacts
    SearchRole,   // the text of the last search run on the entry
};

// Fills the model from the snapshot and the peer's categories (nothing
// without a snapshot).
void fill(QStandardItemModel &model, const std::shared_ptr<WCKRemoteAddressBook> &snapshot,
    const WABRDVCategoryController *categories);
// The contacts of an entry (all of them for the root, those of a category
// or group otherwise).
QList<WCKPersonPtr> contactsOf(const QModelIndex &entry, const std::shared_ptr<WCKRemoteAddressBook> &snapshot,
    const WABRDVCategoryController *categories);
// Marks the entries that hold one of the contacts (none: every mark goes).
void markEntriesHolding(QStandardItemModel &model, const QList<WCKPersonPtr> &contacts,
    const std::shared_ptr<WCKRemoteAddressBook> &snapshot, const WABRDVCategoryController *categories);
// 24 points for a header below the first row, 19 for every other row.
int rowHeight(Kind kind, int row);
// The number an entry shows beside its name: its count when the program
// shows counts ("ShowItems") and the entry holds any contact, else nothing.
QString countText(const QModelIndex &entry, bool showItems);

// The 16 by 16 icon of an entry: the contacts picture for "All Contacts"
// and the categories (with the category's label dot, none for "No
// Category"), the group picture for groups; none for a header.
QImage entryImage(const QModelIndex &entry);

// The outline's rows, drawn by the toolkit's image-text cell as the
// contacts module's own group outline draws them: headers top-aligned in
// bold on the group pattern, entries in black with their icon and count
// (bold second part), marked entries on a rounded yellow background, and a
// magnifier on an entry that holds a search.
class Delegate : public WTKImageTextCellDelegate
{
public:
    explicit Delegate(QObject *parent = nullptr);
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // The magnifier only shows that an entry holds a search: a click on it
    // selects the entry like a click anywhere else on the row.
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
        const QModelIndex &index) override;
    // Sets the shared cell up for the row, as drawing does.
    static void willDisplayCell(WTKImageTextCell &cell, const QModelIndex &index);
};

} // namespace WABRDVGroupOutline
