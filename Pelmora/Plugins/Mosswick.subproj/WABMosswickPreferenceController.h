#pragma once

#include "WABSHPreferenceController.h"

class WABMosswickController;

// The task sharing pane of the application's "Sharing" preferences (see
// WABSHPreferenceController), under the task sharing defaults and texts.
class WABMosswickPreferenceController : public WABSHPreferenceController
{
    Q_OBJECT

public:
    explicit WABMosswickPreferenceController(WABMosswickController *controller, QObject *parent = nullptr);
};
