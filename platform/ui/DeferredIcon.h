#pragma once

#include <QIcon>

#include <functional>

namespace platform {

// An icon whose images come from make(), called the first time the icon is
// drawn, measured or changed, and once only (copies share what it made).
// Until then nothing is read: an icon a window sets up at its start but
// shows only later costs nothing at the start.
QIcon deferredIcon(std::function<QIcon()> make);

} // namespace platform
