#include "ComFixture.h"

#include "WCMKCall.h"
#include "WCMKCallManager.h"
#include "WCMKChat.h"
#include "WCMKDocument.h"
#include "WCMKEmail.h"
#include "WCMKEmailManager.h"
#include "WCMKMeeting.h"
#include "WCMKCoreCall.h"
#include "WCMKCoreChat.h"
#include "WCMKCoreSms.h"
#include "WCMKFax.h"
#include "WCMKCorePerson.h"
#include "WCMKDocumentManager.h"
#include "WCMKFaxManager.h"
#include "WCMKKindArtwork.h"
#include "WCMKChatManager.h"
#include "WCMKSmsManager.h"
#include "WCMKKindManager.h"
#include "WCMKNode.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/StoreProblems.h"
#include "platform/testmain/LogCapture.h"
#include "platform/ui/FilePreviewPanel.h"

#include <QApplication>
#include <QCoreApplication>
#include <QWidget>
#include <QDir>
#include <QImage>
#include <QSet>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <iterator>


namespace {

class KindManagers : public ComFixture
{
protected:
    // Alice sent one call to the user (incoming) and received one (outgoing);
    // Bob received one; an unattributed call has nobody.
    void seed()
    {
        alice = person(QStringLiteral("A:ABPerson"));
        bob = person(QStringLiteral("B:ABPerson"));
        fromAlice = call(0, {alice}, {});
        toAlice = call(1, {}, {alice});
        toBob = call(1, {}, {bob});
        nobody = call(0, {}, {});
        ASSERT_TRUE(context()->save());
    }
    WCMKCoreCall *call(int direction, QList<platform::ManagedObject *> senders, QList<platform::ManagedObject *> recipients)
    {
        auto *record = insert<WCMKCoreCall>(QStringLiteral("Call"));
        record->setDirection(direction);
        if (!senders.isEmpty())
            record->setSender(senders.first());
        record->setObjects(recipients, QStringLiteral("recipients"));
        return record;
    }
    static QSet<platform::ManagedObject *> set(const WCMKRecordList &list) { return {list.cbegin(), list.cend()}; }

