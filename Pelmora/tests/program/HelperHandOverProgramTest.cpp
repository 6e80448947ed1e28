// What reaches the running program from outside it: a contact chosen in the
// helper's reminder window, handed over on the session bus (the program
// started for it when it is closed), and the computer's suspend and resume
// as logind announces them, with an alarm due in between.

#include "ProgramFixture.h"

#include "platform/ipc/MainProgramOpener.h"
#include "platform/ipc/tests/FakeLogind.h"

#include <QDBusConnection>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTest>
#include <QTimeZone>

#include <algorithm>
#include <csignal>

namespace programtest {
namespace {

using platform::MainProgramOpener;

class HelperHandOver : public ProgramFixture
{
protected:
    bool showsWindowWith(const QString &text)
    {
        for (const QJsonValue &value : windows()) {
            const QJsonObject window = value.toObject();
            if (window.value(QLatin1String("title")).toString().contains(text))
                return true;
            for (const QJsonValue &shown : window.value(QLatin1String("texts")).toArray())
                if (shown.toString().contains(text))
                    return true;
        }
        return false;
    }
};

TEST_F(HelperHandOver, AContactChosenInAReminderIsShownByTheProgramStartedIfNeeded)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    makeSampleRecords({QStringLiteral("Annabel")}, 0);
    const QList<QVariantList> people
        = storeRows(Store::AddressBook, QStringLiteral("SELECT uid FROM records WHERE kind = ?"), {QStringLiteral("ABPerson")});
    ASSERT_EQ(people.size(), 1);
    const QString address = MainProgramOpener::contactAddress(people.first().first().toString());
    const QStringList before = windowTitles();

    // Running: the address goes over the bus, nothing is started.
    int launches = 0;
    const MainProgramOpener running(QDBusConnection::sessionBus(), [&launches](const QStringList &) {
        ++launches;
        return false;
    });
    EXPECT_EQ(running.open(address), MainProgramOpener::Outcome::Sent);
    sync();
    EXPECT_EQ(launches, 0);
    QStringList opened = windowTitles();
    for (const QString &title : before)
        opened.removeOne(title);
    EXPECT_FALSE(opened.isEmpty()) << "no window for the contact: " << windowTitles().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(showsWindowWith(QStringLiteral("Annabel"))) << windowTitles().join(QLatin1Char('|')).toStdString();
    dismissWindows();

    // Closed: the program is started with the address and shows the contact.
    ASSERT_EQ(quit(), 0);
    const MainProgramOpener closed(QDBusConnection::sessionBus(),
                                   [this](const QStringList &arguments) { return start(arguments); });
    EXPECT_EQ(closed.open(address), MainProgramOpener::Outcome::Started);
    ASSERT_TRUE(isRunning());
    waitUntil([&] { return showsWindowWith(QStringLiteral("Annabel")); });
    EXPECT_TRUE(showsWindowWith(QStringLiteral("Annabel"))) << windowTitles().join(QLatin1Char('|')).toStdString();
}

// An event whose display alarm rings at `fire`.
QString writeAlarmCalendar(const QString &path, const QString &summary, const QDateTime &fire)
{
    const QString stamp = QStringLiteral("yyyyMMdd'T'HHmmss'Z'");
    const QDateTime utc = fire.toUTC();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                              "BEGIN:VEVENT\r\nUID:suspend-1\r\nDTSTART:%1\r\nDTEND:%2\r\nSUMMARY:%3\r\n"
                              "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:%3\r\nTRIGGER;VALUE=DATE-TIME:%4\r\n"
                              "END:VALARM\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
                   .arg(utc.addSecs(3600).toString(stamp), utc.addSecs(7200).toString(stamp), summary,
                        utc.toString(stamp))
                   .toUtf8());
    return path;
}

