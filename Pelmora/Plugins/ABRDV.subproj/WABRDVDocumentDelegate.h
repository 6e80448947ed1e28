#pragma once

#include "WABKContactDocumentProtocol.h"
#include "WABRDVCategoryObjects.h"

#include <QHash>

#include <memory>

class WABRDVController;

// How the contact cards and the details pane edit a peer's contacts: an
// edit may start only when the owner allows it, works on a copy of the
// shown contact, and its save sends a change set to the owner. The shown
// contact changes only when the owner's changes come back.
class WABRDVDocumentDelegate : public WABKContactDocumentProtocol
{
public:
    explicit WABRDVDocumentDelegate(WABRDVController *controller)
        : m_controller(controller)
    {
    }

    // A peer's contact takes categories; its rating stays the owner's.
    bool shouldAllowCategories() override { return true; }
    // The categories of the peer shown in the browser, and of the owner of
    // the contact a document shows: what the edition panel offers and the
    // printed cards name.
    QObject *categoryController() override;
    QObject *categoryControllerForDocument(QObject *document) override;
    QString contactOrigin() override;
    bool shouldEditDocument(QObject *document) override;
    void willEditDocument(QObject *document) override;
    void saveDocument(QObject *document) override;
    void unsaveDocument(QObject *document) override;

private:
    QObject *objectsFor(const std::shared_ptr<const WABRDVCategoryController> &categories);

    WABRDVController *m_controller;
    // One answerer per peer's list, kept: windows hold on to what they were given.
    QHash<const WABRDVCategoryController *, std::shared_ptr<WABRDVCategoryObjects>> m_objects;
};
