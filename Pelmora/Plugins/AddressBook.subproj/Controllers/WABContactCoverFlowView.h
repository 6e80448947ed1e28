#pragma once

#include "WABCategoryPanelListClient.h"

#include "platform/ui/ImageFlowView.h"

#include <QPointer>

class QAction;

// The contact list's cover flow: while it has the focus the category panel
// shows the categories of the selected contacts, which its delegate (the
// contact list controller) gives; losing the focus shows nothing. The
// contact commands of the menus reach the list controller from here and
// act on the chosen cover's contact.
class WABContactCoverFlowView : public platform::ImageFlowView, public WABCategoryPanelListClient
{
    Q_OBJECT

public:
    explicit WABContactCoverFlowView(QWidget *parent = nullptr);

    // Answers the category panel for the view and carries out its contact
    // commands (not owned).
    void setPanelDelegate(QObject *delegate) { m_delegate = delegate; }

    // The contact commands (export, print, edit, quick edit, delete, show as
    // company or person, rating, my card, mail, document merge, call, fax,
    // activities, categories, separate window) go to the list controller.
    Q_INVOKABLE QObject *forwardingTargetForSelector(const QByteArray &selector) const;
    // Off when the list controller does not take the command; else as the
    // controller validates it (on when it does not validate).
    Q_INVOKABLE bool validateMenuItem(QAction *item) const;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    QObject *panelResponder() const override { return const_cast<WABContactCoverFlowView *>(this); }
    WABCategoryPanelResponderDelegate *panelDelegate() const override;
    WABCategoryPanelResponderDelegate *panelDataSource() const override { return nullptr; }

private:
    QPointer<QObject> m_delegate;
};
