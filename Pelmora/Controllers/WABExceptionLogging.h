#pragma once

#include <QString>

#include <exception>

// The logging of exceptions that reach the event loop: the known harmless
// ones are dropped, every other one is logged with the stack where it was
// thrown (kept at each throw while logging is on).
namespace WABExceptionLogging {

// Class-wide switch: code that expects exceptions turns it off around them.
bool shouldLogExceptions();
void setShouldLogExceptions(bool on);

// Whether an exception of that name and reason is on the list of harmless ones.
bool isIgnored(const QString &name, const QString &reason);

// Logs "Exception:<description>\nStack trace:" and the symbolised frames
// (at most 256) of the stack; answers whether it logged. An exception caught
// as it was thrown gets the stack of its throw, any other the current one.
bool logException(const QString &name, const QString &reason);
bool logException(const std::exception &exception);

// Exceptions that no one catches (on any thread, outside the event loop)
// are logged as above before the program ends as it would have.
void installUncaughtExceptionLogging();

} // namespace WABExceptionLogging
