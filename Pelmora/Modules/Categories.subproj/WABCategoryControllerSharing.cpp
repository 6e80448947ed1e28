// The form of the categories the sharing plug-ins publish to peers.

#include "WABCategoryController.h"

#include "WABCategoryShared.h"

WABCategorySharedDictionary WABCategoryController::sharedCategoriesDictionaryRepresentationContainingType(int type) const
{
    WABCategorySharedDictionary shared;
    for (WABCategory *category : categoriesContainingType(qint16(type))) {
        auto record = std::make_shared<WABCategoryShared>();
        record->setName(category->name());
        record->setColor(category->color());
        record->setUniqueId(category->uniqueId());
        shared.insert(category->uniqueId(), record);
    }
    return shared;
}
