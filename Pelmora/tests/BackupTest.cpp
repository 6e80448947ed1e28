#include "PaneTestSupport.h"

#include "WABBackupWriter.h"
#include "WABDBBackupController.h"

#include "platform/testmain/CrashSafety.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/objectstore/BackupPackage.h"

#include <QApplication>
#include <QCoreApplication>
#include <QProgressDialog>
#include <QTest>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

void exec(sqlite3 *db, const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        ADD_FAILURE() << sql << ": " << (error ? error : "?");
        sqlite3_free(error);
    }
}

void makeStore(const QString &path, const QString &marker)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    exec(db, "CREATE TABLE IF NOT EXISTS t(v TEXT)");
    exec(db, QByteArray("INSERT INTO t VALUES('" + marker.toUtf8() + "')").constData());
    sqlite3_close(db);
}

QString storeMarker(const QString &path)
{
    sqlite3 *db = nullptr;
    QString value;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT v FROM t", -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            value = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return value;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A data folder with every required store and a few optional entries.
class BackupFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        data = root.filePath(QStringLiteral("data"));
        for (const char *store : {"AddressBook/AddressBook.sqlite", "Categories.coredata",
                                  "Communications/Communications.coredata", "Tasks.coredata", "Events.coredata",
                                  "Projects.coredata", "CalendarCustomType.coredata"})
            makeStore(QDir(data).filePath(QLatin1String(store)), QLatin1String(store));
        writeFile(QDir(data).filePath(QStringLiteral("Communications/CommunicationSmartFilters.data")), "filters");
        writeFile(QDir(data).filePath(QStringLiteral("Communications/SourcesV4.nv4tree")), "tree");
        ASSERT_TRUE(platform::PropertyList::writeFile(QDir(data).filePath(QStringLiteral("WABTaskTitles.plist")),
                                                      QVariantMap{{QStringLiteral("All"), QStringList{}}},
                                                      platform::PlistFormat::Xml));
    }
    QString package(const QString &name = QStringLiteral("Saved")) const
    {
        return root.filePath(name + QStringLiteral(".plmbackup"));
    }

    QTemporaryDir root;
    QString data;
};

} // namespace

