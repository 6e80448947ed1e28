#pragma once

#include "WABContactDetailsViewController.h"

#include <QWidget>

#include <memory>

class WABContactSharingCategoryValueTransformer;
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
    ~WABSHDetailsViewController() override;

    // Ignored while editing.
    void displayOwners(const QList<WCKPersonPtr> &owners);

    bool shouldEditDetailsView(WTKDetailsView *view) override;
    // The first field of the identity takes the focus (the company's for a
    // contact shown as a company) unless one was chosen already.
    void detailsViewWillStartEditing(WTKDetailsView *view) override;
    void detailsViewWillEndEditing(WTKDetailsView *view) override;
    void detailsViewDidEndEditing(WTKDetailsView *view) override;

public Q_SLOTS:
    // The rating and label rows can be changed only when the contact's
    // owner lets its book be edited; the label row lists the owner's
    // categories and hides without them.
    void bindDetailsViewToObject(const WCKPersonPtr &contact) override;
    void unbindDetailsView() override;
    // The transformer of the label row; null while it is hidden.
    const WABContactSharingCategoryValueTransformer *categoryTransformer() const { return m_transformer.get(); }
    // The label row's choice: into the quick-edited copy, else sent to the
    // owner at once (put back when it cannot go).
    void labelChosen(int row);

protected:
    void editContact() override;
    // "Remember as Repeating Event": the program's events model (found by
    // name) adds the shown contact's birthday; nothing without it.
    void setupBirthdayMenuItem(QMenu *menu) override;

private:
    void setCardEditButtonEnabled(bool enabled);
    void applyRatingAndLabelRows(const WCKPersonPtr &contact);

    WABRDVController *m_controller;
    std::unique_ptr<WABContactSharingCategoryValueTransformer> m_transformer;
};
