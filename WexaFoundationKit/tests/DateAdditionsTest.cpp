#include "WFKCalendar.h"
#include "WFKDateAdditions.h"
#include "WFKDateFormatter.h"

#include "TestTimeZones.h"

#include <gtest/gtest.h>

#include <QThread>

using namespace WFKDateAdditions;

namespace {

const QTimeZone kNewYork("America/New_York");

// Runs each test in Paris and puts back whatever default zone was in force.
class DateAdditionsTest : public ::testing::Test
{
protected:
    void SetUp() override { WFKCalendar::setDefaultTimeZone(kParis); }
    void TearDown() override { WFKCalendar::setDefaultTimeZone(QTimeZone()); }

    static QDateTime local(int y, int m, int d, int h = 0, int mi = 0, int s = 0)
    {
        return QDateTime(QDate(y, m, d), QTime(h, mi, s), WFKCalendar::defaultTimeZone());
    }
};

} // namespace

TEST(WeekFunctionsTest, IsoWeekCodes)
{
    struct Case {
        int d, m, y;
        qint64 code;
    } cases[] = {
        {1, 1, 2024, 1},
        {1, 1, 2021, 202053},
        {3, 1, 2010, 200953},
        {30, 12, 2024, 202501},
        {31, 12, 2020, 53},
        {31, 12, 2026, 53},
        {1, 1, 2023, 202252},
        {2, 1, 2023, 1},
        {29, 12, 2025, 202601},
        {28, 12, 2025, 52},
        {15, 6, 2024, 24},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(week(c.d, c.m, c.y), c.code) << c.d << "/" << c.m << "/" << c.y;
        // The code agrees with Qt's own ISO week numbering.
        int isoYear = 0;
        const int isoWeek = QDate(c.y, c.m, c.d).weekNumber(&isoYear);
        const qint64 expected = isoYear == c.y ? isoWeek : qint64(isoYear) * 100 + isoWeek;
        EXPECT_EQ(week(c.d, c.m, c.y), expected);
    }
    EXPECT_EQ(weekDay(1, 1, 2024), 0);
    EXPECT_EQ(weekDay(15, 3, 2024), 4);
    EXPECT_EQ(weekDay(29, 2, 2000), 1);
    EXPECT_EQ(weekDay(1, 1, 2023), 6);
}

TEST_F(DateAdditionsTest, WeekNumbersAndWeekDatesShareWeekOne)
{
    // The week numbers of the library's examples.
    EXPECT_EQ(weekOfYearAndStartsOn(local(2024, 1, 7), 1), 1u);
    EXPECT_EQ(weekOfYearAndStartsOn(local(2024, 1, 8), 1), 2u);
    EXPECT_EQ(weekOfYearAndStartsOn(local(2024, 1, 7), 0), 2u);
    EXPECT_EQ(weekOfYearAndStartsOnMonday(local(2024, 1, 8), true), 2u);

    // The week-start tables of the library's examples.
    struct WeekCase {
        int week, year, startsOn;
        QDate first;
    } weeks[] = {
        {1, 2023, 1, QDate(2023, 1, 2)},
        {1, 2024, 1, QDate(2024, 1, 1)},
        {1, 2024, 0, QDate(2023, 12, 31)},
        {2, 2024, 0, QDate(2024, 1, 7)},
    };
    for (const auto &w : weeks) {
        const auto dates = dateArrayWithWeekNumber(w.week, w.year, w.startsOn);
        ASSERT_TRUE(dates.has_value());
        ASSERT_EQ(dates->size(), 7);
        EXPECT_EQ(dates->first(), local(w.first.year(), w.first.month(), w.first.day())) << w.year;
        EXPECT_EQ(dates->last().date(), w.first.addDays(6));
    }

    // One definition for both: every day of every listed week gets that week's
    // number back, for each first weekday, over several years.
    for (int startsOn = 0; startsOn < 7; ++startsOn) {
        for (int year = 2019; year <= 2028; ++year) {
            for (int k = 1; k <= 52; ++k) {
                const auto dates = dateArrayWithWeekNumber(k, year, startsOn);
                ASSERT_TRUE(dates.has_value());
                for (const QDateTime &day : *dates) {
                    // Outside weeks from Monday, the days of week 1 before
                    // 1 January are numbered in their own year.
                    if (startsOn != 1 && day.date().year() != year)
                        continue;
                    ASSERT_EQ(weekOfYearAndStartsOn(day, startsOn), quint64(k))
                        << day.toString(Qt::ISODate).toStdString() << " startsOn " << startsOn;
                    ASSERT_EQ(yearForWeekOfYear(day, startsOn), year);
                }
                EXPECT_EQ((*dates)[0].date().dayOfWeek() % 7, startsOn);
            }
        }
    }

    // The Monday-start weeks are the ISO weeks.
    for (int k = 1; k <= 52; ++k)
        EXPECT_EQ(dateArrayWithWeekNumberAndYearAndWeekStartsOnMonday(k, 2021, true), dateArrayWithISOWeekNumber(k, 2021));

    EXPECT_FALSE(dateArrayWithWeekNumber(0, 2024, 1).has_value());
    EXPECT_FALSE(dateArrayWithWeekNumber(54, 2024, 1).has_value());
    EXPECT_FALSE(dateArrayWithWeekNumber(1, 0, 1).has_value());
}

