#pragma once

#include "WBRKDayWindows.h"

#include <QByteArray>
#include <QHash>
#include <QPointer>
#include <QString>

namespace platform {
class ManagedObject;
}
class WBRKCalendarElementStore;
class WBRKManagedObjectContext;
class WBRKTodoGroup;

// What the remote task and event stores share: the loaded flag, the two
// group rows of the shared list, the filter-node table, and the steps that
// load the peer's data, set up the rows and forget them again.
class WBRKRemoteCalendarStore
{
public:
    // `className` names the owner in log lines; `groupEntity` is the entity
    // of the group rows; `allGroupName` names the all-elements row.
    WBRKRemoteCalendarStore(const QString &className, const QString &groupEntity, const QString &allGroupName);
    ~WBRKRemoteCalendarStore();

    // Loads the data into the store and saves its context; the loaded flag
    // becomes the result. Data that cannot be decoded or that libical refuses
    // loads nothing and answers false, leaving the flag as it was.
    bool loadFromData(WBRKCalendarElementStore &store, const QByteArray &data, const WBRKDayWindows &windows);
    // Inserts the filters heading and the all-elements row into the
    // context's in-memory store, replacing those held, and saves.
    void setupFilterNodes(WBRKManagedObjectContext *context, const char *selector);
    // Drops both rows and the table and clears the flag; the owner then
    // resets its context.
    void forget();

    bool isValid() const { return m_isValid; }
    void setIsValid(bool valid) { m_isValid = valid; }
    WBRKTodoGroup *allGroup() const { return m_allGroup; }
    void setAllGroup(WBRKTodoGroup *group) { m_allGroup = group; }
    WBRKTodoGroup *filtersGroup() const { return m_filtersGroup; }
    void setFiltersGroup(WBRKTodoGroup *group) { m_filtersGroup = group; }
    QHash<QString, platform::ManagedObject *> &filterNodes() { return m_filterNodes; }

private:
    WBRKTodoGroup *insertGroup(WBRKManagedObjectContext *context, qint16 order) const;

    QString m_className;
    QString m_groupEntity;
    QString m_allGroupName;
    bool m_isValid = false;
    QPointer<WBRKTodoGroup> m_allGroup;
    QPointer<WBRKTodoGroup> m_filtersGroup;
    QHash<QString, platform::ManagedObject *> m_filterNodes;
};
