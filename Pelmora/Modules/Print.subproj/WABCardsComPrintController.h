#pragma once

#include "WABComCardContent.h"
#include "WCLKCardsPrintController.h"

#include <functional>

// Communication cards on the card frame of the calendar cards: a headline
// with the subject and the primary category's badge, one labelled row per
// ticked property that applies to the record's kind, then the contacts, the
// categories and the comment. Records print in the owner's order and group
// under the day of their date.
class WABCardsComPrintController : public WCLKCardsPrintController
{
    Q_OBJECT
public:
    explicit WABCardsComPrintController(QObject *parent = nullptr);

    void setRecords(const QList<WABComCardRecord> &records);
    const QList<WABComCardRecord> &records() const { return m_records; }
    int recordCount() const override;

    // Finds the display name of a contact by unique id; an empty answer
    // leaves the contact out.
    using ContactNameResolver = std::function<QString(const QString &uniqueId)>;
    void setContactNameResolver(ContactNameResolver resolver);

protected:
    QList<int> printOrder(bool grouping) const override;
    QDate groupDate(int record) const override;
    const WBRKCalendarElement *element(int record) const override;
    QString cardHeadline(int record) const override;
    QColor cardCategoryColor(int record) const override;
    void appendRows(int record, qreal width, const Fonts &fonts, QList<WEKPrintCanvasBodyPtr> &bodies) const override;

private:
    QSet<QString> tickedKeys() const;

    QList<WABComCardRecord> m_records;
    ContactNameResolver m_contactName;
};
