#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>

// The queue of metadata-file requests of communications and the one thread
// that carries them out.
//
// An item is a list: [true, path, dictionary] writes the dictionary as an XML
// property list at the path (atomically), [false, path] removes the file
// (a plain file only, never a folder). Paths outside the metadata folder of
// communications are refused, so a request can never reach other files.
class WCMKSpotlightQueue
{
public:
    // The process-wide queue; its writer thread starts with it.
    static WCMKSpotlightQueue &shared();

    WCMKSpotlightQueue();
    ~WCMKSpotlightQueue(); // stops the thread after the queued items
    WCMKSpotlightQueue(const WCMKSpotlightQueue &) = delete;
    WCMKSpotlightQueue &operator=(const WCMKSpotlightQueue &) = delete;

    void enqueue(const QVariantList &item);
    void enqueueWrite(const QString &path, const QVariantMap &dictionary);
    void enqueueDelete(const QString &path);
    // Blocks until an item is there; an empty list once the queue is stopping.
    QVariantList dequeue();
    // Blocks until every queued item has been carried out.
    void waitUntilIdle();
    // Lets the writer finish what is queued and end.
    void stop();

    // Carries out one item (what the writer thread does); false when refused or failed.
    static bool performItem(const QVariantList &item);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
