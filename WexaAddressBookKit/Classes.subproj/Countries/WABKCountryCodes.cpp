#include "WABKCountryCodes.h"

#include "WCKPerson.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/PropertyList.h"

#include <QFile>

namespace WABKCountryCodes {

const QMap<QString, QString> &dictionary()
{
    static const QMap<QString, QString> codes = [] {
        QMap<QString, QString> result;
        QFile file(QStringLiteral(":/WexaAddressBookKit/WABKCountryCodes.plist"));
        if (!file.open(QIODevice::ReadOnly))
            return result;
        const QVariantMap plist = platform::PropertyList::read(file.readAll()).toMap();
        for (auto it = plist.begin(); it != plist.end(); ++it)
            result.insert(it.key(), it.value().toString());
        return result;
    }();
    return codes;
}

QStringList orderedTitles()
{
    QStringList titles = dictionary().values();
    std::sort(titles.begin(), titles.end());
    titles.removeDuplicates();
    return titles;
}

QString titleForCode(const QString &code)
{
    return dictionary().value(code);
}

QString codeForTitle(const QString &title)
{
    QString found;
    for (auto it = dictionary().begin(); it != dictionary().end(); ++it) {
        if (it.value() == title)
            found = it.key();
    }
    return found;
}

QVariantMap representationForCode(const QString &code)
{
    return WCKPerson::addressRepresentationDictionary().value(code).toMap();
}

QString formatForCode(const QString &code)
{
    return representationForCode(code).value(QStringLiteral("FORMAT")).toString();
}

QString localizedAddressLabel(const QString &key)
{
    return key.isEmpty() ? QString() : platform::localizedString(key, QStringLiteral("ABAddressLabels"));
}

} // namespace WABKCountryCodes
