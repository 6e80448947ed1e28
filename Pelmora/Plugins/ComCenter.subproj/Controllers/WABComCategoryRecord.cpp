#include "WABComCategoryRecord.h"

#include "WCMKCoreRecord.h"

WABComCategoryRecord::WABComCategoryRecord(WCMKCoreRecord *record) : m_record(record) {}

QSet<QString> WABComCategoryRecord::categoryIds() const
{
    return m_record ? m_record->categoryIds() : QSet<QString>();
}

QString WABComCategoryRecord::primaryCategoryId() const
{
    return m_record ? m_record->primaryCategoryId() : QString();
}

void WABComCategoryRecord::setPrimaryCategoryId(const QString &uniqueId)
{
    if (m_record)
        m_record->setPrimaryCategoryId(uniqueId);
}

void WABComCategoryRecord::addCategoriesIds(const QSet<QString> &uniqueIds)
{
    if (m_record)
        m_record->addCategoriesIds(uniqueIds);
}

void WABComCategoryRecord::removeCategoriesIds(const QSet<QString> &uniqueIds)
{
    if (m_record)
        m_record->removeCategoriesIds(uniqueIds);
}

QList<WABCategoryPanelRecordPtr> WABComCategoryRecord::recordsOf(const QList<platform::ManagedObject *> &objects)
{
    QList<WABCategoryPanelRecordPtr> records;
    for (platform::ManagedObject *object : objects)
        if (auto *record = qobject_cast<WCMKCoreRecord *>(object))
            records << std::make_shared<WABComCategoryRecord>(record);
    return records;
}
