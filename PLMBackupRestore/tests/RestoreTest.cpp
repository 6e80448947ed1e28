// The restore itself: staged copies, old files kept until the required
// stores are in place, and the flow through the window's steps.

#include "BRController.h"
#include "platform/testmain/EventuallyChecks.h"
#include "BRStoreRestorer.h"
#include "BRWindow.h"
#include "RestoreFixture.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Alert.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QUuid>

#include "platform/testmain/GalleryHelper.h"
#include "platform/testmain/LogCapture.h"

using platform::backup::PackageEntry;

namespace {

class RestoreTest : public RestoreFixture
{
protected:
    void SetUp() override
    {
        RestoreFixture::SetUp();
        platform::Alert::setResponder([this](const platform::AlertRequest &request) {
            alerts.append(request);
            return platform::AlertAnswer{0, false};
        });
    }
    void TearDown() override { platform::Alert::setResponder({}); }

    BRController::Settings settings() const
    {
        BRController::Settings s;
        s.dataFolder = dataFolder;
        s.validationDelayMs = 0;
        // Names no other test or program holds.
        const QString unique = QUuid::createUuid().toString(QUuid::Id128);
        s.mainServiceName = QStringLiteral("com.norvale.PelmoraTest.m") + unique;
        s.helperServiceName = QStringLiteral("com.norvale.PelmoraTest.h") + unique;
        return s;
    }

