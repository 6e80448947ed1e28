#pragma once

#include "WFKMetadataQueue.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

// The queue of metadata-file requests of communications and the one thread
// that carries them out.
//
// An item is a list: [true, path, dictionary] writes the dictionary as an XML
// property list at the path (atomically), [false, path] removes the file
// (a plain file only, never a folder). Paths outside the metadata folder of
// communications are refused, so a request can never reach other files.
class WCMKSpotlightQueue : public WFKMetadataQueue
{
public:
    // The process-wide queue; its writer thread starts with it.
    static WCMKSpotlightQueue &shared();

    WCMKSpotlightQueue();

    void enqueue(const QVariantList &item);
    void enqueueWrite(const QString &path, const QVariantMap &dictionary);
    void enqueueDelete(const QString &path);
    // Blocks until an item is there; an empty list once the queue is stopping.
    QVariantList dequeue();

    // Carries out one item (what the writer thread does); false when refused or failed.
    static bool performItem(const QVariantList &item);
};