// Outside weeks from Monday (ISO 8601), week 1 is the week that holds
// 1 January: week = ceil((offset + n) / 7), n the day of the year and offset
// the days of that week before 1 January.
TEST_F(DateAdditionsTest, WeekNumbersFollowTheWeekThatHolds1January)
{
    for (int startsOn = 0; startsOn < 7; ++startsOn) {
        for (int year = 2019; year <= 2028; ++year) {
            const int jan1 = QDate(year, 1, 1).dayOfWeek() % 7 + 1; // 1 = Sunday
            const int offset = ((jan1 - startsOn - 1) % 7 + 7) % 7;
            for (QDate day(year, 1, 1); day.year() == year; day = day.addDays(1)) {
                int isoYear = 0;
                const int iso = day.weekNumber(&isoYear);
                const quint64 expected = startsOn == 1 ? quint64(iso) : quint64((offset + day.dayOfYear() + 6) / 7);
                ASSERT_EQ(weekOfYearAndStartsOn(local(year, day.month(), day.day(), 12), startsOn), expected)
                    << day.toString(Qt::ISODate).toStdString() << " startsOn " << startsOn;
            }
        }
    }
    // Weeks from Sunday: 2 January 2022, 2026 and 2027 already lie in week 2 or 1 by that rule.
    EXPECT_EQ(weekOfYearAndStartsOn(local(2022, 1, 2, 12), 0), 2u);
    EXPECT_EQ(weekOfYearAndStartsOn(local(2026, 1, 4, 12), 0), 2u);
    EXPECT_EQ(weekOfYearAndStartsOn(local(2027, 12, 31, 12), 0), 53u);
    // The week holding 1 January is listed as week 1 too.
    EXPECT_EQ(dateArrayWithWeekNumber(1, 2026, 0)->first().date(), QDate(2025, 12, 28));
}

TEST_F(DateAdditionsTest, IsoWeekDates)
{
    const auto w2021 = dateArrayWithISOWeekNumber(1, 2021);
    ASSERT_TRUE(w2021.has_value());
    EXPECT_EQ(w2021->first(), local(2021, 1, 4));
    EXPECT_EQ(w2021->last(), local(2021, 1, 10));
    EXPECT_EQ(dateArrayWithISOWeekNumber(1, 2024)->first(), local(2024, 1, 1));
    // 2021 has 52 ISO weeks: week 53 is the first week of 2022.
    EXPECT_EQ(dateArrayWithISOWeekNumber(53, 2021)->first(), local(2022, 1, 3));
    EXPECT_FALSE(dateArrayWithISOWeekNumber(0, 2024).has_value());
    EXPECT_FALSE(dateArrayWithISOWeekNumber(54, 2024).has_value());
    EXPECT_FALSE(dateArrayWithISOWeekNumber(1, 0).has_value());

    EXPECT_EQ(ISOWeekOfYear(local(2024, 12, 30, 23, 30)), 202501);
    EXPECT_EQ(ISOWeekOfYear(local(2021, 1, 1, 0, 30)), 202053);
}

