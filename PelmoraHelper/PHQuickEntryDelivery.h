#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class WBRKTodoManager;

// Where a quick entry goes, so that none is ever lost: to the main program
// when it runs (its InsertTask method, checked), else into the stores when
// the helper holds them, else into a queue file that is emptied into the
// stores when they load.
class PHQuickEntryDelivery : public QObject
{
    Q_OBJECT

public:
    enum class Outcome { SentToPelmora, SavedToStores, Queued, Refused };
    struct Entry
    {
        QString ics;
        QString primaryCategoryId;
    };
    using Inserter = std::function<bool(const Entry &entry)>;

    PHQuickEntryDelivery(const QDBusConnection &bus, const QString &queuePath, QObject *parent = nullptr);

    // "QuickEntryQueue.json" in the application support folder.
    static QString defaultQueuePath();
    // Inserts into a task store and saves it (the helper's own road while
    // it holds the stores).
    static Inserter storeInserter(WBRKTodoManager *tasks);

    // Set while the helper holds the stores; cleared (empty) when they close.
    void setInserter(Inserter inserter) { m_inserter = std::move(inserter); }
    bool hasInserter() const { return bool(m_inserter); }

    Outcome deliver(const Entry &entry, QString *why = nullptr);
    // Inserts the queued entries through the inserter; those that fail stay.
    // Answers how many went in.
    int flushQueue();
    QList<Entry> queued() const;

private:
    bool sendToPelmora(const Entry &entry);
    bool writeQueue(const QList<Entry> &entries);

    QDBusConnection m_bus;
    QString m_queuePath;
    Inserter m_inserter;
};
