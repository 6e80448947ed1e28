// Sync against a server that takes only valid iCalendar and vCard bodies and
// says so the way strict servers do: a refusal as a status or inside a 207
// multi-status, a failure of its own as a 5xx, a password asked for with
// Basic or Digest authentication.

#include "DavSyncFixture.h"
#include "StrictDavServer.h"

#include <QBuffer>
#include <QImage>

namespace {

const QString kCalendar = QStringLiteral("/ann/work/");
const QString kTasks = QStringLiteral("/ann/chores/");
const QString kPeople = QStringLiteral("/ann/people/");

// A small picture, as PNG bytes.
QByteArray png(QRgb color)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class StrictSync : public DavStoresFixture
{
protected:
    void SetUp() override
    {
        DavStoresFixture::SetUp();
        ASSERT_TRUE(server.isListening());
        server.addCalendar(kCalendar, "Work");
        server.addCalendar(kTasks, "Chores");
        server.addAddressBook(kPeople, "People");
        session = WDVKSession::initWithHostURL(server.url(), QStringLiteral("ann"), QStringLiteral("secret"));
    }

    void TearDown() override
    {
        // Whatever the sync wrote is a valid resource, taken or not.
        for (const auto &[href, body] : server.written()) {
            SCOPED_TRACE(href.toStdString());
            const QStringList problems = href.endsWith(QLatin1String(".vcf")) ? vCardProblems(body)
                                                                              : calendarResourceProblems(body);
            EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString() << "\n"
                                            << body.constData();
        }
        DavStoresFixture::TearDown();
    }

    WBRKTodo *newTask(const QString &uid, const QString &summary, const QString &list)
    {
        auto *made = tasks->managedObjectContext()->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
        tasks->managedObjectContext()->assignObjectToPersistentStore(made, tasks->primaryStore());
        made->setUniqueId(uid);
        made->setSummary(summary);
        made->setDue(QDateTime(QDate(2026, 12, 30), QTime(17, 0), Qt::UTC));
        made->setPrimaryCategoryId(list);
        return made;
    }

    StrictDavServer server;
};

// Events and tasks made here are written as calendar object resources of
// their own: no METHOD, no calendar file's name, UTC times without a zone,
// a zone's times with its definition, valid stamps. A server that checks
// takes them, however it would have said no.
TEST_F(StrictSync, WhatTheSyncWritesIsTakenByAStrictServer)
{
    const struct
    {
        const char *name;
        StrictDavServer::Refusal refusal;
    } servers[] = {
        { "refuses with a status", StrictDavServer::Refusal::Status },
        { "refuses inside a multi-status", StrictDavServer::Refusal::MultiStatus },
    };
    for (const auto &s : servers) {
        SCOPED_TRACE(s.name);
        openStores();
        server.setRefusal(s.refusal);
        const QByteArray round = s.refusal == StrictDavServer::Refusal::Status ? "s-" : "m-";

        const QString calendar = engineFor(kCalendar).findOrCreateLocalMirror();
        newEvent(*events, QString::fromLatin1(round + "utc"), QStringLiteral("In UTC"), calendar);
        WBRKEvent *named = newEvent(*events, QString::fromLatin1(round + "etc-utc"), QStringLiteral("Named UTC"), calendar);
        named->setDtstartTimezone(QStringLiteral("Etc/UTC"));
        named->setDtendTimezone(QStringLiteral("Etc/UTC"));
        WBRKEvent *berlin = newEvent(*events, QString::fromLatin1(round + "berlin"), QStringLiteral("In Berlin"), calendar);
        berlin->setDtstart(QDateTime(QDate(2026, 12, 16), QTime(10, 0), QTimeZone("Europe/Berlin")));
        berlin->setDtend(QDateTime(QDate(2026, 12, 16), QTime(11, 0), QTimeZone("Europe/Berlin")));
        berlin->setDtstartTimezone(QStringLiteral("Europe/Berlin"));
        berlin->setDtendTimezone(QStringLiteral("Europe/Berlin"));
        ASSERT_TRUE(events->saveToArchive());
        const SyncEnd eventsSent = sync();
        EXPECT_FALSE(eventsSent.error) << eventsSent.error.message.toStdString() << " " << eventsSent.error.detail.toStdString();
        EXPECT_EQ(eventsSent.summary.sent, 3);

        const QString list = engineFor(kTasks, WABDavCollection::Kind::Tasks, QStringLiteral("Chores")).findOrCreateLocalMirror();
        newTask(QString::fromLatin1(round + "task"), QStringLiteral("File the report"), list);
        ASSERT_TRUE(tasks->saveToArchive());
        const SyncEnd tasksSent = sync();
        EXPECT_FALSE(tasksSent.error) << tasksSent.error.message.toStdString() << " " << tasksSent.error.detail.toStdString();
        EXPECT_EQ(tasksSent.summary.sent, 1);
        EXPECT_EQ(engine->pendingLocalChanges(), 0);

        EXPECT_TRUE(server.refused().isEmpty()) << server.refused().join(QLatin1Char('\n')).toStdString();
        for (const char *uid : { "utc", "etc-utc", "berlin" })
            EXPECT_FALSE(server.body(kCalendar + QString::fromLatin1(round + uid) + QStringLiteral(".ics")).isEmpty()) << uid;
        EXPECT_FALSE(server.body(kTasks + QString::fromLatin1(round) + QStringLiteral("task.ics")).isEmpty());
        for (const auto &[href, body] : server.written()) {
            EXPECT_FALSE(body.contains("X-WR-CALNAME")) << body.constData();
            EXPECT_FALSE(body.contains("METHOD:")) << body.constData();
        }
    }
}

// A write the server does not confirm is no write: the change stays queued,
// the sync says what happened, and the next sync sends it.
TEST_F(StrictSync, AWriteTheServerDoesNotConfirmStaysQueuedAndIsSentAgain)
{
    const struct
    {
        const char *name;
        int status;
        WABDavSyncError::Kind kind;
        const char *said;
    } cases[] = {
        { "a multi-status whose response says 400", 207, WABDavSyncError::Kind::ChangeRefused, "did not take" },
        { "400", 400, WABDavSyncError::Kind::ChangeRefused, "did not take" },
        { "500", 500, WABDavSyncError::Kind::ServerFailed, "500" },
    };
    const QString calendar = engineFor(kCalendar).findOrCreateLocalMirror();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString uid = QStringLiteral("refused-%1").arg(c.status);
        newEvent(*events, uid, QStringLiteral("Refused first"), calendar);
        ASSERT_TRUE(events->saveToArchive());

        server.setWriteStatus(c.status);
        const SyncEnd refused = sync();
        EXPECT_EQ(refused.error.kind, c.kind) << refused.error.message.toStdString() << " " << refused.error.detail.toStdString();
        EXPECT_TRUE(refused.error.message.contains(QLatin1String(c.said))) << refused.error.message.toStdString();
        EXPECT_EQ(refused.summary.sent, 0);
        EXPECT_EQ(engine->pendingLocalChanges(), 1);
        EXPECT_TRUE(server.body(kCalendar + uid + QStringLiteral(".ics")).isEmpty());

        server.setWriteStatus(0);
        const SyncEnd again = sync();
        EXPECT_FALSE(again.error) << again.error.message.toStdString() << " " << again.error.detail.toStdString();
        EXPECT_EQ(again.summary.sent, 1);
        EXPECT_EQ(engine->pendingLocalChanges(), 0);
        EXPECT_TRUE(server.body(kCalendar + uid + QStringLiteral(".ics")).contains("SUMMARY:Refused first"));
    }
}

