#include "Collation.h"

namespace platform {

QLocale collationLocale()
{
    const QLocale locale;
    return locale.language() == QLocale::C ? QLocale(QLocale::English) : locale;
}

QCollator makeCollator(Qt::CaseSensitivity sensitivity)
{
    QCollator collator(collationLocale());
    collator.setCaseSensitivity(sensitivity);
    return collator;
}

} // namespace platform
