#pragma once

// Makes the calendar data's value transformers (WBRKValueTransformers:
// status, type, recurrence, organizer, warning dates...) known to the
// binder under their names. Calling it again does nothing.
void WABRegisterCalendarTransformers();
