#include "PhoneFixture.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/UserDefaults.h"

#include <QJsonObject>
#include <QLineEdit>
#include <QPluginLoader>
#include "platform/testmain/TestPaths.h"

namespace {

const QString kManual = QStringLiteral("F5DD1926-A1DC-460D-AAD8-25130ACAEB53");

using ManualPlugin = PhoneFixture;

TEST_F(ManualPlugin, ACallIsRecordedAsTheUserDialsItAndGetsItsDuration)
{
    WABPhonePluginBase *plugin = loadPluginUnderTest(kManual);
    ASSERT_TRUE(plugin);
    EXPECT_EQ(plugin->name(), QStringLiteral("Manual Dialing"));
    EXPECT_TRUE(plugin->canBeUsed());
    EXPECT_EQ(plugin->status(), QStringLiteral("Available"));
    platform::UserDefaults::standardUserDefaults().setObject(QStringLiteral("0 "), QStringLiteral("WABPhoneManualPluginPrefix"));

    const WCKPersonPtr contact = WCKPerson::create();
    plugin->callPerson(contact, QStringLiteral("label-1"), QStringLiteral("06 12 34"));
    WCMKCoreCall *call = plugin->currentCall();
    ASSERT_TRUE(call);
    EXPECT_EQ(began, QStringList{QStringLiteral("0 06 12 34")});
    EXPECT_EQ(property(call, kWCMKCallDeviceTypeProperty).toInt(), 0);
    EXPECT_EQ(property(call, kWCMKCallModeProperty).toInt(), 1);
    EXPECT_EQ(property(call, kWCMKCallPhoneNumberProperty).toString(), QStringLiteral("0 06 12 34"));
    EXPECT_EQ(property(call, kWCMKCallDeviceNameProperty).toString(), QStringLiteral("Manual Dialing"));
    EXPECT_EQ(call->direction(), 1);
    EXPECT_EQ(recipientIds(call), QStringList{contact->uniqueId()});

    now = now.addSecs(42);
    plugin->terminateCall();
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(property(call, kWCMKCallDurationProperty).toInt(), 42);
    EXPECT_EQ(property(call, kWCMKCallModeProperty).toInt(), 3);

    // A caller without a contact is filed under "OTHERS".
    plugin->callPerson(WABPhoneController::unknownPerson(), QString(), QStringLiteral("555"));
    ASSERT_TRUE(plugin->currentCall());
    EXPECT_NE(plugin->currentCall(), call);
    EXPECT_EQ(recipientIds(plugin->currentCall()), QStringList{QStringLiteral("OTHERS")});
    plugin->terminateCall();
    EXPECT_TRUE(failures.isEmpty());
    platform::UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("WABPhoneManualPluginPrefix"));
}

TEST_F(ManualPlugin, PrefixPreferenceIsStoredOrRemoved)
{
    WABPhonePluginBase *plugin = loadPluginUnderTest(kManual);
    ASSERT_TRUE(plugin);
    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    plugin->pluginOutgoingCallPrefix()->setText(QStringLiteral("9,"));
    plugin->savePreferences();
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("WABPhoneManualPluginPrefix")), QStringLiteral("9,"));
    EXPECT_EQ(plugin->phoneNumberPrefix(), QStringLiteral("9,"));
    plugin->pluginOutgoingCallPrefix()->clear();
    plugin->loadPreferences();
    EXPECT_EQ(plugin->pluginOutgoingCallPrefix()->text(), QStringLiteral("9,"));
    plugin->pluginOutgoingCallPrefix()->clear();
    plugin->savePreferences();
    EXPECT_FALSE(defaults.objectForKey(QStringLiteral("WABPhoneManualPluginPrefix")).isValid());
    EXPECT_EQ(plugin->phoneNumberPrefix(), QString());
}

TEST(ManualPluginLoading, TheProgramSeesAPhoneFeatureAndFindsTheHost)
{
    QPluginLoader loader(testsupport::buildPath(QStringLiteral(PHONE_PLUGIN_FILE)));
    const QJsonObject metadata = loader.metaData().value(QStringLiteral("MetaData")).toObject();
    EXPECT_EQ(metadata.value(QStringLiteral("CFBundleIdentifier")).toString(), QStringLiteral("com.norvale.Phone"));
    // The program sends registerServices by name to every plug-in it loads.
    QObject *root = loader.instance();
    ASSERT_TRUE(root);
    ASSERT_TRUE(QMetaObject::invokeMethod(root, "registerServices"));
    EXPECT_EQ(platform::ClassRegistry::sharedInstance(QStringLiteral("WABPhoneController")),
              WABPhoneController::sharedInstance());
    EXPECT_EQ(platform::ClassRegistry::sharedInstance(QStringLiteral("WABOutgoingCallController")),
              WABOutgoingCallController::sharedInstance());
    EXPECT_TRUE(WABPhoneController::sharedInstance()->pluginWithUniqueId(kManual));
}

} // namespace
