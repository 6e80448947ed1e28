#pragma once

#include "WABCategoryPanelListClient.h"

#include "platform/ui/ImageFlowView.h"

#include <QPointer>

// The contact list's cover flow: while it has the focus the category panel
// shows the categories of the selected contacts, which its delegate (the
// contact list controller) gives; losing the focus shows nothing.
class WABContactCoverFlowView : public platform::ImageFlowView, public WABCategoryPanelListClient
{
    Q_OBJECT

public:
    explicit WABContactCoverFlowView(QWidget *parent = nullptr);

    // Answers the category panel for the view (not owned).
    void setPanelDelegate(QObject *delegate) { m_delegate = delegate; }

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    QObject *panelResponder() const override { return const_cast<WABContactCoverFlowView *>(this); }
    WABCategoryPanelResponderDelegate *panelDelegate() const override;
    WABCategoryPanelResponderDelegate *panelDataSource() const override { return nullptr; }

private:
    QPointer<QObject> m_delegate;
};
