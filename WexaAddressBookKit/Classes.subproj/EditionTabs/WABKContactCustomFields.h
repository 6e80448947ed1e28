#pragma once

// The custom fields tab of the contact edition panel.

#include "WABKCustomFieldsEditor.h"
#include "WABKListEditionPage.h"

class WABKContactCustomFields : public WABKListEditionPage
{
    Q_OBJECT
public:
    explicit WABKContactCustomFields(QObject *parent = nullptr);
    std::optional<WABKContactTabViewItem> contactTabViewItem() override;
    WABKCustomFieldsEditor *editor() const { return static_cast<WABKCustomFieldsEditor *>(listEditor()); }
};
