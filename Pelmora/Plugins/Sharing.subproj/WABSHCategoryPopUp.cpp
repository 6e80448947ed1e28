#include "WABSHCategoryPopUp.h"

#include "WABCategoryPopUp.h"
#include "WABSHCategoryController.h"

namespace WABSHCategoryPopUp {

void fill(WTKDetailsPopUpButton *popUp, const WABSHCategoryController *categories, QSet<QString> recordIds,
          const QString &primary)
{
    QList<WABCategoryPopUp::Item> items;
    if (categories) {
        for (const WABSHCategoryController::Category &category : categories->categories())
            items << WABCategoryPopUp::Item{category.uniqueId, category.name, WABCategoryPopUp::swatch(category.color)};
    }
    if (!primary.isEmpty())
        recordIds.insert(primary);
    WABCategoryPopUp::fill(popUp, items, recordIds, primary);
}

} // namespace WABSHCategoryPopUp
