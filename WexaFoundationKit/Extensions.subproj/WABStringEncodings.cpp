#include "WABStringEncodings.h"

#include <cctype>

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

// NEXTSTEP's upper half, 0x80 to 0xFF (the lower half is ASCII); 0xFE and
// 0xFF are unassigned.
constexpr char16_t nextStepHigh[128] = {
    0x00A0, 0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D9,
    0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00B5, 0x00D7, 0x00F7,
    0x00A9, 0x00A1, 0x00A2, 0x00A3, 0x2044, 0x00A5, 0x0192, 0x00A7,
    0x00A4, 0x2019, 0x201C, 0x00AB, 0x2039, 0x203A, 0xFB01, 0xFB02,
    0x00AE, 0x2013, 0x2020, 0x2021, 0x00B7, 0x00A6, 0x00B6, 0x2022,
    0x201A, 0x201E, 0x201D, 0x00BB, 0x2026, 0x2030, 0x00AC, 0x00BF,
    0x00B9, 0x02CB, 0x00B4, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9,
    0x00A8, 0x00B2, 0x02DA, 0x00B8, 0x00B3, 0x02DD, 0x02DB, 0x02C7,
    0x2014, 0x00B1, 0x00BC, 0x00BD, 0x00BE, 0x00E0, 0x00E1, 0x00E2,
    0x00E3, 0x00E4, 0x00E5, 0x00E7, 0x00E8, 0x00E9, 0x00EA, 0x00EB,
    0x00EC, 0x00C6, 0x00ED, 0x00AA, 0x00EE, 0x00EF, 0x00F0, 0x00F1,
    0x0141, 0x00D8, 0x0152, 0x00BA, 0x00F2, 0x00F3, 0x00F4, 0x00F5,
    0x00F6, 0x00E6, 0x00F9, 0x00FA, 0x00FB, 0x0131, 0x00FC, 0x00FD,
    0x0142, 0x00F8, 0x0153, 0x00DF, 0x00FE, 0x00FF, 0xFFFD, 0xFFFD,
};

// The Symbol font's encoding from 0x20 (below it, control characters as in
// ASCII): Greek letters and mathematical signs; 0x7F to 0x9F and 0xFF are
// unassigned. The serif and sans-serif registered, copyright and trademark
// signs read as one sign each.
constexpr char16_t symbolFrom20[224] = {
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220D,
    0x0028, 0x0029, 0x2217, 0x002B, 0x002C, 0x2212, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393,
    0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F,
    0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9,
    0x039E, 0x03A8, 0x0396, 0x005B, 0x2234, 0x005D, 0x22A5, 0x005F,
    0xF8E5, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3,
    0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF,
    0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9,
    0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D, 0x223C, 0x007F,
    0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD,
    0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD,
    0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD,
    0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD,
    0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663,
    0x2666, 0x2665, 0x2660, 0x2194, 0x2190, 0x2191, 0x2192, 0x2193,
    0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022,
    0x00F7, 0x2260, 0x2261, 0x2248, 0x2026, 0x23D0, 0x23AF, 0x21B5,
    0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229,
    0x222A, 0x2283, 0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209,
    0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5,
    0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3,
    0x22C4, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C,
    0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7, 0x23A8, 0x23A9, 0x23AA,
    0xF8FF, 0x232A, 0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F,
    0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD, 0xFFFD,
};

QString fromTable(const QByteArray &bytes, const char16_t *table, int first)
{
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const int code = static_cast<unsigned char>(byte);
        text += code < first ? QChar(code) : QChar(table[code - first]);
    }
    return text;
}

// ASCII in which every other character is escaped: two backslashes stand
// for one, a backslash, "u" and four hex digits for a UTF-16 unit, a
// backslash and three octal digits for a character below 256.
// A byte outside ASCII or a broken escape makes it no such text.
std::optional<QString> fromNonLossyAscii(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    const auto digits = [&bytes](qsizetype at, int count, int base) -> std::optional<int> {
        if (at + count > bytes.size())
            return std::nullopt;
        for (qsizetype i = at; i < at + count; ++i) {
            const char c = bytes.at(i);
            const bool digit = base == 16 ? std::isxdigit(static_cast<unsigned char>(c)) : c >= '0' && c <= '7';
            if (!digit)
                return std::nullopt;
        }
        bool ok = false;
        const int value = QByteArray(bytes.constData() + at, count).toInt(&ok, base);
        return ok ? std::optional<int>(value) : std::nullopt;
    };
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto code = static_cast<unsigned char>(bytes.at(i));
        if (code > 0x7F)
            return std::nullopt;
        if (code != '\\') {
            text += QChar(code);
            continue;
        }
        if (i + 1 < bytes.size() && bytes.at(i + 1) == '\\') {
            text += QLatin1Char('\\');
            ++i;
        } else if (i + 1 < bytes.size() && bytes.at(i + 1) == 'u') {
            const std::optional<int> unit = digits(i + 2, 4, 16);
            if (!unit)
                return std::nullopt;
            text += QChar(char16_t(*unit));
            i += 5;
        } else {
            const std::optional<int> octal = digits(i + 1, 3, 8);
            if (!octal || *octal > 0xFF)
                return std::nullopt;
            text += QChar(*octal);
            i += 3;
        }
    }
    return text;
}

} // namespace

std::optional<QString> decodeWithoutConverter(int number, const QByteArray &bytes)
{
    switch (number) {
    case 2:
        return fromTable(bytes, nextStepHigh, 0x80);
    case 6:
        return fromTable(bytes, symbolFrom20, 0x20);
    case 7:
        return fromNonLossyAscii(bytes);
    default:
        return std::nullopt;
    }
}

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
