#pragma once

#include <QDateTime>
#include <QObject>
#include <QVariantList>

class WABTaskLocalModel;
class WBRKTodo;

// Makes a task from communication records: a new task in the local task
// store with the given summary and start, saved, linked to the records
// through the link manager (found by class name) and opened for editing in
// its window, marked as changed. Nothing else of the records is copied.
// Found by the class name "WABTaskFromCommunication", so that the
// communication views reach the tasks without linking them.
class WABTaskFromCommunication : public QObject
{
    Q_OBJECT
public:
    static WABTaskFromCommunication *sharedInstance();
    static void registerClass();

    explicit WABTaskFromCommunication(QObject *parent = nullptr);

    // The model whose store gets the task (the shared one unless set; tests).
    void setModel(WABTaskLocalModel *model) { m_model = model; }

    // Answers the new task; null when there is no task store or the save
    // failed (nothing is left in the store then).
    Q_INVOKABLE QObject *createTaskFromRecords(const QVariantList &records, const QString &summary,
                                               const QDateTime &start);
    // The two halves of the above: the task stored and linked, then its window.
    Q_INVOKABLE QObject *makeTaskFromRecords(const QVariantList &records, const QString &summary,
                                             const QDateTime &start);
    Q_INVOKABLE void openNewTask(QObject *task);

private:
    WABTaskLocalModel *m_model = nullptr;
};
