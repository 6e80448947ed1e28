// The events module's navigation calendar in the assembled program: the
// period bar alone while all events show, the whole month (smaller with
// the small calendar) for a period, whichever menu or button changed it.

#include "ProgramFixture.h"

#include "platform/testmain/EventuallyChecks.h"

#include <QJsonObject>

namespace programtest {
namespace {

const QString kEventsPeriodMain = QStringLiteral("WABMainWindow");
const Locator kEventsPeriodCalendar{.window = kEventsPeriodMain, .cls = QStringLiteral("WTKEnhancedCalendarView")};
const Locator kEventsPeriodList{.window = kEventsPeriodMain, .cls = QStringLiteral("WABEventTableView")};
const Locator kSmallCalendarButton{.window = kEventsPeriodMain, .cls = QStringLiteral("QToolButton"),
                                   .text = QStringLiteral("Display small calendar")};
const Locator kNormalCalendarButton{.window = kEventsPeriodMain, .cls = QStringLiteral("QToolButton"),
                                    .text = QStringLiteral("Display normal calendar")};

class EventsPeriodModeProgram : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        skipAssistant();
        ASSERT_TRUE(startAndDismissQuestions());
        ASSERT_TRUE(menu(QStringLiteral("View > Events")));
        sync();
    }

    int calendarHeight() { return rectOf(value(kEventsPeriodCalendar)).height(); }
    bool listShown()
    {
        const QJsonArray shown = value(kEventsPeriodList).value(QLatin1String("shown")).toArray();
        return shown.size() == 2 && shown.at(0).toInt() > 0 && shown.at(1).toInt() > 0;
    }
};

// All events: the calendar shrinks to its period bar and the list shows;
// a month, a week or a day gives it back its whole height, smaller while
// the small calendar is chosen; All keeps the bar whatever the size.
TEST_F(EventsPeriodModeProgram, TheCalendarTakesTheHeightOfThePeriodAndOfItsSize)
{
    const struct {
        const char *menuPath;     // a menu command, or
        const Locator *button;    // a click on this button
        int height;
        bool list;                // the all-events list is the view shown
    } steps[] = {
        {"Events > Events per month", nullptr, 238, false},
        {"Events > All Events", nullptr, 23, true},
        {"Events > Events per week", nullptr, 238, false},
        {nullptr, &kSmallCalendarButton, 192, false},
        {"Events > All Events", nullptr, 23, true},
        {"Events > Events per day", nullptr, 192, false},
        {nullptr, &kNormalCalendarButton, 238, false},
        {"View > All", nullptr, 23, true},
        {"Events > Events per month", nullptr, 238, false},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.menuPath ? step.menuPath : qPrintable(step.button->text));
        if (step.menuPath)
            ASSERT_TRUE(menu(QString::fromUtf8(step.menuPath)));
        else
            click(*step.button);
        sync();
        EXPECT_EVENTUALLY_EQ(calendarHeight(), step.height);
        if (step.list)
            EXPECT_EVENTUALLY(listShown());
    }
}

} // namespace
} // namespace programtest
