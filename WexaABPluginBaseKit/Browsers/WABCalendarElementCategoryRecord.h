#pragma once

#include "WABCategoryPanelRecord.h"

#include <QPointer>
#include <QVariantList>

class WBRKCalendarElement;

// A task or an event as the category panel sees it; an occurrence's
// categories are those of its repeating source.
class WABCalendarElementCategoryRecord : public WABCategoryPanelRecord
{
public:
    WABCalendarElementCategoryRecord(WBRKCalendarElement *element, qint16 type);

    qint16 categoryType() const override { return m_type; }
    QSet<QString> categoryIds() const override;
    QString primaryCategoryId() const override;
    bool canChangeCategories() const override;
    void setPrimaryCategoryId(const QString &uniqueId) override;
    void addCategoriesIds(const QSet<QString> &uniqueIds) override;
    void removeCategoriesIds(const QSet<QString> &uniqueIds) override;

    // Records of the tasks (type 4) or events (type 16) in a selection.
    static QList<WABCategoryPanelRecordPtr> recordsOf(const QVariantList &objects, qint16 type);

private:
    WBRKCalendarElement *target() const;

    QPointer<WBRKCalendarElement> m_element;
    qint16 m_type;
};
