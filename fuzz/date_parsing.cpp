// WFKDateFormatter reading dates from text, by fixed patterns, by the locale
// styles and by a pattern taken from the input. A date read and written out
// must read back to a text that writes the same way.

#include "FuzzSupport.h"

#include "WFKDateFormatter.h"

#include <QTimeZone>

#include <memory>
#include <vector>

namespace {

const char *const kPatterns[] = { "yyyy-MM-dd", "dd/MM/yyyy", "yyyyMMddHHmm", "HH:mm",
    "EEE, d MMM yyyy HH:mm:ss Z", "yyyy-MM-dd'T'HH:mm:ss.SSSZZZZZ", "MMMM yyyy", "EEEE d MMMM yyyy G" };

std::vector<std::unique_ptr<WFKDateFormatter>> &formatters()
{
    static std::vector<std::unique_ptr<WFKDateFormatter>> all = [] {
        std::vector<std::unique_ptr<WFKDateFormatter>> list;
        for (const char *pattern : kPatterns) {
            auto f = std::make_unique<WFKDateFormatter>();
            f->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
            f->setTimeZone(QTimeZone::utc());
            f->setDateFormat(QString::fromLatin1(pattern));
            list.push_back(std::move(f));
        }
        for (const QLocale &locale :
            { QLocale(QLocale::French, QLocale::France), QLocale(QLocale::Japanese, QLocale::Japan) }) {
            auto f = std::make_unique<WFKDateFormatter>();
            f->setLocale(locale);
            f->setTimeZone(QTimeZone("Europe/Paris"));
            f->setDateStyle(WFKDateFormatter::MediumStyle);
            f->setTimeStyle(WFKDateFormatter::ShortStyle);
            list.push_back(std::move(f));
        }
        return list;
    }();
    return all;
}

void readAndWrite(const WFKDateFormatter &formatter, const QString &text)
{
    const QDateTime date = formatter.dateFromString(text);
    if (!date.isValid())
        return;
    const QString written = formatter.stringFromDate(date);
    const QDateTime again = formatter.dateFromString(written);
    fuzz::check(again.isValid(), "a written date does not read back", [&] {
        return QString(formatter.dateFormat() + QLatin1String(": ") + text + QLatin1String(" -> ") + written);
    });
    fuzz::check(formatter.stringFromDate(again) == written, "a written date reads back as another date", [&] {
        return QString(formatter.dateFormat() + QLatin1String(": ") + text + QLatin1String(" -> ") + written
            + QLatin1String(" -> ") + formatter.stringFromDate(again));
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > 1024)
        return 0;
    const uint8_t selector = data[0];
    const QString text = QString::fromUtf8(fuzz::bytes(data + 1, size - 1));
    auto &all = formatters();
    if (selector < 0xF0) {
        readAndWrite(*all[selector % all.size()], text);
        return 0;
    }
    // "pattern\ntext": a pattern from outside, as preferences hold them.
    const qsizetype newline = text.indexOf(QLatin1Char('\n'));
    if (newline < 0)
        return 0;
    WFKDateFormatter formatter;
    formatter.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    formatter.setTimeZone(QTimeZone::utc());
    formatter.setDateFormat(text.left(newline));
    (void)formatter.dateFromString(text.mid(newline + 1));
    (void)formatter.stringFromDate(QDateTime::fromMSecsSinceEpoch(1700000000000, Qt::UTC));
    return 0;
}
