#include "WFKPropertyListSerializationAdditions.h"

#include <QFile>

bool WFKPropertyListSerializationAdditions::write(const QVariant &propertyList, const QString &path,
                                                  platform::PlistFormat format,
                                                  QString *errorDescription)
{
    return platform::PropertyList::writeFile(path, propertyList, format, errorDescription);
}

QVariant WFKPropertyListSerializationAdditions::propertyListFromFile(const QString &path,
                                                                     platform::PlistFormat *format,
                                                                     QString *errorDescription)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (errorDescription)
            *errorDescription = file.errorString();
        return {};
    }
    return platform::PropertyList::read(file.readAll(), errorDescription, format);
}
