#include "WABProjectCategoryRecord.h"

#include "WABProject.h"

WABProjectCategoryRecord::WABProjectCategoryRecord(WABProject *project) : m_project(project) {}

QSet<QString> WABProjectCategoryRecord::categoryIds() const
{
    return m_project ? m_project->categoryIds() : QSet<QString>();
}

QString WABProjectCategoryRecord::primaryCategoryId() const
{
    return m_project ? m_project->primaryCategoryId() : QString();
}

void WABProjectCategoryRecord::setPrimaryCategoryId(const QString &uniqueId)
{
    if (m_project)
        m_project->setPrimaryCategoryId(uniqueId);
}

void WABProjectCategoryRecord::addCategoriesIds(const QSet<QString> &uniqueIds)
{
    if (m_project)
        m_project->addCategoriesIds(uniqueIds);
}

void WABProjectCategoryRecord::removeCategoriesIds(const QSet<QString> &uniqueIds)
{
    if (m_project)
        m_project->removeCategoriesIds(uniqueIds);
}

QList<WABCategoryPanelRecordPtr> WABProjectCategoryRecord::recordsOf(const QVariantList &objects)
{
    QList<WABCategoryPanelRecordPtr> records;
    for (const QVariant &object : objects)
        if (auto *project = qobject_cast<WABProject *>(object.value<QObject *>()))
            records << std::make_shared<WABProjectCategoryRecord>(project);
    return records;
}
