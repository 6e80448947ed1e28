#include "ComFixture.h"
#include "WCMKCall.h"
#include "WCMKChat.h"
#include "WCMKConstants.h"
#include "WCMKDocument.h"
#include "WCMKEmail.h"
#include "WCMKFax.h"
#include "WCMKMeeting.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/Paths.h"
#include "platform/testmain/LogCapture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QUuid>

#include <algorithm>

#include <functional>

namespace {

class LegacyRecord : public ::testing::Test
{
protected:
    QString write(const QString &name, const QByteArray &data) { return writeTestFile(dir, name, data); }
    QTemporaryDir dir;
};

struct KindCase
{
    const char *extension;
    std::function<std::unique_ptr<WCMKRecord>()> make;
    std::function<std::unique_ptr<WCMKRecord>(const QString &)> read;
    QString key;
    QVariant value;
};

template <class Kind> KindCase kindCase(const char *extension, const QString &key, const QVariant &value)
{
    return { extension, [] { return std::make_unique<Kind>(); },
        [](const QString &path) -> std::unique_ptr<WCMKRecord> { return WCMKRecord::fromFile<Kind>(path); },
        key, value };
}

TEST_F(LegacyRecord, EachKindRoundTripsThroughItsFile)
{
    const QList<KindCase> cases {
        kindCase<WCMKEmail>(
            "nv4email", kWCMKEmailRecipientsProperty, QStringList { QStringLiteral("a@x.org") }),
        kindCase<WCMKMeeting>("nv4meeting", kWCMKMeetingLocationProperty, QStringLiteral("Room 4")),
        kindCase<WCMKDocument>("nv4document", kWCMKDocumentRecipientsProperty,
            QVariantMap { { QStringLiteral("A:ABPerson"), QStringLiteral("a@x.org") } }),
        kindCase<WCMKFax>("nv4fax", kWCMKFaxDeviceNameProperty, QStringLiteral("Modem")),
        kindCase<WCMKChat>("nv4chat", kWCMKChatTypeProperty, qint64(2)),
        kindCase<WCMKCall>("nv4call", kWCMKCallDurationProperty, qint64(3725)),
    };
    for (const KindCase &c : cases) {
        SCOPED_TRACE(c.extension);
        std::unique_ptr<WCMKRecord> record = c.make();
        ASSERT_TRUE(record->setValueForProperty(c.value, c.key));
        ASSERT_TRUE(record->setValueForProperty(QStringList { QStringLiteral("7") }, kWCMKCategoryProperty));
        for (const platform::PlistFormat format :
            { platform::PlistFormat::Binary, platform::PlistFormat::Xml }) {
            QString error;
            ASSERT_TRUE(record->writeToFile(dir.path(), QStringLiteral("rec"), format, &error))
                << error.toStdString();
            const QString path = dir.filePath(QStringLiteral("rec.") + QLatin1String(c.extension));
            ASSERT_TRUE(QFileInfo::exists(path));
            const std::unique_ptr<WCMKRecord> back = c.read(path);
            ASSERT_TRUE(back);
            EXPECT_EQ(back->fileExtension(), QLatin1String(c.extension));
            EXPECT_EQ(back->uniqueId(), record->uniqueId());
            // A list set as a string list is kept as the property-list array the file holds.
            EXPECT_EQ(back->valueForProperty(c.key), record->valueForProperty(c.key));
            EXPECT_EQ(back->valueForProperty(c.key).toStringList(), c.value.toStringList());
            EXPECT_EQ(back->categoryIds(), QSet<QString> { QStringLiteral("7") });
            if (format == platform::PlistFormat::Binary)
                EXPECT_EQ(back->dictionaryRepresentation(), record->dictionaryRepresentation());
            else // XML dates carry whole seconds.
                EXPECT_EQ(back->dictionaryRepresentation()
                              .value(kWCMKCreationDateProperty)
                              .toDateTime()
                              .toSecsSinceEpoch(),
                    record->dictionaryRepresentation()
                        .value(kWCMKCreationDateProperty)
                        .toDateTime()
                        .toSecsSinceEpoch());
        }
    }
}

TEST_F(LegacyRecord, DatesLongBeforeOrAfter2001AreWrittenBack)
{
    for (const QDateTime &date : {QDateTime(QDate(1900, 1, 1), QTime(0, 0), QTimeZone::utc()),
             QDateTime(QDate(1932, 12, 13), QTime(21, 21, 39), QTimeZone::utc()),
             QDateTime(QDate(2100, 12, 31), QTime(23, 59, 59), QTimeZone::utc())}) {
        SCOPED_TRACE(date.toString(Qt::ISODate).toStdString());
        WCMKCall call;
        ASSERT_TRUE(call.setValueForProperty(date, kWCMKDateProperty));
        ASSERT_TRUE(call.setValueForProperty(date, kWCMKCallStartCommunicationDateProperty));
        for (const platform::PlistFormat format : {platform::PlistFormat::Binary, platform::PlistFormat::Xml}) {
            QString error;
            ASSERT_TRUE(call.writeToFile(dir.path(), QStringLiteral("dated"), format, &error)) << error.toStdString();
            const auto back = WCMKRecord::fromFile<WCMKCall>(dir.filePath(QStringLiteral("dated.nv4call")));
            ASSERT_TRUE(back);
            EXPECT_EQ(back->valueForProperty(kWCMKDateProperty).toDateTime(), date);
            EXPECT_EQ(back->valueForProperty(kWCMKCallStartCommunicationDateProperty).toDateTime(), date);
        }
    }
}

TEST_F(LegacyRecord, MalformedOrOversizedFilesAreRefused)
{
    struct Case
    {
        const char *name;
        QByteArray data;
    };
    const QByteArray array = platform::PropertyList::write(QVariantList { 1, 2 }, platform::PlistFormat::Xml);
    const QByteArray noUid = platform::PropertyList::write(
        QVariantMap { { kWCMKSubjectProperty, QStringLiteral("x") } }, platform::PlistFormat::Xml);
    const QByteArray numberUid = platform::PropertyList::write(
        QVariantMap { { kWCMKUIDProperty, 5 } }, platform::PlistFormat::Binary);
    const QByteArray good = platform::PropertyList::write(
        QVariantMap { { kWCMKUIDProperty, QStringLiteral("U") } }, platform::PlistFormat::Binary);
    QByteArray oversized = platform::PropertyList::write(
        QVariantMap { { kWCMKUIDProperty, QStringLiteral("U") } }, platform::PlistFormat::Xml);
    oversized.append(QByteArray(WCMKRecord::maxFileSize, ' '));
    const QList<Case> cases {
        { "text", QByteArray("not a property list") },
        { "empty", QByteArray() },
        { "array", array },
        { "no-uid", noUid },
        { "number-uid", numberUid },
        { "truncated", good.left(good.size() / 2) },
        { "unclosed", QByteArray("<?xml version=\"1.0\"?><plist><dict><key>UID</key><string>U") },
        { "oversized", oversized },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_FALSE(WCMKRecord::fromFile<WCMKCall>(write(QString::fromLatin1(c.name), c.data), &error));
        EXPECT_FALSE(error.isEmpty());
        // The same bytes in memory are refused alike.
        error.clear();
        EXPECT_FALSE(WCMKRecord::fromData<WCMKCall>(c.data, &error));
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_TRUE(WCMKRecord::fromData<WCMKCall>(good));
    {
        // A file that cannot be read is logged under the kind being read.
        LogCapture log;
        EXPECT_FALSE(WCMKRecord::fromFile<WCMKFax>(dir.filePath(QStringLiteral("missing"))));
        EXPECT_TRUE(log.contains(QStringLiteral("WCMKFax: initWithContentsOfFile: %1 failed!")
                                     .arg(dir.filePath(QStringLiteral("missing")))));
    }
    EXPECT_FALSE(WCMKRecord::fromFile<WCMKCall>(dir.filePath(QStringLiteral("missing"))));
    EXPECT_FALSE(WCMKRecord::fromFile<WCMKCall>(dir.path()));
    EXPECT_TRUE(WCMKRecord::fromFile<WCMKCall>(write(QStringLiteral("good"), good)));
}

TEST_F(LegacyRecord, FileNamesFromOutsideStayInTheFolder)
{
    WCMKCall call;
    QDir(dir.path()).mkdir(QStringLiteral("records"));
    const QString folder = dir.filePath(QStringLiteral("records"));
    for (const char *name : { "../escape", "a/b", "..", "" }) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(call.writeToFile(folder, QString::fromLatin1(name)));
        EXPECT_EQ(QFileInfo(call.filePath(folder, QString::fromLatin1(name))).absolutePath(),
            QFileInfo(folder).absoluteFilePath());
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

TEST_F(LegacyRecord, NewRecordsAndChanges)
{
    WCMKMeeting meeting;
    const QVariantMap fresh = meeting.dictionaryRepresentation();
    EXPECT_EQ(fresh.keys(),
        (QStringList {
            kWCMKCreationDateProperty, kWCMKFormatVersionProperty, kWCMKDateProperty, kWCMKUIDProperty }));
    EXPECT_EQ(fresh.value(kWCMKDateProperty), fresh.value(kWCMKCreationDateProperty));
    EXPECT_EQ(fresh.value(kWCMKFormatVersionProperty), QVariant(1.0));
    EXPECT_TRUE(
        QUuid::fromString(meeting.uniqueId()).toString(QUuid::WithoutBraces).toUpper() == meeting.uniqueId());

    EXPECT_FALSE(meeting.setValueForProperty(QVariant(), kWCMKSubjectProperty));
    EXPECT_FALSE(meeting.setValueForProperty(QStringLiteral("x"), QString()));
    meeting.removeValueForProperty(kWCMKUIDProperty);
    EXPECT_EQ(meeting.uniqueId(), fresh.value(kWCMKUIDProperty).toString());
    EXPECT_TRUE(meeting.dictionaryRepresentation().contains(kWCMKModificationDateProperty));

    ASSERT_TRUE(meeting.beginTransaction());
    EXPECT_FALSE(meeting.beginTransaction());
    meeting.addCategoriesIds({ QStringLiteral("a"), QStringLiteral("b") });
    meeting.setPrimaryCategoryId(QStringLiteral("b"));
    EXPECT_EQ(meeting.dictionaryRepresentation().value(kWCMKCategoryProperty).toStringList(),
        (QStringList { QStringLiteral("b"), QStringLiteral("a") }));
    meeting.addCategoriesIds({ QStringLiteral("0") });
    EXPECT_TRUE(meeting.categoryIds().isEmpty());
    EXPECT_TRUE(meeting.endTransaction());
}

// Outside a transaction a change goes through the property setter and is
// stamped; inside one only its end stamps, and changes made to the stored
// category list in place are never stamped.
TEST_F(LegacyRecord, WhatStampsTheModificationDate)
{
    const auto stamped = [](const WCMKRecord &record) {
        return record.dictionaryRepresentation().contains(kWCMKModificationDateProperty);
    };
    const QVariantMap withCategories { { kWCMKUIDProperty, QStringLiteral("R1") },
        { kWCMKCategoryProperty, QVariantList { QStringLiteral("a") } } };
    const struct
    {
        const char *what;
        QVariantMap dictionary;
        std::function<void(WCMKRecord &)> change;
        bool stamps;
    } cases[] = {
        { "categories added to a stored list", withCategories,
            [](WCMKRecord &r) { r.addCategoriesIds({ QStringLiteral("b") }); }, false },
        { "categories removed from a stored list", withCategories,
            [](WCMKRecord &r) { r.removeCategoriesIds({ QStringLiteral("a") }); }, false },
        { "primary category moved in a stored list", withCategories,
            [](WCMKRecord &r) { r.setPrimaryCategoryId(QStringLiteral("z")); }, false },
        { "first categories", { { kWCMKUIDProperty, QStringLiteral("R2") } },
            [](WCMKRecord &r) { r.addCategoriesIds({ QStringLiteral("b") }); }, true },
        { "first primary category", { { kWCMKUIDProperty, QStringLiteral("R3") } },
            [](WCMKRecord &r) { r.setPrimaryCategoryId(QStringLiteral("b")); }, true },
        { "no categories to add", { { kWCMKUIDProperty, QStringLiteral("R4") } },
            [](WCMKRecord &r) { r.addCategoriesIds({}); }, false },
        { "changes inside an open transaction", { { kWCMKUIDProperty, QStringLiteral("R5") } },
            [](WCMKRecord &r) {
                ASSERT_TRUE(r.beginTransaction());
                r.setValueForProperty(QStringLiteral("s"), kWCMKSubjectProperty);
                r.removeValueForProperty(kWCMKCommentProperty);
                r.addCategoriesIds({ QStringLiteral("b") });
            },
            false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        WCMKCall record(c.dictionary);
        c.change(record);
        EXPECT_EQ(stamped(record), c.stamps);
    }

    WCMKCall record(QVariantMap { { kWCMKUIDProperty, QStringLiteral("R6") } });
    ASSERT_TRUE(record.beginTransaction());
    record.setValueForProperty(QStringLiteral("s"), kWCMKSubjectProperty);
    EXPECT_TRUE(record.isInTransaction());
    EXPECT_FALSE(stamped(record));
    EXPECT_TRUE(record.endTransaction());
    EXPECT_FALSE(record.isInTransaction());
    EXPECT_TRUE(stamped(record));
    // Ending with none open still stamps and answers yes.
    WCMKCall closed(QVariantMap { { kWCMKUIDProperty, QStringLiteral("R7") } });
    EXPECT_TRUE(closed.endTransaction());
    EXPECT_TRUE(stamped(closed));
}

// The program's phone-number format model, as the record kit reaches it by
// class name: it groups digits in pairs, and leaves alone what it cannot read.
class PairingPhoneFormats : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE QString autoFormatPhoneNumber(const QString &number) const
    {
        if (number.startsWith(QLatin1Char('+')))
            return {};
        QStringList pairs;
        for (qsizetype i = 0; i < number.size(); i += 2)
            pairs << number.mid(i, 2);
        return pairs.join(QLatin1Char(' '));
    }
};

// A call's built summary shows its number as the format model writes it,
// the number as stored when the model gives nothing back.
TEST_F(LegacyRecord, CallSummaryShowsTheFormattedNumber)
{
    PairingPhoneFormats formats;
    platform::ClassRegistry::registerClass(QStringLiteral("WABPhoneFormatModel"), [&] { return &formats; });
    const struct
    {
        const char *number;
        const char *summary;
    } cases[] = {
        { "0102030405", "Call 01 02 03 04 05 - 01:02:05" },
        { "+33102", "Call +33102 - 01:02:05" },
        { "", "Call No Number - 01:02:05" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        WCMKCall call;
        call.setValueForProperty(QStringLiteral("Call"), kWCMKSubjectProperty);
        call.setValueForProperty(3725, kWCMKDurationProperty);
        if (*c.number)
            call.setValueForProperty(QString::fromLatin1(c.number), kWCMKCallPhoneNumberProperty);
        EXPECT_EQ(call.valueForProperty(kWCMKSummaryProperty).toString(), QString::fromLatin1(c.summary));
    }
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABPhoneFormatModel"));
}

// Every kind's keys join the flat string once the library is loaded, whether
// or not a record of that kind was ever made.
TEST_F(LegacyRecord, EveryKindAddsItsFlatStringKeys)
{
    const QSet<QString> keys = WCMKRecord::keysUsedInRecursiveFlatString();
    for (const QString &key : { kWCMKSubjectProperty, kWCMKDateProperty, kWCMKSummaryProperty,
             kWCMKCommentProperty, kWCMKEmailReceptionDateProperty, kWCMKEmailSendingDateProperty,
             kWCMKEmailTitleProperty, kWCMKEmailRecipientsNamesProperty, kWCMKEmailSenderNameProperty,
             kWCMKEmailSenderProperty, kWCMKEmailRecipientsProperty, kWCMKEmailCcProperty,
             kWCMKEmailBccProperty, kWCMKMeetingLocationProperty, kWCMKDocumentTitleProperty,
             kWCMKDocumentSendingLocationProperty, kWCMKDocumentRecipientsProperty,
             kWCMKFaxPhoneNumberProperty, kWCMKFaxSendingPhoneNumberProperty,
             kWCMKFaxReceptionPhoneNumberProperty, kWCMKFaxDeviceNameProperty, kWCMKCallPhoneNumberProperty,
             kWCMKCallDeviceNameProperty }) {
        EXPECT_TRUE(keys.contains(key)) << qPrintable(key);
    }
    for (const QString &key : { kWCMKUIDProperty, kWCMKCallModeProperty, kWCMKChatLogFilePathProperty,
             kWCMKEmailTextBodyProperty, kWCMKMeetingDurationProperty }) {
        EXPECT_FALSE(keys.contains(key)) << qPrintable(key);
    }
}

template <class Kind> std::unique_ptr<WCMKRecord> make()
{
    return std::make_unique<Kind>();
}

// Sets the properties by name, the direction first, as the kinds' values may follow it.
void setAll(WCMKRecord &record, const QVariantMap &properties)
{
    if (properties.contains(kWCMKDirectionProperty)) {
        ASSERT_TRUE(
            record.setValueForProperty(properties.value(kWCMKDirectionProperty), kWCMKDirectionProperty));
    }
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        if (it.key() != kWCMKDirectionProperty) {
            ASSERT_TRUE(record.setValueForProperty(it.value(), it.key()));
        }
    }
}

struct LegacyRecordPropertyCase
{
    std::function<std::unique_ptr<WCMKRecord>()> make;
    QVariantMap properties; // "DIRECTION" is set first when present
    const char *asked;
    QVariant expected;
};

TEST_F(LegacyRecord, PropertiesByNameForEachKind)
{
    const QDateTime d1(QDate(2024, 3, 1), QTime(9, 0), Qt::UTC);
    const QDateTime d2(QDate(2024, 3, 2), QTime(9, 0), Qt::UTC);
    const QList<LegacyRecordPropertyCase> cases {
        { make<WCMKCall>, { { "DURATION", 3725 } }, "SUMMARY",
            QStringLiteral("No Subject No Number - 01:02:05") },
        { make<WCMKCall>, { { "SUBJECT", "Hi" }, { "CALL-PHONE-NUMBER", "0102" }, { "CALL-DURATION", 59 } },
            "SUMMARY", QStringLiteral("Hi 0102 - 00:00:59") },
        { make<WCMKCall>, { { "DURATION", 3725 } }, "CALL-DURATION", 3725 },
        { make<WCMKCall>, { { "SUMMARY", "mine" }, { "DURATION", 3725 } }, "SUMMARY",
            QStringLiteral("mine") },
        { make<WCMKChat>, { { "DURATION", 3725 } }, "SUMMARY", QStringLiteral("No Subject Text - 01:02") },
        { make<WCMKChat>, { { "CHAT-DURATION", 59 }, { "CHAT-TYPE", 2 }, { "SUBJECT", "s" } }, "SUMMARY",
            QStringLiteral("s Video - 00:00") },
        { make<WCMKChat>, { { "CHAT-TYPE", 1 } }, "SUMMARY", QStringLiteral("No Subject Audio - 00:00") },
        { make<WCMKChat>, { { "CHAT-DURATION", 59.5 } }, "DURATION", 59.5 },
        { make<WCMKFax>, { { "DIRECTION", 1 }, { "FAX-MAIN-PHONE-NUMBER", "333" } },
            "FAX-RECEPTION-PHONE-NUMBER", "333" },
        { make<WCMKFax>, { { "DIRECTION", 1 }, { "FAX-MAIN-PHONE-NUMBER", "333" } },
            "FAX-SENDING-PHONE-NUMBER", QVariant() },
        { make<WCMKFax>, { { "DIRECTION", 0 }, { "FAX-MAIN-PHONE-NUMBER", "333" } },
            "FAX-SENDING-PHONE-NUMBER", "333" },
        { make<WCMKFax>, { { "DIRECTION", 0 }, { "FAX-MAIN-PHONE-NUMBER", "333" } },
            "FAX-RECEPTION-PHONE-NUMBER", QVariant() },
        { make<WCMKFax>,
            { { "DIRECTION", 1 }, { "FAX-RECEPTION-PHONE-NUMBER", "111" },
                { "FAX-SENDING-PHONE-NUMBER", "222" } },
            "FAX-MAIN-PHONE-NUMBER", "111" },
        { make<WCMKFax>,
            { { "DIRECTION", 0 }, { "FAX-RECEPTION-PHONE-NUMBER", "111" },
                { "FAX-SENDING-PHONE-NUMBER", "222" } },
            "FAX-MAIN-PHONE-NUMBER", "222" },
        { make<WCMKFax>, { { "DIRECTION", 1 }, { "FAX-RECEPTION-PHONE-NUMBER", "111" } }, "SUMMARY",
            QStringLiteral("111 - No Subject No Title") },
        { make<WCMKFax>, {}, "SUMMARY", QStringLiteral("No Number - No Subject No Title") },
        { make<WCMKDocument>, { { "SUBJECT", "Offer" }, { "DOCUMENT-TITLE", "Contract" } }, "SUMMARY",
            QStringLiteral("Offer Contract") },
        { make<WCMKDocument>,
            { { "DIRECTION", 1 }, { "DOCUMENT-SENDING-DATE", d1 }, { "DOCUMENT-RECEPTION-DATE", d2 } },
            "MAIN-DATE", d1 },
        { make<WCMKDocument>,
            { { "DIRECTION", 0 }, { "DOCUMENT-SENDING-DATE", d1 }, { "DOCUMENT-RECEPTION-DATE", d2 } },
            "MAIN-DATE", d2 },
        { make<WCMKDocument>, { { "DIRECTION", 1 }, { "MAIN-DATE", d2 } }, "MAIN-DATE", d2 },
        { make<WCMKEmail>,
            { { "DIRECTION", 1 }, { "EMAIL-SENDING-DATE", d1 }, { "EMAIL-RECEPTION-DATE", d2 } }, "MAIN-DATE",
            d1 },
        { make<WCMKEmail>, { { "DIRECTION", 0 }, { "MAIN-DATE", d1 } }, "MAIN-DATE", QVariant() },
        { make<WCMKEmail>,
            { { "DIRECTION", 1 }, { "EMAIL-TO", QVariantList { "a@x.org" } }, { "EMAIL-SENDER", "s@x.org" } },
            "RELATED-PEOPLE", QVariantList { "a@x.org" } },
        { make<WCMKEmail>,
            { { "DIRECTION", 0 }, { "EMAIL-TO", QVariantList { "a@x.org" } }, { "EMAIL-SENDER", "s@x.org" } },
            "RELATED-PEOPLE", "s@x.org" },
        { make<WCMKEmail>, {}, "SUMMARY", QStringLiteral("No Subject") },
        { make<WCMKEmail>, { { "SUBJECT", "Re: lunch" } }, "SUMMARY", QStringLiteral("Re: lunch") },
        { make<WCMKMeeting>, { { "MEETING-LOCATION", "Room 4" }, { "MEETING-DURATION", 30 } }, "SUMMARY",
            QStringLiteral("Meeting (location:Room 4, duration:30)") },
        { make<WCMKMeeting>, {}, "FILE-EXTENSION", "nv4meeting" },
        { make<WCMKEmail>, {}, "FILE-EXTENSION", "nv4email" },
        { make<WCMKDocument>, {}, "FILE-EXTENSION", "nv4document" },
        { make<WCMKFax>, {}, "FILE-EXTENSION", "nv4fax" },
        { make<WCMKChat>, {}, "FILE-EXTENSION", "nv4chat" },
        { make<WCMKCall>, {}, "FILE-EXTENSION", "nv4call" },
    };
    for (const LegacyRecordPropertyCase &c : cases) {
        std::unique_ptr<WCMKRecord> record = c.make();
        SCOPED_TRACE((record->className() + QLatin1Char(' ') + QLatin1String(c.asked)).toStdString());
        setAll(*record, c.properties);
        EXPECT_EQ(record->valueForProperty(QString::fromLatin1(c.asked)), c.expected);
    }
}

// The file each kind writes, compared with a small expected file.
TEST_F(LegacyRecord, FileOfEachKindHoldsTheExpectedDictionary)
{
    const QDateTime created(QDate(2024, 3, 1), QTime(10, 0), Qt::UTC);
    const QDateTime modified(QDate(2024, 3, 2), QTime(8, 30), Qt::UTC);
    struct Case
    {
        const char *name;
        std::function<std::unique_ptr<WCMKRecord>()> make;
        QVariantMap properties; // "DIRECTION" is set first when present
    };
    const QList<Case> cases {
        { "call", make<WCMKCall>,
            { { "DIRECTION", 1 }, { "DURATION", 3725 }, { "CALL-PHONE-NUMBER", "0102030405" },
                { "SUBJECT", "Quote" } } },
        { "chat", make<WCMKChat>,
            { { "DURATION", 59.5 }, { "CHAT-TYPE", 1 }, { "CHAT-LOG-FILES", "/home/u/Chats/Ann.ichat" } } },
        { "document", make<WCMKDocument>,
            { { "DIRECTION", 0 }, { "DOCUMENT-TITLE", "Contract" },
                { "DOCUMENT-FILEPATHES", QStringList { "/home/u/a.pdf" } },
                { "DOCUMENT-RECEPTION-DATE",
                    QDateTime(QDate(2024, 3, 1), QTime(10, 0), QTimeZone("Europe/Paris")) },
                { "DOCUMENT-RECIPIENTS", QVariantMap { { "A:ABPerson", "1 Main St" } } } } },
        { "fax", make<WCMKFax>,
            { { "DIRECTION", 1 }, { "FAX-MAIN-PHONE-NUMBER", "333" }, { "FAX-DEVICE-NAME", "Modem" } } },
        { "email", make<WCMKEmail>,
            { { "DIRECTION", 1 }, { "EMAIL-TO", QStringList { "a@x.org", "b@x.org" } },
                { "EMAIL-TITLE", "Hello" }, { "EMAIL-SENDER", "me@x.org" } } },
        { "meeting", make<WCMKMeeting>, { { "MEETING-LOCATION", "Room 4" }, { "MEETING-DURATION", 30 } } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<WCMKRecord> record = c.make();
        setAll(*record, c.properties);
        if (QLatin1String(c.name) == QLatin1String("meeting")) {
            record->addCategoriesIds({ QStringLiteral("3") });
            record->setPrimaryCategoryId(QStringLiteral("7"));
        }
        // Fixed identity and dates, so the file can be compared.
        ASSERT_TRUE(record->beginTransaction());
        record->setValueForProperty(
            QStringLiteral("REC-") + QString::fromLatin1(c.name).toUpper(), kWCMKUIDProperty);
        record->setValueForProperty(created, kWCMKCreationDateProperty);
        record->setValueForProperty(created, kWCMKDateProperty);
        record->setValueForProperty(modified, kWCMKModificationDateProperty);
        ASSERT_TRUE(record->writeToFile(dir.path(), QString::fromLatin1(c.name)));

        const QString fileName = QString::fromLatin1(c.name) + QLatin1Char('.') + record->fileExtension();
        QFile expectedFile(QStringLiteral(":/legacy/") + fileName);
        ASSERT_TRUE(expectedFile.open(QIODevice::ReadOnly));
        QString error;
        const QVariant expected = platform::PropertyList::read(expectedFile.readAll(), &error);
        ASSERT_TRUE(expected.isValid()) << error.toStdString();
        const QVariant written = platform::PropertyList::readFile(dir.filePath(fileName), &error);
        ASSERT_TRUE(written.isValid()) << error.toStdString();
        EXPECT_EQ(QStringList(written.toMap().keys()), QStringList(expected.toMap().keys()));
        EXPECT_EQ(written, expected);
    }
}

TEST_F(LegacyRecord, NewEmailsAndMailClientEmails)
{
    WCMKEmail email;
    EXPECT_EQ(email.dictionaryRepresentation().value(kWCMKEmailTextFormatProperty), QVariant(qint64(4)));
    EXPECT_FALSE(email.dictionaryRepresentation().contains(kWCMKModificationDateProperty));
    email.setValueForProperty(QStringLiteral("s@x.org"), kWCMKEmailSenderProperty);
    EXPECT_FALSE(
        email.setValueForProperty(QVariantList { QStringLiteral("A:ABPerson") }, kWCMKRelatedPeopleProperty));
    EXPECT_FALSE(email.dictionaryRepresentation().contains(kWCMKRelatedPeopleProperty));
    // People stored under the key by an older file go when the key is set
    // by hand, and the change is stamped.
    WCMKEmail older(QVariantMap { { kWCMKUIDProperty, QStringLiteral("<m0@x.org>") },
        { kWCMKRelatedPeopleProperty, QVariantList { QStringLiteral("A:ABPerson") } } });
    EXPECT_FALSE(older.setValueForProperty(QVariantList { QStringLiteral("B:ABPerson") }, kWCMKRelatedPeopleProperty));
    EXPECT_FALSE(older.dictionaryRepresentation().contains(kWCMKRelatedPeopleProperty));
    EXPECT_TRUE(older.dictionaryRepresentation().contains(kWCMKModificationDateProperty));

    EXPECT_FALSE(WCMKEmail::mailAppEmail(QString()));
    const std::unique_ptr<WCMKEmail> mail = WCMKEmail::mailAppEmail(QStringLiteral("<m1@x.org>"));
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->uniqueId(), QStringLiteral("<m1@x.org>"));
    EXPECT_FALSE(mail->dictionaryRepresentation().contains(kWCMKEmailTextFormatProperty));
    // Messages equal only themselves; other kinds compare by unique id and kind.
    const WCMKEmail copy(mail->dictionaryRepresentation());
    EXPECT_FALSE(mail->isEqual(copy));
    EXPECT_TRUE(mail->isEqual(*mail));
    WCMKCall call;
    const WCMKCall sameCall(call.dictionaryRepresentation());
    const WCMKChat chatWithSameId(call.dictionaryRepresentation());
    EXPECT_TRUE(call.isEqual(sameCall));
    EXPECT_FALSE(call.isEqual(chatWithSameId));
    EXPECT_EQ(qHash(call), qHash(sameCall));

    ASSERT_TRUE(email.saveAsTemplate(dir.path(), QStringLiteral("../Template")));
    const QVariantMap saved = platform::PropertyList::readFile(
        dir.filePath(platform::paths::encodedFileName(QStringLiteral("../Template"))))
                                  .toMap();
    EXPECT_EQ(saved.value(kWCMKEmailEditionModeProperty).toInt(), 1);
}

TEST_F(LegacyRecord, OnlyDocumentsAreOpenable)
{
    const QString pdf = write(QStringLiteral("scan.pdf"), "%PDF-1.4");
    const QString script = write(QStringLiteral("scan.sh"), "#!/bin/sh\n");
    QFile::setPermissions(script, QFile::permissions(script) | QFile::ExeOwner);
    const QString entry = write(QStringLiteral("scan.desktop"), "[Desktop Entry]\nExec=sh\n");
    for (const QString &path : { pdf, script, entry }) {
        SCOPED_TRACE(path.toStdString());
        const bool safe = path == pdf;
        WCMKCall call;
        call.setValueForProperty(path, kWCMKRepresentedFilePathProperty);
        EXPECT_EQ(call.isOpenable(), safe);
        WCMKChat chat;
        chat.setValueForProperty(path, kWCMKChatLogFilePathProperty);
        EXPECT_EQ(chat.isOpenable(), safe);
        WCMKFax fax;
        fax.setValueForProperty(
            QVariantList { dir.filePath(QStringLiteral("gone.pdf")), path }, kWCMKDocumentFilePathesProperty);
        EXPECT_EQ(fax.isOpenable(), safe);
    }
    EXPECT_FALSE(WCMKCall().isOpenable());
    EXPECT_FALSE(WCMKMeeting().isOpenable());
    EXPECT_TRUE(WCMKEmail().isOpenable());
}

TEST_F(LegacyRecord, ArchivesKeepTheKindAndRefuseOtherClasses)
{
    const QList<std::function<std::unique_ptr<WCMKRecord>()>> kinds { make<WCMKRecord>, make<WCMKEmail>,
        make<WCMKMeeting>, make<WCMKDocument>, make<WCMKFax>, make<WCMKChat>, make<WCMKCall> };
    for (const auto &makeKind : kinds) {
        const std::unique_ptr<WCMKRecord> record = makeKind();
        SCOPED_TRACE(record->className().toStdString());
        record->setValueForProperty(QStringLiteral("s"), kWCMKSubjectProperty);
        ASSERT_TRUE(record->beginTransaction());
        for (const bool keyed : { true, false }) {
            QString error;
            const std::shared_ptr<WCMKRecord> back
                = WCMKRecord::fromArchive(record->archivedData(keyed), &error);
            ASSERT_TRUE(back) << error.toStdString();
            EXPECT_EQ(back->className(), record->className());
            EXPECT_EQ(back->dictionaryRepresentation(), record->dictionaryRepresentation());
            EXPECT_FALSE(back->isInTransaction());
        }
    }
    const QByteArray dictionaryOnly = platform::KeyedArchiver::archivedDataWithRootObject(
        QVariantMap { { kWCMKUIDProperty, QStringLiteral("U") } });
    EXPECT_FALSE(WCMKRecord::fromArchive(dictionaryOnly));
    EXPECT_FALSE(WCMKRecord::fromArchive(QByteArray("garbage")));
    // An archive naming another class is refused as a whole.
    QByteArray other = WCMKCall().archivedData();
    other.replace("WCMKCall", "NSTaskXX");
    EXPECT_FALSE(WCMKRecord::fromArchive(other));
}

TEST_F(LegacyRecord, SortingKeysPutsKeysWithoutRecordLast)
{
    auto dated = [](const QString &uid, int day) {
        return QVariantMap { { kWCMKUIDProperty, uid },
            { kWCMKDateProperty, QDateTime(QDate(2024, 1, day), QTime(0, 0), Qt::UTC) } };
    };
    const WCMKCall late(dated(QStringLiteral("A"), 3));
    const WCMKCall early(dated(QStringLiteral("B"), 1));
    const WCMKCall sameDay(dated(QStringLiteral("C"), 1));
    const QHash<QString, const WCMKRecord *> records { { "late", &late }, { "early", &early },
        { "sameDay", &sameDay } };
    QStringList keys { "none1", "late", "sameDay", "none2", "early" };
    std::stable_sort(keys.begin(), keys.end(),
        [&](const QString &a, const QString &b) { return WCMKRecordCompareUsingUID(a, b, records) < 0; });
    EXPECT_EQ(keys, (QStringList { "early", "sameDay", "late", "none1", "none2" }));

    QHash<QString, QVariantMap> dictionaries;
    for (auto it = records.cbegin(); it != records.cend(); ++it)
        dictionaries.insert(it.key(), it.value()->dictionaryRepresentation());
    keys = { "none1", "late", "sameDay", "none2", "early" };
    std::stable_sort(keys.begin(), keys.end(), [&](const QString &a, const QString &b) {
        return WCMKRecordDictionaryRepresentationCompareUsingUID(a, b, dictionaries) < 0;
    });
    EXPECT_EQ(keys, (QStringList { "early", "sameDay", "late", "none1", "none2" }));
}

TEST_F(LegacyRecord, FlatStringAndDescription)
{
    WCMKCall call;
    call.setValueForProperty(QStringLiteral("Quote"), kWCMKSubjectProperty);
    call.setValueForProperty(QStringLiteral("0102"), kWCMKCallPhoneNumberProperty);
    call.setValueForProperty(QStringLiteral("secret"), kWCMKCallModeProperty);
    const QString flat = call.flatStringRepresentation();
    EXPECT_TRUE(flat.contains(QStringLiteral("\nQuote")));
    EXPECT_TRUE(flat.contains(QStringLiteral("\n0102")));
    EXPECT_FALSE(flat.contains(QStringLiteral("secret")));
    call.addCategoriesIds({QStringLiteral("c1"), QStringLiteral("c2")});
    const QString description = call.description();
    EXPECT_TRUE(description.startsWith(QStringLiteral("WCMKCall {\n")));
    // A list shows its members, not an empty text.
    EXPECT_TRUE(description.contains(QStringLiteral("\tCATEGORIES = (c1, c2)\n"))) << qPrintable(description);
    EXPECT_TRUE(description.contains(QStringLiteral("\tSUBJECT = Quote\n")));
    EXPECT_LT(
        description.indexOf(QStringLiteral("CALL-MODE")), description.indexOf(QStringLiteral("SUBJECT")));
}

} // namespace

#include "LegacyRecordTest.moc"
