// Two-way sync of events, tasks and contacts with a real Radicale server; the
// other client is played with plain HTTP requests.

#include "DavSyncFixture.h"
#include "StrictDavServer.h"

#include "WexaDavKit/tests/FakeDavServer.h"
#include "WexaDavKit/tests/RadicaleServer.h"

#include <QDir>
#include <QSignalSpy>
#include <QSslKey>
#include <QSslSocket>

namespace {

// A weekly series with one instance moved and one cancelled.
const QByteArray kDavSeries =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//Client//EN\r\n"
    "BEGIN:VEVENT\r\nUID:series-1\r\nDTSTAMP:20261201T120000Z\r\nDTSTART:20261207T080000Z\r\n"
    "DTEND:20261207T090000Z\r\nSUMMARY:Weekly review\r\nRRULE:FREQ=WEEKLY;COUNT=6\r\n"
    "EXDATE:20261221T080000Z\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:series-1\r\nDTSTAMP:20261201T120000Z\r\nRECURRENCE-ID:20261214T080000Z\r\n"
    "DTSTART:20261215T130000Z\r\nDTEND:20261215T140000Z\r\nSUMMARY:Weekly review (moved)\r\nEND:VEVENT\r\n"
    "END:VCALENDAR\r\n";

} // namespace

class DavSync : public DavStoresFixture
{
protected:
    void SetUp() override
    {
        if (RadicaleServer::program().isEmpty())
            GTEST_SKIP() << "radicale is not installed (scripts/install-deps installs it)";
        DavStoresFixture::SetUp();
        const QString failure = radicale.start();
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        session = WDVKSession::initWithHostURL(radicale.url(), QStringLiteral("ann"), QStringLiteral("secret"));
    }

    void TearDown() override
    {
        // Every resource the server holds at the end, whoever wrote it, is
        // valid iCalendar or vCard.
        const QStringList problems = storedResourceProblems(radicale.storageFolder());
        EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
        DavStoresFixture::TearDown();
    }

    // Events "<prefix><n>" in files "e<n>.ics", written straight into the
    // server's storage (thousands of PUTs would take minutes).
    void fill(const QString &collection, int count, const QByteArray &prefix)
    {
        const QString folder = radicale.storageFolder() + QStringLiteral("/collection-root") + collection;
        for (int i = 0; i < count; ++i) {
            QFile file(folder + QStringLiteral("e%1.ics").arg(i));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(davEvent(prefix + QByteArray::number(i), "Event " + QByteArray::number(i)));
        }
    }

    QByteArray serverBody(const QString &href) { return radicale.send("GET", href).body; }
    // The collection's own name and colour, as the server answers for it.
    QByteArray serverLook(const QString &collection)
    {
        return radicale.send("PROPFIND", collection,
            "<?xml version=\"1.0\"?><propfind xmlns=\"DAV:\" xmlns:I=\"http://apple.com/ns/ical/\"><prop>"
            "<displayname/><I:calendar-color/></prop></propfind>", "application/xml", { { "Depth", "0" } }).body;
    }
    // The resources of a collection (its own entry left out).
    int serverCount(const QString &collection)
    {
        const QByteArray answer = radicale.send("PROPFIND", collection,
            "<?xml version=\"1.0\"?><propfind xmlns=\"DAV:\"><prop><getetag/></prop></propfind>", "application/xml",
            { { "Depth", "1" } }).body;
        return int(answer.count(".ics</") + answer.count(".vcf</"));
    }

    RadicaleServer radicale;
};

TEST_F(DavSync, FirstSyncMirrorsACalendarATaskListAndAnAddressBook)
{
    ASSERT_EQ(radicale.makeCalendar(QStringLiteral("/ann/work/"), "Work").status, 201);
    ASSERT_EQ(radicale.makeCalendar(QStringLiteral("/ann/chores/"), "Chores", "VTODO").status, 201);
    ASSERT_EQ(radicale.makeAddressBook(QStringLiteral("/ann/people/"), "People").status, 201);
    ASSERT_EQ(radicale.send("PUT", QStringLiteral("/ann/work/standup.ics"), davEvent("standup", "Stand-up"),
                            "text/calendar").status, 201);
    ASSERT_EQ(radicale.send("PUT", QStringLiteral("/ann/work/series.ics"), kDavSeries, "text/calendar").status, 201);
    ASSERT_EQ(radicale.send("PUT", QStringLiteral("/ann/chores/rent.ics"), davTask("rent", "Pay rent"),
                            "text/calendar").status, 201);
    ASSERT_EQ(radicale.send("PUT", QStringLiteral("/ann/people/kim.vcf"), davCard("kim", "Kim"), "text/vcard").status, 201);
    ASSERT_EQ(radicale.send("PUT", QStringLiteral("/ann/people/lou.vcf"), davCard("lou", "Lou", "4.0"),
                            "text/vcard").status, 201);

    // Events.
    const SyncEnd work = sync(engineFor(QStringLiteral("/ann/work/")));
    ASSERT_FALSE(work.error) << work.error.detail.toStdString();
    EXPECT_EQ(work.summary.received, 2);
    const QString calendar = engine->findOrCreateLocalMirror();
    ASSERT_TRUE(categories->categoryExistsForUniqueId(calendar));
    EXPECT_EQ(categories->categoryForUniqueId(calendar)->name(), QStringLiteral("Work"));
    EXPECT_EQ(categories->categoryForUniqueId(calendar)->color().rgb(), QColor(0x2a, 0x7a, 0xe2).rgb());
    ASSERT_EQ(eventsIn(calendar).size(), 2);
    ASSERT_TRUE(event(QStringLiteral("standup")));
    EXPECT_EQ(event(QStringLiteral("standup"))->summary(), QStringLiteral("Stand-up"));
    ASSERT_TRUE(event(QStringLiteral("series-1")));
    EXPECT_EQ(event(QStringLiteral("series-1"))->recurevents().size(), 1);

    // Tasks.
    const SyncEnd chores = sync(engineFor(QStringLiteral("/ann/chores/"), WABDavCollection::Kind::Tasks,
                                          QStringLiteral("Chores")));
    ASSERT_FALSE(chores.error) << chores.error.detail.toStdString();
    EXPECT_EQ(chores.summary.received, 1);
    const QString list = engine->findOrCreateLocalMirror();
    EXPECT_NE(list, calendar);
    WBRKTodo *rent = nullptr;
    for (WBRKTodo *task : tasks->findAllTasks())
        if (task->uniqueId() == QLatin1String("rent"))
            rent = task;
    ASSERT_TRUE(rent);
    EXPECT_EQ(rent->summary(), QStringLiteral("Pay rent"));
    EXPECT_EQ(rent->primaryCategoryId(), list);

    // Contacts, vCard 3 and 4.
    const SyncEnd people = sync(engineFor(QStringLiteral("/ann/people/"), WABDavCollection::Kind::Contacts,
                                          QStringLiteral("People")));
    ASSERT_FALSE(people.error) << people.error.detail.toStdString();
    EXPECT_EQ(people.summary.received, 2);
    const auto group = std::dynamic_pointer_cast<platform::ABGroup>(book->recordForUniqueId(engine->findOrCreateLocalMirror()));
    ASSERT_TRUE(group);
    EXPECT_EQ(group->valueForProperty(platform::kABGroupNameProperty).toString(), QStringLiteral("People"));
    QStringList names;
    for (const platform::ABPersonPtr &person : group->members())
        names << person->valueForProperty(platform::kABFirstNameProperty).toString();
    names.sort();
    EXPECT_EQ(names, (QStringList { QStringLiteral("Kim"), QStringLiteral("Lou") }));

    // A second sync with nothing changed fetches nothing and sends nothing.
    const SyncEnd again = sync();
    ASSERT_FALSE(again.error);
    EXPECT_EQ(again.summary.received, 0);
    EXPECT_EQ(again.summary.sent, 0);
    EXPECT_EQ(again.summary.requests, 1);
}

