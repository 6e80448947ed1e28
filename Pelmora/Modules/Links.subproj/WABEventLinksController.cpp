#include "WABEventLinksController.h"

#include "WABCategory.h"

WABEventLinksController::WABEventLinksController(QObject *parent)
    : WABLinksTabController(Kind{filterKey, QStringLiteral("EventLinksStrings"), QStringLiteral("No Linkable Event Selected"),
                                 QStringLiteral("Drag Events, Task, Communications to link to the selected Event"),
                                 QStringLiteral("WABURIEvent"), true, QStringLiteral("WABEventLocalController"),
                                 WABCategory::eventCategoryType, false},
                            parent)
{
}
