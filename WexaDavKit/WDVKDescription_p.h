#pragma once

#include <QString>

// Pieces of the records' debugging descriptions.

inline QString wdvkOrNull(const QString &text)
{
    return text.isNull() ? QStringLiteral("(null)") : text;
}

template<class T>
QString wdvkDescriptionHeader(const char *className, const T *object)
{
    return QStringLiteral("<%1: 0x%2>")
        .arg(QLatin1String(className))
        .arg(quintptr(object), 0, 16);
}