TEST_F(HelperHandOver, AnAlarmDueDuringASuspendIsOfferedOnResumeAndFiresOnce)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus: run under dbus-run-session";
    // The program's system bus is a private one of the test (its session
    // bus), where a stand-in for logind announces the suspend.
    const QByteArray systemBus = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
    const auto restore = qScopeGuard([systemBus] {
        if (systemBus.isEmpty())
            qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");
        else
            qputenv("DBUS_SYSTEM_BUS_ADDRESS", systemBus);
    });
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", qgetenv("DBUS_SESSION_BUS_ADDRESS"));
    FakeLogind logind;
    ASSERT_TRUE(logind.ownsName());

    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    // The alarm watcher, which hears logind, starts ten seconds after the window.
    syncPast(11000);
    const QString summary = QStringLiteral("Call from the ferry");
    const QDateTime fire = QDateTime::currentDateTime().addSecs(15 * timeScale());
    const QString path = writeAlarmCalendar(home() + QStringLiteral("/ferry.ics"), summary, fire);
    ASSERT_FALSE(path.isEmpty());
    ASSERT_NO_FATAL_FAILURE(importCalendarFile(path));

    const auto reminders = [this] {
        const QJsonArray all = windows();
        return int(std::count_if(all.begin(), all.end(), [](const QJsonValue &window) {
            return window.toObject().value(QLatin1String("class")).toString() == QLatin1String("WTKInfoWindow");
        }));
    };
    ASSERT_GT(QDateTime::currentDateTime().secsTo(fire), 3) << "the import took too long";
    EXPECT_EQ(reminders(), 0);

    // Asleep over the alarm's time: nothing rings.
    ASSERT_TRUE(logind.prepareForSleep(true));
    sync();
    while (QDateTime::currentDateTime() < fire.addSecs(3))
        QTest::qWait(250);
    sync();
    EXPECT_EQ(reminders(), 0) << "rang while asleep";

    // Awake: it is offered as a missed alarm, not rung unasked; fired from
    // the offer, it rings once.
    ASSERT_TRUE(logind.prepareForSleep(false));
    const auto offer = [this] {
        for (const QString &alert : alerts())
            if (alert.contains(QLatin1String("not been fired")))
                return alert;
        return QString();
    };
    waitUntil([&] { return !offer().isEmpty(); });
    EXPECT_TRUE(offer().contains(QLatin1String("1 event old alarm has not been fired"))) << offer().toStdString();
    EXPECT_EQ(reminders(), 0) << "rang before the offer was answered";
    answer(QStringLiteral("Fire"));
    waitUntil([&] { return reminders() > 0; });
    EXPECT_EQ(reminders(), 1);
    syncPast(2000);
    EXPECT_EQ(reminders(), 1) << "rang twice";
    EXPECT_TRUE(offer().isEmpty()) << offer().toStdString();
}

// A test closes its link to the helper and opens it again (each phase of a
// journey does). A helper busy at that moment reads the new connection and
// the old one's end in one turn of its loop, the new one first: it must
// answer the new link, not refuse it as a second test.
TEST_F(HelperHandOver, TheHelperAnswersALinkOpenedAgainWhileItWasBusy)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_TRUE(talkToHelper());
    for (int round = 0; round < 5; ++round) {
        const qint64 pid = call(QStringLiteral("ping")).value(QLatin1String("pid")).toInteger();
        ASSERT_GT(pid, 0) << "round " << round;
        // Stopped, the helper is as busy as it gets.
        ASSERT_EQ(::kill(pid_t(pid), SIGSTOP), 0);
        auto resume = qScopeGuard([pid] { ::kill(pid_t(pid), SIGCONT); });
        ASSERT_TRUE(talkToHelper()) << "round " << round;
        resume.dismiss();
        ::kill(pid_t(pid), SIGCONT);
        EXPECT_TRUE(call(QStringLiteral("ping")).value(QLatin1String("ok")).toBool()) << "round " << round;
    }
}

} // namespace
} // namespace programtest
