#include "WFKPredicateAdditions.h"
#include "WFKCalendar.h"

#include "platform/testmain/ZoneAndLocale.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

// Local times below are Paris times: the fixture runs each test there (its
// clock changes fall on 29 March and 25 October 2026).
QDateTime local(int y, int m, int d, int h, int min = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s));
}

QVariantMap dated(const QDateTime &date) { return {{"date", date}}; }

platform::Predicate relative(const QString &format, const QDateTime &now, const QVariantList &arguments = {})
{
    QString error;
    const platform::Predicate p =
        WFKPredicateAdditions::predicateWithFormatByReplacingRelativeDatePatternsWithRealDates(format, arguments,
                                                                                                now, &error);
    EXPECT_TRUE(p.isValid()) << format.toStdString() << ": " << error.toStdString();
    return p;
}

class RelativeDatePredicate : public ::testing::Test
{
protected:
    testsupport::ZoneScope paris { "Europe/Paris" };
};

} // namespace

TEST_F(RelativeDatePredicate, TodayIsMidnightToLastSecondAcrossDaylightSaving)
{
    // 29 March 2026 is 23 hours long, 25 October 2026 25 hours.
    for (const QDate day : {QDate(2026, 3, 29), QDate(2026, 10, 25), QDate(2026, 6, 1)}) {
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        const platform::Predicate today =
            relative("date >= $0_start AND date <= $0_end", QDateTime(day, QTime(15, 30)));
        const QDateTime start = QDateTime(day, QTime(0, 0));
        const QDateTime end = QDateTime(day, QTime(23, 59, 59));
        EXPECT_TRUE(today.evaluateWithObject(dated(start)));
        EXPECT_TRUE(today.evaluateWithObject(dated(end)));
        EXPECT_FALSE(today.evaluateWithObject(dated(start.addSecs(-1))));
        EXPECT_FALSE(today.evaluateWithObject(dated(end.addSecs(1))));
    }
}

TEST_F(RelativeDatePredicate, TokensResolveToLocalDayBounds)
{
    struct Case { const char *token; QDateTime now; QDateTime expected; };
    const Case cases[] = {
        {"$-1_start", local(2026, 3, 30, 9), local(2026, 3, 29, 0)},
        {"$1_end", local(2026, 3, 28, 9), local(2026, 3, 29, 23, 59, 59)},
        {"$7_end", local(2026, 10, 20, 23, 30), local(2026, 10, 27, 23, 59, 59)},
        {"$1_start", local(2026, 10, 24, 0, 0), local(2026, 10, 25, 0)},
        {"$-10_start", local(2026, 11, 3, 12), local(2026, 10, 24, 0)},
        {"$+2_end", local(2026, 1, 1, 12), local(2026, 1, 3, 23, 59, 59)},
        {"$_start", local(2026, 5, 5, 12), local(2026, 5, 5, 0)},
        {"$-_end", local(2026, 5, 5, 12), local(2026, 5, 5, 23, 59, 59)},
        {"$ -1_start", local(2026, 5, 5, 12), local(2026, 5, 4, 0)},
        {"$-9000_start", local(2026, 5, 5, 12), QDateTime(QDate(2026, 5, 5).addDays(-9000), QTime(0, 0))},
        // malformed number texts: no leading digits reads as 0, trailing
        // letters are not read
        {"$x_start", local(2026, 5, 5, 12), local(2026, 5, 5, 0)},
        {"$days_end", local(2026, 5, 5, 12), local(2026, 5, 5, 23, 59, 59)},
        {"$2x_start", local(2026, 5, 5, 12), local(2026, 5, 7, 0)},
        {"$-3days_end", local(2026, 5, 5, 12), local(2026, 5, 2, 23, 59, 59)},
    };
    for (const Case &c : cases) {
        const platform::Predicate p = relative(QStringLiteral("date == %1").arg(QLatin1String(c.token)), c.now);
        ASSERT_TRUE(p.isValid()) << c.token;
        const QDateTime resolved = p.root()->comparison.right.constant.toDateTime();
        EXPECT_EQ(resolved.toMSecsSinceEpoch(), c.expected.toMSecsSinceEpoch())
            << c.token << " gave " << resolved.toLocalTime().toString(Qt::ISODate).toStdString();
    }
}

