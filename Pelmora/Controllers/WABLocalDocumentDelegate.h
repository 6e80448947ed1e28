#pragma once

#include "WCLKDocumentProtocol.h"

#include <QObject>

// What the local task list and the local events pane answer alike as the
// document delegate of their windows and details pane: every editor
// feature is offered, the categories are the program's category store, and
// nothing happens before an edit or when one is dropped. The kinds decide
// whether a record may be edited and how it is saved.
class WABLocalDocumentDelegate : public QObject, public WCLKDocumentProtocol
{
    Q_OBJECT
public:
    using QObject::QObject;

    void willEditDocument(QObject *) override {}
    void unsaveDocument(QObject *) override {}
    QObject *categoryController() const override;
    bool shouldAllowProjects() const override { return true; }
    bool shouldAllowEditCategories() const override { return true; }
    bool shouldAllowCategories() const override { return true; }
    bool shouldAllowLinks() const override { return true; }
    bool shouldAllowFullLinks() const override { return true; }
    bool shouldAllowAttachments() const override { return true; }
    bool shouldAllowAttendeesActions() const override { return true; }
    // The projects module's step chooser, when the project store is open.
    std::unique_ptr<WCLKProjectStepSelector> createProjectStepSelector(QObject *record) override;

    // After a save the categories window shows what changed: the selection
    // of the focused widget when the main window is the key window, else
    // that of the window the record was saved from.
    static void reloadCategoryPanel();
};
