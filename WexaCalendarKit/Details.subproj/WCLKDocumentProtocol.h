#pragma once

#include "WCLKProjectStepSelector.h"

#include <QString>

#include <memory>

class QObject;

// What the owner of a shown task or event answers to the inspectors, cards
// and edition panels that change it. The document passed is the card or
// panel doing the edit; it answers "displayedTask"/"displayedEvent" and
// "editedTask"/"editedEvent" by key.
//
// The edit runs: shouldEditDocument (false refuses the edit),
// willEditDocument, then saveDocument or unsaveDocument once when it ends.
// The "shouldAllow" questions decide which project, category, link,
// attachment and attendee controls are offered.
class WCLKDocumentProtocol
{
public:
    virtual ~WCLKDocumentProtocol() = default;

    virtual bool shouldEditDocument(QObject *document) = 0;
    virtual void willEditDocument(QObject *document) = 0;
    virtual void saveDocument(QObject *document) = 0;
    virtual void unsaveDocument(QObject *document) = 0;
    // The category store (names, colours) the document shows categories from.
    virtual QObject *categoryController() const = 0;
    virtual bool shouldAllowProjects() const = 0;
    virtual bool shouldAllowEditCategories() const = 0;
    virtual bool shouldAllowCategories() const = 0;
    virtual bool shouldAllowLinks() const = 0;
    virtual bool shouldAllowFullLinks() const = 0;
    virtual bool shouldAllowAttachments() const = 0;
    virtual bool shouldAllowAttendeesActions() const = 0;

    // Optional operations.
    virtual bool shouldImportIcsFiles(const QStringList &paths)
    {
        Q_UNUSED(paths);
        return false;
    }
    virtual QObject *categoryControllerForDocument(QObject *document)
    {
        Q_UNUSED(document);
        return categoryController();
    }
    virtual bool enableTaskInvitationTemplates() const { return false; }
    virtual bool enableEventInvitationTemplates() const { return false; }
    virtual void closeRecurTodoWindows(QObject *task) { Q_UNUSED(task); }
    // The chooser of the project steps a card's record belongs to, made
    // when the card starts an edit (the record: none for a new one); none
    // when projects are not offered.
    virtual std::unique_ptr<WCLKProjectStepSelector> createProjectStepSelector(QObject *record)
    {
        Q_UNUSED(record);
        return nullptr;
    }
    // The status pop-up of a card chose a status for the task.
    virtual void applyStatus(int status, QObject *task)
    {
        Q_UNUSED(status);
        Q_UNUSED(task);
    }
};
