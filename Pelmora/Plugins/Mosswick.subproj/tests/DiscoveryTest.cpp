// Publishing against a real avahi-daemon of the test's own: the main
// window hears through "WABSharingServiceNotification" when the task
// sharing service starts and stops.

#include "SharingFixture.h"

#include "Pelmora/Plugins/Sharing.subproj/tests/AvahiEnvironment.h"

#include "platform/foundation/NotificationCenter.h"

class MosswickDiscoveryTest : public WithAvahi<SharingFixture>
{
};

TEST_F(MosswickDiscoveryTest, StartingAndStoppingTheServiceIsAnnouncedToTheMainWindow)
{
    QObject context;
    QList<bool> announced;
    const void *sender = nullptr;
    platform::NotificationCenter::defaultCenter().addObserver(&context, QStringLiteral("WABSharingServiceNotification"), nullptr,
        [&](const platform::Notification &note) {
            sender = note.sender;
            announced << note.userInfo.value(QStringLiteral("SharingServiceActivated")).toBool();
        });
    owner->controller->startSharingServer();
    ASSERT_TRUE(owner->peer()->isStarted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !announced.isEmpty(); }, kSharingWaitMs));
    EXPECT_EQ(announced, QList<bool>{true});
    EXPECT_EQ(sender, owner->controller.get());
    owner->controller->stopSharingServer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return announced.size() == 2; }, kSharingWaitMs));
    EXPECT_EQ(announced.last(), false);
}
