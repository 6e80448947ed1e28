#pragma once

#include "WABKContactDocumentProtocol.h"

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
    QString contactOrigin() override;
    bool shouldEditDocument(QObject *document) override;
    void willEditDocument(QObject *document) override;
    void saveDocument(QObject *document) override;
    void unsaveDocument(QObject *document) override;

private:
    WABRDVController *m_controller;
};
