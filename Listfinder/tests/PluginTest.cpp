// The built plug-in loads and makes its controller known by name.

#include "WABPJController.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/testmain/TestPaths.h"

#include <QJsonObject>
#include <QPluginLoader>

#include <gtest/gtest.h>

TEST(PluginTest, LoadsAndRegistersItsController)
{
    QPluginLoader loader(testsupport::buildPath(QStringLiteral(LISTFINDER_PLUGIN_PATH)));
    ASSERT_TRUE(loader.load()) << loader.errorString().toStdString();
    EXPECT_EQ(loader.metaData().value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("CFBundleIdentifier")).toString(),
              QStringLiteral("com.norvale.Listfinder"));
    QObject *root = loader.instance();
    ASSERT_TRUE(root);
    ASSERT_TRUE(QMetaObject::invokeMethod(root, "registerServices"));
    EXPECT_TRUE(platform::ClassRegistry::isRegistered(QStringLiteral("WABPJController")));
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABPJController"));
}
