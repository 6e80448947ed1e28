#include "WABCardsComPrintController.h"

#include "WCMKConstants.h"
#include "WFKCalendar.h"

#include <QCoreApplication>

#include <numeric>

namespace {

// The communication library's own titles ("SUBJECT" reads "Subject").
QString comString(const QString &key)
{
    return WCMKLocalized(key);
}

} // namespace

WABCardsComPrintController::WABCardsComPrintController(QObject *parent)
    : WCLKCardsPrintController(
          [] {
              Kind kind;
              kind.viewName = QStringLiteral("WABComCardPrint");
              kind.fontTitlesTable = "PrintComStrings";
              const auto p = [](const QString &key, const char *label, const char *attribute) {
                  return Property{key, comString(QString::fromUtf8(label)), QString::fromLatin1(attribute)};
              };
              kind.properties = {
                  p(kWCMKSubjectProperty, "SUBJECT", "hasSubject"),
                  p(kWCMKDirectionProperty, "DIRECTION", "hasDirection"),
                  p(kWCMKDateProperty, "MAIN-DATE", "hasDate"),
                  p(kWCMKCommentProperty, "COMMENT", "hasComment"),
                  p(kWCMKRelatedPeopleProperty, "RELATED-PEOPLE", "hasContacts"),
                  p(kWCMKCategoryProperty, "Categories", "hasCategories"),
                  p(kWCMKCallDurationProperty, "Phone Call > Duration", "hasCallDuration"),
                  p(kWCMKCallDeviceTypeProperty, "Phone Call > Device", "hasCallDeviceType"),
                  p(kWCMKCallModeProperty, "Phone Call > Mode", "hasCallMode"),
                  p(kWCMKCallPhoneNumberProperty, "Phone Call > Number", "hasCallNumber"),
                  p(kWCMKChatTypeProperty, "Chat > Type", "hasChatType"),
                  p(kWCMKChatDurationProperty, "Chat > Duration", "hasChatDuration"),
                  p(kWCMKDocumentTitleProperty, "Document > Title", "hasDocumentTitle"),
                  p(kWCMKDocumentReceptionDateProperty, "Document > Date Received", "hasDocumentReceivedDate"),
                  p(kWCMKDocumentSendingDateProperty, "Document > Date Sent", "hasDocumentSendingDate"),
                  p(kWCMKEmailSenderNameProperty, "Email > Sender", "hasEmailSenderName"),
                  p(kWCMKEmailRecipientsProperty, "Email > Recipients", "hasEmailRecipients"),
                  p(kWCMKFaxDeviceTypeProperty, "Fax > Device Type", "hasFaxDeviceType"),
                  p(kWCMKFaxDeviceNameProperty, "Fax > Device Name", "hasFaxDeviceName"),
                  p(kWCMKFaxPhoneNumberProperty, "Fax > Number", "hasFaxNumber"),
                  p(kWCMKSmsPhoneNumberProperty, "SMS > Number", "hasSmsNumber"),
                  p(kWCMKSmsDeviceTypeProperty, "SMS > Device Type", "hasSmsDeviceType"),
                  p(kWCMKSmsTypeProperty, "SMS > Type", "hasSmsType"),
                  p(kWCMKSmsContentProperty, "SMS > Content", "hasSmsContent"),
              };
              kind.ticked = {kWCMKSubjectProperty, kWCMKDirectionProperty, kWCMKDateProperty};
              kind.untitled = QCoreApplication::translate("PrintComStrings", "No Subject");
              kind.groupButtonTitle = QCoreApplication::translate("PrintComStrings", "Group records by date");
              return kind;
          }(),
          parent)
{
}

void WABCardsComPrintController::setRecords(const QList<WABComCardRecord> &records)
{
    m_records = records;
}

int WABCardsComPrintController::recordCount() const
{
    return int(m_records.size());
}

void WABCardsComPrintController::setContactNameResolver(ContactNameResolver resolver)
{
    m_contactName = std::move(resolver);
}

QList<int> WABCardsComPrintController::printOrder(bool) const
{
    QList<int> order(m_records.size());
    std::iota(order.begin(), order.end(), 0);
    return order;
}

QDate WABCardsComPrintController::groupDate(int record) const
{
    // A record without a date gets no date heading. Records are grouped by
    // their day where the user is, whatever zone the store reads them in.
    const QDateTime date = m_records.value(record).date;
    return date.isValid() ? date.toTimeZone(WFKCalendar::defaultTimeZone()).date() : QDate();
}

const WBRKCalendarElement *WABCardsComPrintController::element(int) const
{
    return nullptr;
}

QSet<QString> WABCardsComPrintController::tickedKeys() const
{
    const QStringList keys = properties();
    return QSet<QString>(keys.begin(), keys.end());
}

QString WABCardsComPrintController::cardHeadline(int record) const
{
    return WABComCardHeadline(m_records[record], tickedKeys());
}

QColor WABCardsComPrintController::cardCategoryColor(int record) const
{
    return categoryColor(m_records[record].primaryCategoryId);
}

void WABCardsComPrintController::appendRows(int record, qreal width, const Fonts &fonts,
                                            QList<WEKPrintCanvasBodyPtr> &bodies) const
{
    const WABComCardContent card = WABComCardContentForRecord(m_records[record], tickedKeys());
    for (const WABCardRow &row : card.rows)
        bodies << textRow(row.label, row.text, width, fonts);
    if (card.hasContactsRow) {
        QStringList names;
        for (const QString &id : card.contactIds) {
            const QString name = m_contactName ? m_contactName(id) : QString();
            if (!name.isEmpty())
                names << name;
        }
        bodies << textRow(comString(QStringLiteral("Contacts")), names.join(QStringLiteral(", ")), width, fonts);
    }
    if (!card.categoryIds.isEmpty()) {
        bodies << heading(comString(QStringLiteral("Categories")), fonts.normal, width)
               << categoryBlock(card.categoryIds, card.primaryCategoryId, width, fonts);
    }
    if (card.comment) {
        bodies << textRow(comString(QStringLiteral("Comments")), *card.comment, width, fonts, true, 40);
    }
}
