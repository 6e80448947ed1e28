// The time fields driven from the keyboard and the stepper.

#include "WTKTimeStepper.h"
#include "WTKTimeTextField.h"

#include "platform/foundation/NotificationCenter.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

struct Changes {
    explicit Changes(const void *sender)
    {
        platform::NotificationCenter::defaultCenter().addObserver(
            &context, QString::fromLatin1(WTKTimeTextFieldTimeChangedNotification), sender,
            [this](const platform::Notification &) { ++count; });
    }
    QObject context;
    int count = 0;
};

// Types one character over the field's selected text.
void type(QLineEdit *field, char c)
{
    field->selectAll();
    QTest::keyClick(field, c);
}

bool showAndActivate(QWidget &window)
{
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

} // namespace

TEST(TimeTextField, HoursShownOnTheTwelveHourClockAndBack)
{
    WTKTimeTextField field;
    field.setHoursWithAMPM(true);
    struct Case { const char *set; const char *shown; const char *half; const char *back; };
    // Midnight and the afternoon are computed; a morning hour is the text shown.
    const Case cases[] = {{"0", "12", "AM", "0"}, {"12", "12", "PM", "12"}, {"23", "11", "PM", "23"},
                          {"5", "05", "AM", "05"}, {"13", "01", "PM", "13"}};
    for (const Case &c : cases) {
        field.setHoursStringValue(c.set);
        EXPECT_EQ(field.hourTextField()->text(), c.shown) << c.set;
        EXPECT_EQ(field.ampmTextField()->text(), c.half) << c.set;
        EXPECT_EQ(field.hoursStringValue(), c.back) << c.set;
        EXPECT_EQ(field.hourTextField()->oldValue(), QString(c.shown).toInt());
    }
    for (const char *ignored : {"24", "-1"}) {
        field.setHoursStringValue(ignored);
        EXPECT_EQ(field.hoursStringValue(), "13") << ignored;
    }
    field.setHoursWithAMPM(false);
    EXPECT_EQ(field.AMPMStatus(), -1);
    field.setHoursStringValue("17");
    EXPECT_EQ(field.hourTextField()->text(), "17");
    EXPECT_EQ(field.hoursStringValue(), "17");
    field.setHoursStringValue("7");
    EXPECT_EQ(field.hoursStringValue(), "07");
}

// A caller's minute or seconds text is shown as it stands and its number is
// where typed digits start; only a missing text is ignored.
TEST(TimeTextField, MinutesAndSecondsTakeTheCallersText)
{
    WTKEnhancedTimeTextField field;
    Changes changes(&field);
    struct Case { const char *set; const char *shown; qint64 remembered; };
    const Case cases[] = {{"7", "7", 7}, {"07", "07", 7}, {"75", "75", 75}, {"ab", "ab", 0}};
    for (const Case &c : cases) {
        field.setMinutesStringValue(QString::fromLatin1(c.set));
        EXPECT_EQ(field.minutesStringValue(), c.shown) << c.set;
        EXPECT_EQ(field.minuteTextField()->oldValue(), c.remembered) << c.set;
        field.setSecondStringValue(QString::fromLatin1(c.set));
        EXPECT_EQ(field.secondStringValue(), c.shown) << c.set;
        EXPECT_EQ(field.secondTextField()->oldValue(), c.remembered) << c.set;
    }
    field.setMinutesStringValue(QString());
    field.setSecondStringValue(QString());
    EXPECT_EQ(field.minutesStringValue(), "ab");
    EXPECT_EQ(field.secondStringValue(), "ab");
    EXPECT_EQ(changes.count, 0); // setters post nothing
}

