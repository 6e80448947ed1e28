// A CalDAV server account through the assembled program, as a person sets
// one up: Preferences > Accounts > Add Account…, the server's calendar
// ticked, File > Sync Now. Another client (plain HTTP requests of the test)
// writes to the same Radicale server on 127.0.0.1: its event shows in the
// events module, and a change made to it in the program reaches the server. A
// refused password is said plainly, and the password never lands in a file
// of the program's home.

#include "ProgramFixture.h"

#include "platform/keychain/Keychain.h"
#include "platform/testmain/KeyringDaemon.h"
#include "WexaDavKit/tests/RadicaleServer.h"
#include "../StrictDavServer.h"
#include "platform/testmain/GalleryHelper.h"

#include <QDate>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <optional>

namespace programtest {
namespace {

// The test server's password for "ann".
const QString kPassword = QStringLiteral("secret");

QByteArray todayEvent(const QByteArray &uid, const QByteArray &summary)
{
    const QByteArray day = QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toLatin1();
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other Client//EN\r\nBEGIN:VEVENT\r\nUID:" + uid
        + "\r\nDTSTAMP:" + day + "T080000Z\r\nDTSTART:" + day + "T100000\r\nDTEND:" + day
        + "T110000\r\nSUMMARY:" + summary + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

// Answers every request with a server failure whose page it announces far
// above what any answer may be, sends a little of it and hangs up.
class DavJourneyFailingServer : public QTcpServer
{
public:
    DavJourneyFailingServer() { listen(QHostAddress::LocalHost, 0); }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(serverPort())); }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QTcpSocket(this);
        socket->setSocketDescriptor(descriptor);
        connect(socket, &QTcpSocket::readyRead, socket, [socket] {
            if (!socket->readAll().contains("\r\n\r\n"))
                return;
            socket->write("HTTP/1.1 500 Internal Server Error\r\nContent-Type: text/html\r\n"
                          "Content-Length: 300000000\r\nConnection: close\r\n\r\n<html>Internal error");
            socket->disconnectFromHost();
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
};

class DavSyncJourney : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        if (const QString why = KeyringDaemon::startShared(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        if (const QString why = server.start(); !why.isEmpty()) {
            if (why.contains(QLatin1String("not installed")))
                GTEST_SKIP() << why.toStdString();
            FAIL() << why.toStdString();
        }
        ASSERT_EQ(server.makeCalendar(QStringLiteral("/ann/work/"), "Work").status, 201);
        skipAssistant();
        // A change made here is sent soon after it is saved.
        setStoredDefault(QStringLiteral("DavSyncChangeDelayMs"), 300);
        ASSERT_TRUE(startAndDismissQuestions());
    }

    void openAccountsPane()
    {
        ASSERT_TRUE(menu(QStringLiteral("Pelmora > Preferences...")));
        // It opens on the pane shown last.
        ASSERT_TRUE(waitFor([&] { return !windowTitles().filter(QStringLiteral("Preferences")).isEmpty(); }, 10000));
        if (!windowTitles().contains(QStringLiteral("Accounts Preferences")))
            click({.window = QStringLiteral("Preferences"), .cls = QStringLiteral("WPKIconbarPrefItem"),
                   .text = QStringLiteral("Accounts")});
        sync();
    }

    // Add Account… with these answers, Sign In; true once the dialog closed.
    bool addAccount(const QString &password, const QUrl &at = {})
    {
        click({.window = QStringLiteral("Preferences"), .text = QStringLiteral("Add Account…")});
        sync();
        const QString dialog = QStringLiteral("Add Account");
        type((at.isEmpty() ? server.url() : at).toString(), {.window = dialog, .label = QStringLiteral("Server or e-mail:")});
        type(QStringLiteral("ann"), {.window = dialog, .label = QStringLiteral("User name:")});
        type(password, {.window = dialog, .label = QStringLiteral("Password:")});
        click({.window = dialog, .text = QStringLiteral("Sign In")});
        return waitFor([&] { return !windowTitles().contains(dialog) || !alerts().isEmpty(); })
            && !windowTitles().contains(dialog);
    }

    // Adds the account, ticks these of its collections ("Work (Calendar)")
    // and asks for a sync.
    void addAccountAndSync(const QStringList &ticked)
    {
        ASSERT_NO_FATAL_FAILURE(openAccountsPane());
        ASSERT_TRUE(addAccount(kPassword)) << alerts().join(QLatin1Char('\n')).toStdString();
        for (const QString &box : ticked) {
            click({.window = QStringLiteral("Preferences"), .text = box});
            sync();
        }
        closeWindow(QStringLiteral("Preferences"));
        ASSERT_TRUE(menu(QStringLiteral("File > Sync Now")));
    }

    // A sync goes to the server and back: a wider bound than a gesture's.
    bool waitFor(const std::function<bool()> &condition, int ms = 30000) { return waitUntil(condition, ms); }

    // Every event body on the server's calendar, as one text.
    QByteArray serverCalendar()
    {
        const RadicaleServer::Answer reply = server.send(
            "REPORT", QStringLiteral("/ann/work/"),
            "<?xml version=\"1.0\"?><C:calendar-query xmlns:D=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:caldav\">"
            "<D:prop><C:calendar-data/></D:prop><C:filter><C:comp-filter name=\"VCALENDAR\"/></C:filter>"
            "</C:calendar-query>",
            "application/xml", {{"Depth", "1"}});
        return reply.body;
    }

    QStringList eventTitles() { return moduleRows(QStringLiteral("Events")); }

    // Gives the event of that title another one with Quick Edit Event.
    void retitle(const QString &title, const QString &newTitle)
    {
        const QString main = QStringLiteral("WABMainWindow");
        ASSERT_TRUE(select(title, {.window = main}));
        sync();
        const Locator pencil{.window = main, .cls = QStringLiteral("WABMetalOnOffButton"),
                             .text = QStringLiteral("Quick Edit Event")};
        click(pencil);
        click({.window = main, .cls = QStringLiteral("WTKARTitleTextField")});
        key(QStringLiteral("Ctrl+A"));
        type(newTitle);
        click(pencil);
    }

    QStringList moduleRows(const QString &module)
    {
        chooseModule(module);
        return rows({.window = QStringLiteral("WABMainWindow")});
    }

    // Every body of a collection on the server, as one text.
    QByteArray serverBodies(const QString &collection, bool cards = false)
    {
        const QByteArray query = cards
            ? "<?xml version=\"1.0\"?><C:addressbook-query xmlns:D=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:carddav\">"
              "<D:prop><C:address-data/></D:prop></C:addressbook-query>"
            : "<?xml version=\"1.0\"?><C:calendar-query xmlns:D=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:caldav\">"
              "<D:prop><C:calendar-data/></D:prop><C:filter><C:comp-filter name=\"VCALENDAR\"/></C:filter>"
              "</C:calendar-query>";
        return server.send("REPORT", collection, query, "application/xml", {{"Depth", "1"}}).body;
    }

    void TearDown() override
    {
        // What the program wrote to the server is valid iCalendar and vCard.
        const QStringList problems = storedResourceProblems(server.storageFolder());
        EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
        ProgramFixture::TearDown();
    }

    RadicaleServer server;
};

TEST_F(DavSyncJourney, AnAccountAddedInPreferencesSyncsItsTickedCalendarBothWays)
{
    ASSERT_EQ(server.send("PUT", QStringLiteral("/ann/work/lunch.ics"), todayEvent("lunch-1", "Team lunch"),
                          "text/calendar; charset=utf-8", {{"If-None-Match", "*"}})
                  .status,
              201);

    // The server's calendar is offered, not yet synced.
    ASSERT_NO_FATAL_FAILURE(addAccountAndSync({QStringLiteral("Work (Calendar)")}));
    EXPECT_TRUE(waitFor([&] { return eventTitles().join(QLatin1Char('\n')).contains(QLatin1String("Team lunch")); }))
        << eventTitles().join(QLatin1Char('\n')).toStdString() << "\n" << alerts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(alerts().isEmpty()) << alerts().join(QLatin1Char('\n')).toStdString();

    // Changed here: on the server a moment after it is saved, with no command.
    ASSERT_NO_FATAL_FAILURE(retitle(QStringLiteral("Team lunch"), QStringLiteral("Team lunch at noon")));
    EXPECT_TRUE(waitFor([&] { return serverCalendar().contains("Team lunch at noon"); }))
        << serverCalendar().toStdString() << programOutput().toStdString();
    // Still the other client's one resource, changed in place.
    EXPECT_EQ(serverCalendar().count("BEGIN:VEVENT"), 1);

    // The account and its tick were kept; its password never in a file here.
    restartOnTheSameHome();
    ASSERT_TRUE(menu(QStringLiteral("File > Sync Now")));
    syncPast(1000);
    EXPECT_TRUE(alerts().isEmpty()) << alerts().join(QLatin1Char('\n')).toStdString();
    QDirIterator files(home(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly))
            EXPECT_FALSE(file.readAll().contains(kPassword.toUtf8())) << file.fileName().toStdString();
    }
}

// A task list and an address book beside the calendar: the server's task and
// contact show in their modules, and a new event and a new task given the
// server's calendar and task list in their windows reach the server.
TEST_F(DavSyncJourney, NewRecordsMadeInTheSyncedCalendarsReachTheServerAndItsTasksAndContactsShow)
{
    // Named unlike the program's own categories (it has a "Work" of its own).
    ASSERT_EQ(server.makeCalendar(QStringLiteral("/ann/team/"), "Team plans").status, 201);
    ASSERT_EQ(server.makeCalendar(QStringLiteral("/ann/chores/"), "Chores", "VTODO").status, 201);
    ASSERT_EQ(server.makeAddressBook(QStringLiteral("/ann/people/"), "People").status, 201);
    ASSERT_EQ(server.send("PUT", QStringLiteral("/ann/chores/rent.ics"),
                          "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other Client//EN\r\nBEGIN:VTODO\r\nUID:rent-1\r\n"
                          "DTSTAMP:20261201T080000Z\r\nSUMMARY:Pay the rent\r\nEND:VTODO\r\nEND:VCALENDAR\r\n",
                          "text/calendar; charset=utf-8")
                  .status,
              201);
    ASSERT_EQ(server.send("PUT", QStringLiteral("/ann/people/kim.vcf"),
                          "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:kim-1\r\nFN:Kim Farrowby\r\nN:Farrowby;Kim;;;\r\n"
                          "EMAIL;TYPE=INTERNET:kim@example.org\r\nEND:VCARD\r\n",
                          "text/vcard; charset=utf-8")
                  .status,
              201);

    ASSERT_NO_FATAL_FAILURE(addAccountAndSync(
        {QStringLiteral("Team plans (Calendar)"), QStringLiteral("Chores (Task list)"), QStringLiteral("People (Address book)")}));
    EXPECT_TRUE(waitFor([&] { return moduleRows(QStringLiteral("Tasks")).join(u'\n').contains(QLatin1String("Pay the rent")); }))
        << moduleRows(QStringLiteral("Tasks")).join(u'\n').toStdString() << alerts().join(u'\n').toStdString();
    EXPECT_TRUE(waitFor([&] { return storesHold(QStringLiteral("Farrowby")); }));
    EXPECT_TRUE(waitFor([&] { return moduleRows(QStringLiteral("Contacts")).join(u'\n').contains(QLatin1String("Farrowby")); }))
        << moduleRows(QStringLiteral("Contacts")).join(u'|').toStdString() << alerts().join(u'\n').toStdString();
    EXPECT_TRUE(alerts().isEmpty()) << alerts().join(u'\n').toStdString();

    chooseModule(QStringLiteral("Events"));
    ASSERT_NO_FATAL_FAILURE(makeRecordIn(QStringLiteral("File > New > New Event"), QStringLiteral("WTKIconWindow"),
                                         {.text = QStringLiteral("Done")}, QStringLiteral("Made in the program"),
                                         QStringLiteral("Team plans")));
    chooseModule(QStringLiteral("Tasks"));
    ASSERT_NO_FATAL_FAILURE(makeRecordIn(QStringLiteral("File > New > New Task"), QStringLiteral("WABIconWindow"),
                                         {.cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Edit Task")},
                                         QStringLiteral("Task made here"), QStringLiteral("Chores")));
    EXPECT_TRUE(waitFor([&] { return serverBodies(QStringLiteral("/ann/team/")).contains("SUMMARY:Made in the program"); }))
        << serverBodies(QStringLiteral("/ann/team/")).toStdString() << programOutput().toStdString();
    EXPECT_TRUE(waitFor([&] { return serverBodies(QStringLiteral("/ann/chores/")).contains("SUMMARY:Task made here"); }))
        << serverBodies(QStringLiteral("/ann/chores/")).toStdString();
    EXPECT_TRUE(serverBodies(QStringLiteral("/ann/people/"), true).contains("Farrowby"));
    EXPECT_TRUE(alerts().isEmpty()) << alerts().join(u'\n').toStdString();
}

// The fresh profile files events under "Work", and the server has a "Work"
// calendar: once synced they are one row of the source list, in the
// server's colour, and what was filed under it here reaches the server.
TEST_F(DavSyncJourney, AServerCalendarNamedLikeACategoryHereIsThatCategoryInTheServersColour)
{
    const auto setServerColour = [&](const QByteArray &color) {
        return server.send("PROPPATCH", QStringLiteral("/ann/work/"),
                           "<?xml version=\"1.0\"?><D:propertyupdate xmlns:D=\"DAV:\" xmlns:I=\"http://apple.com/ns/ical/\">"
                           "<D:set><D:prop><I:calendar-color>" + color + "</I:calendar-color></D:prop></D:set>"
                           "</D:propertyupdate>",
                           "application/xml").status;
    };
    ASSERT_EQ(setServerColour("#1E8C5AFF"), 207);
    ASSERT_EQ(server.send("PUT", QStringLiteral("/ann/work/standup.ics"), todayEvent("standup-1", "Server stand-up"),
                          "text/calendar; charset=utf-8").status,
              201);
    const QString main = QStringLiteral("WABMainWindow");
    const Locator sources{.window = main, .name = QStringLiteral("EVENT_CRIT_TITLE")};
    chooseModule(QStringLiteral("Events"));
    ASSERT_NO_FATAL_FAILURE(makeRecordIn(QStringLiteral("File > New > New Event"), QStringLiteral("WTKIconWindow"),
                                         {.text = QStringLiteral("Done")}, QStringLiteral("Filed here"),
                                         QStringLiteral("Work")));
    ASSERT_EQ(rows(sources).count(QStringLiteral("Work")), 1) << rows(sources).join(u'|').toStdString();

    ASSERT_NO_FATAL_FAILURE(addAccountAndSync({QStringLiteral("Work (Calendar)")}));
    EXPECT_TRUE(waitFor([&] { return eventTitles().join(u'\n').contains(QLatin1String("Server stand-up")); }))
        << eventTitles().join(u'\n').toStdString() << alerts().join(u'\n').toStdString();
    EXPECT_TRUE(waitFor([&] { return serverCalendar().contains("SUMMARY:Filed here"); }))
        << serverCalendar().toStdString();

    chooseModule(QStringLiteral("Events"));
    EXPECT_EQ(rows(sources).count(QStringLiteral("Work")), 1) << rows(sources).join(u'|').toStdString();
    // The row's dot is drawn a little paled over its icon: one of its
    // colours has the server's hue.
    const auto showsHue = [&](const QColor &server) {
        for (const QString &shown : rowColors(QStringLiteral("Work"), sources))
            if (std::abs(QColor::fromString(shown).hsvHue() - server.hsvHue()) <= 8)
                return true;
        return false;
    };
    EXPECT_TRUE(showsHue(QColor(0x1e, 0x8c, 0x5a))) << rowColors(QStringLiteral("Work"), sources).join(u' ').toStdString();

    // A colour changed on the server later: read by the next sync.
    ASSERT_EQ(setServerColour("#B0306AFF"), 207);
    ASSERT_TRUE(menu(QStringLiteral("File > Sync Now")));
    EXPECT_TRUE(waitFor([&] {
        chooseModule(QStringLiteral("Events"));
        return showsHue(QColor(0xb0, 0x30, 0x6a));
    })) << rowColors(QStringLiteral("Work"), sources).join(u' ').toStdString();
    // The account keeps it (its pane lists the collection so), and a later
    // sync does not take the old one back.
    EXPECT_TRUE(waitFor([&] {
        return QJsonDocument::fromVariant(storedDefault(QStringLiteral("DavAccounts"))).toJson().contains("#ffb0306a");
    })) << QJsonDocument::fromVariant(storedDefault(QStringLiteral("DavAccounts"))).toJson().constData();
    ASSERT_TRUE(menu(QStringLiteral("File > Sync Now")));
    syncPast(3000);
    chooseModule(QStringLiteral("Events"));
    EXPECT_TRUE(showsHue(QColor(0xb0, 0x30, 0x6a))) << rowColors(QStringLiteral("Work"), sources).join(u' ').toStdString();
    EXPECT_TRUE(alerts().isEmpty()) << alerts().join(u'\n').toStdString();
}

// An event changed here and on the server alike: one version is kept as a
// copy here, which the program says once, and which other clients of the
// account do not get.
TEST_F(DavSyncJourney, AConflictIsSaidOnceAndItsCopyStaysOffTheServer)
{
    ASSERT_EQ(server.send("PUT", QStringLiteral("/ann/work/lunch.ics"), todayEvent("lunch-1", "Team lunch"),
                          "text/calendar; charset=utf-8", {{"If-None-Match", "*"}})
                  .status,
              201);
    ASSERT_NO_FATAL_FAILURE(addAccountAndSync({QStringLiteral("Work (Calendar)")}));
    ASSERT_TRUE(waitFor([&] { return eventTitles().join(QLatin1Char('\n')).contains(QLatin1String("Team lunch")); }))
        << alerts().join(QLatin1Char('\n')).toStdString();

    // The other client renames it; so does the user here.
    ASSERT_EQ(server.send("PUT", QStringLiteral("/ann/work/lunch.ics"), todayEvent("lunch-1", "Team lunch moved"),
                          "text/calendar; charset=utf-8")
                  .status,
              201);
    ASSERT_NO_FATAL_FAILURE(retitle(QStringLiteral("Team lunch"), QStringLiteral("Team lunch at noon")));

    ASSERT_TRUE(waitFor([&] { return !alerts().isEmpty(); })) << programOutput().toStdString();
    const QStringList told = alerts();
    ASSERT_EQ(told.size(), 1) << told.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(told.first().contains(QLatin1String("kept twice"))) << told.first().toStdString();
    EXPECT_TRUE(told.first().contains(QLatin1String("(conflicting copy)"))) << told.first().toStdString();
    answer(QStringLiteral("OK"));
    EXPECT_EQ(eventTitles().filter(QStringLiteral("(conflicting copy)")).size(), 1) << eventTitles().join(u'|').toStdString();

    // Later syncs neither send the copy nor say it again.
    const qsizetype logged = programOutput().size();
    ASSERT_TRUE(menu(QStringLiteral("File > Sync Now")));
    ASSERT_TRUE(waitFor([&] { return programOutput().mid(logged).contains("/ann/work/ synced"); }));
    sync();
    EXPECT_TRUE(alerts().isEmpty()) << alerts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(serverCalendar().count("BEGIN:VEVENT"), 1) << serverCalendar().toStdString();
}

TEST_F(DavSyncJourney, ARefusedPasswordIsSaidPlainlyWhenAddingAndWhenSyncing)
{
    // With no account, Sync Now leads to where one is added.
    ASSERT_TRUE(menu(QStringLiteral("File > Sync Now")));
    ASSERT_TRUE(waitFor([&] { return !windowTitles().filter(QStringLiteral("Preferences")).isEmpty(); }, 5000));
    sync();

    EXPECT_FALSE(addAccount(QStringLiteral("not-the-password")));
    QString shown = alerts().join(QLatin1Char('\n'));
    EXPECT_TRUE(shown.contains(QLatin1String("could not be added"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QLatin1String("password"))) << shown.toStdString();
    answer(QStringLiteral("OK"));
    closeWindow(QStringLiteral("Add Account"));
    EXPECT_TRUE(rows({.window = QStringLiteral("Preferences"), .name = QStringLiteral("DavAccountList")}).isEmpty());

    // The password changed since: the sync says so, not only its log, once
    // for the account however many of its collections are synced.
    ASSERT_EQ(server.makeCalendar(QStringLiteral("/ann/chores/"), "Chores", "VTODO").status, 201);
    ASSERT_EQ(server.makeAddressBook(QStringLiteral("/ann/people/"), "People").status, 201);
    ASSERT_TRUE(addAccount(kPassword)) << alerts().join(QLatin1Char('\n')).toStdString();
    for (const QString &box : {QStringLiteral("Work (Calendar)"), QStringLiteral("Chores (Task list)"),
                               QStringLiteral("People (Address book)")}) {
        click({.window = QStringLiteral("Preferences"), .text = box});
        sync();
    }
    closeWindow(QStringLiteral("Preferences"));
    // The syncs the ticks started end before the password changes.
    ASSERT_TRUE(waitFor([&] {
        const QByteArray log = programOutput();
        return log.contains("/ann/work/ synced") && log.contains("/ann/chores/ synced") && log.contains("/ann/people/ synced");
    })) << programOutput().toStdString();
    std::optional<platform::Keychain::Result> written;
    QObject context;
    platform::Keychain::writePassword(QStringLiteral("Pelmora CalDAV and CardDAV"),
                                      QStringLiteral("ann@127.0.0.1:%1").arg(server.port()),
                                      QStringLiteral("an-old-password"), &context,
                                      [&](const platform::Keychain::Result &result) { written = result; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return written.has_value(); }, 15000));
    ASSERT_TRUE(written->ok) << written->error.toStdString();
    const qsizetype logged = programOutput().size();
    ASSERT_TRUE(menu(QStringLiteral("File > Sync Now")));
    // Each collection of the pass is done with, tried or not.
    ASSERT_TRUE(waitFor([&] {
        const QByteArray log = programOutput().mid(logged);
        return log.contains("WABDavSyncController: /ann/work/ ") && log.contains("WABDavSyncController: /ann/chores/ ")
            && log.contains("WABDavSyncController: /ann/people/ ");
    })) << programOutput().mid(logged).toStdString();
    sync();
    const QStringList shownNow = alerts();
    EXPECT_EQ(shownNow.size(), 1) << shownNow.join(QLatin1Char('\n')).toStdString();
    shown = shownNow.join(QLatin1Char('\n'));
    EXPECT_TRUE(shown.contains(QLatin1String("could not be synced"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QLatin1String("password"))) << shown.toStdString();
}

// A server that fails is said to have failed, with its status, however
// large the page it announces with the failure.
TEST_F(DavSyncJourney, AServerThatFailsIsSaidToHaveFailedWithItsStatus)
{
    DavJourneyFailingServer failing;
    ASSERT_TRUE(failing.isListening());
    ASSERT_NO_FATAL_FAILURE(openAccountsPane());
    EXPECT_FALSE(addAccount(kPassword, failing.url()));
    const QString shown = alerts().join(QLatin1Char('\n'));
    EXPECT_TRUE(shown.contains(QLatin1String("could not be added"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QLatin1String("The server failed (HTTP status 500)"))) << shown.toStdString();
    answer(QStringLiteral("OK"));
    closeWindow(QStringLiteral("Add Account"));
    EXPECT_TRUE(rows({.window = QStringLiteral("Preferences"), .name = QStringLiteral("DavAccountList")}).isEmpty());
}

// A synced calendar is a category of the events module: its row in the
// source list shows the calendar's events, those from the server and those
// filed in it here.
TEST_F(DavSyncJourney, ASyncedCalendarsCategoryListsItsEvents)
{
    ASSERT_EQ(server.makeCalendar(QStringLiteral("/ann/team/"), "Team plans").status, 201);
    ASSERT_EQ(server.send("PUT", QStringLiteral("/ann/team/lunch.ics"), todayEvent("lunch-1", "Team lunch"),
                          "text/calendar; charset=utf-8", {{"If-None-Match", "*"}})
                  .status,
              201);
    ASSERT_NO_FATAL_FAILURE(addAccountAndSync({QStringLiteral("Team plans (Calendar)")}));
    ASSERT_TRUE(waitFor([&] { return eventTitles().join(QLatin1Char('\n')).contains(QLatin1String("Team lunch")); }))
        << alerts().join(QLatin1Char('\n')).toStdString();
    ASSERT_NO_FATAL_FAILURE(makeRecordIn(QStringLiteral("File > New > New Event"), QStringLiteral("WTKIconWindow"),
                                         {.text = QStringLiteral("Done")}, QStringLiteral("Filed here"),
                                         QStringLiteral("Team plans")));
    const QString main = QStringLiteral("WABMainWindow");
    const Locator sources{.window = main, .name = QStringLiteral("EVENT_CRIT_TITLE")};
    ASSERT_TRUE(select(QStringLiteral("Team plans"), sources)) << rows(sources).join(u'|').toStdString();
    sync();
    const QString listed = rows({.window = main}).join(u'\n');
    EXPECT_TRUE(listed.contains(QLatin1String("Team lunch"))) << listed.toStdString();
    EXPECT_TRUE(listed.contains(QLatin1String("Filed here"))) << listed.toStdString();

    // The server's event opened in its window: the footer names where it
    // comes from, not "Local Event".
    ASSERT_TRUE(select(QStringLiteral("Team lunch"), {.window = main, .cls = QStringLiteral("WABEventTableView")}));
    key(QStringLiteral("Return"));
    const QString card = QStringLiteral("WTKIconWindow");
    ASSERT_TRUE(waitFor([&] { return windowTitles().join(u'|').contains(QLatin1String("Team lunch")); }))
        << windowTitles().join(u'|').toStdString();
    QStringList said;
    for (const QJsonValue &widget : widgets(card))
        for (const QJsonValue &text : widget.toObject().value(QLatin1String("texts")).toArray())
            said << text.toString();
    EXPECT_FALSE(said.contains(QStringLiteral("Local Event"))) << said.join(u'|').toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("Team plans"))) << said.join(u'|').toStdString();
}

// An account's calendars, task list and address book, offered in the
// Accounts pane's "Keep in step:" box, are each shown whole there, without
// scrolling: when the account has just been added, and when the pane opens
// again.
TEST_F(DavSyncJourney, EachCollectionAnAccountOffersShowsWholeInTheKeepInStepBox)
{
    ASSERT_EQ(server.makeCalendar(QStringLiteral("/ann/team/"), "Team plans").status, 201);
    ASSERT_EQ(server.makeCalendar(QStringLiteral("/ann/chores/"), "Chores", "VTODO").status, 201);
    ASSERT_EQ(server.makeAddressBook(QStringLiteral("/ann/people/"), "People").status, 201);
    const QStringList offered{QStringLiteral("Chores (Task list)"), QStringLiteral("People (Address book)"),
                              QStringLiteral("Team plans (Calendar)"), QStringLiteral("Work (Calendar)")};
    const auto rectOfWidget = [](const QJsonValue &widget) {
        const QJsonArray r = widget.toObject().value(QLatin1String("rect")).toArray();
        return QRect(r.at(0).toInt(), r.at(1).toInt(), r.at(2).toInt(), r.at(3).toInt());
    };
    const auto checkBoxShowsEachWhole = [&] {
        const QJsonArray areas = widgets(QStringLiteral("Preferences"), QStringLiteral("QScrollArea"));
        ASSERT_EQ(areas.size(), 1);
        const QRect area = rectOfWidget(areas.first());
        QStringList shown;
        for (const QJsonValue &box : widgets(QStringLiteral("Preferences"), QStringLiteral("QCheckBox"))) {
            const QString text = box.toObject().value(QLatin1String("texts")).toArray().first().toString();
            if (!offered.contains(text))
                continue;
            shown << text;
            EXPECT_TRUE(area.contains(rectOfWidget(box))) << text.toStdString() << " is cut by the box";
        }
        shown.sort();
        EXPECT_EQ(shown, offered);
    };
    ASSERT_NO_FATAL_FAILURE(openAccountsPane());
    ASSERT_TRUE(addAccount(kPassword)) << alerts().join(QLatin1Char('\n')).toStdString();
    sync();
    {
        SCOPED_TRACE("the account just added");
        checkBoxShowsEachWhole();
    }
    const QString picture = galleryDirectory() + QStringLiteral("/program/preferences-accounts-collections.png");
    screenshot(picture, QStringLiteral("Preferences"));
    EXPECT_TRUE(QFileInfo::exists(picture));

    closeWindow(QStringLiteral("Preferences"));
    sync();
    ASSERT_NO_FATAL_FAILURE(openAccountsPane());
    SCOPED_TRACE("the pane opened again");
    checkBoxShowsEachWhole();
}

} // namespace
} // namespace programtest
