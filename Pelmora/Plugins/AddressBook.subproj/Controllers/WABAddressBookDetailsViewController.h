#pragma once

#include "WABContactDetailsViewController.h"

#include <memory>

class WABAddressBookController;
class WABKAIMDetailsServiceController;
class WABKProjectStepSelector;
class WTKDetailsView;

// The contacts module's details pane: quick edit works on an editable copy
// that offers an empty line in every multi-value row, and the end of the
// edit saves the copy through the contact list (which drops the lines left
// empty). While an edit runs, selection changes leave the pane alone. The
// category row shows the contact's primary category; choosing another one
// gives it to every contact selected in the list.
class WABAddressBookDetailsViewController : public WABContactDetailsViewController
{
    Q_OBJECT

public:
    explicit WABAddressBookDetailsViewController(WABAddressBookController *list, QObject *parent = nullptr);
    ~WABAddressBookDetailsViewController() override;

    // Ignored while editing.
    void displayOwners(const QList<WCKPersonPtr> &owners);

    // A contact that its own window is editing is not edited here: that
    // window comes forward.
    bool shouldEditDetailsView(WTKDetailsView *view) override;
    void detailsViewWillStartEditing(WTKDetailsView *view) override;
    void detailsViewWillEndEditing(WTKDetailsView *view) override;
    void detailsViewDidEndEditing(WTKDetailsView *view) override;
    // The contact shown, and the presence strip's contact with it (none when
    // several or no contacts are selected).
    void setOwner(const WCKPersonPtr &contact) override;
    // Binds the rows, then fills the category row for the contact.
    void bindDetailsViewToObject(const WCKPersonPtr &contact) override;
    // The project-steps pop-up of the quick edit (null outside one, or
    // without the projects module).
    WABKProjectStepSelector *projectSelector() const { return m_projectSelector.get(); }
    // The instant-messaging presence strip under the rows, told each
    // contact shown.
    WABKAIMDetailsServiceController *presence() const { return m_presence.get(); }

protected:
    void setupBirthdayMenuItem(QMenu *menu) override { addRepeatingBirthdayItem(menu); }
    // The shown contact, for editing in its own window.
    void editContact() override;
    // A new picture saves the address book at once.
    void pictureDidChange() override;

private:
    WABAddressBookController *m_list;
    std::unique_ptr<WABKProjectStepSelector> m_projectSelector;
    std::unique_ptr<WABKAIMDetailsServiceController> m_presence;
    bool m_categoryRowWired = false;
    bool m_ratingRowWired = false;
};
