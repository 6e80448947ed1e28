#pragma once

//
//  W A R N I N G
//  -------------
//
// This file is not part of the KQDataSync API. It is an implementation detail
// of the sources in the folder and may change or disappear without notice; only
// KQDataSync itself and its own tests can include it.
//

#include <QDateTime>
#include <QString>
#include <QVariant>

// How the dumps print a value: "(null)" for nothing, a moment as
// "2026-12-13 20:30:00 +0000" (UTC), anything else as its text.
inline QString kqDescription(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("(null)");
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime().toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" +0000");
    return value.toString();
}
