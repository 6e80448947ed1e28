#include "WBRKMetadataWritersHold.h"

#include "WBRKEvent.h"
#include "WBRKTodoMetadata.h"

WBRKMetadataWritersHold::WBRKMetadataWritersHold()
    : m_events(WBRKEvent::spotlightQueue())
    , m_tasks(WBRKTodoMetadata::queue())
{ }

WBRKMetadataWritersHold::~WBRKMetadataWritersHold() = default;
