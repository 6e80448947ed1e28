#pragma once

#include "WCLKDetailsView.h"

// The event inspector: the task inspector's frame with the event rows
// (WCLKDetailsRows::eventKeys()): no priority, completion or percentage;
// an all-day check box, start and end date-time rows and their time zones.
class WCLKEventDetailsView : public WCLKDetailsView
{
    Q_OBJECT
public:
    explicit WCLKEventDetailsView(const QSize &size = QSize(280, 400), QWidget *parent = nullptr);
};
