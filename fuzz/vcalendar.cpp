// vCalendar 1.0 files from outside: the bytes are rewritten as iCalendar
// text, as the import does with a ".vcs" file, and that text imported into
// in-memory task and event stores. The rewrite refuses exactly the bytes
// that are not UTF-8, and rewriting its own result changes nothing.

#include "CalendarImportBench.h"

#include "WBRKVcsConversion.h"

#include <QStringDecoder>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 64 * 1024)
        return 0;
    static fuzz::CalendarImportBench bench(fuzz::CalendarImportBench::Events | fuzz::CalendarImportBench::Tasks);
    const QByteArray input = fuzz::bytes(data, size);
    const std::optional<QString> text = WBRKVcsConversion::convertVcsData(input);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8.decode(input);
    fuzz::check(text.has_value() != utf8.hasError(), "UTF-8 text refused, or other bytes taken");
    if (!text)
        return 0;
    const std::optional<QString> again = WBRKVcsConversion::convertVcsData(text->toUtf8());
    fuzz::check(again == text, "a rewritten text changed when rewritten again",
        [&] { return *text + QLatin1String("\n--\n") + again.value_or(QStringLiteral("(refused)")); });
    bench.run(*text);
    return 0;
}
