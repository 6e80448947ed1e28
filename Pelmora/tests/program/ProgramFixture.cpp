#include "ProgramFixture.h"

#include "WFKDateFormatter.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ipc/SingleInstance.h"
#include "platform/testmain/EventuallyChecks.h"
#include "platform/testmain/KeyringDaemon.h"
#include "platform/testmain/TestPaths.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>

#include <sqlite3.h>

#include <csignal>
#include <optional>
#include <tuple>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace programtest {

namespace {

// The sanitizer build runs several times slower; PELMORA_TEST_SLOWNESS says so for
// a program run under valgrind or another wrapper.
int slowness()
{
    if (const int asked = qEnvironmentVariableIntValue("PELMORA_TEST_SLOWNESS"); asked > 0)
        return asked;
#if defined(__SANITIZE_ADDRESS__)
    return 4;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return 4;
#else
    return 1;
#endif
#else
    return 1;
#endif
}

const char *const recordedCommands[] = {"xdg-open", "xdg-email", "xdg-mime", "xdg-settings", "gio", "kde-open",
                                        "gnome-open", "sensible-browser", "x-www-browser"};

QString builtPath(const QString &relative)
{
    return testsupport::buildPath(relative);
}

QStringList commandLineOfProcess(qint64 pid)
{
    QFile command(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!command.open(QIODevice::ReadOnly))
        return {};
    QStringList arguments;
    for (const QByteArray &argument : command.readAll().split('\0'))
        arguments << QString::fromLocal8Bit(argument);
    return arguments;
}

// A child of this test in a session of its own: one started detached by a
// program of the test (which starts its sessions) and taken in as an orphan.
bool isDetachedChild(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return false;
    // After the command's closing parenthesis: state, parent, group, session.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 3 && fields.at(1).toLongLong() == ::getpid() && fields.at(3).toLongLong() != ::getsid(0);
}

} // namespace

int ProgramFixture::timeScale()
{
    return slowness();
}

QRect rectOf(const QJsonObject &widget)
{
    const QJsonArray r = widget.value(QLatin1String("rect")).toArray();
    return r.size() == 4 ? QRect(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt()) : QRect();
}

QJsonObject Locator::toJson() const
{
    QJsonObject object;
    if (!window.isEmpty())
        object[QLatin1String("window")] = window;
    if (!cls.isEmpty())
        object[QLatin1String("class")] = cls;
    if (!name.isEmpty())
        object[QLatin1String("name")] = name;
    if (!text.isEmpty())
        object[QLatin1String("text")] = text;
    if (!label.isEmpty())
        object[QLatin1String("label")] = label;
    if (index)
        object[QLatin1String("index")] = index;
    return object;
}

ProgramFixture::ProgramFixture()
{
    m_instances.push_back(std::make_unique<Instance>());
    m_current = m_instances.front().get();
}

ProgramFixture::~ProgramFixture() = default;

void ProgramFixture::SetUp()
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus: run under dbus-run-session";
    const QString name = QString::fromLatin1(platform::SingleInstance::defaultServiceName);
    if (QDBusConnection::sessionBus().interface()->isServiceRegistered(name).value())
        GTEST_SKIP() << "a Pelmora already runs on this bus";
    // The program keeps passwords in the secret store of its session bus.
    // Left to itself, the bus would start one for the first program that
    // asks: locked, in the user's own home, and living on for every later
    // test of the process. It gets the test program's one unlocked store
    // instead (where gnome-keyring is installed).
    KeyringDaemon::startShared();
    ASSERT_TRUE(prepareHome(*m_current));
}

// Stand-ins for the desktop's programs in the home folder: each records its
// arguments.
bool ProgramFixture::prepareHome(Instance &instance)
{
    if (!instance.home.isValid())
        return false;
    const QString bin = instance.home.path() + QStringLiteral("/fake-bin");
    QDir().mkpath(bin);
    for (const char *command : recordedCommands) {
        const QString path = bin + QLatin1Char('/') + QLatin1String(command);
        QFile script(path);
        if (!script.open(QIODevice::WriteOnly))
            return false;
        script.write(QByteArray("#!/bin/sh\nprintf '%s' '") + command
                     + "' >> \"$PELMORA_LAUNCH_LOG\"\nfor a in \"$@\"; do printf ' %s' \"$a\" >> \"$PELMORA_LAUNCH_LOG\"; "
                       "done\nprintf '\\n' >> \"$PELMORA_LAUNCH_LOG\"\nexit 0\n");
        script.close();
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // The helper's first-run help would stand over its windows in every
    // test: it is shown only where a test asks for it again.
    platform::UserDefaults helper(QStringLiteral("com.norvale.Pelmora.Helper"),
                                  instance.home.path() + QStringLiteral("/.config/Pelmora"));
    helper.setBool(false, QStringLiteral("PHSunslateWindowFirstAppearance"));
    helper.setBool(false, QStringLiteral("PHTaskQuickEntryWindowFirstAppearance"));
    // The details panes of the events, the tasks, the shared events and the
    // shared tasks start hidden until the user shows them once; the tests
    // find them shown, as most users have them.
    // A test of a first start takes the key away (removeStoredDefault).
    platform::UserDefaults program(platform::UserDefaults::standardUserDefaults().applicationDomain(),
                                   instance.home.path() + QStringLiteral("/.config/Pelmora"));
    program.setBool(true, QStringLiteral("3.2_EventLocalShowDetailsView"));
    program.setBool(true, QStringLiteral("3.2_TaskLocalShowDetailsView"));
    program.setBool(true, QStringLiteral("3.2_HalvernShowDetailsView"));
    program.setBool(true, QStringLiteral("3.2_MosswickShowDetailsView"));
    return helper.synchronize() && program.synchronize();
}

void ProgramFixture::TearDown()
{
    for (const std::unique_ptr<Instance> &instance : m_instances) {
        m_current = instance.get();
        // The program's parts reach each other by method name: a name the
        // receiver does not have is a command that silently does nothing.
        if (instance->program) {
            QStringList unanswered;
            for (const QByteArray &line : programOutput().split('\n'))
                if (line.contains("QMetaObject::invokeMethod: No such method") && !unanswered.contains(QString::fromUtf8(line)))
                    unanswered << QString::fromUtf8(line);
            EXPECT_TRUE(unanswered.isEmpty()) << "the program called methods nobody has:\n"
                                              << unanswered.join(QLatin1Char('\n')).toStdString();
        }
        if (instance->program && instance->program->state() != QProcess::NotRunning) {
            instance->program->kill();
            instance->program->waitForFinished(5000);
        }
        endHelpers();
        if (instance->sessionBus) {
            instance->sessionBus->kill();
            instance->sessionBus->waitForFinished(5000);
        }
    }
    releaseDetachedPrograms();
    m_current = m_instances.front().get();
}

int ProgramFixture::addInstance()
{
    auto instance = std::make_unique<Instance>();
    if (!prepareHome(*instance)) {
        ADD_FAILURE() << "no home folder for another program";
        return -1;
    }
    // Pelmora runs once per session bus: each further one has a bus of its own.
    // What the bus starts for its program (a secret store) lives in that
    // program's home and ends with it.
    instance->sessionBus = std::make_unique<QProcess>();
    instance->sessionBus->setProcessEnvironment(homeEnvironment(instance->home.path()));
    instance->sessionBus->start(QStringLiteral("dbus-daemon"),
        {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
         QStringLiteral("--address=unix:path=") + instance->home.path() + QStringLiteral("/session-bus")});
    if (!instance->sessionBus->waitForStarted(5000) || !instance->sessionBus->waitForReadyRead(5000)) {
        ADD_FAILURE() << "no session bus for another program";
        return -1;
    }
    instance->environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
        QString::fromUtf8(instance->sessionBus->readLine().trimmed()));
    m_instances.push_back(std::move(instance));
    return int(m_instances.size()) - 1;
}

void ProgramFixture::useInstance(int index)
{
    ASSERT_GE(index, 0);
    ASSERT_LT(index, int(m_instances.size()));
    m_current = m_instances.at(size_t(index)).get();
}

void ProgramFixture::setEnvironment(const QString &name, const QString &value)
{
    m_current->environment.insert(name, value);
}

void ProgramFixture::setStoredDefault(const QString &key, const QVariant &value)
{
    platform::UserDefaults stored(platform::UserDefaults::standardUserDefaults().applicationDomain(),
        m_current->home.path() + QStringLiteral("/.config/Pelmora"));
    stored.setObject(value, key);
    EXPECT_TRUE(stored.synchronize());
}

void ProgramFixture::removeStoredDefault(const QString &key)
{
    platform::UserDefaults stored(platform::UserDefaults::standardUserDefaults().applicationDomain(),
        m_current->home.path() + QStringLiteral("/.config/Pelmora"));
    stored.removeObjectForKey(key);
    EXPECT_TRUE(stored.synchronize());
}

QVariant ProgramFixture::storedDefault(const QString &key) const
{
    platform::UserDefaults stored(platform::UserDefaults::standardUserDefaults().applicationDomain(),
        m_current->home.path() + QStringLiteral("/.config/Pelmora"));
    return stored.objectForKey(key);
}

