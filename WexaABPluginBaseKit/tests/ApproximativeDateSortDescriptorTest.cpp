#include "WABApproximativeDateSortDescriptor.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

QDateTime at(int day, const char *time)
{
    return QDateTime(QDate(2026, 3, day), QTime::fromString(QString::fromLatin1(time), QStringLiteral("hh:mm:ss")));
}

QVariant record(const QDateTime &due)
{
    return QVariantMap{{QStringLiteral("due"), due.isValid() ? QVariant(due) : QVariant()}};
}

TEST(ApproximativeDateSortDescriptor, ThresholdTable)
{
    struct Case { double threshold; QDateTime a, b; int ascending; };
    const Case cases[] = {
        {0, at(10, "10:00:00"), at(10, "10:00:00"), 0},
        {0, at(10, "10:00:00"), at(10, "10:00:01"), -1},
        {60, at(10, "10:00:00"), at(10, "10:00:30"), 0},
        {60, at(10, "10:00:30"), at(10, "10:00:00"), 0},
        {60, at(10, "10:00:00"), at(10, "10:01:00"), -1},
        {60, at(10, "10:01:00"), at(10, "10:00:00"), 1},
        {60, at(10, "23:59:50"), at(11, "00:00:20"), -1}, // across midnight: days differ
        {60, at(10, "10:00:00"), QDateTime(), -1},        // no date goes after
        {60, QDateTime(), at(10, "10:00:00"), 1},
        {60, QDateTime(), QDateTime(), 0},
        {86400 * 8, at(10, "10:00:00"), at(11, "10:00:00"), -1}, // one slot, two days
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.threshold << " " << c.a.toString().toStdString() << " / "
                                        << c.b.toString().toStdString());
        const WABApproximativeDateSortDescriptor up(QStringLiteral("due"), true, c.threshold);
        EXPECT_EQ(up.compareObject(record(c.a), record(c.b)), c.ascending);
        EXPECT_EQ(up.reversedSortDescriptor().compareObject(record(c.a), record(c.b)), -c.ascending);
    }
}

TEST(ApproximativeDateSortDescriptor, AChainOfNearDatesIsAStrictWeakOrdering)
{
    // Dates 25 s apart: each is within 60 s of its neighbours, so "closer
    // than the threshold" would make neighbours equal and the ends ordered.
    std::vector<QDateTime> dates;
    for (int i = 0; i < 200; ++i)
        dates.push_back(at(10, "23:50:00").addSecs(25 * i)); // runs past midnight
    const WABApproximativeDateSortDescriptor descriptor(QStringLiteral("due"), true, 60);
    const auto less = [&descriptor](const QDateTime &a, const QDateTime &b) {
        return descriptor.compareDates(a, b) < 0;
    };
    for (size_t i = 0; i < dates.size(); i += 3) {
        for (size_t j = 0; j < dates.size(); j += 2) {
            EXPECT_EQ(descriptor.compareDates(dates[i], dates[j]), -descriptor.compareDates(dates[j], dates[i]));
            for (size_t k = 0; k < dates.size(); k += 7) {
                const bool eqIJ = descriptor.compareDates(dates[i], dates[j]) == 0;
                const bool eqJK = descriptor.compareDates(dates[j], dates[k]) == 0;
                if (eqIJ && eqJK) {
                    ASSERT_EQ(descriptor.compareDates(dates[i], dates[k]), 0) << i << " " << j << " " << k;
                }
                if (less(dates[i], dates[j]) && less(dates[j], dates[k])) {
                    ASSERT_TRUE(less(dates[i], dates[k]));
                }
            }
        }
    }
    std::vector<QDateTime> shuffled = dates;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    std::sort(shuffled.begin(), shuffled.end(), less);
    for (size_t i = 1; i < shuffled.size(); ++i)
        EXPECT_LE(descriptor.compareDates(shuffled[i - 1], shuffled[i]), 0);
}

TEST(ApproximativeDateSortDescriptor, ArchiveRoundTrip)
{
    const WABApproximativeDateSortDescriptor descriptor(QStringLiteral("due"), false, 60);
    const QVariantMap archive = descriptor.encode();
    EXPECT_EQ(archive.value(QStringLiteral("Threshold")).toDouble(), 60);
    const auto read = WABApproximativeDateSortDescriptor::decode(archive);
    EXPECT_EQ(read.key(), QStringLiteral("due"));
    EXPECT_FALSE(read.ascending());
    EXPECT_EQ(read.threshold(), 60);

    // The sequential form keeps the threshold too.
    const QVariantList sequence = descriptor.encodeSequential();
    EXPECT_EQ(sequence.value(3).toDouble(), 60);
    const auto fromSequence = WABApproximativeDateSortDescriptor::decodeSequential(sequence);
    EXPECT_EQ(fromSequence.key(), QStringLiteral("due"));
    EXPECT_FALSE(fromSequence.ascending());
    EXPECT_EQ(fromSequence.threshold(), 60);
}

TEST(ApproximativeDateSortDescriptor, TheKeyOrderComparesInTheDirectionAsked)
{
    const auto order = WABApproximativeDateSortDescriptor::keyOrder(
        QStringLiteral("due"), WABApproximativeDateSortDescriptor::dueDateThreshold);
    const QVariant early = record(at(4, "10:00:00")), late = record(at(4, "10:05:00"));
    const QVariant near = record(at(4, "10:00:30")), none = record({});
    EXPECT_LT(order(true)(early, late), 0);
    EXPECT_GT(order(false)(early, late), 0);
    EXPECT_EQ(order(true)(early, near), 0) << "half a minute apart on one day";
    EXPECT_LT(order(true)(late, none), 0) << "undated last ascending";
    EXPECT_GT(order(false)(late, none), 0) << "and first descending";
}

} // namespace
