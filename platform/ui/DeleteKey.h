#pragma once

#include <functional>

class QObject;

namespace platform {

// Delete or Backspace pressed in the watched object runs action and is
// taken; every other event goes on as before. The filter belongs to the
// watched object.
void onDeleteKey(QObject *watched, std::function<void()> action);

} // namespace platform