TEST_F(BackupFixture, APackageHoldsEveryEntryAndPassesTheRestorersChecks)
{
    WABBackupWriter writer(data);
    QStringList statuses;
    writer.setStatus([&](const QString &s) { statuses.append(s); });
    const WABBackupWriter::Result result = writer.write(root.filePath(QStringLiteral("Saved")));
    ASSERT_TRUE(result.ok) << result.failure.toStdString();
    EXPECT_EQ(result.packagePath, package());
    const QDir written(package());
    for (const char *entry : {"Info.plist", "version.plist", "ab.abbu", "Categories.coredata", "Communications.coredata",
                              "CommunicationSmartFilters.data", "SourcesV4.nv4tree", "Tasks.coredata",
                              "Events.coredata", "Projects.coredata", "CalendarCustomType.coredata",
                              "WABTaskTitles.plist"})
        EXPECT_TRUE(written.exists(QLatin1String(entry))) << entry;
    EXPECT_EQ(storeMarker(written.filePath(QStringLiteral("ab.abbu"))), QStringLiteral("AddressBook/AddressBook.sqlite"));
    EXPECT_EQ(storeMarker(written.filePath(QStringLiteral("Tasks.coredata"))), QStringLiteral("Tasks.coredata"));

    const QVariantMap version = platform::PropertyList::readFile(written.filePath(QStringLiteral("version.plist"))).toMap();
    EXPECT_TRUE(version.value(QStringLiteral("WexaIdentifier")).toString().startsWith(QStringLiteral("NV-APPL-0-")));
    EXPECT_TRUE(version.contains(QStringLiteral("NV")));
    const QVariantMap info = platform::PropertyList::readFile(written.filePath(QStringLiteral("Info.plist"))).toMap();
    EXPECT_EQ(info.value(QStringLiteral("RequiredFiles")).toMap().value(QStringLiteral("Tasks")).toString(),
              QStringLiteral("coredata"));
    EXPECT_TRUE(platform::backup::validatePackage(package()).isValid())
        << platform::backup::validatePackage(package()).failureReason.toStdString();

    // The missing optional entries are named, not hidden.
    EXPECT_TRUE(result.missing.contains(QStringLiteral("EmailTemplate.coredata")));
    EXPECT_FALSE(result.missing.contains(QStringLiteral("CalendarCustomType.coredata")));
    EXPECT_TRUE(result.failed.isEmpty());
    EXPECT_EQ(statuses.first(), QStringLiteral("Saving AddressBook database..."));
    EXPECT_EQ(statuses.last(), QStringLiteral("Saving Print Templates..."));
    // Nothing is left beside the package.
    EXPECT_EQ(QDir(root.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);
}

namespace {
QStringList &backupLogLines()
{
    static QStringList lines;
    return lines;
}
} // namespace

// The description of the trashed contacts goes into the package only with
// the trashed contacts themselves, and the pair is logged in one line.
TEST_F(BackupFixture, TheTrashedContactsDescriptionGoesOnlyWithTheTrashedContacts)
{
    const struct
    {
        bool contacts, info;
        bool packageHasInfo;
        QStringList logged;
    } cases[] = {
        {true, true, true, {QStringLiteral("Trashed Contacts OK")}},
        {true, false, false, {QStringLiteral("Trashed Contacts NOK")}},
        {false, true, false, {QStringLiteral("Trashed Contacts NOK")}},
        {false, false, false, {QStringLiteral("Trashed Contacts NOK")}},
    };
    platform::setLogSink([](const QString &line) { backupLogLines().append(line); });
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "contacts " << c.contacts << " info " << c.info);
        QDir folder(data);
        folder.remove(QStringLiteral("trashedContacts.data"));
        folder.remove(QStringLiteral("trashedContactsInfo.plist"));
        if (c.contacts)
            writeFile(folder.filePath(QStringLiteral("trashedContacts.data")), "trashed");
        if (c.info)
            writeFile(folder.filePath(QStringLiteral("trashedContactsInfo.plist")), "info");
        backupLogLines().clear();
        const WABBackupWriter::Result result = WABBackupWriter(data).write(root.filePath(QStringLiteral("Saved")));
        ASSERT_TRUE(result.ok) << result.failure.toStdString();
        const QDir written(package());
        EXPECT_EQ(written.exists(QStringLiteral("trashedContacts.data")), c.contacts);
        EXPECT_EQ(written.exists(QStringLiteral("trashedContactsInfo.plist")), c.packageHasInfo);
        QStringList logged;
        for (const QString &line : std::as_const(backupLogLines()))
            if (line.contains(QLatin1String("Trashed Contacts")))
                logged << line.mid(line.indexOf(QLatin1String("Trashed Contacts")));
        EXPECT_EQ(logged, c.logged) << logged.join(u'|').toStdString();
    }
    platform::setLogSink(nullptr);
}

TEST_F(BackupFixture, ARequiredStoreThatIsMissingOrUnsavedFailsTheBackup)
{
    struct Case
    {
        const char *removed;
        const char *saveFailure;
        const char *failure;
    };
    const Case cases[] = {{"Tasks.coredata", "", "The local tasks can't be saved."},
                          {"Communications/SourcesV4.nv4tree", "", "The communications can't be saved."},
                          // The contacts' copy tells its own error.
                          {"AddressBook/AddressBook.sqlite", "", "The file \u201cAddressBook.sqlite\u201d doesn\u2019t exist."},
                          {"", "The local AddressBook can't be saved.", "The local AddressBook can't be saved."}};
    for (const Case &c : cases) {
        SetUp();
        if (*c.removed)
            QFile::remove(QDir(data).filePath(QLatin1String(c.removed)));
        WABBackupWriter writer(data);
        writer.setSaveStores([&] { return QString::fromLatin1(c.saveFailure); });
        const WABBackupWriter::Result result = writer.write(package(QStringLiteral("Failing")));
        EXPECT_FALSE(result.ok) << c.failure;
        EXPECT_EQ(result.failure, QString::fromUtf8(c.failure));
        EXPECT_FALSE(QFileInfo::exists(package(QStringLiteral("Failing"))));
    }
}