// A server may answer a write without an ETag (it did not keep the body as
// sent): the sync reads the resource back, so the next change is sent with
// If-Match on the server's version, not as a new resource to be refused.
TEST_F(StrictSync, AWriteAnsweredWithoutAnEtagIsReadBackForTheNextChange)
{
    const QString calendar = engineFor(kCalendar).findOrCreateLocalMirror();
    server.setOmitsEtags(true);
    WBRKEvent *made = newEvent(*events, QStringLiteral("no-etag"), QStringLiteral("First words"), calendar);
    ASSERT_TRUE(events->saveToArchive());
    const SyncEnd first = sync();
    EXPECT_FALSE(first.error) << first.error.message.toStdString() << " " << first.error.detail.toStdString();
    EXPECT_EQ(first.summary.sent, 1);

    made->setSummary(QStringLiteral("Second words"));
    ASSERT_TRUE(events->saveToArchive());
    const qsizetype before = server.requests().size();
    const SyncEnd second = sync();
    EXPECT_FALSE(second.error) << second.error.message.toStdString() << " " << second.error.detail.toStdString();
    EXPECT_EQ(second.summary.sent, 1);
    EXPECT_EQ(second.summary.merged, 0);
    EXPECT_EQ(engine->pendingLocalChanges(), 0);
    EXPECT_TRUE(server.body(kCalendar + QStringLiteral("no-etag.ics")).contains("SUMMARY:Second words"));

    QList<RecordedRequest> puts;
    for (qsizetype i = before; i < server.requests().size(); ++i)
        if (server.requests().at(i).method == "PUT")
            puts << server.requests().at(i);
    ASSERT_EQ(puts.size(), 1) << "the change went through a refusal";
    EXPECT_TRUE(puts.first().headers.contains("if-match"));
    EXPECT_FALSE(puts.first().headers.contains("if-none-match"));
}

