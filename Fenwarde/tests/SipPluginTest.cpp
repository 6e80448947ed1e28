#include "PhoneFixture.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/testmain/UrlCatcher.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTest>

namespace {

const QString kSip = QStringLiteral("CB84261A-65A0-452E-94D2-68828C792AA1");

class SipPlugin : public PhoneFixture
{
protected:
    void SetUp() override
    {
        PhoneFixture::SetUp();
        // The generic xdg-utils path, over this test's own folders.
        for (const char *name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID",
                                 "MATE_DESKTOP_SESSION_ID", "XDG_SESSION_DESKTOP"})
            qunsetenv(name);
        config = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"));
        data = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"));
        QDesktopServices::setUrlHandler(QStringLiteral("sip"), &catcher, "open");
        platform::UserDefaults::standardUserDefaults().setObject(QStringLiteral("0 "),
                                                                 QStringLiteral("WABPhoneFenwardePluginPrefix"));
    }
    void TearDown() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("sip"));
        QFile::remove(config + QStringLiteral("/mimeapps.list"));
        QFile::remove(data + QStringLiteral("/applications/pelmora-test-sip.desktop"));
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("WABPhoneFenwardePluginPrefix"));
        PhoneFixture::TearDown();
    }
    // The desktop names an application for "sip:" addresses.
    void installSipApplication()
    {
        QDir().mkpath(data + QStringLiteral("/applications"));
        write(data + QStringLiteral("/applications/pelmora-test-sip.desktop"),
              "[Desktop Entry]\nType=Application\nName=Test SIP\nExec=true %u\nMimeType=x-scheme-handler/sip;\n");
        QDir().mkpath(config);
        write(config + QStringLiteral("/mimeapps.list"),
              "[Default Applications]\nx-scheme-handler/sip=pelmora-test-sip.desktop\n");
    }
    static void write(const QString &path, const QByteArray &content)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    UrlCatcher catcher;
    QString config, data;
};

TEST_F(SipPlugin, TheSipHandlerGetsTheEscapedAddressAndTheCallIsRecorded)
{
    installSipApplication();
    WABPhonePluginBase *plugin = loadPluginUnderTest(kSip);
    ASSERT_TRUE(plugin);
    EXPECT_EQ(plugin->name(), QStringLiteral("Generic SIP"));
    plugin->callPerson(WABPhoneController::unknownPerson(), QString(), QStringLiteral("+33 1234"));
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened[0].toEncoded(), QByteArrayLiteral("sip:0%20+33%201234"));
    EXPECT_EQ(began, QStringList{QStringLiteral("0 +33 1234")});
    EXPECT_TRUE(failures.isEmpty());
    WCMKCoreCall *call = plugin->currentCall();
    ASSERT_TRUE(call);
    EXPECT_EQ(property(call, kWCMKCallDeviceTypeProperty).toInt(), 5);
    EXPECT_EQ(property(call, kWCMKCallModeProperty).toInt(), 1);
    EXPECT_EQ(recipientIds(call), QStringList{QStringLiteral("OTHERS")});
    now = now.addSecs(7);
    plugin->terminateCall();
    EXPECT_EQ(property(call, kWCMKCallDurationProperty).toInt(), 7);
    EXPECT_EQ(property(call, kWCMKCallModeProperty).toInt(), 3);
}

TEST_F(SipPlugin, WithoutASipApplicationTheCallFailsAndIsNotReportedAsPlaced)
{
    WABPhonePluginBase *plugin = loadPluginUnderTest(kSip);
    ASSERT_TRUE(plugin);
    plugin->callPerson(WABPhoneController::unknownPerson(), QString(), QStringLiteral("1234"));
    EXPECT_TRUE(catcher.opened.isEmpty());
    EXPECT_TRUE(began.isEmpty());
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures[0], QStringLiteral("Unable to use Fenwarde to call: sip:0 1234"));
    // The user is told (the alert comes from the event loop).
    EXPECT_TRUE(QTest::qWaitFor([&] { return !alerts.isEmpty(); }, 2000));
    EXPECT_EQ(alerts, failures);
    // No record of a call that never happened.
    EXPECT_EQ(plugin->currentCall(), nullptr);
}

TEST_F(SipPlugin, ValuesStayInTheAddressPart)
{
    installSipApplication();
    platform::UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("WABPhoneFenwardePluginPrefix"));
    WABPhonePluginBase *plugin = loadPluginUnderTest(kSip);
    ASSERT_TRUE(plugin);
    const struct
    {
        const char *number;
        const char *encoded;
    } cases[] = {
        {"+33 (1) 23-45", "sip:+33%20(1)%2023-45"},
        {"alice@example.org", "sip:alice@example.org"},
        {"12?subject=x#3", "sip:12%3Fsubject=x%233"}, // no query or fragment slipped in
        {"//evil.example/x", "sip:%2F%2Fevil.example%2Fx"}, // nor a host
        {"caf\xc3\xa9", "sip:caf%C3%A9"},
    };
    for (const auto &c : cases) {
        catcher.opened.clear();
        plugin->callPerson(WABPhoneController::unknownPerson(), QString(), QString::fromUtf8(c.number));
        ASSERT_EQ(catcher.opened.size(), 1) << c.number;
        EXPECT_EQ(catcher.opened.last().toEncoded(), QByteArray(c.encoded)) << c.number;
        plugin->terminateCall();
    }
    EXPECT_EQ(began.size(), 5);
    EXPECT_TRUE(failures.isEmpty());
}

} // namespace
