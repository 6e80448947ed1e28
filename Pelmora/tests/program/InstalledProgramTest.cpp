// The build installed into a staging prefix (cmake --install --prefix), as a
// package or a person installs it: every part in its folder, every binary
// finding the libraries of its own installation, the desktop files valid, and
// the installed program starting offscreen, loading its plug-ins and starting
// its helper from the staging tree, writing no desktop entry into the home,
// and quitting with status 0.

#include "ProgramFixture.h"

#include "platform/foundation/InstallLayout.h"
#include "platform/ipc/SingleInstance.h"
#include "platform/testmain/EventuallyChecks.h"
#include "platform/testmain/TestPaths.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>

#include <csignal>

namespace programtest {
namespace {

using platform::InstallLayout;

// A tool's run: its exit status (-1 when it could not run) and its output.
struct InstalledToolRun
{
    int status = -1;
    QString output;
};

InstalledToolRun runInstalledTool(const QString &program, const QStringList &arguments,
                                  const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    InstalledToolRun run;
    const QString found = QStandardPaths::findExecutable(program);
    if (found.isEmpty()) {
        run.output = program + QStringLiteral(" is not installed");
        return run;
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(found, arguments);
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        run.output = program + QStringLiteral(" did not finish");
        return run;
    }
    run.output = QString::fromUtf8(process.readAll());
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return run;
}

// The processes whose program is the file at path.
QList<qint64> installedProcessesOf(const QString &path)
{
    QList<qint64> pids;
    const QString wanted = QFileInfo(path).canonicalFilePath();
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (isPid && !wanted.isEmpty()
            && QFileInfo(QStringLiteral("/proc/%1/exe").arg(entry)).symLinkTarget() == wanted)
            pids.append(pid);
    }
    return pids;
}

// Runs its function when the scope ends, however the test leaves it.
struct InstalledProgramEnding
{
    std::function<void()> end;
    ~InstalledProgramEnding() { end(); }
};

class InstalledProgram : public ::testing::Test
{
protected:
    // One staging installation for the suite: installing copies some 50 MB.
    static void SetUpTestSuite()
    {
        stage = new QTemporaryDir;
        const InstalledToolRun install = runInstalledTool(
            QStringLiteral("cmake"),
            {QStringLiteral("--install"), testsupport::buildPath(QStringLiteral(".")), QStringLiteral("--prefix"),
             stage->path()});
        installStatus = install.status;
        installOutput = new QString(install.output);
    }
    static void TearDownTestSuite()
    {
        delete stage;
        stage = nullptr;
        delete installOutput;
        installOutput = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(stage->isValid());
        ASSERT_EQ(installStatus, 0) << installOutput->toStdString();
    }

    static QString staged(const QString &relative) { return stage->path() + QLatin1Char('/') + relative; }
    static QString bin(const QString &name) { return InstallLayout::relativeProgramFolder() + QLatin1Char('/') + name; }
    static QString libexec(const QString &name)
    {
        return InstallLayout::relativeInternalProgramFolder() + QLatin1Char('/') + name;
    }
    static QString lib(const QString &name) { return InstallLayout::relativeLibraryFolder() + QLatin1Char('/') + name; }

