// The kept texts of contacts: made once, and made again when the person
// changes (its own change notices or the store's), forgotten with the
// person, all remade when the order of names changes.

#include "WABKPersonTextCache.h"

#include "WexaContactKit/tests/WCKTestBook.h"

#include "WCKGlobals.h"

#include <functional>

using namespace platform;

namespace {

class PersonTextCache : public wcktest::SeededStore
{
protected:
    void SetUp() override
    {
        WCKPerson::fullNameWithFirstAndLast(true);
        wcktest::SeededStore::SetUp();
    }
    void TearDown() override
    {
        WCKPerson::fullNameWithFirstAndLast(true);
        wcktest::SeededStore::TearDown();
    }
};

TEST_F(PersonTextCache, TextsAreMadeOnceUntilThePersonChanges)
{
    WABKPersonTextCache texts;
    const WCKPersonPtr dave = person(wcktest::SeededStore::dave);
    EXPECT_EQ(texts.displayName(dave), QStringLiteral("Dave Petit"));
    EXPECT_TRUE(texts.searchText(dave).folded.contains(QStringLiteral("petit")));
    // Sort columns: the name, and the organization (a column whose value
    // is kept apart from the name's).
    const int byName = texts.sortColumn(QStringLiteral("displayName"));
    const int byOrganization = texts.sortColumn(kABOrganizationProperty);
    EXPECT_NE(byName, byOrganization);
    EXPECT_EQ(texts.sortColumn(QStringLiteral("displayName")), byName);
    const WCKPersonSortValue organization = *WCKPersonSortValueForABProperty(kABOrganizationProperty);
    const auto sortsAs = [&](int column, const WCKPersonSortValue &value, const QString &text) {
        const WCKPersonSortItem item = texts.sortItem(dave, column, value);
        EXPECT_EQ(item.person, dave);
        EXPECT_EQ(item.uniqueId, dave->uniqueId());
        if (text.isEmpty())
            return !item.key && item.value.toString().isEmpty();
        return item.value.toString() == text && item.key
            && WCKCompareTextSortKeys(*item.key, WCKMakeTextSortKey(text)) == 0;
    };
    const auto sortsByNameAs = [&](const QString &name) { return sortsAs(byName, WCKPersonSortValueDisplayName(), name); };
    EXPECT_TRUE(sortsByNameAs(QStringLiteral("Dave Petit")));
    EXPECT_TRUE(sortsAs(byOrganization, organization, QString())) << "no organization: no key";
    const int made = texts.madeCount();
    const quint64 version = texts.version();
    texts.displayName(dave);
    texts.searchText(dave);
    texts.sortItem(dave, byName, WCKPersonSortValueDisplayName());
    texts.sortItem(dave, byOrganization, organization);
    EXPECT_EQ(texts.madeCount(), made) << "kept";
    EXPECT_EQ(texts.version(), version);

    // A change of the person itself, before any save: its texts follow.
    ASSERT_TRUE(dave->setValueForProperty(QStringLiteral("Durand-Petit"), kABLastNameProperty));
    EXPECT_NE(texts.version(), version);
    EXPECT_EQ(texts.displayName(dave), QStringLiteral("Dave Durand-Petit"));
    EXPECT_TRUE(sortsByNameAs(QStringLiteral("Dave Durand-Petit"))) << "the sort key follows the name";
    ASSERT_TRUE(dave->setValueForProperty(QStringLiteral("Zeta"), kABOrganizationProperty));
    EXPECT_TRUE(sortsAs(byOrganization, organization, QStringLiteral("Zeta"))) << "each column follows its value";
    EXPECT_TRUE(sortsByNameAs(QStringLiteral("Dave Durand-Petit")));
    EXPECT_TRUE(texts.searchText(dave).flat.contains(QStringLiteral("Durand-Petit")));

    // Custom fields' labels are searched, as is and folded.
    ABMutableMultiValue fields;
    fields.addValue(QStringLiteral("Oslo"), QStringLiteral("Lieu de Naissance"));
    ASSERT_TRUE(dave->setValueForProperty(fields.toVariant(), kWCKCustomFieldProperty));
    EXPECT_EQ(texts.searchText(dave).labels, QStringLiteral("Lieu de Naissance"));
    EXPECT_EQ(texts.searchText(dave).foldedLabels, QStringLiteral("lieu de naissance"));
}

TEST_F(PersonTextCache, StoreNoticesAndTheNameOrderRenewTexts)
{
    WABKPersonTextCache texts;
    const WCKPersonPtr carol = person(wcktest::SeededStore::carol);
    const WCKPersonPtr eve = person(wcktest::SeededStore::eve);
    EXPECT_EQ(texts.displayName(carol), QStringLiteral("Carol Durand"));
    EXPECT_EQ(texts.displayName(eve), QStringLiteral("Ève Lefèvre"));
    EXPECT_TRUE(texts.searchText(eve).folded.contains(QStringLiteral("eve lefevre")));

    // A change the person did not announce (another program's, read into
    // the record) arrives as the store's notice naming it updated.
    carol->setDictionaryRepresentation([&] {
        QVariantMap values = carol->dictionaryRepresentation();
        values.insert(kABFirstNameProperty, QStringLiteral("Caroline"));
        return values;
    }());
    EXPECT_EQ(texts.displayName(carol), QStringLiteral("Carol Durand")) << "not told yet";
    texts.apply({{kWCKUpdatedRecords, QVariantList{WCKRecordToVariant(carol)}}});
    EXPECT_EQ(texts.displayName(carol), QStringLiteral("Caroline Durand"));

    // The order of names is a setting every display name follows.
    WCKPerson::fullNameWithFirstAndLast(false);
    EXPECT_EQ(texts.displayName(carol), QStringLiteral("Durand Caroline"));
    EXPECT_TRUE(texts.searchText(eve).flat.startsWith(QStringLiteral("Lefèvre Ève")));

    // A deleted person is forgotten: its texts are made anew if asked.
    const int made = texts.madeCount();
    texts.apply({{kWCKDeletedRecords, QVariantList{WCKRecordToVariant(eve)}}});
    texts.displayName(eve);
    EXPECT_EQ(texts.madeCount(), made + 1);
}

TEST_F(PersonTextCache, ListTextsAreKeptUntilAPersonInThemChanges)
{
    WABKPersonTextCache texts;
    const WCKPersonPtr carol = person(wcktest::SeededStore::carol);
    const WCKPersonPtr dave = person(wcktest::SeededStore::dave);
    const QList<WCKPersonPtr> list{carol, nullptr, dave};
    const auto folded = [&](const QList<WCKPersonPtr> &persons) {
        QStringList result;
        for (const WABKPersonTextCache::ListText &item : texts.searchTexts(persons).items) {
            if (item.text)
                EXPECT_EQ(item.folded, item.text->folded);
            result << (item.text ? item.folded.toString().section(QLatin1Char('\n'), 0, 0) : QStringLiteral("-"));
        }
        return result;
    };
    EXPECT_EQ(folded(list), (QStringList{"carol durand", "-", "dave petit"}));
    const int made = texts.madeCount();
    EXPECT_EQ(folded(list), (QStringList{"carol durand", "-", "dave petit"}));
    EXPECT_EQ(texts.madeCount(), made) << "the same list is answered from what was kept";

    // A person of the list changes: the list's texts follow at once.
    ASSERT_TRUE(dave->setValueForProperty(QStringLiteral("Durand"), kABLastNameProperty));
    EXPECT_EQ(folded(list), (QStringList{"carol durand", "-", "dave durand"}));

    // A copy changed after the texts were kept is another list.
    QList<WCKPersonPtr> changed = list;
    changed[1] = dave;
    EXPECT_EQ(folded(changed), (QStringList{"carol durand", "dave durand", "dave durand"}));

    // Texts kept for a list made out of another's follow changes too, and
    // the store's notices.
    const QList<WCKPersonPtr> kept{carol};
    WABKPersonTextCache::SearchTexts carolsTexts = texts.searchTexts(list);
    carolsTexts.items.resize(1);
    texts.keepSearchTexts(kept, std::move(carolsTexts));
    EXPECT_EQ(folded(kept), (QStringList{"carol durand"}));
    carol->setDictionaryRepresentation([&] {
        QVariantMap values = carol->dictionaryRepresentation();
        values.insert(kABFirstNameProperty, QStringLiteral("Caroline"));
        return values;
    }());
    texts.apply({{kWCKUpdatedRecords, QVariantList{WCKRecordToVariant(carol)}}});
    EXPECT_EQ(folded(kept), (QStringList{"caroline durand"}));
}

// The items of a sorted list are kept with it for the next sort of that very
// list by the same column; any other list, column or a change since reads
// the persons again. Either way item order[i] is that of the list's i-th.
TEST_F(PersonTextCache, SortItemsAreKeptWithTheSortedListUntilAChange)
{
    const WCKPersonPtr carol = person(wcktest::SeededStore::carol);
    const WCKPersonPtr dave = person(wcktest::SeededStore::dave);
    const WCKPersonPtr eve = person(wcktest::SeededStore::eve);
    const WCKPersonSortValue name = WCKPersonSortValueDisplayName();
    struct Case
    {
        const char *what;
        // Given the cache, the sorted list and its column: the list and column asked next.
        std::function<std::pair<QList<WCKPersonPtr>, int>(WABKPersonTextCache &, const QList<WCKPersonPtr> &, int)> then;
        bool kept;
    };
    const QList<Case> cases = {
        {"the same list and column", [](auto &, const auto &list, int column) { return std::pair(list, column); }, true},
        {"another column",
         [](auto &texts, const auto &list, int) {
             return std::pair(list, texts.sortColumn(kABOrganizationProperty));
         },
         false},
        {"a changed copy of the list",
         [&](auto &, const auto &list, int column) {
             QList<WCKPersonPtr> copy = list;
             copy.swapItemsAt(0, 2);
             return std::pair(copy, column);
         },
         false},
        {"a person of it renamed",
         [&](auto &, const auto &list, int column) {
             EXPECT_TRUE(dave->setValueForProperty(QStringLiteral("Aaron"), kABFirstNameProperty));
             return std::pair(list, column);
         },
         false},
        {"the store's notice",
         [&](auto &texts, const auto &list, int column) {
             texts.apply({{kWCKUpdatedRecords, QVariantList{WCKRecordToVariant(carol)}}});
             return std::pair(list, column);
         },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(dave->setValueForProperty(QStringLiteral("Dave"), kABFirstNameProperty));
        WABKPersonTextCache texts;
        const int byName = texts.sortColumn(QStringLiteral("displayName"));
        WABKPersonTextCache::ListSortItems items = texts.listSortItems({dave, eve, carol}, byName, name);
        ASSERT_EQ(items.order, (std::vector<qsizetype>{0, 1, 2}));
        WCKSortOrderByValue(items.items, name.presentFirst, items.order);
        QList<WCKPersonPtr> sorted;
        for (const qsizetype i : items.order)
            sorted << items.items[i].person;
        ASSERT_EQ(sorted, (QList<WCKPersonPtr>{carol, dave, eve}));
        texts.keepSortItems(sorted, byName, std::move(items));

        const auto [list, column] = c.then(texts, sorted, byName);
        const WABKPersonTextCache::ListSortItems again = texts.listSortItems(list, column, name);
        ASSERT_EQ(again.order.size(), size_t(list.size()));
        // Items read anew come in the list's order; kept ones in the order
        // they had before the sort.
        EXPECT_EQ(again.order != std::vector<qsizetype>({0, 1, 2}), c.kept);
        for (qsizetype i = 0; i < list.size(); ++i) {
            const WCKPersonSortItem &item = again.items[again.order[size_t(i)]];
            EXPECT_EQ(item.person, list[i]) << i;
            if (column == byName)
                EXPECT_EQ(item.value.toString(), list[i]->displayName()) << i;
        }
    }
}

TEST_F(PersonTextCache, AnotherPersonAtAForgottenAddressGetsItsOwnTexts)
{
    WABKPersonTextCache texts;
    // Persons outside the store, made and dropped until one reuses the
    // address of a dropped one: the kept texts are not taken for its own.
    // (Allocated apart from their counts, so the memory of one is freed.)
    const auto card = [](const QString &first) {
        WCKPersonPtr p(new WCKPerson);
        p->setDictionaryRepresentation({{kABUIDProperty, first + QStringLiteral(":ABPerson")},
                                        {kABFirstNameProperty, first}});
        return p;
    };
    QSet<const WCKPerson *> seen;
    bool reused = false;
    for (int i = 0; i < 64 && !reused; ++i) {
        const WCKPersonPtr p = card(QStringLiteral("Name%1").arg(i));
        reused = seen.contains(p.get());
        seen.insert(p.get());
        EXPECT_EQ(texts.displayName(p), QStringLiteral("Name%1").arg(i));
    }
    if (!reused)
        GTEST_SKIP() << "the allocator reused no address: the case was not tried";
}

} // namespace
