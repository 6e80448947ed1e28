// The alarm watcher's diagnostic panel in the assembled program: shown at
// start when "3_ShowAlarmWatcher" is set, it lists the alarms of the stores,
// and Show Related Element opens the record of the alarm selected: the task
// of the task tab's selection, else the event selected in the event tab.

#include "ProgramFixture.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

namespace programtest {
namespace {

const QString kPanel = QStringLiteral("WABAlarmWatcherPanel");

class AlarmWatcherPanelProgram : public ProgramFixture
{
protected:
    bool panelShown()
    {
        for (const QJsonValue &window : windows())
            if (window[QLatin1String("class")].toString() == kPanel)
                return true;
        return false;
    }

    // The class of a window that is neither the main window nor the panel.
    QString otherWindow()
    {
        for (const QJsonValue &window : windows()) {
            const QString cls = window[QLatin1String("class")].toString();
            if (cls != QLatin1String("WABMainWindow") && cls != kPanel)
                return cls;
        }
        return {};
    }
};

TEST_F(AlarmWatcherPanelProgram, ShowRelatedElementOpensTheEventSelectedWhenNoTaskIs)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    // An event of tomorrow with an alarm: listed, not missed.
    const QString stamp = QStringLiteral("yyyyMMdd'T'HHmmss'Z'");
    const QDateTime start = QDateTime::currentDateTimeUtc().addDays(1);
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Watcher//EN\r\n"
                                  "BEGIN:VEVENT\r\nUID:watcher-dentist\r\nDTSTAMP:20261201T000000Z\r\n"
                                  "DTSTART:%1\r\nDTEND:%2\r\nSUMMARY:Dentist appointment\r\n"
                                  "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Dentist\r\nTRIGGER:-PT1H\r\n"
                                  "END:VALARM\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
                       .arg(start.toString(stamp), start.addSecs(1800).toString(stamp)));
    ASSERT_EQ(quit(), 0);
    setStoredDefault(QStringLiteral("3_ShowAlarmWatcher"), true);
    ASSERT_TRUE(startAndDismissQuestions());

    // The watcher starts ten seconds after the window, and shows the panel.
    ASSERT_TRUE(waitUntil([&] { return panelShown(); },
                          30000 * timeScale()))
        << windowTitles().join(u'|').toStdString();
    chooseTab(QStringLiteral("Events"), kPanel);
    ASSERT_TRUE(select(QStringLiteral("Dentist appointment"), {.window = kPanel}))
        << rows({.window = kPanel}).join(u'|').toStdString();
    // Back on the task tab, where no task row is selected.
    chooseTab(QStringLiteral("Tasks"), kPanel);
    EXPECT_TRUE(otherWindow().isEmpty()) << otherWindow().toStdString();
    click({.window = kPanel, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("Show Related Element")});
    ASSERT_TRUE(waitUntil([&] { return !otherWindow().isEmpty(); })) << windowTitles().join(u'|').toStdString();
    EXPECT_TRUE(windowTitles().join(u'|').contains(QLatin1String("Dentist appointment")))
        << windowTitles().join(u'|').toStdString();
}

} // namespace
} // namespace programtest
