#pragma once

#include <QDBusConnection>
#include <QString>

// What the main program and its helper (PelmoraHelper) say to each other on
// the session bus. Each program owns one well-known name; the main program's
// requests are methods of the helper, the helper's reports are signals, and a
// quick entry is a method of the main program.
//
// Helper, at helperObjectPath, interface helperInterface:
//   Version() -> s            the helper's version
//   Quit()                    the helper leaves
//   ReleaseStores() -> b      closes the task and event stores, then answers;
//                             they stay closed until the caller is gone
//   ToggleSunslate()          shows or hides the Sunslate day board
//   NewTaskQuickEntry()       opens the quick task panel
//   NewEventQuickEntry()      the event key: nothing to show yet
//   HotKey(s identifier)      a global key's action, which the helper runs
//                             only while that key is armed
//   signal SunslateWindowDidBecomeFront()
//   signal SunslateWindowDidClose()
// Main program, at quickEntryObjectPath, interface quickEntryInterface:
//   InsertTask(s ics, s primaryCategoryId) -> b
//
// Requests without data are taken from any process of the same user; calls
// carrying data only from the other program's name owner.
namespace platform::helper {

inline constexpr const char *helperServiceName = "com.norvale.Pelmora.Helper";
inline constexpr const char *helperObjectPath = "/com/norvale/Pelmora/Helper";
inline constexpr const char *helperInterface = "com.norvale.Pelmora.Helper";

inline constexpr const char *mainServiceName = "com.norvale.Pelmora";
inline constexpr const char *quickEntryObjectPath = "/com/norvale/Pelmora/QuickEntry";
inline constexpr const char *quickEntryInterface = "com.norvale.Pelmora.QuickEntry";
inline constexpr const char *insertTaskMethod = "InsertTask";

// The distributed notifications between the two programs (each program
// posts and observes them under these names; the hot keys' three are in
// HelperHotKeys.h). The main program asks the helper for the day board or a
// quick entry; the helper reports its day board coming up and closing.
inline constexpr const char *wantsSunslateNotification = "PHWantsSunslateNotification";
inline constexpr const char *wantsNewTaskQuickEntryNotification = "PHWantsNewTaskQuickEntryNotification";
inline constexpr const char *wantsNewEventQuickEntryNotification = "PHWantsNewEventQuickEntryNotification";
inline constexpr const char *sunslateWindowDidBecomeFrontNotification = "PHSunslateWindowDidBecomeFrontNotification";
inline constexpr const char *sunslateWindowDidCloseNotification = "PHSunslateWindowDidCloseNotification";

// The largest iCalendar text a quick entry may carry, and the longest id.
inline constexpr int maxQuickEntryBytes = 64 * 1024;
inline constexpr int maxCategoryIdLength = 256;

// Whether sender (a unique bus name) belongs to this user.
bool isSameUser(const QDBusConnection &bus, const QString &sender);
// Whether sender currently owns the well-known name.
bool ownsName(const QDBusConnection &bus, const QString &sender, const QString &name);
// Whether anybody owns the name.
bool hasOwner(const QDBusConnection &bus, const QString &name);

} // namespace platform::helper
