#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class WBRKEvent;
class WBRKEventManager;

// Deleting events of the local store: subscribed events and events being
// edited stay (one alert for each kind), a received invitation is deleted
// after its question, a recurring source with all its occurrences, one
// occurrence by an exception date on its source (or the whole series).
// Everything deleted stops its alarms first. The caller saves. Each single
// event and each source deleted goes, as iCalendar text from the source
// "Local", to the event trash when its plug-in is there (found by the
// class name "WABTrashEventController"), which saves once after the last.
class WABEventDeletion
{
public:
    static inline const QString notAskForSourceKey = QStringLiteral("3.1_NotAskBeforeDeleteEventSource");

    // The answers to the occurrence question (button indexes).
    enum OccurrenceAnswer { DeleteOccurrence = 0, CancelOccurrence = 1, DeleteSeries = 2 };

    explicit WABEventDeletion(WBRKEventManager *store);

    // Events open for editing elsewhere (none when unset).
    void setIsBeingEdited(std::function<bool(WBRKEvent *)> test) { m_isBeingEdited = std::move(test); }
    // Closing the separate window of an event about to go.
    void setCloseWindow(std::function<void(WBRKEvent *)> close) { m_closeWindow = std::move(close); }

    // The "do not ask" answer remembered for occurrences while the program
    // runs, Cancel included: ticking the box with Cancel keeps every later
    // occurrence without asking.
    bool remembersOccurrenceAnswer() const { return rememberedOccurrence() >= 0; }
    // Keeps that answer elsewhere (here when unset): read answers it, -1
    // for none; write keeps a ticked answer.
    void setOccurrenceAnswerStore(std::function<int()> read, std::function<void(int)> write)
    {
        m_readOccurrence = std::move(read);
        m_writeOccurrence = std::move(write);
    }

    // Deletes what may be deleted of `events`; answers how many events were
    // deleted (occurrences of a deleted series included).
    // plainQuestions (the contacts' Events tab): "Cancel" asked of an
    // invitation keeps it and every event after it, rather than that
    // invitation only, and the questions offer no box that answers the
    // next ones.
    int removeEvents(const QList<WBRKEvent *> &events, bool plainQuestions = false);

private:
    // The source, its made and its stored occurrences; the source kept for the
    // trash unless told otherwise.
    int deleteSeries(WBRKEvent *source, bool toTrash = true);
    void deleteOne(WBRKEvent *event);
    int deleteOccurrence(WBRKEvent *occurrence);
    void keepForTrash(const WBRKEvent *event);
    void handToTrash();

    WBRKEventManager *m_store;
    std::function<bool(WBRKEvent *)> m_isBeingEdited;
    std::function<void(WBRKEvent *)> m_closeWindow;
    int rememberedOccurrence() const { return m_readOccurrence ? m_readOccurrence() : m_rememberedOccurrence; }
    void rememberOccurrence(int answer);

    int m_rememberedOccurrence = -1;
    std::function<int()> m_readOccurrence;
    std::function<void(int)> m_writeOccurrence;
    QSet<WBRKEvent *> m_gone;
    QStringList m_trashed;
};
