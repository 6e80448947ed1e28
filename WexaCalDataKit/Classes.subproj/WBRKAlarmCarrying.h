#pragma once

#include <QDateTime>

#include <functional>

class WBRKCalendarElement;

// Alarms kept beside the dates of the task or event they belong to when
// those dates change: the same rule for every road that moves an element
// (a drag in a calendar view, its window, its details pane).
namespace WBRKAlarmCarrying {

// The date the element's alarms go with: an event's start, a task's due
// date (its start without one), as its relative alarms count from it.
QDateTime anchor(const WBRKCalendarElement *element);

// A change of the element's dates made by `change`: absolute triggers move
// by as much as the anchor did, so a reminder set a day ahead stays a day
// ahead; relative ones follow by themselves. Nothing moves when the anchor
// was or is unset. Scheduling is the caller's (stopping the alarms before,
// starting them after).
void changeDates(WBRKCalendarElement *element, const std::function<void()> &change);

} // namespace WBRKAlarmCarrying
