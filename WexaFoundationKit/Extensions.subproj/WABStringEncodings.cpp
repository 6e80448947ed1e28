#include "WABStringEncodings.h"

namespace WABStringEncodings {

namespace {

struct Known
{
    int number;
    const char *title;
    const char *converter;
};

constexpr Known known[] = {
    {5, "Western (ISO Latin 1)", "ISO-8859-1"},
    {30, "Western (Mac OS Roman)", "MACINTOSH"},
    {4, "Unicode (UTF-8)", "UTF-8"},
    {0, nullptr, nullptr},
    {9, "Central European (ISO Latin 2)", "ISO-8859-2"},
    {10, "Unicode (UTF-16)", "UTF-16"},
    {1, "Western (ASCII)", "US-ASCII"},
    {2, "Western (NextStep)", ""},
    {7, "Non-lossy ASCII", ""},
    {3, "Japanese (EUC)", "EUC-JP"},
    {21, "Japanese (ISO 2022-JP)", "ISO-2022-JP"},
    {8, "Japanese (Shift JIS)", "SHIFT_JIS"},
    {6, "Symbol (Mac OS)", ""},
    {15, "Central European (Windows Latin 2)", "CP1250"},
    {11, "Cyrillic (Windows)", "CP1251"},
    {12, "Western (Windows Latin 1)", "CP1252"},
    {13, "Greek (Windows)", "CP1253"},
    {14, "Turkish (Windows Latin 5)", "CP1254"},
};

} // namespace

QList<Entry> menuEntries()
{
    QList<Entry> entries;
    for (const Known &k : known)
        entries.append({k.number, k.title ? QString::fromLatin1(k.title) : QString()});
    return entries;
}

QString converterName(int number)
{
    for (const Known &k : known) {
        if (k.number == number && number != 0)
            return QString::fromLatin1(k.converter);
    }
    return {};
}

} // namespace WABStringEncodings
