#pragma once

// Which commands on shared contacts are available, and ticked, for what the
// browser shows: a plain function of the selection and the shown peer.

#include <QList>
#include <QSet>
#include <QString>

namespace WABRDVMenuRules {

struct Contact
{
    bool hasPhone = false;
    bool hasEmail = false;
    // The person flags' low three bits: 0 person, 1 company.
    int kind = 0;
    int rating = 0;
    // The contact's categories (all its labels) as the shown peer resolves them.
    QSet<QString> categoryIds;
};

struct State
{
    QList<Contact> selection;
    // The shown peer lets its book be edited.
    bool editable = false;
    bool detailsPaneDisplayed = false;
    // The node selected in the contacts module is the one shown here.
    bool shownNodeSelected = true;
    // The categories of the shown peer.
    QSet<QString> peerCategoryIds;
};

struct ItemState
{
    bool enabled = true;
    bool checked = false;
    bool operator==(const ItemState &) const = default;
};

// The state of an item by its action ("edit:", "dial:", ...); categoryId is
// the category of a label item (empty for none), tag the rating of a rating item.
ItemState validate(const QString &action, const State &state, const QString &categoryId = QString(), int tag = -1);

// A label item of a shared contact's card: off without the peer's category
// list; ticked when the contact (as the peer resolves it) has the category;
// enabled only when the peer lists it and lets its book be edited.
ItemState cardCategoryItem(bool hasCategoryList, bool listed, bool ticked, bool editable);

} // namespace WABRDVMenuRules