TEST_F(DavSync, ChangesAndDeletionsTravelBothWaysKeepingWhatThisProgramDoesNotModel)
{
    ASSERT_EQ(radicale.makeCalendar(QStringLiteral("/ann/work/"), "Work").status, 201);
    const QByteArray foreign = "X-OTHER-CLIENT-TAG:keep me\r\nBEGIN:VALARM\r\nACTION:AUDIO\r\nTRIGGER:-PT5M\r\n"
                               "X-OTHER-ALARM-ID:a1\r\nEND:VALARM\r\n";
    for (const char *uid : { "a", "b", "c" })
        ASSERT_EQ(radicale.send("PUT", QStringLiteral("/ann/work/%1.ics").arg(QLatin1String(uid)),
                                davEvent(uid, QByteArray("Event ") + uid, foreign), "text/calendar").status, 201);
    ASSERT_FALSE(sync(engineFor(QStringLiteral("/ann/work/"))).error);
    ASSERT_EQ(eventsIn(engine->findOrCreateLocalMirror()).size(), 3);

    // There: a changes, b goes. Here: c changes, a new event is made.
    ASSERT_EQ(radicale.send("PUT", QStringLiteral("/ann/work/a.ics"), davEvent("a", "Renamed there", foreign),
                            "text/calendar").status, 201);
    ASSERT_EQ(radicale.send("DELETE", QStringLiteral("/ann/work/b.ics")).status, 200);
    event(QStringLiteral("c"))->setLocation(QStringLiteral("Room 4"));
    auto *made = events->managedObjectContext()->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
    events->managedObjectContext()->assignObjectToPersistentStore(made, events->primaryStore());
    made->setUniqueId(QStringLiteral("made-here"));
    made->setSummary(QStringLiteral("Made here"));
    made->setDtstart(QDateTime(QDate(2026, 12, 16), QTime(10, 0), Qt::UTC));
    made->setDtend(QDateTime(QDate(2026, 12, 16), QTime(11, 0), Qt::UTC));
    made->setPrimaryCategoryId(engine->findOrCreateLocalMirror());
    ASSERT_TRUE(events->saveToArchive());

    const SyncEnd both = sync();
    ASSERT_FALSE(both.error) << both.error.detail.toStdString();
    EXPECT_EQ(event(QStringLiteral("a"))->summary(), QStringLiteral("Renamed there"));
    EXPECT_FALSE(event(QStringLiteral("b")));
    EXPECT_EQ(both.summary.deletedLocally, 1);
    const QByteArray c = serverBody(QStringLiteral("/ann/work/c.ics"));
    EXPECT_TRUE(c.contains("LOCATION:Room 4")) << c.constData();
    EXPECT_TRUE(c.contains("X-OTHER-CLIENT-TAG:keep me")) << c.constData();
    EXPECT_TRUE(c.contains("X-OTHER-ALARM-ID:a1")) << c.constData();
    EXPECT_TRUE(serverBody(QStringLiteral("/ann/work/made-here.ics")).contains("SUMMARY:Made here"));
    EXPECT_EQ(both.summary.sent, 2);

    // A deletion here removes the resource there.
    QString mirror = engine->findOrCreateLocalMirror();
    events->managedObjectContext()->deleteObject(event(QStringLiteral("c")));
    ASSERT_TRUE(events->saveToArchive());
    const SyncEnd removal = sync();
    ASSERT_FALSE(removal.error) << removal.error.detail.toStdString();
    EXPECT_EQ(removal.summary.deletedOnServer, 1);
    EXPECT_EQ(radicale.send("GET", QStringLiteral("/ann/work/c.ics")).status, 404);
    EXPECT_EQ(eventsIn(mirror).size(), 2);
}

