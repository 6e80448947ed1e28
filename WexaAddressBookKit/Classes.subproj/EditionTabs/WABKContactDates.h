#pragma once

// The dates tab of the contact edition panel: the other dates of the contact
// (anniversaries and dates under labels of the user's own), picked in a
// calendar.

#include "WABKDatesEditor.h"
#include "WABKListEditionPage.h"

class WABKContactDates : public WABKListEditionPage
{
    Q_OBJECT
public:
    explicit WABKContactDates(QObject *parent = nullptr);
    std::optional<WABKContactTabViewItem> contactTabViewItem() override;
    WABKDatesEditor *editor() const { return static_cast<WABKDatesEditor *>(listEditor()); }
};
