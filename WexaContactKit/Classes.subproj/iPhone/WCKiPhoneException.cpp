#include "WCKiPhoneException.h"

#include "platform/foundation/Log.h"

const QString WCKiPhoneException::InvalidArgument = QStringLiteral("NSInvalidArgumentException");
const QString WCKiPhoneException::InternalInconsistency = QStringLiteral("NSInternalInconsistencyException");

WCKiPhoneException::WCKiPhoneException(const QString &name, const QString &reason)
    : std::runtime_error((name + QStringLiteral(": ") + reason).toStdString())
    , m_name(name)
    , m_reason(reason)
{ }

void WCKiPhoneAssert(bool condition, const QString &message, WCKiPhoneSourceLocation where)
{
    if (condition)
        return;
    const QString text
        = QStringLiteral("*** Assertion failure in %1, %2:%3 %4")
              .arg(QString::fromUtf8(where.function_name()), QString::fromUtf8(where.file_name()))
              .arg(where.line())
              .arg(message);
    platform::log(text);
    throw WCKiPhoneException(WCKiPhoneException::InternalInconsistency, message);
}

void WCKiPhoneParameterAssert(bool condition, const char *conditionText, WCKiPhoneSourceLocation where)
{
    if (!condition)
        WCKiPhoneAssert(false,
            QStringLiteral("Invalid parameter not satisfying: %1").arg(QString::fromUtf8(conditionText)),
            where);
}
