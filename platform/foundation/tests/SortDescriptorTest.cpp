#include "platform/foundation/SortDescriptor.h"
#include "platform/foundation/ValueComparison.h"

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>

using platform::SortDescriptor;

namespace {

QVariantMap person(const QString &name, const QVariant &age, int id)
{
    return {{"name", name}, {"age", age}, {"id", id}};
}

QList<int> ids(const QVariantList &sorted)
{
    QList<int> out;
    for (const QVariant &v : sorted)
        out << v.toMap().value("id").toInt();
    return out;
}

} // namespace

TEST(SortDescriptor, SeveralKeysNilAndStability)
{
    const QVariantList people = {
        person("bob", 30, 1), person("Ann", QVariant(), 2), person("ann", 30, 3),
        person("Cid", 25, 4), person("bob", 30, 5),
    };
    // Age ascending (nil first), then name, equal entries in their first order.
    EXPECT_EQ(ids(SortDescriptor::sortedArray(people, {{"age"}, {"name"}})), (QList<int>{2, 4, 3, 1, 5}));
    // Descending puts nil last.
    EXPECT_EQ(ids(SortDescriptor::sortedArray(people, {{"age", false}, {"id"}})), (QList<int>{1, 3, 5, 4, 2}));
    // Default string order is literal: upper case before lower case.
    EXPECT_EQ(ids(SortDescriptor::sortedArray(people, {{"name"}})), (QList<int>{2, 4, 3, 1, 5}));
    EXPECT_EQ(ids(SortDescriptor::sortedArray(people, {{"name", true, SortDescriptor::CaseInsensitive}})),
              (QList<int>{2, 3, 1, 5, 4}));
    EXPECT_EQ(SortDescriptor::compare(people.at(0), people.at(4), {{"name"}, {"age"}}), 0);
    EXPECT_LT(SortDescriptor::compare(people.at(0), people.at(4), {{"name"}, {"id"}}), 0);
    EXPECT_GT(SortDescriptor::compare(people.at(0), people.at(4), {{"name"}, {"id", false}}), 0);
}

TEST(SortDescriptor, ComparisonKinds)
{
    struct Case { QString a, b; SortDescriptor::Comparison comparison; int expected; };
    const Case cases[] = {
        {"a", "B", SortDescriptor::Default, 1},
        {"a", "B", SortDescriptor::CaseInsensitive, -1},
        {"a", "A", SortDescriptor::CaseInsensitive, 0},
        {"é", "f", SortDescriptor::Default, 1},
        {"é", "f", SortDescriptor::LocalizedCaseInsensitive, -1},
        {"file10", "file2", SortDescriptor::Default, -1},
        {"file10", "File2", SortDescriptor::LocalizedStandard, 1},
    };
    for (const Case &c : cases) {
        const SortDescriptor d("self", true, c.comparison);
        const int r = d.compareObject(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.expected) << c.a.toStdString() << " " << c.b.toStdString();
    }
}

TEST(ValueComparison, OrdersKindsOfValues)
{
    using platform::compareValues;
    EXPECT_EQ(compareValues(1, 1.0), 0);
    EXPECT_EQ(compareValues(true, 1), 0);
    EXPECT_EQ(compareValues(qulonglong(18446744073709551615ull), -1), 1);
    EXPECT_EQ(compareValues(QVariant(), QVariant()), 0);
    EXPECT_FALSE(compareValues(QVariant(), 0).has_value());
    EXPECT_FALSE(compareValues("1", 1).has_value());
    EXPECT_EQ(compareValues(QDate(2026, 1, 1), QDateTime(QDate(2026, 1, 1), QTime(0, 0))), 0);
    EXPECT_EQ(compareValues(QVariantList{1, 2}, QVariantList{1, 3}), -1);
    EXPECT_EQ(compareValues("Ça", "CA", platform::ComparisonOption::CaseInsensitive
                                          | platform::ComparisonOption::DiacriticInsensitive), 0);
    EXPECT_EQ(platform::foldString("Crème Brûlée", platform::ComparisonOption::DiacriticInsensitive),
              QStringLiteral("Creme Brulee"));
}

// Folding without case gives what Unicode's case folding gives, for plain
// ASCII (folded in place) as for the rest.
TEST(SortDescriptor, CaseFoldingMatchesUnicodeFolding)
{
    for (const QString &text : {QStringLiteral("Task Number 12 OF the LIST"), QStringLiteral("@[`{AZaz09~"),
                                QStringLiteral(""), QStringLiteral("Straße ÉCLAIR"), QStringLiteral("K\u212A"),
                                QStringLiteral("ΣΑΣ")}) {
        EXPECT_EQ(platform::foldString(text, platform::ComparisonOption::CaseInsensitive), text.toCaseFolded())
            << text.toStdString();
    }
    const QString shared = QStringLiteral("ABC");
    const QString copy = shared;
    EXPECT_EQ(platform::foldString(copy, platform::ComparisonOption::CaseInsensitive), QStringLiteral("abc"));
    EXPECT_EQ(shared, QStringLiteral("ABC")) << "the text folded is a copy";
}

