// A launch of the assembled program as a person meets it: the menu bar the
// launch sets up for the screen and the settings, and a launch while the
// program runs that hands nothing over (the desktop's launcher chosen again),
// which brings back the window the person works in.

#include "ProgramFixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace programtest {
namespace {

using LaunchProgram = ProgramFixture;

QStringList menuTitles(const QJsonArray &bar)
{
    QStringList titles;
    for (const QJsonValue &item : bar)
        titles << item.toObject().value(QLatin1String("text")).toString();
    return titles;
}

// The item of the bar at a path of titles ("File", "New", "SMS"), or an
// empty object.
QJsonObject menuItem(QJsonArray items, const QStringList &path)
{
    QJsonObject found;
    for (const QString &title : path) {
        found = {};
        for (const QJsonValue &item : std::as_const(items))
            if (item.toObject().value(QLatin1String("text")).toString() == title)
                found = item.toObject();
        items = found.value(QLatin1String("items")).toArray();
    }
    return found;
}

QString activeWindowTitle(const QJsonArray &windows)
{
    for (const QJsonValue &window : windows)
        if (window.toObject().value(QLatin1String("active")).toBool())
            return window.toObject().value(QLatin1String("title")).toString();
    return {};
}

// The communications menu is "Comm." on a screen at most 1440 points wide
// and keeps its full title on a wider one; the Plug-ins menu is in the bar
// only while "36_EnablePluginMenu" is on. Among the new records the SMS
// item keeps its short title and its Ctrl+Alt+4 key on either screen.
TEST_F(LaunchProgram, TheMenuBarFollowsTheScreenWidthAndThePluginMenuSetting)
{
    const struct
    {
        int screenWidth;
        bool pluginMenu;
        const char *comTitle;
    } cases[] = {{1440, false, "Comm."}, {1680, true, "Communications"}};
    skipAssistant();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.screenWidth);
        const QString config = writeHomeFile(QStringLiteral("screen-%1.json").arg(c.screenWidth),
                                             QStringLiteral(R"({"screens": [{"name": "Screen", "x": 0, "y": 0,
                                                "width": %1, "height": 1050, "logicalDpi": 96,
                                                "logicalBaseDpi": 96, "dpr": 1}]})")
                                                 .arg(c.screenWidth)
                                                 .toUtf8());
        setEnvironment(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
        if (c.pluginMenu)
            setStoredDefault(QStringLiteral("36_EnablePluginMenu"), true);
        ASSERT_TRUE(startAndDismissQuestions());
        const QStringList titles = menuTitles(menus());
        EXPECT_TRUE(titles.contains(QLatin1String(c.comTitle))) << titles.join(u'|').toStdString();
        EXPECT_EQ(titles.contains(QStringLiteral("Plug-ins")), c.pluginMenu) << titles.join(u'|').toStdString();
        const QJsonObject sms = menuItem(menus(), {QStringLiteral("File"), QStringLiteral("New"), QStringLiteral("SMS")});
        EXPECT_EQ(sms.value(QLatin1String("shortcut")).toString(), QStringLiteral("Ctrl+Alt+4"))
            << QJsonDocument(menuItem(menus(), {QStringLiteral("File"), QStringLiteral("New")})).toJson().toStdString();
        ASSERT_EQ(quit(), 0);
    }
}

// Launched again with nothing to open, the running program brings its main
// window forward over the window the person had in front.
TEST_F(LaunchProgram, ALaunchWithNothingToOpenBringsTheMainWindowForward)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_TRUE(menu(QStringLiteral("Pelmora > About Pelmora")));
    sync();
    const QString before = activeWindowTitle(windows());
    ASSERT_FALSE(before.contains(QLatin1String("Pelmora - "))) << before.toStdString();

    EXPECT_EQ(secondLaunch({}), 0);
    EXPECT_TRUE(waitUntil([this] { return activeWindowTitle(windows()).contains(QLatin1String("Pelmora - ")); }))
        << activeWindowTitle(windows()).toStdString();
}

// On a first start the assistant stands in for the main window: a launch
// with nothing to open brings the assistant forward and leaves the main
// window hidden.
TEST_F(LaunchProgram, ALaunchWithNothingToOpenDuringTheAssistantKeepsTheAssistant)
{
    ASSERT_TRUE(start());
    ASSERT_TRUE(waitUntil([this] { return windowTitles().contains(QStringLiteral("Pelmora Assistant")); }));

    EXPECT_EQ(secondLaunch({}), 0);
    sync();
    const QJsonArray shown = windows();
    EXPECT_EQ(activeWindowTitle(shown), QStringLiteral("Pelmora Assistant"));
    for (const QJsonValue &window : shown)
        EXPECT_FALSE(window.toObject().value(QLatin1String("title")).toString().contains(QLatin1String("Pelmora - ")))
            << "the main window came up beside the assistant";
}

} // namespace
} // namespace programtest
