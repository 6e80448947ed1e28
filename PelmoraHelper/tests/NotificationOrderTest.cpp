// The main program's notifications reach the helper in the order it posted
// them, also those posted as the helper starts.

#include "HelperTestSupport.h"

#include "PHHelperService.h"

#include "platform/ipc/DistributedNotificationCenter.h"
#include "platform/ipc/HelperHotKeys.h"
#include "platform/ipc/HelperProtocol.h"

#include <gtest/gtest.h>

namespace helper = platform::helper;
namespace hk = platform::hotkeys;

namespace {

// The helper's service as PHApplication::start() makes it, on the program's
// shared session bus connection with the name claimed; the main program on a
// connection of its own posts a burst of requests before the helper's event
// loop has first run: the disabling and enabling of the hot keys around new
// settings, each numbered. The only case of its suite, so that the shared
// connection is as fresh as a starting helper's. The order is broken only on
// some runs, more often on a loaded machine.
TEST(HelperNotifications, KeepTheMainProgramsOrderFromTheStart)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus: run under dbus-run-session";
    BusPeer main;
    ASSERT_TRUE(main.own(QString::fromLatin1(helper::mainServiceName)));
    PHHelperService service(QDBusConnection::sessionBus());
    ASSERT_TRUE(service.claim());
    constexpr int disabling = -1;
    constexpr int enabling = -2;
    QList<int> heard;
    QObject::connect(&service, &PHHelperService::disableHotKeysRequested, [&] { heard.append(disabling); });
    QObject::connect(&service, &PHHelperService::enableHotKeysRequested, [&] { heard.append(enabling); });
    QObject::connect(&service, &PHHelperService::hotKeySettingsChanged, [&](const QVariantMap &info) {
        const QVariantMap combo = info.value(QString::fromLatin1(hk::sunslateKey)).toMap();
        heard.append(combo.value(QStringLiteral("modifiers")).toInt());
    });

    platform::DistributedNotificationCenter poster(main.bus);
    QList<int> posted;
    constexpr int count = 400;
    for (int step = 0; step < count; ++step) {
        const QVariantMap combo{{QStringLiteral("keyCode"), 15}, {QStringLiteral("modifiers"), step}};
        ASSERT_TRUE(poster.postNotification(QString::fromLatin1(hk::disableNotification)));
        ASSERT_TRUE(poster.postNotification(QString::fromLatin1(hk::changedNotification),
                                            {{QString::fromLatin1(hk::sunslateKey), combo}}));
        ASSERT_TRUE(poster.postNotification(QString::fromLatin1(hk::enableNotification)));
        posted << disabling << step << enabling;
    }
    ASSERT_TRUE(waitFor([&] { return heard.size() >= posted.size(); }, 60000)) << heard.size() << " heard";
    EXPECT_EQ(heard, posted);
    main.release(QString::fromLatin1(helper::mainServiceName));
}

} // namespace
