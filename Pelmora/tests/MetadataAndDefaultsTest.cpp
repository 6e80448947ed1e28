#include "PaneTestSupport.h"

#include "WABDefaultApplications.h"
#include "WABDesktopIntegration.h"
#include "WABMetadataCheckerController.h"

#include <QApplication>
#include <QScreen>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

TEST(MetadataRebuild, EveryStoreIsAskedInOrderDespiteAFailingOne)
{
    PaneStandIns standIns;
    for (const auto &source : WABMetadataCheckerController::sources())
        standIns.add(QLatin1String(source.className));
    // The event store fails; the task and project stores are still asked.
    qobject_cast<PaneStandIn *>(platform::ClassRegistry::sharedInstance(QStringLiteral("WABEventLocalModel")))->failing = true;

    WABMetadataCheckerController checker;
    const QStringList asked = checker.rebuildMetadataFiles();
    EXPECT_EQ(asked, (QStringList{QStringLiteral("WCMKCoreEmail"), QStringLiteral("WCMKCoreCall"), QStringLiteral("WCMKCoreChat"),
                                  QStringLiteral("WCMKCoreDocument"), QStringLiteral("WCMKCoreFax"), QStringLiteral("WCMKCoreSms"),
                                  QStringLiteral("WABEventLocalModel failed"), QStringLiteral("WABTaskLocalModel"),
                                  QStringLiteral("WABProjectLocalModel")}));
    EXPECT_EQ(standIns.log.size(), 9);
}

namespace {

// A store that looks, while it is asked, for the busy panel in front.
class PanelWatchingStore : public QObject
{
    Q_OBJECT

public:
    bool sawPanel = false;
    QPoint panelCentre;
    bool panelIsKey = false;
    bool panelIsModal = false;
    Q_INVOKABLE QObject *manager() { return this; }
    Q_INVOKABLE bool createLackingMetadataFiles()
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QLatin1String("WABMetadataChecker") && widget->isVisible()) {
                sawPanel = true;
                panelCentre = widget->frameGeometry().center();
                panelIsKey = QApplication::activeWindow() == widget;
                panelIsModal = QApplication::activeModalWidget() == widget;
            }
        return true;
    }
};

} // namespace

TEST(MetadataRebuild, ThePanelIsShownModalWhileTheStoresAreAskedAndClosedAfter)
{
    PaneStandIns standIns;
    PanelWatchingStore watcher;
    platform::ClassRegistry::registerClass(QStringLiteral("WCMKCoreSms"), [&watcher] { return &watcher; });
    WABMetadataCheckerController checker;
    checker.rebuildMetadataFiles();
    platform::ClassRegistry::unregisterClass(QStringLiteral("WCMKCoreSms"));
    EXPECT_TRUE(watcher.sawPanel);
    // Centred on the screen and key.
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    EXPECT_LE((watcher.panelCentre - screenCentre).manhattanLength(), 2);
    EXPECT_TRUE(watcher.panelIsKey);
    // Nothing else of the program takes input meanwhile.
    EXPECT_TRUE(watcher.panelIsModal);
    for (QWidget *widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(widget->objectName() == QLatin1String("WABMetadataChecker") && widget->isVisible());
}

namespace {

void writeDesktopEntry(const QString &name, const QString &title, const QString &types)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    QDir().mkpath(folder);
    QFile file(QDir(folder).filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=true\nMimeType=%2;\n")
                   .arg(title, types)
                   .toUtf8());
}

QString queryDefault(const QString &type)
{
    QProcess query;
    query.start(QStandardPaths::findExecutable(QStringLiteral("xdg-mime")), {QStringLiteral("query"), QStringLiteral("default"), type});
    query.waitForFinished(30000);
    return QString::fromUtf8(query.readAllStandardOutput()).trimmed();
}

} // namespace

