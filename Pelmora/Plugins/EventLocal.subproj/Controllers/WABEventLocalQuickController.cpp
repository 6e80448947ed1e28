#include "WABEventLocalQuickController.h"
#include "WABEventArtwork.h"
#include "WABEventLocalController.h"
#include "WABEventLocalModel.h"

#include "WABCategory.h"
#include "WABCategoryController.h"

#include "WBRKEvent.h"

WABEventLocalQuickController::WABEventLocalQuickController(WABEventLocalController *owner)
    : WABEventQuickDayController(owner)
{
}

QImage WABEventLocalQuickController::rowIcon(const WBRKEvent *event, int size)
{
    QColor color;
    if (WABCategoryController *categories = WABCategoryController::sharedInstance()) {
        const QList<WABCategory *> found = categories->categoriesForUniqueIds({event->primaryCategoryId()}, true);
        // The "No Category" label leaves the icon uncoloured.
        if (!found.isEmpty() && found.first() && found.first()->uniqueId() != QLatin1String("0"))
            color = found.first()->color();
    }
    return WABEventArtwork::eventRowIcon(event->allDay(), color, size);
}