    platform::ManagedObject *alice = nullptr, *bob = nullptr;
    WCMKCoreCall *fromAlice = nullptr, *toAlice = nullptr, *toBob = nullptr, *nobody = nullptr;
};

TEST_F(KindManagers, RecordsForLabel)
{
    seed();
    WCMKCallManager *calls = WCMKCallManager::sharedInstance();
    using Persons = std::optional<QStringList>;
    const Persons aliceOnly = QStringList{QStringLiteral("A:ABPerson")};
    const struct
    {
        QString label;
        Persons persons;
        QSet<platform::ManagedObject *> expected;
    } cases[] = {
        {QStringLiteral("All"), std::nullopt, {fromAlice, toAlice, toBob, nobody}},
        {QString(), std::nullopt, {fromAlice, toAlice, toBob, nobody}},
        {QStringLiteral("In"), std::nullopt, {fromAlice, nobody}},
        {QStringLiteral("Out"), std::nullopt, {toAlice, toBob}},
        {QStringLiteral("All"), aliceOnly, {fromAlice, toAlice}},
        // A person's calls of the label's direction only.
        {QStringLiteral("In"), aliceOnly, {fromAlice}},
        {QStringLiteral("Out"), aliceOnly, {toAlice}},
        {QStringLiteral("In"), QStringList{QStringLiteral("B:ABPerson")}, {}},
        {QStringLiteral("All"), QStringList{}, {}},
        {QStringLiteral("All"), QStringList{QStringLiteral("OTHERS")}, {}},
        {QStringLiteral("Elsewhere"), std::nullopt, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        EXPECT_EQ(set(calls->recordsForLabel(c.label, c.persons)), c.expected);
    }
    // The record manager fans out to every kind.
    EXPECT_EQ(set(WCMKRecordManager::sharedInstance()->recordsForLabel(QStringLiteral("In"), aliceOnly)),
              (QSet<platform::ManagedObject *>{fromAlice}));
    const auto byClass = WCMKRecordManager::sharedInstance()->recordsForClass(
        QStringLiteral("WCMKCoreRecord"), QStringList{QStringLiteral("All"), QStringLiteral("In")}, std::nullopt);
    EXPECT_EQ(byClass.value(QStringLiteral("WCMKCoreRecord")).size(), 4);
    // Classes of either record generation name their kind, the record bases
    // every kind; a class without a manager gives nothing.
    const struct
    {
        const char *source;
        QSet<platform::ManagedObject *> expected;
    } classes[] = {
        {"WCMKRecord", {fromAlice, toAlice, toBob, nobody}},
        {"WCMKCoreRecord", {fromAlice, toAlice, toBob, nobody}},
        {"WCMKCall", {fromAlice, toAlice, toBob, nobody}},
        {"WCMKCoreCall", {fromAlice, toAlice, toBob, nobody}},
        {"WCMKChat", {}},
        {"WCMKMeeting", {}},
    };
    for (const auto &c : classes) {
        SCOPED_TRACE(c.source);
        const QString source = QString::fromLatin1(c.source);
        const auto found = WCMKRecordManager::sharedInstance()->recordsForClass(source, std::nullopt, std::nullopt);
        EXPECT_EQ(found.keys(), QStringList{source});
        EXPECT_EQ(set(found.value(source)), c.expected);
    }
}

// Each property-list kind answers the manager of its kind, the record base
// the manager of all communications, a meeting none.
TEST_F(KindManagers, EachPropertyListKindAnswersTheManagerOfItsKind)
{
    const struct
    {
        std::function<std::unique_ptr<WCMKRecord>()> make;
        WCMKRecordManagerProtocol *expected;
    } kinds[] = {
        {[] { return std::make_unique<WCMKRecord>(); }, WCMKRecordManager::sharedInstance()},
        {[] { return std::make_unique<WCMKEmail>(); }, WCMKEmailManager::sharedInstance()},
        {[] { return std::make_unique<WCMKDocument>(); }, WCMKDocumentManager::sharedInstance()},
        {[] { return std::make_unique<WCMKFax>(); }, WCMKFaxManager::sharedInstance()},
        {[] { return std::make_unique<WCMKChat>(); }, WCMKChatManager::sharedInstance()},
        {[] { return std::make_unique<WCMKCall>(); }, WCMKCallManager::sharedInstance()},
        {[] { return std::make_unique<WCMKMeeting>(); }, nullptr},
    };
    for (const auto &kind : kinds) {
        const std::unique_ptr<WCMKRecord> record = kind.make();
        SCOPED_TRACE(record->className().toStdString());
        EXPECT_EQ(record->manager(), kind.expected);
    }
}

TEST_F(KindManagers, PersonsForLabel)
{
    seed();
    WCMKCallManager *calls = WCMKCallManager::sharedInstance();
    EXPECT_EQ(set(calls->personsForLabel(QStringLiteral("All"))), (QSet<platform::ManagedObject *>{alice, bob}));
    EXPECT_EQ(set(calls->personsForLabel(QStringLiteral("In"))), (QSet<platform::ManagedObject *>{alice}));
    EXPECT_EQ(set(calls->personsForLabel(QStringLiteral("Out"))), (QSet<platform::ManagedObject *>{alice, bob}));
    EXPECT_TRUE(calls->personsForLabel(QStringLiteral("Other")).isEmpty());
    EXPECT_EQ(set(WCMKRecordManager::sharedInstance()->personsForLabel(QStringLiteral("In"))),
              (QSet<platform::ManagedObject *>{alice}));
    EXPECT_EQ(set(WCMKRecordManager::sharedInstance()->personsForSource(
                  QStringLiteral("WCMKCoreCall"), {QStringLiteral("In"), QStringLiteral("Out")})),
              (QSet<platform::ManagedObject *>{alice, bob}));
}

TEST_F(KindManagers, PersonsForUniqueIdsInsertsOnlyMissingRows)
{
    seed();
    auto *manager = WCMKRecordManager::sharedInstance();
    EXPECT_EQ(manager->personsForUniqueIds({QStringLiteral("A:ABPerson"), QStringLiteral("B:ABPerson")}, true).size(), 2);
    EXPECT_FALSE(context()->hasChanges());
    const auto rows = manager->personsForUniqueIds({QStringLiteral("A:ABPerson"), QStringLiteral("C:ABPerson")}, true);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.first(), alice);
    EXPECT_FALSE(context()->hasChanges());
    EXPECT_EQ(manager->personsForUniqueIds({QStringLiteral("C:ABPerson")}, false).size(), 1);
}

TEST_F(KindManagers, PersonsForUniqueIdsInsertsNothingWhenThePersonsCannotBeRead)
{
    seed();
    // The persons' table goes away behind the store's back: the read fails,
    // and the user is told.
    dropStoreTables("DROP TABLE \"t_Person\"");
    WCMKRecordList rows;
    const QStringList alerts = alertsOf([&] {
        rows = WCMKRecordManager::sharedInstance()->personsForUniqueIds(
            {QStringLiteral("A:ABPerson"), QStringLiteral("C:ABPerson")}, true);
    });
    EXPECT_TRUE(rows.isEmpty());
    EXPECT_TRUE(context()->insertedObjects().isEmpty());
    EXPECT_EQ(alerts.size(), 1);
}

TEST_F(KindManagers, UnstorePostsBeforeDeletingAndStoreQueuesMetadata)
{
    seed();
    WCMKCallManager *calls = WCMKCallManager::sharedInstance();
    EXPECT_TRUE(calls->storeRecord(toBob, false));
    WCMKSpotlightQueue::shared().waitUntilIdle();
    EXPECT_TRUE(QFile::exists(toBob->metadataFilePath()));
    const QString uid = toBob->uniqueId();
    QString seenUid;
    bool wasAlive = false;
    QObject observer;
    platform::NotificationCenter::defaultCenter().addObserver(
        &observer, kWCMKRecordWillBeDeletedNotification, nullptr, [&](const platform::Notification &n) {
            seenUid = n.userInfo.value(QStringLiteral("UID")).toString();
            wasAlive = !toBob->isDeleted();
        });
    EXPECT_TRUE(calls->unstoreRecord(toBob));
    EXPECT_EQ(seenUid, uid);
    EXPECT_TRUE(wasAlive);
    EXPECT_EQ(calls->recordsForLabel(QStringLiteral("All"), std::nullopt).size(), 3);
}

TEST_F(KindManagers, QuittingSavesWhatADeletionLeftToSave)
{
    seed();
    WCMKCallManager *calls = WCMKCallManager::sharedInstance();
    ASSERT_TRUE(calls->unstoreRecord(toBob));
    // The call manager keeps asking for a save at quit after a deletion.
    ASSERT_TRUE(calls->needToSaveDatas());
    call(0, {alice}, {});
    ASSERT_TRUE(context()->hasChanges());
    ASSERT_TRUE(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection));
    EXPECT_FALSE(context()->hasChanges());
}

