// The built plug-in: the program loads it and finds its controller by name.

#include "platform/foundation/ClassRegistry.h"
#include "platform/testmain/TestPaths.h"

#include <QAction>
#include <QJsonObject>
#include <QPluginLoader>

#include <gtest/gtest.h>

TEST(ContactSharingPluginTest, TheLoadedPluginRegistersItsController)
{
    QPluginLoader loader(testsupport::buildPath(QStringLiteral(CONTACTSHARING_PLUGIN_FILE)));
    const QJsonObject metadata = loader.metaData().value(QStringLiteral("MetaData")).toObject();
    EXPECT_EQ(metadata.value(QStringLiteral("CFBundleIdentifier")).toString(), QStringLiteral("com.norvale.ContactSharing"));
    QObject *root = loader.instance();
    ASSERT_TRUE(root) << loader.errorString().toStdString();
    ASSERT_TRUE(QMetaObject::invokeMethod(root, "registerServices"));
    QObject *controller = platform::ClassRegistry::sharedInstance(QStringLiteral("WABRDVController"));
    ASSERT_TRUE(controller);
    EXPECT_STREQ(controller->metaObject()->className(), "WABRDVController");
    QAction *item = nullptr;
    EXPECT_TRUE(QMetaObject::invokeMethod(controller, "pluginMenuItem", Q_RETURN_ARG(QAction *, item)));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->text(), QStringLiteral("Shared AddressBooks"));
    EXPECT_TRUE(QMetaObject::invokeMethod(controller, "stopSharingServer"));
}
