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

    // The browser's Open and Edit: the cards name the peer's node they come
    // from (its "Name") beside the shared book's picture. Opened editable or
    // read-only as said; an edit ends the details pane's quick edit of the
    // same contact first.
    void openContacts(const QList<WCKPersonPtr> &contacts, bool editable);
    void editContacts(const QList<WCKPersonPtr> &contacts);
    // A card edited on its own (a new contact, the pane's edit button): it
    // shows the document delegate's origin, "Shared AddressBook", with the
    // address book's picture; the pane's quick edit of it ends first.
    WABContactKeynote *editContact(const WCKPersonPtr &contact);

    // The folder the cards look for map plug-ins in: the plug-ins folder
    // beside the program's map component when one is registered, else the
    // card's own (empty).
    static QString mapPluginsFolder();

protected:
    // The shared-contact card, read-only as the options say.
    std::unique_ptr<WABContactKeynote> createKeynoteController(const Options &options) override;
    // Shared contacts are not in the local store.
    WCKPersonPtr contactForUniqueId(const QString &) const override { return nullptr; }

private:
    // The details pane stops quick-editing that contact (one editor each).
    void endQuickEditOf(const WCKPersonPtr &contact);
    QString shownNodeName() const;

    WABRDVController *m_controller;
};