QProcessEnvironment ProgramFixture::homeEnvironment(const QString &root)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), root);
    for (const auto &[name, sub] : {std::pair{"XDG_CONFIG_HOME", "/.config"}, {"XDG_DATA_HOME", "/.local/share"},
                                    {"XDG_CACHE_HOME", "/.cache"}, {"XDG_STATE_HOME", "/.local/state"},
                                    {"XDG_RUNTIME_DIR", "/run"}}) {
        QDir().mkpath(root + QLatin1String(sub));
        env.insert(QLatin1String(name), root + QLatin1String(sub));
    }
    QFile::setPermissions(root + QStringLiteral("/run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return env;
}

QProcessEnvironment ProgramFixture::environment() const
{
    const QString root = m_current->home.path();
    QProcessEnvironment env = homeEnvironment(root);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("PATH"), root + QStringLiteral("/fake-bin:") + env.value(QStringLiteral("PATH")));
    env.insert(QStringLiteral("PELMORA_LAUNCH_LOG"), root + QStringLiteral("/launches.log"));
    env.insert(QStringLiteral("PELMORA_TEST_DRIVER"), root + QStringLiteral("/run/driver"));
    env.insert(QStringLiteral("PELMORA_HELPER_TEST_DRIVER"), root + QStringLiteral("/run/helper-driver"));
    env.insert(QStringLiteral("PELMORA_RESTORER_TEST_DRIVER"), root + QStringLiteral("/run/restorer-driver"));
    env.insert(QStringLiteral("PELMORA_CRASHREPORTER_TEST_DRIVER"), root + QStringLiteral("/run/crashreporter-driver"));
    // One locale for the program whatever the machine's: its texts, dates
    // and numbers are those the tests expect (a test wanting another one
    // sets it through setEnvironment).
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    for (const char *name : {"LC_ALL", "LC_CTYPE", "LC_NUMERIC", "LC_TIME", "LC_COLLATE", "LC_MONETARY",
                             "LC_MESSAGES", "LC_PAPER", "LC_MEASUREMENT", "LANGUAGE"})
        env.remove(QString::fromLatin1(name));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(m_current->environment);
    return env;
}

void ProgramFixture::skipAssistant()
{
    QDir().mkpath(dataFolder());
}

QString ProgramFixture::dataFolder() const
{
    return m_current->home.path() + QStringLiteral("/.local/share/Pelmora");
}

bool ProgramFixture::start(const QStringList &arguments)
{
    m_current->followedPid = 0;
    m_current->program = std::make_unique<QProcess>();
    m_current->program->setProcessEnvironment(environment());
    m_current->program->setProcessChannelMode(QProcess::MergedChannels);
    // Programs it starts detached (the restorer, the crash reporter) write
    // where it writes, also after it ended: to a file, which outlives its
    // reader, where a pipe closed with the program would end them with
    // SIGPIPE at their first line.
    m_current->program->setStandardOutputFile(outputFile(), QIODevice::Append);
    m_current->program->start(builtPath(QStringLiteral(PELMORA_PROGRAM)), arguments);
    if (!m_current->program->waitForStarted(10000))
        return false;
    return connectDriver();
}

bool ProgramFixture::startAndDismissQuestions(const QStringList &arguments)
{
    if (!start(arguments))
        return false;
    syncPast(1500);
    answerYourCardLater();
    return isRunning();
}

void ProgramFixture::answerYourCardLater()
{
    for (const QJsonValue &window : windows()) {
        if (window.toObject().value(QLatin1String("name")).toString() == QLatin1String("NoMeCard")) {
            call(QStringLiteral("answer"), {{QLatin1String("button"), QStringLiteral("Later")},
                                            {QLatin1String("window"), QStringLiteral("Your Card")}});
            sync();
        }
    }
}

bool ProgramFixture::connectLink(DriverLink &link, const QString &path, const std::function<bool()> &alive)
{
    link.socket.abort();
    link.input.clear();
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 60000 * slowness() && alive()) {
        link.socket.connectToServer(path);
        if (link.socket.waitForConnected(200))
            break;
        link.socket.abort();
        QTest::qWait(100);
    }
    return link.socket.state() == QLocalSocket::ConnectedState;
}

bool ProgramFixture::connectDriver()
{
    m_current->link = &m_current->programLink;
    const bool connected = connectLink(m_current->programLink, m_current->home.path() + QStringLiteral("/run/driver"),
                                       [this] { return isRunning(); });
    if (!isRunning()) {
        ADD_FAILURE() << "the program ended while starting: " << programOutput().toStdString();
        return false;
    }
    if (!connected)
        return false;
    // The window is up once the driver answers after the launch's queued calls.
    const QJsonObject pong = call(QStringLiteral("ping"));
    if (!pong.value(QLatin1String("ok")).toBool())
        return false;
    sync();
    return true;
}

bool ProgramFixture::isRunning() const
{
    if (m_current->followedPid)
        return !const_cast<ProgramFixture *>(this)->followedEnded();
    return m_current->program && m_current->program->state() != QProcess::NotRunning;
}

qint64 ProgramFixture::programPid() const
{
    if (m_current->followedPid)
        return m_current->followedPid;
    return m_current->program ? m_current->program->processId() : 0;
}

QString ProgramFixture::outputFile() const
{
    return m_current->home.path() + QStringLiteral("/program-output.log");
}

bool ProgramFixture::programHasLoaded(const QString &name)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(process().processId()));
    EXPECT_TRUE(maps.open(QIODevice::ReadOnly)) << maps.fileName().toStdString();
    return maps.readAll().contains(name.toLocal8Bit());
}

QByteArray ProgramFixture::programOutput()
{
    QFile written(outputFile());
    if (written.open(QIODevice::ReadOnly))
        m_current->output = written.readAll();
    return m_current->output;
}

bool ProgramFixture::talkToHelper()
{
    return talkToSideProgram(QStringLiteral("PelmoraHelper"), QStringLiteral("helper-driver"));
}

bool ProgramFixture::talkToRestorer()
{
    return talkToSideProgram(QStringLiteral("PLMBackupRestore"), QStringLiteral("restorer-driver"));
}

bool ProgramFixture::talkToCrashReporter()
{
    return talkToSideProgram(QStringLiteral("WexaCrashCatcher"), QStringLiteral("crashreporter-driver"));
}

bool ProgramFixture::talkToSideProgram(const QString &name, const QString &socket)
{
    // Connected afresh each time: the program may have been ended and
    // started again since.
    DriverLink &link = m_current->sideLink;
    m_current->sideProgram = name;
    if (waitForProgram(name).isEmpty())
        return false;
    if (!connectLink(link, m_current->home.path() + QStringLiteral("/run/") + socket,
                     [this, name] { return !runningProgram(name).isEmpty(); }))
        return false;
    m_current->link = &link;
    return true;
}

void ProgramFixture::talkToProgram()
{
    m_current->link = &m_current->programLink;
}

QJsonObject ProgramFixture::call(const QString &command, QJsonObject arguments)
{
    DriverLink &link = *m_current->link;
    const bool toSide = &link == &m_current->sideLink;
    const std::string who = toSide ? m_current->sideProgram.toStdString() : std::string("program");
    const int id = link.nextId++;
    arguments[QLatin1String("cmd")] = command;
    arguments[QLatin1String("id")] = id;
    if (link.socket.state() != QLocalSocket::ConnectedState) {
        ADD_FAILURE() << "the " << who << "'s driver is not connected (" << command.toStdString() << ")";
        return {};
    }
    link.socket.write(QJsonDocument(arguments).toJson(QJsonDocument::Compact) + '\n');
    link.socket.flush();
    QElapsedTimer timer;
    timer.start();
    const int limit = 60000 * slowness();
    while (timer.elapsed() < limit) {
        for (int end = link.input.indexOf('\n'); end >= 0; end = link.input.indexOf('\n')) {
            const QByteArray line = link.input.left(end);
            link.input.remove(0, end + 1);
            const QJsonObject reply = QJsonDocument::fromJson(line).object();
            if (reply.value(QLatin1String("id")).toInt() == id) {
                if (!reply.value(QLatin1String("ok")).toBool())
                    ADD_FAILURE() << command.toStdString() << ": "
                                  << reply.value(QLatin1String("error")).toString().toStdString();
                for (const QJsonValue &gestureError : reply.value(QLatin1String("gestureErrors")).toArray())
                    ADD_FAILURE() << "gesture: " << gestureError.toString().toStdString();
                return reply;
            }
        }
        if (toSide && link.socket.state() != QLocalSocket::ConnectedState) {
            // A side program started by the program writes to the program's output.
            ADD_FAILURE() << "the " << who << " went away during " << command.toStdString()
                          << " (" << link.socket.errorString().toStdString() << "; still running: "
                          << runningProgram(QString::fromStdString(who)).join(QLatin1Char(' ')).toStdString()
                          << "); the program's output said:\n" << programOutput().toStdString();
            return {};
        }
        if (!toSide && m_current->followedPid
            && (link.socket.state() != QLocalSocket::ConnectedState || !isRunning())) {
            ADD_FAILURE() << "the restarted program went away during " << command.toStdString() << " (status "
                          << (followedEnded() ? m_current->followedStatus : -2) << ')';
            return {};
        }
        if (!toSide && (link.socket.state() != QLocalSocket::ConnectedState || !isRunning())) {
            m_current->program->waitForFinished(2000);
            ADD_FAILURE() << "the program went away during " << command.toStdString() << " ("
                          << (m_current->program->exitStatus() == QProcess::CrashExit ? "crashed" : "exited with status ")
                          << (m_current->program->exitStatus() == QProcess::CrashExit ? std::string() : std::to_string(m_current->program->exitCode()))
                          << "); it said:\n" << programOutput().toStdString();
            return {};
        }
        if (link.socket.waitForReadyRead(100))
            link.input += link.socket.readAll();
    }
    ADD_FAILURE() << "the " << who << " did not answer " << command.toStdString() << " in time";
    return {};
}

void ProgramFixture::sync()
{
    if (m_actingDuringWork > 0)
        sync(0);
    else
        syncPast(300);
}

void ProgramFixture::syncPast(int horizonMs)
{
    const int boundMs = (10000 + horizonMs) * timeScale();
    const QJsonObject reply = call(QStringLiteral("sync"), {{QLatin1String("idle"), true},
                                                           {QLatin1String("ms"), boundMs},
                                                           {QLatin1String("horizon"), horizonMs}});
    if (reply.contains(QLatin1String("idle")) && !reply.value(QLatin1String("idle")).toBool())
        ADD_FAILURE() << "the program did not come to rest within " << boundMs << " ms: "
                      << reply.value(QLatin1String("busyWith")).toString().toStdString();
}

