#include "ComFixture.h"

#include "WCMKCoreCall.h"
#include "WCMKCoreChat.h"
#include "WCMKCoreDocument.h"
#include "WCMKCoreEmail.h"
#include "WCMKCoreEmailPerson.h"
#include "WCMKCoreFax.h"
#include "WCMKCorePerson.h"
#include "WCMKCoreSms.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/testmain/LogCapture.h"
#include "platform/objectstore/EntityDescription.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPoint>
#include <QRegularExpression>
#include <QSet>
#include <QThread>
#include <QTimeZone>
#include <QUrl>
#include <QUuid>

#include <functional>


namespace {

using CoreRecord = ComFixture;

struct CoreRecordPropertyCase
{
    const char *entity;
    QVariantMap properties;   // set in order of the map, "DIRECTION" first when present
    const char *asked;
    QVariant expected;
};

TEST_F(CoreRecord, PropertiesByNameForEachKind)
{
    const QList<CoreRecordPropertyCase> cases{
        {"Call", {{"DURATION", 3725}}, "SUMMARY", QStringLiteral("No Subject\nNo Number - 01:02:05\nNo Comment")},
        {"Call", {{"CALL-DURATION", 59}, {"CALL-PHONE-NUMBER", "0102"}}, "SUMMARY",
         QStringLiteral("No Subject\n0102 - 00:00:59\nNo Comment")},
        {"Call", {{"CALL-ENDCOM-DATE", QDateTime::currentDateTimeUtc()}}, "CALL-ENDCOM-DATE", QVariant()},
        {"Call", {}, "FILE-EXTENSION", QStringLiteral("nv4call")},
        {"Chat", {{"CHAT-DURATION", 3725}, {"CHAT-TYPE", 1}}, "SUMMARY", QStringLiteral("No Subject Audio - 01:02 No Comment")},
        {"Chat", {{"DURATION", 59}, {"SUBJECT", "hi"}}, "SUMMARY", QStringLiteral("hi Text - 00:00 No Comment")},
        {"Document", {{"SUBJECT", "Offer"}, {"DOCUMENT-TITLE", "Contract"}}, "SUMMARY",
         QStringLiteral("Offer\nContract\nNo Comment")},
        {"Fax", {{"DIRECTION", 1}, {"FAX-RECEPTION-PHONE-NUMBER", "111"}, {"FAX-SENDING-PHONE-NUMBER", "222"}},
         "FAX-MAIN-PHONE-NUMBER", QStringLiteral("111")},
        {"Fax", {{"DIRECTION", 0}, {"FAX-RECEPTION-PHONE-NUMBER", "111"}, {"FAX-SENDING-PHONE-NUMBER", "222"}},
         "FAX-MAIN-PHONE-NUMBER", QStringLiteral("222")},
        {"Fax", {{"DIRECTION", 1}, {"FAX-MAIN-PHONE-NUMBER", "333"}}, "FAX-RECEPTION-PHONE-NUMBER", QStringLiteral("333")},
        {"Fax", {{"DIRECTION", 0}, {"FAX-MAIN-PHONE-NUMBER", "333"}}, "FAX-SENDING-PHONE-NUMBER", QStringLiteral("333")},
        // The main number goes to one side only: the other side's number stays unset.
        {"Fax", {{"DIRECTION", 1}, {"FAX-MAIN-PHONE-NUMBER", "333"}}, "FAX-SENDING-PHONE-NUMBER", QVariant()},
        {"Fax", {{"DIRECTION", 0}, {"FAX-MAIN-PHONE-NUMBER", "333"}}, "FAX-RECEPTION-PHONE-NUMBER", QVariant()},
        {"Fax", {{"DIRECTION", 1}, {"FAX-RECEPTION-PHONE-NUMBER", "111"}}, "SUMMARY",
         QStringLiteral("111 - No Subject\nNo Title\nNo Comment")},
        {"Sms", {{"SMS-CONTENT", "see you"}, {"SMS-PHONE-NUMBER", "06"}}, "SUMMARY", QStringLiteral("06\nsee you")},
        {"Sms", {}, "FILE-EXTENSION", QStringLiteral("nv4sms")},
    };
    for (const CoreRecordPropertyCase &c : cases) {
        SCOPED_TRACE(std::string(c.entity) + " " + c.asked);
        auto *record = insert<WCMKCoreRecord>(QString::fromLatin1(c.entity));
        ASSERT_TRUE(record);
        if (c.properties.contains(QStringLiteral("DIRECTION")))
            record->setValueForProperty(c.properties.value(QStringLiteral("DIRECTION")), QStringLiteral("DIRECTION"));
        for (auto it = c.properties.cbegin(); it != c.properties.cend(); ++it) {
            if (it.key() != QLatin1String("DIRECTION"))
                record->setValueForProperty(it.value(), it.key());
        }
        EXPECT_EQ(record->valueForProperty(QString::fromLatin1(c.asked)), c.expected);
    }
}

TEST_F(CoreRecord, NewRecordStampsAndTransactions)
{
    auto *call = insert<WCMKCoreCall>(QStringLiteral("Call"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"))
                    .match(call->uniqueId()).hasMatch());
    EXPECT_EQ(call->creationDate(), call->date());
    EXPECT_DOUBLE_EQ(call->formatVersion(), 3.0);
    EXPECT_TRUE(call->modificationDate().isValid());

    call->setValueForProperty(QDateTime::fromSecsSinceEpoch(0, Qt::UTC), kWCMKModificationDateProperty);
    ASSERT_TRUE(call->beginTransaction());
    EXPECT_FALSE(call->beginTransaction());
    call->setValueForProperty(QStringLiteral("a"), kWCMKSubjectProperty);
    call->setValueForProperty(QStringLiteral("b"), kWCMKCommentProperty);
    EXPECT_EQ(call->modificationDate(), QDateTime::fromSecsSinceEpoch(0, Qt::UTC));
    call->endTransaction();
    EXPECT_GT(call->modificationDate(), QDateTime::fromSecsSinceEpoch(0, Qt::UTC));

    const QString id = call->uniqueId();
    call->removeValueForProperty(kWCMKUIDProperty);
    EXPECT_EQ(call->uniqueId(), id);
    EXPECT_THROW(call->setValueForProperty(QStringList{QStringLiteral("x")}, kWCMKRelatedPeopleProperty), std::logic_error);
    EXPECT_FALSE(call->valueForProperty(QStringLiteral("NO-SUCH-PROPERTY")).isValid());
    // A kind without a reading of its own says what it could not find.
    auto *sms = insert<WCMKCoreRecord>(QStringLiteral("Sms"));
    LogCapture log;
    EXPECT_FALSE(sms->valueForProperty(QStringLiteral("NO-SUCH-PROPERTY")).isValid());
    EXPECT_TRUE(log.contains(
        QStringLiteral("WCMKCoreSms,valueForProperty: can not find key for property:NO-SUCH-PROPERTY, returning nil!")));
}

// Unique ids are random UUIDs: well formed, and no two alike, also when
// threads of their own draw them side by side.
TEST(StoreSupport, NewUniqueIdsAreRandomUuidsUnlikeEachOther)
{
    constexpr int PerThread = 2000;
    QStringList drawn[2];
    QThread *threads[2];
    for (int t = 0; t < 2; ++t) {
        threads[t] = QThread::create([&list = drawn[t]] {
            for (int i = 0; i < PerThread; ++i)
                list << WCMKStore::newUniqueId();
        });
        threads[t]->start();
    }
    for (QThread *thread : threads) {
        thread->wait();
        delete thread;
    }
    const QStringList here { WCMKStore::newUniqueId(), WCMKStore::newUniqueId() };
    const QStringList all = drawn[0] + drawn[1] + here;
    EXPECT_EQ(QSet<QString>(all.cbegin(), all.cend()).size(), all.size());
    for (const QString &id : all) {
        const QUuid uuid(id);
        ASSERT_EQ(uuid.toString(QUuid::WithoutBraces).toUpper(), id);
        EXPECT_EQ(uuid.version(), QUuid::Random);
        EXPECT_EQ(uuid.variant(), QUuid::DCE);
    }
}

TEST_F(CoreRecord, CategoriesAreMirroredOncePerId)
{
    auto *call = insert<WCMKCoreCall>(QStringLiteral("Call"));
    call->setCategoryIds({QStringLiteral("c1"), QStringLiteral("c2")});
    auto *other = insert<WCMKCoreCall>(QStringLiteral("Call"));
    other->addCategoriesIds({QStringLiteral("c2"), QStringLiteral("c3")});
    EXPECT_EQ(context()->executeFetchRequest(platform::FetchRequest(QStringLiteral("Category"))).size(), 3);
    EXPECT_TRUE(call->categoryIds().contains(call->primaryCategoryId()));
    const QString primary = call->primaryCategoryId();
    call->removeCategoriesIds({primary});
    EXPECT_EQ(call->categoryIds().size(), 1);
    EXPECT_EQ(call->primaryCategoryId(), *call->categoryIds().cbegin());
    call->addCategoriesIds({QStringLiteral("0")});
    EXPECT_TRUE(call->categoryIds().isEmpty());
}

// Counters of a person follow its sets whichever side changes them.
TEST_F(CoreRecord, CountersEqualSetSizesAfterChangesFromEitherSide)
{
    auto *alice = qobject_cast<WCMKCorePerson *>(person(QStringLiteral("A:ABPerson")));
    ASSERT_TRUE(alice);
    auto *c1 = insert<WCMKCoreCall>(QStringLiteral("Call"));
    auto *c2 = insert<WCMKCoreCall>(QStringLiteral("Call"));
    auto check = [&] {
        for (const QString &set : {QStringLiteral("inCalls"), QStringLiteral("outCalls")})
            EXPECT_EQ(alice->countForKey(set), alice->objectsForKey(set).size()) << qPrintable(set);
    };
    c1->setSender(alice);                                  // record side, to-one
    c2->addObject(alice, QStringLiteral("recipients"));    // record side, to-many
    check();
    alice->addObject(c1, QStringLiteral("inCalls"));        // person side
    alice->addObject(c1, QStringLiteral("inCalls"));        // twice: still one
    EXPECT_EQ(alice->countForKey(QStringLiteral("inCalls")), 2);
    check();
    c1->setSender(nullptr);
    alice->removeObject(c2, QStringLiteral("outCalls"));   // not in the set: unchanged
    check();
    context()->deleteObject(c2);
    check();
    ASSERT_TRUE(context()->save());
    startManager();
    const auto rows = WCMKStore::fetch(context(), QStringLiteral("Person"), QStringLiteral("uniqueId == %@"),
                                       {QStringLiteral("A:ABPerson")});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first()->valueForKey(QStringLiteral("inCallsCount")).toInt(), 1);
    EXPECT_EQ(rows.first()->valueForKey(QStringLiteral("outCallsCount")).toInt(), 0);
}

TEST_F(CoreRecord, MePersonWithoutMeCardAnswersNoneThenFindsOneLater)
{
    EXPECT_EQ(WCMKCorePerson::mePerson(), nullptr);
    contacts->me = QStringLiteral("ME:ABPerson");
    WCMKCorePerson *me = WCMKCorePerson::mePerson();
    ASSERT_TRUE(me);
    EXPECT_EQ(me->uniqueId(), QStringLiteral("ME:ABPerson"));
    EXPECT_EQ(WCMKCorePerson::mePerson(), me);
    EXPECT_EQ(WCMKCorePerson::otherPerson(), WCMKCorePerson::otherPerson());
    EXPECT_EQ(WCMKCorePerson::otherPerson()->uniqueId(), QStringLiteral("OTHERS"));
}

// A person row names its contact in each of the contact store's forms; a
// company's card shows its organization first; a contact that is gone gives
// no names and no values, and the read is logged.
TEST_F(CoreRecord, PersonRowsNameTheirContact)
{
    contacts->contacts.insert(QStringLiteral("ANN:ABPerson"), {QStringLiteral("Ann Lee"), {}, {}});
    contacts->organizations.insert(QStringLiteral("ANN:ABPerson"), QStringLiteral("Acme"));
    contacts->contacts.insert(QStringLiteral("ACME:ABPerson"), {QStringLiteral("Bo Ray"), {}, {}});
    contacts->organizations.insert(QStringLiteral("ACME:ABPerson"), QStringLiteral("Acme"));
    contacts->properties.insert(QStringLiteral("ACME:ABPerson"),
                                {{platform::kABPersonFlags, qint64(platform::kABShowAsCompany | platform::kABFirstNameFirst)}});
    contacts->properties.insert(QStringLiteral("ANN:ABPerson"),
                                {{platform::kABPersonFlags, qint64(platform::kABFirstNameFirst)},
                                 {platform::kABNoteProperty, QStringLiteral("met in Lyon")}});
    struct Case
    {
        const char *uniqueId;
        const char *fullName;
        const char *organization;
        const char *note;
    };
    const QList<Case> cases{
        {"ANN:ABPerson", "Ann Lee - Acme", "Acme", "met in Lyon"},
        {"ACME:ABPerson", "Acme - Bo Ray", "Acme", ""},
        {"GONE:ABPerson", "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.uniqueId);
        auto *person = insert<WCMKCorePerson>(QStringLiteral("Person"));
        person->setUniqueId(QString::fromLatin1(c.uniqueId));
        LogCapture log;
        EXPECT_EQ(person->fullName(), QString::fromLatin1(c.fullName));
        EXPECT_EQ(person->displayOrganizationName(), QString::fromLatin1(c.organization));
        EXPECT_EQ(person->valueForProperty(platform::kABNoteProperty).toString(), QString::fromLatin1(c.note));
        EXPECT_EQ(log.contains(QStringLiteral("person can not be found in the AddressBook! will return nil")),
                  !person->hasPerson());
        EXPECT_EQ(person->displayFullName().isEmpty(), !person->hasPerson());
    }
}

TEST_F(CoreRecord, MeEmailPersonsFollowTheMeCard)
{
    EXPECT_TRUE(WCMKCoreEmailPerson::mePersons().isEmpty());
    contacts->contacts.insert(QStringLiteral("ME:ABPerson"), {QStringLiteral("Me"), {QStringLiteral("Me@X.org"), QStringLiteral("me2@x.org")}, {}});
    contacts->me = QStringLiteral("ME:ABPerson");
    // Without a "me" card nothing was cached: the card chosen later is found.
    auto *known = context()->insertNewObject<WCMKCoreEmailPerson>(QStringLiteral("EmailPerson"));
    known->setAddress(QStringLiteral("me@x.org"));
    ASSERT_TRUE(context()->save());
    auto addresses = [] {
        QStringList list;
        for (WCMKCoreEmailPerson *row : WCMKCoreEmailPerson::mePersons())
            list << row->address();
        list.sort();
        return list;
    };
    EXPECT_EQ(addresses(), (QStringList{"me2@x.org", "me@x.org"}));
    EXPECT_TRUE(WCMKCoreEmailPerson::mePersons().contains(known));
    EXPECT_EQ(context()->executeFetchRequest(platform::FetchRequest(QStringLiteral("EmailPerson"))).size(), 2);

    contacts->contacts[QStringLiteral("ME:ABPerson")].emails << QStringLiteral("me3@x.org");
    auto changed = [](const QString &id) {
        platform::NotificationCenter::defaultCenter().postNotification(
            kWCKDatabaseChangedNotification, nullptr, {}, {{platform::kABUpdatedRecords, QStringList{id}}});
    };
    changed(QStringLiteral("B:ABPerson"));
    EXPECT_EQ(addresses().size(), 2);
    changed(QStringLiteral("ME:ABPerson"));
    EXPECT_EQ(addresses(), (QStringList{"me2@x.org", "me3@x.org", "me@x.org"}));
}

// An address row keeps its address in lower case and its counters equal to
// its e-mail sets, whichever side or however many e-mails a change moves; the
// others row made by one start of the program is the one the next start finds.
TEST_F(CoreRecord, EmailPersonCountersAndTheOthersRowOutliveARestart)
{
    auto *ann = insert<WCMKCoreEmailPerson>(QStringLiteral("EmailPerson"));
    ann->setAddress(QStringLiteral("Ann.Lee@Example.ORG"));
    EXPECT_EQ(ann->address(), QStringLiteral("ann.lee@example.org"));
    QList<platform::ManagedObject *> mails;
    for (int i = 0; i < 4; ++i)
        mails << insert<WCMKCoreEmail>(QStringLiteral("Email"));
    auto counts = [](platform::ManagedObject *row) {
        return std::pair{row->valueForKey(QStringLiteral("inEmailsCount")).toInt(),
                         row->valueForKey(QStringLiteral("outEmailsCount")).toInt()};
    };

    ann->addObject(mails[0], QStringLiteral("inEmails"));
    ann->addObject(mails[0], QStringLiteral("inEmails")); // twice: still one
    EXPECT_EQ(counts(ann), std::pair(1, 0));
    // Three e-mails at once, one of them there already: two more.
    ann->setObjects(QList<platform::ManagedObject *>{mails[0], mails[1], mails[2]}, QStringLiteral("inEmails"));
    EXPECT_EQ(counts(ann), std::pair(3, 0));
    ann->removeObject(mails[1], QStringLiteral("inEmails"));
    ann->removeObject(mails[3], QStringLiteral("inEmails")); // not there: unchanged
    EXPECT_EQ(counts(ann), std::pair(2, 0));
    mails[3]->setObjectForKey(ann, QStringLiteral("sender")); // from the e-mail's side
    EXPECT_EQ(counts(ann), std::pair(2, 1));

    WCMKCoreEmailPerson *others = WCMKCoreEmailPerson::otherPerson(context());
    ASSERT_TRUE(others);
    EXPECT_EQ(others->address(), QStringLiteral("others"));
    ASSERT_TRUE(context()->save());

    startManager();
    ASSERT_TRUE(WCMKCoreEmailPerson::otherPerson(context()));
    EXPECT_EQ(WCMKCoreEmailPerson::otherPerson(context())->address(), QStringLiteral("others"));
    ASSERT_TRUE(context()->save());
    EXPECT_EQ(WCMKStore::fetch(context(), QStringLiteral("EmailPerson"), QStringLiteral("address == %@"),
                               {QStringLiteral("others")})
                  .size(),
              1);
    const auto found = WCMKStore::fetch(context(), QStringLiteral("EmailPerson"), QStringLiteral("address == %@"),
                                        {QStringLiteral("ann.lee@example.org")});
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(counts(found.first()), std::pair(2, 1));
}

// The metadata file of each kind, compared with the dictionary it must hold.
TEST_F(CoreRecord, MetadataFilesOfEachKind)
{
    const QDateTime when = QDateTime(QDate(2024, 3, 1), QTime(10, 0), Qt::UTC);
    auto make = [&](const QString &entity, const QVariantMap &values) {
        auto *record = insert<WCMKCoreRecord>(entity);
        record->setUniqueId(QStringLiteral("ID-") + entity);
        record->setValueForKey(when, QStringLiteral("creationDate"));
        record->setValueForKey(when, QStringLiteral("date"));
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            record->setValueForKey(it.value(), it.key());
        return record;
    };
    auto *file = context()->insertNewObjectForEntityForName(QStringLiteral("File"));
    file->setValueForKey(QStringLiteral("/tmp/x/scan.pdf"), QStringLiteral("path"));
    QList<WCMKCoreRecord *> records{
        make(QStringLiteral("Call"), {{"duration", 60}, {"phoneNumber", "0102"}, {"direction", 1}, {"subject", "Hello"}}),
        make(QStringLiteral("Chat"), {{"duration", 30}, {"type", 2}, {"comment", "note"}}),
        make(QStringLiteral("Document"), {{"title", "Letter"}, {"files", QVariantList{WCMKStore::objectVariant(file)}}}),
        make(QStringLiteral("Fax"), {{"direction", 1}, {"receptionPhoneNumber", "999"}, {"title", "T"}}),
        make(QStringLiteral("Sms"), {{"content", "hi"}}),
    };
    records.first()->setSender(person(QStringLiteral("B:ABPerson")));
    ASSERT_TRUE(context()->save());
    const QVariantMap common{{"creationDate", when}, {"date", when}};
    const QHash<QString, QVariantMap> expected{
        {"Call", {{"uniqueId", "ID-Call"}, {"subject", "Hello"}, {"duration", 60.0}, {"direction", 1}, {"CommunicationType", "Call"},
                  {"relatedPeopleUniqueIds", QVariantList{"B:ABPerson"}}, {"deviceType", 0}, {"phoneNumber", "0102"},
                  {"mode", 0}, {"end", when.addSecs(60)}}},
        {"Chat", {{"uniqueId", "ID-Chat"}, {"duration", 30.0}, {"direction", 0}, {"CommunicationType", "Chat"},
                  {"relatedPeopleUniqueIds", QVariantList{}}, {"comment", "note"}, {"type", 2}, {"end", when.addSecs(30)}}},
        {"Document", {{"uniqueId", "ID-Document"}, {"duration", 0.0}, {"direction", 0}, {"CommunicationType", "Document"},
                      {"relatedPeopleUniqueIds", QVariantList{}}, {"title", "Letter"},
                      {"files_path_lastPathComponent", QVariantList{"scan.pdf"}}}},
        {"Fax", {{"uniqueId", "ID-Fax"}, {"duration", 0.0}, {"direction", 1}, {"CommunicationType", "Fax"},
                 {"relatedPeopleUniqueIds", QVariantList{}}, {"title", "T"}, {"phoneNumber", "999"}, {"type", 0}}},
        {"Sms", {{"uniqueId", "ID-Sms"}, {"duration", 0.0}, {"direction", 0}, {"CommunicationType", "Sms"},
                 {"relatedPeopleUniqueIds", QVariantList{}}}},
    };
    for (WCMKCoreRecord *record : records)
        WCMKRecordManager::managerForSource(QStringLiteral("WCMKCore") + record->entity()->name())->storeRecord(record, false);
    WCMKSpotlightQueue::shared().waitUntilIdle();
    for (WCMKCoreRecord *record : records) {
        const QString kind = record->entity()->name();
        SCOPED_TRACE(kind.toStdString());
        const QString path = record->metadataFilePath();
        ASSERT_TRUE(path.startsWith(WCMKCoreRecord::metadataDirectoryPath() + QLatin1Char('/') + record->metadataFolderName()));
        QVariantMap onDisk = platform::PropertyList::readFile(path).toMap();
        ASSERT_FALSE(onDisk.isEmpty()) << qPrintable(path);
        EXPECT_TRUE(onDisk.take(QStringLiteral("modificationDate")).toDateTime().isValid());
        QVariantMap want = expected.value(kind);
        want.insert(common);
        for (auto it = want.cbegin(); it != want.cend(); ++it)
            EXPECT_EQ(onDisk.value(it.key()).toString(), it.value().toString()) << qPrintable(it.key());
        EXPECT_EQ(QStringList(onDisk.keys()), QStringList(want.keys()));
    }
    // Saving a deletion removes the file.
    const QString smsPath = records.last()->metadataFilePath();
    ASSERT_TRUE(QFile::exists(smsPath));
    context()->deleteObject(records.last());
    ASSERT_TRUE(context()->save());
    WCMKSpotlightQueue::shared().waitUntilIdle();
    EXPECT_FALSE(QFile::exists(smsPath));
}

TEST_F(CoreRecord, MetadataPathsOfOutsideIdsStayInTheirFolder)
{
    auto *call = insert<WCMKCoreCall>(QStringLiteral("Call"));
    call->setUniqueId(QStringLiteral("../../escape"));
    const QString path = call->metadataFilePath();
    EXPECT_TRUE(path.startsWith(WCMKCoreRecord::metadataDirectoryPath() + QStringLiteral("/Calls/")));
    EXPECT_FALSE(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1).startsWith(QLatin1Char('.')));
    // The writer refuses anything outside the metadata folder.
    EXPECT_FALSE(WCMKSpotlightQueue::performItem({true, dir.filePath(QStringLiteral("outside.plist")), QVariantMap{}}));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("outside.plist"))));
}

