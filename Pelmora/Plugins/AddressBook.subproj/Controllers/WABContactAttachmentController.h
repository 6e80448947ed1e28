#pragma once

#include "WABRecordAttachmentController.h"

// The contact list's "File Attachments" tab: the files and addresses of the
// selected contact. A card of that contact open in its own window is told
// of every change so that its Activities pane shows the new list.
class WABContactAttachmentController : public WABRecordAttachmentController
{
    Q_OBJECT

public:
    static inline const QString filterKey = QStringLiteral("3_ContactAttachmentFilter");
    static inline const QString tabIdentifier = QStringLiteral("WABContactAttachmentController");

    explicit WABContactAttachmentController(QObject *parent = nullptr);

    // Only a contact (a WCKPersonPtr) is accepted; anything else empties the tab.
    bool acceptsOwnerValue(const QVariant &owner) const override;

protected:
    QString ownerTitle() const override;
    void attachmentsDidChange() override;
};