void ProgramFixture::sync(int ms)
{
    call(QStringLiteral("sync"), {{QLatin1String("ms"), ms}});
}

bool ProgramFixture::waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    const qint64 boundMs = qint64(timeoutMs) * timeScale();
    while (!condition()) {
        const qint64 left = boundMs - waited.elapsed();
        if (left <= 0)
            return false;
        // At rest, the program waits on a timer or on another program:
        // look again a little later.
        const QJsonObject reply = call(QStringLiteral("sync"), {{QLatin1String("idle"), true}, {QLatin1String("ms"), int(qMin<qint64>(left, 500))}});
        if (reply.value(QLatin1String("idle")).toBool())
            QTest::qWait(int(qMin<qint64>(left, 20)));
    }
    return true;
}

bool ProgramFixture::menu(const QString &path)
{
    const QJsonObject reply = call(QStringLiteral("menu"), {{QLatin1String("path"), path}});
    sync();
    return reply.value(QLatin1String("enabled")).toBool();
}

bool ProgramFixture::menuEnabled(const QString &path)
{
    return call(QStringLiteral("menu"), {{QLatin1String("path"), path}, {QLatin1String("dry"), true}})
        .value(QLatin1String("enabled"))
        .toBool();
}

QJsonArray ProgramFixture::menus()
{
    return call(QStringLiteral("menus")).value(QLatin1String("items")).toArray();
}

ProgramFixture::SubmenuItems ProgramFixture::submenuOf(const QString &top, const QString &submenu)
{
    SubmenuItems shown;
    for (const QJsonValue &menu : menus()) {
        if (menu.toObject().value(QLatin1String("text")).toString() != top)
            continue;
        for (const QJsonValue &item : menu.toObject().value(QLatin1String("items")).toArray()) {
            if (item.toObject().value(QLatin1String("text")).toString() != submenu)
                continue;
            for (const QJsonValue &entry : item.toObject().value(QLatin1String("items")).toArray()) {
                const QJsonObject object = entry.toObject();
                const QString text = object.value(QLatin1String("text")).toString();
                if (text.isEmpty())
                    continue;
                shown.titles << text;
                if (object.value(QLatin1String("checked")).toBool())
                    shown.ticked << text;
                if (object.value(QLatin1String("enabled")).toBool(true))
                    shown.enabled << text;
            }
        }
    }
    return shown;
}

QStringList ProgramFixture::tickedOf(const QString &top, const QStringList &among)
{
    QStringList found;
    for (const QJsonValue &menu : menus()) {
        if (menu.toObject().value(QLatin1String("text")).toString() != top)
            continue;
        for (const QJsonValue &item : menu.toObject().value(QLatin1String("items")).toArray())
            if (const QString text = item.toObject().value(QLatin1String("text")).toString();
                among.contains(text) && item.toObject().value(QLatin1String("checked")).toBool())
                found << text;
    }
    return found;
}

void ProgramFixture::makeSampleRecords(const QStringList &contactNames, int count)
{
    chooseModule(QStringLiteral("Contacts"));
    for (const QString &name : contactNames) {
        menu(QStringLiteral("File > New > New Contact"));
        focus({.window = QStringLiteral("WTKIconWindow"), .cls = QStringLiteral("QLineEdit"),
               .text = QStringLiteral("First Name")});
        type(name);
        closeWindow(QStringLiteral("WTKIconWindow"));
        // A window with changes asks whether to keep them.
        if (!alerts().isEmpty())
            answer(QStringLiteral("Save"));
    }
    // Commands that open an editor get a title typed and saved there; the
    // others store their new record at once.
    const auto editorShown = [this] {
        for (const QJsonValue &window : windows())
            if (window.toObject().value(QLatin1String("class")).toString().endsWith(QLatin1String("IconWindow")))
                return true;
        return false;
    };
    for (int i = 0; i < count; ++i)
        ASSERT_NO_FATAL_FAILURE(makeProject(QStringLiteral("Sample project %1").arg(i + 1)));
    for (const auto &[module, command, kind] : {std::tuple{"Events", "File > New > New Event", "event"},
                                                {"Tasks", "File > New > New Task", "task"}}) {
        chooseModule(QLatin1String(module));
        for (int i = 0; i < count; ++i) {
            menu(QLatin1String(command));
            sync();
            if (!editorShown())
                continue;
            const QString title = QStringLiteral("Sample %1 %2").arg(QLatin1String(kind)).arg(i + 1);
            const QString window = QStringLiteral("WTKIconWindow");
            click({.window = window, .cls = QStringLiteral("WTKARTitleTextField")});
            key(QStringLiteral("Ctrl+A"));
            type(title);
            key(QStringLiteral("Return"));
            // The window's own end of editing: Done for events, the pencil for tasks.
            bool done = false;
            for (const QJsonValue &widget : widgets(window))
                done = done || widget.toObject().value(QLatin1String("texts")).toArray().contains(QStringLiteral("Done"));
            if (done)
                click({.window = window, .text = QStringLiteral("Done")});
            else
                click({.window = window, .cls = QStringLiteral("WABMetalOnOffButton")});
            sync();
            closeWindow(title);
            if (!alerts().isEmpty())
                answer(QStringLiteral("Save"));
        }
    }
    dismissWindows();
}

void StartedProgramFixture::SetUp()
{
    ProgramFixture::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    skipAssistant();
    prepareStart();
    ASSERT_TRUE(startAndDismissQuestions());
}

QString ProgramFixture::writeHomeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = home() + QLatin1Char('/') + name;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
    return path;
}

QString ProgramFixture::writeMaildirMessage(const QString &name, const QByteArray &message)
{
    for (const char *folder : {"cur", "new", "tmp"})
        EXPECT_TRUE(QDir().mkpath(home() + QStringLiteral("/Maildir/") + QLatin1String(folder)));
    return writeHomeFile(QStringLiteral("Maildir/") + name, message);
}

QStringList ProgramFixture::observeMaildir()
{
    EXPECT_TRUE(menu(QStringLiteral("Pelmora > Preferences...")));
    EXPECT_TRUE(eventually([&] { return !windowTitles().filter(QStringLiteral("Preferences")).isEmpty(); }));
    click({.window = QStringLiteral("Preferences"), .cls = QStringLiteral("WPKIconbarPrefItem"), .text = QStringLiteral("Emails")});
    sync();
    chooseTab(QStringLiteral("Email"), QStringLiteral("Preferences"));
    click({.window = QStringLiteral("Preferences"), .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("Refresh")});
    sync();
    const Locator mailboxes{.window = QStringLiteral("Preferences"), .cls = QStringLiteral("QTreeView")};
    const QStringList listed = rows(mailboxes);
    EXPECT_FALSE(listed.isEmpty()) << windowTitles().join(u'|').toStdString();
    if (listed.isEmpty())
        return listed;
    // The account's check box, in the narrow column right of the names,
    // ticks its mailboxes.
    const QRect account = rowRect(mailboxes, listed.first());
    EXPECT_TRUE(account.isValid());
    click(mailboxes, QPoint(account.right() + 12, account.center().y()));
    sync();
    click({.window = QStringLiteral("Preferences"), .text = QStringLiteral("Apply")});
    return listed;
}

void ProgramFixture::showImportedCards(const QString &fileName, const QByteArray &cards)
{
    chooseModule(QStringLiteral("Contacts"));
    importContacts(QStringLiteral("A vCard file"), writeHomeFile(fileName, cards));
    answer(QStringLiteral("OK"));
    sync();
}

bool ProgramFixture::makeMyCard(const QString &name, const QString &window)
{
    const Locator cards{.window = window, .cls = QStringLiteral("WABContactTableView")};
    const QRegularExpression holding(QStringLiteral(".*%1.*").arg(QRegularExpression::escape(name)));
    const int row = int(rows(cards).indexOf(holding));
    if (row < 0 || !selectRow(row, {}, cards) || !rightClickRow(row, cards))
        return false;
    choosePopupItem(QStringLiteral("Make This My Card"));
    sync();
    return true;
}

void ProgramFixture::importPeople(const QList<std::pair<QString, QString>> &names)
{
    QByteArray text;
    for (const auto &[first, last] : names)
        text += QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nN:%2;%1;;;\r\nFN:%1 %2\r\nEND:VCARD\r\n")
                    .arg(first, last)
                    .toUtf8();
    importContacts(QStringLiteral("A vCard file"), writeHomeFile(QStringLiteral("people.vcf"), text));
    answer(QStringLiteral("OK"));
    sync();
}

void ProgramFixture::importContacts(const QString &kind, const QString &path)
{
    bool opened = false;
    for (const QJsonValue &item : menus().at(1).toObject().value(QLatin1String("items")).toArray()) {
        const QString text = item.toObject().value(QLatin1String("text")).toString();
        if (text.startsWith(QLatin1String("Import Contacts")))
            opened = menu(QStringLiteral("File > ") + text);
    }
    ASSERT_TRUE(opened);
    click({.window = QStringLiteral("Import Contacts"), .text = kind});
    answer(QStringLiteral("OK"));
    chooseFile(path);
    sync();
}

void ProgramFixture::logCommunication(const QString &command, const QString &subject)
{
    ASSERT_TRUE(menu(command)) << command.toStdString();
    finishCommunication(subject);
}

