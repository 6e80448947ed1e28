#pragma once

#include "WABKContactDocumentProtocol.h"

#include <QPointer>
#include <QString>

class WABAddressBookController;

// How the contacts module answers the contact card and its edition panel:
// editing is refused while the list's details pane edits the same contact,
// the card edits an editable copy, a save goes through the contact list
// (which writes the copy back, or adds a new contact), and every optional
// feature of the card is on.
class WABAddressBookDocumentDelegate : public WABKContactDocumentProtocol
{
public:
    explicit WABAddressBookDocumentDelegate(WABAddressBookController *list);

    // The delegate of the program's contact list.
    static WABAddressBookDocumentDelegate *sharedInstance();

    // The origin line of the windows it opens.
    static QString localOrigin();
    QString contactOrigin() override { return localOrigin(); }

    QObject *categoryController() override;
    bool shouldAllowCategories() override { return true; }
    bool shouldAllowProjects() override { return true; }
    bool shouldAllowEditCategories() override { return true; }
    bool shouldAllowRating() override { return true; }
    bool shouldAllowRolesInEnterpriseGroups() override { return true; }
    bool shouldAllowWindowExtension() override { return true; }
    // Over the registered project store; none when the projects module is absent.
    std::unique_ptr<WABKProjectStepSelector> createProjectSelectorForContact(const WCKPerson &contact) override;

    bool shouldEditDocument(QObject *document) override;
    void willEditDocument(QObject *document) override;
    void saveDocument(QObject *document) override;

private:
    QPointer<WABAddressBookController> m_list;
};
