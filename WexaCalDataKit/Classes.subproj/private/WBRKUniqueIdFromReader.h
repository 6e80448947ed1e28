#pragma once

//
//  W A R N I N G
//  -------------
//
// This file is not part of the WexaCalDataKit API. It is an implementation detail
// of the sources in the folder and may change or disappear without notice; only
// WexaCalDataKit itself and its own tests can include it.
//

#include <libical/ical.h>

// Open around the insertion of a calendar element that is read from a
// component at once. When the component names a UID, the reader sets the
// element's unique id from it before anything reads it, so the element's
// awakeFromInsert leaves out the unique id it would otherwise mint (and the
// reader throw away); every other default stays. Guards nest per thread.
class WBRKUniqueIdFromReader
{
public:
    explicit WBRKUniqueIdFromReader(icalcomponent *component);
    ~WBRKUniqueIdFromReader();
    WBRKUniqueIdFromReader(const WBRKUniqueIdFromReader &) = delete;
    WBRKUniqueIdFromReader &operator=(const WBRKUniqueIdFromReader &) = delete;

    // Asked by awakeFromInsert: whether the element being inserted takes its
    // unique id from the reader. Asking clears it, so that whatever else is
    // inserted meanwhile mints its own as usual.
    static bool take();

private:
    bool m_outer;
};
