// File > Back Up Database… in the running program: the package it writes
// holds the stores of the records made before. File > Restore Database…
// hands such a package to the restorer and quits.

#include "ProgramFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace programtest {
namespace {

using Backup = ProgramFixture;

TEST_F(Backup, BackUpDatabaseWritesAPackageHoldingTheStores)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    makeSampleRecords({QStringLiteral("Annabel")}, 1);
    ASSERT_TRUE(menu(QStringLiteral("File > Back Up Database…")));
    sync(300);
    chooseFile(home() + QStringLiteral("/Saved.plmbackup"));
    sync(2000);
    const QString said = alerts().join(QLatin1Char('|'));
    EXPECT_TRUE(said.startsWith(QLatin1String("Backup done."))) << said.toStdString();
    answer(QStringLiteral("OK"));

    QStringList written;
    for (QDirIterator it(home(), {QStringLiteral("*.plmbackup")}, QDir::AllEntries | QDir::NoDotAndDotDot);
         it.hasNext();)
        written << it.next();
    ASSERT_EQ(written.size(), 1) << written.join(QLatin1Char('|')).toStdString();
    QStringList inside;
    for (QDirIterator it(written.first(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        inside << QDir(written.first()).relativeFilePath(it.next());
    const QString listed = inside.join(QLatin1Char('|'));
    // The contacts as an address book archive, and each record store.
    for (const char *file : {"ab.abbu", "Events.coredata", "Tasks.coredata", "Projects.coredata", "Info.plist"})
        EXPECT_TRUE(inside.contains(QLatin1String(file))) << file << " not in " << listed.toStdString();
}

TEST_F(Backup, RestoreDatabaseHandsThePackageToTheRestorerAndQuits)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    const QString package = home() + QStringLiteral("/Saved.plmbackup");
    ASSERT_TRUE(menu(QStringLiteral("File > Back Up Database…")));
    sync(300);
    chooseFile(package);
    sync(2000);
    answer(QStringLiteral("OK"));

    // A folder that is no package is refused before anything is closed.
    const QString other = home() + QStringLiteral("/Other");
    QDir().mkpath(other);
    ASSERT_TRUE(menu(QStringLiteral("File > Restore Database…")));
    sync(300);
    chooseFile(other);
    sync(500);
    const QString refused = alerts().join(QLatin1Char('|'));
    EXPECT_TRUE(refused.contains(QLatin1String("invalid"))) << refused.toStdString();
    answer(QStringLiteral("OK"));
    EXPECT_TRUE(isRunning());
    EXPECT_TRUE(runningProgram(QStringLiteral("PLMBackupRestore")).isEmpty());

    ASSERT_TRUE(menu(QStringLiteral("File > Restore Database…")));
    sync(300);
    chooseFile(package);
    sync(500);
    const QString asked = alerts().join(QLatin1Char('|'));
    EXPECT_TRUE(asked.contains(QLatin1String("restore data from the selected file"))) << asked.toStdString();
    // The answer quits the program: no waiting on it afterwards.
    call(QStringLiteral("answer"), {{QLatin1String("button"), QStringLiteral("Restore")}});
    EXPECT_EQ(waitForExit(30000), 0) << "the program quits for the restorer";

    const QStringList restorer = waitForProgram(QStringLiteral("PLMBackupRestore"));
    ASSERT_EQ(restorer.size() >= 2, true) << restorer.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(QDir(restorer.at(1)).canonicalPath(), QDir(package).canonicalPath());
}

} // namespace
} // namespace programtest
