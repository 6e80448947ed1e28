#pragma once

#include "WABCategoryPanelRecord.h"

#include <QPointer>
#include <QVariant>

#include <memory>
#include <type_traits>

// A record that keeps its categories under the common calls (categoryIds,
// primaryCategoryId, setPrimaryCategoryId, addCategoriesIds,
// removeCategoriesIds) as the category panel sees it. Handle is how the
// record is held: a QPointer for records owned by a store or context, a
// shared pointer for contacts and groups. A record gone meanwhile answers
// no categories and is left alone.
template <typename Handle>
class WABCategoryRecordAdapter : public WABCategoryPanelRecord
{
public:
    WABCategoryRecordAdapter(Handle record, qint16 type) : m_record(std::move(record)), m_type(type) {}

    qint16 categoryType() const override { return m_type; }
    QSet<QString> categoryIds() const override { return m_record ? m_record->categoryIds() : QSet<QString>(); }
    QString primaryCategoryId() const override { return m_record ? m_record->primaryCategoryId() : QString(); }
    bool canChangeCategories() const override { return bool(m_record); }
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

private:
    Handle m_record;
    qint16 m_type;
};

// A record of a QObject class with one category type (a project, a
// communication), held weakly.
template <typename Record, qint16 Type>
class WABObjectCategoryRecord : public WABCategoryRecordAdapter<QPointer<Record>>
{
public:
    explicit WABObjectCategoryRecord(Record *record) : WABCategoryRecordAdapter<QPointer<Record>>(record, Type) {}

    // Records of the objects of that class in a selection (QObject pointers,
    // or QVariants holding them); other objects are left out.
    template <typename Objects>
    static QList<WABCategoryPanelRecordPtr> recordsOf(const Objects &objects)
    {
        QList<WABCategoryPanelRecordPtr> records;
        for (const auto &object : objects) {
            QObject *held = nullptr;
            if constexpr (std::is_same_v<std::decay_t<decltype(object)>, QVariant>)
                held = object.template value<QObject *>();
            else
                held = object;
            if (auto *record = qobject_cast<Record *>(held))
                records << std::make_shared<WABObjectCategoryRecord>(record);
        }
        return records;
    }
};
