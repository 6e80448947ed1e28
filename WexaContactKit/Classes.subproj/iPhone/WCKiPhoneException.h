#pragma once

// The named exceptions of the phone contact store. Misuse (an unknown
// property, an operation the store refuses, a broken argument condition)
// raises one; its name says which kind, its reason what happened.

#include <QString>

#include <stdexcept>
#include <version>

#if defined(__cpp_lib_source_location)
#include <source_location>
using WCKiPhoneSourceLocation = std::source_location;
#else
// Where the standard library has no std::source_location yet (clang 14 with
// libstdc++ 12, the fuzzing build), the compiler's builtins it is made of.
struct WCKiPhoneSourceLocation
{
    static constexpr WCKiPhoneSourceLocation current(const char *file = __builtin_FILE(),
        const char *function = __builtin_FUNCTION(), unsigned line = __builtin_LINE()) noexcept
    {
        return { file, function, line };
    }
    constexpr const char *file_name() const noexcept { return m_file; }
    constexpr const char *function_name() const noexcept { return m_function; }
    constexpr unsigned line() const noexcept { return m_line; }

    const char *m_file = "";
    const char *m_function = "";
    unsigned m_line = 0;
};
#endif

class WCKiPhoneException : public std::runtime_error
{
public:
    WCKiPhoneException(const QString &name, const QString &reason);

    const QString &name() const { return m_name; }
    const QString &reason() const { return m_reason; }

    // The generic names: a bad argument, and a broken internal condition
    // (assertion failures, which also name the source file and line).
    static const QString InvalidArgument;
    static const QString InternalInconsistency;

private:
    QString m_name;
    QString m_reason;
};

// Raises an internal-inconsistency exception naming the caller's file and
// line when the condition does not hold.
void WCKiPhoneAssert(bool condition, const QString &message,
    WCKiPhoneSourceLocation where = WCKiPhoneSourceLocation::current());
// The form argument checks use: "Invalid parameter not satisfying: <condition>".
void WCKiPhoneParameterAssert(bool condition, const char *conditionText,
    WCKiPhoneSourceLocation where = WCKiPhoneSourceLocation::current());
