// Alarms that fall due while the program is closed, in the assembled
// program: the next start offers them once (not those of repeating events),
// Fire shows them and Dismiss puts them aside, and either way the start after
// does not offer them again.

#include "ProgramFixture.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <algorithm>

namespace programtest {
namespace {

struct MissedCase
{
    const char *button;
    int remindersShown; // reminder windows after the answer
};

class MissedAlarms : public ProgramFixture, public ::testing::WithParamInterface<MissedCase>
{
protected:
    int reminders()
    {
        const QJsonArray all = windows();
        return int(std::count_if(all.begin(), all.end(), [](const QJsonValue &window) {
            return window.toObject().value(QLatin1String("class")).toString() == QLatin1String("WTKInfoWindow");
        }));
    }

    // The alerts of this start that offer missed alarms, waited for past
    // the watcher's start (ten seconds after the window).
    QStringList offers(bool waitForOne)
    {
        QStringList found;
        const QDateTime until = QDateTime::currentDateTime().addSecs(25 * timeScale());
        while (QDateTime::currentDateTime() < until) {
            found.clear();
            for (const QString &alert : alerts())
                if (alert.contains(QLatin1String("has not been fired")))
                    found << alert;
            if (waitForOne && !found.isEmpty())
                break;
            sync();
        }
        return found;
    }
};

TEST_P(MissedAlarms, AnAlarmDueWhileClosedIsOfferedOnceAtTheNextStart)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    // Two events whose alarms ring a little after the quit: one single, one
    // of a daily series (its alarms ring every day; none is a missed one).
    const QString stamp = QStringLiteral("yyyyMMdd'T'HHmmss'Z'");
    // Events start on whole minutes: the alarm rings at the first whole
    // minute at least twenty seconds away.
    QDateTime fire = QDateTime::currentDateTimeUtc().addSecs(20 * timeScale() + 59);
    fire.setTime(QTime(fire.time().hour(), fire.time().minute()));
    const QDateTime start = fire.addSecs(3600);
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Missed//EN\r\n"
                                  "BEGIN:VEVENT\r\nUID:missed-ferry\r\nDTSTAMP:20261201T000000Z\r\n"
                                  "DTSTART:%1\r\nDTEND:%2\r\nSUMMARY:Ferry to the island\r\n"
                                  "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Ferry\r\nTRIGGER:-PT1H\r\n"
                                  "END:VALARM\r\nEND:VEVENT\r\n"
                                  "BEGIN:VEVENT\r\nUID:missed-standup\r\nDTSTAMP:20261201T000000Z\r\n"
                                  "DTSTART:%1\r\nDTEND:%2\r\nRRULE:FREQ=DAILY\r\nSUMMARY:Daily standup\r\n"
                                  "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Standup\r\nTRIGGER:-PT1H\r\n"
                                  "END:VALARM\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
                       .arg(start.toString(stamp), start.addSecs(1800).toString(stamp)));
    ASSERT_GT(QDateTime::currentDateTimeUtc().secsTo(fire), 2) << "the import took too long";
    ASSERT_EQ(quit(), 0);
    while (QDateTime::currentDateTimeUtc() < fire.addSecs(2))
        QTest::qWait(250);

    ASSERT_TRUE(startAndDismissQuestions());
    const QStringList offered = offers(true);
    ASSERT_EQ(offered.size(), 1) << alerts().join(u'|').toStdString();
    EXPECT_TRUE(offered.first().contains(QLatin1String("1 event old alarm has not been fired")))
        << offered.first().toStdString();
    answer(QString::fromLatin1(GetParam().button));
    syncPast(1500);
    EXPECT_EQ(reminders(), GetParam().remindersShown) << GetParam().button;

    dismissWindows();
    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    EXPECT_TRUE(offers(false).isEmpty()) << GetParam().button << ": offered again";
    EXPECT_EQ(reminders(), 0) << GetParam().button << ": rang again";
}

INSTANTIATE_TEST_SUITE_P(Answers, MissedAlarms,
                         ::testing::Values(MissedCase{"Fire", 1}, MissedCase{"Dismiss", 0}),
                         [](const ::testing::TestParamInfo<MissedCase> &info) {
                             return std::string(info.param.button);
                         });

} // namespace
} // namespace programtest
