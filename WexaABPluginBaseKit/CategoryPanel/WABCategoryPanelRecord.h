#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include <memory>

class QWidget;

// What the category panel needs of one selected record (a contact, group,
// task, event, communication or project). For an occurrence of a repeating
// event or task the adapter works on the repeating element itself.
class WABCategoryPanelRecord
{
public:
    virtual ~WABCategoryPanelRecord() = default;
    // The record's kind as a category type bit: 1 person, 2 group, 4 task,
    // 8 communication, 16 event, 64 project.
    virtual qint16 categoryType() const = 0;
    virtual QSet<QString> categoryIds() const = 0;
    virtual QString primaryCategoryId() const = 0;
    // Whether the record's categories may be changed.
    virtual bool canChangeCategories() const { return true; }
    virtual void setPrimaryCategoryId(const QString &uniqueId) = 0;
    virtual void addCategoriesIds(const QSet<QString> &uniqueIds) = 0;
    virtual void removeCategoriesIds(const QSet<QString> &uniqueIds) = 0;
};

using WABCategoryPanelRecordPtr = std::shared_ptr<WABCategoryPanelRecord>;

// A view whose selection the category panel shows. A view takes part by
// deriving from this too; every other widget is not compatible.
class WABCategoryPanelClient
{
public:
    virtual ~WABCategoryPanelClient() = default;
    virtual QList<WABCategoryPanelRecordPtr> categoryPanelSelectedRecords() const = 0;
    // The panel changed the records: redraw them.
    virtual void categoryPanelDidChangeRecords() {}
    // Whether the view takes part in the panel just now; the panel shows
    // nothing for a view that does not.
    virtual bool isCompatibleWithCategoryPanel() const { return true; }
};