// The SMS kind keeps no records of an older generation: at quit it looks
// after its label tree only, even after a deletion.
TEST_F(KindManagers, QuittingLeavesTheStoreToTheKindsThatKeepOldRecords)
{
    seed();
    WCMKSmsManager *sms = WCMKSmsManager::sharedInstance();
    ASSERT_TRUE(sms->unstoreRecord(insert<WCMKCoreSms>(QStringLiteral("Sms"))));
    ASSERT_TRUE(sms->needToSaveDatas());
    call(0, {alice}, {});
    ASSERT_TRUE(context()->hasChanges());
    LogCapture log;
    ASSERT_TRUE(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection));
    EXPECT_TRUE(context()->hasChanges());
    EXPECT_FALSE(log.contains(QStringLiteral("going to save"))) << LogCapture::lines().join(u'|').toStdString();
}

// A first start writes each kind's label tree into its own folder, and makes
// its metadata folder; the labels read back in order, with their own names,
// and each kind answers its search and selection texts.
TEST_F(KindManagers, EachKindStartsWithItsLabelTreeFoldersAndTexts)
{
    const struct
    {
        std::function<WCMKKindManager *()> make;
        const char *tree, *metadata, *placeholder, *many, *empty;
    } kinds[] = {
        {[] { return WCMKCallManager::sharedInstance(); }, "Calls/Calls.nv4tree", "Calls", "Search Phone Calls",
         "Multiple Phone Calls Selected", "No Phone Call Selected"},
        {[] { return WCMKDocumentManager::sharedInstance(); }, "Documents/Documents.nv4tree", "Documents",
         "Search Mailings", "Multiple Mailings Selected", "No Mailing Selected"},
        {[] { return WCMKFaxManager::sharedInstance(); }, "Faxes/Faxes.nv4tree", "Faxes", "Search Faxes",
         "Multiple Faxes Selected", "No Fax Selected"},
        {[] { return WCMKChatManager::sharedInstance(); }, "Chats/Chats.nv4tree", "Chats", "Search Chats",
         "Multiple Chats Selected", "No Chat Selected"},
        {[] { return WCMKSmsManager::sharedInstance(); }, "Sms/Sms.nv4tree", "Sms", "Search SMS",
         "Multiple Sms Selected", "No Sms Selected"},
    };
    const QStringList labels{QStringLiteral("All"), QStringLiteral("In"), QStringLiteral("Out")};
    for (const auto &kind : kinds) {
        SCOPED_TRACE(kind.tree);
        WCMKKindManager *manager = kind.make();
        const WCMKNodePtr tree = WCMKNode::readTreeFile(folder() + QLatin1Char('/') + QString::fromLatin1(kind.tree));
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(tree->orderedNodeKeys(), labels);
        EXPECT_TRUE(tree->wcmkChildForKey(QStringLiteral("All"))->isMultiNode());
        EXPECT_EQ(tree->wcmkChildForKey(QStringLiteral("All"))->equivalentNodeKeys(),
                  (QStringList{QStringLiteral("In"), QStringLiteral("Out")}));
        EXPECT_FALSE(tree->wcmkChildForKey(QStringLiteral("In"))->isMultiNode());
        EXPECT_TRUE(QFileInfo(WCMKCoreRecord::metadataDirectoryPath() + QLatin1Char('/')
                              + QString::fromLatin1(kind.metadata)).isDir());
        EXPECT_EQ(manager->labels(), labels);
        for (const QString &label : labels)
            EXPECT_EQ(manager->nicerLabelForLabel(label), label);
        EXPECT_TRUE(manager->isSearchable());
        EXPECT_EQ(manager->searchTextFieldPlaceHolderString(), QString::fromLatin1(kind.placeholder));
        EXPECT_EQ(manager->manyRecordMessage(), QString::fromLatin1(kind.many));
        EXPECT_EQ(manager->emptyRecordMessage(), QString::fromLatin1(kind.empty));
    }
    // A later start reads the trees back from their files.
    startManager();
    EXPECT_EQ(WCMKSmsManager::sharedInstance()->labels(), labels);
}

