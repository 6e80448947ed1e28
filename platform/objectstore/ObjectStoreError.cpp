#include "platform/objectstore/ObjectStoreError.h"

namespace platform {

QString ObjectStoreError::description() const
{
    QString text = message;
    for (const ObjectStoreError &detail : detailedErrors)
        text += QLatin1Char('\n') + detail.description();
    return text;
}

bool setError(ObjectStoreError *out, int code, const QString &message)
{
    if (out) {
        *out = ObjectStoreError();
        out->code = code;
        out->message = message;
    }
    return false;
}

} // namespace platform
