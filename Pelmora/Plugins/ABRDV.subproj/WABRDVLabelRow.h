#pragma once

#include "WABContactSharingCategoryValueTransformer.h"

#include "WCKRemotePerson.h"

#include <memory>

class WABKDetailsView;
class WABRDVController;

// The label row of a shared contact's inspector (the card's and the details
// pane's): the pop-up lists the contact's peer's categories and selects the
// contact's primary one. A choice made while editing goes into the edited
// copy and leaves with the edit; otherwise it is sent to the owner at once.
namespace WABRDVLabelRow {

// Shows the row for the contact, or hides it when its peer has no category
// list or the host does not allow categories; the pop-up can be used only
// when editable. Answers the transformer of the row (null when hidden).
std::unique_ptr<WABContactSharingCategoryValueTransformer> apply(WABKDetailsView *view,
    std::shared_ptr<const WABRDVCategoryController> categories, bool allowCategories, const QString &primaryCategoryId,
    bool editable);

// The row's choice. With an edited copy the category goes into it; else the
// shown contact's label is sent to its owner (put back when it cannot go).
// False when nothing changed.
bool choose(WABRDVController *controller, const WABContactSharingCategoryValueTransformer *transformer, int row,
    const WCKPersonPtr &edited, const WCKRemotePersonPtr &shown);

} // namespace WABRDVLabelRow