TEST_F(KindManagers, EveryKindHasItsIconAndTheDirectionPictures)
{
    const auto image = [](const QIcon &icon) { return icon.pixmap(16, 16).toImage(); };
    const struct
    {
        WCMKKindManager *manager;
        const char *kind;
    } kinds[] = { { WCMKCallManager::sharedInstance(), "WCMKCoreCall" },
        { WCMKChatManager::sharedInstance(), "WCMKCoreChat" },
        { WCMKDocumentManager::sharedInstance(), "WCMKCoreDocument" },
        { WCMKFaxManager::sharedInstance(), "WCMKCoreFax" }, { WCMKSmsManager::sharedInstance(), "WCMKCoreSms" } };
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.kind);
        ASSERT_FALSE(k.manager->icon().isNull());
        // The icon the communication center shows for the kind's source.
        EXPECT_EQ(image(k.manager->icon()), WCMKKindArtwork::sourceIcon(QString::fromLatin1(k.kind)).toImage());
        const QImage in = image(k.manager->imageForDirection(0));
        const QImage out = image(k.manager->imageForDirection(1));
        ASSERT_FALSE(in.isNull());
        ASSERT_FALSE(out.isNull());
        EXPECT_NE(in, out);
        EXPECT_EQ(image(k.manager->imageForDirection(7)), out); // any direction but 0 is outgoing
        // Each kind has its own in and out pictures.
        EXPECT_EQ(in, WCMKKindArtwork::directionIcon(QString::fromLatin1(k.kind), 0).toImage());
        EXPECT_EQ(out, WCMKKindArtwork::directionIcon(QString::fromLatin1(k.kind), 1).toImage());
        // The label nodes of a new tree carry no direction: no picture.
        EXPECT_TRUE(k.manager->imageForLabel(QStringLiteral("In")).isNull());
    }
    // A list mixing kinds tells an incoming call from an incoming mailing, fax, chat or SMS.
    QSet<QByteArray> incoming;
    for (const auto &k : kinds) {
        const QImage in = image(k.manager->imageForDirection(0));
        incoming.insert(QByteArray(reinterpret_cast<const char *>(in.constBits()), in.sizeInBytes()));
    }
    EXPECT_EQ(incoming.size(), int(std::size(kinds)));
    EXPECT_NE(WCMKKindArtwork::sourceIcon(QStringLiteral("WCMKCoreCall")).toImage(),
              WCMKKindArtwork::sourceIcon(QStringLiteral("WCMKCoreChat")).toImage());
}

TEST(KindManagerOpen, OnlyDocumentsAreHandedToTheDesktop)
{
    QTemporaryDir dir;
    auto make = [&](const QString &name, QFile::Permissions permissions) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        file.close();
        file.setPermissions(permissions);
        return file.fileName();
    };
    const QFile::Permissions plain = QFile::ReadOwner | QFile::WriteOwner;
    EXPECT_TRUE(WCMKKindManager::isSafeToOpen(make(QStringLiteral("a.pdf"), plain)));
    EXPECT_FALSE(WCMKKindManager::isSafeToOpen(make(QStringLiteral("run.sh"), plain | QFile::ExeOwner)));
    EXPECT_FALSE(WCMKKindManager::isSafeToOpen(make(QStringLiteral("app.desktop"), plain)));
    QFile::link(dir.filePath(QStringLiteral("app.desktop")), dir.filePath(QStringLiteral("innocent.txt")));
    EXPECT_FALSE(WCMKKindManager::isSafeToOpen(dir.filePath(QStringLiteral("innocent.txt"))));
    EXPECT_FALSE(WCMKKindManager::isSafeToOpen(dir.path()));
    EXPECT_FALSE(WCMKKindManager::isSafeToOpen(dir.filePath(QStringLiteral("missing.pdf"))));
}

