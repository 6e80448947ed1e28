#pragma once

#include "WCLKTaskKeyNoteController.h"

class WBRKEventManager;
class WCLKEventDetailsView;

// The card of one event: the task card with the event inspector, the
// event's names for its operations, an end date, and Print in its actions
// menu (the calendar's event print window for the shown event).
class WCLKEventKeyNoteController : public WCLKTaskKeyNoteController
{
    Q_OBJECT
    Q_PROPERTY(QObject *displayedEvent READ displayedEvent)
    Q_PROPERTY(QObject *editedEvent READ editedEvent)
    Q_PROPERTY(bool isNewEvent READ isNewTask)
    Q_PROPERTY(QString eventUID READ eventUID)
public:
    explicit WCLKEventKeyNoteController(WBRKEventManager *manager = nullptr, QObject *parent = nullptr);

    WTKIconWindow *eventWindow() const { return taskWindow(); }
    WBRKEventManager *eventManager() const { return m_eventManager; }
    QObject *displayedEvent() const { return displayedTask(); }
    void setDisplayedEvent(QObject *event) { setDisplayedTask(event); }
    QObject *editedEvent() const { return editedTask(); }
    QString eventUID() const { return taskUID(); }
    void setEventUID(const QString &uid) { setTaskUID(uid); }
    bool editEvent() { return editTask(); }
    void setEndDate(const QDateTime &date);
    void markEventWithLabelActivated(const QVariant &categoryId) { markTaskWithLabelActivated(categoryId); }
    void printActivated() override;

protected:
    // Nothing is made until awakeFromNib(): a card that makes its own window.
    WCLKEventKeyNoteController(WBRKEventManager *manager, Deferred, QObject *parent);

private:
    WBRKEventManager *m_eventManager = nullptr;
};
