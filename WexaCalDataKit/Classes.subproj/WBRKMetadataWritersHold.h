#pragma once

#include "WFKMetadataQueue.h"

// Holds the writers of the events' and the tasks' metadata files for as long
// as it lives (see WFKMetadataQueue::Hold): what a large import saves is
// queued, and written once the import and the views it refreshes are done.
class WBRKMetadataWritersHold
{
public:
    WBRKMetadataWritersHold();
    ~WBRKMetadataWritersHold();
    WBRKMetadataWritersHold(const WBRKMetadataWritersHold &) = delete;
    WBRKMetadataWritersHold &operator=(const WBRKMetadataWritersHold &) = delete;

private:
    WFKMetadataQueue::Hold m_events;
    WFKMetadataQueue::Hold m_tasks;
};
