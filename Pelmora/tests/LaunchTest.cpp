// Launch: the first-run key, the defaults migration, the private temporary
// folder, the plug-ins of the installed folder, the desktop registration.

#include "ShellTestSupport.h"
#include "WABController.h"
#include "WABDesktopIntegration.h"
#include "WABMenuController.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/InstallLayout.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include "platform/testmain/TestPaths.h"

namespace {

using platform::defaults;

// Points an environment variable elsewhere for one test.
class ScopedEnvironment
{
public:
    ScopedEnvironment(const char *name, const QString &value)
        : m_name(name)
        , m_old(qgetenv(name))
        , m_had(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value.toLocal8Bit());
    }
    ~ScopedEnvironment()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    QByteArray m_old;
    bool m_had;
};

TEST(ShellLaunch, FirstRunKeyOnlyWithoutADataFolder)
{
    QTemporaryDir data;
    ScopedEnvironment env("XDG_DATA_HOME", data.path());
    const QString key = QStringLiteral("WABAssistantShouldLaunchAssistantV300");

    defaults().removeObjectForKey(key);
    WABMenuController::checkFirstRun();
    EXPECT_TRUE(defaults().boolForKey(key));

    defaults().removeObjectForKey(key);
    ASSERT_TRUE(QDir(data.path()).mkpath(QStringLiteral("Pelmora")));
    WABMenuController::checkFirstRun();
    EXPECT_FALSE(defaults().objectForKey(key).isValid());
}

// The previous contact product's data folder becomes the data folder once.
TEST(ShellLaunch, PreviousProductFolderIsAdoptedOnce)
{
    enum class Previous { None, Folder, PlainFile };
    struct Case {
        const char *name;
        Previous previous;
        bool dataFolderExists;
        bool expectFlag;
        bool expectCopy;
    };
    const Case cases[] = {
        {"nothing", Previous::None, false, true, false},
        {"both folders", Previous::Folder, true, false, false},
        {"previous is a plain file", Previous::PlainFile, false, true, false},
        {"previous folder only", Previous::Folder, false, true, true},
    };
    const QString key = QStringLiteral("WABAssistantShouldLaunchAssistantV300");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir data;
        ScopedEnvironment env("XDG_DATA_HOME", data.path());
        const QString previous = data.path() + QStringLiteral("/NV4Contact");
        const QString mine = data.path() + QStringLiteral("/Pelmora");
        if (c.previous == Previous::Folder) {
            ASSERT_TRUE(QDir().mkpath(previous + QStringLiteral("/AddressBook/.hidden")));
            QFile card(previous + QStringLiteral("/AddressBook/book.sqlite"));
            ASSERT_TRUE(card.open(QIODevice::WriteOnly));
            card.write("cards");
            card.close();
            ASSERT_EQ(::symlink("book.sqlite", QFile::encodeName(previous + QStringLiteral("/AddressBook/link")).constData()), 0);
        } else if (c.previous == Previous::PlainFile) {
            QFile plain(previous);
            ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
        }
        if (c.dataFolderExists)
            ASSERT_TRUE(QDir().mkpath(mine));

        defaults().removeObjectForKey(key);
        WABMenuController::checkFirstRun();

        EXPECT_EQ(defaults().objectForKey(key).isValid(), c.expectFlag);
        const QString copied = mine + QStringLiteral("/AddressBook/book.sqlite");
        EXPECT_EQ(QFileInfo::exists(copied), c.expectCopy);
        if (c.expectCopy) {
            QFile file(copied);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), QByteArray("cards"));
            EXPECT_TRUE(QFileInfo(mine + QStringLiteral("/AddressBook/.hidden")).isDir());
            EXPECT_EQ(QFileInfo(mine + QStringLiteral("/AddressBook/link")).symLinkTarget(), copied);
            // The old folder stays.
            EXPECT_TRUE(QFileInfo::exists(previous + QStringLiteral("/AddressBook/book.sqlite")));
        }
        if (c.previous == Previous::PlainFile)
            EXPECT_FALSE(QFileInfo::exists(mine));
    }
    defaults().removeObjectForKey(key);
}