// Old record files of our own, in the archived form of the previous generation.
void writeOldRecords(const QString &path, const QVariantMap &records)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(platform::KeyedArchiver::archivedDataWithRootObject(QVariant(records)));
}

TEST_F(KindManagers, UpgradeRunTwiceGivesNoDuplicates)
{
    const QVariantMap calls{
        {"k1", QVariantMap{{"UID", "OLD-1"}, {"DIRECTION", 0}, {"RELATED-PEOPLE", QVariantList{"P1:ABPerson", "P2:ABPerson"}},
                           {"CALL-DURATION", -5}, {"SUMMARY", "old"}, {"CALL-PHONE-NUMBER", "0102"},
                           {"CALL-STARTCOM-DATE", QDateTime::currentDateTimeUtc()}}},
        {"k2", QVariantMap{{"UID", "OLD-2"}, {"DIRECTION", 1}, {"RELATED-PEOPLE", QVariantList{"P1:ABPerson", "P3:ABPerson"}}}},
        {"k3", QVariantMap{{"DIRECTION", 1}}},
    };
    writeOldRecords(folder() + QStringLiteral("/Calls/Calls.plist"), calls);
    const QVariantMap documents{
        {"d1", QVariantMap{{"UID", "DOC-1"}, {"RELATED-PEOPLE", QVariantList{"P1:ABPerson"}},
                           {"DOCUMENT-FILEPATHES", QVariantList{"/data/a.pdf"}},
                           {"DOCUMENT-RECIPIENTS", QVariantMap{{"P1:ABPerson", "1 Main St"}, {"NOBODY:ABPerson", "x"}}}}},
        {"d2", QVariantMap{{"UID", "DOC-2"}, {"RELATED-PEOPLE", QVariantList{"P1:ABPerson"}},
                           {"DOCUMENT-FILEPATHES", QVariantList{"/data/a.pdf"}},
                           {"DOCUMENT-RECIPIENTS", QVariantMap{{"P1:ABPerson", "1 Main St"}}}}},
    };
    writeOldRecords(folder() + QStringLiteral("/Documents/Documents.plist"), documents);

    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_TRUE(WCMKCallManager::sharedInstance()->upgradeCommunicationsToV3Format());
        ASSERT_TRUE(WCMKDocumentManager::sharedInstance()->upgradeCommunicationsToV3Format());
        auto count = [&](const char *entity) {
            return context()->executeFetchRequest(platform::FetchRequest(QString::fromLatin1(entity))).size();
        };
        EXPECT_EQ(count("Call"), 2);
        EXPECT_EQ(count("Document"), 2);
        EXPECT_EQ(count("Person"), 4); // P1, P2, P3 and OTHERS
        EXPECT_EQ(count("File"), 1);
        EXPECT_EQ(count("Address"), 1);
        startManager();
    }
    const auto incoming = WCMKStore::fetch(context(), QStringLiteral("Call"), QStringLiteral("uniqueId == 'OLD-1'"));
    ASSERT_EQ(incoming.size(), 1);
    auto *call = qobject_cast<WCMKCoreCall *>(incoming.first());
    EXPECT_EQ(call->sender()->valueForKey(QStringLiteral("uniqueId")).toString(), QStringLiteral("P1:ABPerson"));
    EXPECT_DOUBLE_EQ(call->duration(), 0);
    EXPECT_EQ(call->phoneNumber(), QStringLiteral("0102"));
    EXPECT_NE(call->summary(), QStringLiteral("old"));
    const auto outgoing = WCMKStore::fetch(context(), QStringLiteral("Call"), QStringLiteral("uniqueId == 'OLD-2'"));
    ASSERT_EQ(outgoing.size(), 1);
    EXPECT_EQ(qobject_cast<WCMKCoreCall *>(outgoing.first())->recipients().size(), 2);
}

