// Changes saved by another book on the same file, in this process (read
// through the change journal directly) and in a second process (announced
// over the session bus).

#include "platform/testmain/BusRoundTrip.h"
#include "ABTestBook.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QProcess>
#include <QProcessEnvironment>

using namespace platform;
using namespace abtest;

namespace {

QVariantMap lastInfo(const QSignalSpy &spy) { return spy.isEmpty() ? QVariantMap() : spy.last().at(0).toMap(); }

} // namespace

TEST_F(SeededBook, SecondBookOnTheSameFileSeesSavedChangesAsExternal)
{
    auto other = reopen();
    QSignalSpy external(book.get(), &ABAddressBook::databaseChangedExternally);
    QSignalSpy named(book.get(), &ABAddressBook::notificationPosted);

    auto o_carol = other->recordForUniqueId(carol->uniqueId());
    ASSERT_TRUE(o_carol->setValueForProperty(QStringLiteral("Carolyn"), kABFirstNameProperty));
    auto newcomer = makePerson(QStringLiteral("New"), QStringLiteral("Comer"));
    ASSERT_TRUE(other->addRecord(newcomer));
    ASSERT_TRUE(other->removeRecord(other->recordForUniqueId(eve->uniqueId())));
    ASSERT_TRUE(other->save());

    ASSERT_TRUE(book->checkForExternalChanges());
    const QVariantMap info = lastInfo(external);
    EXPECT_EQ(info.value(kABUpdatedRecords).toStringList(), QStringList{carol->uniqueId()});
    EXPECT_EQ(info.value(kABInsertedRecords).toStringList(), QStringList{newcomer->uniqueId()});
    EXPECT_EQ(info.value(kABDeletedRecords).toStringList(), QStringList{eve->uniqueId()});
    EXPECT_EQ(named.last().at(0).toString(), QStringLiteral("ABDatabaseChangedExternallyNotification"));

    // Updated in place: holders of the record see the new value.
    EXPECT_EQ(carol->valueForProperty(kABFirstNameProperty).toString(), QStringLiteral("Carolyn"));
    auto here = book->recordForUniqueId(newcomer->uniqueId());
    ASSERT_TRUE(here);
    EXPECT_NE(here, newcomer) << "each book has its own record objects";
    EXPECT_EQ(here->valueForProperty(kABLastNameProperty).toString(), QStringLiteral("Comer"));
    EXPECT_FALSE(book->recordForUniqueId(eve->uniqueId()));
    EXPECT_FALSE(book->hasUnsavedChanges()) << "external changes are not ours to save";

    // Read once only; our own saves are never read back as external.
    EXPECT_FALSE(book->checkForExternalChanges());
    dave->setValueForProperty(QStringLiteral("D"), kABNicknameProperty);
    ASSERT_TRUE(book->save());
    EXPECT_FALSE(book->checkForExternalChanges());
    ASSERT_TRUE(other->checkForExternalChanges());
}

TEST_F(SeededBook, UnsavedLocalEditsWinOverAnExternalUpdate)
{
    auto other = reopen();
    other->recordForUniqueId(bob->uniqueId())->setValueForProperty(QStringLiteral("There"), kABNoteProperty);
    ASSERT_TRUE(other->save());
    bob->setValueForProperty(QStringLiteral("Here"), kABNoteProperty);
    book->checkForExternalChanges();
    EXPECT_EQ(bob->valueForProperty(kABNoteProperty).toString(), QStringLiteral("Here"));
    ASSERT_TRUE(book->save());
    EXPECT_EQ(reopen()->recordForUniqueId(bob->uniqueId())->valueForProperty(kABNoteProperty).toString(),
              QStringLiteral("Here"));
}

// Runs only as the helper process started by the test below.
TEST(ABChildProcess, SavesChangesWhenRunAsHelper)
{
    const QByteArray db = qgetenv("PELMORA_AB_CHILD_DB");
    if (db.isEmpty())
        GTEST_SKIP() << "helper of ChangeSavedByAnotherProcessIsAnnouncedAsExternal; runs only when started by it";
    ABAddressBook book(QString::fromLocal8Bit(db));
    ASSERT_TRUE(book.isOpen());
    auto person = book.recordForUniqueId(QString::fromLocal8Bit(qgetenv("PELMORA_AB_CHILD_UPDATE")));
    ASSERT_TRUE(person);
    ASSERT_TRUE(person->setValueForProperty(QStringLiteral("Changed elsewhere"), kABNoteProperty));
    auto fresh = ABPerson::createWithUniqueId(QString::fromLocal8Bit(qgetenv("PELMORA_AB_CHILD_INSERT")));
    fresh->setValueForProperty(QStringLiteral("Stranger"), kABFirstNameProperty);
    ASSERT_TRUE(book.addRecord(fresh));
    ASSERT_TRUE(book.save());
    // The notice has left before the process ends.
    EXPECT_TRUE(testsupport::sessionBusTookWhatWasSent());
}

