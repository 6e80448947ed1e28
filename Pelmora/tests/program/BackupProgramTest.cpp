// File > Back Up Database… in the running program: the package it writes
// holds the stores of the records made before.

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

} // namespace
} // namespace programtest