TEST_F(BackupFixture, AnExistingPackageIsReplacedOnlyOnceConfirmed)
{
    writeFile(QDir(package()).filePath(QStringLiteral("old-file")), "old");
    WABDBBackupController controller;
    controller.setDataFolder(data);
    {
        AlertAnswers cancel(1);
        EXPECT_FALSE(controller.backupToFile(root.filePath(QStringLiteral("Saved"))));
        ASSERT_EQ(cancel.requests.size(), 1);
        EXPECT_TRUE(cancel.requests.at(0).messageText.contains(QStringLiteral("Saved.plmbackup")));
        EXPECT_TRUE(QFile::exists(QDir(package()).filePath(QStringLiteral("old-file"))));
    }
    AlertAnswers replace(0);
    EXPECT_TRUE(controller.backupToFile(package()));
    EXPECT_FALSE(QFile::exists(QDir(package()).filePath(QStringLiteral("old-file"))));
    EXPECT_TRUE(QFile::exists(QDir(package()).filePath(QStringLiteral("Tasks.coredata"))));
    // The confirmation only: the entries that are not there are only logged.
    ASSERT_EQ(replace.requests.size(), 1);
    EXPECT_TRUE(replace.requests.at(0).messageText.contains(QStringLiteral("Saved.plmbackup")));
}

// The command shows the progress with "Preparing Backup..." and writes a
// moment later; the progress goes when the package is written.
TEST_F(BackupFixture, TheBackupCommandShowsItsProgressBeforeWriting)
{
    WABDBBackupController controller;
    controller.setDataFolder(data);
    controller.setPathChooser([this](bool forSave, const QString &) { return forSave ? package() : QString(); });
    AlertAnswers report(0);
    const auto progress = [] {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<QProgressDialog *>(window); dialog && dialog->isVisible())
                return dialog;
        return static_cast<QProgressDialog *>(nullptr);
    };
    EXPECT_TRUE(controller.backupDB());
    ASSERT_TRUE(progress());
    EXPECT_EQ(progress()->labelText(), QStringLiteral("Preparing Backup..."));
    EXPECT_FALSE(QFileInfo::exists(package()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(package()) && !progress(); }, 20000));
    EXPECT_TRUE(QFileInfo::exists(QDir(package()).filePath(QStringLiteral("Tasks.coredata"))));
    EXPECT_EQ(controller.backupedFile(), package());
}

// A written backup says nothing when the optional stores it lacks were never
// made (each only logs its NOK line); one that is there but cannot be copied
// is told, so the package is not taken for complete.
TEST_F(BackupFixture, AWrittenBackupTellsOnlyTheOptionalStoresItCouldNotCopy)
{
    struct Case
    {
        const char *name;
        const char *unreadableStore; // an optional store that is there but no store
        QString said;                // empty: no alert
    };
    const Case cases[] = {
        {"Lacking", nullptr, {}},
        {"Broken", "Links.coredata", QStringLiteral("Backup done, but some data could not be saved.")},
    };
    for (const Case &c : cases) {
        if (c.unreadableStore)
            writeFile(QDir(data).filePath(QLatin1String(c.unreadableStore)), QByteArray(4096, 'x'));
        WABDBBackupController controller;
        controller.setDataFolder(data);
        AlertAnswers report(0);
        const QString path = package(QLatin1String(c.name));
        EXPECT_TRUE(controller.backupToFile(path)) << c.name;
        EXPECT_TRUE(QFileInfo::exists(QDir(path).filePath(QStringLiteral("Tasks.coredata")))) << c.name;
        if (c.said.isEmpty()) {
            EXPECT_TRUE(report.requests.isEmpty()) << c.name << ": " << report.requests.value(0).messageText.toStdString();
            continue;
        }
        ASSERT_EQ(report.requests.size(), 1) << c.name;
        EXPECT_EQ(report.requests.at(0).messageText, c.said);
        EXPECT_TRUE(report.requests.at(0).informativeText.contains(QLatin1String(c.unreadableStore)))
            << report.requests.at(0).informativeText.toStdString();
    }
}

