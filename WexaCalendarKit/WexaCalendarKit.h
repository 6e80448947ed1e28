#pragma once

// Starts the kit: makes its services known by name to callers that cannot
// link it ("EventMerge" and "TodoMerge", the merge of event and task keys) and its
// value transformers by their class names.
// It runs when the library is loaded; later calls do nothing.
void WexaCalendarKitInitialize();
