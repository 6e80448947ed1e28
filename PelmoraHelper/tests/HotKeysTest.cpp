#include "HelperTestSupport.h"

#include "PHCommandLine.h"
#include "PHDebugLog.h"
#include "PHDesktopKeyBinding.h"
#include "PHHelperService.h"
#include "PHHotKeyCenter.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ipc/HelperProtocol.h"

#include <QProcess>
#include <QTemporaryDir>

#include <map>

#include <gtest/gtest.h>
#include "platform/testmain/TestPaths.h"

namespace hk = platform::hotkeys;
using Action = PHHotKeyCenter::Action;

namespace {

struct Keys
{
    QTemporaryDir folder;
    platform::UserDefaults defaults{QString::fromLatin1(hk::helperDefaultsDomain), folder.path()};
    PHHotKeyCenter center{defaults};
    QList<Action> fired;
    // The desktop's bindings as the center sets them.
    std::map<Action, hk::KeyCombo> bound;
    int bindings = 0;

    Keys()
    {
        QObject::connect(&center, &PHHotKeyCenter::triggered, [this](Action a) { fired.append(a); });
        QObject::connect(&center, &PHHotKeyCenter::bindingChanged, [this](Action a, const hk::KeyCombo &combo) {
            bound[a] = combo;
            ++bindings;
        });
    }
};

} // namespace

TEST(HotKeys, DefaultsAreControlCommandRTWAndAreStored)
{
    Keys k;
    k.center.registerAll();
    EXPECT_EQ(k.center.combo(Action::Sunslate), (hk::KeyCombo{15, 4352}));
    EXPECT_EQ(k.center.combo(Action::TaskQuickEntry), (hk::KeyCombo{17, 4352}));
    EXPECT_EQ(k.center.combo(Action::EventQuickEntry), (hk::KeyCombo{13, 4352}));
    EXPECT_EQ(hk::KeyCombo::fromPlist(k.defaults.objectForKey(QStringLiteral("PHSunslateKeyHotKeyIdentifier"))),
              (hk::KeyCombo{15, 4352}));
    // Command is Ctrl, Control is Super on Linux.
    struct Case
    {
        hk::KeyCombo combo;
        const char *accelerator;
    };
    const Case cases[] = {{{15, 4352}, "<Primary><Super>r"}, {{17, 4352}, "<Primary><Super>t"},
                          {{13, 4352}, "<Primary><Super>w"}, {{0, hk::Option | hk::Shift}, "<Alt><Shift>a"},
                          {hk::KeyCombo::clear(), ""}};
    for (const Case &c : cases)
        EXPECT_EQ(PHDesktopKeyBinding::gnomeAccelerator(c.combo), QString::fromLatin1(c.accelerator));
}

namespace {
QStringList hotKeysLogged;
void hotKeysLogSink(const QString &line)
{
    hotKeysLogged << line;
}
} // namespace

// The keys' debug lines are written only while the helper's debug default
// is on: each combination registered, and the board's new one.
TEST(HotKeys, DebugLinesOnlyWhileDebugIsOn)
{
    platform::setLogSink(hotKeysLogSink);
    for (const bool debug : {false, true}) {
        hotKeysLogged.clear();
        PHSetDebugLogEnabled(debug);
        Keys k;
        k.center.registerAll();
        k.center.applyExternalSettings({{QStringLiteral("PHSunslateKeyHotKeyIdentifier"), hk::KeyCombo{2, 4352}.plist()}});
        const QString all = hotKeysLogged.join(u'|');
        if (!debug) {
            EXPECT_TRUE(hotKeysLogged.isEmpty()) << all.toStdString();
            continue;
        }
        for (const char *line : {"Sunslate keyCombo:Ctrl+Super+R", "Task QuickEntry keyCombo:Ctrl+Super+T",
                                 "Event QuickEntry keyCombo:Ctrl+Super+W", "Sunslate: Sunslate Hot Key changed to:Ctrl+Super+D"})
            EXPECT_TRUE(all.contains(QLatin1String(line))) << line << " in " << all.toStdString();
    }
    PHSetDebugLogEnabled(false);
    platform::setLogSink(nullptr);
}

