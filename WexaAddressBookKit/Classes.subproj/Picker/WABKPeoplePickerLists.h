#pragma once

// The people picker's sorted lists: every contact (by full name), the
// contacts with an e-mail address (same order) and every group (plain
// before smart, then by name), with a search text per contact made once
// and kept until the contact changes. Follows the contact store's change
// notices. Main thread only.

#include "WABKPersonTextCache.h"

#include "WCKAddressBook.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <array>

class QMimeData;

class WABKPeoplePickerLists
{
public:
    // Fills the lists from the store (empty without one).
    void load(WCKAddressBook *store);
    // Fills the lists from these records (sorted here).
    void setContents(QList<WCKPersonPtr> people, QList<WCKGroupPtr> groups);

    const QList<WCKPersonPtr> &allSortedContacts() const { return m_all; }
    const QList<WCKPersonPtr> &emailSortedContacts() const { return m_email; }
    const QList<WCKGroupPtr> &availableGroups() const { return m_groups; }
    // The group's members in the order of the contacts list.
    QList<WCKPersonPtr> membersInContactOrder(const WCKGroup &group) const;

    // The candidates, in order, whose search text holds the words (all or
    // any); failing that, whose custom fields' labels do.
    QList<WCKPersonPtr> filter(const QList<WCKPersonPtr> &candidates, const QStringList &words, bool matchAll,
                               bool caseSensitive) const;

    // What a store change notice did.
    struct Change {
        bool contactsChanged = false;
        bool groupsChanged = false;
        QSet<QString> deletedGroupIds;
    };
    Change apply(const QVariantMap &userInfo, WCKAddressBook *store);
    // Notices kept back, applied in the order given with one re-sort. A
    // record a notice inserted is looked up in the store as it is now: one
    // deleted since is not added.
    Change apply(const QList<QVariantMap> &notices, WCKAddressBook *store);

    // A contact's title in the list: a company by its organization first.
    static QString rowTitle(const WCKPerson &person);
    static QString groupName(const WCKGroup &group);
    static bool hasEmail(const WCKPerson &person);
    // The person's primary e-mail address (else the first), empty when there is none.
    static QString firstEmail(const WCKPerson &person);
    // The drag data of contact ids: an XML property list array under
    // "ABPeopleUIDsPboardType", the form the drop targets read.
    static QMimeData *peopleUidsMimeData(const QStringList &uniqueIds);

private:
    using SearchText = WABKPersonTextCache::SearchText;
    // The search texts of a list's contacts, in its order. Those of the
    // contact lists and of the last filter result are kept, so a search
    // that narrows or starts over reads them without a lookup per contact.
    QList<const SearchText *> textsFor(const QList<WCKPersonPtr> &people) const;
    // Every change of the texts or of the lists lets the kept ones go.
    void forgetAlignedTexts();
    void sortContacts();
    void deriveEmail();
    void sortGroups();

    QList<WCKPersonPtr> m_all;
    QList<WCKPersonPtr> m_email;
    QList<WCKGroupPtr> m_groups;
    mutable WABKPersonTextCache m_texts;
    // A list (sharing the caller's data) with its contacts' texts, current
    // while the cache's version stays.
    struct AlignedTexts {
        QList<WCKPersonPtr> people;
        QList<const SearchText *> texts;
        quint64 version = 0;
    };
    enum { AllSlot, EmailSlot, LastResultSlot, SlotCount };
    mutable std::array<AlignedTexts, SlotCount> m_aligned;
};
