#include "ComFixture.h"

#include "WCMK107MboxImporter.h"
#include "WCMKCoreEmail.h"
#include "WCMKEmail107MigrationManager.h"
#include "WCMKEmailManager.h"
#include "WCMKEmailPrefController.h"
#include "WCMKEmailPrefModel.h"
#include "WCMKEmailPrefTab.h"
#include "WCMKKindArtwork.h"
#include "WCMKMboxImporter.h"
#include "WCMKMboxImporterDelegateProtocol.h"
#include "WCMKMessageDeletionDelegateProtocol.h"
#include "WCMKNoCacheMboxImporter.h"
#include "WEMKMailAppWrapper.h"
#include "WTKImageTextCellDelegate.h"
#include "WTKOutlineView.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/mail/MailMessage.h"
#include "platform/mail/MaildirWatcher.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/testmain/LogCapture.h"
#include "platform/testmain/UrlCatcher.h"
#include "platform/ui/Alert.h"

#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QDesktopServices>
#include <QDir>
#include <QScopeGuard>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QSignalSpy>
#include <QApplication>
#include <QHeaderView>
#include <QTreeView>
#include <QThread>
#include <QTimer>
#include <QTimeZone>

#include <sqlite3.h>

#include <stdexcept>

namespace {

QByteArray message(const QString &headers, const QString &body = QStringLiteral("Hello.\r\n"))
{
    return (headers + QStringLiteral("MIME-Version: 1.0\r\n\r\n") + body).toUtf8();
}

const char *const kInvitation = "Subject: Meeting\r\nFrom: dave@example.net\r\nTo: "
                                "me@example.org\r\nMessage-ID: <invite@example.net>\r\n"
                                "Date: Tue, 03 Mar 2026 10:15:00 +0100\r\nMIME-Version: 1.0\r\n"
                                "Content-Type: multipart/mixed; boundary=\"b1\"\r\n\r\n"
                                "--b1\r\nContent-Type: text/plain\r\n\r\nSee the invitation.\r\n"
                                "--b1\r\nContent-Type: text/calendar; method=REQUEST; name=\"invite.ics\"\r\n"
                                "Content-Disposition: attachment; filename=\"invite.ics\"\r\n\r\n"
                                "BEGIN:VCALENDAR\r\nMETHOD:REQUEST\r\nBEGIN:VEVENT\r\nUID:1\r\nSUMMARY:"
                                "Meeting\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"
                                "--b1--\r\n";

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void makeMaildir(const QString &folder)
{
    for (const char *sub : { "cur", "new", "tmp" })
        QDir().mkpath(folder + QLatin1Char('/') + QLatin1String(sub));
}

// Delivers a message the Maildir way: written in tmp/, then renamed into new/.
void deliver(const QString &mailbox, const QString &name, const QByteArray &bytes)
{
    writeFile(mailbox + QStringLiteral("/tmp/") + name, bytes);
    ASSERT_TRUE(
        QFile::rename(mailbox + QStringLiteral("/tmp/") + name, mailbox + QStringLiteral("/new/") + name));
}

class StopAtFirstFile : public WCMKMboxImporterDelegateProtocol
{
public:
    void mboxImporterDidImportMboxFileAtIndex(WCMKMboxImporter *importer, quint64, quint64) override
    {
        importer->stop();
    }
    void mboxImporterDidCancel(WCMKMboxImporter *) override { cancelled = true; }
    bool cancelled = false;
};

// Records the progress an importer reports, in order.
class ProgressRecorder : public WCMKMboxImporterDelegateProtocol
{
public:
    void mboxImporterWillImportMboxFolder(WCMKMboxImporter *, const QString &name, quint64 count) override
    {
        calls << QStringLiteral("will %1 %2").arg(name, countText(count));
    }
    void mboxImporterDidImportMboxFileAtIndex(WCMKMboxImporter *, quint64 index, quint64 count) override
    {
        calls << QStringLiteral("did %1 %2").arg(index).arg(countText(count));
    }
    void mboxImporterWillSave(WCMKMboxImporter *) override { calls << QStringLiteral("willSave"); }
    void mboxImporterDidSave(WCMKMboxImporter *) override { calls << QStringLiteral("didSave"); }
    static QString countText(quint64 count)
    {
        return count == WCMKMboxImporterDelegateProtocol::NoCount ? QStringLiteral("-") : QString::number(count);
    }
    QStringList calls;
};

class DeletionRecorder : public WCMKMessageDeletionDelegateProtocol
{
public:
    void managerWillDeleteMessagesForMailboxNamed(WCMKEmailManager *, const QString &, quint64) override { }
    void managerDidDeleteMessageAtIndex(WCMKEmailManager *, quint64, const QString &) override { ++deleted; }
    void managerWillSaveDeletionForMailboxNamed(WCMKEmailManager *, const QString &) override { }
    void managerDidSaveDeletionForMailboxNamed(WCMKEmailManager *, const QString &) override { saved = true; }
    bool managerShouldStop(WCMKEmailManager *) override { return stop; }
    int deleted = 0;
    bool saved = false;
    bool stop = false;
};

// A batch importer whose save fails, as a full disk would make it.
class FailingBatchImporter : public WCMKNoCacheMboxImporter
{
public:
    using WCMKNoCacheMboxImporter::WCMKNoCacheMboxImporter;
    bool save() override { return false; }
};

class MailImportTest : public ComFixture
{
protected:
    void SetUp() override
    {
        ComFixture::SetUp();
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(
            kWCMKEmailManagerMinimumContentCreationDateKey);
        contacts->me = QStringLiteral("ME");
        contacts->contacts.insert(
            QStringLiteral("ME"), { QStringLiteral("Me"), { QStringLiteral("Me@Example.org") }, {} });
        contacts->contacts.insert(
            QStringLiteral("BOB"), { QStringLiteral("Bob"), { QStringLiteral("bob@example.com") }, {} });
        root = dir.filePath(QStringLiteral("Maildir"));
        makeMaildir(root);
        makeMaildir(root + QStringLiteral("/.Other"));
        const QString cur = root + QStringLiteral("/cur/");
        const QString date = QStringLiteral("Date: Tue, 03 Mar 2026 10:15:00 +0100\r\n");
        writeFile(cur + QStringLiteral("1001.host:2,S"),
            message(QStringLiteral("From: Bob <bob@example.com>\r\nTo: me@example.org\r\nSubject: "
                                   "Plain\r\nMessage-ID: <plain@example.com>\r\n")
                + date));
        writeFile(cur + QStringLiteral("1002.host:2,S"),
            message(
                QStringLiteral("To: alice@example.com\r\nSubject: No sender\r\nMessage-ID: <nofrom@x>\r\n")));
        writeFile(cur + QStringLiteral("1003.host:2,S"),
            message(QStringLiteral("From: carol@example.com\r\nSubject: Nobody\r\nMessage-ID: <norcpt@x>\r\n")
                + date));
        writeFile(cur + QStringLiteral("1004.host:2,S"),
            message(
                QStringLiteral("From: ME@example.org\r\nSubject: Mine\r\nMessage-ID: <mine@x>\r\n") + date));
        writeFile(cur + QStringLiteral("1005.host:2,S"), kInvitation);
        writeFile(cur + QStringLiteral("123.emlx"),
            QByteArray("120        \n")
                + message(QStringLiteral("From: erin@example.com\r\nTo: me@example.org\r\nSubject: From a "
                                         "Mac\r\nMessage-ID: <emlx@x>\r\n")
                    + date));
        writeFile(cur + QStringLiteral("9.empty.emlx"), "0\n");
        writeFile(root + QStringLiteral("/.Other/cur/2001.host:2,S"),
            message(QStringLiteral("From: bob@example.com\r\nTo: me@example.org\r\nSubject: "
                                   "Other\r\nMessage-ID: <other@x>\r\n")
                + date));
        startEmailManager();
    }
    void TearDown() override
    {
        WCMKEmailManager::setSharedInstance(nullptr);
        ComFixture::TearDown();
    }
    void startEmailManager()
    {
        WCMKEmailManager::setSharedInstance(nullptr);
        WCMKEmailManager::setSharedInstance(std::make_unique<WCMKEmailManager>(
            std::make_unique<WEMKMailAppWrapper>(platform::MailStore({ root })),
            dir.filePath(QStringLiteral("prefs.plist"))));
    }
    WCMKEmailManager *manager() { return WCMKEmailManager::sharedInstance(); }
    // The keys (unique id, path or address) of the rows the store holds, not
    // the shared context's unsaved state; sorted.
    QStringList stored(const QString &entity, const QString &format = {}, const QVariantList &args = {})
    {
        platform::ManagedObjectContext reader(
            WCMKRecordManager::sharedInstance()->persistentStoreCoordinator());
        const QString key = entity == QLatin1String("Mailbox") ? QStringLiteral("path")
            : entity == QLatin1String("EmailPerson")           ? QStringLiteral("address")
                                                               : QStringLiteral("uniqueId");
        readerRows.clear();
        for (platform::ManagedObject *row : WCMKStore::fetch(&reader, entity, format, args))
            readerRows << row->valueForKey(key).toString();
        readerRows.sort();
        return readerRows;
    }
    int storedCount(const QString &entity) { return int(stored(entity).size()); }
    // Runs SQL on the store file behind the program's back, as a damaged or
    // full disk would change it.
    void runOnStoreFile(const char *sql)
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(folder() + QStringLiteral("/Communications.coredata")).constData(), &db),
            SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    WCMKCoreEmail *email(const QString &uniqueId)
    {
        return qobject_cast<WCMKCoreEmail *>(WCMKStore::fetch(
            context(), QStringLiteral("Email"), QStringLiteral("uniqueId == %@"), { uniqueId })
                                                 .value(0));
    }
    QStringList addresses(const QList<platform::ManagedObject *> &rows)
    {
        QStringList list;
        for (platform::ManagedObject *row : rows)
            list << row->valueForKey(QStringLiteral("address")).toString();
        list.sort();
        return list;
    }
    // Marks one mailbox of the preferences by path and saves them.
    void setObserved(const QString &path)
    {
        WCMKEmailPrefController *prefs = manager()->prefController();
        for (const WFKNodePtr &account : prefs->tree()) {
            for (const WFKNodePtr &mailbox : account->children()) {
                if (mailbox->nodeData().toMap().value(QStringLiteral("MailboxFullPath")).toString() == path)
                    prefs->switchObserving(mailbox);
            }
        }
        prefs->savePreferences();
    }
    // Gathers the invitation descriptions announced while the listener lives.
    static void collectInvitations(QObject *listener, QVariantList *into)
    {
        platform::NotificationCenter::defaultCenter().addObserver(listener,
            kWCMKCoreMessageIsInvitationNotification, nullptr, [into](const platform::Notification &note) {
                *into += note.userInfo.value(QStringLiteral("Invitations")).toList();
            });
    }
    template <class Predicate> bool waitFor(Predicate done, int milliseconds = 5000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < milliseconds) {
            if (manager()->liveWatcher())
                manager()->liveWatcher()->flush();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            manager()->waitForPendingImports();
            QThread::msleep(5);
        }
        return done();
    }

    QString root;
    QStringList readerRows;
};

