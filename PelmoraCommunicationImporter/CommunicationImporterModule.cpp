// The communication importer's entry points, called by the metadata index.

#include "CommunicationImporter.h"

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
