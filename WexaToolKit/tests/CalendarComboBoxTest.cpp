// The date combo box: typing, picking in the pop-up, the today button and
// the empty date.

#include "WTKCalendarComboBox.h"
#include "platform/testmain/EventuallyChecks.h"
#include "WTKCalendarController.h"
#include "WTKCalendarMatrix.h"

#include "WFKCalendar.h"
#include "WFKDateAdditions.h"
#include "WFKDateFormatter.h"

#include <QApplication>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

QDate localDate(const QDateTime &date)
{
    return date.toTimeZone(WFKCalendar::defaultTimeZone()).date();
}

QDateTime noon(int y, int m, int d)
{
    return WFKDateAdditions::gregorian().dateFromComponents(y, m, d, 12);
}

void typeAndLeave(WTKCalendarComboBox &combo, const QString &text)
{
    combo.setText(text);
    Q_EMIT combo.editingFinished();
}

// Whether the date that `take` sets falls on today as the clock reads just
// before or just after it, so a run across midnight passes too.
template<typename Take>
bool setsToday(Take take)
{
    const QDate before = localDate(QDateTime::currentDateTime());
    const QDate day = localDate(take());
    return day == before || day == localDate(QDateTime::currentDateTime());
}

} // namespace

TEST(CalendarComboBox, TypedDatesAndTheOldDateComingBack)
{
    WTKCalendarComboBox combo;
    combo.setFormatterPattern(QStringLiteral("dd/MM/yyyy"));
    combo.setCalendarDate(noon(2011, 5, 6));
    EXPECT_EQ(combo.text(), "06/05/2011");

    typeAndLeave(combo, QStringLiteral("3/4/2010"));
    EXPECT_EQ(localDate(combo.calendarDate()), QDate(2010, 4, 3));
    EXPECT_EQ(combo.text(), "03/04/2010");

    for (const char *refused : {"31/2/2010", "12/2010", "3-4-2010", "nonsense"}) {
        typeAndLeave(combo, QString::fromLatin1(refused));
        EXPECT_EQ(localDate(combo.calendarDate()), QDate(2010, 4, 3)) << refused;
        EXPECT_EQ(combo.text(), "03/04/2010") << refused;
    }

    EXPECT_TRUE(setsToday([&] {
        typeAndLeave(combo, QStringLiteral("TODAY"));
        return combo.calendarDate();
    }));

    combo.setFormatterPattern(QStringLiteral("MM/dd/yyyy"));
    typeAndLeave(combo, QStringLiteral("3/4/2010"));
    EXPECT_EQ(localDate(combo.calendarDate()), QDate(2010, 3, 4));
}

TEST(CalendarComboBox, TheTodayButtonIsDimmedWhileTodayShows)
{
    WTKCalendarComboBox combo;
    combo.setCalendarDate(QDateTime::currentDateTime());
    EXPECT_FALSE(combo.todayButton()->isEnabled());
    combo.setCalendarDate(noon(2001, 1, 1));
    EXPECT_TRUE(combo.todayButton()->isEnabled());
    EXPECT_TRUE(setsToday([&] {
        QTest::mouseClick(combo.todayButton(), Qt::LeftButton);
        return combo.calendarDate();
    }));
    EXPECT_FALSE(combo.todayButton()->isEnabled());
}

TEST(CalendarComboBox, HoldsNoDate)
{
    WTKCalendarComboBox combo;
    combo.setCalendarDate(QDateTime());
    EXPECT_FALSE(combo.calendarDate().isValid());
    EXPECT_EQ(combo.text(), "");
    typeAndLeave(combo, QStringLiteral("bogus"));
    EXPECT_EQ(combo.text(), "");
}

