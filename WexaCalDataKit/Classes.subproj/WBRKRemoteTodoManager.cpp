#include "WBRKRemoteTodoManager.h"

#include "WBRKRemoteCalendarStore.h"

namespace {

// The task store's form of the day windows it opens with.
WBRKOccurrenceWindows occurrenceWindows(const WBRKDayWindows &windows)
{
    switch (windows.kind) {
    case WBRKDayWindows::Kind::NoExpansion:
        return WBRKOccurrenceWindows::none();
    case WBRKDayWindows::Kind::Ranges:
        return WBRKOccurrenceWindows::between(windows.ranges);
    case WBRKDayWindows::Kind::All:
        break;
    }
    return WBRKOccurrenceWindows::all();
}

} // namespace

WBRKRemoteTodoManager::WBRKRemoteTodoManager(const QByteArray &data, const WBRKDayWindows &windows, QObject *parent)
    : WBRKRemoteManagerOf(QStringLiteral("WBRKRemoteTodoManager"), QStringLiteral("TodoGroup"),
                          QStringLiteral("All Tasks"), data, windows, occurrenceWindows(windows), parent)
{
}
