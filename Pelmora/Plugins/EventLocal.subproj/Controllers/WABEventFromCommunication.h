#pragma once

#include <QDateTime>
#include <QObject>
#include <QVariantList>

class WABEventLocalModel;

// Makes an event from communication records: a new event in the local event
// store with the given summary, start and end (in the default time zone,
// whose name both ends carry), saved, linked to the records through the link
// manager (found by class name) and opened for editing in its window, marked
// as changed. Nothing else of the records is copied. Found by the class name
// "WABEventFromCommunication", so that the communication views reach the
// events without linking them.
class WABEventFromCommunication : public QObject
{
    Q_OBJECT
public:
    static WABEventFromCommunication *sharedInstance();
    static void registerClass();

    explicit WABEventFromCommunication(QObject *parent = nullptr);

    // The model whose store gets the event (the shared one unless set; tests).
    void setModel(WABEventLocalModel *model) { m_model = model; }

    // Answers the new event; null when there is no event store or the save
    // failed (nothing is left in the store then).
    Q_INVOKABLE QObject *createEventFromRecords(const QVariantList &records, const QString &summary,
                                                const QDateTime &start, const QDateTime &end);
    // The two halves of the above: the event stored and linked, then its window.
    Q_INVOKABLE QObject *makeEventFromRecords(const QVariantList &records, const QString &summary,
                                              const QDateTime &start, const QDateTime &end);
    Q_INVOKABLE void openNewEvent(QObject *event);

private:
    WABEventLocalModel *m_model = nullptr;
};