// An item whose dictionary has no property-list form is logged with its
// path and metadata, writes nothing, and the writer goes on with the next.
TEST_F(CoreRecord, MetadataWriterLogsAFailedItemAndGoesOn)
{
    const QString folder = WCMKCoreRecord::metadataDirectoryPath() + QStringLiteral("/Calls");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString bad = folder + QStringLiteral("/bad.nv4call");
    const QString good = folder + QStringLiteral("/good.nv4call");
    const QVariantMap unwritable{{QStringLiteral("where"), QVariant::fromValue(QPoint(1, 2))}};
    {
        LogCapture log;
        EXPECT_FALSE(WCMKSpotlightQueue::performItem({true, bad, unwritable}));
        EXPECT_TRUE(log.contains(QStringLiteral("error when propertizing metadata for communication destinated to path:%1 "
                                                "with metadata:").arg(bad)));
        EXPECT_TRUE(log.contains(QStringLiteral("where")));
        EXPECT_TRUE(log.contains(QStringLiteral("error when writing metadata for for communication destinated to path:%1")
                                     .arg(bad)));
    }
    WCMKSpotlightQueue::shared().enqueueWrite(bad, unwritable);
    WCMKSpotlightQueue::shared().enqueueWrite(good, {{QStringLiteral("subject"), QStringLiteral("Hi")}});
    WCMKSpotlightQueue::shared().waitUntilIdle();
    EXPECT_FALSE(QFile::exists(bad));
    EXPECT_EQ(platform::PropertyList::readFile(good).toMap().value(QStringLiteral("subject")).toString(),
              QStringLiteral("Hi"));
}

