#pragma once

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class WABLinkManager;
class WBRKTodo;

namespace platform {
class ManagedObject;
}

// The Links tab of the task list as data: the records linked to the one
// selected task (other tasks, events, communications), filtered by kind
// and sorted by entity; links added by dropped records and removed from
// the tab. Several or no selected tasks list nothing.
class WABTaskLinksModel
{
public:
    enum Filter { All = 0, Tasks = 1, Events = 2, Communications = 3 };
    enum class Kind { Task, Event, Communication, Other };
    static inline const QString filterKey = QStringLiteral("3_TaskLinksFilter");

    // `isCommunication` tells a record of the communication store.
    explicit WABTaskLinksModel(WABLinkManager *links,
                               std::function<bool(const platform::ManagedObject *)> isCommunication = {});

    Kind kindOf(const platform::ManagedObject *record) const;
    // Whether a record of the kind is listed under the filter (a stored
    // value outside 0 to 3 lists nothing).
    static bool keeps(int filter, Kind kind);

    void setSourcesArray(const QList<WBRKTodo *> &tasks);
    QList<WBRKTodo *> sourcesArray() const { return m_sources; }
    bool isLinkable() const { return m_sources.size() == 1; }
    const QList<platform::ManagedObject *> &linksArray() const { return m_records; }
    // Stores the filter and lists again.
    void setFilter(int filter);

    // Dropped tasks are refused when one of them is a listed task itself.
    bool acceptsTasks(const QList<platform::ManagedObject *> &tasks) const;
    // Links the last listed task with the records (and those linked
    // already); false without a task.
    bool dropRecords(const QList<platform::ManagedObject *> &records);
    void removeLinks(const QList<platform::ManagedObject *> &records);

private:
    void rebuild();

    QPointer<WABLinkManager> m_store;
    std::function<bool(const platform::ManagedObject *)> m_isCommunication;
    QList<WBRKTodo *> m_sources;
    QList<platform::ManagedObject *> m_records;
};
