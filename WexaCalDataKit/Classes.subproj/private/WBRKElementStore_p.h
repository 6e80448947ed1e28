#pragma once

//
//  W A R N I N G
//  -------------
//
// This file is not part of the WexaCalDataKit API. It is an implementation detail
// of the sources in the folder and may change or disappear without notice; only
// WexaCalDataKit itself and its own tests can include it.
//

#include <QString>

struct QMetaObject;

// What the core keeps of its kind.
struct WBRKElementStorePrivate
{
    QString entityName;
    qint16 categoryType = 0;
    const QMetaObject *elementClass = nullptr;
    QString fileNoun;
    QString logName;
};