// An entry of the previous folder that cannot be copied (a socket, which
// no one can open as a file) is logged once; the launch goes on with
// everything else copied and the first-run key set.
TEST(ShellLaunch, AFailedAdoptionOfThePreviousFolderIsLoggedAndKeepsWhatWasCopied)
{
    static QStringList logged;
    logged.clear();
    QTemporaryDir data;
    ScopedEnvironment env("XDG_DATA_HOME", data.path());
    const QString previous = data.path() + QStringLiteral("/NV4Contact");
    const QString mine = data.path() + QStringLiteral("/Pelmora");
    ASSERT_TRUE(QDir().mkpath(previous));
    QFile card(previous + QStringLiteral("/book.sqlite"));
    ASSERT_TRUE(card.open(QIODevice::WriteOnly));
    card.write("cards");
    card.close();
    const QByteArray socketPath = QFile::encodeName(previous + QStringLiteral("/helper.socket"));
    const int socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(socketFd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(size_t(socketPath.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    ASSERT_EQ(::bind(socketFd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);

    const QString key = QStringLiteral("WABAssistantShouldLaunchAssistantV300");
    defaults().removeObjectForKey(key);
    platform::setLogSink([](const QString &line) { logged.append(line); });
    WABMenuController::checkFirstRun();
    platform::setLogSink(nullptr);
    ::close(socketFd);

    EXPECT_EQ(logged.filter(QStringLiteral("Migration error when copying NV4Contact Application Support folder to "
                                           "Pelmora Application Support folder!"))
                  .size(),
              1)
        << logged.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(defaults().boolForKey(key));
    QFile copied(mine + QStringLiteral("/book.sqlite"));
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), QByteArray("cards"));
    defaults().removeObjectForKey(key);
}

TEST(ShellLaunch, SyncEnabledIsMigratedOnce)
{
    for (const bool value : {false, true}) {
        defaults().setBool(value, QStringLiteral("3_SyncEnabled"));
        WABMenuController::prepareDefaults();
        EXPECT_FALSE(defaults().objectForKey(QStringLiteral("3_SyncEnabled")).isValid());
        EXPECT_EQ(defaults().boolForKey(QStringLiteral("35_SyncEventsEnabled")), value);
        EXPECT_EQ(defaults().boolForKey(QStringLiteral("35_SyncTasksEnabled")), value);
    }
    // Without the old key nothing changes.
    WABMenuController::prepareDefaults();
    EXPECT_TRUE(defaults().boolForKey(QStringLiteral("35_SyncEventsEnabled")));
    // The registered defaults come from the program's resource.
    EXPECT_TRUE(defaults().boolForKey(QStringLiteral("AskWhenSystemAndDefaultTimeZoneAreDifferents")));
    EXPECT_TRUE(QFileInfo(platform::paths::applicationSupportFolder() + QStringLiteral("/Communications")).isDir());
}

// A later launch whose files the running copy does not take says that
// another copy holds the databases, as a critical alert with one Quit.
TEST(ShellLaunch, ALaunchBesideAnUnansweringCopySaysAnotherIsRunning)
{
    const platform::AlertRequest alert = WABMenuController::anotherInstanceRunningAlert();
    EXPECT_EQ(alert.style, platform::AlertRequest::Style::Critical);
    EXPECT_EQ(alert.messageText, QStringLiteral("Another instance of Pelmora is running!"));
    EXPECT_EQ(alert.informativeText,
              QStringLiteral("Pelmora's databases should not be used simultaneously by several applications.\n"
                             "This application will now quit."));
    EXPECT_EQ(alert.buttons, QStringList{QStringLiteral("Quit")});
}

TEST(ShellLaunch, TheDefaultsSeveralBrowsersReadAreRegistered)
{
    // Nothing stored: the registered values answer. Weeks from Sunday with
    // plain numbering, as the Dates pane shows before its first save; the
    // category dot on record icons, as the Appearance pane's factory value;
    // the browsers' other switches off and the regular type size.
    const struct {
        const char *key;
        qint64 registered;
    } cases[] = {
        {"3_FirstDay", 0},
        {"3_WeekNumberMode", 0},
        {"3.8_RemoveButtonEnabled", 0},
        {"3.8_TaskMonthlyViewEnabled", 0},
        {"3_EventLocalMonthDisplayIndex", 0},
        {"3_EventLocalWeekDisplayIndex", 0},
        {"3_EventLocalDayDisplayIndex", 0},
        {"IndexContactFont", 0},
        {"WABLabelControllerColorIcon", 1},
    };
    for (const auto &c : cases) {
        const QString key = QLatin1String(c.key);
        defaults().removeObjectForKey(key);
        WABMenuController::prepareDefaults();
        const QVariant registered = defaults().objectForKey(key);
        ASSERT_TRUE(registered.isValid()) << c.key;
        EXPECT_EQ(defaults().integerForKey(key), c.registered) << c.key;
        // A stored choice still wins.
        defaults().setInteger(c.registered ? 0 : 1, key);
        EXPECT_EQ(defaults().integerForKey(key), c.registered ? 0 : 1) << c.key;
        defaults().removeObjectForKey(key);
    }
}

TEST(ShellLaunch, TemporaryFolderIsEmptiedButALinkOrAForeignFolderIsRefused)
{
    QTemporaryDir runtime;
    ScopedEnvironment env("XDG_RUNTIME_DIR", runtime.path());
    QString error;
    const QString folder = platform::paths::privateTemporaryFolder(&error);
    ASSERT_FALSE(folder.isEmpty()) << error.toStdString();
    ASSERT_TRUE(QDir(folder).mkpath(QStringLiteral("Pelmora/icsCache")));
    QFile cached(folder + QStringLiteral("/Pelmora/icsCache/x.ics"));
    ASSERT_TRUE(cached.open(QIODevice::WriteOnly));
    cached.close();

    EXPECT_TRUE(WABMenuController::prepareTemporaryFolder(&error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(QDir(folder).isEmpty());

    // Someone put a link where the folder goes: refused, and what it points to is left alone.
    QTemporaryDir elsewhere;
    QFile precious(elsewhere.filePath(QStringLiteral("precious")));
    ASSERT_TRUE(precious.open(QIODevice::WriteOnly));
    precious.close();
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(QFile::link(elsewhere.path(), folder));
    {
        LogCapture capture;
        EXPECT_FALSE(WABMenuController::prepareTemporaryFolder(&error));
        EXPECT_EQ(capture.lines().size(), 1);
    }
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFile::exists(precious.fileName()));

    // A folder of another user is refused too.
    ASSERT_TRUE(QFile::remove(folder));
    ASSERT_TRUE(QDir().mkdir(folder));
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
        EXPECT_FALSE(WABMenuController::prepareTemporaryFolder(&error));
        EXPECT_TRUE(error.contains(QStringLiteral("belongs to another user"))) << error.toStdString();
    } else {
        EXPECT_FALSE(platform::paths::privateFolderProblem(QStringLiteral("/"), ::geteuid()).isEmpty());
    }
}

class ShellPlugins : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        const QDir built(testsupport::buildPath(QStringLiteral(PELMORA_TEST_PLUGIN_DIR)));
        ASSERT_TRUE(QFile::copy(built.filePath(QStringLiteral("PhoneTestPlugin.so")),
                                folder.filePath(QStringLiteral("PhoneTestPlugin.so"))));
        QFile broken(folder.filePath(QStringLiteral("Broken.so")));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("this is not a shared object");
        QFile dsStore(folder.filePath(QStringLiteral(".DS_Store")));
        ASSERT_TRUE(dsStore.open(QIODevice::WriteOnly));
        capture = std::make_unique<LogCapture>();
    }
    void TearDown() override
    {
        capture.reset();
        WABController::resetSharedInstance();
    }
    const QStringList &lines() const { return capture->lines(); }

    QTemporaryDir folder;
    std::unique_ptr<LogCapture> capture;
};

