#include "WABExceptionLogging.h"

#include "platform/foundation/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <typeinfo>
#include <vector>

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <unwind.h>

namespace WABExceptionLogging {

namespace {
std::atomic<bool> logging{true};
constexpr int maxFrames = 256;
constexpr size_t maxCountedFrames = 65536;

// The stack of the last exception thrown on this thread, taken where it was
// thrown: by the time the event loop catches it, the frames that raised it
// are gone. Its first frame is the throw itself.
struct ThrowSite
{
    const void *object = nullptr;
    void *frames[maxFrames + 1] = {};
    int symbolised = 0;
    int total = 0;
};
thread_local ThrowSite lastThrow;

_Unwind_Reason_Code countFrame(_Unwind_Context *, void *count)
{
    ++*static_cast<int *>(count);
    return _URC_NO_REASON;
}

void recordThrowSite(const void *object)
{
    ThrowSite &site = lastThrow;
    site.object = object;
    site.symbolised = backtrace(site.frames, maxFrames + 1);
    site.total = site.symbolised;
    if (site.symbolised == maxFrames + 1) {
        int count = 0;
        _Unwind_Backtrace(countFrame, &count);
        site.total = count;
    }
    // Without the throw's own frame.
    site.total = std::max(0, site.total - 1);
    site.symbolised = std::min(site.symbolised - 1, maxFrames);
}

void logFrames(void *const *frames, int symbolised, int total)
{
    platform::log(QStringLiteral("\n\n============================================== 10.5+ new stack trace (%1 frames):\n")
                      .arg(total));
    char **lines = backtrace_symbols(frames, symbolised);
    if (!lines)
        return;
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
}

bool logWithStack(const QString &name, const QString &reason, const void *thrownObject)
{
    if (!shouldLogExceptions() || isIgnored(name, reason))
        return false;
    platform::log(QStringLiteral("Exception:%1: %2\nStack trace:").arg(name, reason));
    const ThrowSite &site = lastThrow;
    if (thrownObject && site.object == thrownObject) {
        logFrames(site.frames + 1, site.symbolised, site.total);
        return true;
    }
    // Not thrown here (or its throw was not seen): the stack where it is logged.
    std::vector<void *> frames(256);
    int count = backtrace(frames.data(), int(frames.size()));
    while (count == int(frames.size()) && frames.size() < maxCountedFrames) {
        frames.resize(frames.size() * 4);
        count = backtrace(frames.data(), int(frames.size()));
    }
    logFrames(frames.data(), std::min(count, maxFrames), count);
    return true;
}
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
    return logWithStack(name, reason, nullptr);
}

bool logException(const std::exception &exception)
{
    // The whole object's address, as it was thrown.
    return logWithStack(QString::fromLatin1(typeid(exception).name()), QString::fromUtf8(exception.what()),
                        dynamic_cast<const void *>(&exception));
}

namespace {
std::terminate_handler previousTerminate = nullptr;

[[noreturn]] void logUncaughtThenTerminate()
{
    if (const std::exception_ptr uncaught = std::current_exception()) {
        try {
            std::rethrow_exception(uncaught);
        } catch (const std::exception &exception) {
            logException(exception);
        } catch (...) {
            logException(QStringLiteral("unknown"), QStringLiteral("an exception of unknown type"));
        }
    }
    if (previousTerminate)
        previousTerminate();
    std::abort();
}
} // namespace

void installUncaughtExceptionLogging()
{
    static std::once_flag installed;
    std::call_once(installed, [] { previousTerminate = std::set_terminate(logUncaughtThenTerminate); });
}

} // namespace WABExceptionLogging

// Every throw of the program passes here first (this definition comes before
// the C++ runtime's): its stack is kept for the logging above while
// exceptions are logged, then the runtime's own throw runs.
extern "C" __attribute__((noreturn, visibility("default"))) void
__cxa_throw(void *object, std::type_info *type, void(_GLIBCXX_CDTOR_CALLABI *destroy)(void *))
{
    using Throw = void (*)(void *, std::type_info *, void(_GLIBCXX_CDTOR_CALLABI *)(void *));
    static const Throw runtimeThrow = reinterpret_cast<Throw>(dlsym(RTLD_NEXT, "__cxa_throw"));
    if (WABExceptionLogging::shouldLogExceptions())
        WABExceptionLogging::recordThrowSite(object);
    if (!runtimeThrow)
        std::abort();
    runtimeThrow(object, type, destroy);
    __builtin_unreachable();
}