namespace {

// Saves pairs of rows in one transaction, as fast as it can, until killed,
// in WAL mode as the program's stores are.
const bool writerRegistered = testsupport::registerCrashWriter(
    "backup-busy-store", [](const QString &path, int first, const testsupport::Acknowledge &acknowledge) {
        sqlite3 *db = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &db);
        sqlite3_busy_timeout(db, 10000);
        for (int n = first;; ++n) {
            sqlite3_exec(db, "BEGIN IMMEDIATE; INSERT INTO a VALUES(randomblob(2000)); "
                             "INSERT INTO b VALUES(randomblob(2000)); COMMIT;",
                         nullptr, nullptr, nullptr);
            acknowledge(n);
        }
    });

} // namespace

TEST(BackupCopy, AStoreWrittenByAnotherProcessIsCopiedConsistently)
{
    ASSERT_TRUE(writerRegistered);
    QTemporaryDir dir;
    const QString store = dir.filePath(QStringLiteral("Tasks.coredata"));
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(store).constData(), &db), SQLITE_OK);
        exec(db, "PRAGMA journal_mode=WAL; CREATE TABLE a(x BLOB); CREATE TABLE b(x BLOB);");
        sqlite3_close(db);
    }
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--pelmora-crash-writer"), QStringLiteral("backup-busy-store"), store, QStringLiteral("1")});
    ASSERT_TRUE(child.waitForStarted());
    ASSERT_TRUE(child.waitForReadyRead(30000));

    for (int copy = 0; copy < 5; ++copy) {
        const QString target = dir.filePath(QStringLiteral("copy%1.coredata").arg(copy));
        ASSERT_EQ(platform::backup::copyStoreFile(store, target), QString());
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(target).constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt *statement = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT (SELECT count(*) FROM a), (SELECT count(*) FROM b), "
                                         "(SELECT integrity_check FROM pragma_integrity_check)",
                                     -1, &statement, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
        // Every transaction is in the copy whole or not at all.
        EXPECT_EQ(sqlite3_column_int(statement, 0), sqlite3_column_int(statement, 1));
        EXPECT_GT(sqlite3_column_int(statement, 0), 0);
        EXPECT_STREQ(reinterpret_cast<const char *>(sqlite3_column_text(statement, 2)), "ok");
        sqlite3_finalize(statement);
        sqlite3_close(db);
    }
    child.kill();
    child.waitForFinished();
}

