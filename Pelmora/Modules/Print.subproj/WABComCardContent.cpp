#include "WABComCardContent.h"

#include "WCMKConstants.h"
#include "WCMKDetailsLayout.h"
#include "WABPrintText.h"

#include <QCoreApplication>
#include <QLocale>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("WABComCard", text);
}

// The title of a coded value from the details view's table; none for a
// value outside it.
std::optional<QString> codeTitle(const QString &key, int value)
{
    for (const auto &item : WCMKDetailsLayout::popUpItems(key)) {
        if (item.second == value)
            return WCMKLocalized(item.first);
    }
    return std::nullopt;
}

} // namespace

QString WABDurationText(qint64 seconds)
{
    seconds = std::max<qint64>(seconds, 0);
    return QString::asprintf("%02lld:%02lld", seconds / 3600, (seconds % 3600) / 60);
}

QString WABComCardHeadline(const WABComCardRecord &record, const QSet<QString> &ticked)
{
    return ticked.contains(kWCMKSubjectProperty) && !record.subject.isEmpty() ? record.subject : tr("No Subject");
}

WABComCardContent WABComCardContentForRecord(const WABComCardRecord &record, const QSet<QString> &ticked)
{
    WABComCardContent card;
    const auto on = [&](const QString &key) { return ticked.contains(key); };
    const auto value = [&](const QString &key) -> std::optional<QVariant> {
        const auto it = record.values.constFind(key);
        if (it == record.values.constEnd() || !it->isValid())
            return std::nullopt;
        return *it;
    };
    const WABComKind kind = record.kind;

    card.headline = WABComCardHeadline(record, ticked);

    QList<WABCardRow> &rows = card.rows;
    const auto add = [&](const QString &label, const std::optional<QString> &text) {
        if (text)
            rows.append({label, *text});
    };
    // A coded value: its title, or (when the value is outside the table)
    // emptyForUnknown decides between an empty row and none.
    const auto coded = [&](const QString &key, bool emptyForUnknown) -> std::optional<QString> {
        const auto v = value(key);
        if (!v)
            return std::nullopt;
        const auto title = codeTitle(key, v->toInt());
        if (!title && emptyForUnknown)
            return QString();
        return title;
    };

    if (on(kWCMKDirectionProperty)) {
        const auto v = value(kWCMKDirectionProperty);
        add(tr("Direction"), v && v->toInt() == 1 ? tr("Out") : tr("In"));
    }
    if (on(kWCMKDateProperty) && record.date.isValid())
        add(tr("Date"), shortDate(record.date));

    if (kind == WABComKind::Call) {
        if (on(kWCMKCallDurationProperty))
            add(tr("Duration"), WABDurationText(value(kWCMKCallDurationProperty).value_or(0).toLongLong()));
        if (on(kWCMKCallDeviceTypeProperty))
            add(tr("Device"), coded(kWCMKCallDeviceTypeProperty, true));
        if (on(kWCMKCallPhoneNumberProperty))
            add(tr("Number"), value(kWCMKCallPhoneNumberProperty).value_or(QString()).toString());
        if (on(kWCMKCallModeProperty)) {
            // Modes 1 to 7 have their titles; no mode, or one outside them
            // (0 included), prints "No Property".
            const int mode = value(kWCMKCallModeProperty).value_or(0).toInt();
            const std::optional<QString> title = mode >= 1 && mode <= 7 ? codeTitle(kWCMKCallModeProperty, mode) : std::nullopt;
            add(tr("Mode"), title.value_or(WCMKLocalized(QStringLiteral("No Property"))));
        }
    }
    if (kind == WABComKind::Chat) {
        if (on(kWCMKChatDurationProperty)) {
            if (const auto v = value(kWCMKChatDurationProperty))
                add(tr("Duration"), WABDurationText(v->toLongLong()));
        }
        if (on(kWCMKChatTypeProperty))
            add(tr("Type"), coded(kWCMKChatTypeProperty, false));
    }
    if (kind == WABComKind::Document) {
        if (on(kWCMKDocumentTitleProperty))
            if (const auto v = value(kWCMKDocumentTitleProperty))
                add(tr("Title"), v->toString());
        if (on(kWCMKDocumentSendingDateProperty))
            if (const auto v = value(kWCMKDocumentSendingDateProperty))
                add(tr("Sent"), shortDate(v->toDateTime()));
        if (on(kWCMKDocumentReceptionDateProperty))
            if (const auto v = value(kWCMKDocumentReceptionDateProperty))
                add(tr("Received"), shortDate(v->toDateTime()));
    }
    if (kind == WABComKind::Fax) {
        if (on(kWCMKFaxDeviceTypeProperty))
            add(tr("Device"), coded(kWCMKFaxDeviceTypeProperty, false));
        if (on(kWCMKFaxDeviceNameProperty))
            if (const auto v = value(kWCMKFaxDeviceNameProperty))
                add(tr("Device"), v->toString());
        if (on(kWCMKFaxPhoneNumberProperty))
            if (const auto v = value(kWCMKFaxPhoneNumberProperty))
                add(tr("Number"), v->toString());
    }
    if (kind == WABComKind::Sms) {
        if (on(kWCMKSmsDeviceTypeProperty))
            add(tr("Device"), coded(kWCMKSmsDeviceTypeProperty, false));
        if (on(kWCMKSmsTypeProperty))
            add(tr("Type"), coded(kWCMKSmsTypeProperty, false));
        if (on(kWCMKSmsContentProperty))
            if (const auto v = value(kWCMKSmsContentProperty))
                add(tr("Content"), v->toString());
        if (on(kWCMKSmsPhoneNumberProperty))
            if (const auto v = value(kWCMKSmsPhoneNumberProperty))
                add(tr("Number"), v->toString());
    }
    if (kind == WABComKind::Email) {
        if (on(kWCMKEmailSenderNameProperty) && record.senderAddress)
            add(tr("Sender"), *record.senderAddress);
        if (on(kWCMKEmailRecipientsProperty)) {
            // A recipient without address is skipped, not the end of the
            // list; at most 20 addresses are printed.
            QStringList addresses;
            for (const QString &address : record.recipientAddresses.value_or(QStringList())) {
                if (addresses.size() == WABMaximumPrintedRecipients)
                    break;
                if (!address.isEmpty())
                    addresses << address;
            }
            add(tr("Recipients"), addresses.join(QStringLiteral(", ")));
        }
    }

    if (on(kWCMKRelatedPeopleProperty) && !record.relatedPeopleUniqueIds.isEmpty()) {
        card.hasContactsRow = true;
        card.contactIds = record.relatedPeopleUniqueIds;
    }
    if (on(kWCMKCategoryProperty)) {
        card.categoryIds = record.categoryIds;
        card.primaryCategoryId = record.primaryCategoryId;
    }
    // E-mails never print a comment: theirs holds the message id.
    if (on(kWCMKCommentProperty) && kind != WABComKind::Email && !record.comment.isEmpty())
        card.comment = record.comment;
    return card;
}
