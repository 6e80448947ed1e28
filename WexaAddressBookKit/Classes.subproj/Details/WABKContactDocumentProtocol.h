#pragma once

// What a contact document (the card, and the edition panel it opens) asks
// of the host that owns the contacts: whether editing may start, the
// editable copy, saving, and the optional features it allows. The contacts
// module and the contact sharing plug-in answer it.

#include "WABKProjectStepSelector.h"

#include <QObject>
#include <QString>

#include <memory>

class WCKPerson;

class WABKContactDocumentProtocol
{
public:
    virtual ~WABKContactDocumentProtocol() = default;

    // The category controller the document's category menus use.
    virtual QObject *categoryController() { return nullptr; }
    virtual QObject *categoryControllerForDocument(QObject *document)
    {
        Q_UNUSED(document);
        return categoryController();
    }

    // Optional questions: a host that does not override one answers no.
    virtual bool shouldAllowCategories() { return false; }
    virtual bool shouldAllowProjects() { return false; }
    virtual bool shouldAllowEditCategories() { return false; }
    virtual bool shouldAllowRating() { return false; }
    virtual bool shouldAllowRolesInEnterpriseGroups() { return false; }
    // Whether the document's window may grow its extension beside the card.
    virtual bool shouldAllowWindowExtension() { return false; }
    // The origin the host's contact windows show for its contacts; none by default.
    virtual QString contactOrigin() { return {}; }

    // The project steps of the contact for the edition panel's project
    // pop-up, asked for only when projects are allowed; none by default.
    virtual std::unique_ptr<WABKProjectStepSelector> createProjectSelectorForContact(const WCKPerson &contact)
    {
        Q_UNUSED(contact);
        return nullptr;
    }

    // The document answers "displayedContact" and "editedContact" by
    // key-value coding.
    virtual bool shouldEditDocument(QObject *document) = 0;
    // Sets the document's "editedContact" to a new editable copy of its
    // "displayedContact".
    virtual void willEditDocument(QObject *document) = 0;
    // Copies "editedContact" into the stored contact and saves the store.
    virtual void saveDocument(QObject *document) = 0;
    virtual void unsaveDocument(QObject *document) { Q_UNUSED(document); }
};