TEST_F(DavSync, AConflictKeepsTheLaterChangeAndTheOtherVersionAsACopy)
{
    ASSERT_EQ(radicale.makeCalendar(QStringLiteral("/ann/work/"), "Work").status, 201);
    ASSERT_EQ(radicale.send("PUT", QStringLiteral("/ann/work/m.ics"), davEvent("m", "Meeting", "LOCATION:Hall\r\n"),
                            "text/calendar").status, 201);
    ASSERT_FALSE(sync(engineFor(QStringLiteral("/ann/work/"))).error);
    const QString mirror = engine->findOrCreateLocalMirror();

    // Both rename it; there the location changes too; the change here is later.
    ASSERT_EQ(radicale.send("PUT", QStringLiteral("/ann/work/m.ics"),
                            davEvent("m", "Meeting (their name)", "LOCATION:Annex\r\n")
                                .replace("DTSTAMP:20261201T120000Z", "DTSTAMP:20261202T120000Z"),
                            "text/calendar").status, 201);
    event(QStringLiteral("m"))->setSummary(QStringLiteral("Meeting (my name)"));
    ASSERT_TRUE(events->saveToArchive());

    const SyncEnd outcome = sync();
    ASSERT_FALSE(outcome.error) << outcome.error.detail.toStdString();
    EXPECT_EQ(outcome.summary.conflictsKept, 1);
    const QByteArray there = serverBody(QStringLiteral("/ann/work/m.ics"));
    EXPECT_TRUE(there.contains("SUMMARY:Meeting (my name)")) << there.constData();
    EXPECT_TRUE(there.contains("LOCATION:Annex")) << there.constData(); // their other field is merged in
    EXPECT_EQ(event(QStringLiteral("m"))->summary(), QStringLiteral("Meeting (my name)"));
    EXPECT_EQ(event(QStringLiteral("m"))->location(), QStringLiteral("Annex"));
    // Their name is not lost: a copy here, which is said, and which stays
    // off the server (other clients would show the meeting twice), also
    // across a start, until it is edited.
    QStringList summaries;
    WBRKEvent *copy = nullptr;
    for (WBRKEvent *each : eventsIn(mirror)) {
        summaries << each->summary();
        if (each->summary().contains(QLatin1String("their name")))
            copy = each;
    }
    EXPECT_EQ(summaries.filter(QStringLiteral("their name")).size(), 1) << summaries.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(outcome.summary.keptCopies, QStringList { QStringLiteral("Meeting (their name) (conflicting copy)") });
    ASSERT_TRUE(copy);
    const QString copyId = copy->uniqueId();
    ASSERT_FALSE(sync().error);
    EXPECT_EQ(serverCount(QStringLiteral("/ann/work/")), 1);
    openStores();
    const SyncEnd started = sync(engineFor(QStringLiteral("/ann/work/")));
    ASSERT_FALSE(started.error) << started.error.detail.toStdString();
    EXPECT_EQ(started.summary.sent, 0);
    EXPECT_EQ(serverCount(QStringLiteral("/ann/work/")), 1);

    ASSERT_TRUE(event(copyId));
    event(copyId)->setLocation(QStringLiteral("Room 2"));
    ASSERT_TRUE(events->saveToArchive());
    const SyncEnd kept = sync();
    ASSERT_FALSE(kept.error) << kept.error.detail.toStdString();
    EXPECT_EQ(kept.summary.sent, 1);
    EXPECT_EQ(serverCount(QStringLiteral("/ann/work/")), 2);
}

TEST_F(DavSync, ARecurringSeriesWithMovedAndCancelledInstancesRoundTrips)
{
    ASSERT_EQ(radicale.makeCalendar(QStringLiteral("/ann/work/"), "Work").status, 201);
    ASSERT_EQ(radicale.send("PUT", QStringLiteral("/ann/work/series.ics"), kDavSeries, "text/calendar").status, 201);
    ASSERT_FALSE(sync(engineFor(QStringLiteral("/ann/work/"))).error);

    // A change of the series here sends the whole series back.
    event(QStringLiteral("series-1"))->setLocation(QStringLiteral("Room 9"));
    ASSERT_TRUE(events->saveToArchive());
    const SyncEnd outcome = sync();
    ASSERT_FALSE(outcome.error) << outcome.error.detail.toStdString();
    ASSERT_EQ(outcome.summary.sent, 1);
    const QByteArray there = serverBody(QStringLiteral("/ann/work/series.ics"));
    EXPECT_TRUE(there.contains("RRULE:FREQ=WEEKLY;COUNT=6")) << there.constData();
    EXPECT_TRUE(there.contains("EXDATE")) << there.constData();
    EXPECT_TRUE(there.contains("20261221T080000Z")) << there.constData();
    EXPECT_TRUE(there.contains("RECURRENCE-ID")) << there.constData();
    EXPECT_TRUE(there.contains("SUMMARY:Weekly review (moved)")) << there.constData();
    EXPECT_TRUE(there.contains("LOCATION:Room 9")) << there.constData();
    EXPECT_EQ(there.count("BEGIN:VEVENT"), 2);

    // Read back by a fresh copy, it is the same series.
    openStores();
    QDir(dir.path()).remove(QStringLiteral("DavSync.sqlite"));
    QFile::remove(dir.filePath(QStringLiteral("Events.coredata")));
    openStores();
    ASSERT_FALSE(sync(engineFor(QStringLiteral("/ann/work/"))).error);
    WBRKEvent *series = event(QStringLiteral("series-1"));
    ASSERT_TRUE(series);
    EXPECT_EQ(series->location(), QStringLiteral("Room 9"));
    ASSERT_EQ(series->recurevents().size(), 1);
    EXPECT_EQ(series->recurevents().first()->summary(), QStringLiteral("Weekly review (moved)"));
    EXPECT_EQ(series->exdates().size(), 1);

    // The other client puts the moved instance back: the copy here follows.
    const QByteArray unmoved = kDavSeries.left(kDavSeries.indexOf("BEGIN:VEVENT\r\nUID:series-1\r\nDTSTAMP:20261201T120000Z\r\nRECURRENCE-ID"))
        + "END:VCALENDAR\r\n";
    ASSERT_EQ(radicale.send("PUT", QStringLiteral("/ann/work/series.ics"), unmoved, "text/calendar").status, 201);
    ASSERT_FALSE(sync().error);
    series = event(QStringLiteral("series-1"));
    ASSERT_TRUE(series);
    EXPECT_TRUE(series->recurevents().isEmpty());
}

// A task series comes whole with its body as an event series does: the
// moved instance the other client puts back is gone here too.
TEST_F(DavSync, ATaskSeriesFollowsItsMovedInstancePutBack)
{
    const QByteArray head = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//Client//EN\r\n"
        "BEGIN:VTODO\r\nUID:chores-1\r\nDTSTAMP:20261201T120000Z\r\nDTSTART;VALUE=DATE:20261207\r\n"
        "DUE;VALUE=DATE:20261207\r\nSUMMARY:Bins\r\nRRULE:FREQ=WEEKLY;COUNT=6\r\nEND:VTODO\r\n";
    const QByteArray moved = "BEGIN:VTODO\r\nUID:chores-1\r\nDTSTAMP:20261201T120000Z\r\n"
        "RECURRENCE-ID;VALUE=DATE:20261214\r\nDTSTART;VALUE=DATE:20261215\r\nDUE;VALUE=DATE:20261215\r\n"
        "SUMMARY:Bins (moved)\r\nEND:VTODO\r\n";
    const QByteArray tail = "END:VCALENDAR\r\n";
    ASSERT_EQ(radicale.makeCalendar(QStringLiteral("/ann/chores/"), "Chores", "VTODO").status, 201);
    ASSERT_EQ(radicale.send("PUT", QStringLiteral("/ann/chores/bins.ics"), head + moved + tail, "text/calendar").status,
              201);
    ASSERT_FALSE(
        sync(engineFor(QStringLiteral("/ann/chores/"), WABDavCollection::Kind::Tasks, QStringLiteral("Chores"))).error);
    WBRKTodo *series = tasks->findSourceTaskWithUniqueId(QStringLiteral("chores-1"));
    ASSERT_TRUE(series);
    ASSERT_EQ(series->recurtodos().size(), 1);
    EXPECT_EQ(series->recurtodos().first()->summary(), QStringLiteral("Bins (moved)"));

    ASSERT_EQ(radicale.send("PUT", QStringLiteral("/ann/chores/bins.ics"), head + tail, "text/calendar").status, 201);
    ASSERT_FALSE(sync().error);
    series = tasks->findSourceTaskWithUniqueId(QStringLiteral("chores-1"));
    ASSERT_TRUE(series);
    EXPECT_TRUE(series->recurtodos().isEmpty());
}