TEST_F(ShellPlugins, AKnownPluginSetsItsFlagAndABrokenOneIsLoggedOnce)
{
    WABController *controller = WABController::sharedInstance();
    EXPECT_FALSE(controller->isPhoneLoaded());
    const QStringList loaded = controller->loadPlugins(folder.path());
    EXPECT_EQ(loaded.size(), 1);
    EXPECT_TRUE(controller->isPhoneLoaded());
    EXPECT_FALSE(controller->isSyncLoaded());
    EXPECT_TRUE(controller->isABLoaded());
    EXPECT_EQ(lines().filter(QStringLiteral("failed loading")).size(), 1) << lines().join('\n').toStdString();
    EXPECT_EQ(lines().filter(QStringLiteral("Broken.so")).size(), 1);
    EXPECT_TRUE(lines().filter(QStringLiteral(".DS_Store")).isEmpty());
    // The plug-in registered its service.
    EXPECT_NE(platform::ClassRegistry::sharedInstance(QStringLiteral("WABPhoneTestService")), nullptr);
}

TEST_F(ShellPlugins, APluginWithAnotherIdentifierLoadsAndSetsNoFlag)
{
    QTemporaryDir plain;
    ASSERT_TRUE(QFile::copy(testsupport::buildPath(QStringLiteral(PELMORA_TEST_PLUGIN_DIR "/PlainTestPlugin.so")),
                            plain.filePath(QStringLiteral("PlainTestPlugin.so"))));
    WABController *controller = WABController::sharedInstance();
    EXPECT_EQ(controller->loadPlugins(plain.path()).size(), 1);
    for (const char *query : {"isPhoneLoaded", "isTrashLoaded", "isYPLoaded", "isSyncLoaded", "isMapLoaded"}) {
        bool flag = true;
        ASSERT_TRUE(QMetaObject::invokeMethod(controller, query, Q_RETURN_ARG(bool, flag)));
        EXPECT_FALSE(flag) << query;
    }
}

