#pragma once

// A drag of records as the modules' lists write it: the records' URIs as a
// JSON list under a "WABURI…" pasteboard type.

#include "WCMKLinkDrop.h"

#include "platform/objectstore/ManagedObject.h"
#include "platform/ui/PasteboardTypes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>

#include <memory>

inline std::unique_ptr<QMimeData> recordUriDrag(const QString &type, const QList<platform::ManagedObject *> &records)
{
    QStringList uris;
    for (platform::ManagedObject *record : records)
        uris << record->objectID().URIRepresentation().toString();
    WCMKLinkDrop::registerTypes();
    auto data = std::make_unique<QMimeData>();
    data->setData(platform::mimeTypeForPasteboardType(type), QJsonDocument(QJsonArray::fromStringList(uris)).toJson());
    return data;
}
