#pragma once

#include "WABCategoryPanelRecord.h"
#include "WTKIconWindow.h"

// The icon window of the browsers. It takes part in the category panel: the
// panel stays available while it is in front, with nothing of its own selected.
class WABIconWindow : public WTKIconWindow, public WABCategoryPanelClient
{
    Q_OBJECT

public:
    using WTKIconWindow::WTKIconWindow;

    QList<WABCategoryPanelRecordPtr> categoryPanelSelectedRecords() const override { return {}; }
};
