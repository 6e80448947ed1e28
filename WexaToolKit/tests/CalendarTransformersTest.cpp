// The date, time and duration transformers on a row of unit fields, and the
// rule editor's list transformer.

#include "DateCheckerTransformer.h"
#include "WTKDateTextFieldTransformer.h"
#include "WTKDateUnitTransformers.h"
#include "WTKDurationValueTransformers.h"
#include "WTKLabelDateWidgetProtocol.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"

#include <QLineEdit>
#include <QStringList>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A date-time row as the inspector builds it: unit fields that may be
// missing, the day maximum and the delegate calls recorded.
class FakeDateRow : public WTKLabelDateWidgetProtocol, public WTKDateReferenceRowViewDelegate
{
public:
    enum Fields { Date = 1, Time = 2, AMPM = 4, Seconds = 8 };

    explicit FakeDateRow(int fields)
    {
        if (fields & Date) {
            day = std::make_unique<QLineEdit>();
            month = std::make_unique<QLineEdit>();
            year = std::make_unique<QLineEdit>();
        }
        if (fields & Time) {
            hour = std::make_unique<QLineEdit>();
            minute = std::make_unique<QLineEdit>();
        }
        if (fields & AMPM)
            ampm = std::make_unique<QLineEdit>();
        if (fields & Seconds)
            second = std::make_unique<QLineEdit>();
    }

    void show(const QString &d, const QString &m, const QString &y, const QString &h = {},
              const QString &min = {}, const QString &half = {})
    {
        day->setText(d);
        month->setText(m);
        year->setText(y);
        if (hour) {
            hour->setText(h);
            minute->setText(min);
        }
        if (ampm)
            ampm->setText(half);
    }

    QLineEdit *dayTextField() const override { return day.get(); }
    QLineEdit *monthTextField() const override { return month.get(); }
    QLineEdit *yearTextField() const override { return year.get(); }
    QLineEdit *hourTextField() const override { return hour.get(); }
    QLineEdit *minuteTextField() const override { return minute.get(); }
    QLineEdit *AMPMTextField() const override { return ampm.get(); }
    QLineEdit *secondTextField() const override { return second.get(); }
    void setDayTextFieldMaxValue(qint64 value) override { dayMax = value; }
    void showComponents() override { shown = true; }
    void hideComponents() override { shown = false; }
    WTKDateReferenceRowViewDelegate *delegate() const override { return const_cast<FakeDateRow *>(this); }
    void updateValue(const QDateTime &date, WTKLabelDateWidgetProtocol *row) override
    {
        told.append(date);
        EXPECT_EQ(row, this);
    }

    std::unique_ptr<QLineEdit> day, month, year, hour, minute, ampm, second;
    qint64 dayMax = -1;
    bool shown = false;
    QList<QDateTime> told;
};

const QTimeZone kZone = QTimeZone(13 * 3600);  // UTC+13, where noon GMT is already tomorrow

WFKCalendar zoneCalendar()
{
    return WFKCalendar(kZone);
}

QDateTime at(int y, int m, int d, int h = 0, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), kZone);
}

template <typename T>
std::unique_ptr<T> transformerFor(FakeDateRow &row)
{
    auto t = std::make_unique<T>();
    t->setReferenceRowView(&row);
    t->setCalendar(zoneCalendar());
    return t;
}

} // namespace

TEST(CalendarTransformers, DayGivesTheDayAndTheMonthLengthAsTheFieldMaximum)
{
    struct Case { QDate date; const char *text; int max; };
    const Case cases[] = {
        {QDate(2004, 2, 29), "29", 29},
        {QDate(2000, 2, 10), "10", 29},
        {QDate(1900, 2, 3), "03", 28},
        {QDate(2100, 2, 28), "28", 28},
        {QDate(2003, 1, 31), "31", 31},
    };
    for (const Case &c : cases) {
        FakeDateRow row(FakeDateRow::Date);
        auto day = transformerFor<DayValueTransformer>(row);
        EXPECT_EQ(day->transformedValue(QDateTime(c.date, QTime(9, 0), kZone)).toString(),
                  QLatin1String(c.text)) << c.date.toString().toStdString();
        EXPECT_EQ(row.dayMax, c.max) << c.date.toString().toStdString();
    }
}

TEST(CalendarTransformers, NoDateGivesNothingInEveryUnit)
{
    FakeDateRow row(FakeDateRow::Date | FakeDateRow::Time | FakeDateRow::AMPM);
    const std::shared_ptr<platform::ValueTransformer> all[] = {
        transformerFor<DayValueTransformer>(row), transformerFor<MonthValueTransformer>(row),
        transformerFor<YearValueTransformer>(row), transformerFor<HourValueTransformer>(row),
        transformerFor<MinuteValueTransformer>(row), transformerFor<AMPMValueTransformer>(row),
        std::make_shared<HourDurationValueTransformer>()};
    for (const auto &t : all)
        EXPECT_FALSE(t->transformedValue(QVariant()).isValid());
}

