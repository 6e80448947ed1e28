#pragma once

#include "WTKDetailsViewDelegate.h"

class QObject;

// What the communication inspector tells its owner beyond the record
// inspector's questions: the message panel's "Show Message" button was
// pressed (by default nothing happens).
class WCMKDetailsViewDelegate : public WTKDetailsViewDelegate
{
public:
    ~WCMKDetailsViewDelegate() override;

    virtual void showMessageActivated(QObject *sender);
};
