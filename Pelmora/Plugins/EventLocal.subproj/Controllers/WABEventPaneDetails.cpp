#include "WABEventPaneDetails.h"

#include "WABEventLocalController.h"
#include "WABEventLocalDetailsViewController.h"
#include "WABEventLocalDocumentDelegate.h"
#include "WABEventLocalModel.h"
#include "WABEventTaskPanelSplit.h"
#include "WABLocalInvitations.h"

#include "WABMetalOnOffButton.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"

WABEventPaneDetails::WABEventPaneDetails(WABEventLocalController &pane)
    : m_pane(pane)
    , m_document(std::make_unique<WABEventLocalDocumentDelegate>(&pane))
{
}

WABEventPaneDetails::~WABEventPaneDetails() = default;

WABEventTaskPanelSplit *WABEventPaneDetails::setUp(std::function<QObject *()> taskPanel)
{
    WABEventLocalController *pane = &m_pane;
    m_details = std::make_unique<WABEventLocalDetailsViewController>(pane);
    m_details->setEventManager(pane->eventManager());
    // A quick edit is asked for and saved as the event windows' edits are.
    m_details->setDocument(m_document.get());
    // The banners send for the last selected event, with the event templates.
    WABLocalInvitations::Context context;
    context.element = [pane]() -> WBRKCalendarElement * {
        const QList<WBRKEvent *> selected = pane->selectedEvents();
        return selected.isEmpty() ? nullptr : selected.last();
    };
    context.save = [pane] {
        if (pane->eventModel())
            pane->eventModel()->saveDataSource();
        else if (pane->eventManager())
            pane->eventManager()->saveToArchive();
    };
    m_invitations = std::make_unique<WABLocalInvitations>(WABLocalInvitations::Kind::Event, std::move(context));
    m_details->setInvitations([this]() -> WCLKInvitationProtocol * { return m_invitations.get(); });
    auto *split = new WABEventTaskPanelSplit(m_details->eventView(),
                                             m_details->editButton() ? m_details->editButton()->parentWidget() : nullptr,
                                             std::move(taskPanel));
    // The rows start from the top again once the room they have changed.
    WABEventLocalDetailsViewController *details = m_details.get();
    QObject::connect(split, &WABEventTaskPanelSplit::panelToggled, details, [details] { details->scrollRowsToTop(); });
    return split;
}

void WABEventPaneDetails::saveInPlaceEdits()
{
    WABEventLocalController *pane = &m_pane;
    QObject::connect(m_details.get(), &WABCalendarDetailsViewController::inPlaceEditSaved, pane,
                     [pane](WBRKCalendarElement *, bool saved) {
                         if (saved && pane->eventModel())
                             pane->eventModel()->saveDataSource();
                     });
}

void WABEventPaneDetails::showSelection()
{
    QList<QObject *> selected;
    for (WBRKEvent *event : m_pane.selectedEvents())
        selected << event;
    m_details->selectionChanged(selected);
}

QString WABEventPaneDetails::quickEditedId() const
{
    if (!m_details || !m_details->isQuickEditing())
        return {};
    const auto *edited = qobject_cast<const WBRKCalendarElement *>(m_details->editedOwner());
    return edited ? edited->uniqueId() : QString();
}

void WABEventPaneDetails::release()
{
    m_details.reset();
}