    QList<platform::AlertRequest> alerts;
};

TEST_F(RestoreTest, EveryEntryIsRestoredAndOldLogsGo)
{
    writeFullPackage();
    writeOldData();
    auto restorer = std::make_unique<BRStoreRestorer>(package, dataFolder);
    QStringList shown;
    restorer->setProgress([&](const QString &text) { shown.append(text); });
    const auto result = restorer->restore(allEntries());
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    // The four trash stores already there are kept, each logged.
    ASSERT_EQ(result.failures.size(), 4) << result.failures.join(QLatin1Char('|')).toStdString();
    for (const QString &line : result.failures)
        EXPECT_TRUE(line.startsWith(QLatin1String("Pelmora Restorer: failed to restore Trashed"))
                    || line.startsWith(QLatin1String("Pelmora Restorer: failed to restore trashed")))
            << line.toStdString();
    EXPECT_EQ(result.restored.size(), 22);
    for (const PackageEntry &entry : allEntries())
        EXPECT_EQ(dataMarker(entry), expectedMarker(entry)) << entry.destination.toStdString();
    EXPECT_FALSE(QFile::exists(QDir(dataFolder).filePath(QStringLiteral("Tasks.coredata-wal"))));
    EXPECT_TRUE(shown.contains(QStringLiteral("Restoring your categories...")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Restoring subscriptions...")));
    // The old files are kept while the restorer lives, then nothing of the
    // staging is left behind.
    EXPECT_FALSE(QDir(dataFolder).entryList({QStringLiteral(".restore-*")}, QDir::AllEntries | QDir::Hidden).isEmpty());
    restorer.reset();
    EXPECT_TRUE(QDir(dataFolder).entryList({QStringLiteral(".restore-*")}, QDir::AllEntries | QDir::Hidden).isEmpty());
}

TEST_F(RestoreTest, AStoresLogFilesComeWithIt)
{
    writeFullPackage();
    writeOldData();
    // A store copied while open: its last change is only in its log file.
    const QString store = QDir(package).filePath(QStringLiteral("Tasks.coredata"));
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(store).constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; UPDATE t SET v='from log';",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    const QString copy = root.filePath(QStringLiteral("copy"));
    QDir().mkpath(copy);
    for (const char *suffix : {"", "-wal", "-shm"})
        ASSERT_TRUE(QFile::copy(store + QLatin1String(suffix), copy + QStringLiteral("/Tasks.coredata") + QLatin1String(suffix)));
    sqlite3_close(db);
    for (const char *suffix : {"", "-wal", "-shm"}) {
        QFile::remove(store + QLatin1String(suffix));
        ASSERT_TRUE(QFile::copy(copy + QStringLiteral("/Tasks.coredata") + QLatin1String(suffix), store + QLatin1String(suffix)));
    }
    ASSERT_TRUE(QFile::exists(store + QStringLiteral("-wal")));

    BRStoreRestorer restorer(package, dataFolder);
    const auto result = restorer.restore(platform::backup::storeEntries());
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(readStore(QDir(dataFolder).filePath(QStringLiteral("Tasks.coredata"))), QStringLiteral("from log"));
}

TEST_F(RestoreTest, FailingCopiesLeaveOldStoresWhole)
{
    struct Case {
        const char *failing;
        bool stops;
    };
    const Case cases[] = {{"Projects.coredata", true}, {"Links.coredata", false}, {"TrashedTasks.coredata", false}};
    for (const Case &c : cases) {
        writeFullPackage();
        writeOldData();
        // No trash yet, so the package's trash stores are copied too.
        removeOldTrash();
        BRStoreRestorer restorer(package, dataFolder);
        restorer.setCopier([&](const QString &from, const QString &to, QString *error) {
            if (from.endsWith(QString::fromLatin1(c.failing))) {
                // Half a file, then the failure.
                QFile partial(to);
                partial.open(QIODevice::WriteOnly);
                partial.write("SQLite format 3");
                *error = QStringLiteral("disk full");
                return false;
            }
            return QFile::copy(from, to);
        });
        const auto result = restorer.restore(platform::backup::storeEntries());
        EXPECT_EQ(result.ok, !c.stops) << c.failing;
        for (const PackageEntry &entry : platform::backup::storeEntries()) {
            const bool isFailing = entry.fileName() == QString::fromLatin1(c.failing);
            const QString before = entry.replacesExisting ? QStringLiteral("old") : QStringLiteral("(missing)");
            const QString expected = (c.stops || isFailing) ? before : QStringLiteral("new");
            EXPECT_EQ(dataMarker(entry), expected) << c.failing << " / " << entry.destination.toStdString();
        }
        if (c.stops) {
            EXPECT_TRUE(result.error.contains(QStringLiteral("disk full")));
            // The old store's log is still beside it.
            EXPECT_TRUE(QFile::exists(QDir(dataFolder).filePath(QStringLiteral("Tasks.coredata-wal"))));
        } else {
            ASSERT_EQ(result.failures.size(), 1) << c.failing;
            EXPECT_TRUE(result.failures.first().contains(QString::fromLatin1(c.failing).section('.', 0, 0)));
        }
    }
}

TEST_F(RestoreTest, MissingOptionalStoresAreReportedNotFatal)
{
    QVariantMap required;
    for (const PackageEntry &entry : allEntries()) {
        if (!entry.required)
            continue;
        writeEntryFile(QDir(package).filePath(entry.fileName()), entry.type, QStringLiteral("new"));
        required.insert(entry.name, entry.type);
    }
    writeInfo(QStringLiteral("1.3"), required);
    ASSERT_TRUE(platform::backup::validatePackage(package).isValid());
    BRStoreRestorer restorer(package, dataFolder);
    const auto result = restorer.restore(platform::backup::storeEntries());
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.restored.size(), 3);
    EXPECT_EQ(result.failures.size(), platform::backup::storeEntries().size() - 3);
    EXPECT_TRUE(result.failures.first().startsWith(QStringLiteral("Pelmora Restorer: failed to restore Communications")));
}

TEST_F(RestoreTest, TheWholeFlowRestoresAndSetsBothKeys)
{
    writeFullPackage();
    writeOldData();
    LogCapture log;
    const BRController::Settings s = settings();
    BRController controller(package, s);
    QSignalSpy quit(&controller, &BRController::quitRequested);
    controller.start();
    EXPECT_EQ(controller.window()->currentStep(), BRWindow::Warning);
    controller.window()->continueButton()->click();
    EXPECT_EVENTUALLY_EQ_WITH_TIMEOUT(controller.currentStep(), int(BRWindow::Description), 5000);
    controller.window()->continueButton()->click();
    EXPECT_EVENTUALLY_EQ_WITH_TIMEOUT(controller.currentStep(), int(BRWindow::End), 5000);
    EXPECT_TRUE(alerts.isEmpty());
    for (const PackageEntry &entry : allEntries())
        EXPECT_EQ(dataMarker(entry), expectedMarker(entry)) << entry.destination.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("AddressBook database restored from a backup copy!")))
        << LogCapture::lines().join(u'|').toStdString();
    platform::UserDefaults defaults(QStringLiteral("com.norvale.Pelmora"));
    EXPECT_TRUE(defaults.boolForKey(QStringLiteral("370_ForceRebuildMetadataFiles")));
    EXPECT_TRUE(defaults.boolForKey(QStringLiteral("3_SyncAskForSlowSyncNextTime")));
    // The old files moved aside are gone once the stores are in place.
    EXPECT_TRUE(QDir(dataFolder).entryList({QStringLiteral(".restore-*")}, QDir::AllEntries | QDir::Hidden).isEmpty());
    controller.window()->quitButton()->click();
    EXPECT_EQ(quit.size(), 1);
}

