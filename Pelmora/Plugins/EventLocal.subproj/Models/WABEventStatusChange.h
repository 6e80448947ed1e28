#pragma once

#include <QVariant>

#include <functional>

class WBRKEvent;
class WBRKEventManager;

// Applies a status the user chose for an event in the details pane or in
// its window. The caller has stored the new status in the event already.
//
// An occurrence asks whether the status is for it alone or for its whole
// series: "Only this event" detaches a generated occurrence into a stored
// one that takes the status, "All events" gives it to the source and every
// generated occurrence, Cancel puts back the status and "sendUpdate" the
// event had before. A recurring source asks before its occurrences follow.
// Events with attendees are flagged for an update; the store is saved.
class WABEventStatusChange
{
public:
    struct Hooks
    {
        // A generated occurrence was detached: what showed `from` (its
        // window, the details pane) shows `to` now.
        std::function<void(WBRKEvent *from, WBRKEvent *to)> replaced;
        // The detached event joins the list's selection when listed.
        std::function<void(WBRKEvent *)> select;
    };

    // What the event held before the choice.
    struct Before
    {
        QVariant status;
        bool sendUpdate = false;
    };

    enum class Outcome { Applied, Cancelled, Detached };
    struct Result
    {
        Outcome outcome = Outcome::Applied;
        WBRKEvent *detached = nullptr;
    };

    WABEventStatusChange(WBRKEventManager *store, Hooks hooks);

    Result apply(int status, WBRKEvent *event, const Before &before);

private:
    Result cancel(WBRKEvent *event, const Before &before) const;
    Result onlyThis(int status, WBRKEvent *occurrence, bool attendees);
    void save() const;

    WBRKEventManager *m_store;
    Hooks m_hooks;
};
