#include "WFKDialString.h"

QString WFKDialableNumber(const QString &number)
{
    static const QString allowed = QStringLiteral("0123456789*#+,pPwW");
    QString dialable;
    dialable.reserve(number.size());
    for (const QChar c : number) {
        if (allowed.contains(c))
            dialable.append(c);
    }
    return dialable;
}