// Observers of the people of a record hear of a new sender or recipient;
// those of its project step description hear of every stamped change.
TEST_F(CoreRecord, DependentKeysAreAnnouncedWithTheKeysTheyFollow)
{
    EXPECT_EQ(WCMKCoreRecord::keyPathsForValuesAffectingValueForKey(QStringLiteral("relatedPeopleUniqueIds")),
              (QSet<QString>{QStringLiteral("sender"), QStringLiteral("recipients")}));
    EXPECT_EQ(WCMKCoreRecord::keyPathsForValuesAffectingValueForKey(QStringLiteral("stepdescription")),
              QSet<QString>{QStringLiteral("modificationDate")});
    EXPECT_TRUE(WCMKCoreRecord::keyPathsForValuesAffectingValueForKey(QStringLiteral("subject")).isEmpty());

    auto *call = insert<WCMKCoreCall>(QStringLiteral("Call"));
    QStringList heard;
    QObject::connect(call, &platform::ManagedObject::valueChanged, [&](const QString &key) { heard << key; });
    call->setSender(person(QStringLiteral("A:ABPerson")));
    EXPECT_TRUE(heard.contains(QStringLiteral("relatedPeople")));
    EXPECT_TRUE(heard.contains(QStringLiteral("relatedPeopleUniqueIds")));
    EXPECT_EQ(call->valueForKey(QStringLiteral("relatedPeopleUniqueIds")).toStringList(), QStringList{QStringLiteral("A:ABPerson")});

    heard.clear();
    call->setObjects({person(QStringLiteral("B:ABPerson"))}, QStringLiteral("recipients"));
    EXPECT_TRUE(heard.contains(QStringLiteral("relatedPeopleUniqueIds")));
    EXPECT_FALSE(heard.contains(QStringLiteral("stepdescription")));

    heard.clear();
    ASSERT_TRUE(call->beginTransaction());
    call->setValueForProperty(QStringLiteral("a"), kWCMKSubjectProperty);
    EXPECT_FALSE(heard.contains(QStringLiteral("stepdescription")));
    call->endTransaction();
    EXPECT_EQ(heard.count(QStringLiteral("stepdescription")), 1);
    EXPECT_FALSE(heard.contains(QStringLiteral("relatedPeople")));
}

