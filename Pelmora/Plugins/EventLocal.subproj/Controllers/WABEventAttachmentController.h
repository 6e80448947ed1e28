#pragma once

#include "WABRecordAttachmentController.h"

// The "Attachment" tab of the events pane: the attachments of the selected
// event (of its source for an occurrence).
class WABEventAttachmentController : public WABRecordAttachmentController
{
    Q_OBJECT

public:
    static inline const QString filterKey = QStringLiteral("3_EventAttachmentFilter");
    // The object name of the divider between the list and the preview.
    static inline const QString dividerName = QStringLiteral("WABEventAttachmentDivider");

    explicit WABEventAttachmentController(QObject *parent = nullptr);

    bool acceptsOwner(QObject *record) const override;

protected:
    void tabViewBuilt() override;
};
