#include "WABProjectUniqueId.h"

#include <QUuid>

#include <cctype>

namespace WABProjectUniqueId {

QString create()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

bool isCanonical(const QString &text)
{
    if (text.size() != 36)
        return false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool hyphenPlace = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphenPlace ? c != QLatin1Char('-') : !isxdigit(c.toLatin1()) || c.unicode() > 127)
            return false;
    }
    return true;
}

} // namespace WABProjectUniqueId
