#include "DictionaryAdditions.h"

#include "platform/foundation/Log.h"

#include <stdexcept>

namespace WFKAdditions {

QVariantMap invertKeysAndObjects(const QVariantMap &map)
{
    QMap<QString, QVariantList> inverted;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        for (const QVariant &element : it.value().toList())
            inverted[element.toString()].append(it.key());
    }
    QVariantMap result;
    for (auto it = inverted.cbegin(); it != inverted.cend(); ++it)
        result.insert(it.key(), it.value());
    return result;
}

void hasKey(const QVariantMap &, const QString &)
{
    const QString message =
        QStringLiteral("%1,%2 worst method ever! this is a DICTIONARY, key retrieving is O(log(n)), this method "
                       "change it to O(n) !!! You should never use it!")
            .arg(QStringLiteral("NSDictionary"), QStringLiteral("hasKey:"));
    platform::log(message);
    throw std::logic_error(message.toStdString());
}

} // namespace WFKAdditions
