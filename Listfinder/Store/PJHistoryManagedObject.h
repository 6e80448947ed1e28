#pragma once

// One entry of the search history: the search form entry (-2), the
// separator (-1), or a white (0) or yellow (1) pages search with its
// criteria, date, status and announced number of results. The results of
// its last run live in memory only.

#include "WCKPerson.h"

#include "platform/objectstore/ManagedObject.h"

#include <QDateTime>

class WABPJEngine;

class PJHistoryManagedObject : public platform::ManagedObject
{
    Q_OBJECT

public:
    enum SearchType { SearchEntry = -2, SeparatorEntry = -1, White = 0, Yellow = 1 };
    enum Status { Finished = 0, Searching = 1, Failed = 2 };

    using platform::ManagedObject::ManagedObject;

    QString name() const;
    qint64 searchtype() const;
    void setSearchtype(qint64 type);
    QString uniqueId() const;
    QString firstname() const;
    QString lastname() const;
    QString business() const;
    QString activity() const;
    QString street() const;
    QString zip() const;
    QString city() const;
    QString state() const;
    QString country() const;
    qint64 numberresults() const;
    void setNumberresults(qint64 number);
    QDateTime searchdate() const;
    void setSearchdate(const QDateTime &date);
    qint64 status() const;
    void setStatus(qint64 status);
    bool selectable() const;
    bool editable() const;
    QString search() const;
    void setSearch(const QString &text);
    QString moreresultsurl() const;
    void setMoreresultsurl(const QString &url);
    bool restricted() const;
    void setRestricted(bool restricted);
    // Any attribute by name (the criteria are set this way).
    void setText(const QString &key, const QString &value);

    // The results of the last run (not stored).
    QList<WCKPersonPtr> contacts() const { return m_contacts; }
    void setContacts(const QList<WCKPersonPtr> &contacts);

    QString displayName() const;
    QString fullDisplayName() const;

    // Marks the entry searching and starts a run on the engine.
    void findWithPlugin(WABPJEngine *engine);

    void awakeFromInsert() override;

Q_SIGNALS:
    void contactsChanged();

private:
    QString text(const char *key) const;
    QList<WCKPersonPtr> m_contacts;
};
