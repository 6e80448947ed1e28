// The unique ids minted for new events and tasks: well-formed version 7
// UUIDs, unique, and ordered as they were minted, across threads too.

#include "CalDataTestSupport.h"
#include "CalendarFixture.h"

#include "WBRKTimeOrderedIds.h"

#include <QRegularExpression>
#include <QSet>
#include <QUuid>

#include <thread>

namespace {

using TimeOrderedIdsTest = CalendarFixture;

// 8-4-4-4-12 upper-case hex digits, version 7, variant 10.
bool isVersion7(const QString &id)
{
    static const QRegularExpression form(QStringLiteral(
        "^[0-9A-F]{8}-[0-9A-F]{4}-7[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}$"));
    const QUuid uuid = QUuid::fromString(id);
    return form.match(id).hasMatch() && !uuid.isNull() && uuid.variant() == QUuid::DCE && uuid.data3 >> 12 == 7;
}

} // namespace

TEST_F(TimeOrderedIdsTest, FieldsSitWhereTheFormPutsThem)
{
    // 2026-01-02 03:04:05.678 UTC, in milliseconds since 1970.
    const qint64 ms = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 678), Qt::UTC).toMSecsSinceEpoch();
    ASSERT_EQ(ms, 0x019B7CA98F2Eull);
    EXPECT_EQ(WBRKTimeOrderedIds::format(ms, 0xABC, 0), QStringLiteral("019B7CA9-8F2E-7ABC-8000-000000000000"));
    // Only the low 12 bits of the sequence and 62 of the random bits count:
    // the version and variant bits are never overwritten.
    EXPECT_EQ(WBRKTimeOrderedIds::format(ms, 0xFFFF, ~quint64(0)),
              QStringLiteral("019B7CA9-8F2E-7FFF-BFFF-FFFFFFFFFFFF"));
    EXPECT_EQ(WBRKTimeOrderedIds::format(1, 1, 1), QStringLiteral("00000000-0001-7001-8000-000000000001"));
}

TEST_F(TimeOrderedIdsTest, MintedIdsAreWellFormedUniqueAndInOrder)
{
    // Far more than one millisecond holds: the sequence carries on into the
    // next one rather than repeat or go back.
    QStringList ids;
    for (int i = 0; i < 20000; ++i)
        ids << WBRKTimeOrderedIds::next();
    for (const QString &id : std::as_const(ids))
        ASSERT_TRUE(isVersion7(id)) << qPrintable(id);
    for (qsizetype i = 1; i < ids.size(); ++i)
        ASSERT_LT(ids.at(i - 1), ids.at(i)) << i;
    // The time part is the clock's, to the millisecond or a little ahead.
    const qint64 minted = ids.first().left(8).toLongLong(nullptr, 16) << 16 | ids.first().mid(9, 4).toLongLong(nullptr, 16);
    EXPECT_LE(std::abs(minted - QDateTime::currentMSecsSinceEpoch()), 60 * 1000);
}

TEST_F(TimeOrderedIdsTest, ThreadsMintingAtOnceNeverMeet)
{
    constexpr int PerThread = 5000;
    QList<QStringList> minted(4);
    std::vector<std::thread> threads;
    for (QStringList &list : minted) {
        threads.emplace_back([&list] {
            for (int i = 0; i < PerThread; ++i)
                list << WBRKTimeOrderedIds::next();
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    QSet<QString> all;
    for (const QStringList &list : std::as_const(minted)) {
        for (qsizetype i = 1; i < list.size(); ++i)
            ASSERT_LT(list.at(i - 1), list.at(i));
        all.unite(QSet<QString>(list.cbegin(), list.cend()));
    }
    EXPECT_EQ(all.size(), qsizetype(minted.size()) * PerThread);
}

TEST_F(TimeOrderedIdsTest, NewEventsAndTasksTakeThemInInsertionOrder)
{
    QStringList ids;
    for (int i = 0; i < 50; ++i) {
        const QString entity = i % 2 ? QStringLiteral("Todo") : QStringLiteral("Event");
        auto *element = qobject_cast<WBRKCalendarElement *>(context->insertNewObjectForEntityForName(entity));
        ASSERT_NE(element, nullptr);
        ASSERT_TRUE(isVersion7(element->uniqueId())) << qPrintable(element->uniqueId());
        ids << element->uniqueId();
    }
    for (qsizetype i = 1; i < ids.size(); ++i)
        EXPECT_LT(ids.at(i - 1), ids.at(i));
}