TEST_F(DavSync, AQuitMidSyncLosesNothingAndTheNextSyncEndsInTheSameState)
{
    ASSERT_EQ(radicale.makeCalendar(QStringLiteral("/ann/work/"), "Work").status, 201);
    const int count = 450; // three multiget batches
    fill(QStringLiteral("/ann/work/"), count, "e");

    // The engine goes (the program quits) once the first batch is in.
    WABDavSyncEngine &first = engineFor(QStringLiteral("/ann/work/"));
    bool quit = false;
    QObject::connect(&first, &WABDavSyncEngine::progress, [&](int done, int) {
        if (done > 0 && !quit) {
            quit = true;
            QMetaObject::invokeMethod(qApp, [this] { engine.reset(); }, Qt::QueuedConnection);
        }
    });
    ASSERT_TRUE(first.start());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !engine; }, 120000));
    openStores();
    const QString mirror = engineFor(QStringLiteral("/ann/work/")).findOrCreateLocalMirror();
    const int before = int(eventsIn(mirror).size());
    EXPECT_GT(before, 0);
    EXPECT_LT(before, count);

    const SyncEnd rest = sync();
    ASSERT_FALSE(rest.error) << rest.error.detail.toStdString();
    QSet<QString> ids;
    for (WBRKEvent *each : eventsIn(mirror))
        ids.insert(each->uniqueId());
    EXPECT_EQ(eventsIn(mirror).size(), count); // each once
    EXPECT_EQ(ids.size(), count);
    EXPECT_EQ(rest.summary.sent, 0); // nothing here was mistaken for a new record
    EXPECT_EQ(serverCount(QStringLiteral("/ann/work/")), count);
}

TEST_F(DavSync, AChangeMadeOfflineIsQueuedAndSentWhenTheServerIsBack)
{
    ASSERT_EQ(radicale.makeCalendar(QStringLiteral("/ann/work/"), "Work").status, 201);
    ASSERT_EQ(radicale.send("PUT", QStringLiteral("/ann/work/a.ics"), davEvent("a", "Before"), "text/calendar").status, 201);
    ASSERT_FALSE(sync(engineFor(QStringLiteral("/ann/work/"))).error);

    radicale.stop();
    event(QStringLiteral("a"))->setSummary(QStringLiteral("Changed offline"));
    ASSERT_TRUE(events->saveToArchive());
    const SyncEnd offline = sync();
    EXPECT_EQ(offline.error.kind, WABDavSyncError::Kind::ServerGone) << offline.error.detail.toStdString();
    EXPECT_FALSE(offline.error.message.isEmpty());
    EXPECT_EQ(engine->pendingLocalChanges(), 1);

    // The program quits and starts again; then the server is back.
    openStores();
    ASSERT_TRUE(radicale.start().isEmpty());
    WABDavSyncEngine &later = engineFor(QStringLiteral("/ann/work/"));
    EXPECT_EQ(later.pendingLocalChanges(), 1);
    const SyncEnd back = sync();
    ASSERT_FALSE(back.error) << back.error.detail.toStdString();
    EXPECT_EQ(back.summary.sent, 1);
    EXPECT_EQ(later.pendingLocalChanges(), 0);
    EXPECT_TRUE(serverBody(QStringLiteral("/ann/work/a.ics")).contains("SUMMARY:Changed offline"));
}

TEST_F(DavSync, AWrongPasswordOrARefusedCertificateSaysSo)
{
    ASSERT_EQ(radicale.makeCalendar(QStringLiteral("/ann/work/"), "Work").status, 201);
    session->setPassword(QStringLiteral("not the password"));
    const SyncEnd wrong = sync(engineFor(QStringLiteral("/ann/work/")));
    EXPECT_EQ(wrong.error.kind, WABDavSyncError::Kind::WrongPassword) << wrong.error.detail.toStdString();
    EXPECT_TRUE(wrong.error.message.contains(QLatin1String("password")));

    // A server whose certificate nobody vouches for.
    const QString key = dir.filePath(QStringLiteral("self.key")), certificate = dir.filePath(QStringLiteral("self.crt"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"), { QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                                               QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-subj"),
                                               QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-days"), QStringLiteral("1"),
                                               QStringLiteral("-keyout"), key, QStringLiteral("-out"), certificate });
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
        GTEST_SKIP() << "openssl could not make a certificate";
    class TlsServer : public QTcpServer
    {
    public:
        QSslConfiguration configuration;
    protected:
        void incomingConnection(qintptr descriptor) override
        {
            auto *socket = new QSslSocket(this);
            socket->setSocketDescriptor(descriptor);
            socket->setSslConfiguration(configuration);
            socket->startServerEncryption();
        }
    } server;
    QFile keyFile(key), certificateFile(certificate);
    ASSERT_TRUE(keyFile.open(QIODevice::ReadOnly) && certificateFile.open(QIODevice::ReadOnly));
    server.configuration = QSslConfiguration::defaultConfiguration();
    server.configuration.setLocalCertificate(QSslCertificate(certificateFile.readAll()));
    server.configuration.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    session = WDVKSession::initWithHostURL(QUrl(QStringLiteral("https://127.0.0.1:%1/").arg(server.serverPort())),
                                           QStringLiteral("ann"), QStringLiteral("secret"));
    const SyncEnd refused = sync(engineFor(QStringLiteral("/ann/work/")));
    EXPECT_EQ(refused.error.kind, WABDavSyncError::Kind::CertificateRefused) << refused.error.detail.toStdString();
    EXPECT_TRUE(refused.error.message.contains(QLatin1String("certificate")));
}