TEST(BackupRestore, OnlyAPackageThatPassesTheRestorersChecksIsHandedOver)
{
    struct Case
    {
        const char *name;
        QVariantMap required;
        bool writeFiles;
        bool accepted;
    };
    const Case cases[] = {
        {"Good.plmbackup", {{QStringLiteral("Tasks"), QStringLiteral("coredata")}}, true, true},
        {"Older.nv4backup", {{QStringLiteral("Tasks"), QStringLiteral("coredata")}}, true, true},
        {"Other.zip", {{QStringLiteral("Tasks"), QStringLiteral("coredata")}}, true, false},
        {"Missing.plmbackup", {{QStringLiteral("Tasks"), QStringLiteral("coredata")}}, false, false},
        {"Escape.plmbackup", {{QStringLiteral("../x"), QStringLiteral("coredata")}}, true, false},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString package = dir.filePath(QLatin1String(c.name));
        QDir().mkpath(package);
        ASSERT_TRUE(platform::PropertyList::writeFile(
            QDir(package).filePath(QStringLiteral("Info.plist")),
            QVariantMap{{QStringLiteral("CFBundleVersion"), QStringLiteral("1.3")}, {QStringLiteral("RequiredFiles"), c.required}},
            platform::PlistFormat::Xml));
        if (c.writeFiles) {
            makeStore(QDir(package).filePath(QStringLiteral("Tasks.coredata")), QStringLiteral("t"));
            makeStore(dir.filePath(QStringLiteral("x.coredata")), QStringLiteral("outside"));
        }

        PaneStandIns standIns;
        WABDBBackupController controller;
        QStringList launched;
        int quits = 0;
        controller.setRestorerLauncher([&](const QString &, const QString &path) {
            launched.append(path);
            return true;
        });
        controller.setQuitHandler([&] { ++quits; });
        AlertAnswers alerts(0);
        EXPECT_EQ(controller.restoreDBFromFile(package), c.accepted) << c.name;
        EXPECT_EQ(launched.size(), c.accepted ? 1 : 0) << c.name;
        EXPECT_EQ(quits, c.accepted ? 1 : 0) << c.name;
        ASSERT_EQ(alerts.requests.size(), 1) << c.name;
        EXPECT_EQ(alerts.requests.at(0).messageText == QStringLiteral("Are you sure you want to restore data from the selected file?"),
                  c.accepted)
            << c.name;
    }
}

TEST(BackupRestore, AnEditedContactWindowStopsTheRestoreAfterTheSharingServers)
{
    QTemporaryDir dir;
    const QString package = dir.filePath(QStringLiteral("Good.plmbackup"));
    QDir().mkpath(package);
    ASSERT_TRUE(platform::PropertyList::writeFile(
        QDir(package).filePath(QStringLiteral("Info.plist")),
        QVariantMap{{QStringLiteral("CFBundleVersion"), QStringLiteral("1.2")}, {QStringLiteral("RequiredFiles"), QVariantMap{}}},
        platform::PlistFormat::Xml));

    PaneStandIns standIns;
    for (const char *name : {"WABRDVController", "WABMosswickController", "WABHalvernController",
                             "WABGroupWindowController", "WABTrashController"})
        standIns.add(QLatin1String(name));
    PaneStandIn *contacts = standIns.add(QStringLiteral("WABContactLocalWindowController"));
    contacts->closeAnswer = false;

    WABDBBackupController controller;
    int launches = 0;
    controller.setRestorerLauncher([&](const QString &, const QString &) { return ++launches > 0; });
    controller.setQuitHandler([] {});
    AlertAnswers alerts(0);
    EXPECT_TRUE(controller.restoreDBFromFile(package));
    EXPECT_EQ(standIns.log, (QStringList{QStringLiteral("WABRDVController.stopSharingServer"),
                                         QStringLiteral("WABMosswickController.stopSharingServer"),
                                         QStringLiteral("WABHalvernController.stopSharingServer"),
                                         QStringLiteral("WABContactLocalWindowController.closeAllWindows")}));
    EXPECT_EQ(launches, 0);

    // Without edits the windows close, the trash empties and the restorer starts.
    contacts->closeAnswer = true;
    standIns.log.clear();
    EXPECT_TRUE(controller.restoreDBFromFile(package));
    EXPECT_EQ(launches, 1);
    EXPECT_TRUE(standIns.log.contains(QStringLiteral("WABTrashController.emptyTrash")));
    EXPECT_FALSE(controller.restoreDBFromFile(dir.filePath(QStringLiteral("absent.plmbackup"))));
}
