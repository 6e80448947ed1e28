// Typing and stepping in the date-and-time row as the event and task editors
// bind it: digits per field as a date-time editor takes them, the half of
// the day, and the end that follows a moved start.

#include "WTKARNumericTextFields.h"
#include "WTKDateRowBinding.h"
#include "WTKLabelDateRowView.h"

#include "platform/foundation/KeyValueCoding.h"

#include <QApplication>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

// Dates in failure messages.
void PrintTo(const QDateTime &date, std::ostream *os)
{
    *os << date.toString(Qt::ISODate).toStdString();
}

namespace {

// An event's dates, announced by key as the stores' records announce them.
class Appointment : public QObject, public platform::KeyValueCodable
{
    Q_OBJECT
public:
    QVariant valueForKey(const QString &key) const override { return m_values.value(key); }
    bool setValueForKey(const QVariant &value, const QString &key) override
    {
        m_values.insert(key, value);
        Q_EMIT valueChanged(key);
        return true;
    }
    QDateTime date(const QString &key) const { return m_values.value(key).toDateTime(); }

Q_SIGNALS:
    void valueChanged(const QString &key);

private:
    QVariantMap m_values;
};

const QString kDayFirst = QStringLiteral("dd/MM/yyyy");
const QString kTwentyFour = QStringLiteral("dd/MM/yyyy HH:mm");
const QString kTwelve = QStringLiteral("dd/MM/yyyy hh:mm a");

QDateTime at(int day, int month, int year, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone::utc());
}

enum class Field { Day, Month, Year, Hour, Minute, AMPM };

// A window with a start row (and an end row) bound to an appointment.
struct EditorRows
{
    QWidget window;
    Appointment appointment;
    WTKLabelDateTimeRowView *start;
    WTKLabelDateTimeRowView *end;

    EditorRows(const QString &timePattern, const QDateTime &from, const QDateTime &to = {})
        : start(new WTKLabelDateTimeRowView(QRect(0, 0, 360, 20), 90, kDayFirst, timePattern, &window))
        , end(new WTKLabelDateTimeRowView(QRect(0, 30, 360, 20), 90, kDayFirst, timePattern, &window))
    {
        appointment.setValueForKey(from, QStringLiteral("dtstart"));
        appointment.setValueForKey(to.isValid() ? to : from.addSecs(3600), QStringLiteral("dtend"));
        for (auto [row, key] : {std::pair{start, "dtstart"}, std::pair{end, "dtend"}}) {
            row->setCanBeEdited(true);
            row->setEdited(true);
            WTKBindDateRow(row, &appointment, QLatin1String(key), QTimeZone::utc(), false);
        }
        WTKKeepDurationWhenStartMoves(start, &appointment, QStringLiteral("dtstart"), QStringLiteral("dtend"));
        window.resize(400, 70);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    static WTKARUnitTextField *field(WTKLabelDateTimeRowView *row, Field which)
    {
        switch (which) {
        case Field::Day: return row->dayField();
        case Field::Month: return row->monthField();
        case Field::Year: return row->yearField();
        case Field::Hour: return row->hourField();
        case Field::Minute: return row->minuteField();
        case Field::AMPM: return row->ampmField();
        }
        return nullptr;
    }

    // Focuses the field, then types each key into whatever field has the
    // keyboard at that moment ('\t' is Tab).
    void type(WTKLabelDateTimeRowView *row, Field which, const QString &keys)
    {
        field(row, which)->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        for (const QChar c : keys) {
            QWidget *focus = QApplication::focusWidget();
            if (c == QLatin1Char('\t'))
                QTest::keyClick(focus, Qt::Key_Tab);
            else
                QTest::keyClick(focus, c.toLatin1());
        }
    }

    void step(WTKLabelDateTimeRowView *row, Field which, Qt::Key key)
    {
        field(row, which)->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(field(row, which), key);
    }

    QDateTime startDate() const { return appointment.date(QStringLiteral("dtstart")); }
    QDateTime endDate() const { return appointment.date(QStringLiteral("dtend")); }
};

} // namespace