TEST(DefaultApplications, TheChosenCalendarGetsTheCalendarFilesAndNoScheme)
{
    writeDesktopEntry(QStringLiteral("zz-cards.desktop"), QStringLiteral("Cards"), QStringLiteral("text/vcard"));
    writeDesktopEntry(QStringLiteral("aa-diary.desktop"), QStringLiteral("Diary"), QStringLiteral("text/calendar;text/x-vcalendar"));
    QStringList calendars;
    for (const auto &app : WABDefaultApplications::applications(WABDefaultApplications::Role::DateBook))
        calendars.append(app.desktopFile);
    EXPECT_TRUE(calendars.contains(QStringLiteral("aa-diary.desktop")));
    EXPECT_FALSE(calendars.contains(QStringLiteral("zz-cards.desktop")));
    EXPECT_EQ(WABDefaultApplications::application(QStringLiteral("aa-diary.desktop")).name, QStringLiteral("Diary"));
    EXPECT_TRUE(WABDefaultApplications::application(QStringLiteral("../x.desktop")).name.isEmpty());

    if (QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty())
        GTEST_SKIP() << "xdg-mime is not installed (package xdg-utils)";
    const QString schemeBefore = queryDefault(QStringLiteral("x-scheme-handler/addressbook"));
    ASSERT_TRUE(WABDefaultApplications::apply(WABDefaultApplications::Role::DateBook, QStringLiteral("aa-diary.desktop")));
    EXPECT_EQ(queryDefault(QStringLiteral("text/calendar")), QStringLiteral("aa-diary.desktop"));
    EXPECT_EQ(queryDefault(QStringLiteral("text/x-vcalendar")), QStringLiteral("aa-diary.desktop"));
    EXPECT_EQ(WABDefaultApplications::currentDefault(WABDefaultApplications::Role::DateBook), QStringLiteral("aa-diary.desktop"));
    EXPECT_EQ(queryDefault(QStringLiteral("x-scheme-handler/addressbook")), schemeBefore);

    ASSERT_TRUE(WABDefaultApplications::apply(WABDefaultApplications::Role::AddressBook, QStringLiteral("zz-cards.desktop")));
    EXPECT_EQ(queryDefault(QStringLiteral("x-scheme-handler/addressbook")), QStringLiteral("zz-cards.desktop"));
    EXPECT_FALSE(WABDefaultApplications::apply(WABDefaultApplications::Role::AddressBook, QStringLiteral("../evil.desktop")));
}

namespace {

// The type a file of the extension has once the program's MIME package is
// installed: a glob of the package first, else the desktop's database.
QString installedTypeOf(const QString &extension)
{
    QXmlStreamReader package(WABDesktopIntegration::mimePackage());
    QString type;
    while (!package.atEnd()) {
        if (!package.readNextStartElement())
            continue;
        if (package.name() == QLatin1String("mime-type"))
            type = package.attributes().value(QLatin1String("type")).toString();
        else if (package.name() == QLatin1String("glob")
                 && package.attributes().value(QLatin1String("pattern")) == QLatin1String("*.") + extension)
            return type;
    }
    return QMimeDatabase().mimeTypeForFile(QStringLiteral("x.") + extension, QMimeDatabase::MatchExtension).name();
}

} // namespace

TEST(DefaultApplications, EachRoleTakesTheFilesOfItsExtensions)
{
    using WABDefaultApplications::Role;
    const struct
    {
        Role role;
        const char *extension;
    } cases[] = {{Role::AddressBook, "vcf"}, {Role::AddressBook, "vcard"}, {Role::AddressBook, "abcdp"},
                 {Role::DateBook, "vcs"},    {Role::DateBook, "ics"},      {Role::DateBook, "ifb"}};
    for (const auto &entry : cases) {
        const QString type = installedTypeOf(QLatin1String(entry.extension));
        EXPECT_TRUE(WABDefaultApplications::mimeTypes(entry.role).contains(type))
            << entry.extension << " is " << type.toStdString();
    }
    // The program offers itself for what it binds.
    const QStringList own = WABDesktopIntegration::mimeTypes();
    for (const auto &entry : cases)
        EXPECT_TRUE(own.contains(installedTypeOf(QLatin1String(entry.extension)))) << entry.extension;
}

#include "MetadataAndDefaultsTest.moc"
