#include "WABCalendarElementCategoryRecord.h"

#include "WBRKCalendarElement.h"

WABCalendarElementCategoryRecord::WABCalendarElementCategoryRecord(WBRKCalendarElement *element, qint16 type)
    : m_element(element)
    , m_type(type)
{
}

WBRKCalendarElement *WABCalendarElementCategoryRecord::target() const
{
    // The element's own category operations work on an occurrence's source.
    return m_element;
}

QSet<QString> WABCalendarElementCategoryRecord::categoryIds() const
{
    return target() ? target()->categoryIds() : QSet<QString>();
}

QString WABCalendarElementCategoryRecord::primaryCategoryId() const
{
    return target() ? target()->primaryCategoryId() : QString();
}

bool WABCalendarElementCategoryRecord::canChangeCategories() const { return target() != nullptr; }

void WABCalendarElementCategoryRecord::setPrimaryCategoryId(const QString &uniqueId)
{
    if (WBRKCalendarElement *element = target())
        element->setPrimaryCategoryId(uniqueId);
}

void WABCalendarElementCategoryRecord::addCategoriesIds(const QSet<QString> &uniqueIds)
{
    if (WBRKCalendarElement *element = target())
        element->addCategoriesIds(uniqueIds);
}

void WABCalendarElementCategoryRecord::removeCategoriesIds(const QSet<QString> &uniqueIds)
{
    if (WBRKCalendarElement *element = target())
        element->removeCategoriesIds(uniqueIds);
}

QList<WABCategoryPanelRecordPtr> WABCalendarElementCategoryRecord::recordsOf(const QVariantList &objects,
                                                                             qint16 type)
{
    QList<WABCategoryPanelRecordPtr> records;
    for (const QVariant &object : objects)
        if (auto *element = dynamic_cast<WBRKCalendarElement *>(object.value<QObject *>()))
            records << std::make_shared<WABCalendarElementCategoryRecord>(element, type);
    return records;
}
