#include "../../WexaComKit/tests/ComFixture.h"

#include "WABComCenterColorMessages.h"

#include "WCMKCoreCall.h"
#include "WCMKCoreEmail.h"
#include "WFKColorAdditions.h"

#include "platform/ipc/DistributedNotificationCenter.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QDir>

using ComCenterColor = ComFixture;

TEST_F(ComCenterColor, OnlyEmailsAreColouredAndNoCategoryClears)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Mail/cur")));
    auto *email = insert<WCMKCoreEmail>(QStringLiteral("Email"));
    email->setRepresentedFilePath(writeTestFile(dir, QStringLiteral("Mail/cur/1.host:2,S"),
                                                "Message-ID: <m1@test>\r\nFrom: a@test\r\nSubject: x\r\n\r\nbody\r\n"));
    auto *lost = insert<WCMKCoreEmail>(QStringLiteral("Email"));
    lost->setRepresentedFilePath(dir.filePath(QStringLiteral("Mail/cur/gone")));
    auto *call = insert<WCMKCoreCall>(QStringLiteral("Call"));

    const QVariantMap red = WABComCenterColorMessages::userInfoForRecords({call, email, lost}, QColor(255, 0, 0));
    EXPECT_EQ(red.value(QStringLiteral("colorToApply")).toString(), QStringLiteral("#FF0000"));
    EXPECT_EQ(red.value(QStringLiteral("messageIDs")).toStringList(), QStringList{QStringLiteral("m1@test")});
    const QVariantMap none = WABComCenterColorMessages::userInfoForRecords({email}, QColor());
    EXPECT_EQ(none.value(QStringLiteral("colorToApply")).toString(), QStringLiteral("#000000"));
    EXPECT_TRUE(WABComCenterColorMessages::userInfoForRecords({call, lost}, Qt::red).isEmpty());
    EXPECT_FALSE(WABComCenterColorMessages::post({call}, Qt::red));

    // Over the bus, to a listener of another connection.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        GTEST_SKIP() << "no session bus";
    QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("comcenter-colour-listener"));
    {
        platform::DistributedNotificationCenter sender(bus);
        platform::DistributedNotificationCenter listener(other);
        QObject context;
        QVariantMap received;
        listener.addObserver(&context, QStringLiteral("NVColorMessagesNotification"),
                             [&](const QString &, const QVariantMap &info) { received = info; });
        ASSERT_TRUE(WABComCenterColorMessages::post({email, call}, QColor(0x33, 0x66, 0xcc), &sender));
        const QDeadlineTimer deadline(10000);
        while (received.isEmpty() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_EQ(received.value(QStringLiteral("colorToApply")).toString(), QStringLiteral("#3366CC"));
        EXPECT_EQ(received.value(QStringLiteral("messageIDs")).toStringList(), QStringList{QStringLiteral("m1@test")});
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("comcenter-colour-listener"));
}

// Messages take a light tint of the category's colour (80 % toward white,
// each component truncated); no category clears their colour.
TEST(ComCenterColorTint, MessagesTakeALightTintOfTheCategorysColour)
{
    const struct
    {
        QColor category;
        const char *code;
    } cases[] = {
        {QColor(255, 0, 0), "#FFCCCC"},
        {QColor(0x33, 0x66, 0xcc), "#D6E0F4"},
        {QColor(0, 0, 0), "#CCCCCC"},
        {QColor(), "#000000"},
    };
    for (const auto &c : cases) {
        const QColor tint = WABComCenterColorMessages::mailColorForCategory(c.category);
        EXPECT_EQ(WFKColorAdditions::hexadecimalCode(tint), QLatin1String(c.code)) << c.code;
    }
}
