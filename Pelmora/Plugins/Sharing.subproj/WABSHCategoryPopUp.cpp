#include "WABSHCategoryPopUp.h"

#include "WABCalendarDetailsViewController.h"
#include "WABCategoryPopUp.h"
#include "WABSHCategoryController.h"
#include "WBRKCalendarElement.h"

namespace WABSHCategoryPopUp {

void fill(WTKDetailsPopUpButton *popUp, const WABSHCategoryController *categories, QSet<QString> recordIds,
          const QString &primary)
{
    QList<WABCategoryPopUp::Item> items;
    if (categories) {
        for (const WABSHCategoryController::Category &category : categories->categories())
            items << WABCategoryPopUp::Item{category.uniqueId(), category.name(),
                                            category.isNoneCategory() ? category.image()
                                                                      : WABCategoryPopUp::swatch(category.color())};
    }
    if (!primary.isEmpty())
        recordIds.insert(primary);
    WABCategoryPopUp::fill(popUp, items, recordIds, primary);
}

void fillForPane(WABCalendarDetailsViewController *pane, const WABSHCategoryController *categories)
{
    const WBRKCalendarElement *shown = pane->owner();
    if (shown && shown->isRecurrence() && pane->owner()->sourceCalendarElement())
        shown = pane->owner()->sourceCalendarElement();
    if (auto *edited = qobject_cast<const WBRKCalendarElement *>(pane->editedOwner()); edited && pane->isQuickEditing())
        shown = edited;
    if (!shown) {
        fill(pane->categoryPopUp(), nullptr, {}, QString());
        return;
    }
    fill(pane->categoryPopUp(), categories, shown->categoryIds(), shown->primaryCategoryId());
}

} // namespace WABSHCategoryPopUp
