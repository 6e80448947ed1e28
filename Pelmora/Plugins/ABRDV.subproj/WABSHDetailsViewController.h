#pragma once

#include "WABContactDetailsViewController.h"

#include <QWidget>

class WABRDVController;
class WTKDetailsView;

// The details pane beside a peer's shared contacts. A quick edit works on a
// copy of the shown contact (with empty lists the rows can fill), which the
// contact sharing controller sends to the owner as a change set when the
// edit ends. The shown contact changes only when the owner's changes come
// back; a change that cannot be sent is reported and the pane shows the
// contact as it was.
class WABSHDetailsViewController : public WABContactDetailsViewController
{
    Q_OBJECT

public:
    explicit WABSHDetailsViewController(WABRDVController *controller, QObject *parent = nullptr);

    // Ignored while editing.
    void displayOwners(const QList<WCKPersonPtr> &owners);

public Q_SLOTS:
    bool shouldEditDetailsView(WTKDetailsView *view);
    void detailsViewWillStartEditing(WTKDetailsView *view);
    void detailsViewDidEndEditing(WTKDetailsView *view);

protected:
    void editContact() override;

private:
    WABRDVController *m_controller;
};
