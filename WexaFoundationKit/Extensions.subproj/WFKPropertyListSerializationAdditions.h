#pragma once

#include "platform/foundation/PropertyList.h"

#include <QString>
#include <QVariant>

// Property-list files read and written in one call.
class WFKPropertyListSerializationAdditions
{
public:
    WFKPropertyListSerializationAdditions() = delete;

    // Serialises the value in the format and writes it atomically; false,
    // with the reason in errorDescription, when either fails.
    static bool write(const QVariant &propertyList, const QString &path, platform::PlistFormat format,
                      QString *errorDescription = nullptr);

    // The property list of the file, its format and, when it cannot be read
    // or parsed, an invalid value and the reason. The values read are
    // independent copies the caller may change freely.
    static QVariant propertyListFromFile(const QString &path, platform::PlistFormat *format = nullptr,
                                         QString *errorDescription = nullptr);
};
