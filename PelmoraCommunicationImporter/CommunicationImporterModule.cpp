// The communication importer's entry points: its content types, its factory
// and component object, and GetMetadataForFile, which the metadata index
// calls through the object's table.

#include "CommunicationImporter.h"
#include "ImporterEntryPoints.h"

#include <QString>
#include <QVariantMap>

extern "C" {

Q_DECL_EXPORT const char *const *ImporterContentTypes()
{
    static const char *const types[] = {"com.norvale.nv4call", "com.norvale.nv4chat", "com.norvale.nv4document",
                                        "com.norvale.nv4fax", nullptr};
    return types;
}

Q_DECL_EXPORT bool GetMetadataForFile(void *, QVariantMap *attributes, const char *contentType, const char *path)
{
    if (!attributes || !contentType || !path)
        return false;
    static const CommunicationImporter::PeopleResolver people = CommunicationImporter::contactStoreResolver();
    return CommunicationImporter::importFile(QString::fromUtf8(contentType), QString::fromUtf8(path), attributes,
                                             people);
}

} // extern "C"

PELMORA_IMPORTER_ENTRY_POINTS("CC1F2817-5328-4444-AC61-1B830F50F615", GetMetadataForFile)