TEST_F(ShellPlugins, PluginsElsewhereAreIgnored)
{
    // The plug-in search path of the environment plays no part: only the
    // installation's own folder (absent beside the test program) is read.
    ScopedEnvironment env("QT_PLUGIN_PATH", folder.path());
    WABController *controller = WABController::sharedInstance();
    EXPECT_FALSE(QFileInfo::exists(WABController::installedPluginFolder() + QStringLiteral("/PhoneTestPlugin.so")));
    EXPECT_FALSE(controller->isPhoneLoaded());
    EXPECT_TRUE(lines().filter(QStringLiteral("failed loading")).isEmpty());
}

TEST(ShellDesktop, EntryAndDefaultSchemeHandler)
{
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    WABDesktopIntegration::install(QStringLiteral("/opt/Pel \"mora\"/bin/Pelmora"), WABDesktopIntegration::Mode::Wait);
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QFile entry(data + QStringLiteral("/applications/") + WABDesktopIntegration::desktopFileName());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Exec=\"/opt/Pel \\\\\"mora\\\\\"/bin/Pelmora\" %U"))) << text.toStdString();
    for (const char *type : {"text/vcard", "text/calendar", "application/x-pelmora-task",
                             "application/x-pelmora-backup", "application/x-abcdp", "x-scheme-handler/addressbook",
                             "x-scheme-handler/webcal", "x-scheme-handler/project"})
        EXPECT_TRUE(text.contains(QLatin1String(type))) << type;
    EXPECT_TRUE(QFile::exists(data + QStringLiteral("/mime/packages/com.norvale.Pelmora.xml")));

    if (xdgMime.isEmpty())
        GTEST_SKIP() << "xdg-mime is not installed (package xdg-utils)";
    const auto defaultFor = [&](const char *scheme) {
        QProcess query;
        query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), QLatin1String(scheme)});
        EXPECT_TRUE(query.waitForFinished(30000));
        return QString::fromUtf8(query.readAllStandardOutput()).trimmed();
    };
    const char *const schemes[] = {"x-scheme-handler/task", "x-scheme-handler/event", "x-scheme-handler/project"};
    // The entry alone makes Pelmora the default of nothing.
    QFile mimeapps(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                   + QStringLiteral("/mimeapps.list"));
    const QByteArray defaults = mimeapps.open(QIODevice::ReadOnly) ? mimeapps.readAll() : QByteArray();
    for (const char *scheme : schemes)
        EXPECT_FALSE(defaults.contains(scheme)) << scheme;
    // The user's word does.
    WABDesktopIntegration::registerDefaultSchemes(WABDesktopIntegration::Mode::Wait);
    for (const char *scheme : schemes)
        EXPECT_EQ(defaultFor(scheme), QStringLiteral("com.norvale.Pelmora.desktop")) << scheme;
}