TEST(DateTimeTyping, DigitsFillOneFieldAtATimeAndMoveOn)
{
    struct Case
    {
        const char *name;
        QString pattern;
        Field field;
        QString keys;
        QDateTime expected;
        Field focusAfter;
    };
    const QDateTime start = at(5, 3, 2026, 15, 30);
    const Case cases[] = {
        {"day of two digits", kTwentyFour, Field::Day, "17", at(17, 3, 2026, 15, 30), Field::Month},
        {"day no longer one can start", kTwentyFour, Field::Day, "4", at(4, 3, 2026, 15, 30), Field::Month},
        {"day with a leading zero", kTwentyFour, Field::Day, "09", at(9, 3, 2026, 15, 30), Field::Month},
        {"no day zero", kTwentyFour, Field::Day, "00", start, Field::Day},
        {"month of two digits", kTwentyFour, Field::Month, "12", at(5, 12, 2026, 15, 30), Field::Year},
        {"month of one digit", kTwentyFour, Field::Month, "7", at(5, 7, 2026, 15, 30), Field::Year},
        {"a digit that cannot follow starts again", kTwentyFour, Field::Month, "15", at(5, 5, 2026, 15, 30),
         Field::Year},
        {"year of four digits", kTwentyFour, Field::Year, "2031", at(5, 3, 2031, 15, 30), Field::Hour},
        {"a year left half typed", kTwentyFour, Field::Year, "203\t", at(5, 3, 203, 15, 30), Field::Hour},
        {"hour ten", kTwentyFour, Field::Hour, "10", at(5, 3, 2026, 10, 30), Field::Minute},
        {"hour of one digit", kTwentyFour, Field::Hour, "7", at(5, 3, 2026, 7, 30), Field::Minute},
        {"hour twenty-three", kTwentyFour, Field::Hour, "23", at(5, 3, 2026, 23, 30), Field::Minute},
        {"minute with a leading zero", kTwentyFour, Field::Minute, "07", at(5, 3, 2026, 15, 7), Field::Minute},
        {"minute of two digits", kTwentyFour, Field::Minute, "45", at(5, 3, 2026, 15, 45), Field::Minute},
        {"hour ten in the afternoon", kTwelve, Field::Hour, "10", at(5, 3, 2026, 22, 30), Field::Minute},
        {"hour twelve is noon in the afternoon", kTwelve, Field::Hour, "12", at(5, 3, 2026, 12, 30), Field::Minute},
        {"hour of one digit, half kept", kTwelve, Field::Hour, "9", at(5, 3, 2026, 21, 30), Field::Minute},
        {"a for the morning", kTwelve, Field::AMPM, "a", at(5, 3, 2026, 3, 30), Field::AMPM},
        {"p keeps the afternoon", kTwelve, Field::AMPM, "p", start, Field::AMPM},
        {"any other letter is the morning", kTwelve, Field::AMPM, "x", at(5, 3, 2026, 3, 30), Field::AMPM},
        {"a whole date and time typed through", kTwelve, Field::Day, "250620270945a", at(25, 6, 2027, 9, 45),
         Field::AMPM},
    };
    for (const Case &c : cases) {
        EditorRows rows(c.pattern, start);
        rows.type(rows.start, c.field, c.keys);
        EXPECT_EQ(rows.startDate(), c.expected) << c.name;
        EXPECT_EQ(QApplication::focusWidget(), EditorRows::field(rows.start, c.focusAfter)) << c.name;
    }
}

TEST(DateTimeTyping, ShownTextFollowsTheTypedValue)
{
    EditorRows rows(kTwelve, at(5, 3, 2026, 15, 30));
    rows.type(rows.start, Field::Day, QStringLiteral("17"));
    EXPECT_EQ(rows.start->dayField()->text(), QStringLiteral("17"));
    rows.type(rows.start, Field::Hour, QStringLiteral("10"));
    EXPECT_EQ(rows.start->hourField()->text(), QStringLiteral("10"));
    EXPECT_EQ(rows.start->ampmField()->text(), QStringLiteral("PM"));
    // Backspace goes back to the value before the digits typed.
    rows.type(rows.start, Field::Minute, QStringLiteral("4"));
    QTest::keyClick(rows.start->minuteField(), Qt::Key_Backspace);
    EXPECT_EQ(rows.start->minuteField()->text(), QStringLiteral("04"));
}

