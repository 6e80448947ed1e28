#pragma once

#include "platform/objectstore/ManagedObjectModel.h"

#include <memory>

// The "Calendar" model shared by the task and the event stores: the calendar
// elements with their alarms, attendees, exception dates, categories,
// organizers and projects, the groups of the browsers, and the subscription,
// modification and invitation records, with the named fetch templates the
// stores run.
namespace WBRKCalendarModel {

// The one finished model of the process, built on first use.
std::shared_ptr<const platform::ManagedObjectModel> model();

// A new model with every entity, class and template, not finished yet: a
// caller may register classes of its own before finishing it.
std::shared_ptr<platform::ManagedObjectModel> newModel();

} // namespace WBRKCalendarModel