TEST_F(RelativeDatePredicate, WritesCastsWithPointAndSixDecimals)
{
    const QString text = WFKPredicateAdditions::formatByReplacingRelativeDatePatterns(
        "date >= $0_start AND date <= $0_end OR due >= $0_start", local(2026, 3, 29, 15));
    EXPECT_EQ(text, QStringLiteral("date >= CAST(796431600.000000,\"NSDate\") AND date <= "
                                   "CAST(796514399.000000,\"NSDate\") OR due >= CAST(796431600.000000,\"NSDate\")"));
    // Before 2001 the seconds are negative and still read back.
    EXPECT_TRUE(relative("date < $-10000_start", local(2026, 1, 1, 0)).evaluateWithObject(dated(local(1990, 1, 1, 0))));
}

TEST_F(RelativeDatePredicate, OtherTextIsLeftAlone)
{
    const QDateTime now = local(2026, 3, 29, 10);
    const QVariantMap record = {{"kick_start", 1},
                                {"note", "kick_start $0_end"},
                                {"uid", "u1"},
                                {"date", local(2026, 3, 29, 8)}};
    struct Case { const char *format; QVariantList arguments; bool expected; };
    const Case cases[] = {
        // a key and a quoted value that merely contain the suffixes
        {"kick_start == 1 AND date >= $0_start", {}, true},
        {"note == 'kick_start $0_end'", {}, true},
        {"note ENDSWITH \"_end\" AND date <= $0_end", {}, true},
        // a variable before the tokens stays a variable
        {"uid == $UID AND date >= $-1_start", {}, false},
        // no token: parsed with its arguments as it is
        {"uid == %@ AND note CONTAINS %@", {QStringLiteral("u1"), QStringLiteral("kick")}, true},
        {"date >= $0_start AND uid == %@", {QStringLiteral("u1")}, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(relative(c.format, now, c.arguments).evaluateWithObject(record), c.expected) << c.format;

    const platform::Predicate withVariable = relative("uid == $UID AND date >= $-1_start", now);
    EXPECT_TRUE(withVariable.evaluateWithObject(record, {{"UID", "u1"}}));
    EXPECT_EQ(WFKPredicateAdditions::formatByReplacingRelativeDatePatterns("$0_startDate == 1 OR kick_end", now),
              QStringLiteral("$0_startDate == 1 OR kick_end"));

    // A format the parser rejects is reported, not thrown.
    QString error;
    EXPECT_FALSE(WFKPredicateAdditions::predicateWithFormatByReplacingRelativeDatePatternsWithRealDates(
                     "date >= $0_start AND", {}, now, &error)
                     .isValid());
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(RelativeDatePredicate, DescriptionShowsReadableDates)
{
    const platform::Predicate p = relative("date >= $0_start AND date <= $0_end", local(2026, 10, 25, 12));
    EXPECT_EQ(WFKPredicateAdditions::wfkDescription(p),
              QStringLiteral("date >= 2026-10-25 00:00:00 +0200(CEST) AND date <= 2026-10-25 23:59:59 +0100(CET)"));
    const platform::Predicate plain = platform::Predicate::predicateWithFormat("a == 1");
    EXPECT_EQ(WFKPredicateAdditions::wfkDescription(plain), QStringLiteral("a == 1"));
}

// "Today" is the day of the program's default zone, not of the system's.
TEST_F(RelativeDatePredicate, TokensFollowTheDefaultTimeZone)
{
    const QTimeZone newYork("America/New_York");
    WFKCalendar::setDefaultTimeZone(newYork);
    // 03:00 in Paris on 10 March is still 9 March, 22:00, in New York.
    const QDateTime now = local(2026, 3, 10, 3);
    struct Case { const char *token; QDateTime expected; };
    const Case cases[] = {
        {"$0_start", QDateTime(QDate(2026, 3, 9), QTime(0, 0), newYork)},
        {"$0_end", QDateTime(QDate(2026, 3, 9), QTime(23, 59, 59), newYork)},
        {"$1_start", QDateTime(QDate(2026, 3, 10), QTime(0, 0), newYork)},
    };
    for (const Case &c : cases) {
        const platform::Predicate p = relative(QStringLiteral("date == %1").arg(QLatin1String(c.token)), now);
        EXPECT_EQ(p.root()->comparison.right.constant.toDateTime().toMSecsSinceEpoch(), c.expected.toMSecsSinceEpoch())
            << c.token;
    }
    // The readable form of a resolved date is written in that zone too (its
    // clocks went forward on 8 March).
    EXPECT_EQ(WFKPredicateAdditions::wfkDescription(relative("date >= $0_start", now)),
              QStringLiteral("date >= 2026-03-09 00:00:00 -0400(EDT)"));
    WFKCalendar::setDefaultTimeZone(QTimeZone());
}
