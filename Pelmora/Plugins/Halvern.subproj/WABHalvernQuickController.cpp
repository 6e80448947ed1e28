#include "WABHalvernQuickController.h"

#include "WABHalvernArtwork.h"

#include "WBRKEvent.h"

WABHalvernQuickController::WABHalvernQuickController(WABEventBasicController *owner)
    : WABEventQuickDayController(owner)
{
}

QImage WABHalvernQuickController::iconForRow(const WBRKEvent *event) const
{
    return WABHalvernArtwork::eventClassImage(event->allDay(), QColor(), 16);
}
