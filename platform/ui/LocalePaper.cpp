#include "LocalePaper.h"

#include <QLocale>
#include <QSizeF>

#include <langinfo.h>

#include <cstdint>

namespace platform {

QPageSize paperSizeFromMillimetres(int width, int height)
{
    if (width <= 0 || height <= 0)
        return QPageSize();
    // The C library rounds to whole millimetres: US Letter is 216 × 279.
    return QPageSize(QSizeF(width, height), QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
}

QPageSize localePaperSize()
{
    static const QPageSize paper = [] {
#if defined(_NL_PAPER_WIDTH) && defined(_NL_PAPER_HEIGHT)
        // glibc answers these two as numbers in the place of the text.
        const auto number = [](nl_item item) { return int(reinterpret_cast<std::intptr_t>(nl_langinfo(item))); };
        const QPageSize fromLibrary = paperSizeFromMillimetres(number(_NL_PAPER_WIDTH), number(_NL_PAPER_HEIGHT));
        // Print windows offer standard papers only.
        if (fromLibrary.isValid() && fromLibrary.id() != QPageSize::Custom)
            return fromLibrary;
#endif
        return QPageSize(QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                                     : QPageSize::A4);
    }();
    return paper;
}

} // namespace platform
