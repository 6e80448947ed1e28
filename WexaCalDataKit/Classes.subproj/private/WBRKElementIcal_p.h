#pragma once

//
//  W A R N I N G
//  -------------
//
// This file is not part of the WexaCalDataKit API. It is an implementation detail
// of the sources in the folder and may change or disappear without notice; only
// WexaCalDataKit itself and its own tests can include it.
//

#include "WBRKCalendarElement.h"
#include "WBRKCategoryLookup.h"
#include "WBRKManagedObjectContext.h"

#include <libical/ical.h>

#include <QList>
#include <QString>

#include <optional>

class WBRKIcalPropertySink;

// What the VEVENT and VTODO forms write and read alike; each kind's adapter
// (WBRKElementIcalEvent.cpp, WBRKElementIcalTodo.cpp) calls these where its
// form is the shared one. Reading the organizer, the attendees, the
// category and the alarms is in WBRKElementIcalReading.
namespace WBRKElementIcalCore {

// The STATUS of a status code; nothing for "no status" (X, None) and codes
// of no status: libical would print an empty STATUS, which readers refuse.
std::optional<icalproperty_status> icalStatus(int code);
// The status code of a STATUS: None for libical's no-status value; nothing
// for a status the element has no code for.
std::optional<int> statusCode(icalproperty_status status);
// The STATUS of the code, when it has one.
void addStatus(WBRKIcalPropertySink &sink, int code);

// URL, as a URI value; nothing for an empty address.
void addUrl(WBRKIcalPropertySink &sink, const QString &address);

// X-CATEGORYID for the element's primary category, with the name and colour
// the store's lookup gives (when it has one); nothing without a category.
void addCategory(
    WBRKIcalPropertySink &sink, const WBRKCalendarElement &element, const WBRKCategoryLookup *lookup);
// The lookup of the element's store, when that store is a `Manager`.
template <class Manager> const WBRKCategoryLookup *categoryLookup(const WBRKCalendarElement &element)
{
    auto *context = qobject_cast<WBRKManagedObjectContext *>(element.managedObjectContext());
    auto *manager = context ? qobject_cast<Manager *>(context->calendarElementManager()) : nullptr;
    return manager && manager->categoryController() ? &manager->categoryController() : nullptr;
}

// The element's VALARMs, in its order.
void addAlarms(WBRKIcalPropertySink &sink, const WBRKCalendarElement &element);
// The attendees' properties, as the component's come after its core.
void addAttendees(WBRKIcalPropertySink &sink, const WBRKCalendarElement &element);
// The core component with the element's attendees added; nothing without one.
WBRKIcalComponentPtr withAttendees(const WBRKCalendarElement &element, WBRKIcalComponentPtr core);
// The component of a reply or an update to one attendee: the core, SEQUENCE
// one more than the element's (the only one), and that attendee.
WBRKIcalComponentPtr forReply(
    const WBRKCalendarElement &element, WBRKIcalComponentPtr core, const WBRKAttendee *attendee);

// SEQUENCE, when the component carries a non-zero one.
void readSequence(WBRKCalendarElement &element, icalproperty *sequence);

// An extra instance read, unless one already starts then.
void addExtraInstance(
    QList<WBRKCalendarElement::ExtraInstance> &instances, const WBRKCalendarElement::ExtraInstance &instance);
// The instances read, in the order of their starts.
void setExtraInstancesInOrder(
    WBRKCalendarElement &element, QList<WBRKCalendarElement::ExtraInstance> instances);

} // namespace WBRKElementIcalCore
