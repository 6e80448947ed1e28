#pragma once

namespace platform {

// The process's debug flag: on when the environment variable
// "NSDebugEnabled" is "YES" (or "1" or "true") at the first question, and
// settable by the program afterwards. Drawing code frames the rectangles it
// lays out while it is on; nothing else depends on it.
bool isDebugEnabled();
void setDebugEnabled(bool on);

} // namespace platform