TEST(CalendarTransformers, SplitsInTheirOwnCalendarInBothDirections)
{
    // 31 March 2010 12:00 GMT is already 1 April 01:00 at UTC+13: every unit
    // of the row must read the same local day, month and year.
    const QDateTime instant(QDate(2010, 3, 31), QTime(12, 0), QTimeZone::utc());
    FakeDateRow row(FakeDateRow::Date | FakeDateRow::Time);
    EXPECT_EQ(transformerFor<DayValueTransformer>(row)->transformedValue(instant).toString(), "01");
    EXPECT_EQ(transformerFor<MonthValueTransformer>(row)->transformedValue(instant).toString(), "04");
    EXPECT_EQ(transformerFor<YearValueTransformer>(row)->transformedValue(instant).toString(), "2010");
    EXPECT_EQ(transformerFor<HourValueTransformer>(row)->transformedValue(instant).toString(), "01");

    row.show("01", "04", "2010", "01", "00");
    const QDateTime back = transformerFor<MinuteValueTransformer>(row)->reverseTransformedValue("00").toDateTime();
    EXPECT_EQ(back, instant);
}

TEST(CalendarTransformers, EditingTheMonthOrYearLimitsTheDayToTheMonth)
{
    struct Case { const char *day; const char *month; const char *year; bool editMonth; const char *edit;
                  QDate expected; int max; };
    const Case cases[] = {
        {"31", "01", "2003", true, "02", QDate(2003, 2, 28), 28},
        {"29", "02", "2004", false, "2003", QDate(2003, 2, 28), 28},
        {"29", "02", "2003", false, "2000", QDate(2000, 2, 29), 29},
        {"30", "04", "2010", true, "05", QDate(2010, 5, 30), 31},
        // A month outside 1...12 is clamped before its length is read; the
        // calendar then rolls the month over.
        {"31", "05", "2010", true, "13", QDate(2011, 1, 31), 31},
        {"31", "05", "2010", true, "0", QDate(2009, 12, 31), 31},
        {"31", "00", "2010", false, "2011", QDate(2010, 12, 31), 31},
    };
    for (const Case &c : cases) {
        FakeDateRow row(FakeDateRow::Date);
        row.show(c.day, c.month, c.year);
        std::unique_ptr<WTKDateUnitTransformer> t;
        if (c.editMonth)
            t = transformerFor<MonthValueTransformer>(row);
        else
            t = transformerFor<YearValueTransformer>(row);
        const QDateTime date = t->reverseTransformedValue(QString::fromLatin1(c.edit)).toDateTime();
        EXPECT_EQ(date, QDateTime(c.expected, QTime(0, 0), kZone)) << c.edit;
        EXPECT_EQ(row.dayMax, c.max) << c.edit;
        ASSERT_EQ(row.told.size(), 1);
        EXPECT_EQ(row.told.first(), date);
    }
}

TEST(CalendarTransformers, EditingTheDayOfAPlainDateRowGivesMidnightAndTellsTheDelegate)
{
    FakeDateRow row(FakeDateRow::Date);
    row.show("10", "06", "2009");
    const QDateTime date = transformerFor<DayValueTransformer>(row)->reverseTransformedValue("21").toDateTime();
    EXPECT_EQ(date, at(2009, 6, 21));
    ASSERT_EQ(row.told.size(), 1);
    // Not limited to the month here: the calendar rolls it over.
    EXPECT_EQ(transformerFor<DayValueTransformer>(row)->reverseTransformedValue("31").toDateTime(), at(2009, 7, 1));
    EXPECT_EQ(transformerFor<DayValueTransformer>(row)->reverseTransformedValue("").toDateTime(), at(2009, 5, 31));
}