// Old chat and fax files holding records as the property-list classes make them.
TEST_F(KindManagers, UpgradeOfLegacyChatAndFaxRecordsRunTwice)
{
    WCMKChat chat;
    chat.setValueForProperty(QVariantList{"P1:ABPerson"}, kWCMKRelatedPeopleProperty);
    chat.setValueForProperty(-3, kWCMKDurationProperty);
    chat.setValueForProperty(QStringLiteral("/data/a.ichat"), kWCMKChatLogFilePathProperty);
    chat.setValueForProperty(QStringLiteral("Ann"), kWCMKSubjectProperty);
    WCMKChat unknown;
    unknown.setValueForProperty(QVariantList{kWCMKOthersUniqueId}, kWCMKRelatedPeopleProperty);
    unknown.setValueForProperty(20, kWCMKDurationProperty);
    WCMKFax fax;
    fax.setValueForProperty(1, kWCMKDirectionProperty);
    fax.setValueForProperty(QStringLiteral("333"), kWCMKFaxPhoneNumberProperty);
    fax.setValueForProperty(QVariantList{"/data/f.pdf"}, kWCMKDocumentFilePathesProperty);
    fax.setValueForProperty(QVariantList{"P1:ABPerson"}, kWCMKRelatedPeopleProperty);
    writeOldRecords(folder() + QStringLiteral("/Chats/Chats.plist"),
                    {{chat.uniqueId(), chat.dictionaryRepresentation()}, {unknown.uniqueId(), unknown.dictionaryRepresentation()}});
    writeOldRecords(folder() + QStringLiteral("/Faxes/Faxes.plist"), {{fax.uniqueId(), fax.dictionaryRepresentation()}});

    auto count = [&](const char *entity) {
        return context()->executeFetchRequest(platform::FetchRequest(QString::fromLatin1(entity))).size();
    };
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_TRUE(WCMKRecordManager::managerForSource(QStringLiteral("WCMKCoreChat"))->upgradeCommunicationsToV3Format());
        ASSERT_TRUE(WCMKRecordManager::managerForSource(QStringLiteral("WCMKCoreFax"))->upgradeCommunicationsToV3Format());
        EXPECT_EQ(count("Chat"), 2);
        EXPECT_EQ(count("Fax"), 1);
        EXPECT_EQ(count("Person"), 2); // P1 and OTHERS
        EXPECT_EQ(count("File"), 2);
        startManager();
    }
    const auto chats = WCMKStore::fetch(context(), QStringLiteral("Chat"), QStringLiteral("uniqueId == %@"), {chat.uniqueId()});
    ASSERT_EQ(chats.size(), 1);
    auto *row = qobject_cast<WCMKCoreChat *>(chats.first());
    EXPECT_EQ(row->sender()->valueForKey(QStringLiteral("uniqueId")).toString(), QStringLiteral("P1:ABPerson"));
    EXPECT_DOUBLE_EQ(row->duration(), 0);
    EXPECT_EQ(row->logFilePath(), QStringLiteral("/data/a.ichat"));
    EXPECT_EQ(row->subject(), QStringLiteral("Ann"));
    const auto faxes = WCMKStore::fetch(context(), QStringLiteral("Fax"));
    ASSERT_EQ(faxes.size(), 1);
    auto *faxRow = qobject_cast<WCMKCoreRecord *>(faxes.first());
    EXPECT_EQ(faxRow->valueForProperty(kWCMKFaxPhoneNumberProperty).toString(), QStringLiteral("333"));
    EXPECT_EQ(faxRow->recipients().size(), 1);
}

// A chat's log file belongs to that one chat: two old chats naming the same
// transcript each keep it, rather than the second taking it from the first,
// and a chat of the store holding that transcript already keeps it too.
TEST_F(KindManagers, OldChatsNamingOneTranscriptEachKeepTheirLogFile)
{
    const QString transcript = QStringLiteral("/data/shared.ichat");
    auto *present = insert<WCMKCoreChat>(QStringLiteral("Chat"));
    auto *file = context()->insertNewObjectForEntityForName(QStringLiteral("File"));
    file->setValueForKey(transcript, QStringLiteral("path"));
    present->setLogFile(file);
    ASSERT_TRUE(WCMKStore::save(context(), QStringLiteral("test")));
    WCMKChat first, second;
    for (WCMKChat *chat : {&first, &second})
        chat->setValueForProperty(transcript, kWCMKChatLogFilePathProperty);
    writeOldRecords(folder() + QStringLiteral("/Chats/Chats.plist"),
                    {{first.uniqueId(), first.dictionaryRepresentation()}, {second.uniqueId(), second.dictionaryRepresentation()}});

    startManager();
    ASSERT_TRUE(WCMKRecordManager::managerForSource(QStringLiteral("WCMKCoreChat"))->upgradeCommunicationsToV3Format());
    startManager();
    const auto chats = WCMKStore::fetch(context(), QStringLiteral("Chat"));
    ASSERT_EQ(chats.size(), 3);
    for (platform::ManagedObject *chat : chats)
        EXPECT_EQ(qobject_cast<WCMKCoreChat *>(chat)->logFilePath(), transcript);
}

