#pragma once

#include <QList>
#include <QStringList>

namespace platform {
class Predicate;
}
class WABTaskLocalController;
class WBRKTodo;
class WBRKTodoManager;

// What the tasks pane fetches and reads ahead: the tasks matching its fetch
// (in the order fetched, or by unique id), the attributes its list reads,
// and the categories or attendees of every task read in one go when the
// source list's filter tests them.
class WABTaskListFetch
{
public:
    explicit WABTaskListFetch(WABTaskLocalController &pane);

    QList<WBRKTodo *> matchingTasks() const;
    QList<WBRKTodo *> fetchedTasks() const;
    void readAheadForFilter(const platform::Predicate &predicate);
    static QStringList listedTaskAttributes(WBRKTodoManager *store);

private:
    WABTaskLocalController &m_pane;
};
