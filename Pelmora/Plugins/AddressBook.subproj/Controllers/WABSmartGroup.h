#pragma once

#include "WABCategoryPanelRecord.h"
#include "WFKNode2.h"
#include "WCKPerson.h"

#include <QList>
#include <QSet>

// A node of the group outline that lists its contacts by a query over the
// sorted list of every contact, keeping that order: a category (its "UID"
// is the category's unique id; "0" lists those without a contact category).
class WABSmartGroup : public WFKNode2
{
public:
    using WFKNode2::WFKNode2;

    static std::shared_ptr<WABSmartGroup> nodeWithData(const QVariantMap &data);

    QString primaryCategoryId() const;
    // Adds the amount (negative: takes it off) to "Number"; by 1 for the
    // other two.
    void incrementCountBy(int amount);
    void incrementCount() { incrementCountBy(1); }
    void decrementCount() { incrementCountBy(-1); }
    virtual QList<WCKPersonPtr> queryWithObject(const QList<WCKPersonPtr> &sortedPeople) const;
    virtual bool isRemovable() const { return false; }
    // What the category panel shows for the row while it is selected: its
    // one category, which the panel cannot change (the row is no record
    // and is made anew on every rebuild).
    WABCategoryPanelRecordPtr categoryPanelRecord() const;

    // The one separator row other source lists insert: its only data is the
    // "UID" separatorUid. Made on first use and kept.
    static const std::shared_ptr<WABSmartGroup> &separator();
    static const QString separatorUid;

protected:
    WFKNodePtr makeNodeWithData(const QVariant &data) const override;
};

// A node of an address book smart group: its members, in the given order.
class WABSmartTigerGroup : public WABSmartGroup
{
public:
    using WABSmartGroup::WABSmartGroup;
    static std::shared_ptr<WABSmartTigerGroup> nodeWithData(const QVariantMap &data);

    QList<WCKPersonPtr> queryWithObject(const QList<WCKPersonPtr> &sortedPeople) const override;
    bool isRemovable() const override { return true; }
};

// A node of a project or one of its steps: the contacts whose unique ids
// are in its "predicate" list, in the given order.
class WABSmartProjectGroup : public WABSmartGroup
{
public:
    using WABSmartGroup::WABSmartGroup;
    static std::shared_ptr<WABSmartProjectGroup> nodeWithData(const QVariantMap &data);

    QList<WCKPersonPtr> queryWithObject(const QList<WCKPersonPtr> &sortedPeople) const override;
};

// The persons of the list whose unique ids are in the set, in list order.
QList<WCKPersonPtr> WABPeopleWithIds(const QList<WCKPersonPtr> &sortedPeople, QSet<QString> ids);
// Whether a person carries no contact category (no ids, or only ids of
// categories that are not for contacts or are unknown).
bool WABPersonHasNoContactCategory(const WCKPerson &person);