TEST(CalendarComboBox, PickingADayClosesThePopUpAndFillsTheField)
{
    QWidget window;
    auto *combo = new WTKCalendarComboBox(&window);
    combo->setGeometry(10, 10, 140, 22);
    combo->setFormatterPattern(QStringLiteral("dd/MM/yyyy"));
    window.resize(200, 60);
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        GTEST_SKIP() << "no active window on this platform";
    combo->setCalendarDate(noon(2009, 2, 14));

    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    ASSERT_TRUE(combo->isPopupVisible());

    // 21 February 2009: February 2009 starts on a Sunday, the first weekday.
    WTKCalendarMatrix *grid = combo->calendarController()->dayNumbersMatrix();
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellFrame(20).center());
    EXPECT_EVENTUALLY_WITH_TIMEOUT(!combo->isPopupVisible(), 1000);
    EXPECT_EVENTUALLY_WITH_TIMEOUT(combo->hasFocus(), 1000) << "the keyboard goes back to the field";
    EXPECT_EQ(combo->text(), "21/02/2009");
    EXPECT_EQ(localDate(combo->calendarDate()), QDate(2009, 2, 21));
    EXPECT_TRUE(combo->todayButton()->isEnabled());

    QTest::keyClick(combo, Qt::Key_Down);
    ASSERT_TRUE(combo->isPopupVisible());
    combo->closePopup();
    EXPECT_FALSE(combo->isPopupVisible());

    // Escape in the open pop-up closes it as a pick does: the keyboard goes
    // back to the field and the date stays.
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    ASSERT_TRUE(combo->isPopupVisible());
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    EXPECT_FALSE(combo->isPopupVisible());
    EXPECT_EVENTUALLY_WITH_TIMEOUT(combo->hasFocus(), 1000) << "Escape gives the field the keyboard";
    EXPECT_EQ(combo->text(), "21/02/2009");
}

// The drop-down button shows whether the pop-up is open, however it closes.
TEST(CalendarComboBox, TheDropDownButtonShowsTheOpenPopUp)
{
    QWidget window;
    auto *combo = new WTKCalendarComboBox(&window);
    combo->setGeometry(10, 10, 140, 22);
    window.resize(200, 60);
    window.show();
    const auto picture = [combo] { return combo->dropDownButton()->icon().pixmap(14, 14).toImage(); };
    const QImage closed = picture();
    combo->openPopup();
    ASSERT_TRUE(combo->isPopupVisible());
    EXPECT_NE(picture(), closed);
    combo->popupWindow()->hide();
    EXPECT_EQ(picture(), closed);
    combo->setHUDMode(true);
    const QImage hudClosed = picture();
    EXPECT_NE(hudClosed, closed);
    QTest::mouseClick(combo->dropDownButton(), Qt::LeftButton);
    ASSERT_TRUE(combo->isPopupVisible());
    EXPECT_NE(picture(), hudClosed);
    combo->closePopup();
    EXPECT_EQ(picture(), hudClosed);
}

// The drop-down button is 23 points wide in a regular field and 12 in a small
// one, at the field's right end.
TEST(CalendarComboBox, TheDropDownButtonWidthFollowsTheFieldSize)
{
    for (const auto &[height, width] : {std::pair{22, 23}, std::pair{19, 12}}) {
        SCOPED_TRACE(height);
        WTKCalendarComboBox combo;
        combo.resize(140, height);
        combo.show();
        EXPECT_EQ(combo.dropDownButton()->geometry(), QRect(140 - width, 0, width, height));
    }
}

// A click on the text of a field without the keyboard does not begin
// editing; Tab gives it the keyboard.
TEST(CalendarComboBox, AClickOnTheTextDoesNotBeginEditing)
{
    QWidget window;
    auto *before = new QLineEdit(&window);
    before->setGeometry(10, 10, 100, 22);
    auto *combo = new WTKCalendarComboBox(&window);
    combo->setGeometry(10, 40, 140, 22);
    window.resize(200, 80);
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        GTEST_SKIP() << "no active window on this platform";
    before->setFocus();
    QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(combo->width() / 2, combo->height() / 2));
    EXPECT_FALSE(combo->hasFocus());
    EXPECT_TRUE(before->hasFocus());
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_TRUE(combo->hasFocus());
}

// The field's order follows the user's short-date pattern, and reloading it
// after the settings changed writes the date shown in the new order.
TEST(CalendarComboBox, ReloadingTheFormatterFollowsTheUsersDateOrder)
{
    WFKDateFormatter *shortDates = WFKDateFormatter::noTimeAndShortDateFormatter();
    const QLocale saved = shortDates->locale();
    WTKCalendarComboBox combo;
    combo.setCalendarDate(noon(2010, 4, 3));
    const struct {
        const char *locale;
        const char *pattern;
        const char *shown;
    } cases[] = {{"en_GB", "dd/MM/yyyy", "03/04/2010"},
                 {"en_US", "MM/dd/yyyy", "04/03/2010"},
                 {"ja_JP", "yyyy/MM/dd", "2010/04/03"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.locale);
        shortDates->setLocale(QLocale(QString::fromLatin1(c.locale)));
        combo.reloadFormatter();
        EXPECT_EQ(combo.formatterPattern(), QString::fromLatin1(c.pattern));
        EXPECT_EQ(combo.text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(localDate(combo.calendarDate()), QDate(2010, 4, 3));
    }
    shortDates->setLocale(saved);
}
