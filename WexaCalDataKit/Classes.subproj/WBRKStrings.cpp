#include "WBRKStrings.h"

#include "platform/foundation/LocalizedString.h"

#include <QFileInfo>

QString WBRKLocalizedString(const QString &key)
{
    return platform::localizedString(key, QStringLiteral("WBRKStrings"));
}

QString WBRKFormat(const QString &format, const QStringList &arguments)
{
    QString result;
    result.reserve(format.size() + 16);
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c != QLatin1Char('%') || i + 1 >= format.size()) {
            result += c;
            continue;
        }
        const QChar spec = format.at(i + 1);
        if (spec == QLatin1Char('%')) {
            result += c;
            ++i;
        } else if ((spec == QLatin1Char('d') || spec == QLatin1Char('@') || spec == QLatin1Char('s')
                    || spec == QLatin1Char('i'))
                   && next < arguments.size()) {
            result += arguments.at(next++);
            ++i;
        } else {
            result += c;
        }
    }
    return result;
}

QString WBRKFileNotSavedText(const QString &path, const QString &reason)
{
    return WBRKLocalizedString(QStringLiteral("The file \u201c%1\u201d could not be saved: %2"))
        .arg(QFileInfo(path).fileName(), reason);
}