TEST_F(CoreRecord, APrimaryCategoryIsSetFromACategoryObject)
{
    auto *call = insert<WCMKCoreCall>(QStringLiteral("Call"));
    call->setPrimaryCategory(QVariant());
    EXPECT_TRUE(call->primaryCategoryId().isEmpty());
    call->setPrimaryCategory(QVariantMap{{QStringLiteral("uniqueId"), QStringLiteral("c9")},
                                         {QStringLiteral("name"), QStringLiteral("Work")}});
    EXPECT_EQ(call->primaryCategoryId(), QStringLiteral("c9"));
    EXPECT_EQ(call->categoryIds(), QSet<QString>{QStringLiteral("c9")});
    // "No Category" clears both.
    call->setPrimaryCategory(QVariantMap{{QStringLiteral("uniqueId"), QStringLiteral("0")}});
    EXPECT_TRUE(call->primaryCategoryId().isEmpty());
    EXPECT_TRUE(call->categoryIds().isEmpty());
}

// Removing a value by its property name: the unique id stays; a stored
// value is cleared and those that follow it (the summary) are told; a
// to-one relationship is cleared as such. Each removal outside a
// transaction stamps the record once.
TEST_F(CoreRecord, RemovingAValueByItsPropertyClearsItAndStampsTheRecord)
{
    const QDateTime long_ago = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
    auto *call = insert<WCMKCoreCall>(QStringLiteral("Call"));
    call->setPhoneNumber(QStringLiteral("0102"));
    auto *email = insert<WCMKCoreRecord>(QStringLiteral("Email"));
    email->setSender(insert<platform::ManagedObject>(QStringLiteral("EmailPerson")));
    ASSERT_TRUE(email->sender());

    struct Case
    {
        WCMKCoreRecord *record;
        const char *property;
        std::function<bool()> removed;
        const char *announced; // a following key that must be told, or none
    };
    const QString callId = call->uniqueId();
    const QList<Case> cases{
        {call, "UID", [&] { return call->uniqueId() == callId; }, nullptr},
        {call, "CALL-PHONE-NUMBER", [&] { return !call->valueForKey(QStringLiteral("phoneNumber")).isValid(); },
         "summary"},
        {email, "EMAIL-SENDER", [&] { return email->sender() == nullptr; }, "relatedPeople"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.property);
        c.record->setPrimitiveValueForKey(long_ago, QStringLiteral("modificationDate"));
        QStringList heard;
        const auto connection = QObject::connect(c.record, &platform::ManagedObject::valueChanged,
                                                 [&](const QString &key) { heard << key; });
        c.record->removeValueForProperty(QString::fromLatin1(c.property));
        QObject::disconnect(connection);
        EXPECT_TRUE(c.removed());
        EXPECT_GT(c.record->modificationDate(), long_ago);
        if (c.announced)
            EXPECT_TRUE(heard.contains(QString::fromLatin1(c.announced))) << heard.join(u' ').toStdString();
    }

    // Inside a transaction the removal waits for its end to stamp.
    call->setPrimitiveValueForKey(long_ago, QStringLiteral("modificationDate"));
    ASSERT_TRUE(call->beginTransaction());
    call->removeValueForProperty(kWCMKCommentProperty);
    EXPECT_EQ(call->modificationDate(), long_ago);
    EXPECT_TRUE(call->isInTransaction());
    call->endTransaction();
    EXPECT_GT(call->modificationDate(), long_ago);
}

