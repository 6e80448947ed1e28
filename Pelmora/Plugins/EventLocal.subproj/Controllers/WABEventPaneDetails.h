#pragma once

#include <QString>

#include <functional>
#include <memory>

class QObject;
class WABEventLocalController;
class WABEventLocalDetailsViewController;
class WABEventLocalDocumentDelegate;
class WABEventTaskPanelSplit;
class WABLocalInvitations;

// The details side of the events pane: the inspector of the selected
// events, its quick edits asked for and saved as the event windows' edits
// are, its invitation banners sending for the last selected event, and the
// tasks panel split under it. The document delegate answers the event
// windows and the inspector.
class WABEventPaneDetails
{
public:
    explicit WABEventPaneDetails(WABEventLocalController &pane);
    ~WABEventPaneDetails();

    // Makes the inspector and the split; `taskPanel` gives the tasks panel.
    WABEventTaskPanelSplit *setUp(std::function<QObject *()> taskPanel);
    // An edit saved in place saves the store (once the pane holds the inspector).
    void saveInPlaceEdits();
    WABEventLocalDetailsViewController *details() const { return m_details.get(); }
    WABEventLocalDocumentDelegate *document() const { return m_document.get(); }
    // The selection of the list shown in the inspector.
    void showSelection();
    // The unique id of the event quick edited; empty when none is.
    QString quickEditedId() const;
    // The inspector's view goes first, with its controller.
    void release();

private:
    WABEventLocalController &m_pane;
    std::unique_ptr<WABEventLocalDocumentDelegate> m_document;
    std::unique_ptr<WABEventLocalDetailsViewController> m_details;
    std::unique_ptr<WABLocalInvitations> m_invitations;
};