// The control with seconds moves the stepper and the AM/PM field 30 points
// right of where the control without seconds has them, in both sizes; the
// small size sets its separators in the 11-point font too.
TEST(TimeTextField, SecondsMoveTheStepperAndAMPMInEitherSize)
{
    for (const int height : {22, 20, 18}) {
        SCOPED_TRACE(height);
        for (const bool ampm : {false, true}) {
            WTKTimeTextField plain(QRect(0, 0, 102, height));
            WTKEnhancedTimeTextField enhanced(QRect(0, 0, 132, height));
            plain.setHoursWithAMPM(ampm);
            enhanced.setHoursWithAMPM(ampm);
            EXPECT_EQ(enhanced.timeStepper()->geometry(), plain.timeStepper()->geometry().translated(30, 0)) << ampm;
            EXPECT_EQ(enhanced.ampmTextField()->geometry(), plain.ampmTextField()->geometry().translated(30, 0));
            // A second switch moves nothing further.
            enhanced.setHoursWithAMPM(ampm);
            EXPECT_EQ(enhanced.timeStepper()->geometry(), plain.timeStepper()->geometry().translated(30, 0)) << ampm;
        }
        WTKEnhancedTimeTextField enhanced(QRect(0, 0, 132, height));
        for (QLineEdit *text : enhanced.findChildren<QLineEdit *>()) {
            if (height <= 20)
                EXPECT_EQ(text->font().pixelSize(), 11) << text->text().toStdString();
            else
                EXPECT_NE(text->font().pixelSize(), 11) << text->text().toStdString();
        }
    }
}

TEST(TimeTextField, TypedDigitsMakeANewValue)
{
    WTKTimeTextField field;
    Changes changes(&field);
    field.setMinutesStringValue("05");
    // The 05 shown takes no part: 3 then 7 is 37, then a new value begins.
    struct Case { char typed; const char *result; };
    const Case cases[] = {{'3', "03"}, {'7', "37"}, {'8', "08"}, {'0', "00"}, {'9', "09"}};
    for (const Case &c : cases) {
        type(field.minuteTextField(), c.typed);
        EXPECT_EQ(field.minuteTextField()->text(), c.result) << c.typed;
        EXPECT_EQ(field.minuteTextField()->oldValue(), QString(c.result).toInt());
    }
    EXPECT_EQ(changes.count, 5);

    // Hours 1 then 2 give 12, a third digit 5 gives 05 (24-hour range).
    field.setHoursWithAMPM(false);
    field.hourTextField()->setOldValue(0);
    type(field.hourTextField(), '1');
    type(field.hourTextField(), '2');
    EXPECT_EQ(field.hourTextField()->text(), "12");
    type(field.hourTextField(), '5');
    EXPECT_EQ(field.hourTextField()->text(), "05");
}

