#include "PaneTestSupport.h"

#include "WABDefaultApplications.h"
#include "WABMetadataCheckerController.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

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
