#pragma once

#include "WABCategoryPanelRecord.h"

#include <memory>

// A contact (category type 1) or a group (type 2) as the category panel
// sees it. Record is WCKPerson or WCKGroup: both keep their categories
// under the same calls.
template <typename Record>
class WABContactCategoryRecord : public WABCategoryPanelRecord
{
public:
    WABContactCategoryRecord(std::shared_ptr<Record> record, qint16 type) : m_record(std::move(record)), m_type(type) {}

    qint16 categoryType() const override { return m_type; }
    QSet<QString> categoryIds() const override { return m_record ? m_record->categoryIds() : QSet<QString>(); }
    QString primaryCategoryId() const override { return m_record ? m_record->primaryCategoryId() : QString(); }
    bool canChangeCategories() const override { return m_record != nullptr; }
    void setPrimaryCategoryId(const QString &uniqueId) override
    {
        if (m_record)
            m_record->setPrimaryCategoryId(uniqueId);
    }
    void addCategoriesIds(const QSet<QString> &uniqueIds) override
    {
        if (m_record)
            m_record->addCategoriesIds(uniqueIds);
    }
    void removeCategoriesIds(const QSet<QString> &uniqueIds) override
    {
        if (m_record)
            m_record->removeCategoriesIds(uniqueIds);
    }

    // Records of a selection of contacts or groups.
    static QList<WABCategoryPanelRecordPtr> recordsOf(const QList<std::shared_ptr<Record>> &selection, qint16 type)
    {
        QList<WABCategoryPanelRecordPtr> records;
        for (const std::shared_ptr<Record> &record : selection)
            if (record)
                records << std::make_shared<WABContactCategoryRecord>(record, type);
        return records;
    }

private:
    std::shared_ptr<Record> m_record;
    qint16 m_type;
};