TEST_F(RestoreTest, ARequiredStoreThatCannotGoInPutsTheOldContactsBackToo)
{
    writeFullPackage();
    writeOldData();
    BRController controller(package, settings());
    QSignalSpy quit(&controller, &BRController::quitRequested);
    controller.setCopier([](const QString &from, const QString &to, QString *error) {
        if (from.endsWith(QLatin1String("/Projects.coredata"))) {
            *error = QStringLiteral("disk full");
            return false;
        }
        return QFile::copy(from, to);
    });
    controller.start();
    controller.continueRestore();
    EXPECT_EVENTUALLY_EQ_WITH_TIMEOUT(controller.currentStep(), int(BRWindow::Description), 5000);
    controller.continueRestore();
    EXPECT_EVENTUALLY_EQ_WITH_TIMEOUT(quit.size(), 1, 5000);
    EXPECT_EQ(controller.currentStep(), int(BRWindow::Stores));
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts.first().informativeText.contains(QLatin1String("failed to restore Projects! (disk full)")))
        << alerts.first().informativeText.toStdString();
    // The contacts went in a step before, and came back out with the rest.
    for (const PackageEntry &entry : allEntries())
        EXPECT_EQ(dataMarker(entry), QStringLiteral("old")) << entry.destination.toStdString();
    EXPECT_TRUE(QFile::exists(QDir(dataFolder).filePath(QStringLiteral("Tasks.coredata-wal"))));
    EXPECT_TRUE(QDir(dataFolder).entryList({QStringLiteral(".restore-*")}, QDir::AllEntries | QDir::Hidden).isEmpty());
}

TEST_F(RestoreTest, ATrashStoreAlreadyThereIsKept)
{
    struct Case {
        const char *what;
        bool oldTrash;
    };
    for (const Case &c : {Case{"trash already there", true}, Case{"no trash yet", false}}) {
        writeFullPackage();
        writeOldData();
        if (!c.oldTrash)
            removeOldTrash();
        BRStoreRestorer restorer(package, dataFolder);
        const auto result = restorer.restore(platform::backup::storeEntries());
        ASSERT_TRUE(result.ok) << c.what;
        int trashFailures = 0;
        for (const PackageEntry &entry : platform::backup::storeEntries()) {
            if (entry.replacesExisting) {
                EXPECT_EQ(dataMarker(entry), QStringLiteral("new")) << c.what << " " << entry.destination.toStdString();
                continue;
            }
            EXPECT_EQ(dataMarker(entry), c.oldTrash ? QStringLiteral("old") : QStringLiteral("new"))
                << c.what << " " << entry.destination.toStdString();
            const QString logged = entry.failureText.section(QLatin1Char('('), 0, 0);
            for (const QString &line : result.failures)
                trashFailures += line.startsWith(logged) && line.contains(QLatin1String("already exists"));
        }
        EXPECT_EQ(trashFailures, c.oldTrash ? 4 : 0) << c.what;
        EXPECT_EQ(result.failures.size(), c.oldTrash ? 4 : 0) << c.what;
    }
}

