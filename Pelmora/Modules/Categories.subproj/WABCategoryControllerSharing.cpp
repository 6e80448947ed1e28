// The form of the categories the sharing plug-ins publish to peers.

#include "WABCategoryController.h"

#include "WABCategoryShared.h"

QHash<QString, std::shared_ptr<WABCategoryShared>>
WABCategoryController::sharedCategoriesDictionaryRepresentationContainingType(qint16 type) const
{
    QHash<QString, std::shared_ptr<WABCategoryShared>> shared;
    for (WABCategory *category : categoriesContainingType(type)) {
        auto record = std::make_shared<WABCategoryShared>();
        record->setName(category->name());
        record->setColor(category->color());
        record->setUniqueId(category->uniqueId());
        shared.insert(category->uniqueId(), record);
    }
    return shared;
}
