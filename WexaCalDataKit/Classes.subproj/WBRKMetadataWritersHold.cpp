#include "WBRKMetadataWritersHold.h"

#include "WBRKElementMetadataFile.h"

WBRKMetadataWritersHold::WBRKMetadataWritersHold()
    : m_events(WBRKElementMetadataFile::eventQueue())
    , m_tasks(WBRKElementMetadataFile::taskQueue())
{ }

WBRKMetadataWritersHold::~WBRKMetadataWritersHold() = default;
