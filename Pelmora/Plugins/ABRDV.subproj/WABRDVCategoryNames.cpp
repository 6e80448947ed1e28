#include "WABRDVCategoryNames.h"

#include "WABRDVCategoryController.h"

WABRDVCategoryNames::WABRDVCategoryNames(std::shared_ptr<const WABRDVCategoryController> categories, QObject *parent)
    : QObject(parent)
    , m_categories(std::move(categories))
{
}

QObject *WABRDVCategoryNames::categoryObjectForUniqueId(const QString &uniqueId)
{
    if (!m_categories)
        return nullptr;
    const WABCategorySharedPtr category = m_categories->representedDictionary().value(uniqueId);
    if (!category)
        return nullptr;
    // One answer per id, kept while this object lives.
    const QString name = QStringLiteral("category:") + uniqueId;
    QObject *answer = findChild<QObject *>(name, Qt::FindDirectChildrenOnly);
    if (!answer) {
        answer = new QObject(this);
        answer->setObjectName(name);
    }
    answer->setProperty("name", category->storedName());
    return answer;
}
