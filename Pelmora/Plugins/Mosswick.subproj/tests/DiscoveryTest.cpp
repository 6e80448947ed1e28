// Publishing against a real avahi-daemon of the test's own: the main
// window hears through "WABSharingServiceNotification" when the task
// sharing service starts and stops.

#include "SharingFixture.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/testmain/AvahiDaemon.h"

namespace {

// The system bus address is read once per process, at its first use: the
// daemon and its bus are started before any test runs.
class AvahiEnvironment : public ::testing::Environment
{
public:
    static inline QString unavailable;
    void SetUp() override
    {
        m_daemon = std::make_unique<AvahiDaemon>();
        unavailable = m_daemon->start();
    }
    void TearDown() override { m_daemon.reset(); }

private:
    std::unique_ptr<AvahiDaemon> m_daemon;
};

[[maybe_unused]] ::testing::Environment *const avahiEnvironment = ::testing::AddGlobalTestEnvironment(new AvahiEnvironment);

} // namespace

class MosswickDiscoveryTest : public SharingFixture
{
public:
    void SetUp() override
    {
        if (!AvahiEnvironment::unavailable.isEmpty())
            GTEST_SKIP() << AvahiEnvironment::unavailable.toStdString();
        SharingFixture::SetUp();
    }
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