// A date typed in part, its other fields still empty, is completed from
// today (in the calendar's zone), never from the year 0.
TEST(CalendarTransformers, ADateTypedInPartCompletesFromToday)
{
    struct Case { const char *day; bool editDay; const char *edit; };
    const Case cases[] = {
        {"", true, "05"},   // the day alone
        {"17", true, "05"}, // a day typed over, the month and year not yet
        {"", false, "03"},  // the month alone: today's day of March
    };
    const auto expected = [](const Case &c, const QDate &today) {
        return c.editDay ? QDate(today.year(), today.month(), 5) : QDate(today.year(), 3, today.day());
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.edit);
        FakeDateRow row(FakeDateRow::Date);
        row.show(QString::fromLatin1(c.day), QString(), QString());
        std::unique_ptr<WTKDateUnitTransformer> t;
        if (c.editDay)
            t = transformerFor<DayValueTransformer>(row);
        else
            t = transformerFor<MonthValueTransformer>(row);
        // Today as the transformer saw it, were a midnight to pass meanwhile.
        const QDate before = QDateTime::currentDateTime().toTimeZone(kZone).date();
        const QDateTime date = t->reverseTransformedValue(QString::fromLatin1(c.edit)).toDateTime();
        const QDate after = QDateTime::currentDateTime().toTimeZone(kZone).date();
        EXPECT_TRUE(date == QDateTime(expected(c, before), QTime(0, 0), kZone)
                    || date == QDateTime(expected(c, after), QTime(0, 0), kZone))
            << date.toString(Qt::ISODate).toStdString();
    }
}

TEST(CalendarTransformers, HourEditsFollowTheRowsHalfOfTheDay)
{
    struct Case { const char *ampm; const char *edit; int hour; };
    const Case cases[] = {
        {"PM", "12", 12}, {"AM", "12", 0}, {"PM", "03", 15}, {"AM", "03", 3}, {"", "17", 17},
    };
    for (const Case &c : cases) {
        FakeDateRow row(FakeDateRow::Date | FakeDateRow::Time | FakeDateRow::AMPM);
        row.show("05", "07", "2011", "09", "41", QString::fromLatin1(c.ampm));
        const QDateTime date = transformerFor<HourValueTransformer>(row)->reverseTransformedValue(c.edit).toDateTime();
        EXPECT_EQ(date, at(2011, 7, 5, c.hour, 41)) << c.ampm << " " << c.edit;
        EXPECT_TRUE(row.told.isEmpty());
    }
    // The AM/PM field's own edit combines with the hour shown.
    FakeDateRow row(FakeDateRow::Date | FakeDateRow::Time | FakeDateRow::AMPM);
    row.show("05", "07", "2011", "12", "05", "AM");
    EXPECT_EQ(transformerFor<AMPMValueTransformer>(row)->reverseTransformedValue("PM").toDateTime(), at(2011, 7, 5, 12, 5));
    EXPECT_EQ(transformerFor<AMPMValueTransformer>(row)->reverseTransformedValue("AM").toDateTime(), at(2011, 7, 5, 0, 5));
}

TEST(CalendarTransformers, HourShownOnTheTwelveHourClockWhenTheRowHasAnAMPMField)
{
    struct Case { int hour; const char *withAMPM; const char *half; const char *without; };
    const Case cases[] = {{0, "12", "AM", "00"}, {11, "11", "AM", "11"}, {12, "12", "PM", "12"}, {23, "11", "PM", "23"}};
    for (const Case &c : cases) {
        FakeDateRow twelve(FakeDateRow::Date | FakeDateRow::Time | FakeDateRow::AMPM);
        FakeDateRow day(FakeDateRow::Date | FakeDateRow::Time);
        const QDateTime date = at(2012, 1, 1, c.hour, 30);
        EXPECT_EQ(transformerFor<HourValueTransformer>(twelve)->transformedValue(date).toString(), c.withAMPM);
        EXPECT_EQ(twelve.ampm->text(), c.half);
        EXPECT_EQ(transformerFor<HourValueTransformer>(day)->transformedValue(date).toString(), c.without);
        EXPECT_EQ(transformerFor<AMPMValueTransformer>(day)->transformedValue(date).toString(), c.half);
        EXPECT_EQ(transformerFor<MinuteValueTransformer>(day)->transformedValue(date).toString(), "30");
    }
}

