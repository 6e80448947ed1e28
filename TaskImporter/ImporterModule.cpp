// The entry points of one importer module, built once per kind: the content
// types it takes, its factory and component object, and GetMetadataForFile,
// which the metadata index calls through the object's table for every file
// of those types.

#include "ImporterEntryPoints.h"
#include "RecordImporter.h"

#include <QString>
#include <QVariantMap>

extern "C" {

Q_DECL_EXPORT const char *const *ImporterContentTypes()
{
    static const char *const types[] = {PELMORA_IMPORTER_TYPE, nullptr};
    return types;
}

// The content type is not looked at: this build treats every file it is given as its kind.
Q_DECL_EXPORT bool GetMetadataForFile(void *, QVariantMap *attributes, const char *, const char *path)
{
    if (!attributes || !path)
        return false;
    return RecordImporter::importFile(PELMORA_IMPORTER_KIND, QString::fromUtf8(path), attributes);
}

} // extern "C"

PELMORA_IMPORTER_ENTRY_POINTS(PELMORA_IMPORTER_FACTORY, GetMetadataForFile)