// The chat manager previews a chat's transcript in the program's preview
// window and closes it the next time; a chat whose transcript is gone, or
// no chat, shows nothing.
TEST_F(KindManagers, QuickLookOfAChatTogglesThePreviewOfItsTranscript)
{
    const QString path = folder() + QStringLiteral("/talk.txt");
    {
        QFile transcript(path);
        ASSERT_TRUE(transcript.open(QIODevice::WriteOnly));
        transcript.write("Ann: hello\n");
    }
    auto *chat = insert<WCMKCoreChat>(QStringLiteral("Chat"));
    auto *file = context()->insertNewObjectForEntityForName(QStringLiteral("File"));
    file->setValueForKey(path, QStringLiteral("path"));
    chat->setLogFile(file);
    auto *lost = insert<WCMKCoreChat>(QStringLiteral("Chat"));
    auto *gone = context()->insertNewObjectForEntityForName(QStringLiteral("File"));
    gone->setValueForKey(folder() + QStringLiteral("/gone.txt"), QStringLiteral("path"));
    lost->setLogFile(gone);

    WCMKChatManager *chats = WCMKChatManager::sharedInstance();
    const auto shown = [] {
        return platform::FilePreviewPanel::sharedPanelExists() && platform::FilePreviewPanel::sharedPanel()->isVisible();
    };
    EXPECT_FALSE(chats->quickLookRecord(nullptr));
    EXPECT_FALSE(chats->quickLookRecord(lost));
    EXPECT_FALSE(shown());
    // The window the user works in keeps the keyboard while the preview shows.
    QWidget working;
    working.show();
    working.activateWindow();
    for (int turn = 0; turn < 100 && QApplication::activeWindow() != &working; ++turn)
        QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &working);
    EXPECT_TRUE(chats->quickLookRecord(chat));
    ASSERT_TRUE(shown());
    EXPECT_EQ(platform::FilePreviewPanel::sharedPanel()->file(), path);
    for (int turn = 0; turn < 20; ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &working);
    EXPECT_TRUE(chats->quickLookRecord(chat));
    EXPECT_FALSE(shown());
}

// A label tree that cannot be written stops the manager's creation with the
// kind's own report; the manager is made again once its folder is writable.
TEST_F(KindManagers, ALabelTreeThatCannotBeWrittenIsReportedByItsKind)
{
    const struct
    {
        const char *folder;
        std::function<WCMKKindManager *()> make;
        const char *report;
    } kinds[] = {
        {"Calls", [] { return WCMKCallManager::sharedInstance(); }, "Error in archiving WCMKCallManager core node!"},
        {"Documents", [] { return WCMKDocumentManager::sharedInstance(); }, "Error in archiving WCMKDocumentManager core node!"},
        {"Faxes", [] { return WCMKFaxManager::sharedInstance(); }, "Error in archiving WCMKfaxManager core node!"},
        {"Chats", [] { return WCMKChatManager::sharedInstance(); }, "Error in archiving WCMKChatManager core node!"},
        {"Sms", [] { return WCMKSmsManager::sharedInstance(); }, "Error in archiving WCMKSmsManager core node!"},
    };
    for (const auto &kind : kinds) {
        SCOPED_TRACE(kind.folder);
        const QString folderPath = folder() + QLatin1Char('/') + QString::fromLatin1(kind.folder);
        ASSERT_TRUE(QDir(folderPath).removeRecursively());
        {
            // A plain file where the kind's folder goes: nothing can be written in it.
            QFile blocker(folderPath);
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        }
        startManager();
        try {
            kind.make();
            ADD_FAILURE() << "no report";
        } catch (const std::exception &report) {
            EXPECT_EQ(QString::fromUtf8(report.what()), QString::fromLatin1(kind.report));
        }
        ASSERT_TRUE(QFile::remove(folderPath));
        startManager();
        WCMKKindManager *manager = kind.make();
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->labels(), (QStringList{"All", "In", "Out"}));

        // Later, a backup that cannot write the tree is told with the same
        // report and leaves the tree in memory.
        ASSERT_TRUE(QFile::remove(manager->treeFilePath()));
        ASSERT_TRUE(QDir().mkpath(manager->treeFilePath()));
        {
            LogCapture log;
            manager->backupData();
            EXPECT_TRUE(log.contains(QString::fromLatin1(kind.report)));
        }
        EXPECT_EQ(manager->labels(), (QStringList{"All", "In", "Out"}));
        ASSERT_TRUE(QDir(manager->treeFilePath()).removeRecursively());
    }
}