// The mirror rows: an id with a row reuses it, a new id gets exactly one
// row and the rows are saved; the primary category is one of those linked
// and follows removals; "0" ("No Category") empties the categories, and
// keeps the primary id when added, clears it when made primary. Projects
// add to those already linked.
TEST_F(CoreRecord, CategoryAndProjectIdsKeepTheirMirrorRowsAndThePrimaryCategory)
{
    const auto rowsOf = [this](const char *entity) {
        return context()->executeFetchRequest(platform::FetchRequest(QString::fromLatin1(entity))).size();
    };
    auto *first = insert<WCMKCoreCall>(QStringLiteral("Call"));
    first->setCategoryIds({QStringLiteral("c1")});
    ASSERT_TRUE(context()->save());
    ASSERT_EQ(rowsOf("Category"), 1);

    auto *call = insert<WCMKCoreCall>(QStringLiteral("Call"));
    call->setCategoryIds({QStringLiteral("c1"), QStringLiteral("c2")});
    EXPECT_EQ(rowsOf("Category"), 2);
    for (platform::ManagedObject *inserted : context()->insertedObjects())
        EXPECT_NE(inserted->entity()->name(), QStringLiteral("Category")) << "the new row is saved";
    EXPECT_EQ(call->categoryIds(), (QSet<QString>{QStringLiteral("c1"), QStringLiteral("c2")}));
    const QString primary = call->primaryCategoryId();
    EXPECT_TRUE(call->categoryIds().contains(primary));

    call->removeCategoriesIds({primary});
    const QSet<QString> left = QSet<QString>{QStringLiteral("c1"), QStringLiteral("c2")} - QSet<QString>{primary};
    EXPECT_EQ(call->categoryIds(), left);
    EXPECT_EQ(call->primaryCategoryId(), *left.cbegin()) << "the remaining one becomes primary";
    call->removeCategoriesIds(left);
    EXPECT_TRUE(call->categoryIds().isEmpty());
    EXPECT_TRUE(call->primaryCategoryId().isEmpty()) << "removing the last leaves no primary";

    call->setCategoryIds({QStringLiteral("c1")});
    call->addCategoriesIds({QStringLiteral("c2"), QStringLiteral("0")});
    EXPECT_TRUE(call->categoryIds().isEmpty());
    EXPECT_EQ(call->primaryCategoryId(), QStringLiteral("c1")) << "adding \"0\" keeps the primary id";
    call->setCategoryIds({QStringLiteral("c2")});
    call->setPrimaryCategoryId(QStringLiteral("0"));
    EXPECT_TRUE(call->categoryIds().isEmpty());
    EXPECT_TRUE(call->primaryCategoryId().isEmpty());

    call->addProjectsIds({QStringLiteral("p1")});
    call->addProjectsIds({QStringLiteral("p2")});
    EXPECT_EQ(call->projectIds(), (QSet<QString>{QStringLiteral("p1"), QStringLiteral("p2")}));
    EXPECT_EQ(rowsOf("Project"), 2);
    call->removeProjectsIds({QStringLiteral("p1")});
    EXPECT_EQ(call->projectIds(), QSet<QString>{QStringLiteral("p2")});
    EXPECT_EQ(rowsOf("Project"), 2) << "mirror rows stay for other records";
}

// Keys found in the context sort before keys that are not; found records
// go by date, then by unique id; two keys not found are the same.
TEST_F(CoreRecord, SortingKeysPutsThoseWithARecordFirst)
{
    auto *early = insert<WCMKCoreCall>(QStringLiteral("Call"));
    auto *late = insert<WCMKCoreCall>(QStringLiteral("Call"));
    late->setValueForProperty(early->date().addSecs(60), kWCMKDateProperty);
    const QHash<QString, WCMKCoreRecord *> records{{QStringLiteral("e"), early}, {QStringLiteral("l"), late}};
    const struct
    {
        const char *a, *b;
        int expected;
    } cases[] = {
        {"e", "l", -1}, {"l", "e", 1}, {"e", "e", 0}, {"e", "x", -1}, {"x", "l", 1}, {"x", "y", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WCMKCoreRecordCompareUsingUID(QString::fromLatin1(c.a), QString::fromLatin1(c.b), records), c.expected)
            << c.a << " " << c.b;
}

// The mirror rows of categories and projects cannot be read: the user is
// told, and the record and the store stay as they were (no second row for
// an id that may have one already), for each of the two tables.
TEST_F(CoreRecord, UnreadableMirrorRowsAreToldAndChangeNothing)
{
    auto *call = insert<WCMKCoreCall>(QStringLiteral("Call"));
    ASSERT_TRUE(context()->save());
    dropStoreTables("DROP TABLE \"t_Category\"; DROP TABLE \"t_Project\"");

    struct Case
    {
        std::function<void()> change;
        const char *logged;
    };
    const QList<Case> cases{
        {[&] { call->setCategoryIds({QStringLiteral("c1")}); }, "WCMKCoreCall,setCategoryIds: error during category caching:"},
        {[&] { call->addCategoriesIds({QStringLiteral("c2")}); }, "WCMKCoreCall,setCategoryIds: error during category caching:"},
        {[&] { call->addProjectsIds({QStringLiteral("p1")}); }, "WCMKCoreCall,setProjectIds: error during project caching:"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.logged);
        LogCapture log;
        EXPECT_EQ(alertsOf(c.change).size(), 1);
        EXPECT_TRUE(log.contains(QString::fromLatin1(c.logged)));
        EXPECT_TRUE(call->categoryIds().isEmpty());
        EXPECT_TRUE(call->projectIds().isEmpty());
        EXPECT_TRUE(call->primaryCategoryId().isEmpty());
        EXPECT_TRUE(context()->insertedObjects().isEmpty());
    }
}

} // namespace

