#include "WCKPersonCompareCategory.h"

#include "WABCategoryController.h"

#include "WCKPerson.h"

int WCKPersonCompareCategory(const WABCategoryController &store, const WCKPerson &a, const WCKPerson &b)
{
    const WABCategory *first = store.categoryForUniqueId(a.primaryCategoryId(), WABCategory::personCategoryType);
    const WABCategory *second = store.categoryForUniqueId(b.primaryCategoryId(), WABCategory::personCategoryType);
    if (first && second && first != second) {
        const int order = store.categoriesSorter().compare(first, second);
        if (order != 0)
            return order;
    }
    return a.uniqueId().compare(b.uniqueId());
}

int WCKPersonCompareCategory(const WCKPerson &a, const WCKPerson &b)
{
    const WABCategoryController *store = WABCategoryController::sharedInstance();
    return store ? WCKPersonCompareCategory(*store, a, b) : a.uniqueId().compare(b.uniqueId());
}
