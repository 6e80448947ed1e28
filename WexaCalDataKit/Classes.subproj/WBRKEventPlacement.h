#pragma once

#include <QDateTime>

class WBRKEvent;

// What places an event in time, each field as the event's accessor answers
// it.
struct WBRKEventPlacement
{
    bool allDay = false;   // allDay()
    bool floating = false; // isFloating()
    QDateTime start;       // dtstart()
    QDateTime end;         // dtend()
    QDateTime stamp;       // dtstamp(): the order among events that start together
};

// The placement of the event, read from the record in one pass by attribute
// position: views that lay out thousands of events read this rather than
// each accessor by name.
WBRKEventPlacement placementOfEvent(const WBRKEvent &event);