TEST_F(MailImportTest, FixtureMaildirImportsItsRowsOnceAndOnlyNewMessagesGiveInvitations)
{
    QVariantList invitations;
    QObject listener;
    collectInvitations(&listener, &invitations);

    ASSERT_TRUE(manager()->storeAllObjectsOfMailBoxAtPath(root));
    ASSERT_EQ(storedCount(QStringLiteral("Email")), 6);
    EXPECT_EQ(
        readerRows, (QStringList { "1001.host", "1002.host", "1003.host", "1004.host", "1005.host", "123" }));
    EXPECT_EQ(storedCount(QStringLiteral("Mailbox")), 1);
    EXPECT_EQ(stored(QStringLiteral("EmailPerson")),
        (QStringList { "alice@example.com", "bob@example.com", "carol@example.com", "dave@example.net",
            "erin@example.com", "me@example.org", "others" }));

    struct Case
    {
        const char *id;
        const char *sender;
        int direction;
        QStringList recipients;
    };
    const Case cases[] = {
        { "1001.host", "bob@example.com", 0, { "me@example.org" } },
        { "1002.host", "others", 0, { "alice@example.com" } }, // no From
        { "1003.host", "carol@example.com", 0, { "me@example.org" } }, // no recipients, incoming: the user
        { "1004.host", "me@example.org", 1, { "others" } }, // from "me" without recipients
        { "123", "erin@example.com", 0, { "me@example.org" } }, // .emlx
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        WCMKCoreEmail *row = email(QString::fromLatin1(c.id));
        ASSERT_TRUE(row);
        ASSERT_TRUE(row->sender());
        EXPECT_EQ(row->sender()->valueForKey(QStringLiteral("address")).toString(), QString::fromLatin1(c.sender));
        EXPECT_EQ(row->direction(), c.direction);
        EXPECT_EQ(addresses(row->recipients()), c.recipients);
        EXPECT_EQ(row->mailboxPath(), root);
        EXPECT_TRUE(row->date().isValid());
    }
    // Without a Date header the file's creation date stands in, for all three dates.
    {
        const QFileInfo file(root + QStringLiteral("/cur/1002.host:2,S"));
        const QDateTime created = file.birthTime().isValid() ? file.birthTime() : file.lastModified();
        WCMKCoreEmail *undated = email(QStringLiteral("1002.host"));
        EXPECT_EQ(undated->date(), created);
        EXPECT_EQ(undated->sendingDate(), created);
        EXPECT_EQ(undated->receptionDate(), created);
        const QDateTime dated(QDate(2026, 3, 3), QTime(9, 15), QTimeZone::utc());
        EXPECT_EQ(email(QStringLiteral("1001.host"))->date(), dated);
        EXPECT_EQ(email(QStringLiteral("1001.host"))->receptionDate(), dated);
    }
    EXPECT_EQ(email(QStringLiteral("1001.host"))->messageID(), QStringLiteral("<plain@example.com>"));
    // A whole mailbox is taken as it is: its old invitations are not handed on.
    EXPECT_TRUE(email(QStringLiteral("1005.host"))->valueForKey(QStringLiteral("invitStatus")).toString().isEmpty());
    EXPECT_TRUE(invitations.isEmpty());

    // A message that arrives later is, once its batch is merged.
    deliver(root, QStringLiteral("1006.host"), kInvitation);
    ASSERT_TRUE(manager()->importBatch({ root + QStringLiteral("/new/1006.host") }, { root }));
    EXPECT_EQ(email(QStringLiteral("1006.host"))->valueForKey(QStringLiteral("invitStatus")).toString(),
        QStringLiteral("REQUEST"));
    ASSERT_EQ(invitations.size(), 1);
    const QVariantMap invitation = invitations.first().toMap();
    EXPECT_EQ(invitation.value(QStringLiteral("fileName")).toString(), QStringLiteral("invite.ics"));
    EXPECT_TRUE(
        invitation.value(QStringLiteral("data")).toString().contains(QLatin1String("METHOD:REQUEST")));
    EXPECT_TRUE(invitation.value(QStringLiteral("messageObjectID"))
                    .toString()
                    .startsWith(QLatin1String("x-coredata://")));

    // A second import, with a new importer, finds every message stored.
    ASSERT_TRUE(manager()->storeAllObjectsOfMailBoxAtPath(root));
    EXPECT_EQ(storedCount(QStringLiteral("Email")), 7);
    EXPECT_EQ(storedCount(QStringLiteral("EmailPerson")), 7);
    EXPECT_EQ(invitations.size(), 1);

    // One importer given the same mailbox twice stores a new message once.
    deliver(root, QStringLiteral("1007.host"),
        message(QStringLiteral("From: fay@example.com\r\nTo: me@example.org\r\nSubject: Twice\r\n")));
    WCMKMboxImporter importer;
    ASSERT_TRUE(importer.storeAllObjectsOfMailBoxAtPath(root, *manager()->mailWrapper()));
    ASSERT_TRUE(importer.storeAllObjectsOfMailBoxAtPath(root, *manager()->mailWrapper()));
    EXPECT_EQ(stored(QStringLiteral("Email"), QStringLiteral("uniqueId == %@"), { QStringLiteral("1007.host") }),
        QStringList { QStringLiteral("1007.host") });
    EXPECT_EQ(storedCount(QStringLiteral("Email")), 8);
}

TEST_F(MailImportTest, NestedImporterSkipsOtherMailboxesAndAttachmentFolders)
{
    const QString work = root + QStringLiteral("/Work");
    makeMaildir(work);
    makeMaildir(work + QStringLiteral("/Clients"));
    writeFile(work + QStringLiteral("/cur/3001.host:2,S"),
        message(QStringLiteral("From: bob@example.com\r\nSubject: W\r\n")));
    writeFile(work + QStringLiteral("/cur/Attachments/3002.host:2,S"),
        message(QStringLiteral("From: bob@example.com\r\nSubject: A\r\n")));
    writeFile(work + QStringLiteral("/Clients/cur/3003.host:2,S"),
        message(QStringLiteral("From: bob@example.com\r\nSubject: C\r\n")));
    manager()->mailWrapper()->reload();

    WCMK107MboxImporter importer;
    ProgressRecorder progress;
    importer.setDelegate(&progress);
    ASSERT_TRUE(importer.storeAllObjectsOfMailBoxAtPath(work, *manager()->mailWrapper()));
    stored(QStringLiteral("Email"));
    EXPECT_EQ(readerRows, QStringList { "3001.host" });
    EXPECT_TRUE(importer.successfullyImportedMailboxPathes().contains(work));
    // The nested layout announces no count; the Attachments folder is not entered.
    ASSERT_FALSE(progress.calls.isEmpty());
    EXPECT_TRUE(progress.calls.first().startsWith(QLatin1String("will "))
        && progress.calls.first().endsWith(QLatin1String(" -")))
        << progress.calls.first().toStdString();
    EXPECT_EQ(progress.calls.mid(1), (QStringList { "did 0 -", "willSave", "didSave" }));

    // The flat layout counts the files of cur/ and new/ before it starts, and
    // reports each of them, message or not.
    writeFile(root + QStringLiteral("/cur/notes.txt"), "not a message");
    WCMKMboxImporter flat;
    ProgressRecorder counted;
    flat.setDelegate(&counted);
    ASSERT_TRUE(flat.storeAllObjectsOfMailBoxAtPath(root, *manager()->mailWrapper()));
    const int files = int(QDir(root + QStringLiteral("/cur")).entryList(QDir::Files).size()
        + QDir(root + QStringLiteral("/new")).entryList(QDir::Files).size());
    ASSERT_EQ(counted.calls.size(), files + 3);
    EXPECT_TRUE(counted.calls.first().endsWith(QStringLiteral(" %1").arg(files)));
    EXPECT_EQ(counted.calls.at(files), QStringLiteral("did %1 %2").arg(files - 1).arg(files));
    EXPECT_EQ(counted.calls.mid(files + 1), (QStringList { "willSave", "didSave" }));
}

// Without a card of the user's own there is no "me": a message naming no
// recipient is incoming and goes to nobody, not to someone else.
TEST_F(MailImportTest, WithoutACardOfTheirOwnAMessageNamingNobodyHasNoRecipients)
{
    contacts->me.clear();
    ASSERT_TRUE(manager()->storeAllObjectsOfMailBoxAtPath(root));
    for (const char *id : { "1003.host", "1004.host" }) {
        SCOPED_TRACE(id);
        WCMKCoreEmail *row = email(QString::fromLatin1(id));
        ASSERT_TRUE(row);
        EXPECT_EQ(row->direction(), 0);
        EXPECT_TRUE(addresses(row->recipients()).isEmpty());
    }
    EXPECT_EQ(addresses(email(QStringLiteral("1001.host"))->recipients()), QStringList { "me@example.org" });
}

TEST_F(MailImportTest, StoppedImportKeepsOtherModulesUnsavedChanges)
{
    // Another module's work in progress in the shared context.
    auto *call = insert<WCMKCoreRecord>(QStringLiteral("Call"));
    call->setValueForKey(QStringLiteral("unsaved call"), QStringLiteral("subject"));
    ASSERT_TRUE(context()->hasChanges());

    StopAtFirstFile stopper;
    {
        WCMKMboxImporter importer;
        importer.setDelegate(&stopper);
        EXPECT_TRUE(importer.storeAllObjectsOfMailBoxAtPath(root, *manager()->mailWrapper()));
        EXPECT_TRUE(stopper.cancelled);
        EXPECT_TRUE(importer.successfullyImportedMailboxPathes().isEmpty());
        // The stop request stays: a later mailbox is not imported either.
        EXPECT_TRUE(importer.storeAllObjectsOfMailBoxAtPath(
            root + QStringLiteral("/.Other"), *manager()->mailWrapper()));
        EXPECT_TRUE(importer.successfullyImportedMailboxPathes().isEmpty());
    }
    EXPECT_EQ(storedCount(QStringLiteral("Email")), 0);
    EXPECT_EQ(storedCount(QStringLiteral("EmailPerson")), 0);
    EXPECT_TRUE(context()->insertedObjects().contains(call));
    EXPECT_EQ(call->subject(), QStringLiteral("unsaved call"));

    // A completed import still leaves the call unsaved, and is counted only once saved.
    WCMKMboxImporter importer;
    ASSERT_TRUE(importer.storeAllObjectsOfMailBoxAtPath(root, *manager()->mailWrapper()));
    EXPECT_EQ(importer.successfullyImportedMailboxPathes(), QSet<QString> { root });
    EXPECT_EQ(storedCount(QStringLiteral("Email")), 6);
    EXPECT_EQ(storedCount(QStringLiteral("Call")), 0);
    EXPECT_TRUE(context()->insertedObjects().contains(call));
}

