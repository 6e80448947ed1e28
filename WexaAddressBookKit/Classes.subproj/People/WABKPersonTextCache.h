#pragma once

// The texts contact lists sort and search by, made once per person and kept
// until that person changes: the display name, the value of each column a
// list was sorted by with its collation key, and the search text (the
// person's flat text and the labels of its custom fields, each as is and
// with case and accents folded). Shared by the contacts module's list and
// the people picker.
//
// A person's texts are dropped when the person announces a change of one of
// its keys, when a change notice of the contact store names it as updated
// or deleted (apply()), and all of them when the order of names changes.
// Main thread only; a person may announce its changes from any thread.

#include "WABKTextSignature.h"
#include "WCKCompare.h"
#include "WCKPerson.h"
#include "WCKPersonSortValues.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <QVariantMap>

#include <array>
#include <atomic>
#include <memory>
#include <unordered_map>
#include <vector>

class WABKPersonTextCache
{
public:
    struct SearchText
    {
        QString flat;   // as is
        QString folded; // case and accents folded
        QString labels; // custom fields' labels, one a line, as is
        QString foldedLabels;
        WABKTextSignature signature; // of folded
    };

    WABKPersonTextCache();
    ~WABKPersonTextCache();
    WABKPersonTextCache(const WABKPersonTextCache &) = delete;
    WABKPersonTextCache &operator=(const WABKPersonTextCache &) = delete;

    // The references stay valid until the next call on the cache.
    const QString &displayName(const WCKPersonPtr &person);
    // A person's item for a sort by a column: the column's value (read by
    // value.read the first time), the key of a text value
    // (WCKMakeTextSortKey) and the unique id that breaks ties, all kept, so
    // that a re-sort of the list reads no person and makes no key again.
    // column is sortColumn() of the column's identifier; value is what that
    // column sorts by (the same for every call with that column).
    int sortColumn(const QString &identifier);
    WCKPersonSortItem sortItem(const WCKPersonPtr &person, int column, const WCKPersonSortValue &value);
    const SearchText &searchText(const WCKPersonPtr &person);

    // The sort items of a list of persons for a column: the items, and the
    // list as positions among them (order[i] is the item of persons[i]).
    // A re-sort goes through the list the last sort made: the items kept
    // with that very list (keepSortItems) are answered while it is that
    // list, the column is the same and no text has changed since; otherwise
    // they are read with sortItem(), in the list's order.
    struct ListSortItems
    {
        QList<WCKPersonSortItem> items;
        std::vector<qsizetype> order;
        quint64 version = 0; // read before the items
        // The order (-1, 1) the list kept with the items was sorted in by
        // their values; 0 when it is not known to be sorted (items read
        // afresh). A list answered with its order needs no sort again.
        qint64 sortedIn = 0;
    };
    ListSortItems listSortItems(const QList<WCKPersonPtr> &persons, int column, const WCKPersonSortValue &value);
    // Keeps items, with their order rearranged to be that of persons, for
    // the next re-sort of persons.
    void keepSortItems(const QList<WCKPersonPtr> &persons, int column, ListSortItems items);

    // The search texts of a list of persons, in the list's order (no text
    // for a null person). A search goes through the same lists again and
    // again (the node's whole list, then what each keystroke kept): the
    // texts of the last few lists are kept and answered without a look-up
    // per person while the list is that very list (a changed copy is
    // another list) and no text has changed since (version()). The folded
    // texts are laid out one after the other in storage, so that a search
    // reads through memory in order rather than jumping from person to
    // person. Valid until the next call.
    //
    // A search also notes in each item where its word first occurs in the
    // folded text, so that the next keystroke, whose word extends that one,
    // first looks there (placedWord names the word; the places are the
    // searcher's to keep and read).
    struct ListText
    {
        enum : qint32 { NotPlaced = -2, Absent = -1 };
        const SearchText *text = nullptr;
        QStringView folded; // text->folded, in storage
        bool hasLabels = false;
        // Where placedWord first occurs in folded, Absent, or NotPlaced.
        qint32 at = NotPlaced;
    };
    struct SearchTexts
    {
        std::vector<ListText> items;
        std::shared_ptr<const QString> storage; // what the items' folded views look at
        QString placedWord; // empty: no item is placed
    };
    SearchTexts &searchTexts(const QList<WCKPersonPtr> &persons);
    // Keeps texts, read under the current version from the cache, as those
    // of persons (a list the caller made out of another one's texts, with
    // that one's storage).
    void keepSearchTexts(const QList<WCKPersonPtr> &persons, SearchTexts texts);

    // Forgets the persons a store change notice names as updated or deleted
    // (kWCKUpdatedRecords, kWCKDeletedRecords), and those gone from memory.
    // A notice that makes it forget nothing (persons only added) keeps the
    // sorted list's items: the list, once it holds the new persons, is
    // sorted again without reading any person.
    void apply(const QVariantMap &userInfo);
    void forget(const WCKPerson *person);
    void clear();

    // Changes whenever a kept text may have changed or gone: what was read
    // under one version is current while the version stays.
    quint64 version();

    // How many texts were made (for tests).
    int madeCount() const { return m_made; }

private:
    // Set by the persons' change observers (on any thread).
    struct Changes
    {
        std::atomic<quint64> version{0};
    };
    struct SortValue
    {
        bool has = false;
        QVariant value;
        std::optional<WCKTextSortKey> key; // of a non-empty text value
    };
    struct Entry
    {
        std::weak_ptr<WCKPerson> owner;
        int observer = 0;
        std::shared_ptr<std::atomic<bool>> changed;
        bool hasName = false;
        bool hasSearch = false;
        QString displayName;
        QString uniqueId; // read with the first sort value
        std::vector<SortValue> sortValues; // by column
        SearchText search;
    };
    using Entries = std::unordered_map<const WCKPerson *, Entry>;

    // The texts of a list; the list is held so that its storage cannot be
    // taken by another list while it is kept.
    struct ListTexts
    {
        QList<WCKPersonPtr> persons;
        quint64 used = 0;
        SearchTexts texts;
    };

    Entry &entryFor(const WCKPersonPtr &person);
    Entry &namedEntry(const WCKPersonPtr &person);
    ListTexts &listSlot(const QList<WCKPersonPtr> &persons);
    void erase(Entries::iterator it);
    void checkNameOrder();

    // Node-based: an entry stays where it is until it is erased.
    Entries m_entries;
    std::shared_ptr<Changes> m_changes = std::make_shared<Changes>();
    // Lists' texts, all read under m_listsVersion.
    std::array<ListTexts, 4> m_lists;
    quint64 m_listsVersion = 0;
    quint64 m_listUse = 0;
    // The items of the list the last sort made, held with it.
    struct SortedList
    {
        QList<WCKPersonPtr> persons;
        int column = -1;
        ListSortItems items;
    } m_sorted;
    // The sort columns' identifiers, by column.
    QStringList m_sortColumns;
    bool m_firstAndLast = false;
    int m_made = 0;
};
