#pragma once

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// The kinds of communication a card tells apart; a meeting (or any record
// of another manager) is Other and gets only the common rows.
enum class WABComKind { Email, Call, Chat, Document, Fax, Sms, Other };

// What a communication card reads from one record, gathered by the caller
// from the record so that the rows can be worked out without a store.
struct WABComCardRecord
{
    WABComKind kind = WABComKind::Other;
    QString subject;
    QDateTime date;
    QString comment;
    // Values by property key ("CALL-DURATION", "SMS-TYPE", …); a key that is
    // absent is a missing value.
    QVariantMap values;
    std::optional<QString> senderAddress;
    // The recipients in their order, an empty text for one without address;
    // none when the record has no recipient collection.
    std::optional<QStringList> recipientAddresses;
    QStringList relatedPeopleUniqueIds;
    QStringList categoryIds;
    QString primaryCategoryId;
};

// One labelled row of a card: the label and the value text.
struct WABCardRow
{
    QString label;
    QString text;
    friend bool operator==(const WABCardRow &, const WABCardRow &) = default;
};

// The text content of one card, in print order: the headline, the labelled
// rows, the contacts' ids (row present when some were given), the category
// ids and the comment (none when the comment row is off or does not apply).
struct WABComCardContent
{
    QString headline;
    QList<WABCardRow> rows;
    bool hasContactsRow = false;
    QStringList contactIds;
    QStringList categoryIds;
    QString primaryCategoryId;
    std::optional<QString> comment;
};

// The most addresses an e-mail card lists.
inline constexpr int WABMaximumPrintedRecipients = 20;

// "%02d:%02d" of the hours and minutes in seconds (hours not wrapped at 24,
// seconds dropped).
QString WABDurationText(qint64 seconds);

// Works out the card of record with the ticked property keys. Coded values
// take their titles from the communication records' one code table, so the
// card prints what the details view shows.
WABComCardContent WABComCardContentForRecord(const WABComCardRecord &record, const QSet<QString> &tickedKeys);
// The card's headline alone, as the content above has it.
QString WABComCardHeadline(const WABComCardRecord &record, const QSet<QString> &tickedKeys);