TEST(CalendarTransformers, DurationUnitsSplitAndRebuildSeconds)
{
    FakeDateRow row(FakeDateRow::Time | FakeDateRow::Seconds);
    HourDurationValueTransformer hours;
    MinuteDurationValueTransformer minutes;
    SecondDurationValueTransformer seconds;
    for (WTKDurationValueTransformer *t : {static_cast<WTKDurationValueTransformer *>(&hours),
                                           static_cast<WTKDurationValueTransformer *>(&minutes),
                                           static_cast<WTKDurationValueTransformer *>(&seconds)})
        t->setReferenceRowView(&row);
    EXPECT_EQ(hours.transformedValue(3725).toString(), "01");
    EXPECT_EQ(minutes.transformedValue(3725).toString(), "02");
    EXPECT_EQ(seconds.transformedValue(3725).toString(), "05");

    row.hour->setText("01");
    row.minute->setText("02");
    row.second->setText("05");
    EXPECT_EQ(minutes.reverseTransformedValue("10").toLongLong(), 4205);
    EXPECT_EQ(hours.reverseTransformedValue("2").toLongLong(), 7325);
    EXPECT_EQ(seconds.reverseTransformedValue("").toLongLong(), 3720);
    EXPECT_EQ(minutes.reverseTransformedValue("75").toLongLong(), 3600 + 75 * 60 + 5);

    // A stored length is counted in whole seconds, cut toward zero as an
    // integer value is, never rounded up into the next minute or hour.
    const struct {
        QVariant stored;
        const char *h, *m, *s;
    } stored[] = {
        {3599.6, "00", "59", "59"},
        {59.5, "00", "00", "59"},
        {-61.7, "00", "-1", "-1"},
        {QStringLiteral("3725"), "01", "02", "05"},
    };
    for (const auto &c : stored) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        EXPECT_EQ(hours.transformedValue(c.stored).toString(), c.h);
        EXPECT_EQ(minutes.transformedValue(c.stored).toString(), c.m);
        EXPECT_EQ(seconds.transformedValue(c.stored).toString(), c.s);
    }

    // A row without a seconds field counts none.
    FakeDateRow short_(FakeDateRow::Time);
    short_.hour->setText("01");
    MinuteDurationValueTransformer m;
    m.setReferenceRowView(&short_);
    EXPECT_EQ(m.reverseTransformedValue("10").toLongLong(), 4200);
}

TEST(CalendarTransformers, CheckBoxOffAndOnRestoresTheDate)
{
    FakeDateRow row(FakeDateRow::Date);
    DateCheckerTransformer checker;
    checker.setReferenceRowView(&row);

    const QDateTime shown = at(2008, 8, 8, 8, 8);
    EXPECT_EQ(checker.transformedValue(shown).toInt(), 1);
    EXPECT_TRUE(row.shown);
    EXPECT_FALSE(checker.reverseTransformedValue(0).isValid());
    EXPECT_FALSE(row.shown);
    EXPECT_EQ(checker.reverseTransformedValue(1).toDateTime(), shown);
    EXPECT_TRUE(row.shown);
    EXPECT_EQ(checker.transformedValue(QVariant()).toInt(), 0);
    EXPECT_FALSE(row.shown);

    // Never a date: ticking gives the current moment.
    DateCheckerTransformer fresh;
    // Bounded by the clock read on either side, however long the call takes.
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime now = fresh.reverseTransformedValue(1).toDateTime();
    const QDateTime after = QDateTime::currentDateTime();
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);
}

namespace {
QStringList loggedLines;
void collect(const QString &line) { loggedLines.append(line); }
} // namespace

TEST(CalendarTransformers, ListTransformerWrapsOneValueAndLogsOnlyWhenAsked)
{
    auto t = platform::ValueTransformer::valueTransformerForName("WTKDateTextFieldTransformer");
    ASSERT_TRUE(t);
    ASSERT_TRUE(t->allowsReverseTransformation());
    loggedLines.clear();
    platform::setLogSink(collect);

    EXPECT_EQ(t->transformedValue(QVariantList{}).toInt(), 0);
    EXPECT_EQ(t->transformedValue(QVariantList{"secret", 2}).toString(), "secret");
    EXPECT_EQ(t->reverseTransformedValue(QVariant()).toList(), QVariantList{0});
    EXPECT_EQ(t->reverseTransformedValue("secret").toList(), QVariantList{"secret"});
    EXPECT_TRUE(loggedLines.isEmpty());

    auto &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setBool(true, "WTKDateTextFieldTransformerDebugEnabled");
    t->transformedValue(QVariantList{"x"});
    defaults.removeObjectForKey("WTKDateTextFieldTransformerDebugEnabled");
    platform::setLogSink(nullptr);
    ASSERT_EQ(loggedLines.size(), 1);
    EXPECT_TRUE(loggedLines.first().contains("anArray : "));
}

TEST(CalendarTransformers, RowTransformersAreMadeFreshForEveryBinding)
{
    for (const char *name : {"DayValueTransformer", "MonthValueTransformer", "YearValueTransformer",
                             "HourValueTransformer", "MinuteValueTransformer", "AMPMValueTransformer",
                             "DateCheckerTransformer", "HourDurationValueTransformer",
                             "MinuteDurationValueTransformer", "SecondDurationValueTransformer"}) {
        const auto a = platform::ValueTransformer::valueTransformerForName(name);
        const auto b = platform::ValueTransformer::valueTransformerForName(name);
        ASSERT_TRUE(a && b) << name;
        EXPECT_NE(a, b) << name;
        EXPECT_TRUE(a->allowsReverseTransformation()) << name;
    }
    EXPECT_TRUE(dynamic_cast<DayValueTransformer *>(
        platform::ValueTransformer::valueTransformerForName("DayValueTransformer").get()));
}
