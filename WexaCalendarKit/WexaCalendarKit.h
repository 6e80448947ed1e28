#pragma once

// Starts the kit: the first call makes its services known by name to callers
// that cannot link it ("EventMerge" and "TodoMerge", the merge of event and
// task keys); later calls do nothing.
void WexaCalendarKitInitialize();
