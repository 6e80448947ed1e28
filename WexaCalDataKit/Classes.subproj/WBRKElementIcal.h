#pragma once

// The iCalendar form of events (VEVENT) and tasks (VTODO): reading a
// component into an element and writing an element as a component. Import,
// export, sharing, invitations and sync all go through here, so a file
// written by one of them reads back the same in the others. Properties are
// made with libical's constructors; values never go through hand-made
// property text. What both kinds write and read alike is one core; each kind
// adds its own dates and links.

#include "WBRKIcalPointers.h"

#include <optional>

class QString;
class WBRKEvent;
class WBRKIcalPropertySink;
class WBRKTodo;
namespace platform {
class PersistentStore;
}

namespace WBRKElementIcal {

// What a read takes besides the element's own properties.
struct ReadOptions
{
    bool withAlarms = true;
    bool withAttendees = true;
    bool withCategory = true;
    // The component's text and the dates' conversions go to the log.
    bool enableLog = false;
};

enum class ReadError {
    // No component, or a calendar holding none of the element's kind: the
    // element is left as it was.
    NoComponent,
    // The task is in no context: the rows it reads into cannot be made.
    NoContext,
};

// Fills the element from its kind's component (for an event, the first
// VEVENT of a VCALENDAR too); the rows made go to `store`. Nothing is saved.
// Alarms read are made safe for imported data (they never open files or run
// procedures). The text's stamp becomes the element's.
std::optional<ReadError> read(WBRKEvent &event, icalcomponent *component, platform::PersistentStore *store,
    const ReadOptions &options = {});
std::optional<ReadError> read(WBRKTodo &task, icalcomponent *component, platform::PersistentStore *store,
    const ReadOptions &options = {});

// The core component: the element's properties and alarms, without its
// attendees. Nothing for a task without a unique id, nor for an event
// without one or an event occurrence whose source (or its unique id) is not
// found: an occurrence is written under its source's UID.
WBRKIcalComponentPtr writeCore(const WBRKEvent &event);
WBRKIcalComponentPtr writeCore(const WBRKTodo &task);

// Whether the element has a component to write: it has a unique id, and an
// occurrence's source is found and has one too.
bool canWrite(const WBRKEvent &event);
bool canWrite(const WBRKTodo &task);

// The whole component: the core, the attendees and, for a task, the
// source's UID of an occurrence with its own id in X-UID and RELATED-TO.
// Nothing when the element cannot be written.
WBRKIcalComponentPtr write(const WBRKEvent &event);
WBRKIcalComponentPtr write(const WBRKTodo &task);
// The same, put into the sink in the component's order; only for an element
// that canWrite().
void write(const WBRKEvent &event, WBRKIcalPropertySink &sink);
void write(const WBRKTodo &task, WBRKIcalPropertySink &sink);

// Texts of a component without reading it into an element.
QString summary(icalcomponent *component);
QString location(icalcomponent *component);
QString note(icalcomponent *component);

} // namespace WBRKElementIcal
