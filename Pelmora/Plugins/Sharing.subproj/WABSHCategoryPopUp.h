#pragma once

#include <QSet>
#include <QString>

class WABCalendarDetailsViewController;
class WABSHCategoryController;
class WTKDetailsPopUpButton;

// The category pop-up of a shared record's card and of the details pane:
// the categories of the record's peer (not ours), each with its colour; the
// record's categories and its primary one ticked (the first item when none
// of them is listed) and the primary one selected. Empty without the peer's
// categories.
namespace WABSHCategoryPopUp {

void fill(WTKDetailsPopUpButton *popUp, const WABSHCategoryController *categories, QSet<QString> recordIds,
          const QString &primary);

// The same for the category pop-up of a details pane showing a peer's
// record: the marks of the edited copy during a quick edit, else of the
// record shown (its source's for an occurrence). Empty with no
// record shown.
void fillForPane(WABCalendarDetailsViewController *pane, const WABSHCategoryController *categories);

} // namespace WABSHCategoryPopUp