TEST_F(MailImportTest, InvitationsComeFromTheLastCalendarPartAndEachNestedMultipart)
{
    const QString head = QStringLiteral(
        "From: a@x\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"b\"\r\n\r\n");
    const QString ics = QStringLiteral("BEGIN:VCALENDAR\r\nMETHOD:%1\r\nEND:VCALENDAR\r\n");
    auto part = [](const QString &type, const QString &body) {
        return QStringLiteral("--b\r\nContent-Type: %1\r\n\r\n%2\r\n").arg(type, body);
    };
    // A multipart/alternative part holding the given calendar parts after a text one.
    auto nested = [](const QString &boundary, const QStringList &calendars) {
        QString body = QStringLiteral("--b\r\nContent-Type: multipart/alternative; boundary=\"%1\"\r\n\r\n"
                                      "--%1\r\nContent-Type: text/plain\r\n\r\nhi\r\n")
                           .arg(boundary);
        for (const QString &calendar : calendars)
            body += QStringLiteral("--%1\r\nContent-Type: text/calendar\r\n\r\n%2\r\n").arg(boundary, calendar);
        return body + QStringLiteral("--%1--\r\n").arg(boundary);
    };
    struct Case
    {
        const char *name;
        QString body;
        QStringList methods;
    };
    const Case cases[] = {
        { "request", part("text/calendar", ics.arg("REQUEST")), { "REQUEST" } },
        { "method in the content type",
            part("text/calendar; method=REPLY", "BEGIN:VCALENDAR\r\nEND:VCALENDAR"), { "REPLY" } },
        { "no method", part("text/calendar", "BEGIN:VCALENDAR\r\nEND:VCALENDAR"), {} },
        // The last calendar part decides alone: an earlier one is not looked at.
        { "empty last part", part("text/calendar", ics.arg("REQUEST")) + part("text/calendar", ""), {} },
        { "method-less last part",
            part("text/x-vcalendar", ics.arg("REPLY")) + part("text/calendar", "BEGIN:VCALENDAR"), {} },
        { "last of two", part("text/calendar", ics.arg("REQUEST")) + part("text/x-vcal", ics.arg("REPLY")),
            { "REPLY" } },
        { "nested alternative", nested("c", { ics.arg("REQUEST") }), { "REQUEST" } },
        // Within a nested multipart only its last calendar part counts.
        { "nested, method-less last", nested("c", { ics.arg("REQUEST"), "BEGIN:VCALENDAR" }), {} },
        // Each nested multipart gives one, and the walk goes on to a calendar part before them.
        { "two nested after a calendar part",
            part("text/calendar", ics.arg("REPLY")) + nested("c", { ics.arg("REQUEST") })
                + nested("d", { ics.arg("REPLY") }),
            { "REPLY", "REQUEST", "REPLY" } },
        { "a calendar part last ends the walk before a nested one",
            nested("c", { ics.arg("REQUEST") }) + part("text/calendar", ics.arg("REPLY")), { "REPLY" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const platform::MailMessage parsed
            = platform::MailMessage::fromBytes((head + c.body + QStringLiteral("--b--\r\n")).toUtf8());
        ASSERT_TRUE(parsed.isValid());
        QStringList methods;
        for (const WCMKMboxImporter::Invitation &invitation : WCMKMboxImporter::invitationsOfMessage(parsed))
            methods << invitation.method;
        EXPECT_EQ(methods, c.methods);
    }
}

// The first import, as the first-run assistant asks for it: every observed
// mailbox is imported, and the live search's threshold moves to the time of
// the import, so only later deliveries are looked for.
TEST_F(MailImportTest, FirstImportTakesTheObservedMailboxesAndMovesTheThreshold)
{
    WCMKEmailPrefController *prefs = manager()->prefController();
    prefs->setObservedMailboxes({ root });
    ASSERT_EQ(storedCount(QStringLiteral("Email")), 0);
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    EXPECT_TRUE(manager()->upgradeCommunicationsToV3Format(prefs));
    EXPECT_EQ(storedCount(QStringLiteral("Email")), 6);
    EXPECT_GE(manager()->minimumCreationDate(), before);
}

TEST_F(MailImportTest, WatchImportsNewMessagesOfObservedMailboxesOnly)
{
    setObserved(root);
    ASSERT_EQ(manager()->observedMailboxPaths(), QStringList { root });
    ASSERT_EQ(storedCount(QStringLiteral("Email")), 6);

    manager()->startLookingForNewEmlxFilesAsynchronously();
    manager()->liveWatcher()->setDebounceInterval(20);
    manager()->waitForPendingImports();
    // The first gathering saved nothing new, and moved the threshold past it.
    EXPECT_EQ(storedCount(QStringLiteral("Email")), 6);
    EXPECT_GT(manager()->minimumCreationDate(), QDateTime::fromSecsSinceEpoch(0));

    deliver(root, QStringLiteral("1777.host"),
        message(QStringLiteral("From: zoe@example.com\r\nTo: me@example.org\r\nSubject: New\r\n")));
    deliver(root + QStringLiteral("/.Other"), QStringLiteral("2777.host"),
        message(QStringLiteral("From: yan@example.com\r\nSubject: Ignored\r\n")));
    ASSERT_TRUE(waitFor([&] { return storedCount(QStringLiteral("Email")) == 7; }));
    waitFor([] { return false; }, 300); // time for a second, wrong import
    EXPECT_EQ(storedCount(QStringLiteral("Email")), 7);
    const QList<platform::ManagedObject *> fresh = WCMKStore::fetch(context(), QStringLiteral("Email"),
        QStringLiteral("uniqueId == %@"), { QStringLiteral("1777.host") });
    ASSERT_EQ(fresh.size(), 1);
    EXPECT_EQ(qobject_cast<WCMKCoreEmail *>(fresh.first())->mailboxPath(), root);
    EXPECT_TRUE(
        stored(QStringLiteral("Email"), QStringLiteral("uniqueId == %@"), { QStringLiteral("2777.host") })
            .isEmpty());

    // Unobserving removes the e-mails and keeps the persons and the mailbox row.
    const int persons = storedCount(QStringLiteral("EmailPerson"));
    setObserved(root);
    EXPECT_TRUE(manager()->observedMailboxPaths().isEmpty());
    EXPECT_EQ(storedCount(QStringLiteral("Email")), 0);
    EXPECT_EQ(storedCount(QStringLiteral("EmailPerson")), persons);
    EXPECT_EQ(storedCount(QStringLiteral("Mailbox")), 1);
}

TEST_F(MailImportTest, ThresholdAdvancesOnlyAfterTheBatchIsSaved)
{
    setObserved(root);
    const QDateTime before = manager()->minimumCreationDate();
    auto coordinator = WCMKRecordManager::sharedInstance()->persistentStoreCoordinator();
    manager()->setBatchImporterFactory(
        [coordinator] { return std::make_unique<FailingBatchImporter>(coordinator); });
    const QStringList files { root + QStringLiteral("/cur/1001.host:2,S") };
    QStringList alerts;
    platform::Alert::setResponder([&](const platform::AlertRequest &request) {
        alerts << request.messageText;
        return platform::AlertAnswer { 0 };
    });
    EXPECT_FALSE(manager()->importBatch(files, { root }, QDateTime::currentDateTimeUtc()));
    EXPECT_EQ(manager()->minimumCreationDate(), before);
    // The failed save of the batch is told to the user, once.
    EXPECT_TRUE(waitFor([&] { return !alerts.isEmpty(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(alerts, QStringList { QStringLiteral("The stored emails could not be updated!") });
    platform::Alert::setResponder({});

    manager()->setBatchImporterFactory({});
    const QDateTime now = QDateTime::currentDateTimeUtc();
    EXPECT_TRUE(manager()->importBatch(files, { root }, now));
    EXPECT_EQ(manager()->minimumCreationDate(), now);
}

// A batch whose persons cannot be looked up stores nothing: it fails, the
// user is told, and the threshold stays so its messages are looked for again.
TEST_F(MailImportTest, ABatchWhosePersonsCannotBeReadFailsAndKeepsItsThreshold)
{
    setObserved(root);
    const QDateTime before = manager()->minimumCreationDate();
    runOnStoreFile("ALTER TABLE \"t_EmailPerson\" RENAME TO \"t_EmailPersonAside\"");
    QStringList alerts;
    platform::Alert::setResponder([&](const platform::AlertRequest &request) {
        alerts << request.messageText;
        return platform::AlertAnswer { 0 };
    });
    const QStringList storedBefore = stored(QStringLiteral("Email"));
    const QStringList files { root + QStringLiteral("/cur/1100.host:2,S") };
    writeFile(files.first(),
        message(QStringLiteral("From: dan@example.com\r\nTo: me@example.org\r\nSubject: Late\r\n")));
    EXPECT_FALSE(manager()->importBatch(files, { root }, QDateTime::currentDateTimeUtc(), QStringList {}));
    EXPECT_EQ(manager()->minimumCreationDate(), before);
    EXPECT_TRUE(waitFor([&] { return !alerts.isEmpty(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(alerts, QStringList { QStringLiteral("The stored emails could not be updated!") });
    platform::Alert::setResponder({});
    EXPECT_EQ(stored(QStringLiteral("Email")), storedBefore);

    runOnStoreFile("ALTER TABLE \"t_EmailPersonAside\" RENAME TO \"t_EmailPerson\"");
    const QDateTime now = QDateTime::currentDateTimeUtc();
    EXPECT_TRUE(manager()->importBatch(files, { root }, now, QStringList {}));
    EXPECT_EQ(manager()->minimumCreationDate(), now);
    EXPECT_TRUE(stored(QStringLiteral("Email")).contains(QStringLiteral("1100.host")));
}

// A message file of a batch that cannot be read (gone before the batch came
// to it, or empty) is passed over; the batch still stores the others.
TEST_F(MailImportTest, ABatchPassesOverFilesItCannotReadAndStoresTheOthers)
{
    setObserved(root);
    const QString cur = root + QStringLiteral("/cur/");
    writeFile(cur + QStringLiteral("1201.host:2,S"),
        message(QStringLiteral("From: dan@example.com\r\nTo: me@example.org\r\nSubject: One\r\n")));
    writeFile(cur + QStringLiteral("1203.host:2,S"), QByteArray());
    writeFile(cur + QStringLiteral("1204.host:2,S"),
        message(QStringLiteral("From: dan@example.com\r\nTo: me@example.org\r\nSubject: Four\r\n")));
    const QStringList files { cur + QStringLiteral("1201.host:2,S"), cur + QStringLiteral("1202.host:2,S"),
        cur + QStringLiteral("1203.host:2,S"), cur + QStringLiteral("1204.host:2,S") };
    EXPECT_TRUE(manager()->importBatch(files, QStringList(files.size(), root), {}, QStringList {}));
    const QStringList ids = stored(QStringLiteral("Email"));
    EXPECT_TRUE(ids.contains(QStringLiteral("1201.host")));
    EXPECT_TRUE(ids.contains(QStringLiteral("1204.host")));
    EXPECT_FALSE(ids.contains(QStringLiteral("1202.host")));
    EXPECT_FALSE(ids.contains(QStringLiteral("1203.host")));
}

// A calendar part without a file name is handed on under the e-mail's unique
// id; one without a method marks nothing and hands nothing on.
TEST_F(MailImportTest, ABatchNamesANamelessInvitationAfterItsEmailAndPassesOverAMethodlessOne)
{
    QVariantList invitations;
    QObject listener;
    collectInvitations(&listener, &invitations);
    auto invitation = [](const char *method) {
        return message(QStringLiteral("From: dave@example.net\r\nTo: me@example.org\r\nSubject: Meeting\r\n"
                                      "Content-Type: multipart/mixed; boundary=\"b\"\r\n"),
            QStringLiteral("--b\r\nContent-Type: text/plain\r\n\r\nSee below.\r\n"
                           "--b\r\nContent-Type: text/calendar\r\n\r\nBEGIN:VCALENDAR\r\n%1"
                           "BEGIN:VEVENT\r\nUID:7\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n--b--\r\n")
                .arg(QLatin1String(method)));
    };
    deliver(root, QStringLiteral("1301.host"), invitation("METHOD:REPLY\r\n"));
    deliver(root, QStringLiteral("1302.host"), invitation(""));
    const QStringList files { root + QStringLiteral("/new/1301.host"), root + QStringLiteral("/new/1302.host") };
    ASSERT_TRUE(manager()->importBatch(files, { root, root }));

    EXPECT_EQ(email(QStringLiteral("1301.host"))->valueForKey(QStringLiteral("invitStatus")).toString(),
        QStringLiteral("REPLY"));
    ASSERT_TRUE(email(QStringLiteral("1302.host")));
    EXPECT_TRUE(email(QStringLiteral("1302.host"))->valueForKey(QStringLiteral("invitStatus")).toString().isEmpty());
    ASSERT_EQ(invitations.size(), 1);
    const QVariantMap described = invitations.first().toMap();
    EXPECT_EQ(described.value(QStringLiteral("fileName")).toString(), QStringLiteral("1301.hostattachedFile.ics"));
    EXPECT_EQ(described.value(QStringLiteral("messageObjectID")).toString(),
        email(QStringLiteral("1301.host"))->objectID().URIRepresentation().toString());
}

// The progress panel of the layout migration: a count gives a bar that
// fills, none a busy bar; after the save it hides, unless a next mailbox is
// announced before it does.
TEST_F(MailImportTest, MigrationPanelShowsEachMailboxAndHidesOnlyAfterTheLast)
{
    WCMKEmail107MigrationManager panel;
    panel.setHideDelay(std::chrono::milliseconds(50));
    auto *bar = panel.findChild<QProgressBar *>();
    ASSERT_NE(bar, nullptr);
    panel.managerWillDeleteMessagesForMailboxNamed(manager(), QStringLiteral("Inbox"), 20);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.text(), QStringLiteral("Moving \"Inbox\" messages..."));
    EXPECT_EQ(bar->maximum(), 20);
    panel.managerDidDeleteMessageAtIndex(manager(), 7, QStringLiteral("Inbox"));
    EXPECT_EQ(bar->value(), 7);
    panel.managerWillSaveDeletionForMailboxNamed(manager(), QStringLiteral("Inbox"));
    EXPECT_EQ(panel.text(), QStringLiteral("Saving..."));
    EXPECT_EQ(bar->maximum(), 0);
    panel.managerDidSaveDeletionForMailboxNamed(manager(), QStringLiteral("Inbox"));
    // The next mailbox comes before the hiding: the panel stays.
    panel.managerWillDeleteMessagesForMailboxNamed(manager(), {}, 0);
    // A hiding still pending would run before a longer timer started after it.
    bool passed = false;
    QTimer::singleShot(std::chrono::milliseconds(100), &panel, [&] { passed = true; });
    EXPECT_TRUE(waitFor([&] { return passed; }));
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.text(), QStringLiteral("Moving all messages..."));
    EXPECT_EQ(bar->maximum(), 0);
    panel.managerDidSaveDeletionForMailboxNamed(manager(), {});
    EXPECT_TRUE(waitFor([&] { return !panel.isVisible(); }));
}

// A mailbox whose messages cannot be written (the store refuses every new
// mailbox row, as a full disk would) is told to the user and not counted as
// imported; the store holds none of its messages.
TEST_F(MailImportTest, AMailboxThatCannotBeSavedIsToldToTheUser)
{
    runOnStoreFile("CREATE TRIGGER refuse BEFORE INSERT ON \"t_Mailbox\" BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    QStringList alerts;
    platform::Alert::setResponder([&](const platform::AlertRequest &request) {
        alerts << request.messageText;
        return platform::AlertAnswer { 0 };
    });
    EXPECT_FALSE(manager()->storeAllObjectsOfMailBoxAtPath(root));
    EXPECT_TRUE(waitFor([&] { return !alerts.isEmpty(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(alerts, QStringList { QStringLiteral("The stored emails could not be updated!") });
    platform::Alert::setResponder({});
    EXPECT_EQ(storedCount(QStringLiteral("Email")), 0);

    // The importer itself answers the failed save and does not count the mailbox as imported.
    WCMKMboxImporter importer;
    EXPECT_FALSE(importer.storeAllObjectsOfMailBoxAtPath(root, *manager()->mailWrapper()));
    EXPECT_FALSE(importer.lastSaveProblem().isEmpty());
    EXPECT_TRUE(importer.successfullyImportedMailboxPathes().isEmpty());
}

TEST_F(MailImportTest, RecordsAndPersonsByLabel)
{
    setObserved(root);
    EXPECT_TRUE(QFileInfo(folder() + QStringLiteral("/Emails")).isDir());
    EXPECT_EQ(manager()->labels(), (QStringList { "All", "In", "Out", root }));
    EXPECT_TRUE(manager()->imageForLabel(QStringLiteral("All")).isNull());
    EXPECT_EQ(manager()->imageForLabel(root).pixmap(16, 16).toImage(), WCMKKindArtwork::mailboxIcon(0).toImage());
    EXPECT_EQ(manager()->nicerLabelForLabel(root), QStringLiteral("Inbox"));

    struct Case
    {
        const char *label;
        std::optional<QStringList> persons;
        int count;
    };
    const Case cases[] = {
        { "All", std::nullopt, 6 },
        { "In", std::nullopt, 5 },
        { "Out", std::nullopt, 1 },
        { "", std::nullopt, 6 },
        { "All", QStringList {}, 0 },
        { "All", QStringList { "OTHERS" }, 0 },
        { "In", QStringList { "BOB" }, 1 }, // what Bob sent
        { "Out", QStringList { "BOB" }, 0 }, // what Bob received
        { "All", QStringList { "NOBODY" }, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(manager()->recordsForLabel(QString::fromLatin1(c.label), c.persons).size(), c.count);
    }
    EXPECT_EQ(manager()->recordsForLabel(root, std::nullopt).size(), 6);
    const QDateTime day(QDate(2026, 3, 3), QTime(0, 0), QTimeZone::utc());
    EXPECT_EQ(manager()->recordsForLabel(QStringLiteral("In"), std::nullopt, day, day.addDays(1)).size(), 4);
    EXPECT_EQ(manager()->recordsForLabel(QStringLiteral("In"), std::nullopt, day, {}).size(),
        5); // one date only: no window

    const WCMKRecordList persons = manager()->personsForLabel(QStringLiteral("In"));
    QStringList ids;
    for (platform::ManagedObject *p : persons)
        ids << p->valueForKey(QStringLiteral("uniqueId")).toString();
    ids.sort();
    EXPECT_EQ(ids, (QStringList { "BOB", "ME" }));
}

// The people an e-mail list is asked for are looked up in the contact store
// the manager was configured with, not in the shared one.
TEST_F(MailImportTest, PersonsOfALabelComeFromTheConfiguredContactStore)
{
    setObserved(root);
    FakeContacts other;
    other.contacts.insert(QStringLiteral("ROBERT"), { QStringLiteral("Robert"), { QStringLiteral("BOB@example.com") }, {} });
    manager()->configureToUseAddressBook(&other);
    const auto cleanup = qScopeGuard([this] { manager()->configureToUseAddressBook(nullptr); });
    const struct
    {
        const char *label;
        const char *person;
        int count;
    } cases[] = {
        { "In", "ROBERT", 1 }, // what Bob sent, under the configured store's id
        { "All", "ROBERT", 1 },
        { "Out", "ROBERT", 0 },
        { "In", "BOB", 0 }, // a card of the shared store only
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.label) + " " + c.person);
        EXPECT_EQ(manager()->recordsForLabel(QString::fromLatin1(c.label), QStringList { QString::fromLatin1(c.person) })
                      .size(),
            c.count);
    }
    manager()->configureToUseAddressBook(nullptr);
    EXPECT_EQ(manager()->recordsForLabel(QStringLiteral("In"), QStringList { QStringLiteral("BOB") }).size(), 1);
    EXPECT_TRUE(manager()->recordsForLabel(QStringLiteral("In"), QStringList { QStringLiteral("ROBERT") }).isEmpty());
}

TEST_F(MailImportTest, LayoutMigrationKeepsCategoriesAndCanBeCancelled)
{
    const QString old = root + QStringLiteral("/.Work");
    makeMaildir(old);
    writeFile(old + QStringLiteral("/cur/4001.host:2,S"),
        message(QStringLiteral("From: bob@example.com\r\nSubject: Kept\r\nMessage-ID: <kept@x>\r\n")));
    writeFile(old + QStringLiteral("/cur/4002.host:2,S"),
        message(QStringLiteral("From: bob@example.com\r\nSubject: Gone\r\nMessage-ID: <gone@x>\r\n")));
    manager()->mailWrapper()->reload();
    manager()->prefController()->refreshMailAppStructure();
    setObserved(old);
    ASSERT_EQ(storedCount(QStringLiteral("Email")), 2);
    email(QStringLiteral("4001.host"))->setCategoryIds({ QStringLiteral("cat-1") });
    ASSERT_TRUE(manager()->saveDatasToDisk());

    // The account moves to the nested layout; the mail client renamed the
    // kept message and dropped the other.
    const QString moved = root + QStringLiteral("/Work");
    ASSERT_TRUE(QDir().rename(old, moved));
    ASSERT_TRUE(QFile::rename(
        moved + QStringLiteral("/cur/4001.host:2,S"), moved + QStringLiteral("/cur/5001.other:2,RS")));
    ASSERT_TRUE(QFile::remove(moved + QStringLiteral("/cur/4002.host:2,S")));
    writeFile(moved + QStringLiteral("/cur/5002.other:2,S"),
        message(QStringLiteral(
            "From: bob@example.com\r\nSubject: Arrived meanwhile\r\nMessage-ID: <new@x>\r\n")));
    startEmailManager();
    ASSERT_EQ(manager()->mailboxesToMigrate(), (QHash<QString, QString> { { old, moved } }));

    DeletionRecorder cancelling;
    cancelling.stop = true;
    EXPECT_FALSE(manager()->migrateTo107(&cancelling));
    EXPECT_FALSE(cancelling.saved);
    EXPECT_EQ(stored(QStringLiteral("Mailbox")).size(), 1);
    EXPECT_EQ(readerRows, QStringList { old });
    EXPECT_EQ(storedCount(QStringLiteral("Email")), 2);

    DeletionRecorder recorder;
    ASSERT_TRUE(manager()->migrateTo107(&recorder));
    EXPECT_TRUE(recorder.saved);
    stored(QStringLiteral("Email"));
    EXPECT_EQ(readerRows, (QStringList { "5001.other", "5002.other" }));
    WCMKCoreEmail *kept = email(QStringLiteral("5001.other"));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->categoryIds(), QSet<QString> { QStringLiteral("cat-1") });
    EXPECT_EQ(kept->mailboxPath(), moved);
    EXPECT_EQ(kept->representedFilePath(), moved + QStringLiteral("/cur/5001.other:2,RS"));
    EXPECT_TRUE(manager()->prefController()->isMailboxPathObserved(moved));
    EXPECT_FALSE(manager()->needsLayoutMigration());
}

TEST_F(MailImportTest, PreferencesSwitchAccountsAndMailboxesAndKeepThemInTheirFile)
{
    const QString sent = root + QStringLiteral("/.Sent");
    makeMaildir(sent);
    WEMKMailAppWrapper wrapper(platform::MailStore({ root }));
    const QString path = dir.filePath(QStringLiteral("other-prefs.plist"));
    WCMKEmailPrefController prefs(path, &wrapper);
    EXPECT_FALSE(QFile::exists(path));
    ASSERT_EQ(prefs.tree().size(), 1);
    const WFKNodePtr account = prefs.tree().first();
    ASSERT_EQ(account->numberOfChildren(), 3); // Inbox, Other, Sent
    WCMKEmailPrefModel model(&prefs);
    // Two columns, "name" and "isObserved": the check boxes are the second's.
    ASSERT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(WCMKEmailPrefModel::NameColumn, Qt::Horizontal).toString(), QStringLiteral("name"));
    EXPECT_EQ(model.headerData(WCMKEmailPrefModel::ObservedColumn, Qt::Horizontal).toString(),
              QStringLiteral("isObserved"));
    const QModelIndex accountIndex = model.index(0, WCMKEmailPrefModel::NameColumn);
    const QModelIndex accountCheck = model.index(0, WCMKEmailPrefModel::ObservedColumn);
    EXPECT_EQ(model.rowCount(accountIndex), 3);
    EXPECT_FALSE(model.flags(accountIndex) & Qt::ItemIsUserCheckable);
    EXPECT_TRUE(model.flags(accountCheck) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(model.setData(accountIndex, Qt::Checked, Qt::CheckStateRole)) << "the name is no check box";

    ASSERT_TRUE(model.setData(accountCheck, Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(prefs.observingModificationMailboxes().size(), 3);
    EXPECT_EQ(prefs.observedMailboxes().size(), 3);
    ASSERT_TRUE(model.setData(model.index(2, WCMKEmailPrefModel::ObservedColumn, accountIndex), Qt::Unchecked,
                              Qt::CheckStateRole));
    EXPECT_EQ(model.data(accountCheck, Qt::CheckStateRole).toInt(), Qt::PartiallyChecked);
    EXPECT_EQ(model.data(model.index(0, WCMKEmailPrefModel::ObservedColumn, accountIndex), Qt::CheckStateRole).toInt(),
              Qt::Checked);
    EXPECT_EQ(account->nodeData().toMap().value(QStringLiteral("isObserved")).toInt(), -1);

    // Outbox direction and the saved marks read back by a new controller.
    int outboxes = 0;
    for (const WFKNodePtr &mailbox : account->children())
        outboxes += mailbox->nodeData().toMap().value(kWCMKDirectionProperty).toInt();
    EXPECT_EQ(outboxes, 1);
    // Mailbox rows show the mailbox picture of their direction; accounts none.
    EXPECT_TRUE(model.data(accountIndex, Qt::DecorationRole).isNull());
    for (int row = 0; row < model.rowCount(accountIndex); ++row) {
        const QModelIndex mailbox = model.index(row, 0, accountIndex);
        const int direction = account->childAtIndex(row)->nodeData().toMap().value(kWCMKDirectionProperty).toInt();
        EXPECT_EQ(model.data(mailbox, Qt::DecorationRole).value<QIcon>().pixmap(16, 16).toImage(),
                  WCMKKindArtwork::mailboxIcon(direction).toImage())
            << row;
    }
    ASSERT_TRUE(prefs.saveArchiveFile());
    WCMKEmailPrefController reread(path, &wrapper);
    EXPECT_EQ(reread.observedMailboxes(), prefs.observedMailboxes());
    EXPECT_TRUE(reread.observingModificationMailboxes().isEmpty());

    // Observed mailboxes set whole (as the first run does) are marked in the
    // tree, so that the file keeps them; the others lose their marks.
    reread.setObservedMailboxes({ sent });
    EXPECT_TRUE(reread.observingModificationMailboxes().isEmpty()) << "the caller imports them itself";
    EXPECT_EQ(reread.tree().first()->nodeData().toMap().value(QStringLiteral("isObserved")).toInt(), -1);
    ASSERT_TRUE(reread.saveArchiveFile());
    EXPECT_EQ(WCMKEmailPrefController(path, &wrapper).observedMailboxes(), QSet<QString> { sent });
}

// A mixed account switched turns all its mailboxes off; a re-read, asked for
// or caused by another controller's save, shows the file and forgets the
// unsaved switches; a rebuild from the mail store clears the marks shown but
// keeps what a save would apply.
TEST_F(MailImportTest, PreferencesRereadForgetUnsavedSwitchesAndARefreshKeepsThem)
{
    makeMaildir(root + QStringLiteral("/.Sent"));
    WEMKMailAppWrapper wrapper(platform::MailStore({ root }));
    const QString path = dir.filePath(QStringLiteral("reread-prefs.plist"));
    WCMKEmailPrefController prefs(path, &wrapper);
    WCMKEmailPrefController other(path, &wrapper);
    const auto mailboxAt = [&](int row) { return prefs.tree().first()->childAtIndex(row); };
    const auto pathAt = [&](int row) {
        return mailboxAt(row)->nodeData().toMap().value(QStringLiteral("MailboxFullPath")).toString();
    };
    const auto accountState = [&] {
        return prefs.tree().first()->nodeData().toMap().value(QStringLiteral("isObserved")).toInt();
    };
    ASSERT_EQ(prefs.tree().first()->numberOfChildren(), 3);

    prefs.switchObserving(prefs.tree().first());
    prefs.switchObserving(mailboxAt(0));
    ASSERT_EQ(accountState(), -1);
    prefs.switchObserving(prefs.tree().first());
    EXPECT_EQ(accountState(), 0) << "a mixed account counts as observed and is switched off";
    EXPECT_TRUE(prefs.observedMailboxes().isEmpty());
    const QHash<QString, bool> allOff { { pathAt(0), false }, { pathAt(1), false }, { pathAt(2), false } };
    EXPECT_EQ(prefs.observingModificationMailboxes(), allOff);

    prefs.switchObserving(mailboxAt(1));
    const QSet<QString> saved { pathAt(1) };
    ASSERT_TRUE(prefs.saveArchiveFile());
    EXPECT_EQ(other.observedMailboxes(), saved) << "another controller's save is read at once";
    EXPECT_EQ(prefs.observedMailboxes(), saved) << "its own save is not read again";
    EXPECT_FALSE(prefs.observingModificationMailboxes().isEmpty());

    prefs.switchObserving(mailboxAt(2));
    prefs.defaultsActivated();
    EXPECT_EQ(prefs.observedMailboxes(), saved);
    EXPECT_TRUE(prefs.observingModificationMailboxes().isEmpty());
    EXPECT_EQ(accountState(), -1);

    prefs.switchObserving(mailboxAt(0));
    const QSet<QString> observed = prefs.observedMailboxes();
    const QHash<QString, bool> changes = prefs.observingModificationMailboxes();
    ASSERT_EQ(observed.size(), 2);
    prefs.refreshMailAppStructure();
    ASSERT_EQ(prefs.tree().first()->numberOfChildren(), 3);
    for (int row = 0; row < 3; ++row)
        EXPECT_FALSE(mailboxAt(row)->nodeData().toMap().contains(QStringLiteral("isObserved"))) << row;
    EXPECT_FALSE(prefs.tree().first()->nodeData().toMap().contains(QStringLiteral("isObserved")));
    EXPECT_EQ(prefs.observedMailboxes(), observed);
    EXPECT_EQ(prefs.observingModificationMailboxes(), changes);
}

// A marked mailbox whose folder name begins with "." (here a Maildir++
// folder the mail store no longer lists, so only its path is left) is kept
// out of the observed set when the file is read at creation and after a
// switch, but a re-read takes every marked mailbox.
TEST_F(MailImportTest, PreferencesLeaveDotFoldersOutOfTheObservedSetExceptOnAReread)
{
    const QString gone = root + QStringLiteral("/.Gone");
    makeMaildir(gone);
    const QString path = dir.filePath(QStringLiteral("dot-prefs.plist"));
    {
        WEMKMailAppWrapper wrapper(platform::MailStore({ root }));
        WCMKEmailPrefController prefs(path, &wrapper);
        ASSERT_EQ(prefs.tree().size(), 1);
        prefs.switchObserving(prefs.tree().first());
        ASSERT_TRUE(prefs.observedMailboxes().contains(gone)) << "a listed mailbox goes by its own name";
        ASSERT_TRUE(prefs.saveArchiveFile());
    }
    ASSERT_TRUE(QDir(gone).removeRecursively());
    WEMKMailAppWrapper wrapper(platform::MailStore({ root }));
    WCMKEmailPrefController prefs(path, &wrapper);
    const QSet<QString> listed = prefs.observedMailboxes();
    EXPECT_FALSE(listed.contains(gone)) << "at creation";
    EXPECT_FALSE(listed.isEmpty());

    prefs.defaultsActivated();
    EXPECT_EQ(prefs.observedMailboxes(), listed + QSet<QString> { gone }) << "after a re-read";

    WFKNodePtr inbox;
    for (const WFKNodePtr &mailbox : prefs.tree().first()->children()) {
        if (mailbox->nodeData().toMap().value(QStringLiteral("MailboxFullPath")).toString() == root)
            inbox = mailbox;
    }
    ASSERT_TRUE(inbox);
    prefs.switchObserving(inbox);
    EXPECT_EQ(prefs.observedMailboxes(), listed - QSet<QString> { root }) << "after a switch";
}

} // namespace

namespace {

TEST_F(MailImportTest, DeletingAnEmailMovesItsMessageToTheTrash)
{
    makeMaildir(root + QStringLiteral("/.Trash"));
    manager()->mailWrapper()->reload();
    setObserved(root);
    WCMKCoreEmail *row = email(QStringLiteral("1001.host"));
    ASSERT_TRUE(row);
    const QString file = row->representedFilePath();
    QStringList announced;
    QObject listener;
    platform::NotificationCenter::defaultCenter().addObserver(
        &listener, kWCMKRecordWillBeDeletedNotification, manager(), [&](const platform::Notification &note) {
            announced << note.userInfo.value(QStringLiteral("UID")).toString();
        });

    ASSERT_TRUE(manager()->unstoreRecord(row));
    EXPECT_EQ(announced, QStringList { "1001.host" });
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(QDir(root + QStringLiteral("/.Trash/cur")).entryList(QDir::Files).size(), 1);
    EXPECT_TRUE(
        stored(QStringLiteral("Email"), QStringLiteral("uniqueId == %@"), { QStringLiteral("1001.host") })
            .isEmpty());
    EXPECT_FALSE(manager()->needToSaveDatas());
}

} // namespace

namespace {

TEST_F(MailImportTest, RemovingAllEmailsKeepsPersonsAndMailboxes)
{
    setObserved(root);
    const int persons = storedCount(QStringLiteral("EmailPerson"));
    bool announced = false;
    QObject listener;
    platform::NotificationCenter::defaultCenter().addObserver(&listener,
        kWCMKAllEmailRecordsWillBeDeletedNotification, manager(),
        [&](const platform::Notification &) { announced = true; });
    DeletionRecorder recorder;
    ASSERT_TRUE(manager()->removeAllStoredObjectsAndInformDelegate(&recorder));
    EXPECT_TRUE(announced);
    EXPECT_EQ(recorder.deleted, 6);
    EXPECT_TRUE(recorder.saved);
    EXPECT_EQ(storedCount(QStringLiteral("Email")), 0);
    EXPECT_EQ(storedCount(QStringLiteral("EmailPerson")), persons);
    EXPECT_EQ(storedCount(QStringLiteral("Mailbox")), 1);
    EXPECT_TRUE(manager()->recordsForLabel(QStringLiteral("All"), std::nullopt).isEmpty());
}

// A removal of every e-mail saves in slices of 10,000 deletions; after each
// intermediate save the progress is given its full count again.
TEST_F(MailImportTest, RemovingAllEmailsSavesInSlicesOfTenThousand)
{
    platform::ManagedObjectContext *context = WCMKRecordManager::sharedInstance()->managedObjectContext();
    for (int i = 0; i < 25000; ++i)
        context->insertNewObjectForEntityForName(QStringLiteral("Email"))
            ->setValueForKey(QStringLiteral("bulk-%1").arg(i), QStringLiteral("uniqueId"));
    ASSERT_TRUE(context->save());
    ASSERT_EQ(storedCount(QStringLiteral("Email")), 25000);

    class Events : public WCMKMessageDeletionDelegateProtocol
    {
    public:
        void managerWillDeleteMessagesForMailboxNamed(WCMKEmailManager *, const QString &, quint64 count) override
        {
            log << QStringLiteral("count %1 after %2").arg(count).arg(deleted);
        }
        void managerDidDeleteMessageAtIndex(WCMKEmailManager *, quint64, const QString &) override { ++deleted; }
        void managerWillSaveDeletionForMailboxNamed(WCMKEmailManager *, const QString &) override
        {
            log << QStringLiteral("save after %1").arg(deleted);
        }
        void managerDidSaveDeletionForMailboxNamed(WCMKEmailManager *, const QString &) override
        {
            log << QStringLiteral("saved after %1").arg(deleted);
        }
        QStringList log;
        int deleted = 0;
    } events;
    ASSERT_TRUE(manager()->removeAllStoredObjectsAndInformDelegate(&events));
    EXPECT_EQ(events.log,
        QStringList({ QStringLiteral("count 0 after 0"), QStringLiteral("count 25000 after 0"),
            QStringLiteral("save after 10000"), QStringLiteral("count 25000 after 10000"),
            QStringLiteral("save after 20000"), QStringLiteral("count 25000 after 20000"),
            QStringLiteral("save after 25000"), QStringLiteral("saved after 25000") }));
    EXPECT_EQ(storedCount(QStringLiteral("Email")), 0);
}

} // namespace

namespace {

// A mail client renames a message file when it sets a flag or files it; the
// e-mail keeps finding its message by the Maildir unique name and is offered
// for removal only when that name is gone from the whole account.
TEST_F(MailImportTest, EmailFollowsItsMessageRenamedByTheMailClient)
{
    makeMaildir(root + QStringLiteral("/.Trash"));
    manager()->mailWrapper()->reload();
    setObserved(root);
    const QString recorded = root + QStringLiteral("/cur/1001.host:2,S");
    ASSERT_TRUE(email(QStringLiteral("1001.host")));
    ASSERT_EQ(email(QStringLiteral("1001.host"))->representedFilePath(), recorded);

    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    QList<platform::AlertRequest> alerts;
    int answer = 1; // "Keep"
    platform::Alert::setResponder([&](const platform::AlertRequest &request) {
        alerts << request;
        return platform::AlertAnswer { answer, false };
    });

    struct Case
    {
        const char *name;
        QString renamedTo; // empty: the message is gone
        // Under another unique name it is found by its Message-ID, and only
        // opened: the record keeps the path it was recorded with.
        bool pathFollows = true;
    };
    const Case cases[] = {
        { "flag set", root + QStringLiteral("/cur/1001.host:2,RS") },
        { "filed into another mailbox", root + QStringLiteral("/.Other/cur/1001.host:2,S") },
        { "delivered again under another name", root + QStringLiteral("/.Other/new/2001.elsewhere"), false },
        { "deleted by the mail client", {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        startEmailManager(); // a fresh context reads the stored path
        WCMKCoreEmail *row = email(QStringLiteral("1001.host"));
        ASSERT_TRUE(row);
        const QString from = row->representedFilePath();
        if (c.renamedTo.isEmpty())
            ASSERT_TRUE(QFile::remove(from));
        else
            ASSERT_TRUE(QFile::rename(from, c.renamedTo));
        catcher.opened.clear();
        alerts.clear();

        const bool opened = manager()->openRecord(row);
        if (c.renamedTo.isEmpty()) {
            EXPECT_FALSE(opened);
            ASSERT_EQ(alerts.size(), 1);
            EXPECT_EQ(alerts.first().buttons, (QStringList { "Delete", "Keep" }));
            EXPECT_TRUE(alerts.first().informativeText.contains(
                QStringLiteral("only meta information such as its subject, date, recipients")));
            EXPECT_TRUE(alerts.first().informativeText.contains(QStringLiteral("Plain dated as:")));
            // "Keep" leaves the record alone.
            EXPECT_EQ(storedCount(QStringLiteral("Email")), 6);
            continue;
        }
        EXPECT_TRUE(opened);
        EXPECT_TRUE(alerts.isEmpty());
        EXPECT_EQ(catcher.opened, QList<QUrl> { QUrl::fromLocalFile(c.renamedTo) });
        // The stored path follows the file.
        const QString expectedPath = c.pathFollows ? c.renamedTo : from;
        EXPECT_EQ(stored(QStringLiteral("Email"), QStringLiteral("representedFilePath == %@"), { expectedPath }),
            QStringList { "1001.host" });
        if (!c.pathFollows)
            ASSERT_TRUE(QFile::rename(c.renamedTo, from));
    }
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));

    // Deleting an e-mail whose message was renamed moves the message to the trash.
    writeFile(root + QStringLiteral("/cur/1001.host:2,RS"), "From: bob@example.com\r\n\r\nBack.\r\n");
    startEmailManager();
    WCMKCoreEmail *row = email(QStringLiteral("1003.host"));
    ASSERT_TRUE(row);
    ASSERT_TRUE(QFile::rename(row->representedFilePath(), root + QStringLiteral("/cur/1003.host:2,FS")));
    ASSERT_TRUE(manager()->unstoreRecord(row));
    EXPECT_FALSE(QFile::exists(root + QStringLiteral("/cur/1003.host:2,FS")));
    EXPECT_TRUE(QFile::exists(root + QStringLiteral("/.Trash/cur/1003.host:2,FST")));

    // Accepting the offer for a message that is really gone removes the record
    // and has the browsers reload.
    answer = 0;
    alerts.clear();
    int reloads = 0;
    QObject listener;
    platform::NotificationCenter::defaultCenter().addObserver(&listener, QStringLiteral("ReloadBrowser"), manager(),
        [&](const platform::Notification &) { ++reloads; });
    row = email(QStringLiteral("1002.host"));
    ASSERT_TRUE(row);
    ASSERT_TRUE(QFile::remove(row->representedFilePath()));
    EXPECT_FALSE(manager()->openRecord(row));
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first().messageText, QStringLiteral("An email can't be found in Mail!"));
    EXPECT_EQ(reloads, 1);
    EXPECT_TRUE(
        stored(QStringLiteral("Email"), QStringLiteral("uniqueId == %@"), { QStringLiteral("1002.host") })
            .isEmpty());
    platform::Alert::setResponder({});
}

// The watch keeps the stored path current when a mail client renames a file.
TEST_F(MailImportTest, WatchFollowsRenamedMessages)
{
    setObserved(root);
    manager()->startLookingForNewEmlxFilesAsynchronously();
    manager()->waitForPendingImports();
    const QString now = root + QStringLiteral("/cur/1001.host:2,RS");
    ASSERT_TRUE(QFile::rename(root + QStringLiteral("/cur/1001.host:2,S"), now));
    EXPECT_TRUE(waitFor([&] {
        return stored(QStringLiteral("Email"), QStringLiteral("representedFilePath == %@"), { now })
            == QStringList { "1001.host" };
    }));
}

} // namespace

namespace {

WFKNodePtr mailboxNode(WCMKEmailPrefController *prefs, const QString &path)
{
    for (const WFKNodePtr &account : prefs->tree())
        for (const WFKNodePtr &mailbox : account->children())
            if (mailbox->nodeData().toMap().value(QStringLiteral("MailboxFullPath")).toString() == path)
                return mailbox;
    return nullptr;
}

// The tab's outline shows the names in the toolkit's image-text cell with
// no pattern background, and each row's check box beside its name; an
// account observed in part shows the mixed state.
TEST_F(MailImportTest, TheTabShowsNamesInTheImageTextCellAndCheckBoxesBeside)
{
    WCMKEmailPrefController *prefs = manager()->prefController();
    WCMKEmailPrefTab tab(prefs);
    QTreeView *outline = tab.outline();
    ASSERT_NE(qobject_cast<WTKOutlineView *>(outline), nullptr);
    auto *names = qobject_cast<WTKImageTextCellDelegate *>(outline->itemDelegateForColumn(WCMKEmailPrefModel::NameColumn));
    ASSERT_NE(names, nullptr);
    EXPECT_FALSE(names->cell().drawPatternBackground());
    EXPECT_EQ(outline->itemDelegateForColumn(WCMKEmailPrefModel::ObservedColumn), nullptr) << "the list's own check boxes";

    QAbstractItemModel *model = outline->model();
    ASSERT_GT(model->rowCount(), 0);
    const QModelIndex account = model->index(0, WCMKEmailPrefModel::NameColumn);
    ASSERT_GT(model->rowCount(account), 1);
    ASSERT_TRUE(model->setData(model->index(0, WCMKEmailPrefModel::ObservedColumn, account), Qt::Checked,
                               Qt::CheckStateRole));
    EXPECT_EQ(model->index(0, WCMKEmailPrefModel::ObservedColumn).data(Qt::CheckStateRole).toInt(), Qt::PartiallyChecked);

    tab.resize(360, 240);
    tab.show();
    QApplication::processEvents();
    // The check boxes sit right of the names, in the narrow last column.
    const QRect name = outline->visualRect(account);
    const QRect check = outline->visualRect(model->index(0, WCMKEmailPrefModel::ObservedColumn));
    EXPECT_GT(check.left(), name.left());
    EXPECT_EQ(outline->header()->sectionSize(WCMKEmailPrefModel::ObservedColumn), 24);
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("observed-mailboxes-tab"), tab.grab().toImage()));
    ASSERT_TRUE(model->setData(model->index(0, WCMKEmailPrefModel::ObservedColumn, account), Qt::Unchecked,
                               Qt::CheckStateRole));
}

// While a save imports or deletes, the tab takes no input and choices made
// meanwhile (here by the program) wait for the save instead of being wiped by
// it; the progress row ends, 1 s after a deletion.
TEST_F(MailImportTest, ChoicesMadeWhileASaveAppliesWaitForIt)
{
    WCMKEmailPrefController *prefs = manager()->prefController();
    WCMKEmailPrefTab tab(prefs);
    const QString other = root + QStringLiteral("/.Other");
    QSignalSpy finished(prefs, &WCMKEmailPrefController::progressFinished);

    struct Step
    {
        const char *name;
        QString switchedBefore;  // the change the save applies
        QString switchedDuring;  // switched while it applies
        bool endsLater;          // a deletion: the progress ends 1 s after
    };
    const Step steps[] = {
        { "import", root, other, false },
        { "deletion", root, root, true },
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        prefs->switchObserving(mailboxNode(prefs, step.switchedBefore));
        bool switched = false, inputBlocked = false;
        QMetaObject::Connection during = QObject::connect(prefs, &WCMKEmailPrefController::progressChanged, [&] {
            if (switched)
                return;
            switched = true;
            inputBlocked = !tab.outline()->isEnabled();
            prefs->switchObserving(mailboxNode(prefs, step.switchedDuring));
            prefs->refreshMailAppStructure(); // would drop every mark if run now
        });
        finished.clear();
        prefs->savePreferences();
        QObject::disconnect(during);
        ASSERT_TRUE(switched);
        EXPECT_TRUE(inputBlocked);
        EXPECT_TRUE(tab.outline()->isEnabled());
        // The refresh ran after the switch: the marks are gone again, but the
        // switch is still recorded for the next save.
        EXPECT_TRUE(prefs->observingModificationMailboxes().contains(step.switchedDuring));
        if (step.endsLater) {
            EXPECT_EQ(finished.count(), 0);
            EXPECT_TRUE(finished.wait(3000));
        } else {
            EXPECT_EQ(finished.count(), 1);
        }
        EXPECT_FALSE(tab.progressSheet()->isVisible());
        // Start the next step from a clean slate.
        prefs->defaultsActivated();
    }
    EXPECT_TRUE(stored(QStringLiteral("Email"), QStringLiteral("uniqueId == %@"), { QStringLiteral("2001.host") })
                    .isEmpty());
    EXPECT_EQ(storedCount(QStringLiteral("Email")), 0) << "the deletion step removed the inbox again";
}

// While a newly observed mailbox is imported the progress names it, also
// while the import is saved, in a sheet over the tab's window that blocks
// the window and goes when the import is over; a deletion's sheet stays a
// second after its save.
TEST_F(MailImportTest, ImportProgressNamesTheMailboxInASheetUntilItEnds)
{
    WCMKEmailPrefController *prefs = manager()->prefController();
    QWidget window;
    auto *tab = new WCMKEmailPrefTab(prefs, &window);
    window.resize(420, 300);
    window.show();
    QDialog *sheet = tab->progressSheet();
    QStringList texts;
    bool shownAsSheet = true;
    QObject::connect(prefs, &WCMKEmailPrefController::progressChanged, tab, [&](const QString &text, qint64, qint64) {
        if (texts.isEmpty() && !text.isEmpty()) {
            sheet->adjustSize();
            saveGalleryImage(QStringLiteral("observed-mailboxes-progress-sheet"), sheet->grab().toImage());
        }
        texts << text;
        shownAsSheet = shownAsSheet && sheet->isVisible() && sheet->isModal()
            && sheet->windowModality() == Qt::WindowModal && sheet->parentWidget()->window() == &window
            && sheet->isAncestorOf(tab->progressText()) && sheet->isAncestorOf(tab->progressBar());
    });
    prefs->switchObserving(mailboxNode(prefs, root));
    prefs->savePreferences();
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_TRUE(shownAsSheet);
    EXPECT_TRUE(texts.first().startsWith(QLatin1String("Importing \""))) << texts.first().toStdString();
    for (const QString &text : std::as_const(texts))
        EXPECT_TRUE(text.isEmpty() || text == texts.first()) << text.toStdString();
    EXPECT_EQ(tab->progressText()->text(), texts.first());
    EXPECT_FALSE(sheet->isVisible()) << "the import is over";

    // Escape does not take the sheet down while it works.
    texts.clear();
    QSignalSpy finished(prefs, &WCMKEmailPrefController::progressFinished);
    prefs->switchObserving(mailboxNode(prefs, root));
    prefs->savePreferences();
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_TRUE(texts.first().startsWith(QLatin1String("Deleting "))) << texts.first().toStdString();
    ASSERT_TRUE(sheet->isVisible()) << "a deletion's sheet stays a moment after its save";
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(sheet, &escape);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(finished.wait(3000));
    EXPECT_FALSE(sheet->isVisible());

    // The window closed by the save takes its sheet along.
    prefs->switchObserving(mailboxNode(prefs, root));
    prefs->savePreferences();
    prefs->switchObserving(mailboxNode(prefs, root));
    prefs->savePreferences();
    ASSERT_TRUE(sheet->isVisible());
    window.hide();
    EXPECT_FALSE(sheet->isVisible());
}

// A save writes the file first and applies the recorded changes only then:
// newly observed mailboxes come in, no longer observed ones lose their
// e-mails, and the labels are rebuilt and the browsers told. A file that
// cannot be written applies nothing and keeps the changes for the next save.
TEST_F(MailImportTest, ASaveAppliesItsChangesOnlyOnceTheFileIsWritten)
{
    WCMKEmailPrefController *prefs = manager()->prefController();
    int massImports = 0;
    int reloads = 0;
    QObject listener;
    platform::NotificationCenter::defaultCenter().addObserver(&listener,
        kWCMKMassRecordsWillBeImportedNotification, prefs,
        [&](const platform::Notification &) { ++massImports; });
    platform::NotificationCenter::defaultCenter().addObserver(&listener, QStringLiteral("ReloadBrowser"),
        manager(), [&](const platform::Notification &) { ++reloads; });
    const QString file = prefs->preferencesPath();

    struct Step {
        const char *what;
        std::function<void()> change;
        bool fileWritable;
        int massImports, reloads, emails;
        bool rootObserved, labelled, changesKept;
    };
    const Step steps[] = {
        { "no change", [] { }, true, 0, 1, 0, false, false, false },
        { "root switched on", [&] { prefs->switchObserving(mailboxNode(prefs, root)); }, true, 1, 2, 6, true,
            true, false },
        { "root given up, file unwritable", [&] { prefs->unobserveMailboxForPath(root); }, false, 1, 2, 6,
            false, true, true },
        { "the same save once the file is writable", [] { }, true, 2, 3, 0, false, false, false },
    };
    for (const Step &step : steps) {
        step.change();
        if (step.fileWritable) {
            QDir(file).removeRecursively();
        } else {
            QFile::remove(file);
            ASSERT_TRUE(QDir().mkpath(file)) << "a folder in the file's place makes the write fail";
        }
        prefs->savePreferences();
        EXPECT_EQ(QFileInfo(file).isFile(), step.fileWritable) << step.what;
        EXPECT_EQ(massImports, step.massImports) << step.what;
        EXPECT_EQ(reloads, step.reloads) << step.what;
        EXPECT_EQ(storedCount(QStringLiteral("Email")), step.emails) << step.what;
        EXPECT_EQ(manager()->observedMailboxPaths().contains(root), step.labelled)
            << step.what << ": the labels follow what was applied";
        EXPECT_EQ(prefs->isMailboxPathObserved(root), step.rootObserved) << step.what;
        EXPECT_EQ(prefs->observingModificationMailboxes().value(root, true), !step.changesKept) << step.what;
    }
    // The mailbox given up shows unticked, and so does its account.
    EXPECT_EQ(prefs->tree().first()->nodeData().toMap().value(QStringLiteral("isObserved")).toInt(), 0);
    EXPECT_FALSE(mailboxNode(prefs, root)->nodeData().toMap().contains(QStringLiteral("isObserved")));
}

// A preference file that cannot be read is kept aside, never written over;
// the user is told and the tree is built from the mail store.
TEST_F(MailImportTest, UnreadablePreferenceFileIsKeptAside)
{
    QList<platform::AlertRequest> alerts;
    platform::Alert::setResponder([&](const platform::AlertRequest &request) {
        alerts << request;
        return platform::AlertAnswer { 0, false };
    });
    const QString path = dir.filePath(QStringLiteral("prefs.plist"));
    writeFile(path, "bplist00 this is not what it seems");
    startEmailManager();
    QCoreApplication::processEvents();
    WCMKEmailPrefController *prefs = manager()->prefController();
    EXPECT_TRUE(prefs->fileWasUnreadable());
    EXPECT_EQ(alerts.size(), 1);
    EXPECT_TRUE(prefs->observedMailboxes().isEmpty());
    EXPECT_TRUE(mailboxNode(prefs, root)) << "the tree comes from the mail store";

    setObserved(root);
    QFile aside(prefs->unreadableFileBackupPath());
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), QByteArray("bplist00 this is not what it seems"));
    WCMKEmailPrefController reread(path, manager()->mailWrapper());
    EXPECT_FALSE(reread.fileWasUnreadable());
    EXPECT_EQ(reread.observedMailboxes(), QSet<QString> { root });
    platform::Alert::setResponder({});
}

} // namespace

namespace {

// A mailbox the mail store no longer knows fails the import as a whole, but
// the other mailboxes of the list still come in.
TEST_F(MailImportTest, AnUnknownMailboxFailsTheImportButTheOthersComeIn)
{
    QStringList alerts;
    platform::Alert::setResponder([&](const platform::AlertRequest &request) {
        alerts << request.messageText;
        return platform::AlertAnswer { 0 };
    });
    LogCapture log;
    const QString gone = folder() + QStringLiteral("/NoSuchMaildir");
    EXPECT_FALSE(manager()->storeAllObjectsOfMailBoxAtPathes({ gone, root }));
    EXPECT_EQ(storedCount(QStringLiteral("Email")), 6);
    EXPECT_FALSE(manager()->storeAllObjectsOfMailBoxAtPath(gone));
    EXPECT_TRUE(manager()->storeAllObjectsOfMailBoxAtPathes({}));
    // Each form names itself in the log; the user is not interrupted.
    for (const char *operation : { "storeAllObjectsOfMailBoxAtPathes:", "storeAllObjectsOfMailBoxAtPath:" })
        EXPECT_TRUE(log.contains(QStringLiteral("WCMKEmailManager,%1 there is no mailbox for path: %2")
                                     .arg(QLatin1String(operation), gone)))
            << operation << ": " << LogCapture::lines().join(QLatin1Char('\n')).toStdString();
    QCoreApplication::processEvents();
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(QLatin1Char('|')).toStdString();
    platform::Alert::setResponder({});
}

// Giving up one mailbox removes its e-mails only; its row and the persons
// stay. A deletion the store refuses keeps every e-mail, is told to the user
// and is logged under the operation's name.
TEST_F(MailImportTest, UnstoringAMailboxRemovesOnlyItsEmailsAndARefusedSaveKeepsThem)
{
    const QString other = root + QStringLiteral("/.Other");
    setObserved(root);
    setObserved(other);
    ASSERT_EQ(storedCount(QStringLiteral("Email")), 7);
    const QStringList persons = stored(QStringLiteral("EmailPerson"));
    const QString otherId = QStringLiteral("2001.host");
    ASSERT_EQ(stored(QStringLiteral("Email"), QStringLiteral("uniqueId == %@"), { otherId }).size(), 1);
    QStringList texts;
    QObject::connect(manager()->prefController(), &WCMKEmailPrefController::progressChanged,
        [&](const QString &text, qint64, qint64) {
            if (!text.isEmpty())
                texts << text;
        });

    runOnStoreFile("CREATE TRIGGER refuse BEFORE DELETE ON \"t_CoreRecord\" BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    QStringList alerts;
    platform::Alert::setResponder([&](const platform::AlertRequest &request) {
        alerts << request.messageText;
        return platform::AlertAnswer { 0 };
    });
    {
        LogCapture log;
        EXPECT_FALSE(manager()->unstoreAllObjectsOfMailBoxAtPath(other));
        EXPECT_TRUE(log.contains(
            QStringLiteral("WCMKEmailManager,unstoreAllObjectsOfMailBoxAtPath: an error occured while saving context:")))
            << LogCapture::lines().join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_TRUE(waitFor([&] { return !alerts.isEmpty(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(alerts, QStringList { QStringLiteral("The stored emails could not be updated!") });
    platform::Alert::setResponder({});
    EXPECT_EQ(storedCount(QStringLiteral("Email")), 7);
    runOnStoreFile("DROP TRIGGER refuse");

    texts.clear();
    EXPECT_TRUE(manager()->unstoreAllObjectsOfMailBoxAtPath(other));
    EXPECT_EQ(storedCount(QStringLiteral("Email")), 6);
    EXPECT_TRUE(stored(QStringLiteral("Email"), QStringLiteral("uniqueId == %@"), { otherId }).isEmpty());
    EXPECT_EQ(stored(QStringLiteral("Mailbox")), QStringList({ root, other }));
    EXPECT_EQ(stored(QStringLiteral("EmailPerson")), persons);
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.first(), QStringLiteral("Deleting \"%1\" messages...")
                                 .arg(manager()->mailWrapper()->mailboxForPath(other).displayName()));
    // A mailbox the store never held has nothing to remove.
    EXPECT_FALSE(manager()->unstoreAllObjectsOfMailBoxAtPath(folder() + QStringLiteral("/NoSuchMaildir")));
}

// An exception inside the first import is logged and answered as a failure,
// never carried into the first-run assistant, and the search for new
// messages is not left paused behind it.
TEST_F(MailImportTest, AnExceptionInTheFirstImportIsLoggedAndLeavesTheWatchRunning)
{
    WCMKEmailPrefController *prefs = manager()->prefController();
    prefs->setObservedMailboxes({ root });
    QObject thrower;
    platform::NotificationCenter::defaultCenter().addObserver(&thrower, kWCMKMboxImporterDidInitializeNotification,
        nullptr, [](const platform::Notification &) { throw std::runtime_error("out of memory"); });
    {
        LogCapture log;
        EXPECT_FALSE(manager()->upgradeCommunicationsToV3Format(prefs));
        EXPECT_TRUE(log.contains(QStringLiteral(
            "an exception was raised during the upgrade of WCMKEmails to V3 format:out of memory")))
            << LogCapture::lines().join(QLatin1Char('\n')).toStdString();
    }
    platform::NotificationCenter::defaultCenter().removeObserver(&thrower);
    EXPECT_EQ(storedCount(QStringLiteral("Email")), 0);

    manager()->rebuildStructure();
    ASSERT_TRUE(manager()->startLookingForNewEmlxFilesAsynchronously());
    manager()->liveWatcher()->setDebounceInterval(20);
    manager()->waitForPendingImports();
    const int gathered = storedCount(QStringLiteral("Email"));
    deliver(root, QStringLiteral("1888.host"),
        message(QStringLiteral("From: zoe@example.com\r\nTo: me@example.org\r\nSubject: Later\r\n")));
    EXPECT_TRUE(waitFor([&] { return storedCount(QStringLiteral("Email")) == gathered + 1; }))
        << "the new message is imported, not held for a pause that never ends";
}

// The watch starts once per process: a second start answers true and keeps
// the first watch.
TEST_F(MailImportTest, ASecondStartOfTheWatchDoesNothing)
{
    setObserved(root);
    EXPECT_TRUE(manager()->startLookingForNewEmlxFilesAsynchronously());
    platform::MaildirWatcher *first = manager()->liveWatcher();
    ASSERT_NE(first, nullptr);
    manager()->waitForPendingImports();
    EXPECT_TRUE(manager()->startLookingForNewEmlxFilesAsynchronously());
    EXPECT_EQ(manager()->liveWatcher(), first);
    EXPECT_TRUE(manager()->isLookingForNewEmlxFilesAsynchronously());
}

} // namespace

namespace {

// Which folders of an account are watched, and as what: sent mail files
// under "Out", queued, draft, junk and trash folders are never watched.
TEST_F(MailImportTest, TheWrapperWatchesReceivedAndSentMailOnly)
{
    const struct
    {
        const char *folder;
        bool observable;
        bool inbox;
        bool outbox;
    } cases[] = {
        { "", true, true, false },
        { "/.Other", true, true, false },
        { "/.Sent", true, false, true },
        { "/.Outbox", false, false, false },
        { "/.Queue", false, false, false },
        { "/.Drafts", false, false, false },
        { "/.Junk", false, false, false },
        { "/.Trash", false, false, false },
    };
    for (const auto &c : cases)
        makeMaildir(root + QLatin1String(c.folder));
    WEMKMailAppWrapper wrapper(platform::MailStore({ root }));
    ASSERT_EQ(wrapper.observableAccounts().size(), 1);
    QStringList observable;
    for (const platform::Mailbox &mailbox : wrapper.observableMailboxesForAccount(wrapper.observableAccounts().first()))
        observable << mailbox.fullPath();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.folder);
        const QString path = root + QLatin1String(c.folder);
        const platform::Mailbox mailbox = wrapper.mailboxForPath(path);
        ASSERT_TRUE(mailbox.isValid());
        EXPECT_EQ(observable.contains(mailbox.fullPath()), c.observable);
        EXPECT_EQ(wrapper.isInbox(mailbox), c.inbox);
        EXPECT_EQ(wrapper.isOutbox(mailbox), c.outbox);
    }
    EXPECT_FALSE(wrapper.mailboxForPath(root + QStringLiteral("/.NoSuchFolder")).isValid());
}

} // namespace
