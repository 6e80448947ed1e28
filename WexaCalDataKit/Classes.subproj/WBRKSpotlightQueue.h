#pragma once

#include "WFKMetadataQueue.h"

#include <QString>
#include <QVariantMap>

// The keys of a metadata request (a dictionary); each constant's value is its
// own name.
inline const QString kWBRKCreateMetadataFileKey = QStringLiteral("kWBRKCreateMetadataFileKey");
inline const QString kWBRKDeleteMetadataFileKey = QStringLiteral("kWBRKDeleteMetadataFileKey");
inline const QString kWBRKMetadataDictionaryKey = QStringLiteral("kWBRKMetadataDictionaryKey");
inline const QString kWBRKMetadataFileNameKey = QStringLiteral("kWBRKMetadataFileNameKey");
inline const QString kWBRKMetadataFileFolderPathKey = QStringLiteral("kWBRKMetadataFileFolderPathKey");
inline const QString kWBRKMetadataFileExtensionKey = QStringLiteral("kWBRKMetadataFileExtensionKey");

// The queue of metadata requests of calendar records. Made with the default
// constructor it is a plain blocking queue; the calendar classes make theirs
// with `performRequest` as handler, so that their writer thread carries out
// each request in arrival order.
class WBRKSpotlightQueue : public WFKMetadataQueue
{
public:
    WBRKSpotlightQueue() = default;
    WBRKSpotlightQueue(Handler handler, const QString &threadName)
        : WFKMetadataQueue(std::move(handler), threadName)
    { }

    // The request that writes `dictionary` as the record's file, or removes it.
    static QVariantMap writeRequest(const QString &uniqueId, const QVariantMap &dictionary,
        const QString &folder, const QString &extension);
    static QVariantMap deleteRequest(
        const QString &uniqueId, const QString &folder, const QString &extension);

    // "folder/<id>.<extension>" with the id encoded as one file name, so that
    // an id from outside ("../x", "a/b") names a file inside the folder;
    // empty when no such path can be made.
    static QString metadataFilePath(const QString &folder, const QString &uniqueId, const QString &extension);

    // Carries out one request: writes the file atomically, or removes it (a
    // plain file only). False when refused or failed; failures are logged
    // in the name of `writerClass`, the record class whose thread writes.
    static bool performRequest(
        const QVariantMap &request, const QString &writerClass = QStringLiteral("WBRKSpotlightQueue"));
};