    static inline QTemporaryDir *stage = nullptr;
    static inline int installStatus = -1;
    static inline QString *installOutput = nullptr;
};

TEST_F(InstalledProgram, EveryPartIsInItsFolderAndNothingOfTheTestsIs)
{
    struct Part
    {
        const char *what;
        QString path;
        bool executable;
    };
    const Part parts[] = {
        {"the program", bin(QStringLiteral("Pelmora")), true},
        {"the helper", bin(QStringLiteral("PelmoraHelper")), true},
        {"the restorer", libexec(QStringLiteral("PLMBackupRestore")), true},
        {"the crash reporter", libexec(QStringLiteral("WexaCrashCatcher")), true},
        {"the mail bridge", libexec(QStringLiteral("NVMailBundle")), true},
        {"the metadata index", libexec(QStringLiteral("MetadataIndex")), true},
        {"a kit", lib(QStringLiteral("libWexaFoundationKit.so")), false},
        {"a platform layer", lib(QStringLiteral("libplatform_ui.so")), false},
        {"a backend opened on first use", lib(QStringLiteral("libplatform_zipbackend.so")), false},
        {"a sharing plug-in", lib(QStringLiteral("plugins/ContactSharing.so")), false},
        {"a phone plug-in", lib(QStringLiteral("plugins/Manual.so")), false},
        {"the directory plug-in", lib(QStringLiteral("plugins/Listfinder.so")), false},
        {"an importer", lib(QStringLiteral("importers/TaskImporter.so")), false},
        {"a map engine", lib(QStringLiteral("mapplugins/Terraplan.mapplugin")), false},
        {"the desktop entry", QStringLiteral("share/applications/com.norvale.Pelmora.desktop"), false},
        {"the MIME package", QStringLiteral("share/mime/packages/com.norvale.Pelmora.xml"), false},
        {"the metainfo", QStringLiteral("share/metainfo/com.norvale.Pelmora.metainfo.xml"), false},
        {"the scalable icon", QStringLiteral("share/icons/hicolor/scalable/apps/com.norvale.Pelmora.svg"), false},
        {"a rendered icon", QStringLiteral("share/icons/hicolor/48x48/apps/com.norvale.Pelmora.png"), false},
        {"a screenshot", InstallLayout::relativeDataFolder() + QStringLiteral("/screenshots/events-month.png"), false},
        {"the helper's bus service", QStringLiteral("share/dbus-1/services/com.norvale.Pelmora.Helper.service"), false},
        {"the bridge's bus service", QStringLiteral("share/dbus-1/services/com.norvale.Pelmora.MailBridge.service"),
         false},
        {"the helper's login entry", QStringLiteral("etc/xdg/autostart/pelmora-helper.desktop"), false},
    };
    for (const Part &part : parts) {
        const QFileInfo file(staged(part.path));
        EXPECT_TRUE(file.isFile()) << part.what << ": " << part.path.toStdString();
        if (part.executable)
            EXPECT_TRUE(file.isExecutable()) << part.what;
    }
    // Nothing of the build's own: the test driver, the test plug-ins, test
    // programs and benchmarks.
    QStringList found;
    QDirIterator files(stage->path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        found.append(QDir(stage->path()).relativeFilePath(files.next()));
    for (const QString &file : found)
        EXPECT_FALSE(file.contains(QLatin1String("testing/")) || file.contains(QLatin1String("TestPlugin"))
                     || file.contains(QLatin1String("_tests")) || file.contains(QLatin1String("_bench"))
                     || file.endsWith(QLatin1String(".a")))
            << file.toStdString();
    // The two programs a person starts are the only ones on the search path.
    EXPECT_EQ(QDir(staged(InstallLayout::relativeProgramFolder())).entryList(QDir::Files),
              (QStringList{QStringLiteral("Pelmora"), QStringLiteral("PelmoraHelper")}));
}

// Each binary names its libraries relative to its own folder: the tree can be
// moved, and nothing of it reaches back into the build folder.
TEST_F(InstalledProgram, EveryBinaryFindsItsLibrariesFromItsOwnFolder)
{
    QStringList binaries;
    for (const QString &folder : {InstallLayout::relativeProgramFolder(), InstallLayout::relativeInternalProgramFolder(),
                                  InstallLayout::relativeLibraryFolder()}) {
        QDirIterator files(staged(folder), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext())
            binaries.append(files.next());
    }
    ASSERT_FALSE(binaries.isEmpty());
    const QRegularExpression runpath(QStringLiteral("\\((?:RUNPATH|RPATH)\\).*\\[(.*)\\]"));
    for (const QString &binary : binaries) {
        const InstalledToolRun dynamic = runInstalledTool(QStringLiteral("readelf"), {QStringLiteral("-d"), binary});
        ASSERT_EQ(dynamic.status, 0) << dynamic.output.toStdString();
        const QRegularExpressionMatch match = runpath.match(dynamic.output);
        ASSERT_TRUE(match.hasMatch()) << "no RUNPATH: " << binary.toStdString();
        for (const QString &entry : match.captured(1).split(QLatin1Char(':')))
            EXPECT_TRUE(entry.startsWith(QLatin1String("$ORIGIN"))) << binary.toStdString() << ": " << entry.toStdString();
    }
}

// The desktop's own checkers accept the entries and the metainfo, and the
// MIME package compiles into a database that knows Pelmora's files.
TEST_F(InstalledProgram, TheDesktopFilesPassTheDesktopsChecks)
{
    for (const QString &entry : {QStringLiteral("share/applications/com.norvale.Pelmora.desktop"),
                                 QStringLiteral("etc/xdg/autostart/pelmora-helper.desktop")}) {
        const InstalledToolRun check = runInstalledTool(QStringLiteral("desktop-file-validate"), {staged(entry)});
        EXPECT_EQ(check.status, 0) << entry.toStdString() << ": " << check.output.toStdString()
                                   << " (desktop-file-validate: package desktop-file-utils)";
        EXPECT_TRUE(check.output.trimmed().isEmpty()) << check.output.toStdString();
    }
    const InstalledToolRun metainfo = runInstalledTool(
        QStringLiteral("appstreamcli"),
        {QStringLiteral("validate"), QStringLiteral("--no-net"), QStringLiteral("--pedantic"),
         staged(QStringLiteral("share/metainfo/com.norvale.Pelmora.metainfo.xml"))});
    EXPECT_EQ(metainfo.status, 0) << metainfo.output.toStdString() << " (appstreamcli: package appstream)";

    const InstalledToolRun mime
        = runInstalledTool(QStringLiteral("update-mime-database"), {staged(QStringLiteral("share/mime"))});
    ASSERT_EQ(mime.status, 0) << mime.output.toStdString();
    QFile globs(staged(QStringLiteral("share/mime/globs2")));
    ASSERT_TRUE(globs.open(QIODevice::ReadOnly));
    const QByteArray known = globs.readAll();
    for (const char *glob : {"application/x-pelmora-task:*.nv4task", "application/x-pelmora-backup:*.plmbackup",
                             "application/x-abcdp:*.abcdp"})
        EXPECT_TRUE(known.contains(glob)) << glob;
}

// Started from the staging tree with a home of its own, on a session bus of
// its own, the program loads its plug-ins and libraries from that tree only,
// quits with status 0 when asked on the bus, starts its installed helper and
// names it in its login item, and writes no desktop entry or MIME database.
TEST_F(InstalledProgram, StartsOffscreenFindsItsPartsAndQuits)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment environment = ProgramFixture::homeEnvironment(home.path());
    // No first-start assistant.
    ASSERT_TRUE(QDir().mkpath(home.path() + QStringLiteral("/.local/share/Pelmora")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "PELMORA_TEST_DRIVER", "PELMORA_HELPER_TEST_DRIVER",
                             "QT_PLUGIN_PATH", "LD_LIBRARY_PATH"})
        environment.remove(QLatin1String(name));

    QProcess bus;
    bus.setProcessEnvironment(environment);
    bus.start(QStringLiteral("dbus-daemon"),
              {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
               QStringLiteral("--address=unix:path=") + home.path() + QStringLiteral("/session-bus")});
    ASSERT_TRUE(bus.waitForStarted(5000) && bus.waitForReadyRead(5000));
    const QString address = QString::fromUtf8(bus.readLine().trimmed());
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
    const QString helper = staged(bin(QStringLiteral("PelmoraHelper")));
    // Whatever the program started from the staging tree ends with the test, and its bus.
    const InstalledProgramEnding ending{[&] {
        for (const QString &started : {helper, staged(libexec(QStringLiteral("MetadataIndex"))),
                                       staged(libexec(QStringLiteral("NVMailBundle")))})
            for (const qint64 pid : installedProcessesOf(started))
                ::kill(pid_t(pid), SIGKILL);
        bus.kill();
        bus.waitForFinished(5000);
    }};

    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(staged(bin(QStringLiteral("Pelmora"))), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    const QString maps = QStringLiteral("/proc/%1/maps").arg(program.processId());
    const auto mapped = [&] {
        QFile file(maps);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    // The plug-ins the program loads at its start.
    const QString plugins = staged(lib(QStringLiteral("plugins/")));
    EXPECT_EVENTUALLY_WITH_TIMEOUT(mapped().contains(plugins + QStringLiteral("ContactSharing.so"))
                                       && mapped().contains(plugins + QStringLiteral("Listfinder.so")),
                                   60000);
    const QString build = QDir(testsupport::buildPath(QStringLiteral("."))).canonicalPath() + QLatin1Char('/');
    const QString loaded = mapped();
    EXPECT_FALSE(loaded.contains(build)) << "a file of the build folder is loaded";
    EXPECT_TRUE(loaded.contains(staged(lib(QStringLiteral("libWexaFoundationKit.so")))));

    QDBusConnection connection = QDBusConnection::connectToBus(address, QStringLiteral("installed-program-test"));
    ASSERT_TRUE(connection.isConnected());
    EXPECT_EVENTUALLY_WITH_TIMEOUT(
        connection.interface()->isServiceRegistered(QString::fromLatin1(platform::SingleInstance::defaultServiceName))
            .value(),
        30000);
    const QDBusMessage quit = QDBusMessage::createMethodCall(
        QString::fromLatin1(platform::SingleInstance::defaultServiceName),
        QString::fromLatin1(platform::SingleInstance::objectPath),
        QString::fromLatin1(platform::SingleInstance::interfaceName), QStringLiteral("Quit"));
    const QDBusMessage answer = connection.call(quit, QDBus::Block, 10000);
    EXPECT_NE(answer.type(), QDBusMessage::ErrorMessage) << answer.errorMessage().toStdString();
    ASSERT_TRUE(program.waitForFinished(60000)) << program.readAll().toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAll().toStdString();
    QDBusConnection::disconnectFromBus(QStringLiteral("installed-program-test"));

    // Its helper, from the staging tree, named in the login item.
    EXPECT_EVENTUALLY_WITH_TIMEOUT(!installedProcessesOf(helper).isEmpty(), 30000);
    QFile login(home.path() + QStringLiteral("/.config/autostart/pelmora-helper.desktop"));
    ASSERT_TRUE(login.open(QIODevice::ReadOnly));
    EXPECT_TRUE(login.readAll().contains("Exec=\"" + helper.toUtf8() + "\""));

    // The installed files are its registration: nothing of the kind in the home.
    EXPECT_FALSE(QFileInfo::exists(home.path() + QStringLiteral("/.local/share/applications")));
    EXPECT_FALSE(QFileInfo::exists(home.path() + QStringLiteral("/.local/share/mime")));
}

} // namespace
} // namespace programtest
