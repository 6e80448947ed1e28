#pragma once

#include <QStringList>

#include <memory>

class WBRKTodo;
class WBRKTodoManager;

// The private copy a quick edit of a task works on: the task read back from
// its iCalendar text into an in-memory store of its own, with its
// attendees and categories, so that an abandoned edit leaves the task as it
// was. Ending the edit writes the copy back into the task.
class WABTaskEditionCopy
{
public:
    WABTaskEditionCopy();
    ~WABTaskEditionCopy();

    // Makes the copy of `task` (dropping an earlier one). Answers the copy,
    // or the task itself when the private store cannot open or the task's
    // text does not read back; then the edit works on the task directly.
    WBRKTodo *makeCopy(WBRKTodo *task);
    WBRKTodo *copy() const { return m_copy; }
    // The private store; null without a copy.
    WBRKTodoManager *store() const { return m_store.get(); }
    // Drops the store and the copy.
    void reset();

    // Writes the copy back into `task` of `store`: its text (the task keeps
    // its unique id, and its own alarms unless the edit changed them), its
    // categories, and its attendees on the task or, for a generated
    // occurrence, on its source; an attendee with neither unique id nor
    // e-mail is dropped. False, and the task is left as it was, when the
    // copy's text does not read back.
    bool loadBack(WBRKTodo *task, WBRKTodoManager *store) const;

private:
    std::unique_ptr<WBRKTodoManager> m_store;
    WBRKTodo *m_copy = nullptr;
    QStringList m_alarmsAtStart;
};