TEST(TimeTextField, ArrowsWrapAndReturnConfirms)
{
    WTKTimeTextField field;
    field.setHoursWithAMPM(true);
    field.setMinutesStringValue("00");
    field.updateTimeStepperWithTextField(field.minuteTextField());
    QTest::keyClick(field.minuteTextField(), Qt::Key_Down);
    EXPECT_EQ(field.minuteTextField()->text(), "59");
    QTest::keyClick(field.minuteTextField(), Qt::Key_Up);
    EXPECT_EQ(field.minuteTextField()->text(), "00");
    // With a modifier an arrow is the line edit's, not a step.
    Changes changes(&field);
    for (const auto modifier : {Qt::ShiftModifier, Qt::AltModifier, Qt::ControlModifier})
        QTest::keyClick(field.minuteTextField(), Qt::Key_Down, modifier);
    EXPECT_EQ(field.minuteTextField()->text(), "00");
    EXPECT_EQ(changes.count, 0);

    field.setHoursStringValue("12");
    field.updateTimeStepperWithTextField(field.hourTextField());
    EXPECT_EQ(field.timeStepper()->minValue(), 1);
    EXPECT_EQ(field.timeStepper()->maxValue(), 12);
    QTest::keyClick(field.hourTextField(), Qt::Key_Up);
    EXPECT_EQ(field.hourTextField()->text(), "01");

    // Steps start from the hour shown, whatever the stepper held, and go
    // round the day.
    struct Step { const char *set; Qt::Key key; const char *shown; const char *half; };
    const Step steps[] = {{"15", Qt::Key_Down, "02", "PM"}, {"12", Qt::Key_Down, "11", "AM"},
                          {"11", Qt::Key_Up, "12", "PM"}, {"0", Qt::Key_Down, "11", "PM"}};
    for (const Step &s : steps) {
        field.setHoursStringValue(s.set);
        QTest::keyClick(field.hourTextField(), s.key);
        EXPECT_EQ(field.hourTextField()->text(), s.shown) << s.set;
        EXPECT_EQ(field.ampmTextField()->text(), s.half) << s.set;
    }

    // Return keeps the half of the day and the digits.
    field.setHoursStringValue("9");
    QTest::keyClick(field.ampmTextField(), Qt::Key_Return);
    EXPECT_EQ(field.ampmTextField()->text(), "AM");
    QTest::keyClick(field.hourTextField(), Qt::Key_Return);
    EXPECT_EQ(field.hourTextField()->text(), "09");
    EXPECT_EQ(field.hoursStringValue(), "09");

    // Typed letters and arrows switch the half of the day.
    type(field.ampmTextField(), 'p');
    EXPECT_EQ(field.ampmTextField()->text(), "PM");
    EXPECT_EQ(field.hoursStringValue(), "21");
    type(field.ampmTextField(), 'x');
    EXPECT_EQ(field.ampmTextField()->text(), "AM");
    QTest::keyClick(field.ampmTextField(), Qt::Key_Down);
    EXPECT_EQ(field.ampmTextField()->text(), "PM");

    // A toggle brings a 24-hour number into the 12-hour range.
    for (const auto &[before, after] : {std::pair{"00", "12"}, std::pair{"15", "03"}}) {
        field.hourTextField()->setText(before);
        QTest::keyClick(field.ampmTextField(), Qt::Key_Up);
        EXPECT_EQ(field.hourTextField()->text(), after);
    }
}

TEST(TimeTextField, TabOrderAndTheStepper)
{
    QWidget window;
    auto *plain = new WTKTimeTextField(QRect(0, 0, 102, 22), &window);
    auto *enhanced = new WTKEnhancedTimeTextField(QRect(0, 30, 132, 22), &window);
    plain->setHoursWithAMPM(false);
    enhanced->setHoursWithAMPM(true);
    window.resize(200, 80);
    if (!showAndActivate(window))
        GTEST_SKIP() << "no active window on this platform";

    plain->minuteTextField()->setFocus();
    QTest::keyClick(plain->minuteTextField(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), plain->timeStepper());

    plain->setHoursWithAMPM(true);
    plain->minuteTextField()->setFocus();
    QTest::keyClick(plain->minuteTextField(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), plain->ampmTextField());

    enhanced->minuteTextField()->setFocus();
    QTest::keyClick(enhanced->minuteTextField(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), enhanced->secondTextField());
    QTest::keyClick(enhanced->secondTextField(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), enhanced->ampmTextField());

    // A stepper click with no field of the control focused focuses the hour
    // and changes nothing.
    plain->setHoursStringValue("10");
    window.setFocus();
    Changes changes(plain);
    QTest::mouseClick(plain->timeStepper(), Qt::LeftButton, {}, QPoint(7, 4));
    EXPECT_EQ(QApplication::focusWidget(), plain->hourTextField());
    EXPECT_EQ(plain->hourTextField()->text(), "10");
    EXPECT_EQ(changes.count, 0);

    // With the hour focused, the stepper steps it.
    QTest::mouseClick(plain->timeStepper(), Qt::LeftButton, {}, QPoint(7, 4));
    QTest::mouseRelease(plain->timeStepper(), Qt::LeftButton, {}, QPoint(7, 4));
    EXPECT_EQ(plain->hourTextField()->text(), "11");
    EXPECT_EQ(changes.count, 1);
    QTest::mouseClick(plain->timeStepper(), Qt::LeftButton, {}, QPoint(7, 18));
    EXPECT_EQ(plain->hourTextField()->text(), "10");
}