// A build installs for itself at every start: what is installed as it stands
// is left alone, and the MIME database is rebuilt only when it has to be.
TEST(ShellDesktop, ReinstallRebuildsTheDatabaseOnlyWhenItMust)
{
    QTemporaryDir tools;
    ASSERT_TRUE(tools.isValid());
    const QString calls = tools.filePath(QStringLiteral("calls"));
    // Stands in for update-mime-database: notes each run and builds the cache.
    QFile fake(tools.filePath(QStringLiteral("update-mime-database")));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write("#!/bin/sh\necho run >> '" + calls.toUtf8() + "'\ntouch \"$1/mime.cache\"\n");
    fake.close();
    fake.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ScopedEnvironment path("PATH", tools.path() + QStringLiteral(":") + qEnvironmentVariable("PATH"));
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString entry = data + QStringLiteral("/applications/") + WABDesktopIntegration::desktopFileName();
    const QString cache = data + QStringLiteral("/mime/mime.cache");
    QFile::remove(cache);
    const auto runs = [&] {
        QFile log(calls);
        return log.open(QIODevice::ReadOnly) ? int(log.readAll().count('\n')) : 0;
    };
    const auto changed = [](const QString &file) { return QFileInfo(file).lastModified(); };

    struct Step
    {
        const char *what;
        QString program;
        bool removeCache;
        int runsAfter;
        bool entryWritten;
    } steps[] = {
        {"first install", QStringLiteral("/opt/Pelmora/bin/Pelmora"), false, 1, true},
        {"the same again", QStringLiteral("/opt/Pelmora/bin/Pelmora"), false, 1, false},
        {"the program moved", QStringLiteral("/usr/local/bin/Pelmora"), false, 1, true},
        {"the database gone", QStringLiteral("/usr/local/bin/Pelmora"), true, 2, false},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        if (step.removeCache)
            ASSERT_TRUE(QFile::remove(cache));
        // Set back an hour, so that a rewrite shows in the modification time.
        if (QFile existing(entry); existing.open(QIODevice::ReadWrite))
            ASSERT_TRUE(existing.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        const QDateTime entryBefore = changed(entry);
        WABDesktopIntegration::install(step.program, WABDesktopIntegration::Mode::Wait);
        EXPECT_EQ(runs(), step.runsAfter);
        EXPECT_EQ(changed(entry) != entryBefore, step.entryWritten);
        QFile written(entry);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_TRUE(written.readAll().contains(step.program.toUtf8()));
        EXPECT_TRUE(QFile::exists(cache));
    }
}

// The entry a build registers for itself is the installed one with the
// build's program and icon: the same keys and types, Exec quoted, no TryExec
// (the build's program is on no search path), and the desktop's checker
// accepts it.
TEST(ShellDesktop, TheEntryABuildRegistersIsTheInstalledOneWithItsOwnProgram)
{
    QFile installed(testsupport::sourcePath(QStringLiteral("Pelmora/data/com.norvale.Pelmora.desktop")));
    ASSERT_TRUE(installed.open(QIODevice::ReadOnly));
    const QList<QByteArray> installedLines = installed.readAll().trimmed().split('\n');
    const QByteArray entry = WABDesktopIntegration::desktopEntry(QStringLiteral("/opt/Pel \"mora\" 100%/bin/Pelmora"),
                                                                 QStringLiteral("/opt/Pel/share/pelmora/icon.svg"));
    const QList<QByteArray> lines = entry.trimmed().split('\n');
    QList<QByteArray> expected;
    for (const QByteArray &line : installedLines) {
        if (line.startsWith("TryExec="))
            continue;
        if (line.startsWith("Exec="))
            expected.append("Exec=\"/opt/Pel \\\\\"mora\\\\\" 100%%/bin/Pelmora\" %U");
        else if (line.startsWith("Icon="))
            expected.append("Icon=/opt/Pel/share/pelmora/icon.svg");
        else
            expected.append(line);
    }
    EXPECT_EQ(lines, expected) << entry.toStdString();
    // Without an icon file the theme's name stays.
    EXPECT_TRUE(WABDesktopIntegration::desktopEntry(QStringLiteral("/b/Pelmora")).contains("\nIcon=com.norvale.Pelmora\n"));

    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    ASSERT_FALSE(validator.isEmpty()) << "desktop-file-validate is not installed (package desktop-file-utils)";
    QTemporaryDir dir;
    QFile written(dir.filePath(WABDesktopIntegration::desktopFileName()));
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    written.write(entry);
    written.close();
    QProcess check;
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start(validator, {written.fileName()});
    ASSERT_TRUE(check.waitForFinished(30000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAll().toStdString();
}

// The entry opens every type the MIME package defines, and the types the
// program reads from others.
TEST(ShellDesktop, TheEntryOpensEveryTypeOfTheMimePackage)
{
    const QStringList types = WABDesktopIntegration::mimeTypes();
    const QRegularExpression defined(QStringLiteral("<mime-type type=\"([^\"]+)\""));
    int count = 0;
    for (const QRegularExpressionMatch &match : defined.globalMatch(QString::fromUtf8(WABDesktopIntegration::mimePackage()))) {
        ++count;
        EXPECT_TRUE(types.contains(match.captured(1))) << match.captured(1).toStdString();
    }
    EXPECT_GT(count, 0);
    for (const char *type : {"text/calendar", "text/x-vcalendar", "text/vcard", "text/x-vcard",
                             "x-scheme-handler/addressbook", "x-scheme-handler/webcal"})
        EXPECT_TRUE(types.contains(QLatin1String(type))) << type;
}

// Only a program of a build folder writes its entry and MIME package into
// the home; an installed one leaves them to the installation.
TEST(ShellDesktop, OnlyABuildFolderRegistersItself)
{
    QTemporaryDir top;
    QDir dir(top.path());
    ASSERT_TRUE(dir.mkpath(platform::InstallLayout::relativeProgramFolder()));
    const QString programs = dir.filePath(platform::InstallLayout::relativeProgramFolder());
    EXPECT_FALSE(WABDesktopIntegration::registersItself(programs)) << "an installation";
    QFile cache(dir.filePath(QStringLiteral("CMakeCache.txt")));
    ASSERT_TRUE(cache.open(QIODevice::WriteOnly));
    cache.close();
    EXPECT_TRUE(WABDesktopIntegration::registersItself(programs)) << "a build folder";
}

} // namespace
