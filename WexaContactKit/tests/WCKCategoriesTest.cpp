// Category lists of records: the list decisions, and writes that reach the
// cache only when the book took them.

#include "WCKCategoryList.h"
#include "WCKTestBook.h"

using namespace wcktest;

namespace {

QStringList valuesOf(const QVariant &stored)
{
    QStringList out;
    if (auto mv = ABMultiValue::fromVariant(stored))
        for (const QVariant &v : mv->values())
            out << v.toString();
    return out;
}

} // namespace

TEST(WCKCategoryList, Decisions)
{
    using Change = WCKCategoryList::Change;
    const QVariant ab = multi({{kWCKLabelCategory, "a"}, {kWCKLabelCategory, "b"}, {kWCKLabelCategory, "a"}}, 0);

    auto cleared = WCKCategoryList::addCategoriesIds(ab, {"0", "c"});
    EXPECT_EQ(cleared.kind, Change::Remove) << "\"0\" clears the list and adds nothing";

    auto added = WCKCategoryList::addCategoriesIds(ab, {"c", "b"});
    ASSERT_EQ(added.kind, Change::Store);
    EXPECT_EQ(valuesOf(added.list.toVariant()), (QStringList{"a", "b", "a", "c"}));
    EXPECT_EQ(added.list.primaryIdentifier(), ABMultiValue::fromVariant(ab)->primaryIdentifier());

    // A list that names no primary entry (as one read from a saved dictionary
    // may) still names none after an addition: its first entry stays primary.
    ABMutableMultiValue unmarked = ABMultiValue::fromVariant(multi({{kWCKLabelCategory, "a"}}))->mutableCopy();
    unmarked.clearPrimaryIdentifier();
    for (const QVariant &stored : {unmarked.toVariant(), QVariant()}) {
        SCOPED_TRACE(stored.isValid() ? "a list without a primary entry" : "no list");
        auto grown = WCKCategoryList::addCategoriesIds(stored, {"c", "b"});
        ASSERT_EQ(grown.kind, Change::Store);
        EXPECT_TRUE(grown.list.primaryIdentifier().isEmpty());
        EXPECT_EQ(WCKCategoryList::primaryCategoryId(grown.list.toVariant()), valuesOf(grown.list.toVariant()).first());
    }

    auto removed = WCKCategoryList::removeCategoriesIds(ab, {"a"});
    ASSERT_EQ(removed.kind, Change::Store);
    EXPECT_EQ(valuesOf(removed.list.toVariant()), QStringList{"b"});
    EXPECT_EQ(WCKCategoryList::primaryCategoryId(removed.list.toVariant()), QStringLiteral("b"))
        << "the first remaining entry becomes primary";
    EXPECT_EQ(WCKCategoryList::removeCategoriesIds(ab, {"a", "b"}).kind, Change::Remove);

    auto later = WCKCategoryList::setPrimaryCategoryId(ab, "a");
    ASSERT_EQ(later.kind, Change::Store);
    EXPECT_EQ(later.list.count(), 3) << "an id already present is not added";
    EXPECT_EQ(later.list.primaryIdentifier(), later.list.identifierAtIndex(2)) << "the later of two entries";

    auto fresh = WCKCategoryList::setPrimaryCategoryId(QVariant(), "z");
    EXPECT_EQ(valuesOf(fresh.list.toVariant()), QStringList{"z"});
    EXPECT_EQ(WCKCategoryList::setPrimaryCategoryId(ab, "0").kind, Change::Remove);
    EXPECT_EQ(WCKCategoryList::setPrimaryCategoryId(ab, QString()).kind, Change::None);
}

TEST_F(SeededStore, CategoryChangesReachTheCacheOnlyThroughAWrite)
{
    WCKPersonPtr stored = person(bob);
    QStringList notices;
    stored->addChangeObserver([&](const QString &key, bool prior) { notices << (prior ? "will " : "did ") + key; });
    stored->setPrimaryCategoryId(QStringLiteral("7"));
    EXPECT_EQ(stored->primaryCategoryId(), QStringLiteral("7"));
    EXPECT_EQ(notices, (QStringList{"will primaryCategoryId", "will primaryCategory", "did primaryCategoryId",
                                    "did primaryCategory"}));
    stored->addCategoriesIds({"8"});
    EXPECT_EQ(stored->categoryIds(), (QSet<QString>{"7", "8"}));
    ASSERT_TRUE(store->save());

    // Removing a category is heard of only when the primary one moves.
    stored->addCategoriesIds({"9"});
    const struct
    {
        QSet<QString> removed;
        QString primaryAfter;
        bool heard;
    } removals[] = {
        {{"8"}, "7", false},
        {{"7"}, "9", true},
        {{"9"}, QString(), true},
    };
    for (const auto &r : removals) {
        SCOPED_TRACE(QStringList(r.removed.begin(), r.removed.end()).join(u',').toStdString());
        notices.clear();
        stored->removeCategoriesIds(r.removed);
        EXPECT_EQ(stored->primaryCategoryId(), r.primaryAfter);
        EXPECT_EQ(!notices.isEmpty(), r.heard) << notices.join(u'|').toStdString();
    }
    stored->addCategoriesIds({"7", "8"});
    stored->setPrimaryCategoryId(QStringLiteral("7"));
    ASSERT_TRUE(store->save());
    EXPECT_EQ(valuesOf(reopen()->recordForUniqueId(bob->uniqueId())->valueForProperty(kWCKLabelProperty)),
              (QStringList{"7", "8"}));

    // A record outside the book refuses the write, and its cache stays as it was.
    auto outside = WCKPerson::personFromDictionary(
        {{kABUIDProperty, QStringLiteral("outside:ABPerson")}, {kWCKLabelProperty, multi({{kWCKLabelCategory, "1"}})}},
        book.get());
    ASSERT_FALSE(outside->isRecorded());
    outside->addCategoriesIds({"2"});
    outside->setPrimaryCategoryId(QStringLiteral("3"));
    EXPECT_EQ(outside->categoryIds(), QSet<QString>{"1"});
}
