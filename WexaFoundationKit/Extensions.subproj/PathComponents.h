#pragma once

#include <QString>

// The last non-empty component of a "/"-separated path: "Foo" for
// "/Applications/Foo/", an empty text for "/" or "".
inline QString lastPathComponent(const QString &path)
{
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    return parts.isEmpty() ? QString() : parts.constLast();
}
