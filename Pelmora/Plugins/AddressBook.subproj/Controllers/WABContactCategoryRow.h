#pragma once

#include "WCKPerson.h"

class WABCategoryController;
class WABKDetailsView;
class WTKDetailsPopUpButton;

// The category row of a contact details view, shared by the card window and
// the details pane beside the list: its pop-up lists the person categories
// (each item's data is the category's unique id) with the contact's primary
// category chosen, "No Category" when it has none. Answers the pop-up, or
// null when the view has no category row or nothing to show.
WTKDetailsPopUpButton *fillContactCategoryRow(WABKDetailsView *details, WABCategoryController *categories,
                                              const WCKPersonPtr &contact);
