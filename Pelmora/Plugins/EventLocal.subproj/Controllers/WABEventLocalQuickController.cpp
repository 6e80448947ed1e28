#include "WABEventLocalQuickController.h"
#include "WABEventLocalController.h"
#include "WABEventLocalModel.h"

#include "WABCategory.h"
#include "WABCategoryController.h"
#include "WABEventFlagImages.h"

#include "WBRKEvent.h"

WABEventLocalQuickController::WABEventLocalQuickController(WABEventLocalController *owner)
    : WABEventQuickDayController(owner)
{
}

QImage WABEventLocalQuickController::rowIcon(const WBRKEvent *event)
{
    if (!event)
        return {};
    QColor color;
    if (WABCategoryController *categories = WABCategoryController::sharedInstance()) {
        const QList<WABCategory *> found = categories->categoriesForUniqueIds({event->primaryCategoryId()}, true);
        // The "No Category" label leaves the icon uncoloured.
        if (!found.isEmpty() && found.first() && found.first()->uniqueId() != QLatin1String("0"))
            color = found.first()->color();
    }
    // The base's flag on the popup's shadow.
    return WABEventFlagImages::flagImage(event->allDay(), color, true);
}
