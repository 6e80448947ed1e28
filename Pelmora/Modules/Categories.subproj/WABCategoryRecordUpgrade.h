#pragma once

class WABCategoryController;
class WABLabelController;

// Gives the contacts, groups and communication records the categories of
// the labels they carried, once, after the category store was first made
// from the old labels. Task and event labels are not carried over.
namespace WABCategoryRecordUpgrade {

void upgradeContactCategoriesToV3Format(WABCategoryController &store, const WABLabelController &labels);
void upgradeGroupCategoriesToV3Format(WABCategoryController &store, const WABLabelController &labels);
void upgradeCommunicationCategoriesToV3Format(WABCategoryController &store, const WABLabelController &labels);
// The three, in that order.
void upgradeRecords(WABCategoryController &store, const WABLabelController &labels);

} // namespace WABCategoryRecordUpgrade
