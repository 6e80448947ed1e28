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

#include <QString>
#include <qnamespace.h>

namespace platform {
class PersistentStore;
}
class WBRKCalendarElement;

// Reading what a VEVENT and a VTODO share: the organizer, the category, the
// attendees and the alarms. One road for both kinds of element; where they
// differ, the caller says how.
namespace WBRKElementIcalReading {

enum class OrganizerRow {
    InPlace,  // the element's organizer row is updated (events)
    Replaced, // a new row stands for the read organizer; the old one is deleted (tasks)
};

// The ORGANIZER: a known contact stands for it; otherwise its CN. A
// component without one leaves the element without organizer.
void readOrganizer(WBRKCalendarElement *element, icalcomponent *component, platform::PersistentStore *store,
    OrganizerRow row);

// The category id of an X-CATEGORYID value: the part before "<![", or,
// in a value without a name, the value without its trailing colour code.
QString categoryIdFromText(const QString &value);

// The category an X-CATEGORYID names: the element's primary category and
// its only one.
void readCategory(WBRKCalendarElement *element, const QString &categoryId);

// The ATTENDEEs, matched to the element's attendees by address (with
// `emailCase`) or, without address, by CN; those not matched are removed.
void readAttendees(WBRKCalendarElement *element, icalcomponent *component, platform::PersistentStore *store,
    Qt::CaseSensitivity emailCase);

struct AlarmRules
{
    // An absolute TRIGGER: its fields read as UTC (events), or the instant
    // it names, floating ones as local time (tasks).
    enum class AbsoluteTrigger { FieldsAsUtc, Instant };
    // The sound of an AUDIO alarm from its attachment: "Ping" for anything
    // that names a path (events), or the path's file name (tasks).
    enum class SoundName { RefusePaths, FileName };
    AbsoluteTrigger absoluteTrigger;
    SoundName soundName;
    // Whether a PROCEDURE alarm becomes a display alarm only when it has an
    // attachment (events and tasks) or always. It never runs anything.
    bool procedureNeedsAttachment;
    // Whether an AUDIO alarm whose attachment is not UTF-8 text (so names
    // no sound) becomes a display alarm (tasks), or takes the text as
    // decoded (events).
    bool soundNotTextIsDisplay = false;
};

// The VALARMs: the element's alarms are unscheduled and replaced; with
// `withAlarms` false it is left without any. Every alarm read is made safe
// for imported data.
void readAlarms(WBRKCalendarElement *element, icalcomponent *component, platform::PersistentStore *store,
    bool withAlarms, const AlarmRules &rules);

} // namespace WBRKElementIcalReading