void ProgramFixture::finishCommunication(const QString &subject)
{
    sync();
    type(subject);
    click({.window = subject, .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Edit Communication")});
    sync();
    closeWindow(subject);
    if (!alerts().isEmpty())
        answer(QStringLiteral("Save"));
    dismissWindows();
}

void ProgramFixture::importCalendar(const QString &icsText)
{
    importCalendarFile(writeHomeFile(QStringLiteral("imported.ics"), icsText.toUtf8()));
}

void ProgramFixture::importCalendarFile(const QString &path)
{
    chooseModule(QStringLiteral("Events"));
    ASSERT_TRUE(menu(QStringLiteral("File > Import Calendar…")));
    sync();
    chooseFile(path);
    sync();
    answer(QStringLiteral("OK"));
    sync();
}

void ProgramFixture::startOnCalendarFile(const QString &path)
{
    ASSERT_TRUE(startAndDismissQuestions({path}));
    const QString name = QFileInfo(path).fileName();
    ASSERT_TRUE(eventually([&] { return alerts().join(u'\n').contains(name); })) << alerts().join(u'|').toStdString();
    answer(QStringLiteral("Apply"));
    sync();
}

QString ProgramFixture::writeInvitationFile(const QString &name, const QString &components)
{
    return writeHomeFile(name, (QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                                               "METHOD:REQUEST\r\n")
                                + components + QStringLiteral("END:VCALENDAR\r\n"))
                                   .toUtf8());
}

QString ProgramFixture::invitationPeople(bool named)
{
    return (named ? QStringLiteral("ORGANIZER;CN=Bob Stone:mailto:bob@example.org\r\n")
                  : QStringLiteral("ORGANIZER:mailto:bob@example.org\r\n"))
        + QStringLiteral("ATTENDEE;PARTSTAT=NEEDS-ACTION;RSVP=TRUE:mailto:me@example.org\r\n");
}

void ProgramFixture::showTasks()
{
    chooseModule(QStringLiteral("Tasks"));
    call(QStringLiteral("resize"), {{QLatin1String("window"), QStringLiteral("WABMainWindow")},
                                    {QLatin1String("width"), 1400},
                                    {QLatin1String("height"), 900}});
    sync();
}

void ProgramFixture::expectDetailsPaneAsLeftAcrossStarts(const QString &key, const std::function<void()> &showRecord,
                                                         const std::function<bool()> &paneShown)
{
    const auto startAndShow = [&] {
        ASSERT_TRUE(startAndDismissQuestions());
        showRecord();
    };
    const struct
    {
        const char *name;
        std::optional<bool> stored;
        bool shown;
    } cases[] = {{"first start", std::nullopt, false}, {"left hidden", false, false}, {"left shown", true, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored)
            setStoredDefault(key, *c.stored);
        else
            removeStoredDefault(key);
        ASSERT_NO_FATAL_FAILURE(startAndShow());
        EXPECT_EVENTUALLY_EQ(paneShown(), c.shown);
        ASSERT_EQ(quit(), 0);
        EXPECT_EQ(storedDefault(key).toBool(), c.shown);
    }

    // Shown, the details button hides it, for the next start too.
    ASSERT_NO_FATAL_FAILURE(startAndShow());
    EXPECT_EVENTUALLY(paneShown());
    click({.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("WABHideDetailsButton")});
    EXPECT_EVENTUALLY(!paneShown());
    ASSERT_EQ(quit(), 0);
    EXPECT_FALSE(storedDefault(key).toBool());
    ASSERT_NO_FATAL_FAILURE(startAndShow());
    sync();
    EXPECT_EVENTUALLY(!paneShown());
    ASSERT_EQ(quit(), 0);
}

const QStringList &ProgramFixture::moduleNames()
{
    static const QStringList names{QStringLiteral("Contacts"), QStringLiteral("Tasks"), QStringLiteral("Events"),
                                   QStringLiteral("Communications"), QStringLiteral("Projects")};
    return names;
}

Locator ProgramFixture::taskList()
{
    return {.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABTaskTableView")};
}

int ProgramFixture::taskRow(const QString &title)
{
    const QStringList listed = rows(taskList());
    for (int row = 0; row < listed.size(); ++row)
        if (listed.at(row).split(u'\t').contains(title))
            return row;
    return -1;
}

bool ProgramFixture::selectTask(const QString &title, const QString &modifiers)
{
    const int row = taskRow(title);
    if (row < 0 || !selectRow(row, modifiers, taskList()))
        return false;
    sync();
    return true;
}

int ProgramFixture::storedTaskCount(const QString &title) const
{
    return storeRows(Store::Tasks, QStringLiteral("SELECT COUNT(*) FROM t_CalendarElement WHERE a_summary = ?"), {title})
        .value(0)
        .value(0)
        .toInt();
}

void ProgramFixture::newEvent(const QString &title)
{
    menu(QStringLiteral("File > New > New Event"));
    titleNewEventAndFinish(title);
    closeWindow(title);
}

QString ProgramFixture::groupCategory(const QString &group)
{
    EXPECT_TRUE(select(group, {.cls = QStringLiteral("WABGroupOutlineView")}));
    EXPECT_TRUE(menu(QStringLiteral("Contacts > Edit Group...")));
    sync();
    const QString shown = text({.window = QStringLiteral("Rename the Group"), .cls = QStringLiteral("QComboBox")});
    answer(QStringLiteral("Cancel"));
    sync();
    return shown;
}

bool ProgramFixture::tickInCategoriesPanel(const QString &category)
{
    if (!menu(QStringLiteral("Window > Categories")))
        return false;
    sync();
    call(QStringLiteral("select"), {{QLatin1String("title"), category},
                                    {QLatin1String("window"), QStringLiteral("Categories")},
                                    {QLatin1String("column"), 0}});
    sync();
    return true;
}

void ProgramFixture::titleNewEventAndFinish(const QString &title)
{
    const QString window = QStringLiteral("WTKIconWindow");
    click({.window = window, .cls = QStringLiteral("WTKARTitleTextField")});
    key(QStringLiteral("Ctrl+A"));
    type(title);
    key(QStringLiteral("Return"));
    click({.window = window, .text = QStringLiteral("Done")});
    sync();
}

void ProgramFixture::makeRecordIn(const QString &command, const QString &window, const Locator &finish,
                                  const QString &title, const QString &category)
{
    ASSERT_TRUE(menu(command));
    sync();
    click({.window = window, .cls = QStringLiteral("WTKARTitleTextField")});
    key(QStringLiteral("Ctrl+A"));
    type(title);
    key(QStringLiteral("Return"));
    // The pop-up opens from its title, which is empty before a choice.
    click({.window = window, .cls = QStringLiteral("WTKDetailsPopUpButton"), .label = QStringLiteral("Category")},
          QPoint(3, 8));
    QStringList offered;
    for (const QJsonValue &item : popupItems())
        offered << item.toObject().value(QLatin1String("text")).toString();
    ASSERT_TRUE(offered.contains(category)) << offered.join(u'|').toStdString();
    choosePopupItem(category);
    Locator end = finish;
    end.window = window;
    click(end);
    sync();
    dismissWindows();
}

void ProgramFixture::newProjectInItsEditor()
{
    chooseModule(QStringLiteral("Projects"));
    ASSERT_TRUE(menu(QStringLiteral("File > New > New Project")));
    sync();
}

void ProgramFixture::makeProject(const QString &title)
{
    ASSERT_NO_FATAL_FAILURE(newProjectInItsEditor());
    const QString editor = QStringLiteral("Edition: No Title");
    ASSERT_TRUE(windowTitles().join(QLatin1Char('|')).contains(editor)) << windowTitles().join(QLatin1Char('|')).toStdString();
    focus({.window = editor, .name = QStringLiteral("summary")});
    key(QStringLiteral("Ctrl+A"));
    type(title);
    click({.window = QStringLiteral("Edition: ") + title, .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Edit Project")});
    sync();
    closeWindow(title);
    sync();
}

void ProgramFixture::archiveFirstProject()
{
    ASSERT_TRUE(selectRow(0, {}, {.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABProjectTableView")}));
    ASSERT_TRUE(menu(QStringLiteral("Projects > Archive Project")));
    // The question is answered once it shows.
    waitUntil([this] { return !alerts().isEmpty(); });
    if (!alerts().isEmpty())
        answer(QStringLiteral("Do not complete"));
    sync();
}

int ProgramFixture::recordsHeldByStep(const QString &step)
{
    return storeRows(Store::Projects,
                     QStringLiteral("SELECT count(*) FROM t_Resource r JOIN t_Step s ON r.r_step = s.pk WHERE s.a_summary = ?"),
                     {step})
        .value(0)
        .value(0)
        .toInt();
}

void ProgramFixture::toggleStepInPopUp(const Locator &popUp, const QString &step)
{
    click(popUp, QPoint(3, 8));
    sync();
    EXPECT_TRUE(select(step, {.window = QStringLiteral("QMenu"), .cls = QStringLiteral("QListWidget")}))
        << windowTitles().join(QLatin1Char('|')).toStdString();
    key(QStringLiteral("Escape"));
    sync();
}

void ProgramFixture::makeProjectWithSteps(const QString &title, const QList<QPair<QString, int>> &steps)
{
    ASSERT_NO_FATAL_FAILURE(newProjectInItsEditor());
    const QString editor = QStringLiteral("Edition: No Title");
    ASSERT_TRUE(windowTitles().join(QLatin1Char('|')).contains(editor)) << windowTitles().join(QLatin1Char('|')).toStdString();
    focus({.window = editor, .name = QStringLiteral("summary")});
    key(QStringLiteral("Ctrl+A"));
    type(title);
    const QString renamed = QStringLiteral("Edition: ") + title;
    chooseTab(QStringLiteral("Steps & Resources"), renamed);
    click({.window = renamed, .name = QStringLiteral("processPopUpButton")});
    choosePopupItem(QStringLiteral("Create New Process... > Without Template"));
    sync();
    const QString sheet = QStringLiteral("WABProjectProcessSheet");
    focus({.window = sheet, .name = QStringLiteral("processEditionNameTF")});
    type(title + QStringLiteral(" process"));
    for (const auto &[name, weight] : steps) {
        click({.window = sheet, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("+")});
        type(name);
        key(QStringLiteral("Tab"));
        key(QStringLiteral("Ctrl+A"));
        type(QString::number(weight));
        key(QStringLiteral("Return"));
    }
    answer(QStringLiteral("OK"));
    sync();
    click({.window = renamed, .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Edit Project")});
    sync();
    dismissWindows();
}

void ProgramFixture::showProjectStep(const QString &project, int segment, int segments)
{
    // A click on the project's row while it alone is selected would edit
    // its title a moment later (a click on a selected row edits its cell).
    const Locator list{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABProjectTableView")};
    const QList<int> selected = selectedRows(list);
    if (selected.size() != 1 || !rows(list).value(selected.first()).split(QLatin1Char('\t')).contains(project))
        ASSERT_TRUE(select(project, list));
    sync();
    click(projectStepStrip(), projectStepPoint(segment, segments));
    sync();
}

Locator ProgramFixture::projectStepStrip()
{
    return {.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABProjectStepsSegmentedControl")};
}

QPoint ProgramFixture::projectStepPoint(int segment, int segments)
{
    const QJsonArray shown = widgets(projectStepStrip().window, projectStepStrip().cls);
    const QJsonArray rect = shown.at(0).toObject().value(QLatin1String("rect")).toArray();
    const int width = rect.at(2).toInt();
    return QPoint(width * (2 * segment + 1) / (2 * segments), rect.at(3).toInt() / 2);
}

void ProgramFixture::showLowerTab(int tab, int tabs)
{
    const Locator bar{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WTKNMNavigationBar")};
    const QJsonArray rect = value(bar).value(QLatin1String("rect")).toArray();
    click(bar, QPoint(rect.at(2).toInt() * (2 * tab + 1) / (2 * tabs), 11));
    sync();
}

QString ProgramFixture::linksMessage()
{
    for (const QJsonValue &value : accessibleNodes()) {
        const QJsonObject node = value.toObject();
        if (node.value(QLatin1String("objectName")).toString() == QLatin1String("WABLinksList")
            && !node.value(QLatin1String("invisible")).toBool())
            return node.value(QLatin1String("description")).toString();
    }
    return QStringLiteral("(no links list)");
}

void ProgramFixture::showDataPickerPage(const QString &title)
{
    static const QStringList pages{QStringLiteral("Data Picker - Contacts"), QStringLiteral("Data Picker - Tasks"),
                                   QStringLiteral("Data Picker - Events"),
                                   QStringLiteral("Data Picker - Communications")};
    const int page = int(pages.indexOf(title));
    ASSERT_GE(page, 0) << title.toStdString();
    const Locator bar{.window = QStringLiteral("Data Picker"), .cls = QStringLiteral("WTKTRNavigationBar")};
    const QJsonArray rect = value(bar).value(QLatin1String("rect")).toArray();
    click(bar, QPoint(rect.at(2).toInt() * (2 * page + 1) / (2 * int(pages.size())), rect.at(3).toInt() / 2));
    sync();
}

void ProgramFixture::showSampleContactWithTab(const QString &tabController, const QVariantMap &defaults)
{
    makeSampleRecords({}, 1);
    importContacts(QStringLiteral("A vCard file"),
                   writeHomeFile(QStringLiteral("ada.vcf"), "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lovelace;Ada;;;\r\n"
                                                            "FN:Ada Lovelace\r\nEMAIL:ada@example.org\r\nEND:VCARD\r\n"));
    answer(QStringLiteral("OK"));
    sync();
    ASSERT_EQ(quit(), 0);
    setStoredDefault(QStringLiteral("ContactTabIdentifier"), tabController);
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
        setStoredDefault(it.key(), it.value());
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Contacts"));
    ASSERT_TRUE(select(QStringLiteral("Ada Lovelace"), {.window = QStringLiteral("WABMainWindow")}));
    sync();
}

void ProgramFixture::newRepeatingEvent(const QString &title, const QString &frequencyKey)
{
    ASSERT_TRUE(menu(QStringLiteral("File > New > New Event")));
    const QString window = QStringLiteral("WTKIconWindow");
    click({.window = window, .cls = QStringLiteral("WTKARTitleTextField")});
    key(QStringLiteral("Ctrl+A"));
    type(title);
    key(QStringLiteral("Return"));
    focus({.window = window, .cls = QStringLiteral("QComboBox"), .label = QStringLiteral("Repeat")});
    type(frequencyKey);
    click({.window = window, .text = QStringLiteral("Done")});
    sync();
    closeWindow(title);
    sync();
}

void ProgramFixture::chooseModule(const QString &name)
{
    const QString path = QStringLiteral("View > ") + name;
    if (menuEnabled(path))
        menu(path);
    sync();
    EXPECT_FALSE(menuEnabled(path)) << name.toStdString() << " is not the module shown";
}

void ProgramFixture::type(const QString &text, const Locator &into)
{
    QJsonObject arguments{{QLatin1String("text"), text}};
    if (const QJsonObject locator = into.toJson(); !locator.isEmpty())
        arguments[QLatin1String("locator")] = locator;
    call(QStringLiteral("type"), arguments);
    sync();
}

void ProgramFixture::key(const QString &keys, const Locator &into)
{
    QJsonObject arguments{{QLatin1String("keys"), keys}};
    if (const QJsonObject locator = into.toJson(); !locator.isEmpty())
        arguments[QLatin1String("locator")] = locator;
    call(QStringLiteral("key"), arguments);
    sync();
}

namespace {

QJsonObject singleKeyArguments(const QString &key, const QString &heldBefore, const Locator &into)
{
    QJsonObject arguments{{QLatin1String("keys"), key}, {QLatin1String("modifiers"), heldBefore}};
    if (const QJsonObject locator = into.toJson(); !locator.isEmpty())
        arguments[QLatin1String("locator")] = locator;
    return arguments;
}

} // namespace

void ProgramFixture::keyDown(const QString &key, const QString &heldBefore, const Locator &into)
{
    call(QStringLiteral("keyDown"), singleKeyArguments(key, heldBefore, into));
    sync();
}

void ProgramFixture::keyUp(const QString &key, const QString &heldBefore, const Locator &into)
{
    call(QStringLiteral("keyUp"), singleKeyArguments(key, heldBefore, into));
    sync();
}

void ProgramFixture::focus(const Locator &widget)
{
    call(QStringLiteral("focus"), {{QLatin1String("locator"), widget.toJson()}});
    sync();
}

namespace {
QJsonObject clickArguments(const Locator &widget, QPoint at)
{
    QJsonObject arguments{{QLatin1String("locator"), widget.toJson()}};
    if (at != QPoint(-1, -1))
        arguments[QLatin1String("at")] = QJsonArray{at.x(), at.y()};
    return arguments;
}
} // namespace

void ProgramFixture::click(const Locator &widget, QPoint at, const QString &modifiers)
{
    QJsonObject arguments = clickArguments(widget, at);
    if (!modifiers.isEmpty())
        arguments[QLatin1String("modifiers")] = modifiers;
    call(QStringLiteral("click"), arguments);
    sync();
}

void ProgramFixture::hover(const Locator &widget, QPoint at)
{
    call(QStringLiteral("hover"), clickArguments(widget, at));
    sync();
}

void ProgramFixture::doubleClick(const Locator &widget, QPoint at, const QString &button)
{
    QJsonObject arguments = clickArguments(widget, at);
    arguments[QLatin1String("double")] = true;
    if (!button.isEmpty())
        arguments[QLatin1String("button")] = button;
    call(QStringLiteral("click"), arguments);
    sync();
}

void ProgramFixture::rightClick(const Locator &widget, QPoint at)
{
    QJsonObject arguments = clickArguments(widget, at);
    arguments[QLatin1String("button")] = QStringLiteral("right");
    call(QStringLiteral("click"), arguments);
    sync();
}

void ProgramFixture::drag(const Locator &widget, QPoint from, QPoint to, const QString &modifiers,
                          const QList<QPoint> &via)
{
    QJsonArray points;
    for (const QPoint &point : via)
        points.append(QJsonArray{point.x(), point.y()});
    call(QStringLiteral("drag"), {{QLatin1String("locator"), widget.toJson()},
                                  {QLatin1String("from"), QJsonArray{from.x(), from.y()}},
                                  {QLatin1String("to"), QJsonArray{to.x(), to.y()}},
                                  {QLatin1String("modifiers"), modifiers},
                                  {QLatin1String("via"), points}});
    sync();
}

namespace {

// The driver's "drop" of the rows titled so of a view (or of a window's
// largest view) onto a widget at a point.
QJsonObject dropArguments(const QStringList &titles, const Locator &from, const Locator &onto, QPoint at)
{
    QJsonObject source;
    const QJsonObject view = from.toJson();
    if (view.size() == 1 && view.contains(QLatin1String("window")))
        source[QLatin1String("window")] = from.window;
    else
        source[QLatin1String("view")] = view;
    QJsonObject arguments = clickArguments(onto, at);
    arguments[QLatin1String("from")] = source;
    arguments[QLatin1String("titles")] = QJsonArray::fromStringList(titles);
    return arguments;
}

} // namespace

void ProgramFixture::drop(const QStringList &titles, const Locator &from, const Locator &onto, QPoint at)
{
    call(QStringLiteral("drop"), dropArguments(titles, from, onto, at));
    sync();
}

void ProgramFixture::dragOver(const QStringList &titles, const Locator &from, const Locator &onto,
                              const QList<QPoint> &points)
{
    Q_ASSERT(!points.isEmpty());
    QJsonObject arguments = dropArguments(titles, from, onto, points.constLast());
    QJsonArray over;
    for (qsizetype i = 0; i + 1 < points.size(); ++i)
        over.append(QJsonArray{points.at(i).x(), points.at(i).y()});
    arguments[QLatin1String("over")] = over;
    arguments[QLatin1String("hold")] = true;
    call(QStringLiteral("drop"), arguments);
    sync();
}

namespace {

// The arguments of the driver's "rows" and "select" that name the view.
QJsonObject rowsArguments(const Locator &view)
{
    QJsonObject arguments;
    const QJsonObject locator = view.toJson();
    // A window alone names no view: its largest view is meant.
    if (locator.size() == 1 && locator.contains(QLatin1String("window")))
        arguments[QLatin1String("window")] = view.window;
    else if (!locator.isEmpty())
        arguments[QLatin1String("view")] = locator;
    return arguments;
}

} // namespace

bool ProgramFixture::tickRow(const QString &title, const Locator &table, int column)
{
    return call(QStringLiteral("select"), {{QLatin1String("view"), table.toJson()},
                                           {QLatin1String("title"), title},
                                           {QLatin1String("column"), column}})
        .value(QLatin1String("queued"))
        .toBool();
}

bool ProgramFixture::select(const QString &title, const Locator &view, bool twice)
{
    QJsonObject arguments = rowsArguments(view);
    arguments[QLatin1String("title")] = title;
    arguments[QLatin1String("double")] = twice;
    const bool found = call(QStringLiteral("select"), arguments).value(QLatin1String("ok")).toBool();
    sync();
    return found;
}

bool ProgramFixture::selectRow(int row, const QString &modifiers, const Locator &view)
{
    QJsonObject arguments = rowsArguments(view);
    arguments[QLatin1String("row")] = row;
    arguments[QLatin1String("modifiers")] = modifiers;
    const bool found = call(QStringLiteral("select"), arguments).value(QLatin1String("ok")).toBool();
    sync();
    return found;
}

bool ProgramFixture::rightClickRow(int row, const Locator &view)
{
    QJsonObject arguments = rowsArguments(view);
    arguments[QLatin1String("row")] = row;
    arguments[QLatin1String("button")] = QStringLiteral("right");
    const bool found = call(QStringLiteral("select"), arguments).value(QLatin1String("ok")).toBool();
    sync();
    return found;
}

QJsonObject ProgramFixture::state()
{
    return call(QStringLiteral("state"));
}

void ProgramFixture::dismissWindows()
{
    call(QStringLiteral("dismiss"));
    sync();
}

QStringList ProgramFixture::rows(const Locator &view)
{
    const QJsonObject arguments = rowsArguments(view);
    QStringList result;
    for (const QJsonValue &row : call(QStringLiteral("rows"), arguments).value(QLatin1String("rows")).toArray())
        result << row.toObject().value(QLatin1String("text")).toString();
    return result;
}

bool ProgramFixture::categoriesPanelTicks(const QString &category)
{
    const QStringList ticked = checkedRows({.window = QStringLiteral("Categories"), .cls = QStringLiteral("QTableWidget")});
    for (const QString &row : ticked)
        if (row.endsWith(category))
            return true;
    return false;
}

QStringList ProgramFixture::checkedRows(const Locator &view)
{
    QStringList result;
    for (const QJsonValue &row : call(QStringLiteral("rows"), rowsArguments(view)).value(QLatin1String("rows")).toArray())
        if (row.toObject().value(QLatin1String("checked")).toBool())
            result << row.toObject().value(QLatin1String("text")).toString();
    return result;
}

QList<int> ProgramFixture::selectedRows(const Locator &view)
{
    QList<int> selected;
    const QJsonArray shown = call(QStringLiteral("rows"), rowsArguments(view)).value(QLatin1String("rows")).toArray();
    for (qsizetype i = 0; i < shown.size(); ++i)
        if (shown.at(i).toObject().value(QLatin1String("selected")).toBool())
            selected << int(i);
    return selected;
}

QRect ProgramFixture::rowRect(const Locator &view, const QString &title)
{
    for (const QJsonValue &row : call(QStringLiteral("rows"), rowsArguments(view)).value(QLatin1String("rows")).toArray()) {
        const QJsonArray r = row.toObject().value(QLatin1String("rect")).toArray();
        if (row.toObject().value(QLatin1String("text")).toString() == title && r.size() == 4)
            return QRect(r.at(0).toInt(), r.at(1).toInt(), r.at(2).toInt(), r.at(3).toInt());
    }
    return QRect();
}

QStringList ProgramFixture::rowColors(const QString &text, const Locator &view)
{
    QJsonObject arguments = rowsArguments(view);
    arguments[QLatin1String("colors")] = true;
    for (const QJsonValue &row : call(QStringLiteral("rows"), arguments).value(QLatin1String("rows")).toArray())
        if (row.toObject().value(QLatin1String("text")).toString() == text) {
            QStringList colors;
            for (const QJsonValue &color : row.toObject().value(QLatin1String("colors")).toArray())
                colors << color.toString();
            return colors;
        }
    return {};
}

QJsonObject ProgramFixture::value(const Locator &widget)
{
    return call(QStringLiteral("value"), {{QLatin1String("locator"), widget.toJson()}});
}

QList<ProgramFixture::DrawnShape> ProgramFixture::drawnShapes(const Locator &view)
{
    QList<DrawnShape> drawn;
    for (const QJsonValue &value : this->value(view).value(QLatin1String("shapes")).toArray()) {
        const QJsonObject shape = value.toObject();
        const QJsonArray r = shape.value(QLatin1String("rect")).toArray();
        if (r.size() != 4)
            continue;
        QList<DrawnIcon> icons;
        for (const QJsonValue &icon : shape.value(QLatin1String("icons")).toArray()) {
            const QJsonArray ir = icon.toObject().value(QLatin1String("rect")).toArray();
            if (ir.size() == 4)
                icons.append({icon.toObject().value(QLatin1String("name")).toString(),
                              QRectF(ir[0].toDouble(), ir[1].toDouble(), ir[2].toDouble(), ir[3].toDouble())});
        }
        drawn.append({shape.value(QLatin1String("title")).toString(),
                      QRectF(r[0].toDouble(), r[1].toDouble(), r[2].toDouble(), r[3].toDouble()),
                      shape.value(QLatin1String("lane")).toInt(), shape.value(QLatin1String("startMode")).toInt(),
                      shape.value(QLatin1String("endMode")).toInt(), shape.value(QLatin1String("time")).toString(),
                      shape.value(QLatin1String("color")).toString(), icons});
    }
    return drawn;
}

QJsonArray ProgramFixture::widgets(const QString &window, const QString &cls)
{
    QJsonObject arguments{{QLatin1String("window"), window}};
    if (!cls.isEmpty())
        arguments[QLatin1String("class")] = cls;
    return call(QStringLiteral("widgets"), arguments).value(QLatin1String("widgets")).toArray();
}

QJsonArray ProgramFixture::accessibleNodes(const QString &window)
{
    return call(QStringLiteral("accessible"), {{QLatin1String("window"), window}}).value(QLatin1String("nodes")).toArray();
}

void ProgramFixture::chooseFilterSegment(const QString &label)
{
    // The segments are drawn by their control: their places are those the
    // control gives assistive technology, on the screen as its own.
    const QString control = QStringLiteral("filterSegmentedControl");
    QRect bar, segment;
    int depth = -1;
    for (const QJsonValue &value : accessibleNodes()) {
        const QJsonObject node = value.toObject();
        const QJsonArray r = node.value(QLatin1String("rect")).toArray();
        const QRect rect(r.at(0).toInt(), r.at(1).toInt(), r.at(2).toInt(), r.at(3).toInt());
        const int at = node.value(QLatin1String("depth")).toInt();
        if (depth >= 0 && at <= depth)
            depth = -1;
        if (node.value(QLatin1String("objectName")).toString() == control
            && !node.value(QLatin1String("invisible")).toBool()) {
            bar = rect;
            depth = at;
        } else if (depth >= 0 && node.value(QLatin1String("name")).toString() == label) {
            segment = rect;
            break;
        }
    }
    ASSERT_FALSE(segment.isEmpty()) << "no segment " << label.toStdString();
    click({.window = QStringLiteral("WABMainWindow"), .name = control}, segment.center() - bar.topLeft());
    sync();
}

QStringList ProgramFixture::textsFromTop(const QString &window, const QString &cls)
{
    QList<QPair<int, QString>> at;
    for (const QJsonValue &widget : widgets(window, cls))
        at.append({rectOf(widget.toObject()).y(),
                   widget.toObject().value(QLatin1String("texts")).toArray().at(0).toString()});
    std::stable_sort(at.begin(), at.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList texts;
    for (const auto &entry : std::as_const(at))
        texts << entry.second;
    return texts;
}

QList<ProgramFixture::TableColumn> ProgramFixture::tableColumns(const Locator &table, int *viewportWidth)
{
    const QJsonObject shown = value(table);
    if (viewportWidth)
        *viewportWidth = shown.value(QLatin1String("viewportWidth")).toInt();
    const auto list = [&shown](const char *key) { return shown.value(QLatin1String(key)).toArray(); };
    const QJsonArray titles = list("columns"), lefts = list("columnLefts"), widths = list("columnWidths"),
                     titleWidths = list("titleWidths"), contentWidths = list("contentWidths"),
                     headerInks = list("headerInks"), inkMargins = list("headerInkMargins");
    QList<TableColumn> columns;
    for (qsizetype i = 0; i < titles.size(); ++i) {
        const QJsonArray margins = inkMargins.at(i).toArray();
        columns.append({titles.at(i).toString(), lefts.at(i).toInt(), widths.at(i).toInt(), titleWidths.at(i).toInt(),
                        contentWidths.at(i).toInt(), headerInks.at(i).toInt(), margins.at(0).toInt(-1),
                        margins.at(1).toInt(-1)});
    }
    return columns;
}

void ProgramFixture::clickColumnTitle(const Locator &table, const QString &column)
{
    int left = -1;
    QStringList titles;
    for (const TableColumn &shown : tableColumns(table)) {
        titles << shown.title;
        if (shown.title == column)
            left = shown.left + 4;
    }
    ASSERT_GE(left, 0) << titles.join(u'|').toStdString();
    const QJsonArray rect = value(table).value(QLatin1String("rect")).toArray();
    const QJsonArray headers = widgets(table.window, QStringLiteral("QHeaderView"));
    int index = -1;
    for (int i = 0; i < headers.size() && index < 0; ++i) {
        const QJsonObject header = headers.at(i).toObject();
        const QJsonArray at = header.value(QLatin1String("rect")).toArray();
        if (!header.value(QLatin1String("invisible")).toBool() && at.at(3).toInt() > 0 && at.at(3).toInt() < 40
            && at.at(1).toInt() >= rect.at(1).toInt() && at.at(1).toInt() < rect.at(1).toInt() + 40)
            index = i;
    }
    ASSERT_GE(index, 0);
    click({.window = table.window, .cls = QStringLiteral("QHeaderView"), .index = index}, QPoint(left, 8));
    sync();
}

QString ProgramFixture::text(const Locator &widget)
{
    return value(widget).value(QLatin1String("text")).toString();
}

void ProgramFixture::chooseTab(const QString &text, const QString &window)
{
    call(QStringLiteral("tab"), {{QLatin1String("text"), text}, {QLatin1String("window"), window}});
    sync();
}

void ProgramFixture::openPreferencePane(const QString &pane)
{
    const QString window = QStringLiteral("Preferences");
    if (!windowTitles().join(QLatin1Char('|')).contains(window))
        ASSERT_TRUE(menu(QStringLiteral("Pelmora > Preferences...")));
    sync();
    click({.window = window, .text = QStringLiteral("Show All")});
    click({.window = window, .cls = QStringLiteral("WPKIconbarPrefItem"), .text = pane});
    sync();
}

void ProgramFixture::applyEventTimeZoneSupportBox()
{
    ASSERT_NO_FATAL_FAILURE(openPreferencePane(QStringLiteral("Events")));
    const QString prefs = QStringLiteral("Preferences");
    chooseTab(QStringLiteral("Time Zone"), prefs);
    click({.window = prefs, .cls = QStringLiteral("QCheckBox"), .name = QStringLiteral("3_EventTimeZoneSupport")},
          QPoint(8, 10));
    click({.window = prefs, .text = QStringLiteral("Apply")});
    sync();
}

void ProgramFixture::closeWindow(const QString &window)
{
    call(QStringLiteral("close"), {{QLatin1String("window"), window}});
    sync();
}

double ProgramFixture::cpuSeconds() const
{
    if (!isRunning())
        return 0;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(programPid()));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    // Fields after the command's closing parenthesis; utime and stime are the
    // 14th and 15th of the whole line.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    const long ticks = ::sysconf(_SC_CLK_TCK);
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) / double(ticks);
}

QJsonArray ProgramFixture::windows()
{
    return call(QStringLiteral("windows")).value(QLatin1String("windows")).toArray();
}

QStringList ProgramFixture::windowTexts(const QString &windowClass)
{
    QStringList texts;
    for (const QJsonValue &window : windows())
        if (window.toObject().value(QLatin1String("class")).toString() == windowClass)
            for (const QJsonValue &text : window.toObject().value(QLatin1String("texts")).toArray())
                texts << text.toString();
    return texts;
}

QStringList ProgramFixture::windowTitles()
{
    QStringList titles;
    for (const QJsonValue &window : windows())
        titles << window.toObject().value(QLatin1String("title")).toString();
    return titles;
}

QStringList ProgramFixture::alerts()
{
    QStringList texts;
    for (const QJsonValue &window : windows()) {
        const QJsonObject object = window.toObject();
        if (object.value(QLatin1String("class")).toString() == QLatin1String("QMessageBox"))
            texts << (object.value(QLatin1String("text")).toString() + QLatin1Char('\n')
                      + object.value(QLatin1String("informative")).toString())
                         .trimmed();
    }
    return texts;
}

void ProgramFixture::answer(const QString &button)
{
    // A question may come only after the work before it ends (an import's
    // report after the import), later on a loaded machine: wait for it.
    eventually([&] {
        return call(QStringLiteral("answer"), {{QLatin1String("button"), button}, {QLatin1String("probe"), true}})
            .value(QLatin1String("shown"))
            .toBool();
    });
    call(QStringLiteral("answer"), {{QLatin1String("button"), button}});
    sync();
}

void ProgramFixture::chooseFile(const QString &path)
{
    call(QStringLiteral("file"), {{QLatin1String("path"), path}});
    sync();
}

void ProgramFixture::printToFile(const QString &path)
{
    call(QStringLiteral("print"), {{QLatin1String("path"), path}});
    sync();
}

QJsonArray ProgramFixture::popupItems(bool mayBeAbsent)
{
    return call(QStringLiteral("popup"), {{QLatin1String("optional"), mayBeAbsent}})
        .value(QLatin1String("items"))
        .toArray();
}

void ProgramFixture::choosePopupItem(const QString &text)
{
    call(QStringLiteral("choose"), {{QLatin1String("text"), text}});
    sync();
}

void ProgramFixture::screenshot(const QString &path, const QString &window)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    call(QStringLiteral("screenshot"), {{QLatin1String("path"), path}, {QLatin1String("window"), window}});
}

QStringList ProgramFixture::launches()
{
    QStringList result;
    if (m_current->link->socket.state() == QLocalSocket::ConnectedState
        && (isRunning() || m_current->link == &m_current->sideLink)) {
        for (const QJsonValue &url : call(QStringLiteral("urls")).value(QLatin1String("urls")).toArray())
            result << url.toString();
    }
    QFile log(m_current->home.path() + QStringLiteral("/launches.log"));
    if (log.open(QIODevice::ReadOnly))
        result += QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return result;
}

int ProgramFixture::waitForEnd(int timeoutMs, bool crashAsked)
{
    if (m_current->followedPid) {
        QElapsedTimer waited;
        waited.start();
        while (!followedEnded() && waited.elapsed() < timeoutMs * slowness())
            QTest::qWait(50);
        m_current->programLink.socket.abort();
        m_current->link = &m_current->programLink;
        if (!followedEnded()) {
            ADD_FAILURE() << "the restarted program did not end in time";
            ::kill(pid_t(m_current->followedPid), SIGKILL);
            return -1;
        }
        if (m_current->followedStatus < 0)
            ADD_FAILURE() << "the restarted program crashed";
        return m_current->followedStatus;
    }
    if (!m_current->program)
        return -1;
    if (m_current->program->state() != QProcess::NotRunning && !m_current->program->waitForFinished(timeoutMs * slowness())) {
        ADD_FAILURE() << "the program did not end in time";
        m_current->program->kill();
        m_current->program->waitForFinished(5000);
        return -1;
    }
    m_current->programLink.socket.abort();
    m_current->link = &m_current->programLink;
    programOutput();
    if (m_current->program->exitStatus() != QProcess::NormalExit) {
        if (!crashAsked)
            ADD_FAILURE() << "the program crashed; it said:\n" << m_current->output.toStdString();
        return -1;
    }
    return m_current->program->exitCode();
}

int ProgramFixture::waitForExit(int timeoutMs)
{
    return waitForEnd(timeoutMs);
}

int ProgramFixture::secondLaunch(const QStringList &arguments, qint64 *elapsedMs)
{
    QProcess second;
    second.setProcessEnvironment(process().processEnvironment());
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    QElapsedTimer timer;
    timer.start();
    second.start(process().program(), arguments);
    if (!second.waitForStarted(10000) || !second.waitForFinished(30000)) {
        second.kill();
        second.waitForFinished(5000);
        return -1;
    }
    if (elapsedMs)
        *elapsedMs = timer.elapsed();
    return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
}

int ProgramFixture::quit()
{
    if (!isRunning())
        return -1;
    // The program's own quit: the menu item Ctrl+Q stands for.
    QString quitPath;
    const std::function<void(const QJsonArray &, const QString &)> look = [&](const QJsonArray &items,
                                                                               const QString &prefix) {
        for (const QJsonValue &value : items) {
            const QJsonObject item = value.toObject();
            const QString path = prefix + item.value(QLatin1String("text")).toString();
            if (item.value(QLatin1String("shortcut")).toString() == QLatin1String("Ctrl+Q"))
                quitPath = path;
            look(item.value(QLatin1String("items")).toArray(), path + QStringLiteral(" > "));
        }
    };
    look(menus(), QString());
    EXPECT_FALSE(quitPath.isEmpty()) << "no menu item has Ctrl+Q";
    if (quitPath.isEmpty())
        return -1;
    call(QStringLiteral("menu"), {{QLatin1String("path"), quitPath}});
    const int status = waitForEnd(30000);
    endHelpers();
    return status;
}

int ProgramFixture::terminate()
{
    if (!isRunning())
        return -1;
    ::kill(pid_t(programPid()), SIGTERM);
    const int status = waitForEnd(30000);
    endHelpers();
    return status;
}

int ProgramFixture::kill()
{
    if (!isRunning())
        return -1;
    ::kill(pid_t(programPid()), SIGKILL);
    const int status = waitForEnd(30000, true);
    endHelpers();
    return status;
}

bool ProgramFixture::restart()
{
    const int status = quit();
    EXPECT_EQ(status, 0) << "the quit before the restart";
    return start();
}

void ProgramFixture::restartOnTheSameHome()
{
    ASSERT_EQ(quit(), 0) << programOutput().toStdString();
    ASSERT_TRUE(startAndDismissQuestions());
}

// The program starts its helper when it quits and its crash reporter when it
// crashes, and both outlive it: every process started with this test's home
// folder is ended here.
QList<qint64> ProgramFixture::homeProcesses() const
{
    QList<qint64> found;
    const QByteArray ownHome = "HOME=" + m_current->home.path().toUtf8();
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &pid : pids) {
        bool isPid = false;
        const pid_t number = pid_t(pid.toInt(&isPid));
        if (!isPid || number == ::getpid())
            continue;
        QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
        if (environ.open(QIODevice::ReadOnly) && environ.readAll().split('\0').contains(ownHome))
            found << number;
    }
    return found;
}

void ProgramFixture::endHelpers() const
{
    const QList<qint64> ended = homeProcesses();
    for (const qint64 pid : ended)
        ::kill(pid_t(pid), SIGKILL);
    // Detached programs kept below the test are collected, never left as
    // zombies; only those: the test's own children are their QProcess's.
    if (m_keepsDetached)
        for (const qint64 pid : ended)
            if (isDetachedChild(pid))
                ::waitpid(pid_t(pid), nullptr, 0);
}

void ProgramFixture::keepDetachedPrograms()
{
    // The detached processes' parents end at once: an orphan goes to the
    // nearest ancestor that takes orphans, this test.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1L, 0L, 0L, 0L), 0);
    m_keepsDetached = true;
}

void ProgramFixture::releaseDetachedPrograms()
{
    if (!m_keepsDetached)
        return;
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (isDetachedChild(pid.toLongLong()))
            ::waitpid(pid_t(pid.toLongLong()), nullptr, WNOHANG);
    ::prctl(PR_SET_CHILD_SUBREAPER, 0L, 0L, 0L, 0L);
    m_keepsDetached = false;
}

bool ProgramFixture::followedEnded()
{
    Instance &instance = *m_current;
    if (!instance.followedPid)
        return true;
    if (instance.followedStatus != -2)
        return true;
    int status = 0;
    const pid_t answered = ::waitpid(pid_t(instance.followedPid), &status, WNOHANG);
    if (answered == 0)
        return false;
    // Not a child (it cannot be waited for): ended when it is gone.
    if (answered < 0 && QFileInfo::exists(QStringLiteral("/proc/%1").arg(instance.followedPid)))
        return false;
    instance.followedStatus = answered > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
}

bool ProgramFixture::followRestartedProgram()
{
    if (!m_keepsDetached) {
        ADD_FAILURE() << "keepDetachedPrograms() was not called before the program was started again";
        return false;
    }
    const qint64 before = programPid();
    qint64 found = 0;
    eventually([&] {
        for (const qint64 pid : homeProcesses()) {
            const QStringList arguments = commandLineOfProcess(pid);
            if (pid != before && !arguments.isEmpty()
                && QFileInfo(arguments.first()).fileName() == QFileInfo(QStringLiteral(PELMORA_PROGRAM)).fileName())
                found = pid;
        }
        return found != 0;
    });
    if (!found) {
        ADD_FAILURE() << "no program was started again on this home";
        return false;
    }
    m_current->followedPid = found;
    m_current->followedStatus = -2;
    return connectDriver();
}

bool ProgramFixture::eventually(const std::function<bool()> &condition)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() > 15000 * timeScale())
            return false;
        QTest::qWait(200);
    }
    return true;
}

QStringList ProgramFixture::waitForProgram(const QString &name)
{
    QElapsedTimer waited;
    waited.start();
    QStringList found = runningProgram(name);
    while (found.isEmpty() && waited.elapsed() < 10000 * slowness()) {
        QTest::qWait(100);
        found = runningProgram(name);
    }
    return found;
}

QStringList ProgramFixture::runningProgram(const QString &name) const
{
    for (const qint64 pid : homeProcesses()) {
        const QStringList arguments = commandLineOfProcess(pid);
        if (!arguments.isEmpty() && QFileInfo(arguments.first()).fileName() == name)
            return arguments;
    }
    return {};
}

QStringList ProgramFixture::runningPrograms() const
{
    QStringList names;
    for (const qint64 pid : homeProcesses())
        if (const QStringList arguments = commandLineOfProcess(pid); !arguments.isEmpty())
            names << QFileInfo(arguments.first()).fileName();
    names.sort();
    return names;
}

QString ProgramFixture::storeFile(Store store) const
{
    const char *file = "";
    switch (store) {
    case Store::Events: file = "Events.coredata"; break;
    case Store::Tasks: file = "Tasks.coredata"; break;
    case Store::Projects: file = "Projects.coredata"; break;
    case Store::Categories: file = "Categories.coredata"; break;
    case Store::Links: file = "Links.coredata"; break;
    case Store::Communications: file = "Communications/Communications.coredata"; break;
    case Store::PrintTemplates: file = "ComPrintTemplate.coredata"; break;
    case Store::ProjectPrintTemplates: file = "ProjectPrintTemplate.coredata"; break;
    case Store::AddressBook: file = "AddressBook/AddressBook.sqlite"; break;
    }
    return dataFolder() + QLatin1Char('/') + QLatin1String(file);
}

QStringList ProgramFixture::communicationSubjects(const QString &entity) const
{
    QStringList subjects;
    for (const QVariantList &row : storeRows(Store::Communications,
                                             QStringLiteral("SELECT a_subject FROM t_CoreRecord WHERE ent = ? ORDER BY a_subject"),
                                             {entity}))
        subjects << row.value(0).toString();
    return subjects;
}

QList<QVariantList> ProgramFixture::storeRows(Store store, const QString &sql, const QVariantList &values) const
{
    return runSql(storeFile(store), sql, values, false);
}

void ProgramFixture::changeStore(Store store, const QString &sql, const QVariantList &values) const
{
    runSql(storeFile(store), sql, values, true);
}

QList<QVariantList> ProgramFixture::query(const QString &file, const QString &sql, const QVariantList &values) const
{
    return runSql(file, sql, values, false);
}

void ProgramFixture::writeStore(const QString &file, const QString &sql, const QVariantList &values) const
{
    runSql(file, sql, values, true);
}

QList<QVariantList> ProgramFixture::runSql(const QString &file, const QString &sql, const QVariantList &values,
                                           bool write) const
{
    QList<QVariantList> result;
    const QString path = QFileInfo(file).isAbsolute() ? file : m_current->home.path() + QLatin1Char('/') + file;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, write ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY,
                        nullptr)
        != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << path.toStdString() << ": " << sqlite3_errmsg(db);
        sqlite3_close(db);
        return result;
    }
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot read " << path.toStdString() << ": " << sqlite3_errmsg(db);
        sqlite3_close(db);
        return result;
    }
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &value = values.at(i);
        if (value.typeId() == QMetaType::QByteArray) {
            const QByteArray bytes = value.toByteArray();
            sqlite3_bind_blob(statement, i + 1, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        } else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong) {
            sqlite3_bind_int64(statement, i + 1, value.toLongLong());
        } else {
            const QByteArray text = value.toString().toUtf8();
            sqlite3_bind_text(statement, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
    }
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        QVariantList row;
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
            switch (sqlite3_column_type(statement, column)) {
            case SQLITE_INTEGER:
                row << qlonglong(sqlite3_column_int64(statement, column));
                break;
            case SQLITE_FLOAT:
                row << sqlite3_column_double(statement, column);
                break;
            case SQLITE_TEXT:
                row << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)));
                break;
            case SQLITE_BLOB:
                row << QByteArray(static_cast<const char *>(sqlite3_column_blob(statement, column)),
                                  sqlite3_column_bytes(statement, column));
                break;
            default:
                row << QVariant();
            }
        }
        result << row;
    }
    if (step != SQLITE_DONE)
        ADD_FAILURE() << "cannot run " << sql.toStdString() << " on " << path.toStdString() << ": "
                      << sqlite3_errmsg(db);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return result;
}

