#include "WCMKCall.h"
#include "WCMKChat.h"
#include "WCMKConstants.h"
#include "WCMKDocument.h"
#include "WCMKEmail.h"
#include "WCMKFax.h"
#include "WCMKMeeting.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>

#include <functional>

namespace {

class LegacyRecord : public ::testing::Test
{
protected:
    QString write(const QString &name, const QByteArray &data)
    {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
        return file.fileName();
    }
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

template<class Kind>
KindCase kindCase(const char *extension, const QString &key, const QVariant &value)
{
    return {extension, [] { return std::make_unique<Kind>(); },
            [](const QString &path) -> std::unique_ptr<WCMKRecord> { return WCMKRecord::fromFile<Kind>(path); }, key, value};
}

TEST_F(LegacyRecord, EachKindRoundTripsThroughItsFile)
{
    const QList<KindCase> cases{
        kindCase<WCMKEmail>("nv4email", kWCMKEmailRecipientsProperty, QStringList{QStringLiteral("a@x.org")}),
        kindCase<WCMKMeeting>("nv4meeting", kWCMKMeetingLocationProperty, QStringLiteral("Room 4")),
        kindCase<WCMKDocument>("nv4document", kWCMKDocumentRecipientsProperty,
                               QVariantMap{{QStringLiteral("A:ABPerson"), QStringLiteral("a@x.org")}}),
        kindCase<WCMKFax>("nv4fax", kWCMKFaxDeviceNameProperty, QStringLiteral("Modem")),
        kindCase<WCMKChat>("nv4chat", kWCMKChatTypeProperty, qint64(2)),
        kindCase<WCMKCall>("nv4call", kWCMKCallDurationProperty, qint64(3725)),
    };
    for (const KindCase &c : cases) {
        SCOPED_TRACE(c.extension);
        std::unique_ptr<WCMKRecord> record = c.make();
        ASSERT_TRUE(record->setValueForProperty(c.value, c.key));
        ASSERT_TRUE(record->setValueForProperty(QStringList{QStringLiteral("7")}, kWCMKCategoryProperty));
        for (const platform::PlistFormat format : {platform::PlistFormat::Binary, platform::PlistFormat::Xml}) {
            QString error;
            ASSERT_TRUE(record->writeToFile(dir.path(), QStringLiteral("rec"), format, &error)) << error.toStdString();
            const QString path = dir.filePath(QStringLiteral("rec.") + QLatin1String(c.extension));
            ASSERT_TRUE(QFileInfo::exists(path));
            const std::unique_ptr<WCMKRecord> back = c.read(path);
            ASSERT_TRUE(back);
            EXPECT_EQ(back->fileExtension(), QLatin1String(c.extension));
            EXPECT_EQ(back->uniqueId(), record->uniqueId());
            EXPECT_EQ(back->valueForProperty(c.key), c.value);
            EXPECT_EQ(back->categoryIds(), QSet<QString>{QStringLiteral("7")});
            if (format == platform::PlistFormat::Binary)
                EXPECT_EQ(back->dictionaryRepresentation(), record->dictionaryRepresentation());
            else // XML dates carry whole seconds.
                EXPECT_EQ(back->dictionaryRepresentation().value(kWCMKCreationDateProperty).toDateTime().toSecsSinceEpoch(),
                          record->dictionaryRepresentation().value(kWCMKCreationDateProperty).toDateTime().toSecsSinceEpoch());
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
    const QByteArray array = platform::PropertyList::write(QVariantList{1, 2}, platform::PlistFormat::Xml);
    const QByteArray noUid = platform::PropertyList::write(QVariantMap{{kWCMKSubjectProperty, QStringLiteral("x")}},
                                                           platform::PlistFormat::Xml);
    const QByteArray numberUid = platform::PropertyList::write(QVariantMap{{kWCMKUIDProperty, 5}}, platform::PlistFormat::Binary);
    const QByteArray good = platform::PropertyList::write(QVariantMap{{kWCMKUIDProperty, QStringLiteral("U")}},
                                                          platform::PlistFormat::Binary);
    QByteArray oversized = platform::PropertyList::write(QVariantMap{{kWCMKUIDProperty, QStringLiteral("U")}},
                                                         platform::PlistFormat::Xml);
    oversized.append(QByteArray(WCMKRecord::maxFileSize, ' '));
    const QList<Case> cases{
        {"text", QByteArray("not a property list")},
        {"empty", QByteArray()},
        {"array", array},
        {"no-uid", noUid},
        {"number-uid", numberUid},
        {"truncated", good.left(good.size() / 2)},
        {"unclosed", QByteArray("<?xml version=\"1.0\"?><plist><dict><key>UID</key><string>U")},
        {"oversized", oversized},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_FALSE(WCMKRecord::fromFile<WCMKCall>(write(QString::fromLatin1(c.name), c.data), &error));
        EXPECT_FALSE(error.isEmpty());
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
    for (const char *name : {"../escape", "a/b", "..", ""}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(call.writeToFile(folder, QString::fromLatin1(name)));
        EXPECT_EQ(QFileInfo(call.filePath(folder, QString::fromLatin1(name))).absolutePath(), QFileInfo(folder).absoluteFilePath());
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

TEST_F(LegacyRecord, NewRecordsAndChanges)
{
    WCMKMeeting meeting;
    const QVariantMap fresh = meeting.dictionaryRepresentation();
    EXPECT_EQ(fresh.keys(), (QStringList{kWCMKCreationDateProperty, kWCMKFormatVersionProperty, kWCMKDateProperty, kWCMKUIDProperty}));
    EXPECT_EQ(fresh.value(kWCMKDateProperty), fresh.value(kWCMKCreationDateProperty));
    EXPECT_EQ(fresh.value(kWCMKFormatVersionProperty), QVariant(1.0));
    EXPECT_TRUE(QUuid::fromString(meeting.uniqueId()).toString(QUuid::WithoutBraces).toUpper() == meeting.uniqueId());

    EXPECT_FALSE(meeting.setValueForProperty(QVariant(), kWCMKSubjectProperty));
    EXPECT_FALSE(meeting.setValueForProperty(QStringLiteral("x"), QString()));
    meeting.removeValueForProperty(kWCMKUIDProperty);
    EXPECT_EQ(meeting.uniqueId(), fresh.value(kWCMKUIDProperty).toString());
    EXPECT_TRUE(meeting.dictionaryRepresentation().contains(kWCMKModificationDateProperty));

    ASSERT_TRUE(meeting.beginTransaction());
    EXPECT_FALSE(meeting.beginTransaction());
    meeting.addCategoriesIds({QStringLiteral("a"), QStringLiteral("b")});
    meeting.setPrimaryCategoryId(QStringLiteral("b"));
    EXPECT_EQ(meeting.dictionaryRepresentation().value(kWCMKCategoryProperty).toStringList(),
              (QStringList{QStringLiteral("b"), QStringLiteral("a")}));
    meeting.addCategoriesIds({QStringLiteral("0")});
    EXPECT_TRUE(meeting.categoryIds().isEmpty());
    EXPECT_TRUE(meeting.endTransaction());
}

TEST_F(LegacyRecord, KindsAnswerFromTheirOwnKeys)
{
    WCMKCall call;
    call.setValueForProperty(qint64(3725), kWCMKDurationProperty);
    EXPECT_EQ(call.dictionaryRepresentation().value(kWCMKCallDurationProperty), QVariant(qint64(3725)));
    EXPECT_TRUE(call.valueForProperty(kWCMKSummaryProperty).toString().endsWith(QStringLiteral(" - 01:02:05")));

    WCMKChat chat;
    chat.setValueForProperty(qint64(3725), kWCMKDurationProperty);
    EXPECT_TRUE(chat.valueForProperty(kWCMKSummaryProperty).toString().endsWith(QStringLiteral(" - 01:02")));

    for (const qint64 direction : {0, 1}) {
        WCMKFax fax;
        fax.setValueForProperty(direction, kWCMKDirectionProperty);
        fax.setValueForProperty(QStringLiteral("555"), kWCMKFaxPhoneNumberProperty);
        const QString side = direction ? kWCMKFaxReceptionPhoneNumberProperty : kWCMKFaxSendingPhoneNumberProperty;
        const QString other = direction ? kWCMKFaxSendingPhoneNumberProperty : kWCMKFaxReceptionPhoneNumberProperty;
        EXPECT_EQ(fax.valueForProperty(side).toString(), QStringLiteral("555"));
        EXPECT_FALSE(fax.dictionaryRepresentation().contains(other));
    }

    WCMKEmail email;
    EXPECT_EQ(email.dictionaryRepresentation().value(kWCMKEmailTextFormatProperty), QVariant(qint64(4)));
    email.setValueForProperty(QStringLiteral("s@x.org"), kWCMKEmailSenderProperty);
    EXPECT_FALSE(email.setValueForProperty(QStringList{QStringLiteral("A:ABPerson")}, kWCMKRelatedPeopleProperty));
    EXPECT_EQ(email.valueForProperty(kWCMKRelatedPeopleProperty).toString(), QStringLiteral("s@x.org"));
    EXPECT_FALSE(email.dictionaryRepresentation().contains(kWCMKRelatedPeopleProperty));
}

} // namespace
