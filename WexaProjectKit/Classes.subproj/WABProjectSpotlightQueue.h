#pragma once

#include "WFKMetadataQueue.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

// The queue of metadata-file requests of projects and the one thread that
// carries them out, in the order they were queued.
//
// An item is a list: [true, uniqueId, dictionary] writes the project's file
// (atomically: the file is the old one or the whole new one), [false,
// uniqueId] removes it. The file is named after the unique id inside the
// metadata folder; an id that is not a canonical unique id, or a path that
// would leave the folder, is refused.
class WABProjectSpotlightQueue : public WFKMetadataQueue
{
public:
    WABProjectSpotlightQueue();

    void enqueue(const QVariantList &item);
    void enqueueWrite(const QString &uniqueId, const QVariantMap &dictionary);
    void enqueueRemoval(const QString &uniqueId);

    // Carries out one item (what the thread does); false when refused or failed.
    static bool performItem(const QVariantList &item);
};
