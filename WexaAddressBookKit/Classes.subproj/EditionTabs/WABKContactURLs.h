#pragma once

// The web pages tab of the contact edition panel: the contact's web
// addresses, with the legacy home page moved into the list.

#include "WABKListEditionPage.h"
#include "WABKURLsEditor.h"

class WABKContactURLs : public WABKListEditionPage
{
    Q_OBJECT
public:
    explicit WABKContactURLs(QObject *parent = nullptr);
    std::optional<WABKContactTabViewItem> contactTabViewItem() override;
    WABKURLsEditor *editor() const { return static_cast<WABKURLsEditor *>(listEditor()); }
};
