#include "HelperTestSupport.h"

#include "PHController.h"
#include "PHHelperService.h"

#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"

#include "platform/objectstore/FetchRequest.h"

#include "platform/ipc/DistributedNotificationCenter.h"
#include "platform/ipc/HelperProtocol.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace helper = platform::helper;

namespace {

// One helper with its controller and service on the test's own connection, a
// main program on a second connection, time by hand.
struct Fixture
{
    CountingStoreHost host;
    ManualScheduler clock;
    std::unique_ptr<BusPeer> main = std::make_unique<BusPeer>();
    QDBusConnection helperBus = QDBusConnection::sessionBus();
    PHController controller;
    PHHelperService service{helperBus};
    int willLoad = 0;
    int didLoad = 0;
    int willReset = 0;

    explicit Fixture(const PHController::Options &options = {})
        : controller(host, clock, helperBus, options)
    {
        QObject::connect(&controller, &PHController::contextsWillLoad, [this] { ++willLoad; });
        QObject::connect(&controller, &PHController::contextsDidLoad, [this] { ++didLoad; });
        QObject::connect(&controller, &PHController::contextsWillBeReset, [this] { ++willReset; });
        service.setController(&controller);
        EXPECT_TRUE(service.claim());
    }
    ~Fixture()
    {
        if (main)
            main->release(QString::fromLatin1(helper::mainServiceName));
    }

    bool mainRunning() { return helper::hasOwner(helperBus, QString::fromLatin1(helper::mainServiceName)); }

    void launch()
    {
        ASSERT_TRUE(main->own(QString::fromLatin1(helper::mainServiceName)));
        ASSERT_TRUE(waitFor([this] { return !host.loaded && !clock.isPending(PHController::loadTaskName); }));
    }
    void quit()
    {
        main->release(QString::fromLatin1(helper::mainServiceName));
        waitFor([this] { return clock.isPending(PHController::loadTaskName); }, 1000);
    }
    // The main program's handshake, as WABHelperClient::releaseStores makes it.
    bool askRelease(BusPeer &caller)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(
            helperBus.baseService(), QString::fromLatin1(helper::helperObjectPath),
            QString::fromLatin1(helper::helperInterface), QStringLiteral("ReleaseStores"));
        QDBusPendingReply<bool> reply = caller.bus.asyncCall(call, 3000);
        waitFor([&] { return reply.isFinished(); });
        return reply.isValid() && reply.value();
    }
};

struct Sequence
{
    const char *name;
    const char *steps; // S start, L main launches, Q main quits, R main asks for the stores,
                       // D main's connection closes, digits: seconds pass
    int loads;
    int unloads;
    PHController::State state;
    // Pelmora is installed beside the helper.
    bool installed = true;
};

class StoreOwnership : public ::testing::TestWithParam<Sequence>
{
};

} // namespace

TEST_P(StoreOwnership, FollowsTheMainProgram)
{
    const Sequence &sequence = GetParam();
    PHController::Options options;
    options.mainProgramInstalled = sequence.installed;
    Fixture f(options);
    ASSERT_TRUE(f.helperBus.isConnected());
    for (const char *step = sequence.steps; *step; ++step) {
        switch (*step) {
        case 'S': ASSERT_TRUE(f.controller.start()); break;
        case 'L': f.launch(); break;
        case 'Q': f.quit(); break;
        case 'R': EXPECT_TRUE(f.askRelease(*f.main)); EXPECT_FALSE(f.host.loaded); break;
        case 'D':
            f.main.reset();
            waitFor([&] { return f.clock.isPending(PHController::loadTaskName); }, 1000);
            break;
        case ' ': break;
        default: {
            int seconds = 0;
            while (*step >= '0' && *step <= '9')
                seconds = seconds * 10 + (*step++ - '0');
            --step;
            f.clock.advance(seconds * 1000);
        }
        }
    }
    EXPECT_EQ(f.host.loads, sequence.loads) << sequence.steps;
    EXPECT_EQ(f.host.unloads, sequence.unloads) << sequence.steps;
    EXPECT_EQ(f.controller.state(), sequence.state) << sequence.steps;
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, StoreOwnership,
    ::testing::Values(
        Sequence{"StartAlone", "S 14", 0, 0, PHController::State::LoadPending},
        Sequence{"StartAloneLoadsAfter15s", "S 15", 1, 0, PHController::State::Loaded},
        Sequence{"StartWithMain", "L S 60", 0, 0, PHController::State::NoData},
        Sequence{"LaunchWithinTheWait", "S 10 L 60", 0, 0, PHController::State::NoData},
        Sequence{"LaunchAfterLoad", "S 15 L", 1, 1, PHController::State::NoData},
        Sequence{"QuitLoadsAfter15s", "L S Q 14", 0, 0, PHController::State::LoadPending},
        Sequence{"QuitThenLoad", "L S Q 15", 1, 0, PHController::State::Loaded},
        Sequence{"QuitRelaunchQuitLoadsOnce", "L S Q 10 L Q 10 5", 1, 0, PHController::State::Loaded},
        Sequence{"HandshakeUnloadsBeforeTheName", "S 15 R", 1, 1, PHController::State::NoData},
        Sequence{"HandshakeHoldsUntilTheCallerLeaves", "S 15 R 60 L Q 60", 1, 1, PHController::State::NoData},
        Sequence{"CallerGoneThenLoad", "S 15 R 60 D 15", 2, 1, PHController::State::Loaded},
        // Without Pelmora installed nothing is opened until it has run once
        // and quit.
        Sequence{"NotInstalledOpensNothing", "S 60", 0, 0, PHController::State::NoData, false},
        Sequence{"NotInstalledOpensAfterAFirstRun", "S 60 L 60 Q 14", 0, 0, PHController::State::LoadPending, false},
        Sequence{"NotInstalledLoadsAfterAFirstRun", "S 60 L 60 Q 15", 1, 0, PHController::State::Loaded, false}),
    [](const ::testing::TestParamInfo<Sequence> &info) { return std::string(info.param.name); });