// The requests of a sync follow the changes, not the size of the calendar.
TEST_F(DavSync, ASyncAfterTenChangesSendsTheSameRequestsWhateverTheCalendarsSize)
{
    QList<int> requests;
    for (const int size : { 20, 10000 }) {
        SCOPED_TRACE(size);
        const QString path = QStringLiteral("/ann/cal%1/").arg(size);
        ASSERT_EQ(radicale.makeCalendar(path, "Big").status, 201);
        fill(path, size, QByteArray::number(size) + "-");
        // The server reads the files it was given once, before the first
        // sync (its first reading of thousands can outlast a request's
        // patience on a busy machine).
        ASSERT_EQ(radicale.send("PROPFIND", path, "<?xml version=\"1.0\"?><propfind xmlns=\"DAV:\"><prop><getetag/></prop></propfind>",
                                "application/xml", { { "Depth", "1" } }, 600000).status, 207);
        // Its first change list of a collection writes a history entry per
        // resource, which can outlast the client's patience too: done once
        // here (the engine's own first sync starts from no token all the same).
        ASSERT_EQ(radicale.send("REPORT", path, "<?xml version=\"1.0\"?><sync-collection xmlns=\"DAV:\"><sync-token/>"
                                "<sync-level>1</sync-level><prop><getetag/></prop></sync-collection>",
                                "application/xml", {}, 600000).status, 207);
        const SyncEnd first = sync(engineFor(path));
        ASSERT_FALSE(first.error) << first.error.message.toStdString() << " " << first.error.detail.toStdString();
        ASSERT_EQ(eventsIn(engine->findOrCreateLocalMirror()).size(), size);
        // The reports the collection offers, sync-collection, the multigets.
        EXPECT_EQ(first.summary.requests, 1 + 1 + (size + 199) / 200);
        // Five changes there, five here.
        for (int i = 0; i < 5; ++i)
            ASSERT_EQ(radicale.send("PUT", path + QStringLiteral("e%1.ics").arg(i),
                                    davEvent(QByteArray::number(size) + "-" + QByteArray::number(i), "Changed there"),
                                    "text/calendar").status, 201);
        for (int i = 5; i < 10; ++i)
            event(QStringLiteral("%1-%2").arg(size).arg(i))->setSummary(QStringLiteral("Changed here"));
        ASSERT_TRUE(events->saveToArchive());
        const SyncEnd outcome = sync();
        ASSERT_FALSE(outcome.error) << outcome.error.detail.toStdString();
        EXPECT_EQ(outcome.summary.received, 5);
        EXPECT_EQ(outcome.summary.sent, 5);
        requests.append(outcome.summary.requests);
    }
    EXPECT_EQ(requests[0], requests[1]);
    EXPECT_EQ(requests[0], 1 + 1 + 1 + 5); // the collection's state, sync-collection, one multiget, five writes
}

// Contacts changed on both sides: what only one side changed is merged, and
// a property both changed goes to the later change with the other version
// kept as a copy in the group, which the next sync sends too.
TEST_F(DavSync, AContactChangedOnBothSidesKeepsTheLaterChangeAndACopyOfTheOther)
{
    const struct
    {
        const char *name;
        QByteArray theirTime; // REV of the server's change; the change here is made now
        bool mineWins;
    } cases[] = {
        { "the change here is later", "20261202T120000Z", true },
        { "the server's change is later", "20991231T120000Z", false },
    };
    int round = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QStringLiteral("/ann/people%1/").arg(++round);
        ASSERT_EQ(radicale.makeAddressBook(path, "People").status, 201);
        const auto card = [](const QByteArray &first, const QByteArray &email, const QByteArray &rev) {
            return "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:kim\r\nFN:" + first + " Rowe\r\nN:Rowe;" + first
                + ";;;\r\nEMAIL;TYPE=INTERNET:" + email + "\r\nREV:" + rev + "\r\nEND:VCARD\r\n";
        };
        ASSERT_EQ(radicale.send("PUT", path + QStringLiteral("kim.vcf"), card("Kim", "kim@example.org", "20261201T120000Z"),
                                "text/vcard").status, 201);
        ASSERT_FALSE(sync(engineFor(path, WABDavCollection::Kind::Contacts, QStringLiteral("People"))).error);
        const auto group = std::dynamic_pointer_cast<platform::ABGroup>(book->recordForUniqueId(engine->findOrCreateLocalMirror()));
        ASSERT_TRUE(group);
        ASSERT_EQ(group->members().size(), 1);

        // There: a new first name and a new address. Here: another first name.
        ASSERT_EQ(radicale.send("PUT", path + QStringLiteral("kim.vcf"), card("Kimberly", "kim@work.example.org", c.theirTime),
                                "text/vcard").status, 201);
        group->members().first()->setValueForProperty(QStringLiteral("Kim-Lee"), platform::kABFirstNameProperty);
        ASSERT_TRUE(book->save());

        const SyncEnd outcome = sync();
        ASSERT_FALSE(outcome.error) << outcome.error.detail.toStdString();
        EXPECT_EQ(outcome.summary.conflictsKept, 1);
        const QByteArray winner = c.mineWins ? "Kim-Lee" : "Kimberly", loser = c.mineWins ? "Kimberly" : "Kim-Lee";
        const QByteArray there = serverBody(path + QStringLiteral("kim.vcf"));
        EXPECT_TRUE(there.contains("N:Rowe;" + winner + ";")) << there.constData();
        EXPECT_TRUE(there.contains("kim@work.example.org")) << there.constData(); // their other change merged in
        QStringList firstNames;
        for (const platform::ABPersonPtr &person : group->members())
            firstNames << person->valueForProperty(platform::kABFirstNameProperty).toString();
        firstNames.sort();
        QStringList expected { QString::fromUtf8(winner), QString::fromUtf8(loser) };
        expected.sort();
        EXPECT_EQ(firstNames, expected);

        // The copy stays here: the next sync sends nothing.
        const SyncEnd next = sync();
        ASSERT_FALSE(next.error) << next.error.detail.toStdString();
        EXPECT_EQ(next.summary.sent, 0);
        EXPECT_EQ(serverCount(path), 1);
    }
}

