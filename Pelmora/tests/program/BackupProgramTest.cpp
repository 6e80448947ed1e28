// File > Back Up Database… in the running program: the package it writes
// holds the stores of the records made before. File > Restore Database…
// hands such a package to the restorer and quits; the restorer puts it back
// and starts the program again, which shows what was backed up.

#include "ProgramFixture.h"

#include "platform/testmain/EventuallyChecks.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

namespace programtest {
namespace {

class Backup : public ProgramFixture
{
protected:
    // File > Back Up Database… to a package in the home folder; its path
    // once written.
    QString backUp()
    {
        const QString package = home() + QStringLiteral("/Saved.plmbackup");
        EXPECT_TRUE(menu(QStringLiteral("File > Back Up Database…")));
        sync();
        chooseFile(package);
        waitUntil([&] { return QFileInfo::exists(package); });
        sync();
        return package;
    }

    static void writeTrash(const QString &path, const char *content)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        file.write(content);
    }
};

TEST_F(Backup, BackUpDatabaseWritesAPackageHoldingTheStores)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    makeSampleRecords({QStringLiteral("Annabel")}, 1);
    ASSERT_TRUE(menu(QStringLiteral("File > Back Up Database…")));
    sync();
    chooseFile(home() + QStringLiteral("/Saved.plmbackup"));
    waitUntil([&] { return QFileInfo::exists(home() + QStringLiteral("/Saved.plmbackup")); });
    sync();
    // The stores a fresh home never made are only logged: a written backup
    // asks nothing of the user.
    EXPECT_TRUE(alerts().isEmpty()) << alerts().join(QLatin1Char('|')).toStdString();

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
    const QString package = backUp();

    // An ordinary folder is gone into, not chosen: the panel stays, nothing
    // is asked. A package the restorer would refuse is refused before
    // anything is closed.
    const QString other = home() + QStringLiteral("/Other");
    QDir().mkpath(other);
    const QString empty = home() + QStringLiteral("/Empty.plmbackup");
    QDir().mkpath(empty);
    ASSERT_TRUE(menu(QStringLiteral("File > Restore Database…")));
    sync();
    chooseFile(other);
    sync();
    EXPECT_TRUE(alerts().isEmpty()) << alerts().join(QLatin1Char('|')).toStdString();
    chooseFile(empty);
    sync();
    const QString refused = alerts().join(QLatin1Char('|'));
    EXPECT_TRUE(refused.contains(QLatin1String("invalid"))) << refused.toStdString();
    answer(QStringLiteral("OK"));
    EXPECT_TRUE(isRunning());
    EXPECT_TRUE(runningProgram(QStringLiteral("PLMBackupRestore")).isEmpty());

    ASSERT_TRUE(menu(QStringLiteral("File > Restore Database…")));
    sync();
    chooseFile(package);
    sync();
    const QString asked = alerts().join(QLatin1Char('|'));
    EXPECT_TRUE(asked.contains(QLatin1String("restore data from the selected file"))) << asked.toStdString();
    // The answer quits the program: no waiting on it afterwards.
    call(QStringLiteral("answer"), {{QLatin1String("button"), QStringLiteral("Restore")}});
    EXPECT_EQ(waitForExit(30000), 0) << "the program quits for the restorer";

    const QStringList restorer = waitForProgram(QStringLiteral("PLMBackupRestore"));
    ASSERT_EQ(restorer.size() >= 2, true) << restorer.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(QDir(restorer.at(1)).canonicalPath(), QDir(package).canonicalPath());
}

