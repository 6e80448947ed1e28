#pragma once

#include "WABCategoryPanelRecord.h"

#include <QPointer>
#include <QVariantList>

class WABProject;

// A project as the category panel sees it (category type 64).
class WABProjectCategoryRecord : public WABCategoryPanelRecord
{
public:
    explicit WABProjectCategoryRecord(WABProject *project);

    qint16 categoryType() const override { return 64; }
    QSet<QString> categoryIds() const override;
    QString primaryCategoryId() const override;
    bool canChangeCategories() const override { return !m_project.isNull(); }
    void setPrimaryCategoryId(const QString &uniqueId) override;
    void addCategoriesIds(const QSet<QString> &uniqueIds) override;
    void removeCategoriesIds(const QSet<QString> &uniqueIds) override;

    // Records of the projects in a selection; other objects are left out.
    static QList<WABCategoryPanelRecordPtr> recordsOf(const QVariantList &objects);

private:
    QPointer<WABProject> m_project;
};