// The mirror's name and colour changed here are sent to the server; one
// changed there later is taken, and an account that has not looked at the
// server again does not undo the change made here.
TEST_F(DavSync, ANameAndColourChangedHereReachTheServerAndItsLaterOnesComeBack)
{
    ASSERT_EQ(radicale.makeCalendar(QStringLiteral("/ann/work/"), "Work").status, 201);
    ASSERT_FALSE(sync(engineFor(QStringLiteral("/ann/work/"))).error);
    const QString mirror = engine->findOrCreateLocalMirror();
    WABCategory *category = categories->categoryForUniqueId(mirror);
    ASSERT_TRUE(category);
    category->setName(QStringLiteral("Work & play"));
    category->setColor(QColor(0x11, 0x88, 0x44));
    ASSERT_TRUE(categories->save());

    const SyncEnd renamed = sync();
    ASSERT_FALSE(renamed.error) << renamed.error.detail.toStdString();
    EXPECT_EQ(renamed.summary.requests, 2); // the collection's state (unchanged there) and the new name
    const QByteArray look = serverLook(QStringLiteral("/ann/work/"));
    EXPECT_TRUE(look.contains("Work &amp; play")) << look.constData();
    EXPECT_TRUE(look.contains("#118844")) << look.constData();

    // The account still knows the old name: what was made here stays, and
    // is not sent again.
    const SyncEnd again = sync(engineFor(QStringLiteral("/ann/work/"), WABDavCollection::Kind::Events, QStringLiteral("Work")));
    ASSERT_FALSE(again.error);
    EXPECT_EQ(again.summary.requests, 1);
    EXPECT_EQ(categories->categoryForUniqueId(mirror)->name(), QStringLiteral("Work & play"));

    // Renamed and recoloured there since, by another client: the next sync
    // reads the collection's look and brings it here, with one request.
    ASSERT_EQ(radicale.send("PROPPATCH", QStringLiteral("/ann/work/"),
                            "<?xml version=\"1.0\"?><D:propertyupdate xmlns:D=\"DAV:\" "
                            "xmlns:I=\"http://apple.com/ns/ical/\"><D:set><D:prop><D:displayname>Office</D:displayname>"
                            "<I:calendar-color>#2A7AE2FF</I:calendar-color></D:prop></D:set></D:propertyupdate>",
                            "application/xml").status,
              207);
    QList<WABDavCollection> announced;
    QObject::connect(engine.get(), &WABDavSyncEngine::collectionChanged,
                     [&announced](const WABDavCollection &collection) { announced.append(collection); });
    const SyncEnd looked = sync();
    ASSERT_FALSE(looked.error) << looked.error.detail.toStdString();
    EXPECT_EQ(looked.summary.requests, 1);
    EXPECT_EQ(categories->categoryForUniqueId(mirror)->name(), QStringLiteral("Office"));
    EXPECT_EQ(categories->categoryForUniqueId(mirror)->color().rgb(), QColor(0x2a, 0x7a, 0xe2).rgb());
    ASSERT_EQ(announced.size(), 1);
    EXPECT_EQ(announced.first().displayName, QStringLiteral("Office"));
    EXPECT_EQ(engine->collection().color.rgb(), QColor(0x2a, 0x7a, 0xe2).rgb());
    // Nothing goes back: the look came from there.
    EXPECT_EQ(sync().summary.requests, 1);
    EXPECT_TRUE(serverLook(QStringLiteral("/ann/work/")).contains("Office"));

    // An address book's group: its name.
    ASSERT_EQ(radicale.makeAddressBook(QStringLiteral("/ann/people/"), "People").status, 201);
    ASSERT_FALSE(sync(engineFor(QStringLiteral("/ann/people/"), WABDavCollection::Kind::Contacts, QStringLiteral("People"))).error);
    const auto group = std::dynamic_pointer_cast<platform::ABGroup>(book->recordForUniqueId(engine->findOrCreateLocalMirror()));
    ASSERT_TRUE(group);
    group->setValueForProperty(QStringLiteral("Friends"), platform::kABGroupNameProperty);
    ASSERT_TRUE(book->save());
    ASSERT_FALSE(sync().error);
    EXPECT_TRUE(serverLook(QStringLiteral("/ann/people/")).contains("<displayname>Friends</displayname>"))
        << serverLook(QStringLiteral("/ann/people/")).constData();
}

// A local change is known from the save that made it: an event moved into
// the synced calendar is sent, one moved out of it is removed there, and a
// removed moved instance sends its series again.
TEST_F(DavSync, EventsMovedInAndOutOfTheCalendarAndARemovedMovedInstanceReachTheServer)
{
    ASSERT_EQ(radicale.makeCalendar(QStringLiteral("/ann/work/"), "Work").status, 201);
    ASSERT_EQ(radicale.send("PUT", QStringLiteral("/ann/work/leaves.ics"), davEvent("leaves", "Leaves"), "text/calendar").status, 201);
    ASSERT_EQ(radicale.send("PUT", QStringLiteral("/ann/work/series.ics"), kDavSeries, "text/calendar").status, 201);
    ASSERT_FALSE(sync(engineFor(QStringLiteral("/ann/work/"))).error);
    const QString mirror = engine->findOrCreateLocalMirror();
    WABCategory *home = categories->createCategoryWithName(QStringLiteral("Home"), Qt::red, WABCategory::eventCategoryType);
    ASSERT_TRUE(home && categories->save());

    newEvent(*events, QStringLiteral("joins"), QStringLiteral("Joins"), home->uniqueId());
    ASSERT_TRUE(events->saveToArchive());
    EXPECT_EQ(engine->pendingLocalChanges(), 0) << "an event of another calendar is none of this one's business";

    event(QStringLiteral("joins"))->setPrimaryCategoryId(mirror);
    event(QStringLiteral("leaves"))->setPrimaryCategoryId(home->uniqueId());
    WBRKEvent *series = event(QStringLiteral("series-1"));
    ASSERT_EQ(series->recurevents().size(), 1);
    events->managedObjectContext()->deleteObject(series->recurevents().first());
    ASSERT_TRUE(events->saveToArchive());
    EXPECT_EQ(engine->pendingLocalChanges(), 3); // the one that joined, the one that left, the series

    const SyncEnd outcome = sync();
    ASSERT_FALSE(outcome.error) << outcome.error.detail.toStdString();
    EXPECT_EQ(outcome.summary.sent, 2);
    EXPECT_EQ(outcome.summary.deletedOnServer, 1);
    EXPECT_TRUE(serverBody(QStringLiteral("/ann/work/joins.ics")).contains("SUMMARY:Joins"));
    EXPECT_EQ(radicale.send("GET", QStringLiteral("/ann/work/leaves.ics")).status, 404);
    EXPECT_EQ(event(QStringLiteral("leaves"))->primaryCategoryId(), home->uniqueId()) << "kept here, in its new calendar";
    // The server's copy of the series was written by another client, so it
    // differs in form from what this program writes: the removal still wins.
    const QByteArray seriesThere = serverBody(QStringLiteral("/ann/work/series.ics"));
    EXPECT_TRUE(seriesThere.contains("RRULE:FREQ=WEEKLY;COUNT=6")) << seriesThere.constData();
    EXPECT_FALSE(seriesThere.contains("RECURRENCE-ID")) << seriesThere.constData();
    EXPECT_FALSE(seriesThere.contains("(moved)")) << seriesThere.constData();

    // And the next sync does not bring it back.
    ASSERT_FALSE(sync().error);
    ASSERT_TRUE(event(QStringLiteral("series-1")));
    EXPECT_TRUE(event(QStringLiteral("series-1"))->recurevents().isEmpty());
}

