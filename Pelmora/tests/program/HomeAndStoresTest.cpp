// What a start leaves in the home folder and in the desktop's settings, and
// a damaged store met at a start.

#include "ProgramFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace programtest {
namespace {

using ProgramHome = ProgramFixture;

TEST_F(ProgramHome, AStartWritesOnlyIntoItsOwnFoldersAndSetsNoDefaults)
{
    // A first start, assistant and all, left with its boxes as they are.
    ASSERT_TRUE(startAndDismissQuestions());
    sync(1500);
    EXPECT_EQ(quit(), 0);
    for (const char *name : {"Documents", "Library"})
        EXPECT_FALSE(QFileInfo::exists(home() + QLatin1Char('/') + QLatin1String(name))) << name;
    for (const QString &line : launches())
        EXPECT_FALSE(line.contains(QLatin1String("xdg-mime")) && line.contains(QLatin1String("default")))
            << line.toStdString();
    QFile mimeapps(home() + QStringLiteral("/.config/mimeapps.list"));
    const QByteArray defaults = mimeapps.open(QIODevice::ReadOnly) ? mimeapps.readAll() : QByteArray();
    for (const char *scheme : {"x-scheme-handler/task", "x-scheme-handler/event", "x-scheme-handler/project"})
        EXPECT_FALSE(defaults.contains(scheme)) << scheme;
}

TEST_F(ProgramHome, ADamagedEventStoreIsKeptAsideAndTheUserTold)
{
    skipAssistant();
    const QString store = dataFolder() + QStringLiteral("/Events.coredata");
    const QByteArray junk("the first lines of a store, and then nothing");
    {
        QFile file(store);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(junk);
    }
    ASSERT_TRUE(startAndDismissQuestions());
    sync(500);
    const QStringList kept = QDir(dataFolder()).entryList({QStringLiteral("Events.coredata.damaged-*")});
    ASSERT_EQ(kept.size(), 1);
    const QString keptPath = dataFolder() + QLatin1Char('/') + kept.first();
    const QString shown = alerts().join(QLatin1Char('\n'));
    EXPECT_TRUE(shown.contains(keptPath)) << shown.toStdString();
    QFile file(keptPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), junk);

    // A fresh store stands in its place.
    answer(QStringLiteral("OK"));
    EXPECT_TRUE(alerts().isEmpty());
    EXPECT_FALSE(query(store, QStringLiteral("SELECT name FROM sqlite_master")).isEmpty());
}

// The task and project stores are opened at the start (a new home shows the
// contacts), though their modules are first shown later: a damaged one is kept aside
// and the user told at once.
TEST_F(ProgramHome, DamagedStoresOfModulesNotShownAreKeptAsideAtTheStart)
{
    skipAssistant();
    const QByteArray junk("not a store at all");
    const QStringList stores{QStringLiteral("Tasks.coredata"), QStringLiteral("Projects.coredata")};
    for (const QString &name : stores) {
        QFile file(dataFolder() + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(junk);
    }
    ASSERT_TRUE(startAndDismissQuestions());
    sync(500);
    QString shown;
    for (int round = 0; round < 4; ++round) {
        shown += alerts().join(QLatin1Char('\n'));
        if (alerts().isEmpty())
            break;
        answer(QStringLiteral("OK"));
        sync(200);
    }
    for (const QString &name : stores) {
        const QStringList kept = QDir(dataFolder()).entryList({name + QStringLiteral(".damaged-*")});
        ASSERT_EQ(kept.size(), 1) << name.toStdString();
        EXPECT_TRUE(shown.contains(dataFolder() + QLatin1Char('/') + kept.first())) << shown.toStdString();
    }
}

} // namespace
} // namespace programtest
