#pragma once

#include "WABCategoryPanelRecord.h"

#include <QPointer>

class WCMKCoreRecord;
namespace platform {
class ManagedObject;
}

// A communication (category type 8) as the category panel sees it. The
// record belongs to its store; a record deleted meanwhile is left alone.
class WABComCategoryRecord : public WABCategoryPanelRecord
{
public:
    explicit WABComCategoryRecord(WCMKCoreRecord *record);

    qint16 categoryType() const override { return 8; }
    QSet<QString> categoryIds() const override;
    QString primaryCategoryId() const override;
    bool canChangeCategories() const override { return !m_record.isNull(); }
    void setPrimaryCategoryId(const QString &uniqueId) override;
    void addCategoriesIds(const QSet<QString> &uniqueIds) override;
    void removeCategoriesIds(const QSet<QString> &uniqueIds) override;

    // Records of the communications among the objects.
    static QList<WABCategoryPanelRecordPtr> recordsOf(const QList<platform::ManagedObject *> &objects);

private:
    QPointer<WCMKCoreRecord> m_record;
};