TEST_F(SeededBook, ChangeSavedByAnotherProcessIsAnnouncedAsExternal)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no D-Bus session bus";
    QSignalSpy external(book.get(), &ABAddressBook::databaseChangedExternally);
    const QString strangerId = abNewUniqueString() + QStringLiteral(":ABPerson");

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PELMORA_AB_CHILD_DB"), path);
    env.insert(QStringLiteral("PELMORA_AB_CHILD_UPDATE"), dave->uniqueId());
    env.insert(QStringLiteral("PELMORA_AB_CHILD_INSERT"), strangerId);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=ABChildProcess.SavesChangesWhenRunAsHelper")});
    ASSERT_TRUE(child.waitForFinished(30000));
    ASSERT_EQ(child.exitCode(), 0) << child.readAll().toStdString();

    ASSERT_TRUE(external.count() > 0 || external.wait(10000)) << "no notice over the bus";
    const QVariantMap info = lastInfo(external);
    EXPECT_EQ(info.value(kABUpdatedRecords).toStringList(), QStringList{dave->uniqueId()});
    EXPECT_EQ(info.value(kABInsertedRecords).toStringList(), QStringList{strangerId});
    EXPECT_EQ(dave->valueForProperty(kABNoteProperty).toString(), QStringLiteral("Changed elsewhere"));
    auto stranger = book->recordForUniqueId(strangerId);
    ASSERT_TRUE(stranger) << "a record never seen before is loaded";
    EXPECT_EQ(stranger->valueForProperty(kABFirstNameProperty).toString(), QStringLiteral("Stranger"));
}

// Saves write records and journal rows many to a statement: sizes around the
// batch's own (full batches, a remainder, inserts and updates in one save)
// must each come through whole and in order, for this book and another one.
TEST_F(SeededBook, LargeSavesReachTheFileAndOtherBooksWholeAndInOrder)
{
    auto other = reopen();
    for (const int count : {1, 63, 64, 65, 200}) {
        SCOPED_TRACE(count);
        QStringList added;
        for (int i = 0; i < count; ++i) {
            auto p = makePerson(QStringLiteral("First%1").arg(i), QStringLiteral("Last%1").arg(i));
            ASSERT_TRUE(book->addRecord(p));
            added.append(p->uniqueId());
        }
        ASSERT_TRUE(alice->setValueForProperty(QStringLiteral("Nick%1").arg(count), kABNicknameProperty));
        ASSERT_TRUE(book->save());

        QSignalSpy external(other.get(), &ABAddressBook::databaseChangedExternally);
        ASSERT_TRUE(other->checkForExternalChanges());
        const QVariantMap info = lastInfo(external);
        EXPECT_EQ(info.value(kABInsertedRecords).toStringList(), added);
        EXPECT_EQ(info.value(kABUpdatedRecords).toStringList(), QStringList{alice->uniqueId()});
        for (int i = 0; i < count; ++i) {
            const auto p = other->recordForUniqueId(added.at(i));
            ASSERT_TRUE(p) << i;
            EXPECT_EQ(p->valueForProperty(kABLastNameProperty).toString(), QStringLiteral("Last%1").arg(i));
        }
        EXPECT_EQ(other->recordForUniqueId(alice->uniqueId())->valueForProperty(kABNicknameProperty).toString(),
                  QStringLiteral("Nick%1").arg(count));
    }
    // Reopened from the file: every record of every save.
    auto again = reopen();
    EXPECT_EQ(again->people().size(), book->people().size());
    EXPECT_EQ(again->people().size(), 5 + 1 + 63 + 64 + 65 + 200);
}

// New records go to the file many at a time; one whose id another book
// stored meanwhile replaces that row, and the records of its save still come
// back in the order they were added, wherever in a save the clash falls.
TEST_F(SeededBook, NewRecordReplacesARowAnotherBookStoredUnderItsId)
{
    for (const int clash : {0, 40, 63, 64, 69}) {
        SCOPED_TRACE(clash);
        auto other = reopen();
        QStringList added;
        ABPersonPtr ours;
        for (int i = 0; i < 70; ++i) {
            auto p = makePerson(QStringLiteral("First%1").arg(i), QStringLiteral("Last%1").arg(i));
            ASSERT_TRUE(book->addRecord(p));
            added.append(p->uniqueId());
            if (i == clash)
                ours = p;
        }
        auto theirs = ABPerson::createWithUniqueId(ours->uniqueId());
        theirs->setValueForProperty(QStringLiteral("Theirs"), kABLastNameProperty);
        ASSERT_TRUE(other->addRecord(theirs));
        ASSERT_TRUE(other->save());
        ASSERT_TRUE(book->save()) << book->lastError().toStdString();

        auto again = reopen();
        QStringList stored;
        for (const ABPersonPtr &p : again->people())
            stored.append(p->uniqueId());
        ASSERT_GE(stored.size(), added.size());
        EXPECT_EQ(stored.mid(stored.size() - added.size()).join(u' ').toStdString(), added.join(u' ').toStdString())
            << "no row left behind or out of order";
        EXPECT_EQ(stored.count(ours->uniqueId()), 1);
        EXPECT_EQ(again->recordForUniqueId(ours->uniqueId())->valueForProperty(kABLastNameProperty).toString(),
                  QStringLiteral("Last%1").arg(clash));
    }
}
