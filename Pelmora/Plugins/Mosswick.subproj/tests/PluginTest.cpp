// The built plug-in: the program loads it and finds its controller by name.

#include "platform/foundation/ClassRegistry.h"
#include "platform/testmain/TestPaths.h"

#include <QAction>
#include <QJsonObject>
#include <QPluginLoader>

#include <gtest/gtest.h>

TEST(MosswickPluginTest, TheLoadedPluginRegistersItsController)
{
    QPluginLoader loader(testsupport::buildPath(QStringLiteral(MOSSWICK_PLUGIN_FILE)));
    const QJsonObject metadata = loader.metaData().value(QStringLiteral("MetaData")).toObject();
    EXPECT_EQ(metadata.value(QStringLiteral("CFBundleIdentifier")).toString(), QStringLiteral("com.norvale.Mosswick"));
    QObject *root = loader.instance();
    ASSERT_TRUE(root) << loader.errorString().toStdString();
    // The program sends registerServices by name to every plug-in it loads.
    ASSERT_TRUE(QMetaObject::invokeMethod(root, "registerServices"));
    QObject *controller = platform::ClassRegistry::sharedInstance(QStringLiteral("WABMosswickController"));
    ASSERT_TRUE(controller);
    EXPECT_STREQ(controller->metaObject()->className(), "WABMosswickController");
    // The menus and the restorer reach it by name.
    QAction *item = nullptr;
    EXPECT_TRUE(QMetaObject::invokeMethod(controller, "pluginMenuItem", Q_RETURN_ARG(QAction *, item)));
    EXPECT_TRUE(item);
    EXPECT_TRUE(QMetaObject::invokeMethod(controller, "stopSharingServer"));
}
