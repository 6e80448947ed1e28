#pragma once

#include "WABContactWindowController.h"

// The card windows of peers' shared contacts, always with the contact
// sharing controller as document delegate. A shared contact cannot be found
// by unique id in the local address book: callers pass the contacts.
class WABContactSharingWindowController : public WABContactWindowController
{
    Q_OBJECT

public:
    // The shared contact sharing controller's.
    static WABContactSharingWindowController *sharedInstance();
    explicit WABContactSharingWindowController(class WABRDVController *controller);

    void openContacts(const QList<WCKPersonPtr> &contacts, bool editable, const QString &origin);
    // Ends the details pane's quick edit of the same contact first.
    WABContactKeynote *editContact(const WCKPersonPtr &contact, const QString &origin);

protected:
    // Shared contacts are not in the local store.
    WCKPersonPtr contactForUniqueId(const QString &) const override { return nullptr; }

private:
    WABRDVController *m_controller;
};
