#pragma once

//
//  W A R N I N G
//  -------------
//
// This file is not part of the WexaCalDataKit API. It is an implementation detail
// of the sources in the folder and may change or disappear without notice; only
// WexaCalDataKit itself and its own tests can include it.
//

class WBRKCalendarElement;

// What awakeFromInsert gives every new event and task: a unique id (unless
// the element is about to read one, see WBRKUniqueIdFromReader), no status,
// no type, invitations to send, and the stamp of now. Written straight into
// the stored values: the element is still being made and nothing observes
// it yet, so each value is neither announced nor stamped on its own (an
// import makes thousands of elements).
void WBRKSetInsertDefaults(WBRKCalendarElement &element);
