#pragma once

#include "WBRKDayWindows.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>

namespace platform {
class ManagedObject;
}
class WBRKRemoteCalendarStore;

// A store of the elements another running copy shares, held in memory only:
// the kind's store (`Manager`) without file and without metadata files,
// loaded from the peer's iCalendar data, with the two group rows (`Group`)
// the sharing views show. The remote event and task stores derive from it
// and name the group rows in their own words. Instantiated for both kinds
// in WBRKRemoteManagerOf.cpp.
template<typename Manager, typename Group>
class WBRKRemoteManagerOf : public Manager
{
public:
    ~WBRKRemoteManagerOf() override;

    // Loads the data and saves; answers whether the store holds it now. Data
    // that cannot be decoded or that libical refuses loads nothing and
    // answers false; the store stays as it was.
    bool loadFromData(const QByteArray &data, const WBRKDayWindows &windows);
    // Forgets everything loaded; always true.
    bool reset();

    bool isValid() const;
    void setIsValid(bool valid);
    Group *filtersGroup() const;
    void setFiltersGroup(Group *group);

protected:
    // `className` names the store in log lines, `groupEntity` is the entity
    // of the group rows, `allGroupName` names the all-elements row; the
    // store opens with `managerWindows`, the kind's form of `windows`, and
    // loads the data.
    template<typename ManagerWindows>
    WBRKRemoteManagerOf(const QString &className, const QString &groupEntity, const QString &allGroupName,
                        const QByteArray &data, const WBRKDayWindows &windows, const ManagerWindows &managerWindows,
                        QObject *parent)
        : Manager(QString(), managerWindows, parent)
        , m_remote(makeRemote(className, groupEntity, allGroupName))
    {
        setUp(data, windows);
    }

    // Creates the filters heading and the all-elements row in the in-memory
    // store (`selector` names the call in log lines).
    void setupFilterNodes(const char *selector);
    Group *allGroup() const;
    void setAllGroup(Group *group);
    // Smart groups of the shared list by criterion, filled by the sharing views.
    QHash<QString, platform::ManagedObject *> &filterNodes();

private:
    static std::unique_ptr<WBRKRemoteCalendarStore> makeRemote(const QString &className, const QString &groupEntity,
                                                               const QString &allGroupName);
    void setUp(const QByteArray &data, const WBRKDayWindows &windows);

    std::unique_ptr<WBRKRemoteCalendarStore> m_remote;
};