TEST_F(DateAdditionsTest, MonthDays)
{
    struct Case {
        QDateTime date;
        qint64 day;
        bool inside;
    } cases[] = {
        {local(2024, 2, 10), 29, true}, {local(2000, 2, 10), 29, true},  {local(2100, 2, 10), 29, false},
        {local(2023, 2, 10), 29, false}, {local(2024, 4, 10), 31, false}, {local(2024, 4, 10), 0, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(dayInsideMonth(c.date, c.day), c.inside) << c.date.toString(Qt::ISODate).toStdString();

    const QList<QDateTime> february = dateMonthArray(local(2024, 2, 17, 15));
    ASSERT_EQ(february.size(), 29);
    EXPECT_EQ(february.first(), local(2024, 2, 1));
    EXPECT_EQ(february.last(), local(2024, 2, 29));
    // Days across the spring change stay at midnight.
    const QList<QDateTime> march = dateMonthArray(local(2024, 3, 5));
    ASSERT_EQ(march.size(), 31);
    EXPECT_EQ(march.at(30), local(2024, 3, 31));
}

TEST_F(DateAdditionsTest, ArithmeticAndGmtConversions)
{
    // A day step across the daylight-saving change keeps the time of day.
    EXPECT_EQ(dateByAddingYears(local(2024, 3, 30, 10), 0, 0, 1, 0, 0, 0), local(2024, 3, 31, 10));
    EXPECT_EQ(dateByAddingYears(local(2024, 1, 31), 0, 1, 0, 0, 0, 0), local(2024, 2, 29));
    EXPECT_EQ(dateByAddingYears(local(2024, 2, 29), 1, 0, 0, 0, 0, 0), local(2025, 2, 28));
    EXPECT_EQ(dateByAddingYears(local(2024, 1, 1), 0, 0, 0, 25, 1, 1), local(2024, 1, 2, 1, 1, 1));
    // In GMT the day step is 24 hours of GMT.
    const QDateTime gmtStep = dateByAddingYears(local(2024, 3, 30, 10), 0, 0, 1, 0, 0, 0, true);
    EXPECT_EQ(gmtStep, local(2024, 3, 31, 11));

    const QDateTime utc(QDate(2024, 5, 10), QTime(20, 15, 30), QTimeZone::utc());
    EXPECT_EQ(gmtDateFromDate(utc), QDateTime(QDate(2024, 5, 10), QTime(22, 15, 30), QTimeZone::utc()));
    for (int hour : {0, 1, 12, 23}) {
        EXPECT_EQ(gmtNoonDateFromDate(local(2024, 7, 14, hour, 59)),
                  QDateTime(QDate(2024, 7, 14), QTime(12, 0), QTimeZone::utc()));
    }
    EXPECT_FALSE(gmtDateFromDate(QDateTime()).isValid());
    EXPECT_FALSE(gmtNoonDateFromDate(QDateTime()).isValid());

    const QDateTime a = local(2024, 1, 1), b = local(2024, 1, 2), c = local(2024, 1, 3);
    EXPECT_TRUE(isBetweenDate(b, a, c, false));
    EXPECT_TRUE(isBetweenDate(a, a, c, true));
    EXPECT_FALSE(isBetweenDate(a, a, c, false));
    EXPECT_TRUE(isBetweenDate(c, a, c, true));
    EXPECT_FALSE(isBetweenDate(c, a, c, false));
    EXPECT_FALSE(isBetweenDate(b, QDateTime(), c, true));
}

// A wall-clock reading the clocks skip is read with the offset before the
// jump, so it lands as far after the jump as it lay after its start; the
// readings either side stay as they are. A day step onto such a reading
// lands there too.
TEST(WallClockReadingsTest, ReadingsTheClocksSkipLandAfterTheJumpAndRepeatedOnesOnTheFirstPass)
{
    const auto utc = [](int month, int day, int hour, int minute) {
        return QDateTime(QDate(2027, month, day), QTime(hour, minute), QTimeZone::utc());
    };
    const struct
    {
        const char *zone;
        QDate day;
        QTime reading;
        QDateTime instant;
    } cases[] = {
        {"Europe/Berlin", QDate(2027, 3, 28), QTime(2, 0), utc(3, 28, 1, 0)},
        {"Europe/Berlin", QDate(2027, 3, 28), QTime(2, 30), utc(3, 28, 1, 30)},
        {"Europe/Berlin", QDate(2027, 3, 28), QTime(1, 59), utc(3, 28, 0, 59)},
        {"Europe/Berlin", QDate(2027, 3, 28), QTime(3, 0), utc(3, 28, 1, 0)},
        {"America/New_York", QDate(2027, 3, 14), QTime(2, 30), utc(3, 14, 7, 30)},
        // Half an hour skipped.
        {"Australia/Lord_Howe", QDate(2027, 10, 3), QTime(2, 15), utc(10, 2, 15, 45)},
        // A day without its midnight.
        {"America/Santiago", QDate(2027, 9, 5), QTime(0, 0), utc(9, 5, 4, 0)},
        {"Pacific/Chatham", QDate(2027, 9, 26), QTime(2, 45), utc(9, 25, 14, 0)},
        // A reading the clocks show twice is its first pass, before they go
        // back (02:30 CEST in Berlin, 01:30 EDT in New York, 01:45 of Lord
        // Howe's half-hour step), as iCalendar reads local times.
        {"Europe/Berlin", QDate(2027, 10, 31), QTime(2, 30), utc(10, 31, 0, 30)},
        {"Europe/Berlin", QDate(2027, 10, 31), QTime(2, 0), utc(10, 31, 0, 0)},
        {"Europe/Berlin", QDate(2027, 10, 31), QTime(3, 0), utc(10, 31, 2, 0)},
        {"America/New_York", QDate(2027, 11, 7), QTime(1, 30), utc(11, 7, 5, 30)},
        {"America/New_York", QDate(2027, 11, 7), QTime(0, 59), utc(11, 7, 4, 59)},
        {"Australia/Lord_Howe", QDate(2027, 4, 4), QTime(1, 45), utc(4, 3, 14, 45)},
    };
    for (const auto &c : cases) {
        const WFKCalendar calendar{QTimeZone(c.zone)};
        const QDateTime read = calendar.dateAt(c.day, c.reading);
        EXPECT_EQ(read, c.instant) << c.zone << " " << c.reading.toString().toStdString();
        EXPECT_EQ(read.timeZone(), QTimeZone(c.zone)) << c.zone;
        EXPECT_EQ(calendar.dateFromComponents(c.day.year(), c.day.month(), c.day.day(), c.reading.hour(),
                                              c.reading.minute()),
                  c.instant)
            << c.zone;
    }
    const WFKCalendar berlin{QTimeZone("Europe/Berlin")};
    EXPECT_EQ(berlin.dateByAdding(berlin.dateAt(QDate(2027, 3, 27), QTime(2, 30)), 0, 0, 1, 0, 0, 0),
              utc(3, 28, 1, 30));
    EXPECT_FALSE(berlin.dateAt(QDate(2027, 2, 30), QTime(2, 30)).isValid());
    EXPECT_FALSE(berlin.dateAt(QDate(2027, 3, 28), QTime(25, 0)).isValid());
}

TEST_F(DateAdditionsTest, LocalDatesFromDatesInZonesFollowBothZones)
{
    const QDateTime instant(QDate(2024, 7, 14), QTime(8, 30), QTimeZone::utc());
    const QTimeZone tokyo("Asia/Tokyo");
    const struct
    {
        QTimeZone zone;
        QTime reading;
    } cases[] = {{tokyo, QTime(17, 30)},
                 {kNewYork, QTime(4, 30)},
                 {QTimeZone::utc(), QTime(8, 30)},
                 {kParis, QTime(10, 30)},
                 {QTimeZone("Australia/Sydney"), QTime(18, 30)}};
    // Asked twice around, with more zones than are remembered at once: each
    // zone's clock reading, as a Paris instant.
    for (int round = 0; round < 2; ++round) {
        for (const auto &c : cases)
            EXPECT_EQ(localDateFromDateInZone(instant, c.zone), local(2024, 7, 14, c.reading.hour(), c.reading.minute()))
                << c.zone.id().constData() << " round " << round;
    }
    // Another instant of the same zones is read on its own.
    EXPECT_EQ(localDateFromDateInZone(instant.addSecs(-9 * 3600), tokyo), local(2024, 7, 14, 8, 30));
    // A new default zone makes the reading just asked an instant of its own clock.
    ASSERT_EQ(localDateFromDateInZone(instant, tokyo), local(2024, 7, 14, 17, 30));
    WFKCalendar::setDefaultTimeZone(kNewYork);
    EXPECT_EQ(localDateFromDateInZone(instant, tokyo), QDateTime(QDate(2024, 7, 14), QTime(17, 30), kNewYork));
    EXPECT_FALSE(localDateFromDateInZone(QDateTime(), tokyo).isValid());
}

TEST_F(DateAdditionsTest, SharedCalendarsFollowTheDefaultZone)
{
    EXPECT_EQ(gregorian().timeZone(), kParis);
    EXPECT_EQ(isogregorian().firstWeekday(), 2);
    EXPECT_EQ(gregorianGMT().timeZone().offsetFromUtc(QDateTime::currentDateTimeUtc()), 0);

    WFKCalendar::setDefaultTimeZone(kNewYork);
    EXPECT_EQ(gregorian().timeZone(), kNewYork);
    EXPECT_EQ(isogregorian().timeZone(), kNewYork);
    EXPECT_EQ(gmtNoonDateFromDate(QDateTime(QDate(2024, 7, 15), QTime(2, 0), QTimeZone::utc())),
              QDateTime(QDate(2024, 7, 14), QTime(12, 0), QTimeZone::utc()));

    // Another thread gets its own calendar in the current zone.
    WFKCalendar fromThread;
    QThread *thread = QThread::create([&] { fromThread = gregorian(); });
    thread->start();
    thread->wait();
    delete thread;
    EXPECT_EQ(fromThread.timeZone(), kNewYork);
}

TEST_F(DateAdditionsTest, SharedFormatters)
{
    using F = WFKDateFormatter;
    EXPECT_EQ(F::yyyyDateFormatter(), F::fullYearDateFormatter());
    EXPECT_EQ(F::noTimeAndShortDateFormatter(), F::noTimeAndShortDateFormatter());

    const QDateTime when = local(2024, 3, 5, 9, 7, 3);
    struct Case {
        F *formatter;
        const char *text;
    } cases[] = {
        {F::dd_MM_yyyyDateFormatter(), "05-03-2024"},      {F::MM_dd_yyyyDateFormatter(), "03-05-2024"},
        {F::yyyySLASHMMSLASHddDateFormatter(), "2024/03/05"}, {F::ddSLASHMMSLASHyyyyDateFormatter(), "05/03/2024"},
        {F::MMSLASHddSLASHyyyyDateFormatter(), "03/05/2024"}, {F::yyyy_MM_ddDateFormatter(), "2024-03-05"},
        {F::yyyyMMddHHmmDateFormatter(), "202403050907"},  {F::HHmmDateFormatter(), "09:07"},
        {F::yyyyMMddDateFormatter(), "20240305"},          {F::yyyyMMDateFormatter(), "202403"},
        {F::yyyyDateFormatter(), "2024"},                  {F::dayNumberDateFormatter(), "05"},
        {F::emailDateFormatter(), "Tue, 5 Mar 2024 09:07:03 +0100"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.formatter->stringFromDate(when), QLatin1String(c.text)) << c.text;

    EXPECT_EQ(F::yyyyMMddDateFormatter()->dateFromString(QStringLiteral("20240305")), local(2024, 3, 5));
    EXPECT_FALSE(F::yyyyMMddDateFormatter()->dateFromString(QStringLiteral("2024-03")).isValid());
    EXPECT_EQ(F::yyyyMMddDateFormatter()->stringFromDate(QDateTime()), QString());

    // The derived patterns are edits of the locale's own.
    EXPECT_FALSE(F::veryShortTimeAndNoDateFormatter()->dateFormat().contains(QLatin1String(":mm")));
    EXPECT_TRUE(F::shortTimeTZAndNoDateFormatter()->dateFormat().endsWith(QLatin1String("(zzz)")));
    EXPECT_FALSE(F::noTimeAndVeryLongDateWithoutYearFormatter()->dateFormat().contains(QLatin1Char('y')));
    EXPECT_FALSE(F::shortTimeWithoutAMPMAndNoDateFormatter()->dateFormat().endsWith(QLatin1String(" a")));
}

TEST_F(DateAdditionsTest, EverySharedFormatterFollowsTheDefaultZone)
{
    using F = WFKDateFormatter;
    const QList<F *> all = {
        F::dd_MM_yyyyDateFormatter(), F::yyyy_MM_ddDateFormatter(), F::HHmmDateFormatter(),
        F::emailDateFormatter(), F::noTimeAndMediumDateFormatter(), F::shortTimeAndMediumDateFormatter(),
        F::longTimeAndMediumDateFormatter(), F::veryShortTimeAndNoDateFormatter(),
        F::shortTimeTZAndNoDateFormatter(), F::shortTimeWithoutAMPMAndNoDateFormatter(),
        F::noTimeAndVeryLongDateWithoutYearFormatter(), F::fullDayDateFormatter(),
        F::shortTimeAndNoDateFormatter(), F::longTimeAndLongDateFormatter(),
    };
    for (F *f : all)
        EXPECT_EQ(f->timeZone(), kParis);

    WFKCalendar::setDefaultTimeZone(kNewYork);
    for (F *f : all)
        EXPECT_EQ(f->timeZone(), kNewYork) << f->dateFormat().toStdString();

    // 03:30 in Paris on the 5th is still the 4th in New York.
    const QDateTime when = QDateTime(QDate(2024, 3, 5), QTime(3, 30), kParis);
    EXPECT_EQ(F::HHmmDateFormatter()->stringFromDate(when), QStringLiteral("21:30"));
    EXPECT_EQ(F::dd_MM_yyyyDateFormatter()->stringFromDate(when), QStringLiteral("04-03-2024"));
    EXPECT_EQ(F::emailDateFormatter()->stringFromDate(when), QStringLiteral("Mon, 4 Mar 2024 21:30:00 -0500"));
}

// The numeric fixed formats are machine-readable: Gregorian years and Latin
// digits whatever calendar and digits the user's locale has.
TEST_F(DateAdditionsTest, FixedFormatsUseTheGregorianCalendarInEveryLocale)
{
    using F = WFKDateFormatter;
    const QDateTime when = local(2024, 3, 5, 9, 7, 3);
    struct Case {
        F *formatter;
        const char *text;
    } cases[] = {
        {F::yyyy_MM_ddDateFormatter(), "2024-03-05"}, {F::yyyyMMddDateFormatter(), "20240305"},
        {F::dd_MM_yyyyDateFormatter(), "05-03-2024"}, {F::yyyyDateFormatter(), "2024"},
        {F::yyyyMMddHHmmDateFormatter(), "202403050907"},
    };
    for (const char *localeName : {"th_TH", "ar_EG", "fa_IR"}) {
        for (const Case &c : cases) {
            const QLocale previous = c.formatter->locale();
            c.formatter->setLocale(QLocale(QString::fromLatin1(localeName)));
            EXPECT_EQ(c.formatter->stringFromDate(when), QLatin1String(c.text)) << localeName;
            EXPECT_EQ(c.formatter->stringFromDate(c.formatter->dateFromString(QLatin1String(c.text))),
                      QLatin1String(c.text))
                << localeName;
            c.formatter->setLocale(previous);
        }
    }
}

TEST_F(DateAdditionsTest, WithoutAChosenZoneTheDefaultFollowsTheSystemZone)
{
    // The system zone is kept between calls, but a change of the system's
    // zone is seen at the next call.
    const QByteArray saved = qgetenv("TZ");
    const bool hadTz = qEnvironmentVariableIsSet("TZ");
    WFKCalendar::setDefaultTimeZone(QTimeZone());
    qputenv("TZ", "Asia/Tokyo");
    EXPECT_EQ(WFKCalendar::defaultTimeZone().id(), QByteArray("Asia/Tokyo"));
    EXPECT_EQ(WFKCalendar::defaultTimeZone().id(), QByteArray("Asia/Tokyo"));
    qputenv("TZ", "America/New_York");
    EXPECT_EQ(WFKCalendar::defaultTimeZone().id(), QByteArray("America/New_York"));
    WFKCalendar::setDefaultTimeZone(kParis);
    EXPECT_EQ(WFKCalendar::defaultTimeZone(), kParis);
    if (hadTz)
        qputenv("TZ", saved);
    else
        qunsetenv("TZ");
}

// ICU traps (a division by zero) on a fractional-second field of 35 digits
// or more: such a text is refused before it reaches ICU, while fractions of
// ordinary length still read.
TEST_F(DateAdditionsTest, FractionalSecondsOfVeryManyDigitsAreRefused)
{
    const QString digits37(37, QLatin1Char('7'));
    const struct {
        const char *pattern;
        QString text;
        bool reads;
    } cases[] = {
        {"S", digits37, false},
        {"S", QString(35, QLatin1Char('1')), false},
        {"ss.S", QStringLiteral("05.") + digits37, false},
        // Digits of other scripts count the same (Arabic-Indic, fullwidth).
        {"S", QString(37, QChar(0x0663)), false},
        {"S", QString(37, QChar(0xFF17)), false},
        {"'S' yyyy", QStringLiteral("S 2024"), true},
        {"S", QStringLiteral("5"), true},
        {"HH:mm:ss.SSS", QStringLiteral("09:07:03.250"), true},
        {"yyyyMMddHHmmssSSS", QStringLiteral("20240305090703250"), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " / " + c.text.toStdString());
        WFKDateFormatter formatter;
        formatter.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        formatter.setTimeZone(QTimeZone::utc());
        formatter.setDateFormat(QString::fromLatin1(c.pattern));
        EXPECT_EQ(formatter.dateFromString(c.text).isValid(), c.reads);
    }
}
