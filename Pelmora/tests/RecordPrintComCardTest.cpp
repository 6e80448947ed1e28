// The rows of a communication card per kind of record.

#include "WABComCardContent.h"

#include "WCMKConstants.h"

#include <gtest/gtest.h>

namespace {

QSet<QString> allKeys()
{
    return {kWCMKSubjectProperty, kWCMKDirectionProperty, kWCMKDateProperty, kWCMKCommentProperty,
            kWCMKRelatedPeopleProperty, kWCMKCategoryProperty, kWCMKCallDurationProperty,
            kWCMKCallDeviceTypeProperty, kWCMKCallModeProperty, kWCMKCallPhoneNumberProperty,
            kWCMKChatTypeProperty, kWCMKChatDurationProperty, kWCMKDocumentTitleProperty,
            kWCMKDocumentReceptionDateProperty, kWCMKDocumentSendingDateProperty, kWCMKEmailSenderNameProperty,
            kWCMKEmailRecipientsProperty, kWCMKFaxDeviceTypeProperty, kWCMKFaxDeviceNameProperty,
            kWCMKFaxPhoneNumberProperty, kWCMKSmsPhoneNumberProperty, kWCMKSmsDeviceTypeProperty,
            kWCMKSmsTypeProperty, kWCMKSmsContentProperty};
}

QStringList labels(const WABComCardContent &card)
{
    QStringList out;
    for (const WABCardRow &row : card.rows)
        out << row.label;
    return out;
}

QString textOf(const WABComCardContent &card, const QString &label)
{
    for (const WABCardRow &row : card.rows)
        if (row.label == label)
            return row.text;
    return QStringLiteral("<no row>");
}

WABComCardRecord record(WABComKind kind, QVariantMap values = {})
{
    WABComCardRecord r;
    r.kind = kind;
    r.subject = QStringLiteral("Quarterly figures");
    r.date = QDateTime(QDate(2026, 3, 2), QTime(9, 30));
    r.comment = QStringLiteral("Call back on Monday");
    r.values = std::move(values);
    return r;
}

} // namespace

