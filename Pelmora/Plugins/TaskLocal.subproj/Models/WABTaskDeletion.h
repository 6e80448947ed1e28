#pragma once

#include "WABUserIdentity.h"

#include <QList>

#include <functional>

class QWidget;
class WBRKTodo;
class WBRKTodoManager;

// The one deletion routine of local tasks: the task list, the tasks of a
// contact and the events module's task pane all end here.
//
// Subscribed tasks and tasks being edited are reported and kept. Every
// question (invitation, occurrence, source of occurrences) is put before
// anything changes: Cancel on any of them leaves every task as it was, and
// a Cancel is never remembered. Then each task is deleted by its kind: an
// invitation (with a decline reply to its organizer on "Delete and
// Notify"), an occurrence alone (its source gains an exception date) or
// with its source, a source with its occurrences, or a plain task. Sources
// and plain tasks go to the task trash. Nothing is saved: callers save.
class WABTaskDeletion
{
public:
    struct Hooks
    {
        // The task is open for editing (a window, the details pane).
        std::function<bool(const WBRKTodo *)> isEdited;
        // Closes the task's window, if it has one.
        std::function<void(WBRKTodo *)> closeWindow;
        // Who the user is among an invitation's attendees.
        WABUserIdentity user;
        QWidget *alertParent = nullptr;
    };

    // How the questions go. The task list asks about each occurrence and
    // goes on past an invitation's Cancel; the tasks of a contact delete an
    // occurrence alone without asking and stop at an invitation's Cancel
    // (that invitation and the tasks after it stay). Without check boxes
    // (the tasks of a contact) every question is asked afresh: the
    // invitation and source questions offer none, and the source question
    // comes even when the list was told not to ask it.
    struct Questions
    {
        bool askForOccurrences = true;
        bool invitationCancelEnds = false;
        bool offersCheckBoxes = true;
    };

    // The occurrence question's answer, remembered for the run of the
    // program when its check box is ticked (1 this occurrence, -1 the
    // source, 0 cancel: every later occurrence is then left).
    struct RememberedAnswer
    {
        bool doNotAsk = false;
        int value = 0;
    };

    struct Outcome
    {
        bool cancelled = false; // a question's Cancel skipped at least one task
        int deleted = 0;    // records deleted, occurrences included
        int replies = 0;    // decline replies handed to the invitation sender
        bool stopped = false; // an invitation's Cancel ended the command
    };

    static inline const QString notAskBeforeDeleteSourceKey = QStringLiteral("3.1_NotAskBeforeDeleteTaskSource");

    WABTaskDeletion(WBRKTodoManager *store, Hooks hooks);

    Outcome removeTasks(const QList<WBRKTodo *> &tasks, RememberedAnswer &remembered);
    Outcome removeTasks(const QList<WBRKTodo *> &tasks, RememberedAnswer &remembered, Questions questions);

private:
    enum class Action { Invitation, NotifyInvitation, Occurrence, OccurrenceAndSource, Source, Plain };
    struct Step
    {
        WBRKTodo *task = nullptr;
        Action action = Action::Plain;
    };

    bool plan(const QList<WBRKTodo *> &deletable, RememberedAnswer &remembered, const Questions &questions,
              QList<Step> *steps, bool *stopped);
    void reportKept(const QList<WBRKTodo *> &readOnly, const QList<WBRKTodo *> &edited) const;
    void run(const Step &step, Outcome &outcome);
    void deleteInvitation(WBRKTodo *task, bool notify, Outcome &outcome);
    void deleteOccurrence(WBRKTodo *occurrence, Outcome &outcome);
    void deleteFamily(WBRKTodo *source, Outcome &outcome);
    void deleteRecord(WBRKTodo *task, bool trash, Outcome &outcome);

    WBRKTodoManager *m_store;
    Hooks m_hooks;
};
