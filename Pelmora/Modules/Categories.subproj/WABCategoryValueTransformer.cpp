#include "WABCategoryValueTransformer.h"

#include "WABCategoryController.h"

#include "platform/foundation/KeyValueCoding.h"

WABCategoryValueTransformer::WABCategoryValueTransformer(const WABCategoryController *store, qint16 type,
                                                         bool reversible)
    : m_store(store)
    , m_type(type)
    , m_reversible(reversible)
{
}

QVariant WABCategoryValueTransformer::transformedValue(const QVariant &uniqueId) const
{
    WABCategory *category = nullptr;
    if (!uniqueId.isValid() || uniqueId.isNull())
        category = m_store->noneCategory();
    else if (m_type == 0)
        category = m_store->categoryForUniqueId(uniqueId.toString());
    else
        category = m_store->categoryForUniqueId(uniqueId.toString(), m_type);
    return QVariant::fromValue<QObject *>(category);
}

QVariant WABCategoryValueTransformer::reverseTransformedValue(const QVariant &category) const
{
    return platform::valueForKey(category, QStringLiteral("uniqueId"));
}
