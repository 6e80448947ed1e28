#pragma once

#include <QString>

class WBRKCalendarElement;

// The identifier a task's or event's window is registered under: its unique
// id, and for an occurrence the unique id, "-" and the occurrence's
// recurrence id, so a source and each of its occurrences have windows of
// their own. Empty for no element.
QString WABKeynoteControllerIdentifier(const WBRKCalendarElement *element);
