#pragma once

#include <QString>

namespace platform {

// The full name of the user running the program: the first field of the
// account's comment (GECOS) field, else the login name.
QString userFullName();

} // namespace platform
