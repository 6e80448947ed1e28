#pragma once

#include <QSet>
#include <QString>

class WABSHCategoryController;
class WTKDetailsPopUpButton;

// The category pop-up of a shared task's card and of the details pane: the
// categories of the task's peer (not ours), each with its colour; the
// task's categories ticked (the first item when none of them is listed)
// and the primary one selected. Empty without the peer's categories.
namespace WABMosswickCategoryMenu {

void fill(WTKDetailsPopUpButton *popUp, const WABSHCategoryController *categories, QSet<QString> taskIds,
          const QString &primary);

} // namespace WABMosswickCategoryMenu
