#include "WABRDVLabelRow.h"

#include "WABRDVController.h"

#include "WABKDetailsView.h"
#include "WCKGlobals.h"
#include "WTKDetailsPopUpButton.h"
#include "WTKRowView.h"

std::unique_ptr<WABContactSharingCategoryValueTransformer> WABRDVLabelRow::apply(WABKDetailsView *view,
    std::shared_ptr<const WABRDVCategoryController> categories, bool allowCategories, const QString &primaryCategoryId,
    bool editable)
{
    auto *popUp = qobject_cast<WTKDetailsPopUpButton *>(view->view(kWCKLabelProperty));
    auto *row = popUp ? qobject_cast<WTKRowView *>(popUp->parentWidget()) : nullptr;
    if (!popUp || !row)
        return nullptr;
    std::unique_ptr<WABContactSharingCategoryValueTransformer> transformer;
    if (categories && allowCategories) {
        transformer = std::make_unique<WABContactSharingCategoryValueTransformer>(std::move(categories));
        transformer->fillPopUp(popUp, primaryCategoryId);
    } else {
        popUp->menu()->clear();
    }
    row->setMustBeHidden(!transformer);
    // In edit look, so that the pop-up shows its arrow while it can be used.
    row->setAlwaysEdited(transformer && editable);
    popUp->setReallyEnabled(transformer && editable);
    view->contactDetailsView()->adjustSubviews();
    return transformer;
}

bool WABRDVLabelRow::choose(WABRDVController *controller, const WABContactSharingCategoryValueTransformer *transformer,
    int row, const WCKPersonPtr &edited, const WCKRemotePersonPtr &shown)
{
    const QString categoryId = transformer ? transformer->categoryIdAt(row) : QString();
    if (categoryId.isEmpty())
        return false;
    if (edited) {
        edited->setPrimaryCategoryId(categoryId);
        return true;
    }
    return shown && controller->markContactWithCategory(*shown, categoryId);
}
