#include "WABExceptionLogging.h"

#include "platform/foundation/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <typeinfo>
#include <vector>

#include <execinfo.h>

namespace WABExceptionLogging {

namespace {
std::atomic<bool> logging{true};
constexpr int maxFrames = 256;
constexpr size_t maxCountedFrames = 65536;
} // namespace

bool shouldLogExceptions()
{
    return logging.load();
}

void setShouldLogExceptions(bool on)
{
    logging.store(on);
}

bool isIgnored(const QString &name, const QString &reason)
{
    // Store corruption ("Fatal error. ... is corrupted.  SQLite error code:1")
    // is not on this list: it is always logged.
    if (reason == QLatin1String("optimistic locking failure")
        || reason == QLatin1String("Anonymous relationship owner for entity com.apple.calendars.AudioAlarm")
        || reason
            == QLatin1String("*** -[NSKeyedUnarchiver decodeObjectForKey:]: cannot decode object of class "
                             "(GroupchatMessage)")
        || reason.contains(QLatin1String("Anonymous relationship owner for entity com.apple.calendars.Attendee")))
        return true;
    return name == QLatin1String("NSPortTimeoutException");
}

bool logException(const QString &name, const QString &reason)
{
    if (!shouldLogExceptions() || isIgnored(name, reason))
        return false;
    platform::log(QStringLiteral("Exception:%1: %2\nStack trace:").arg(name, reason));
    // The whole stack is counted; its first frames are symbolised.
    std::vector<void *> frames(256);
    int count = backtrace(frames.data(), int(frames.size()));
    while (count == int(frames.size()) && frames.size() < maxCountedFrames) {
        frames.resize(frames.size() * 4);
        count = backtrace(frames.data(), int(frames.size()));
    }
    platform::log(QStringLiteral("\n\n============================================== 10.5+ new stack trace (%1 frames):\n")
                      .arg(count));
    const int symbolised = std::min(count, maxFrames);
    char **lines = backtrace_symbols(frames.data(), symbolised);
    if (!lines)
        return true;
    for (int i = 0; i < symbolised; ++i) {
        if (!lines[i]) {
            platform::log(QStringLiteral(
                              "\n============================================== end of stack trace (stopped at frame %1)\n")
                              .arg(i));
            break;
        }
        platform::log(QString::fromLocal8Bit(lines[i]));
    }
    std::free(lines);
    return true;
}

bool logException(const std::exception &exception)
{
    return logException(QString::fromLatin1(typeid(exception).name()), QString::fromUtf8(exception.what()));
}

} // namespace WABExceptionLogging
