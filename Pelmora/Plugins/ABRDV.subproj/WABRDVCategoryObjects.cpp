#include "WABRDVCategoryObjects.h"

WABRDVCategoryObject::WABRDVCategoryObject(WABCategorySharedPtr category, QObject *parent)
    : QObject(parent)
    , m_category(std::move(category))
{
}

WABRDVCategoryObjects::WABRDVCategoryObjects(std::shared_ptr<const WABRDVCategoryController> categories, QObject *parent)
    : QObject(parent)
    , m_categories(std::move(categories))
{
}

QObject *WABRDVCategoryObjects::objectFor(const WABCategorySharedPtr &category) const
{
    if (!category)
        return nullptr;
    // One record object per category, kept as long as this answerer.
    for (QObject *child : children())
        if (auto *object = qobject_cast<WABRDVCategoryObject *>(child); object && object->uniqueId() == category->uniqueId())
            return object;
    return new WABRDVCategoryObject(category, const_cast<WABRDVCategoryObjects *>(this));
}

QList<QObject *> WABRDVCategoryObjects::categoryObjectsContainingType(int, bool) const
{
    // A peer's list holds the categories it shares for contacts, in its order.
    QList<QObject *> objects;
    if (!m_categories)
        return objects;
    for (const WABCategorySharedPtr &category : m_categories->categories())
        if (QObject *object = objectFor(category))
            objects << object;
    return objects;
}

QObject *WABRDVCategoryObjects::categoryObjectForUniqueId(const QString &uniqueId) const
{
    return m_categories ? objectFor(m_categories->categoryForUniqueId(uniqueId)) : nullptr;
}