// A server that asks for the password is answered once per account: the
// requests after the first carry the credentials it asked for, whatever
// the collection, so a sync does not send each request twice.
TEST_F(StrictSync, ThePasswordIsAskedForOnceNotForEachRequest)
{
    const struct
    {
        const char *name;
        StrictDavServer::Authentication authentication;
    } cases[] = {
        { "Basic", StrictDavServer::Authentication::Basic },
        { "Digest", StrictDavServer::Authentication::Digest },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        openStores();
        server.setAuthentication(c.authentication);
        session = WDVKSession::initWithHostURL(server.url(), QStringLiteral("ann"), QStringLiteral("secret"));
        const QByteArray round = c.name;
        server.store(kCalendar + QString::fromLatin1(round) + QStringLiteral("-a.ics"), davEvent(round + "-a", "Alpha"));
        server.store(kCalendar + QString::fromLatin1(round) + QStringLiteral("-b.ics"), davEvent(round + "-b", "Beta"));
        const qsizetype before = server.requests().size();
        const int challengedBefore = server.challenges();

        const QString calendar = engineFor(kCalendar).findOrCreateLocalMirror();
        newEvent(*events, QString::fromLatin1(round + "-here"), QStringLiteral("Made here"), calendar);
        ASSERT_TRUE(events->saveToArchive());
        const SyncEnd first = sync();
        ASSERT_FALSE(first.error) << first.error.message.toStdString() << " " << first.error.detail.toStdString();
        EXPECT_EQ(first.summary.sent, 1);
        // Another collection of the same account, on the same session.
        const SyncEnd second = sync(engineFor(kTasks, WABDavCollection::Kind::Tasks, QStringLiteral("Chores")));
        ASSERT_FALSE(second.error) << second.error.message.toStdString() << " " << second.error.detail.toStdString();

        EXPECT_EQ(server.challenges() - challengedBefore, 1);
        EXPECT_EQ(server.requests().size() - before, first.summary.requests + second.summary.requests + 1);
    }
}

// A contact's picture comes from the server in either card version, and a
// picture changed here goes back in the form of the server card's version.
TEST_F(StrictSync, AContactsPictureComesAndGoesInTheCardsVersion)
{
    const QByteArray red = png(qRgb(200, 0, 0)), blue = png(qRgb(0, 0, 200));
    const struct
    {
        const char *version;
        QByteArray photoLine;
        QByteArray changedForm; // how the picture changed here is written back
    } cases[] = {
        { "3.0", "PHOTO;ENCODING=b;TYPE=PNG:" + red.toBase64() + "\r\n", "PHOTO;ENCODING=b;TYPE=PNG:" },
        { "4.0", "PHOTO:data:image/png;base64," + red.toBase64() + "\r\n", "PHOTO:data:image/png;base64," },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.version);
        const QByteArray uid = QByteArray("pictured-") + c.version;
        const QString href = kPeople + QString::fromLatin1(uid) + QStringLiteral(".vcf");
        server.store(href, davCard(uid, "Kim", c.version, c.photoLine));
        const SyncEnd first = sync(engineFor(kPeople, WABDavCollection::Kind::Contacts, QStringLiteral("People")));
        ASSERT_FALSE(first.error) << first.error.message.toStdString() << " " << first.error.detail.toStdString();
        platform::ABPersonPtr kim;
        for (const platform::ABPersonPtr &person : std::dynamic_pointer_cast<platform::ABGroup>(
                 book->recordForUniqueId(engine->findOrCreateLocalMirror()))->members())
            if (person->valueForProperty(platform::kABFirstNameProperty).toString() == QLatin1String("Kim")
                && !person->imageData().isEmpty() == true && QImage::fromData(person->imageData()).pixel(0, 0) == qRgb(200, 0, 0))
                kim = person;
        ASSERT_TRUE(kim) << "the server's picture was not kept";

        ASSERT_TRUE(kim->setImageData(blue));
        ASSERT_TRUE(book->save());
        const SyncEnd back = sync();
        ASSERT_FALSE(back.error) << back.error.message.toStdString() << " " << back.error.detail.toStdString();
        EXPECT_EQ(back.summary.sent, 1);
        QByteArray written = server.body(href);
        written.replace("\r\n ", "");
        EXPECT_TRUE(written.contains("VERSION:" + QByteArray(c.version))) << written.constData();
        EXPECT_TRUE(written.contains(c.changedForm + blue.toBase64())) << written.constData();
        EXPECT_FALSE(written.contains(red.toBase64())) << written.constData();
        for (const platform::ABPersonPtr &person : kim->parentGroups().first()->members())
            person->removeValueForProperty(platform::kABFirstNameProperty); // the next round's Kim is the only one
        ASSERT_TRUE(book->save());
    }
}