TEST(StoreOwnershipStart, NoStoreFileStartsNothing)
{
    Fixture f;
    f.host.exist = false;
    EXPECT_FALSE(f.controller.start());
    f.clock.advance(60'000);
    EXPECT_EQ(f.host.loads, 0);
}

TEST(StoreOwnershipStart, EitherStoreFileIsEnoughToStart)
{
    struct Case
    {
        const char *what;
        bool tasks;
        bool events;
        bool exist;
    };
    for (const Case &c : {Case{"neither", false, false, false}, Case{"tasks only", true, false, true},
                          Case{"events only", false, true, true}, Case{"both", true, true, true}}) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        for (const auto &[wanted, name] : {std::pair{c.tasks, "Tasks.coredata"}, std::pair{c.events, "Events.coredata"}}) {
            QFile file(folder.filePath(QString::fromLatin1(name)));
            if (wanted)
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        EXPECT_EQ(PHFileStoreHost(folder.path()).storesExist(), c.exist);
    }
}

TEST(StoreOwnershipStart, ResetIsAnnouncedBeforeTheStoresClose)
{
    Fixture f;
    ASSERT_TRUE(f.controller.start());
    f.clock.advance(15'000);
    bool loadedWhenAnnounced = false;
    QObject::connect(&f.controller, &PHController::contextsWillBeReset,
                     [&](const PHStores &stores) { loadedWhenAnnounced = !stores.isEmpty() && f.host.loaded; });
    f.launch();
    EXPECT_TRUE(loadedWhenAnnounced);
    EXPECT_EQ(f.willLoad, 1);
    EXPECT_EQ(f.didLoad, 1);
    // Its quit brings back the keys its preferences had switched off.
    int quits = 0;
    QObject::connect(&f.controller, &PHController::mainProgramDidQuit, [&] { ++quits; });
    f.quit();
    EXPECT_EQ(quits, 1);
}

// Pelmora comes while the helper still waits to open the stores: the wait is
// given up and the reset is announced at once, for stores never opened.
TEST(StoreOwnershipStart, ALaunchDuringTheWaitAnnouncesTheResetOfNothing)
{
    Fixture f;
    ASSERT_TRUE(f.controller.start());
    f.clock.advance(10'000);
    QList<bool> emptyWhenAnnounced;
    QObject::connect(&f.controller, &PHController::contextsWillBeReset,
                     [&](const PHStores &stores) { emptyWhenAnnounced.append(stores.isEmpty()); });
    f.launch();
    EXPECT_EQ(emptyWhenAnnounced, QList<bool>{true});
    EXPECT_FALSE(f.clock.isPending(PHController::loadTaskName));
    f.clock.advance(60'000);
    EXPECT_EQ(f.host.loads, 0);
    EXPECT_EQ(f.controller.state(), PHController::State::NoData);
}

TEST(StoreOwnershipStart, TheFirstPassesAfterALoadEmptyTheUndoHistoryAndFaultWhatIsUnchanged)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    {
        WBRKTodoManager file(data.filePath(QStringLiteral("Tasks.coredata")), WBRKOccurrenceWindows::none());
        auto *context = file.managedObjectContext();
        for (const char *summary : {"Edited", "Untouched"}) {
            auto *task = context->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
            context->assignObjectToPersistentStore(task, file.primaryStore());
            task->setSummary(QString::fromLatin1(summary));
        }
        ASSERT_TRUE(file.saveToArchive());
    }
    PHFileStoreHost host(data.path());
    ManualScheduler clock;
    PHController controller(host, clock, QDBusConnection::sessionBus(), {});
    WBRKTodo *edited = nullptr;
    WBRKTodo *untouched = nullptr;
    platform::ManagedObjectContext *context = nullptr;
    // What an observer of the load does at once: reads the tasks, and edits
    // one without saving it.
    QObject::connect(&controller, &PHController::contextsDidLoad, [&](const PHStores &stores) {
        ASSERT_TRUE(stores.todoManager);
        context = stores.todoManager->managedObjectContext();
        context->setUndoEnabled(true);
        for (platform::ManagedObject *object : context->executeFetchRequest(platform::FetchRequest(QStringLiteral("Todo")))) {
            auto *task = qobject_cast<WBRKTodo *>(object);
            (task->summary() == QLatin1String("Edited") ? edited : untouched) = task;
        }
        ASSERT_TRUE(edited && untouched);
        edited->setSummary(QStringLiteral("Edited again"));
        context->processPendingChanges();
        EXPECT_TRUE(context->canUndo());
    });
    ASSERT_TRUE(controller.start());
    clock.advance(15'000); // the load and its six passes, one after another
    ASSERT_EQ(controller.state(), PHController::State::Loaded);
    ASSERT_TRUE(context);
    EXPECT_FALSE(clock.isPending(PHController::clearUndoTaskName));
    EXPECT_EQ(controller.clearUndoStackAndProcessPendingChangesCount(), 0u);
    EXPECT_FALSE(context->canUndo());
    EXPECT_TRUE(untouched->isFault());
    // A change not saved yet is kept, not thrown away with the fault.
    EXPECT_FALSE(edited->isFault());
    EXPECT_EQ(edited->summary(), QStringLiteral("Edited again"));
}

TEST(HelperService, SecondCopyCannotClaimTheName)
{
    BusPeer first;
    BusPeer second;
    PHHelperService one(first.bus);
    PHHelperService two(second.bus);
    ASSERT_TRUE(one.claim());
    EXPECT_FALSE(two.claim());
}

TEST(HelperService, HotKeySettingsOnlyFromTheMainProgram)
{
    Fixture f;
    BusPeer stranger;
    QList<QVariantMap> received;
    QObject::connect(&f.service, &PHHelperService::hotKeySettingsChanged,
                     [&](const QVariantMap &info) { received.append(info); });
    int disables = 0;
    QObject::connect(&f.service, &PHHelperService::disableHotKeysRequested, [&] { ++disables; });
    const QVariantMap good{{QStringLiteral("PHSunslateKeyHotKeyIdentifier"),
                            QVariantMap{{QStringLiteral("keyCode"), 15}, {QStringLiteral("modifiers"), 4352}}},
                           {QStringLiteral("kPHQuickEntryFollowUpKeyTag"), 2}};
    const QVariantMap bad{{QStringLiteral("PHSunslateKeyHotKeyIdentifier"), QStringLiteral("rm -rf")}};

    platform::DistributedNotificationCenter fromStranger(stranger.bus);
    fromStranger.postNotification(QStringLiteral("PHUserDefaultsDidChangeExternallyNotification"), good);
    // Requests without data come from anybody of this user.
    fromStranger.postNotification(QStringLiteral("PHDisableHotKeysHandlingNotification"));
    ASSERT_TRUE(waitFor([&] { return disables == 1; }));
    EXPECT_TRUE(received.isEmpty());

    ASSERT_TRUE(f.main->own(QString::fromLatin1(helper::mainServiceName)));
    platform::DistributedNotificationCenter fromMain(f.main->bus);
    fromMain.postNotification(QStringLiteral("PHUserDefaultsDidChangeExternallyNotification"), bad);
    fromMain.postNotification(QStringLiteral("PHUserDefaultsDidChangeExternallyNotification"), good);
    ASSERT_TRUE(waitFor([&] { return !received.isEmpty(); }));
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received.first().value(QStringLiteral("PHSunslateKeyHotKeyIdentifier")).toMap().value(QStringLiteral("keyCode")).toInt(), 15);
}

TEST(HelperService, HotKeySettingsAreChecked)
{
    struct Case
    {
        QVariantMap info;
        bool valid;
    };
    const auto combo = [](QVariant key, QVariant modifiers) {
        return QVariantMap{{QStringLiteral("keyCode"), key}, {QStringLiteral("modifiers"), modifiers}};
    };
    const QString sunslate = QStringLiteral("PHSunslateKeyHotKeyIdentifier");
    const QString followUp = QStringLiteral("kPHQuickEntryFollowUpKeyTag");
    const Case cases[] = {
        {{{sunslate, combo(15, 4352)}}, true},
        {{{sunslate, QVariantMap()}}, true}, // cleared
        {{{sunslate, combo(15, 4352)}, {followUp, 1}}, true},
        {{{sunslate, combo(500, 4352)}}, false},
        {{{sunslate, combo(QStringLiteral("15"), 4352)}}, false},
        {{{followUp, 9}}, false},
        {{{QStringLiteral("SomethingElse"), 1}}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PHHelperService::isValidHotKeySettings(c.info), c.valid) << QVariant(c.info).toString().toStdString();
}
