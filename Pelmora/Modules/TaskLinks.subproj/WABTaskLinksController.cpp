#include "WABTaskLinksController.h"

#include "WABCategory.h"

WABTaskLinksController::WABTaskLinksController(QObject *parent)
    : WABLinksTabController(Kind{filterKey, QStringLiteral("TaskLinksStrings"), QStringLiteral("No Linkable Task Selected"),
                                 QStringLiteral("Drag Events, Tasks, Communications to link to the selected Task"),
                                 QStringLiteral("WABURITask"), true, QStringLiteral("WABTaskLocalController"),
                                 WABCategory::taskCategoryType, true},
                            parent)
{
}
