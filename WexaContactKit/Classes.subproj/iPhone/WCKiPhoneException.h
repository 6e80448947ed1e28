#pragma once

// The named exceptions of the phone contact store. Misuse (an unknown
// property, an operation the store refuses, a broken argument condition)
// raises one; its name says which kind, its reason what happened.

#include <QString>

#include <source_location>
#include <stdexcept>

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
                     std::source_location where = std::source_location::current());
// The form argument checks use: "Invalid parameter not satisfying: <condition>".
void WCKiPhoneParameterAssert(bool condition, const char *conditionText,
                              std::source_location where = std::source_location::current());