TEST_F(KindManagers, UpgradeRefusesArchivesOfOtherClasses)
{
    QDir().mkpath(folder() + QStringLiteral("/Chats"));
    QFile file(folder() + QStringLiteral("/Chats/Chats.plist"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    auto node = WCMKNode::labelTree();
    file.write(platform::KeyedArchiver::archivedDataWithRootObject(node.get()));
    file.close();
    WCMKKindManager *chats = static_cast<WCMKKindManager *>(WCMKRecordManager::managerForSource(QStringLiteral("WCMKCoreChat")));
    EXPECT_FALSE(chats->loadDatasFromDisk());
    EXPECT_TRUE(chats->upgradeCommunicationsToV3Format());
    EXPECT_TRUE(context()->executeFetchRequest(platform::FetchRequest(QStringLiteral("Chat"))).isEmpty());
}

} // namespace

namespace {

// The display cache holds the style sheet and pictures of the record pages,
// each a copy of the library's own; a file planted there before is replaced.
TEST(RecordDisplayCache, HoldsThePagesResourcesAndReplacesPlantedFiles)
{
    WCMKRecordManager::cleanHtmlCache();
    const QString folder = WCMKRecordManager::htmlCacheFolder();
    ASSERT_FALSE(folder.isEmpty());
    ASSERT_TRUE(QDir().mkpath(folder));
    {
        QFile planted(folder + QStringLiteral("/showview.css"));
        ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
        planted.write("body { background: url(http://example.invalid/x.png) }");
    }
    ASSERT_TRUE(WCMKRecordManager::createHtmlCache());
    const QStringList names{"showview.css", "background_pic.png", "bottomcorner.png", "topcorner.png",
                            "CategorieFill.png", "CategorieRound.png", "thirdcorner.png", "titleroundcorner.png",
                            "chat64.png", "call64.png", "email64.png", "document64.png", "fax64.png"};
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        QFile copy(folder + QLatin1Char('/') + name);
        QFile resource(QStringLiteral(":/WCMKCoreRecord/") + name);
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
        const QByteArray bytes = copy.readAll();
        EXPECT_FALSE(bytes.isEmpty());
        EXPECT_EQ(bytes, resource.readAll());
        if (name.endsWith(QLatin1String(".png")))
            EXPECT_FALSE(QImage(copy.fileName()).isNull());
    }
    WCMKRecordManager::cleanHtmlCache();
    EXPECT_FALSE(QDir(folder).exists());
}

} // namespace

// A save or a read of the kind's rows that fails is told to the user once,
// the managers answering as their kind does; the changes stay in the context.
TEST_F(KindManagers, FailedSavesAndReadsAreToldToTheUser)
{
    seed();
    writeOldRecords(folder() + QStringLiteral("/Calls/Calls.plist"),
                    {{"k1", QVariantMap{{"UID", "OLD-1"}, {"DIRECTION", 0}}}});
    WCMKCallManager *calls = WCMKCallManager::sharedInstance();
    WCMKChatManager *chats = WCMKChatManager::sharedInstance();
    // The records table goes away behind the store's back: reading and saving records fails.
    dropStoreTables("DROP TABLE \"t_CoreRecord\"");
    QStringList told;
    platform::setStoreProblemHandler([&told](const platform::StoreProblem &problem) {
        if (problem.kind == platform::StoreProblem::Kind::SaveFailed)
            told << problem.reason;
    });
    const auto tellings = [&](const std::function<void()> &action) {
        told.clear();
        QStringList alerts = alertsOf(action);
        // A store that keeps failing is told once until it saves again.
        platform::reportStoreSaved(folder() + QStringLiteral("/Communications.coredata"));
        return alerts + told;
    };
    const struct
    {
        const char *what;
        std::function<bool()> action;
        bool answer;
    } cases[] = {
        {"a call stored answers YES all the same", [&] { return calls->storeRecord(call(1, {}, {alice})); }, true},
        {"a chat stored answers NO", [&] { return chats->storeRecord(insert<WCMKCoreChat>(QStringLiteral("Chat"))); },
         false},
        {"a call deleted", [&] { return calls->unstoreRecord(toBob); }, false},
        {"calls deleted", [&] { return calls->unstoreRecords({toAlice}); }, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        bool answer = !c.answer;
        EXPECT_EQ(tellings([&] { answer = c.action(); }).size(), 1);
        EXPECT_EQ(answer, c.answer);
        EXPECT_TRUE(context()->hasChanges());
    }
    EXPECT_TRUE(calls->needToSaveDatas());
    // The upgrade cannot read the calls moved already: that is told, and so
    // is its final save, which fails.
    bool upgraded = true;
    EXPECT_EQ(tellings([&] { upgraded = calls->upgradeCommunicationsToV3Format(); }).size(), 2);
    EXPECT_FALSE(upgraded);
    platform::setStoreProblemHandler({});
}
