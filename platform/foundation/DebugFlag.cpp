#include "DebugFlag.h"

#include <QByteArray>
#include <QtGlobal>

#include <atomic>

namespace platform {

namespace {

bool fromEnvironment()
{
    const QByteArray value = qgetenv("NSDebugEnabled").trimmed().toLower();
    return value == "yes" || value == "1" || value == "true";
}

std::atomic<bool> &flag()
{
    static std::atomic<bool> on{fromEnvironment()};
    return on;
}

} // namespace

bool isDebugEnabled()
{
    return flag().load(std::memory_order_relaxed);
}

void setDebugEnabled(bool on)
{
    flag().store(on, std::memory_order_relaxed);
}

} // namespace platform
