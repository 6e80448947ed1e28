#include "WBRKUniqueIdFromReader.h"

#include <utility>

namespace {
thread_local bool t_pending = false;
}

WBRKUniqueIdFromReader::WBRKUniqueIdFromReader(icalcomponent *component)
    : m_outer(t_pending)
{
    // Both readers set the unique id first thing only from a non-empty UID.
    const char *uid = component ? icalcomponent_get_uid(component) : nullptr;
    t_pending = uid && *uid;
}

WBRKUniqueIdFromReader::~WBRKUniqueIdFromReader()
{
    t_pending = m_outer;
}

bool WBRKUniqueIdFromReader::take()
{
    return std::exchange(t_pending, false);
}