// Changes another process saves to the stores (the helper's quick entry, an
// importer) never pass through this process's saves: an engine finds those
// saved while it was not there when it first syncs, and a contact change
// read back from the shared address book file while it runs.
TEST_F(DavSync, ChangesSavedByAnotherProcessReachTheServer)
{
    ASSERT_EQ(radicale.makeCalendar(QStringLiteral("/ann/work/"), "Work").status, 201);
    for (const char *uid : { "edited", "removed", "untouched" })
        ASSERT_EQ(radicale.send("PUT", QStringLiteral("/ann/work/%1.ics").arg(QLatin1String(uid)), davEvent(uid, uid),
                                "text/calendar").status, 201);
    ASSERT_FALSE(sync(engineFor(QStringLiteral("/ann/work/"))).error);
    const QString mirror = engine->findOrCreateLocalMirror();

    // The program is gone; another process writes the event file.
    engine.reset();
    events.reset();
    {
        WBRKEventManager other(dir.filePath(QStringLiteral("Events.coredata")), WBRKDayWindows::noExpansion());
        other.findSourceEventWithUniqueId(QStringLiteral("edited"))->setSummary(QStringLiteral("Edited elsewhere"));
        other.managedObjectContext()->deleteObject(other.findSourceEventWithUniqueId(QStringLiteral("removed")));
        newEvent(other, QStringLiteral("added"), QStringLiteral("Added elsewhere"), mirror);
        ASSERT_TRUE(other.saveToArchive());
    }
    openStores();
    engineFor(QStringLiteral("/ann/work/"));
    EXPECT_EQ(engine->pendingLocalChanges(), 3);
    const SyncEnd outcome = sync();
    ASSERT_FALSE(outcome.error) << outcome.error.detail.toStdString();
    EXPECT_EQ(outcome.summary.sent, 2);
    EXPECT_EQ(outcome.summary.deletedOnServer, 1);
    EXPECT_TRUE(serverBody(QStringLiteral("/ann/work/edited.ics")).contains("SUMMARY:Edited elsewhere"));
    EXPECT_EQ(radicale.send("GET", QStringLiteral("/ann/work/removed.ics")).status, 404);
    EXPECT_TRUE(serverBody(QStringLiteral("/ann/work/added.ics")).contains("SUMMARY:Added elsewhere"));
    // Found once: the next start has nothing more to send.
    openStores();
    engineFor(QStringLiteral("/ann/work/"));
    EXPECT_EQ(engine->pendingLocalChanges(), 0);
    EXPECT_EQ(sync().summary.sent, 0);

    // Contacts, while the engine runs: the book reads the other process's
    // save back from the shared file.
    ASSERT_EQ(radicale.makeAddressBook(QStringLiteral("/ann/people/"), "People").status, 201);
    ASSERT_EQ(radicale.send("PUT", QStringLiteral("/ann/people/kim.vcf"), davCard("kim", "Kim"), "text/vcard").status, 201);
    ASSERT_FALSE(sync(engineFor(QStringLiteral("/ann/people/"), WABDavCollection::Kind::Contacts, QStringLiteral("People"))).error);
    const QString group = engine->findOrCreateLocalMirror();
    {
        platform::ABAddressBook other(dir.filePath(QStringLiteral("AddressBook.sqlite")));
        const auto people = std::dynamic_pointer_cast<platform::ABGroup>(other.recordForUniqueId(group));
        ASSERT_TRUE(people);
        ASSERT_EQ(people->members().size(), 1);
        people->members().first()->setValueForProperty(QStringLiteral("Kimberly"), platform::kABFirstNameProperty);
        platform::ABPersonPtr lou = platform::ABPerson::create();
        lou->setValueForProperty(QStringLiteral("Lou"), platform::kABFirstNameProperty);
        ASSERT_TRUE(other.addRecord(lou));
        ASSERT_TRUE(people->addMember(lou));
        ASSERT_TRUE(other.save());
    }
    book->checkForExternalChanges();
    EXPECT_EQ(engine->pendingLocalChanges(), 2);
    const SyncEnd people = sync();
    ASSERT_FALSE(people.error) << people.error.detail.toStdString();
    EXPECT_EQ(people.summary.sent, 2);
    EXPECT_TRUE(serverBody(QStringLiteral("/ann/people/kim.vcf")).contains("Kimberly"));
    EXPECT_EQ(serverCount(QStringLiteral("/ann/people/")), 2);
}

// A calendar linked for the first time takes the category of its name that
// records are already filed under (and gives it the server's colour) rather
// than making a second one; a category another collection mirrors is not
// taken again.
TEST_F(DavSync, ACalendarTakesTheCategoryOfItsNameUnlessAnotherCollectionHasIt)
{
    WABCategory *home = categories->createCategoryWithName(QStringLiteral("Home"), Qt::red, WABCategory::eventCategoryType);
    ASSERT_TRUE(home && categories->save());
    const QString homeId = home->uniqueId();
    newEvent(*events, QStringLiteral("filed"), QStringLiteral("Filed here"), homeId);
    ASSERT_TRUE(events->saveToArchive());

    ASSERT_EQ(radicale.makeCalendar(QStringLiteral("/ann/home/"), "Home").status, 201);
    const SyncEnd first = sync(engineFor(QStringLiteral("/ann/home/"), WABDavCollection::Kind::Events, QStringLiteral("Home")));
    ASSERT_FALSE(first.error) << first.error.detail.toStdString();
    EXPECT_EQ(engine->findOrCreateLocalMirror(), homeId);
    EXPECT_EQ(categories->categoryForUniqueId(homeId)->color().rgb(), QColor(0x2a, 0x7a, 0xe2).rgb());
    EXPECT_EQ(first.summary.sent, 1);
    EXPECT_TRUE(serverBody(QStringLiteral("/ann/home/filed.ics")).contains("SUMMARY:Filed here"));

    ASSERT_EQ(radicale.makeCalendar(QStringLiteral("/ann/home2/"), "Home").status, 201);
    ASSERT_FALSE(sync(engineFor(QStringLiteral("/ann/home2/"), WABDavCollection::Kind::Events, QStringLiteral("Home"))).error);
    const QString second = engine->findOrCreateLocalMirror();
    EXPECT_FALSE(second.isEmpty());
    EXPECT_NE(second, homeId);
    EXPECT_EQ(serverCount(QStringLiteral("/ann/home2/")), 0) << "the first calendar's records stay in the first";
}

