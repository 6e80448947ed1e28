#pragma once

#include "WABKActivitiesOutlineViewDelegate.h"
#include "WTKDelegatePointer.h"
#include "WTKSLOutlineView.h"

// The source-list outline of a contact card's activities. The preview
// command (the space bar or a menu command) goes to its delegate, which
// opens or closes the preview of the selected item. While it has no rows
// it shows the source list's message.
namespace platform {
class FilePreviewPanel;
}

class WABKActivitiesOutlineView : public WTKSLOutlineView
{
    Q_OBJECT
public:
    explicit WABKActivitiesOutlineView(QWidget *parent = nullptr);

    // The delegate (not owned; followed when it is a QObject) previews;
    // without one nothing happens.
    void setOutlineDelegate(WABKActivitiesOutlineViewDelegate *delegate) { m_delegate = delegate; }
    WABKActivitiesOutlineViewDelegate *outlineDelegate() const { return m_delegate.get(); }

    // The preview panel may take the outline as its controller; the
    // delegate that opens the panel gives it what to show, so beginning and
    // ending the control change nothing here.
    bool acceptsPreviewPanelControl(platform::FilePreviewPanel *) const { return true; }
    void beginPreviewPanelControl(platform::FilePreviewPanel *) {}
    void endPreviewPanelControl(platform::FilePreviewPanel *) {}

public Q_SLOTS:
    void quicklook();

    // Drawn in the middle while the outline has no rows (empty: none).
    void setEmptyMessage(const QString &message) { setEmptyMessageString(message); }
    QString emptyMessage() const { return emptyMessageString(); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    WTKDelegatePointer<WABKActivitiesOutlineViewDelegate> m_delegate;
};
