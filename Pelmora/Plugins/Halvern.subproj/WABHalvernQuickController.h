#pragma once

#include "WABEventQuickDayController.h"

// The quick look of one day of the shared events browser: the shown peer's
// events of that day; a row's icon is the base's flag without colour (a
// peer's categories colour the table and the views only).
class WABHalvernQuickController : public WABEventQuickDayController
{
    Q_OBJECT

public:
    explicit WABHalvernQuickController(WABEventBasicController *owner);
};