TEST_F(RestoreTest, ASupportFolderThatCannotBeMadeIsPresentedAndNothingIsCopied)
{
    writeFullPackage();
    // A file where a folder of the path should be.
    QFile blocker(root.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString unreachable = root.filePath(QStringLiteral("blocker/Pelmora"));

    BRStoreRestorer restorer(package, unreachable);
    const auto result = restorer.restore(platform::backup::storeEntries());
    EXPECT_FALSE(result.ok);
    const QString expectedStart =
        QStringLiteral("Pelmora Restorer: failed to create directory at path: %1 - error:").arg(unreachable);
    EXPECT_TRUE(result.error.startsWith(expectedStart)) << result.error.toStdString();
    // The file system's reason follows.
    EXPECT_GT(result.error.size(), expectedStart.size()) << result.error.toStdString();

    BRController::Settings s = settings();
    s.dataFolder = unreachable;
    BRController controller(package, s);
    QSignalSpy quit(&controller, &BRController::quitRequested);
    controller.start();
    controller.continueRestore();
    EXPECT_EVENTUALLY_EQ_WITH_TIMEOUT(controller.currentStep(), int(BRWindow::Description), 5000);
    controller.continueRestore();
    EXPECT_EVENTUALLY_EQ_WITH_TIMEOUT(quit.size(), 1, 5000);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts.first().informativeText.startsWith(expectedStart))
        << alerts.first().informativeText.toStdString();
    EXPECT_FALSE(QFileInfo::exists(unreachable));
}

TEST_F(RestoreTest, RefusedPackagesChangeNothing)
{
    struct Case {
        const char *what;
        std::function<void()> spoil;
        int code;
    };
    const Case cases[] = {
        {"newer format", [this] { writeFullPackage(QStringLiteral("1.4")); }, 1},
        {"linked entry",
         [this] {
             writeFullPackage();
             const QString p = QDir(package).filePath(QStringLiteral("Links.coredata"));
             QFile::rename(p, root.filePath(QStringLiteral("real.coredata")));
             QFile::link(root.filePath(QStringLiteral("real.coredata")), p);
         },
         259},
        {"no keys", [this] { writeInfo(QVariant(), {}, false); }, 0},
    };
    for (const Case &c : cases) {
        alerts.clear();
        writeOldData();
        c.spoil();
        BRController controller(package, settings());
        QSignalSpy quit(&controller, &BRController::quitRequested);
        controller.start();
        controller.continueRestore();
        EXPECT_EVENTUALLY_EQ_WITH_TIMEOUT(quit.size(), 1, 5000);
        EXPECT_EQ(controller.currentStep(), int(BRWindow::Preflight)) << c.what;
        EXPECT_EQ(controller.window()->stepText(), QStringLiteral("Provided Pelmora backup validation failed!"));
        ASSERT_EQ(alerts.size(), 1) << c.what;
        const auto expected = platform::backup::validatePackage(package);
        EXPECT_EQ(expected.code, c.code) << c.what;
        EXPECT_EQ(alerts.first().messageText, expected.description);
        for (const PackageEntry &entry : allEntries())
            EXPECT_EQ(dataMarker(entry), QStringLiteral("old")) << c.what << " " << entry.destination.toStdString();
        QFile::remove(root.filePath(QStringLiteral("real.coredata")));
    }
}

TEST_F(RestoreTest, NoPackageIsRefusedAtStart)
{
    BRController controller(root.filePath(QStringLiteral("nothing.plmbackup")), settings());
    QSignalSpy quit(&controller, &BRController::quitRequested);
    controller.start();
    EXPECT_EVENTUALLY_EQ_WITH_TIMEOUT(quit.size(), 1, 5000);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first().messageText, QStringLiteral("Can't restore given Pelmora backup because it is invalid!"));
    EXPECT_EQ(controller.currentStep(), int(BRWindow::Warning));
}

// Stands for the main program: records Quit and leaves when told.
class QuitRecorder : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.norvale.Pelmora.Application")
public:
    int quits = 0;
public Q_SLOTS:
    void Quit() { ++quits; }
};