// A server may have to read every member of a collection to answer for its
// ctag or sync-token, so a sync asks only for the one it goes by. Three small
// servers of two events: one lists sync-collection among its reports, one
// gives a sync-token without listing it, one offers only a ctag. Each first
// sync takes both events the way the server allows; a second sync with
// nothing changed asks one question; a third finds the one event changed
// there.
TEST_F(DavSync, EachSyncAsksOnlyForTheVersionItGoesBy)
{
    const struct
    {
        const char *server;
        bool listsReport;
        bool givesToken;
        QByteArrayList first;
        QByteArrayList unchanged;
        QByteArrayList changed;
    } cases[] = {
        { "lists sync-collection", true, true,
          { "PROPFIND 0 reports", "REPORT sync-collection", "REPORT calendar-multiget 2" },
          { "PROPFIND 0 sync-token" },
          { "PROPFIND 0 sync-token", "REPORT sync-collection", "REPORT calendar-multiget 1" } },
        { "gives a sync-token without listing the report", false, true,
          { "PROPFIND 0 reports", "PROPFIND 0 getctag sync-token", "REPORT sync-collection", "REPORT calendar-multiget 2" },
          { "PROPFIND 0 sync-token" },
          { "PROPFIND 0 sync-token", "REPORT sync-collection", "REPORT calendar-multiget 1" } },
        { "offers only a ctag", false, false,
          { "PROPFIND 0 reports", "PROPFIND 0 getctag sync-token", "PROPFIND 1", "REPORT calendar-multiget 2" },
          { "PROPFIND 0 getctag sync-token" },
          { "PROPFIND 0 getctag sync-token", "PROPFIND 1", "REPORT calendar-multiget 1" } },
    };
    int number = 0;
    for (const auto &server : cases) {
        SCOPED_TRACE(server.server);
        const QByteArray uid = "fake" + QByteArray::number(++number) + "-";
        struct Item
        {
            QByteArray href, etag, body;
        };
        QList<Item> items { { "/cal/a.ics", "\"a1\"", davEvent(uid + "a", "Alpha") },
                            { "/cal/b.ics", "\"b1\"", davEvent(uid + "b", "Beta") } };
        int version = 1;
        QByteArrayList asked;
        const QByteArray head = "<?xml version=\"1.0\"?><d:multistatus xmlns:d=\"DAV:\" "
                                "xmlns:c=\"urn:ietf:params:xml:ns:caldav\" xmlns:cs=\"http://calendarserver.org/ns/\">";
        const auto response = [](const QByteArray &href, const QByteArray &properties) {
            return "<d:response><d:href>" + href + "</d:href><d:propstat><d:prop>" + properties
                + "</d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>";
        };
        const QByteArray token = "http://fake.example/sync/";
        FakeDavServer fake([&](const RecordedRequest &request) -> CannedReply {
            const QByteArray depth = request.headers.value("depth");
            QByteArray answer = head;
            if (request.method == "PROPFIND" && depth == "0") {
                QByteArray said = "PROPFIND 0";
                QByteArray properties = "<d:displayname>Work</d:displayname>";
                if (request.body.contains("supported-report-set")) {
                    said += " reports";
                    if (server.listsReport)
                        properties += "<d:supported-report-set><d:supported-report><d:report><d:sync-collection/>"
                                      "</d:report></d:supported-report></d:supported-report-set>";
                }
                if (request.body.contains("getctag")) {
                    said += " getctag";
                    properties += "<cs:getctag>c" + QByteArray::number(version) + "</cs:getctag>";
                }
                if (request.body.contains("sync-token")) {
                    said += " sync-token";
                    if (server.givesToken)
                        properties += "<d:sync-token>" + token + QByteArray::number(version) + "</d:sync-token>";
                }
                asked.append(said);
                answer += response("/cal/", properties);
            } else if (request.method == "PROPFIND") {
                asked.append("PROPFIND " + depth);
                answer += response("/cal/", "<d:resourcetype><d:collection/><c:calendar/></d:resourcetype>");
                for (const Item &item : std::as_const(items))
                    answer += response(item.href, "<d:getetag>" + item.etag + "</d:getetag>");
            } else if (request.body.contains("sync-collection")) {
                asked.append("REPORT sync-collection");
                if (!server.givesToken)
                    return { 403, {}, {} };
                for (const Item &item : std::as_const(items))
                    answer += response(item.href, "<d:getetag>" + item.etag + "</d:getetag>");
                answer += "<d:sync-token>" + token + QByteArray::number(version) + "</d:sync-token>";
            } else if (request.body.contains("calendar-multiget")) {
                int count = 0;
                for (const Item &item : std::as_const(items)) {
                    if (!request.body.contains("<d:href>" + item.href + "</d:href>"))
                        continue;
                    ++count;
                    answer += response(item.href, "<d:getetag>" + item.etag + "</d:getetag><c:calendar-data>"
                                                      + item.body + "</c:calendar-data>");
                }
                asked.append("REPORT calendar-multiget " + QByteArray::number(count));
            } else {
                asked.append(request.method);
                return { 405, {}, {} };
            }
            return FakeDavServer::multistatus(answer + "</d:multistatus>");
        });
        ASSERT_TRUE(fake.isListening());
        session = WDVKSession::initWithHostURL(fake.url(), QStringLiteral("ann"), QStringLiteral("secret"));
        engineFor(QStringLiteral("/cal/"));
        const auto said = [&asked] { return asked.join(" | ").toStdString(); };
        const auto summaries = [&] {
            QStringList found;
            for (WBRKEvent *event : eventsIn(engine->findOrCreateLocalMirror()))
                found.append(event->summary());
            found.sort();
            return found;
        };

        SyncEnd outcome = sync();
        ASSERT_FALSE(outcome.error) << outcome.error.detail.toStdString();
        EXPECT_EQ(said(), server.first.join(" | ").toStdString());
        EXPECT_EQ(summaries(), QStringList({ QStringLiteral("Alpha"), QStringLiteral("Beta") }));

        asked.clear();
        outcome = sync();
        ASSERT_FALSE(outcome.error) << outcome.error.detail.toStdString();
        EXPECT_EQ(said(), server.unchanged.join(" | ").toStdString());
        EXPECT_EQ(outcome.summary.received, 0);

        items[1] = { "/cal/b.ics", "\"b2\"", davEvent(uid + "b", "Beta changed") };
        ++version;
        asked.clear();
        outcome = sync();
        ASSERT_FALSE(outcome.error) << outcome.error.detail.toStdString();
        EXPECT_EQ(said(), server.changed.join(" | ").toStdString());
        EXPECT_EQ(outcome.summary.received, 1);
        EXPECT_EQ(summaries(), QStringList({ QStringLiteral("Alpha"), QStringLiteral("Beta changed") }));
        engine.reset();
    }
}
