#pragma once

#include "WABRecordAttachmentController.h"

// The "Attachment" tab under the task list: the attachments of the selected
// task (of its source for an occurrence).
class WABTaskAttachmentController : public WABRecordAttachmentController
{
    Q_OBJECT

public:
    static inline const QString filterKey = QStringLiteral("3_TaskAttachmentFilter");

    explicit WABTaskAttachmentController(QObject *parent = nullptr);

    bool acceptsOwner(QObject *record) const override;
};
