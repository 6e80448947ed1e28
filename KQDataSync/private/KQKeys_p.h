#pragma once

//
//  W A R N I N G
//  -------------
//
// This file is not part of the KQDataSync API. It is an implementation detail
// of the sources in the folder and may change or disappear without notice; only
// KQDataSync itself and its own tests can include it.
//

#include <QString>
#include <QUuid>

// Attribute names of the records, which are also the keys of the change
// dictionaries.
namespace KQKeys {
inline const QString kUniqueId = QStringLiteral("kqUniqueId");
inline const QString kEntity = QStringLiteral("kqEntity");
inline const QString kDate = QStringLiteral("kqDate");
inline const QString kAttribute = QStringLiteral("kqAttribute");
} // namespace KQKeys

// A fresh unique id in the standard text form: 36 upper-case hexadecimal
// digits and hyphens, no braces.
inline QString kqUniqueString()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}