TEST(DateTimeTyping, StepsWrapWithinTheFieldAndHoursGoRoundTheDay)
{
    struct Case
    {
        const char *name;
        QString pattern;
        QDateTime from;
        Field field;
        Qt::Key key;
        QDateTime expected;
        QString hourShown;
        QString halfShown;
    };
    const Case cases[] = {
        {"03 PM down", kTwelve, at(5, 3, 2026, 15, 30), Field::Hour, Qt::Key_Down, at(5, 3, 2026, 14, 30), "02", "PM"},
        {"12 PM down", kTwelve, at(5, 3, 2026, 12, 30), Field::Hour, Qt::Key_Down, at(5, 3, 2026, 11, 30), "11", "AM"},
        {"11 AM up", kTwelve, at(5, 3, 2026, 11, 30), Field::Hour, Qt::Key_Up, at(5, 3, 2026, 12, 30), "12", "PM"},
        {"12 AM down", kTwelve, at(5, 3, 2026, 0, 30), Field::Hour, Qt::Key_Down, at(5, 3, 2026, 23, 30), "11", "PM"},
        {"11 PM up", kTwelve, at(5, 3, 2026, 23, 30), Field::Hour, Qt::Key_Up, at(5, 3, 2026, 0, 30), "12", "AM"},
        {"the half toggles", kTwelve, at(5, 3, 2026, 15, 30), Field::AMPM, Qt::Key_Up, at(5, 3, 2026, 3, 30), "03",
         "AM"},
        {"15 h down", kTwentyFour, at(5, 3, 2026, 15, 30), Field::Hour, Qt::Key_Down, at(5, 3, 2026, 14, 30), "14",
         {}},
        {"0 h down", kTwentyFour, at(5, 3, 2026, 0, 30), Field::Hour, Qt::Key_Down, at(5, 3, 2026, 23, 30), "23", {}},
        {"minute 59 up", kTwentyFour, at(5, 3, 2026, 15, 59), Field::Minute, Qt::Key_Up, at(5, 3, 2026, 15, 0), "15",
         {}},
        {"day 31 up", kTwentyFour, at(31, 3, 2026, 15, 30), Field::Day, Qt::Key_Up, at(1, 3, 2026, 15, 30), "15", {}},
        {"month 1 down", kTwentyFour, at(5, 1, 2026, 15, 30), Field::Month, Qt::Key_Down, at(5, 12, 2026, 15, 30),
         "15", {}},
    };
    for (const Case &c : cases) {
        EditorRows rows(c.pattern, c.from);
        rows.step(rows.start, c.field, c.key);
        EXPECT_EQ(rows.startDate(), c.expected) << c.name;
        EXPECT_EQ(rows.start->hourField()->text(), c.hourShown) << c.name;
        if (!c.halfShown.isEmpty())
            EXPECT_EQ(rows.start->ampmField()->text(), c.halfShown) << c.name;
    }
}

TEST(DateTimeTyping, TheEndKeepsItsDistanceWhenTheStartMoves)
{
    EditorRows rows(kTwentyFour, at(5, 3, 2026, 15, 30), at(5, 3, 2026, 17, 0));
    // Past the end, by typing and by stepping: the end follows, 90 minutes on.
    rows.type(rows.start, Field::Day, QStringLiteral("17"));
    EXPECT_EQ(rows.startDate(), at(17, 3, 2026, 15, 30));
    EXPECT_EQ(rows.endDate(), at(17, 3, 2026, 17, 0));
    EXPECT_EQ(rows.end->dayField()->text(), QStringLiteral("17"));
    for (int i = 0; i < 3; ++i)
        rows.step(rows.start, Field::Hour, Qt::Key_Up);
    EXPECT_EQ(rows.startDate(), at(17, 3, 2026, 18, 30));
    EXPECT_EQ(rows.endDate(), at(17, 3, 2026, 20, 0));
    EXPECT_EQ(rows.end->hourField()->text(), QStringLiteral("20"));

    // A date set by program moves nothing; the end row's own edits move
    // only the end.
    rows.appointment.setValueForKey(at(20, 3, 2026, 9, 0), QStringLiteral("dtstart"));
    EXPECT_EQ(rows.endDate(), at(17, 3, 2026, 20, 0));
    rows.type(rows.end, Field::Hour, QStringLiteral("21"));
    EXPECT_EQ(rows.endDate(), at(17, 3, 2026, 21, 0));
    EXPECT_EQ(rows.startDate(), at(20, 3, 2026, 9, 0));
    rows.type(rows.start, Field::Minute, QStringLiteral("30"));
    EXPECT_EQ(rows.startDate(), at(20, 3, 2026, 9, 30));
    EXPECT_EQ(rows.endDate(), at(17, 3, 2026, 21, 30));
}

#include "DateTimeTypingTest.moc"
