#include "WABHalvernQuickController.h"

WABHalvernQuickController::WABHalvernQuickController(WABEventBasicController *owner)
    : WABEventQuickDayController(owner)
{
}
