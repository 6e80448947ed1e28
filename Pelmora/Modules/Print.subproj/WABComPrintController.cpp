#include "WABComPrintController.h"

#include "WABCardsComPrintController.h"
#include "WABPrintTemplateStore.h"

#include "WCMKConstants.h"
#include "WCMKCoreCall.h"
#include "WCMKCoreChat.h"
#include "WCMKCoreDocument.h"
#include "WCMKCoreEmail.h"
#include "WCMKCoreFax.h"
#include "WCMKCoreRecord.h"
#include "WCMKCoreSms.h"
#include "WCKAddressBook.h"
#include "WCKPerson.h"

#include <QCoreApplication>

namespace {

QString countText(qsizetype count)
{
    return count == 1 ? QCoreApplication::translate("PrintComStrings", "1 Communication")
                      : QCoreApplication::translate("PrintComStrings", "%1 Communications").arg(count);
}

QStringList sorted(const QSet<QString> &set)
{
    QStringList list(set.begin(), set.end());
    list.sort(); // a set has no order of its own: print in a stable one
    return list;
}

// The property keys a card reads of each kind of record.
QStringList keysOf(WABComKind kind)
{
    switch (kind) {
    case WABComKind::Call:
        return {kWCMKCallDurationProperty, kWCMKCallDeviceTypeProperty, kWCMKCallModeProperty,
                kWCMKCallPhoneNumberProperty};
    case WABComKind::Chat:
        return {kWCMKChatDurationProperty, kWCMKChatTypeProperty};
    case WABComKind::Document:
        return {kWCMKDocumentTitleProperty, kWCMKDocumentReceptionDateProperty, kWCMKDocumentSendingDateProperty};
    case WABComKind::Fax:
        return {kWCMKFaxDeviceTypeProperty, kWCMKFaxDeviceNameProperty, kWCMKFaxPhoneNumberProperty};
    case WABComKind::Sms:
        return {kWCMKSmsPhoneNumberProperty, kWCMKSmsDeviceTypeProperty, kWCMKSmsTypeProperty,
                kWCMKSmsContentProperty};
    case WABComKind::Email:
    case WABComKind::Other:
        break;
    }
    return {};
}

WABComKind kindOf(const WCMKCoreRecord &record)
{
    if (qobject_cast<const WCMKCoreEmail *>(&record))
        return WABComKind::Email;
    if (qobject_cast<const WCMKCoreCall *>(&record))
        return WABComKind::Call;
    if (qobject_cast<const WCMKCoreChat *>(&record))
        return WABComKind::Chat;
    // A fax is a document of its own kind: ask for it first.
    if (qobject_cast<const WCMKCoreFax *>(&record))
        return WABComKind::Fax;
    if (qobject_cast<const WCMKCoreDocument *>(&record))
        return WABComKind::Document;
    if (qobject_cast<const WCMKCoreSms *>(&record))
        return WABComKind::Sms;
    return WABComKind::Other;
}

QList<WABComCardRecord> cardRecords(const QList<WCMKCoreRecord *> &records)
{
    QList<WABComCardRecord> cards;
    for (const WCMKCoreRecord *record : records)
        if (record)
            cards << WABComCardRecordFromCoreRecord(*record);
    return cards;
}

} // namespace

QString WABContactDisplayName(const QString &uniqueId)
{
    WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
    const auto person = book ? std::dynamic_pointer_cast<WCKPerson>(book->recordForUniqueId(uniqueId)) : nullptr;
    return person ? person->displayName() : QString();
}

WABComCardRecord WABComCardRecordFromCoreRecord(const WCMKCoreRecord &record)
{
    WABComCardRecord card;
    card.kind = kindOf(record);
    card.subject = record.subject();
    card.date = record.date();
    card.comment = record.comment();
    const QVariant direction = record.valueForProperty(kWCMKDirectionProperty);
    if (direction.isValid())
        card.values.insert(kWCMKDirectionProperty, direction);
    for (const QString &key : keysOf(card.kind)) {
        const QVariant value = record.valueForProperty(key);
        if (value.isValid() && !value.isNull())
            card.values.insert(key, value);
    }
    if (card.kind == WABComKind::Email) {
        if (const platform::ManagedObject *sender = record.sender()) {
            const QString address = sender->valueForKey(QStringLiteral("address")).toString();
            if (!address.isEmpty())
                card.senderAddress = address;
        }
        QStringList recipients;
        for (const platform::ManagedObject *recipient : record.recipients())
            recipients << recipient->valueForKey(QStringLiteral("address")).toString();
        card.recipientAddresses = recipients;
    }
    card.relatedPeopleUniqueIds = sorted(record.relatedPeopleUniqueIds());
    card.categoryIds = sorted(record.categoryIds());
    card.primaryCategoryId = record.primaryCategoryId();
    return card;
}

WABComPrintController::WABComPrintController(const QList<WCMKCoreRecord *> &records,
                                             WABPrintTemplateStore *dataSource, QObject *parent)
    : WABComPrintController(cardRecords(records), dataSource, parent)
{
}

WABComPrintController::WABComPrintController(const QList<WABComCardRecord> &records,
                                             WABPrintTemplateStore *dataSource, QObject *parent)
    : WABRecordPrintController(
          Kind{QStringLiteral("WABComPrint"), countText(records.size()), QStringLiteral("3.2_HELP_COM_PRINT"),
               QStringLiteral("WCMKCoreRecord"), QStringLiteral("ComCardTemplate"),
               QStringLiteral("ComListTemplate"), QStringLiteral("PrintComStrings"), true},
          [&records] {
              auto cards = std::make_unique<WABCardsComPrintController>();
              cards->setRecords(records);
              cards->setContactNameResolver(WABContactDisplayName);
              return cards;
          }(),
          dataSource, parent)
{
}

WABCardsComPrintController *WABComPrintController::cardsController() const
{
    return static_cast<WABCardsComPrintController *>(cardsLayout());
}

int WABComPrintController::recordCount() const
{
    return cardsController()->recordCount();
}
