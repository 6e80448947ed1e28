#pragma once

#include "WABEventQuickDayController.h"

class WABEventLocalController;

// The quick look of one day of the events pane: the rows' icon is the
// event's flag (all-day or appointment) in its label's colour.
class WABEventLocalQuickController : public WABEventQuickDayController
{
    Q_OBJECT
public:
    explicit WABEventLocalQuickController(WABEventLocalController *owner);

    static QImage rowIcon(const WBRKEvent *event);
    QImage iconForRow(const WBRKEvent *event) const override { return rowIcon(event); }
};