namespace {

struct SummaryFollowsCase
{
    const char *entity;
    const char *key;
    QVariant value;
    bool announcesSummary;
};

// Lists show a record's summary: a change of a value it is made of must
// tell them, and of other values must not.
TEST_F(CoreRecord, SummaryIsAnnouncedWhenAValueItIsMadeOfChanges)
{
    const QList<SummaryFollowsCase> cases{
        {"Call", "phoneNumber", QStringLiteral("0102"), true},
        {"Call", "duration", 12.0, true},
        {"Call", "subject", QStringLiteral("s"), true},
        {"Call", "deviceName", QStringLiteral("desk"), false},
        {"Chat", "type", 2, true},
        {"Chat", "comment", QStringLiteral("c"), false},
        {"Document", "title", QStringLiteral("t"), true},
        {"Document", "comment", QStringLiteral("c"), false},
        {"Fax", "receptionPhoneNumber", QStringLiteral("1"), true},
        {"Fax", "sendingPhoneNumber", QStringLiteral("2"), true},
        {"Fax", "deviceName", QStringLiteral("d"), false},
        {"Sms", "content", QStringLiteral("hi"), true},
        {"Sms", "subject", QStringLiteral("s"), false},
        {"Email", "subject", QStringLiteral("s"), false},
    };
    for (const SummaryFollowsCase &c : cases) {
        SCOPED_TRACE(std::string(c.entity) + " " + c.key);
        auto *record = insert<WCMKCoreRecord>(QString::fromLatin1(c.entity));
        ASSERT_TRUE(record);
        EXPECT_EQ(record->keyPathsAffectingValueForKey(QStringLiteral("summary")).contains(QString::fromLatin1(c.key)),
                  c.announcesSummary);
        QStringList heard;
        QObject::connect(record, &platform::ManagedObject::valueChanged, [&](const QString &key) { heard << key; });
        record->setValueForKey(c.value, QString::fromLatin1(c.key));
        EXPECT_EQ(heard.contains(QStringLiteral("summary")), c.announcesSummary) << heard.join(u' ').toStdString();
    }
    // The record's own dependencies stay as they were.
    auto *call = insert<WCMKCoreCall>(QStringLiteral("Call"));
    EXPECT_EQ(call->keyPathsAffectingValueForKey(QStringLiteral("stepdescription")),
              QSet<QString>{QStringLiteral("modificationDate")});
}

// The parts of the summaries, each from its format in the strings table.
TEST_F(CoreRecord, SummaryPartsOfEachKind)
{
    auto *call = insert<WCMKCoreCall>(QStringLiteral("Call"));
    call->setPhoneNumber(QStringLiteral("0102"));
    call->setValueForProperty(3725, kWCMKCallDurationProperty);
    auto *chat = insert<WCMKCoreChat>(QStringLiteral("Chat"));
    chat->setValueForProperty(2, kWCMKChatTypeProperty);
    chat->setValueForProperty(3725, kWCMKChatDurationProperty);
    auto *fax = insert<WCMKCoreFax>(QStringLiteral("Fax"));
    fax->setDirection(1);
    fax->setPhoneNumber(QStringLiteral("33"));
    fax->setValueForProperty(QStringLiteral("Order"), kWCMKSubjectProperty);
    auto *sms = insert<WCMKCoreSms>(QStringLiteral("Sms"));
    sms->setPhoneNumber(QStringLiteral("06"));
    auto *email = insert<WCMKCoreEmail>(QStringLiteral("Email"));
    auto *from = context()->insertNewObject<WCMKCoreEmailPerson>(QStringLiteral("EmailPerson"));
    from->setValueForKey(QStringLiteral("a@x.org"), QStringLiteral("address"));
    email->setSender(from);
    auto *empty = insert<WCMKCoreEmail>(QStringLiteral("Email"));
    empty->setInvitStatus(QStringLiteral("REQUEST"));

    const QList<std::pair<QString, QString>> cases{
        {call->secondPartSummary(), QStringLiteral("0102 - 01:02:05")},
        {call->subPartSummary(), QStringLiteral("No Comment")},
        {chat->secondPartSummary(), QStringLiteral("Video - 01:02")},
        {chat->mainPartSummary(), QStringLiteral("No Subject")},
        {fax->mainPartSummary(), QStringLiteral("33 - Order")},
        {fax->secondPartSummary(), QStringLiteral("No Title")},
        {sms->secondPartSummary(), QStringLiteral("06")},
        {sms->subPartSummary(), QStringLiteral("No Content")},
        {email->subPartSummary(), QStringLiteral("From: a@x.org\nTo: ")},
        {email->summary(), QStringLiteral("No Subject")},
        {empty->secondPartSummary(), QStringLiteral("REQUEST")},
        {email->secondPartSummary(), QString()},
    };
    for (qsizetype i = 0; i < cases.size(); ++i)
        EXPECT_EQ(cases[i].first, cases[i].second) << "case " << i;
    EXPECT_FALSE(email->secondPartSummary().isNull()); // an empty text, not none
}

// The summary lists: the main, second and sub parts in that order, the
// short one without the sub part; an e-mail's empty second part (no
// invitation) is a part, not the end of the list.
TEST_F(CoreRecord, SummaryListsHoldThePartsInOrder)
{
    auto *call = insert<WCMKCoreCall>(QStringLiteral("Call"));
    call->setValueForProperty(QStringLiteral("Quote"), kWCMKSubjectProperty);
    call->setPhoneNumber(QStringLiteral("0102"));
    auto *email = insert<WCMKCoreEmail>(QStringLiteral("Email"));

    const QStringList callParts{QStringLiteral("Quote"), call->secondPartSummary(), QStringLiteral("No Comment")};
    EXPECT_EQ(call->longSummary(), callParts);
    EXPECT_EQ(call->shortSummary(), callParts.first(2));
    const QStringList emailParts{QStringLiteral("No Subject"), QString(), email->subPartSummary()};
    EXPECT_EQ(email->longSummary(), emailParts);
    EXPECT_EQ(email->shortSummary(), emailParts.first(2));
}

// The kind accessors are the values of the property names.
TEST_F(CoreRecord, KindAccessorsAreThePropertyValues)
{
    auto *call = insert<WCMKCoreCall>(QStringLiteral("Call"));
    call->setMode(7);
    call->setDeviceType(4);
    call->setDeviceName(QStringLiteral("desk"));
    EXPECT_EQ(call->valueForProperty(kWCMKCallModeProperty).toInt(), 7);
    EXPECT_EQ(call->valueForProperty(kWCMKCallDeviceTypeProperty).toInt(), 4);
    EXPECT_EQ(call->valueForProperty(kWCMKCallDeviceNameProperty).toString(), QStringLiteral("desk"));

    auto *sms = insert<WCMKCoreSms>(QStringLiteral("Sms"));
    sms->setType(1);
    sms->setDeviceType(2);
    sms->setDeviceName(QStringLiteral("pocket"));
    sms->setContent(QStringLiteral("on my way"));
    EXPECT_EQ(sms->valueForProperty(kWCMKSmsTypeProperty).toInt(), 1);
    EXPECT_EQ(sms->valueForProperty(kWCMKSmsDeviceTypeProperty).toInt(), 2);
    EXPECT_EQ(sms->valueForProperty(kWCMKSmsDeviceNameProperty).toString(), QStringLiteral("pocket"));
    EXPECT_EQ(sms->valueForProperty(kWCMKSmsContentProperty).toString(), QStringLiteral("on my way"));

    auto *email = insert<WCMKCoreEmail>(QStringLiteral("Email"));
    const QDateTime sent = QDateTime::fromSecsSinceEpoch(1000, Qt::UTC);
    email->setSendingDate(sent);
    email->setReceptionDate(sent.addSecs(60));
    email->setAccountPath(QStringLiteral("~/Mail/IMAP-a"));
    email->setInvitStatus(QStringLiteral("REPLY"));
    EXPECT_EQ(email->valueForProperty(kWCMKEmailSendingDateProperty).toDateTime(), sent);
    EXPECT_EQ(email->valueForProperty(kWCMKEmailReceptionDateProperty).toDateTime(), sent.addSecs(60));
    EXPECT_EQ(email->valueForProperty(kWCMKEmailAccountPathProperty).toString(), QStringLiteral("~/Mail/IMAP-a"));
    EXPECT_EQ(email->valueForProperty(kWCMKEmailInvitStatusProperty).toString(), QStringLiteral("REPLY"));
    email->setInvitStatus({});
    EXPECT_FALSE(email->valueForProperty(kWCMKEmailInvitStatusProperty).isValid());
}

TEST_F(CoreRecord, AnEmailTakesTheUniqueIdItIsInsertedWith)
{
    WCMKCoreEmail *named = WCMKCoreEmail::insertNewEmail(context(), QStringLiteral("123"));
    ASSERT_TRUE(named);
    EXPECT_EQ(named->uniqueId(), QStringLiteral("123"));
    EXPECT_TRUE(named->creationDate().isValid());
    WCMKCoreEmail *fresh = WCMKCoreEmail::insertNewEmail(context());
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->uniqueId().size(), 36);
    EXPECT_EQ(WCMKCoreEmail::insertNewEmail(nullptr, QStringLiteral("1")), nullptr);
}

// Setting the people of a record by ids is refused, naming the class and
// the source of the class that refuses it.
TEST_F(CoreRecord, RelatedPeopleByIdsIsRefusedNamingTheSource)
{
    const QList<std::pair<const char *, const char *>> cases{
        {"Call", "WexaComKit/CoreRecord/WCMKCoreCall)"},
        {"Sms", "WexaComKit/CoreRecord/WCMKCoreRecord)"},
    };
    for (const auto &[entity, source] : cases) {
        SCOPED_TRACE(entity);
        auto *record = insert<WCMKCoreRecord>(QString::fromLatin1(entity));
        try {
            record->setValueForProperty(QStringList{QStringLiteral("x")}, kWCMKRelatedPeopleProperty);
            ADD_FAILURE() << "accepted";
        } catch (const std::logic_error &error) {
            const QString text = QString::fromUtf8(error.what());
            EXPECT_TRUE(text.startsWith(QStringLiteral("WCMKCore"))) << error.what();
            EXPECT_TRUE(text.endsWith(QString::fromLatin1(source))) << error.what();
        }
        EXPECT_TRUE(record->relatedPeople().isEmpty());
    }
}

} // namespace