TEST(HotKeys, DisabledKeysDoNothingUntilEnabledOnce)
{
    Keys k;
    k.center.registerAll();
    EXPECT_TRUE(k.center.press(Action::Sunslate));
    k.center.disableHandling();
    EXPECT_FALSE(k.center.press(Action::Sunslate));
    EXPECT_FALSE(k.center.press(Action::TaskQuickEntry));
    k.center.enableHandling();
    EXPECT_TRUE(k.center.press(Action::TaskQuickEntry));
    k.center.enableHandling(); // a second enable changes nothing
    EXPECT_EQ(k.fired, (QList<Action>{Action::Sunslate, Action::TaskQuickEntry}));

    // Asked twice to rest (the pane shown again), one enable still brings
    // every key back.
    k.center.disableHandling();
    k.center.disableHandling();
    EXPECT_FALSE(k.center.press(Action::Sunslate));
    k.center.enableHandling();
    EXPECT_TRUE(k.center.press(Action::Sunslate));
    EXPECT_TRUE(k.center.press(Action::TaskQuickEntry));
}

// While the keys rest the desktop binds nothing to them, so that the pane
// capturing keys receives their combinations; they are bound again when the
// keys come back, and a binding is set again only when it changes.
TEST(HotKeys, TheDesktopBindingsAreLiftedWhileTheKeysRest)
{
    Keys k;
    const std::map<Action, hk::KeyCombo> defaults{{Action::Sunslate, hk::defaultSunslate()},
                                                  {Action::TaskQuickEntry, hk::defaultTaskQuickEntry()},
                                                  {Action::EventQuickEntry, hk::defaultEventQuickEntry()}};
    const std::map<Action, hk::KeyCombo> lifted{{Action::Sunslate, hk::KeyCombo::clear()},
                                                {Action::TaskQuickEntry, hk::KeyCombo::clear()},
                                                {Action::EventQuickEntry, hk::KeyCombo::clear()}};
    k.center.registerAll();
    EXPECT_EQ(k.bound, defaults);
    k.center.disableHandling();
    EXPECT_EQ(k.bound, lifted);
    const int afterDisable = k.bindings;
    k.center.disableHandling();
    EXPECT_EQ(k.bindings, afterDisable) << "a second rest changed the bindings";
    k.center.enableHandling();
    EXPECT_EQ(k.bound, defaults);
    const int afterEnable = k.bindings;
    k.center.enableHandling();
    k.center.setCombo(Action::Sunslate, hk::defaultSunslate());
    EXPECT_EQ(k.bindings, afterEnable) << "an unchanged binding was set again";

    // New combinations while resting: the given key is bound to its new
    // combination, the others (forgotten) stay unbound.
    k.center.disableHandling();
    k.center.applyExternalSettings({{QStringLiteral("PHSunslateKeyHotKeyIdentifier"), hk::KeyCombo{1, 4352}.plist()}});
    EXPECT_EQ(k.bound.at(Action::Sunslate), (hk::KeyCombo{1, 4352}));
    EXPECT_TRUE(k.bound.at(Action::TaskQuickEntry).isClear());
}

TEST(HotKeys, NewCombinationsReplaceTheDisabledOnes)
{
    Keys k;
    k.center.registerAll();
    k.center.disableHandling();
    k.center.applyExternalSettings({{QStringLiteral("PHSunslateKeyHotKeyIdentifier"), hk::KeyCombo{1, 4352}.plist()},
                                    {QStringLiteral("kPHQuickEntryFollowUpKeyTag"), 2}});
    EXPECT_TRUE(k.center.press(Action::Sunslate));
    EXPECT_EQ(k.center.combo(Action::Sunslate), (hk::KeyCombo{1, 4352}));
    // The keys put aside are forgotten, not brought back.
    EXPECT_FALSE(k.center.press(Action::TaskQuickEntry));
    k.center.enableHandling();
    EXPECT_FALSE(k.center.press(Action::TaskQuickEntry));
    EXPECT_EQ(k.center.followUpTag(), 2);
    // A cleared combination is kept and answers no key.
    k.center.applyExternalSettings({{QStringLiteral("PHSunslateKeyHotKeyIdentifier"), QVariantMap()}});
    EXPECT_FALSE(k.center.press(Action::Sunslate));
    EXPECT_FALSE(k.defaults.objectForKey(QStringLiteral("kPHQuickEntryFollowUpKeyTag")).isValid());
}

