#pragma once

#include "WABCalendarDetailsViewController.h"

class WBRKEventManager;

// The details pane of the event browser: the core pane with the event
// inspector, the all-day flag and the start and end rows, each splitting and
// joining its dates in its own zone (GMT for a floating event), and the end
// zone control.
class WABEventDetailsViewController : public WABCalendarDetailsViewController
{
    Q_OBJECT
    // As documents answer to the event document delegates.
    Q_PROPERTY(WBRKCalendarElement *displayedEvent READ displayedEvent)
    Q_PROPERTY(QObject *editedEvent READ editedEvent)
public:
    explicit WABEventDetailsViewController(QObject *parent = nullptr);

    QWidget *eventView() const { return view(); }
    WCLKDetailsView *eventDetailsView() const { return detailsView(); }
    // The shown and the edited event under the browser's names.
    WBRKCalendarElement *displayedEvent() const { return owner(); }
    void setDisplayedEvent(WBRKCalendarElement *event) { setOwner(event); }
    QObject *editedEvent() const { return editedOwner(); }
    void setEditedEvent(QObject *event) { setEditedOwner(event); }
    void setEventManager(WBRKEventManager *manager) { m_manager = manager; }
    WBRKEventManager *eventManager() const { return m_manager; }

protected:
    WCLKDetailsView *createInspector(const QSize &size) override;
    void bindDates(WBRKCalendarElement *object) override;
    void unbindDates() override;
    bool saveInPlaceEdit(WBRKCalendarElement *record) override;

private:
    // An all-day event shows dates only and no end zone; follows "allDay".
    void showTimeParts(bool allDay);

    WBRKEventManager *m_manager = nullptr;
    QMetaObject::Connection m_allDayConnection;
};