// Sorting prepares each string once (folded, or a collation key); the order
// must be the one the descriptor's own comparison gives, for every kind,
// both directions, with empty strings and ties kept in their first order.
TEST(SortDescriptor, SortedStringsFollowTheComparison)
{
    const QStringList names = {"file10", "File2", "file2", "", "éclair", "Eclair", "eclair", "zebra",
                               "Zebra", "a", "B", "file1", "", "ça", "Ca", "item 42", "Item 4", "item 420"};
    QVariantList objects;
    for (qsizetype i = 0; i < names.size(); ++i)
        objects << QVariantMap{{"name", names[i]}, {"id", int(i)}};
    for (const auto comparison : {SortDescriptor::Default, SortDescriptor::CaseInsensitive,
                                  SortDescriptor::LocalizedCaseInsensitive, SortDescriptor::LocalizedStandard}) {
        for (const bool ascending : {true, false}) {
            const SortDescriptor descriptor("name", ascending, comparison);
            QVariantList expected = objects;
            std::stable_sort(expected.begin(), expected.end(), [&](const QVariant &a, const QVariant &b) {
                return descriptor.compareObject(a, b) < 0;
            });
            EXPECT_EQ(ids(SortDescriptor::sortedArray(objects, {descriptor})), ids(expected))
                << "comparison " << comparison << " ascending " << ascending;
        }
    }
}

// Sorting reads each date's moment once; the order must still be the
// descriptor's own: nil first (last descending), days at their start,
// moments in other zones by their instant, ties in their first order, and a
// second key deciding between equal dates.
TEST(SortDescriptor, SortedDatesFollowTheComparison)
{
    const QDate day(2030, 3, 10);
    const QTimeZone paris("Europe/Paris");
    const QVariantList dates = {
        QDateTime(day, QTime(9, 0), Qt::UTC),
        QVariant(),
        QDate(2030, 3, 10),
        QDateTime(day, QTime(10, 0), paris), // 09:00 UTC, equal to the first
        QDateTime(day.addDays(-1), QTime(23, 59), Qt::UTC),
        QVariant::fromValue(nullptr),
        QDate(2029, 12, 31),
        QDateTime(day, QTime(9, 0), Qt::UTC),
        QDateTime(day.addYears(-40), QTime(0, 0), Qt::UTC),
    };
    QVariantList objects;
    for (qsizetype i = 0; i < dates.size(); ++i)
        objects << QVariantMap{{"when", dates[i]}, {"id", int(i)}, {"rank", int(i % 3)}};
    for (const bool ascending : {true, false}) {
        const QList<SortDescriptor> keyLists[] = {{SortDescriptor("when", ascending)},
                                                  {SortDescriptor("when", ascending), SortDescriptor("rank", false)}};
        for (const QList<SortDescriptor> &descriptors : keyLists) {
            QVariantList expected = objects;
            std::stable_sort(expected.begin(), expected.end(), [&](const QVariant &a, const QVariant &b) {
                return SortDescriptor::compare(a, b, descriptors) < 0;
            });
            EXPECT_EQ(ids(SortDescriptor::sortedArray(objects, descriptors)), ids(expected))
                << "ascending " << ascending << " keys " << descriptors.size();
        }
    }
    // The two equal moments keep their first order; nil goes first.
    const QList<int> ascending = ids(SortDescriptor::sortedArray(objects, {SortDescriptor("when")}));
    EXPECT_EQ(ascending.mid(0, 2), (QList<int>{1, 5}));
    EXPECT_LT(ascending.indexOf(0), ascending.indexOf(3));
    EXPECT_LT(ascending.indexOf(3), ascending.indexOf(7));
}

// A later key is read only when an earlier one ties; whichever keys a sort
// reaches, the order must be the descriptors' own: ties on the first key
// decided by the next (strings of any case, empty, nil, numbers, a key
// mixing kinds), equal entries in their first order.
TEST(SortDescriptor, LaterKeysDecideTiesAsTheComparisonDoes)
{
    struct Row { QVariant title, owner, mixed; };
    const Row rows[] = {
        {"Plan", "bob", 3},     {"plan", "Ann", "x"},  {"Plan", QVariant(), 3}, {"", "ann", QVariant()},
        {"Plan", "", 1.5},      {"Zed", "bob", 3},     {QVariant(), "Bob", "x"}, {"plan", "ann", 2},
        {"", "Ann", "y"},       {"Plan", "bob", 3},    {QVariant(), "bob", 1},  {"ZED", "cid", QVariant()},
    };
    QVariantList objects;
    for (int i = 0; i < int(std::size(rows)); ++i)
        objects << QVariantMap{{"title", rows[i].title}, {"owner", rows[i].owner}, {"mixed", rows[i].mixed}, {"id", i}};
    const QList<QList<SortDescriptor>> keyLists = {
        {SortDescriptor("title", true, SortDescriptor::CaseInsensitive), SortDescriptor("owner")},
        {SortDescriptor("title", false, SortDescriptor::CaseInsensitive),
         SortDescriptor("owner", true, SortDescriptor::CaseInsensitive), SortDescriptor("mixed", false)},
        {SortDescriptor("title"), SortDescriptor("mixed"), SortDescriptor("owner", false)},
        {SortDescriptor("owner", true, SortDescriptor::LocalizedCaseInsensitive), SortDescriptor("title", false)},
        {SortDescriptor("mixed"), SortDescriptor("title", true, SortDescriptor::LocalizedStandard), SortDescriptor("id", false)},
    };
    for (qsizetype k = 0; k < keyLists.size(); ++k) {
        QVariantList expected = objects;
        std::stable_sort(expected.begin(), expected.end(), [&](const QVariant &a, const QVariant &b) {
            return SortDescriptor::compare(a, b, keyLists[k]) < 0;
        });
        EXPECT_EQ(ids(SortDescriptor::sortedArray(objects, keyLists[k])), ids(expected)) << "key list " << k;
    }
    // Fewer than two objects, or no keys: the list as it was.
    EXPECT_EQ(ids(SortDescriptor::sortedArray(objects.mid(0, 1), keyLists[0])), (QList<int>{0}));
    EXPECT_EQ(ids(SortDescriptor::sortedArray(objects, {})), ids(objects));
}
