#include "WABComLinksController.h"

#include "WABCategory.h"

WABComLinksController::WABComLinksController(QObject *parent)
    : WABLinksTabController(Kind{QStringLiteral("3_ComLinksFilter"), QStringLiteral("ComLinksStrings"),
                                 QStringLiteral("No Linkable Communication Selected"),
                                 QStringLiteral("Drag Events, Tasks, Communications to link to the selected Communication"),
                                 QStringLiteral("WABURICom"), false, QString(),
                                 WABCategory::recordCategoryType, true, true},
                            parent)
{
}