TEST_F(Backup, ARestoredBackupBringsBackItsRecordsInTheProgramTheRestorerStartsAgain)
{
    keepDetachedPrograms();
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    makeSampleRecords({QStringLiteral("Annabel"), QStringLiteral("Bertrand")}, 1);
    newEvent(QStringLiteral("Harbour tour"));
    // A trash the backup takes along.
    writeTrash(QDir(dataFolder()).filePath(QStringLiteral("trashedContacts.data")), "trash of the backup");
    const QString package = backUp();

    // Changed after the backup: a contact deleted, a contact and an event added.
    chooseModule(QStringLiteral("Contacts"));
    ASSERT_TRUE(select(QStringLiteral("Bertrand"), {.window = QStringLiteral("WABMainWindow")}));
    sync();
    ASSERT_TRUE(menu(QStringLiteral("Edit > Delete")));
    sync();
    ASSERT_FALSE(alerts().isEmpty()) << "deleting from all contacts asks first";
    answer(QStringLiteral("Delete"));
    sync();
    makeSampleRecords({QStringLiteral("Cordelia")}, 0);
    newEvent(QStringLiteral("Dentist after the backup"));
    const auto contactRows = [this] {
        chooseModule(QStringLiteral("Contacts"));
        return rows({.window = QStringLiteral("WABMainWindow")}).join(QLatin1Char('|'));
    };
    ASSERT_FALSE(contactRows().contains(QLatin1String("Bertrand"))) << contactRows().toStdString();
    ASSERT_TRUE(contactRows().contains(QLatin1String("Cordelia")));
    ASSERT_TRUE(storesHold(QStringLiteral("Dentist after the backup")));

    // The trash as it is now, changed since the backup.
    const QString trash = QDir(dataFolder()).filePath(QStringLiteral("trashedContacts.data"));
    writeTrash(trash, "trash after the backup");

    ASSERT_TRUE(menu(QStringLiteral("File > Restore Database…")));
    sync();
    chooseFile(package);
    sync();
    call(QStringLiteral("answer"), {{QLatin1String("button"), QStringLiteral("Restore")}});
    ASSERT_EQ(waitForExit(30000), 0);

    // The restorer's own window: Continue where it waits for the user, then
    // the steps move by themselves until the last offers to start Pelmora.
    ASSERT_TRUE(talkToRestorer());
    sync();
    const Locator restorer{.window = QStringLiteral("Pelmora Data Restorer")};
    // The buttons shown (the driver lists visible widgets only).
    const auto shows = [&](const QString &button) {
        for (const QJsonValue &widget : widgets(restorer.window, QStringLiteral("QPushButton")))
            if (widget.toObject().value(QLatin1String("texts")).toArray().contains(button))
                return true;
        return false;
    };
    click({.window = restorer.window, .text = QStringLiteral("Continue")});
    ASSERT_TRUE(eventually([&] { return shows(QStringLiteral("Continue")); })) << "the description step";
    click({.window = restorer.window, .text = QStringLiteral("Continue")});
    const QString launch = QStringLiteral("Quit and Launch Pelmora");
    ASSERT_TRUE(eventually([&] { return shows(launch); }))
        << alerts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(alerts().isEmpty()) << alerts().join(QLatin1Char('|')).toStdString();
    // The trash already there is kept, and the last step says so.
    QStringList labels;
    for (const QJsonValue &widget : widgets(restorer.window, QStringLiteral("QLabel")))
        for (const QJsonValue &text : widget.toObject().value(QLatin1String("texts")).toArray())
            labels << text.toString();
    const QString shown = labels.join(QLatin1Char('|'));
    EXPECT_TRUE(shown.contains(QLatin1String("Pelmora Restorer: failed to restore trashedContacts.data")))
        << shown.toStdString();
    QFile trashAfter(trash);
    ASSERT_TRUE(trashAfter.open(QIODevice::ReadOnly));
    EXPECT_EQ(trashAfter.readAll(), QByteArray("trash after the backup"));
    // The restorer asks the program to rebuild its metadata files and for a
    // slow synchronisation.
    EXPECT_EQ(storedDefault(QStringLiteral("370_ForceRebuildMetadataFiles")).toBool(), true);
    EXPECT_EQ(storedDefault(QStringLiteral("3_SyncAskForSlowSyncNextTime")).toBool(), true);
    // The click quits the restorer: no waiting on it afterwards.
    call(QStringLiteral("click"), {{QLatin1String("locator"), Locator{.window = restorer.window, .text = launch}.toJson()}});
    talkToProgram();

    ASSERT_TRUE(followRestartedProgram());
    syncPast(1500);
    answerYourCardLater();
    // The program has rebuilt them as it started.
    EXPECT_EVENTUALLY_EQ(storedDefault(QStringLiteral("370_ForceRebuildMetadataFiles")).toBool(), false);
    const QString listed = contactRows();
    for (const char *kept : {"Annabel", "Bertrand"})
        EXPECT_TRUE(listed.contains(QLatin1String(kept))) << kept << " not in " << listed.toStdString();
    EXPECT_FALSE(listed.contains(QLatin1String("Cordelia"))) << listed.toStdString();
    chooseModule(QStringLiteral("Events"));
    EXPECT_TRUE(storesHold(QStringLiteral("Harbour tour")));
    EXPECT_TRUE(storesHold(QStringLiteral("Sample task 1")));
    EXPECT_FALSE(storesHold(QStringLiteral("Dentist after the backup")));
    EXPECT_FALSE(storesHold(QStringLiteral("Cordelia")));
    EXPECT_EQ(quit(), 0);
}

} // namespace
} // namespace programtest
