#pragma once

//
//  W A R N I N G
//  -------------
//
// This file is not part of the WexaDavKit API. It is an implementation detail
// of the sources in the folder and may change or disappear without notice; only
// WexaDavKit itself and its own tests can include it.
//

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