namespace {

// The start, end and "internationalized" values of older call records are
// accepted and dropped: nothing is stored, none is answered, and neither
// setting nor removing them stamps the call.
TEST_F(CoreRecord, ACallDropsTheValuesItIgnores)
{
    const QDateTime longAgo = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
    auto *call = insert<WCMKCoreCall>(QStringLiteral("Call"));
    const QList<std::pair<QString, QVariant>> cases{
        {kWCMKCallStartCommunicationDateProperty, longAgo.addDays(2)},
        {kWCMKCallEndCommunicationDateProperty, longAgo.addDays(3)},
        {kWCMKCallIsInternationalizedProperty, true},
    };
    for (const auto &[property, value] : cases) {
        SCOPED_TRACE(property.toStdString());
        call->setPrimitiveValueForKey(longAgo, QStringLiteral("modificationDate"));
        LogCapture log;
        call->setValueForProperty(value, property);
        EXPECT_FALSE(call->valueForProperty(property).isValid());
        call->removeValueForProperty(property);
        EXPECT_EQ(call->modificationDate(), longAgo);
        EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join(u'\n').toStdString();
    }
    // Any other value is still stored and stamped.
    call->setValueForProperty(QStringLiteral("desk"), kWCMKCallDeviceNameProperty);
    EXPECT_EQ(call->deviceName(), QStringLiteral("desk"));
    EXPECT_GT(call->modificationDate(), longAgo);
}

// A document's date is the sending date when it went out, the reception
// date when it came in, and the stored date when that one is missing.
TEST_F(CoreRecord, ADocumentsDateFollowsItsDirection)
{
    const QDateTime stored(QDate(2024, 3, 1), QTime(10, 0), QTimeZone::utc());
    const QDateTime sent = stored.addDays(1), received = stored.addDays(2);
    struct Case
    {
        const char *entity;
        int direction;
        bool withSending, withReception;
        QDateTime expected;
    };
    const QList<Case> cases{
        {"Document", 1, false, true, stored},
        {"Document", 1, true, true, sent},
        {"Document", 0, true, true, received},
        {"Document", 0, true, false, stored},
        {"Fax", 1, true, true, sent},
        {"Fax", 0, false, true, received},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.entity) + " direction " + std::to_string(c.direction)
                     + (c.withSending ? " sent" : "") + (c.withReception ? " received" : ""));
        auto *document = insert<WCMKCoreDocument>(QString::fromLatin1(c.entity));
        ASSERT_TRUE(document);
        document->setValueForKey(stored, QStringLiteral("date"));
        document->setDirection(c.direction);
        if (c.withSending)
            document->setValueForProperty(sent, kWCMKDocumentSendingDateProperty);
        if (c.withReception)
            document->setValueForProperty(received, kWCMKDocumentReceptionDateProperty);
        EXPECT_EQ(document->date(), c.expected);
        EXPECT_EQ(document->valueForProperty(kWCMKDateProperty).toDateTime(), c.expected);
    }
}

TEST_F(CoreRecord, AMessageIdIsKeptBetweenAngleBrackets)
{
    const QList<std::pair<const char *, const char *>> cases{
        {"x1", "<x1>"},
        {"<x1@example.org>", "<x1@example.org>"},
        {"<open", "<open"},
        {"closed>", "closed>"},
    };
    auto *email = insert<WCMKCoreEmail>(QStringLiteral("Email"));
    for (const auto &[given, stored] : cases) {
        SCOPED_TRACE(given);
        email->setMessageID(QString::fromLatin1(given));
        EXPECT_EQ(email->comment(), QString::fromLatin1(stored));
        EXPECT_EQ(email->messageID(), QString::fromLatin1(stored));
    }
}

// What each kind offers to the list's open and quick-look commands: an
// e-mail always, a call or a text message with a represented file, a chat
// whose transcript is on disk, documents and faxes always.
TEST_F(CoreRecord, WhatEachKindOffersToOpenAndToQuickLook)
{
    const QString present = writeTestFile(dir, QStringLiteral("present.ichat"), "x");
    const QString missing = dir.filePath(QStringLiteral("missing.ichat"));
    auto chatWith = [&](const QString &path) {
        auto *chat = insert<WCMKCoreChat>(QStringLiteral("Chat"));
        platform::ManagedObject *file = context()->insertNewObjectForEntityForName(QStringLiteral("File"));
        file->setValueForKey(path, QStringLiteral("path"));
        chat->setLogFile(file);
        return chat;
    };
    auto withFile = [&](const char *entity, const QString &path) {
        auto *record = insert<WCMKCoreRecord>(QString::fromLatin1(entity));
        record->setRepresentedFilePath(path);
        return record;
    };
    struct Case
    {
        const char *what;
        WCMKCoreRecord *record;
        bool openable, quickLookable;
        QString quickLook;
    };
    const QList<Case> cases{
        {"e-mail with its file", withFile("Email", present), true, true, present},
        {"e-mail whose file is gone", withFile("Email", missing), true, true, {}},
        {"e-mail without file", withFile("Email", {}), true, true, {}},
        {"call with a file", withFile("Call", missing), true, false, {}},
        {"call without file", withFile("Call", {}), false, false, {}},
        {"chat with its transcript", chatWith(present), true, true, present},
        {"chat whose transcript is gone", chatWith(missing), false, false, {}},
        {"chat without transcript", insert<WCMKCoreRecord>(QStringLiteral("Chat")), false, false, {}},
        {"document", insert<WCMKCoreRecord>(QStringLiteral("Document")), true, false, {}},
        {"fax", insert<WCMKCoreRecord>(QStringLiteral("Fax")), true, false, {}},
        {"text message with a file", withFile("Sms", missing), true, false, {}},
        {"text message without file", withFile("Sms", {}), false, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.record->isOpenable(), c.openable);
        EXPECT_EQ(c.record->isQuickLookable(), c.quickLookable);
        EXPECT_EQ(c.record->quickLookURL(), c.quickLook.isEmpty() ? QUrl() : QUrl::fromLocalFile(c.quickLook));
    }
    // An e-mail keeps no note of its own and is not edited; other kinds are.
    auto *email = insert<WCMKCoreEmail>(QStringLiteral("Email"));
    email->setMessageID(QStringLiteral("id@example.org"));
    auto *call = insert<WCMKCoreCall>(QStringLiteral("Call"));
    call->setValueForProperty(QStringLiteral("later"), kWCMKCommentProperty);
    EXPECT_FALSE(email->hasNote());
    EXPECT_FALSE(email->isEditable());
    EXPECT_TRUE(email->isEmailMessage());
    EXPECT_TRUE(call->hasNote());
    EXPECT_TRUE(call->isEditable());
    EXPECT_FALSE(call->isEmailMessage());
}

// The flat text searched by the lists: the record's own lines, then the
// values of its kind, each present one on a line.
TEST_F(CoreRecord, FlatTextsAddTheValuesOfTheirKind)
{
    auto *call = insert<WCMKCoreCall>(QStringLiteral("Call"));
    call->setDeviceName(QStringLiteral("desk"));
    call->setPhoneNumber(QStringLiteral("0102"));
    auto *document = insert<WCMKCoreDocument>(QStringLiteral("Document"));
    document->setValueForKey(QStringLiteral("Lyon"), QStringLiteral("sendingLocation"));
    document->setValueForProperty(QStringLiteral("Lease"), kWCMKDocumentTitleProperty);
    auto *fax = insert<WCMKCoreFax>(QStringLiteral("Fax"));
    fax->setDirection(1);
    fax->setValueForProperty(QStringLiteral("Order"), kWCMKDocumentTitleProperty);
    fax->setValueForProperty(QStringLiteral("office"), kWCMKFaxDeviceNameProperty);
    fax->setValueForProperty(QStringLiteral("111"), kWCMKFaxReceptionPhoneNumberProperty);
    fax->setValueForProperty(QStringLiteral("222"), kWCMKFaxSendingPhoneNumberProperty);
    auto *sms = insert<WCMKCoreSms>(QStringLiteral("Sms"));
    sms->setDeviceName(QStringLiteral("pocket"));
    sms->setContent(QStringLiteral("on my way"));
    auto *chat = insert<WCMKCoreChat>(QStringLiteral("Chat"));
    auto *email = insert<WCMKCoreEmail>(QStringLiteral("Email"));

    const QList<std::pair<WCMKCoreRecord *, QString>> cases{
        {call, call->summary() + QStringLiteral("\ndesk\n0102\n")},
        {document, document->summary() + QStringLiteral("\nLyon\nLease\n")},
        // A fax's title shows after the document's lines and again after its own.
        {fax, fax->summary() + QStringLiteral("\nOrder\noffice\n111\n222\nOrder\n")},
        {sms, sms->summary() + QStringLiteral("\npocket\non my way\n")},
        {chat, chat->summary() + QStringLiteral("\n")},
        {email, email->summary() + QStringLiteral("\n")},
    };
    for (const auto &[record, expected] : cases) {
        SCOPED_TRACE(record->entity()->name().toStdString());
        EXPECT_EQ(record->flatStringRepresentation(), expected);
    }
}

