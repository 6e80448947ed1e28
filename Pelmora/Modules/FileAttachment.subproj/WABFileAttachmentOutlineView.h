#pragma once

#include "WTKSLOutlineView.h"

// The outline of attachments: a source-list outline of one column ("URL")
// that takes dropped files and addresses and hands the Quick Look command to
// its delegate, the attachment manager, which runs the preview panel.
class WABFileAttachmentOutlineView : public WTKSLOutlineView
{
    Q_OBJECT

public:
    explicit WABFileAttachmentOutlineView(QWidget *parent = nullptr);

    // The outline takes control of the preview panel; the manager makes
    // itself the panel's source when it opens it, so these do nothing.
    bool acceptsPreviewPanelControl() const { return true; }
    void beginPreviewPanelControl() {}
    void endPreviewPanelControl() {}

public Q_SLOTS:
    void quicklook(QObject *sender = nullptr);

protected:
    // A drop always lands at the end of the first group: while a drag it
    // takes hovers, that end is scrolled into view.
    void dragMoveEvent(QDragMoveEvent *event) override;
};
