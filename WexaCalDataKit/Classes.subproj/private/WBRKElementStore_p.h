#pragma once

//
//  W A R N I N G
//  -------------
//
// This file is not part of the WexaCalDataKit API. It is an implementation detail
// of the sources in the folder and may change or disappear without notice; only
// WexaCalDataKit itself and its own tests can include it.
//

#include "WBRKElementStore.h"

#include <QList>
#include <QString>

#include <optional>

namespace platform {
struct FetchRequest;
class ManagedObject;
class ManagedObjectContext;
}

struct WBRKElementStorePrivate
{
    WBRKElementStore::KindDescription kind;

    // The objects the request finds, or nothing when it fails (logged, with
    // the line `failureLine` makes when given).
    static std::optional<QList<platform::ManagedObject *>> run(platform::ManagedObjectContext &context,
        const platform::FetchRequest &request, const QString &logName, const char *operation,
        const WBRKElementStore::FetchFailureLine &failureLine = {});
    // The request as a failed fetch's line names it.
    static QString describe(const platform::FetchRequest &request);
};