// The metadata of a document names its files and the addresses it was sent
// to; a fax has files but no addresses, and asking for them answers none.
TEST_F(CoreRecord, DocumentsListTheirFilesAndAddressesAndFaxesOnlyTheirFiles)
{
    auto rowsOf = [&](const char *entity, const char *key, const QStringList &values) {
        QVariantList rows;
        for (const QString &value : values) {
            platform::ManagedObject *row = context()->insertNewObjectForEntityForName(QString::fromLatin1(entity));
            row->setValueForKey(value, QString::fromLatin1(key));
            rows << WCMKStore::objectVariant(row);
        }
        return rows;
    };
    auto *document = insert<WCMKCoreDocument>(QStringLiteral("Document"));
    document->setValueForKey(rowsOf("File", "path", {"/tmp/a/offer.pdf", "/tmp/b/plan.png"}), QStringLiteral("files"));
    document->setValueForKey(rowsOf("Address", "address", {"1 Main Street"}), QStringLiteral("recipientAddresses"));
    auto *fax = insert<WCMKCoreFax>(QStringLiteral("Fax"));
    fax->setValueForKey(rowsOf("File", "path", {"/tmp/c/order.tiff"}), QStringLiteral("files"));
    auto *bare = insert<WCMKCoreDocument>(QStringLiteral("Document"));

    auto sorted = [](QVariantList list) {
        QStringList texts;
        for (const QVariant &value : list)
            texts << value.toString();
        texts.sort();
        return texts;
    };
    const QVariantMap ofDocument = document->dictionaryRepresentation();
    EXPECT_EQ(sorted(ofDocument.value(QStringLiteral("files_path_lastPathComponent")).toList()),
              (QStringList{QStringLiteral("offer.pdf"), QStringLiteral("plan.png")}));
    EXPECT_EQ(sorted(ofDocument.value(QStringLiteral("recipientAddresses_address")).toList()),
              QStringList{QStringLiteral("1 Main Street")});

    const QVariantMap ofFax = fax->dictionaryRepresentation();
    EXPECT_EQ(sorted(ofFax.value(QStringLiteral("files_path_lastPathComponent")).toList()),
              QStringList{QStringLiteral("order.tiff")});
    EXPECT_FALSE(ofFax.contains(QStringLiteral("recipientAddresses_address")));
    EXPECT_TRUE(fax->recipientAddresses().isEmpty());

    // Without files or addresses the lists are left out.
    const QVariantMap ofBare = bare->dictionaryRepresentation();
    EXPECT_FALSE(ofBare.contains(QStringLiteral("files_path_lastPathComponent")));
    EXPECT_FALSE(ofBare.contains(QStringLiteral("recipientAddresses_address")));
}

// The mailbox path of an e-mail is the path of its mailbox row: reading and
// setting it by property go to that row.
TEST_F(CoreRecord, AnEmailsMailboxPathIsThatOfItsMailboxRow)
{
    auto *email = insert<WCMKCoreEmail>(QStringLiteral("Email"));
    EXPECT_FALSE(email->valueForProperty(kWCMKEmailMailboxPathProperty).isValid());
    email->setValueForProperty(QStringLiteral("~/Mail/Lost.mbox"), kWCMKEmailMailboxPathProperty);
    EXPECT_TRUE(email->mailboxPath().isEmpty()) << "no mailbox row is made";

    platform::ManagedObject *mailbox = context()->insertNewObjectForEntityForName(QStringLiteral("Mailbox"));
    mailbox->setValueForKey(QStringLiteral("~/Mail/Inbox.mbox"), QStringLiteral("path"));
    email->setObjectForKey(mailbox, QStringLiteral("mailbox"));
    EXPECT_EQ(email->valueForProperty(kWCMKEmailMailboxPathProperty).toString(), QStringLiteral("~/Mail/Inbox.mbox"));
    email->setValueForProperty(QStringLiteral("~/Mail/Kept.mbox"), kWCMKEmailMailboxPathProperty);
    EXPECT_EQ(mailbox->valueForKey(QStringLiteral("path")).toString(), QStringLiteral("~/Mail/Kept.mbox"));
}

} // namespace

namespace {

// The people of a call: the sender and the recipients are its related people
// (once each); the recipients' names are sorted without regard to case, each
// name once, the placeholder of a nameless contact left out, and a record
// whose recipients have no names at all names none.
TEST_F(CoreRecord, RecipientNamesAreSortedOnceEachWithoutNamelessContacts)
{
    const struct
    {
        const char *id;
        const char *name;
    } people[]{{"BOB:ABPerson", "bob"}, {"ANN:ABPerson", "Ann"}, {"CARL:ABPerson", "Carl"},
               {"BOB2:ABPerson", "bob"}, {"NONE:ABPerson", "No Name"}, {"ME:ABPerson", "Me"}};
    for (const auto &p : people)
        contacts->contacts.insert(QString::fromLatin1(p.id), {QString::fromLatin1(p.name), {}, {}});

    auto *call = insert<WCMKCoreCall>(QStringLiteral("Call"));
    EXPECT_TRUE(call->recipientsName().isEmpty());
    EXPECT_TRUE(call->senderName().isEmpty());
    call->setSender(person(QStringLiteral("ME:ABPerson")));
    QList<platform::ManagedObject *> rows;
    for (const char *id : {"BOB:ABPerson", "ANN:ABPerson", "CARL:ABPerson", "BOB2:ABPerson", "NONE:ABPerson"})
        rows << person(QString::fromLatin1(id));
    rows << call->sender(); // the sender among the recipients too
    call->setObjects(rows, QStringLiteral("recipients"));

    EXPECT_EQ(call->senderName(), QStringLiteral("Me"));
    EXPECT_EQ(call->recipientsName(), QStringLiteral("Ann, bob, Carl, Me"));
    EXPECT_EQ(call->relatedPeople().size(), 6);
    EXPECT_EQ(call->relatedPeopleUniqueIds().size(), 6);
    EXPECT_EQ(call->dictionaryRepresentation().value(QStringLiteral("relatedPeopleUniqueIds")).toList().size(), 6);

    call->setObjects({person(QStringLiteral("NONE:ABPerson")), person(QStringLiteral("GONE:ABPerson"))},
                     QStringLiteral("recipients"));
    EXPECT_TRUE(call->recipientsName().isEmpty());
}

// A path inside the home folder is kept with the home folder as "~" and
// answered in full; other paths are kept as they are.
TEST_F(CoreRecord, ARepresentedPathInsideTheHomeFolderIsKeptShort)
{
    const QString home = QDir::homePath();
    const struct
    {
        QString given, stored;
    } cases[]{
        {home + QStringLiteral("/Calls/a.wav"), QStringLiteral("~/Calls/a.wav")},
        {home, QStringLiteral("~")},
        {home + QStringLiteral("x/a.wav"), home + QStringLiteral("x/a.wav")},
        {QStringLiteral("/srv/a.wav"), QStringLiteral("/srv/a.wav")},
    };
    auto *call = insert<WCMKCoreCall>(QStringLiteral("Call"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.given.toStdString());
        call->setValueForProperty(c.given, kWCMKRepresentedFilePathProperty);
        EXPECT_EQ(call->primitiveValueForKey(QStringLiteral("representedFilePath")).toString(), c.stored);
        EXPECT_EQ(call->valueForProperty(kWCMKRepresentedFilePathProperty).toString(), c.given);
    }
}

} // namespace