TEST_F(RestoreTest, WaitsUntilTheMainProgramsNameIsGone)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        GTEST_SKIP() << "no session bus";
    writeFullPackage();
    const BRController::Settings s = settings();
    QDBusConnection holder = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("holder"));
    QuitRecorder recorder;
    ASSERT_TRUE(holder.registerObject(QStringLiteral("/com/norvale/Pelmora"), &recorder, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(holder.registerService(s.mainServiceName));

    BRController controller(package, s);
    controller.start();
    controller.continueRestore();
    EXPECT_EQ(controller.window()->stepText(), QStringLiteral("Waiting for Pelmora to quit..."));
    EXPECT_EVENTUALLY_EQ_WITH_TIMEOUT(recorder.quits, 1, 5000);
    // Still waiting while the name is held, with Cancel offered.
    QTest::qWait(100);
    EXPECT_EQ(controller.currentStep(), int(BRWindow::Preflight));
    EXPECT_FALSE(controller.window()->cancelButton()->isHidden());

    holder.unregisterService(s.mainServiceName);
    EXPECT_EVENTUALLY_EQ_WITH_TIMEOUT(controller.currentStep(), int(BRWindow::Description), 5000);
    EXPECT_TRUE(alerts.isEmpty());
    holder.unregisterObject(QStringLiteral("/com/norvale/Pelmora"));
    QDBusConnection::disconnectFromBus(QStringLiteral("holder"));
}

TEST_F(RestoreTest, StepsAsTheUserSeesThem)
{
    writeFullPackage();
    BRController controller(package, settings());
    BRWindow *window = controller.window();
    controller.start();
    QList<QImage> images;
    images.append(galleryGrab(*window));
    // The package icon is drawn near the top left of step 0.
    const QImage first = images.first();
    int brownish = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 130; ++x) {
            const QColor c = first.pixelColor(x, y);
            brownish += c.red() > 150 && c.green() > 110 && c.green() < 190 && c.blue() < 130;
        }
    EXPECT_GT(brownish, 500);
    for (int step = BRWindow::Preflight; step < BRWindow::StepCount; ++step) {
        window->showStep(step);
        window->setStepText(QStringLiteral("Restoring your tasks..."));
        window->setBusy(step == BRWindow::Stores);
        if (step == BRWindow::End)
            window->setFailures({QStringLiteral("Pelmora Restorer: failed to restore Links.coredata (disk full)!")});
        images.append(galleryGrab(*window));
        // Every step draws something of its own.
        EXPECT_NE(images.last(), images.at(images.size() - 2)) << step;
    }
    EXPECT_TRUE(window->continueButton()->isHidden());
    EXPECT_FALSE(window->quitAndLaunchButton()->isHidden());
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("PLMBackupRestore-steps"), galleryRow(images)));
}

TEST_F(RestoreTest, AStepChangeFadesTheStepLeftOut)
{
    BRWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.showStep(BRWindow::Preflight);
    // The new step is current at once; the old one fades over it, then goes.
    EXPECT_EQ(window.currentStep(), int(BRWindow::Preflight));
    const auto fade = [&] { return window.findChild<QLabel *>(QString::fromLatin1(BRWindow::stepFadeName)); };
    ASSERT_NE(fade(), nullptr);
    EXPECT_FALSE(fade()->pixmap().isNull());
    EXPECT_EVENTUALLY_WITH_TIMEOUT(fade() == nullptr, 5000);
    // The same step again changes nothing.
    window.showStep(BRWindow::Preflight);
    EXPECT_EQ(fade(), nullptr);
}

TEST(RestoreLaunchTest, TheFirstProgramThatStartsIsLaunched)
{
    const QString runnable = QStandardPaths::findExecutable(QStringLiteral("true"));
    ASSERT_FALSE(runnable.isEmpty());
    const QString missing = QStringLiteral("/nonexistent/Pelmora");
    EXPECT_EQ(BRController::launchFirstOf({QString(), missing, runnable}), runnable);
    EXPECT_EQ(BRController::launchFirstOf({runnable, missing}), runnable);
    EXPECT_TRUE(BRController::launchFirstOf({missing, QString()}).isEmpty());
}

} // namespace

#include "RestoreTest.moc"
