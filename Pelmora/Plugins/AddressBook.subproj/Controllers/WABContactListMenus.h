#pragma once

#include <QByteArray>
#include <QVariant>

#include <optional>

// Which commands of the contact list apply to the selection, and how their
// menu items are ticked. Plain facts in, a verdict out.
namespace WABContactListMenus {

struct Selection
{
    int count = 0;
    // Of the one selected contact (count == 1), or any of several.
    bool anyEmail = false;
    bool anyPhone = false;
    bool detailsShown = true;
    // The local address book is the source shown (category marks apply to it only).
    bool localSource = true;
    int showAs = 0;              // the show-as bits of the one contact
    int rating = 0;              // its rating
    bool hasItemCategory = false; // the item's category is one of its categories
    bool clipboardHoldsCards = false; // the clipboard has vCard text to paste
    int listed = 0;                   // the contacts the list shows
};

struct Verdict
{
    bool enabled = true;
    std::optional<bool> checked; // nothing: the item's tick is left alone
};

// The selector of a menu item ("delete:", "changeRating:", ...) and, for
// rating items, the item's tag.
Verdict validate(const QByteArray &selector, int tag, const Selection &selection);

// The show-as flags after choosing person (0) or company (1): the low three
// bits replaced, the others kept.
qint64 flagsWithShowAs(qint64 flags, int showAs);

} // namespace WABContactListMenus