TEST(HotKeys, ACombinationIsNeverUsedTwice)
{
    Keys k;
    k.center.registerAll();
    k.center.setCombo(Action::TaskQuickEntry, hk::KeyCombo{15, 4352});
    EXPECT_TRUE(k.center.combo(Action::Sunslate).isClear());
    EXPECT_EQ(k.center.combo(Action::TaskQuickEntry), (hk::KeyCombo{15, 4352}));
    EXPECT_EQ(k.center.combo(Action::EventQuickEntry), (hk::KeyCombo{13, 4352}));
}

TEST(HotKeys, CommandLineSwitches)
{
    const QString program = QStringLiteral("PelmoraHelper");
    EXPECT_EQ(PHCommandLine::actionOf({program, QStringLiteral("--toggle-sunslate")}), Action::Sunslate);
    EXPECT_EQ(PHCommandLine::actionOf({program, QStringLiteral("--new-task")}), Action::TaskQuickEntry);
    EXPECT_EQ(PHCommandLine::actionOf({program, QStringLiteral("--new-event")}), Action::EventQuickEntry);
    EXPECT_FALSE(PHCommandLine::actionOf({program}).has_value());
    // The program's own name is not an action.
    EXPECT_FALSE(PHCommandLine::actionOf({QStringLiteral("--new-task")}).has_value());
}

TEST(HotKeys, TheCommandLineReachesTheRunningHelper)
{
    BusPeer running;
    PHHelperService service(running.bus);
    ASSERT_TRUE(service.claim());
    QStringList pressed;
    QObject::connect(&service, &PHHelperService::hotKeyPressed, [&](const QString &id) { pressed.append(id); });

    QProcess program;
    program.start(testsupport::buildPath(QStringLiteral(PELMORA_HELPER_PROGRAM)), {QStringLiteral("--new-task")});
    ASSERT_TRUE(waitFor([&] { return program.state() == QProcess::NotRunning; }, 15000));
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    ASSERT_TRUE(waitFor([&] { return !pressed.isEmpty(); }));
    EXPECT_EQ(pressed, QStringList{QStringLiteral("PHTaskQuickEntryHotKeyIdentifier")});
}

TEST(HotKeys, ShippedEntriesStartTheProgramWithoutAShell)
{
    for (const QString &path : {testsupport::sourcePath(QStringLiteral(PELMORA_HELPER_DATA_DIR "/pelmora-helper.desktop")),
                               testsupport::buildPath(QStringLiteral(PELMORA_HELPER_SERVICE_FILE))}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QString text = QString::fromUtf8(file.readAll());
        const QString exec = text.section(QStringLiteral("Exec="), 1).section(QLatin1Char('\n'), 0, 0);
        EXPECT_TRUE(exec.endsWith(QStringLiteral("PelmoraHelper"))) << exec.toStdString();
        EXPECT_FALSE(exec.contains(QLatin1String("sh "))) << exec.toStdString();
    }
}

TEST(HelperProgram, LeavesWhenAnotherCopyRunsOrNothingIsThere)
{
    // Another copy owns the name: this one leaves at once.
    {
        BusPeer running;
        PHHelperService service(running.bus);
        ASSERT_TRUE(service.claim());
        QProcess program;
        program.start(testsupport::buildPath(QStringLiteral(PELMORA_HELPER_PROGRAM)), {});
        ASSERT_TRUE(waitFor([&] { return program.state() == QProcess::NotRunning; }, 15000));
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_TRUE(platform::helper::ownsName(running.bus, running.uniqueName(),
                                               QString::fromLatin1(platform::helper::helperServiceName)));
    }
    // No task or event store of Pelmora in this home: nothing to hold.
    QProcess program;
    program.start(testsupport::buildPath(QStringLiteral(PELMORA_HELPER_PROGRAM)), {});
    ASSERT_TRUE(waitFor([&] { return program.state() == QProcess::NotRunning; }, 15000));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(program.readAllStandardError().contains("No Data is available from Pelmora"));
}
