#pragma once

#include <functional>

class QString;
class WCMKCoreRecord;
class WCMKDetailsView;
class WTKDetailsPopUpButton;

// The category pop-up of a communication inspector (the details pane and
// the record cards).
namespace WABComCategoryPopUp {

// The inspector's category pop-up; null when it has none.
WTKDetailsPopUpButton *of(WCMKDetailsView *view);

// Fills the pop-up anew: the communication categories, those of the record
// ticked (the first item when it has none), its primary one shown.
void fill(WTKDetailsPopUpButton *popUp, const WCMKCoreRecord *record);

// The unique id of the category of the pop-up's item at `index`; empty for none.
QString categoryIdAt(WTKDetailsPopUpButton *popUp, int index);

} // namespace WABComCategoryPopUp
