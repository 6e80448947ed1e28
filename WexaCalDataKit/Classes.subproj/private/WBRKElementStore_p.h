#pragma once

//
//  W A R N I N G
//  -------------
//
// This file is not part of the WexaCalDataKit API. It is an implementation detail
// of the sources in the folder and may change or disappear without notice; only
// WexaCalDataKit itself and its own tests can include it.
//

#include <QList>
#include <QString>

#include <optional>

struct QMetaObject;
namespace platform {
struct FetchRequest;
class ManagedObject;
class ManagedObjectContext;
}

// What the core keeps of its kind.
struct WBRKElementStorePrivate
{
    QString entityName;
    qint16 categoryType = 0;
    const QMetaObject *elementClass = nullptr;
    QString fileNoun;
    QString logName;
    bool occurrenceAlarmsInMemory = false;

    // The objects the request finds, or nothing when it fails (logged).
    static std::optional<QList<platform::ManagedObject *>> run(platform::ManagedObjectContext &context,
        const platform::FetchRequest &request, const QString &logName, const char *operation);
};
