// Loading the map engines of a folder.

#include "MapController.h"
#include "MapPluginProtocol.h"

#include "platform/testmain/LogCapture.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include "platform/testmain/TestPaths.h"

TEST(MapPluginLoading, TwoEnginesAndTwoLoggedFailures)
{
    QTemporaryDir folder;
    for (const char *engine : {"Carteplan.mapplugin", "Terraplan.mapplugin"})
        ASSERT_TRUE(QFile::copy(testsupport::buildPath(QStringLiteral(PELMORA_MAP_PLUGIN_DIR "/") + QString::fromLatin1(engine)),
                                folder.filePath(QString::fromLatin1(engine))));
    ASSERT_TRUE(QFile::copy(testsupport::buildPath(QStringLiteral(PELMORA_MAP_TEST_PLUGIN)), folder.filePath("Other.mapplugin")));
    QFile junk(folder.filePath("Broken.mapplugin"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("this is no library\n");
    junk.close();
    QFile(folder.filePath("Ignored.txt")).open(QIODevice::WriteOnly);

    LogCapture log;
    MapController pane(folder.path());
    QStringList names;
    for (MapPluginProtocol *engine : pane.mapPluginsArray())
        names << engine->name();
    EXPECT_EQ(names, (QStringList{"Carteplan (Google)", "Terraplan (Yahoo)"}));
    EXPECT_EQ(pane.selectedPlugIn(), pane.mapPluginsArray().value(0));
    EXPECT_TRUE(pane.selectedPlugIn()->useCache());
    EXPECT_EQ(pane.pluginForName("Terraplan (Yahoo)"), pane.mapPluginsArray().value(1));
    EXPECT_EQ(pane.pluginForName(QString()), nullptr);
    int failures = 0;
    for (const QString &line : LogCapture::lines())
        if (line.contains(QLatin1String("Broken.mapplugin")) || line.contains(QLatin1String("Other.mapplugin")))
            ++failures;
    EXPECT_EQ(failures, 2);
}