QStringList ProgramFixture::storeFiles() const
{
    QStringList files;
    QDirIterator it(dataFolder(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && file.read(16) == QByteArray("SQLite format 3\0", 16))
            files << path;
    }
    return files;
}

bool ProgramFixture::storesHold(const QString &text) const
{
    for (const QString &file : storeFiles()) {
        const QList<QVariantList> tables =
            query(file, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
        for (const QVariantList &table : tables) {
            const QString name = table.value(0).toString();
            const QList<QVariantList> columns =
                query(file, QStringLiteral("SELECT name FROM pragma_table_info(?)"), {name});
            for (const QVariantList &column : columns) {
                const QString quotedTable = QString(name).replace(QLatin1Char('"'), QLatin1String("\"\""));
                const QString field = column.value(0).toString().replace(QLatin1Char('"'), QLatin1String("\"\""));
                // As text (UTF-8 columns), and as the UTF-16 bytes archives keep.
                const QString sql = QStringLiteral("SELECT count(*) FROM \"%1\" WHERE instr(CAST(\"%2\" AS TEXT), ?) > 0 "
                                                   "OR instr(CAST(\"%2\" AS BLOB), ?) > 0")
                                        .arg(quotedTable, field);
                const QByteArray utf16(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
                if (query(file, sql, {QVariant(text), QVariant(utf16)}).value(0).value(0).toInt() > 0)
                    return true;
            }
        }
    }
    return false;
}

void ProgramFixture::trustCertificates(const QString &pemPath)
{
    call(QStringLiteral("trust"), {{QLatin1String("path"), pemPath}});
}

QString ProgramFixture::inProgramLocale(WFKDateFormatter *formatter, const QDateTime &when)
{
    const QLocale was = formatter->locale();
    formatter->setLocale(programLocale());
    const QString text = formatter->stringFromDate(when);
    formatter->setLocale(was);
    return text;
}

} // namespace programtest