TEST(RecordPrintComCard, RowsPerKind)
{
    struct Case
    {
        const char *what;
        WABComCardRecord record;
        QStringList labels;
        QList<QPair<QString, QString>> texts;
    };
    const QString common[] = {QStringLiteral("Direction"), QStringLiteral("Date")};
    const Case cases[] = {
        {"call of 3,725 s, cellular",
         record(WABComKind::Call, {{kWCMKCallDurationProperty, 3725}, {kWCMKCallDeviceTypeProperty, 2},
                                   {kWCMKCallModeProperty, 5}, {kWCMKCallPhoneNumberProperty, QStringLiteral("+33 1 23")},
                                   {kWCMKDirectionProperty, 1}}),
         {common[0], common[1], "Duration", "Device", "Number", "Mode"},
         {{"Duration", "01:02"}, {"Device", "Cellular Phone"}, {"Mode", "Missed"}, {"Direction", "Out"}}},
        // Hours are not wrapped at a day; a missing mode is "No Property";
        // Skype and SIP devices have titles; a missing number prints empty.
        {"call of 90,000 s, Skype, no mode",
         record(WABComKind::Call, {{kWCMKCallDurationProperty, 90000}, {kWCMKCallDeviceTypeProperty, 4}}),
         {common[0], common[1], "Duration", "Device", "Number", "Mode"},
         {{"Duration", "25:00"}, {"Device", "Skype"}, {"Mode", "No Property"}, {"Number", ""}, {"Direction", "In"}}},
        {"call of mode 0",
         record(WABComKind::Call, {{kWCMKCallModeProperty, 0}}),
         {common[0], common[1], "Duration", "Number", "Mode"},
         {{"Mode", "No Property"}}},
        {"call left a message",
         record(WABComKind::Call, {{kWCMKCallModeProperty, 7}}),
         {common[0], common[1], "Duration", "Number", "Mode"},
         {{"Mode", "Left Message"}}},
        {"call with a device outside the table prints it empty",
         record(WABComKind::Call, {{kWCMKCallDeviceTypeProperty, 7}}),
         {common[0], common[1], "Duration", "Device", "Number", "Mode"},
         {{"Device", ""}, {"Duration", "00:00"}}},
        {"SMS with a device outside the table prints no device",
         record(WABComKind::Sms, {{kWCMKSmsDeviceTypeProperty, 7}, {kWCMKSmsTypeProperty, 1},
                                  {kWCMKSmsContentProperty, QStringLiteral("On my way")}}),
         {common[0], common[1], "Type", "Content"},
         {{"Type", "Multimedia"}, {"Content", "On my way"}}},
        {"chat", record(WABComKind::Chat, {{kWCMKChatDurationProperty, 600}, {kWCMKChatTypeProperty, 2}}),
         {common[0], common[1], "Duration", "Type"}, {{"Duration", "00:10"}, {"Type", "Video"}}},
        {"fax", record(WABComKind::Fax, {{kWCMKFaxDeviceTypeProperty, 0}, {kWCMKFaxPhoneNumberProperty, "0102"}}),
         {common[0], common[1], "Device", "Number"}, {{"Device", "Dedicated Fax"}}},
        {"document", record(WABComKind::Document, {{kWCMKDocumentTitleProperty, QStringLiteral("Lease")}}),
         {common[0], common[1], "Title"}, {{"Title", "Lease"}}},
        {"meeting: the common rows only",
         record(WABComKind::Other, {{kWCMKCallDurationProperty, 60}, {kWCMKSmsTypeProperty, 0}}),
         {common[0], common[1]}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const WABComCardContent card = WABComCardContentForRecord(c.record, allKeys());
        EXPECT_EQ(card.headline, QStringLiteral("Quarterly figures"));
        EXPECT_EQ(labels(card), c.labels);
        for (const auto &[label, text] : c.texts)
            EXPECT_EQ(textOf(card, label), text) << qPrintable(label);
        EXPECT_EQ(card.comment.value_or(QString()), QStringLiteral("Call back on Monday"));
    }
}

TEST(RecordPrintComCard, EmailRecipientsSkipTheAddresslessAndStopAtTwenty)
{
    WABComCardRecord mail = record(WABComKind::Email);
    mail.senderAddress = QStringLiteral("ann@example.org");
    QStringList recipients;
    for (int i = 1; i <= 25; ++i)
        recipients << QStringLiteral("r%1@example.org").arg(i);
    recipients[2].clear(); // the third has no address
    mail.recipientAddresses = recipients;

    const WABComCardContent card = WABComCardContentForRecord(mail, allKeys());
    const QStringList printed = textOf(card, QStringLiteral("Recipients")).split(QStringLiteral(", "));
    ASSERT_EQ(printed.size(), 20);
    EXPECT_EQ(printed.first(), QStringLiteral("r1@example.org"));
    EXPECT_FALSE(printed.contains(QString()));
    EXPECT_EQ(printed.last(), QStringLiteral("r21@example.org"));
    EXPECT_EQ(textOf(card, QStringLiteral("Sender")), QStringLiteral("ann@example.org"));
    // An e-mail's comment is its message id: never printed.
    EXPECT_FALSE(card.comment);

    mail.recipientAddresses.reset();
    EXPECT_EQ(textOf(WABComCardContentForRecord(mail, allKeys()), QStringLiteral("Recipients")), QString());
}

TEST(RecordPrintComCard, UntickedRowsAndMissingValues)
{
    WABComCardRecord call = record(WABComKind::Call, {{kWCMKCallDurationProperty, 60}});
    call.relatedPeopleUniqueIds = {QStringLiteral("p1"), QStringLiteral("p2")};
    call.categoryIds = {QStringLiteral("c1")};

    const WABComCardContent bare = WABComCardContentForRecord(call, {});
    EXPECT_EQ(bare.headline, QStringLiteral("No Subject"));
    EXPECT_TRUE(bare.rows.isEmpty());
    EXPECT_FALSE(bare.hasContactsRow);
    EXPECT_TRUE(bare.categoryIds.isEmpty());
    EXPECT_FALSE(bare.comment);

    const WABComCardContent full = WABComCardContentForRecord(call, allKeys());
    EXPECT_TRUE(full.hasContactsRow);
    EXPECT_EQ(full.contactIds, call.relatedPeopleUniqueIds);
    EXPECT_EQ(full.categoryIds, call.categoryIds);

    // A record without a date has no date row.
    call.date = {};
    EXPECT_FALSE(labels(WABComCardContentForRecord(call, allKeys())).contains(QStringLiteral("Date")));
}
