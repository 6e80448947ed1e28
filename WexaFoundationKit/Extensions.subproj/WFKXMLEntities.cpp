#include "WFKXMLEntities.h"

#include <QHash>

namespace WFKXMLEntities {

namespace {

struct NamedReference {
    const char16_t *name;
    char32_t codePoint;
};

// The HTML 4.01 Latin-1, symbol and special sets, and "apos".
constexpr NamedReference kNamedReferences[] = {
    {u"quot", 0x0022},
    {u"amp", 0x0026},
    {u"lt", 0x003C},
    {u"gt", 0x003E},
    {u"nbsp", 0x00A0},
    {u"iexcl", 0x00A1},
    {u"cent", 0x00A2},
    {u"pound", 0x00A3},
    {u"curren", 0x00A4},
    {u"yen", 0x00A5},
    {u"brvbar", 0x00A6},
    {u"sect", 0x00A7},
    {u"uml", 0x00A8},
    {u"copy", 0x00A9},
    {u"ordf", 0x00AA},
    {u"laquo", 0x00AB},
    {u"not", 0x00AC},
    {u"shy", 0x00AD},
    {u"reg", 0x00AE},
    {u"macr", 0x00AF},
    {u"deg", 0x00B0},
    {u"plusmn", 0x00B1},
    {u"sup2", 0x00B2},
    {u"sup3", 0x00B3},
    {u"acute", 0x00B4},
    {u"micro", 0x00B5},
    {u"para", 0x00B6},
    {u"middot", 0x00B7},
    {u"cedil", 0x00B8},
    {u"sup1", 0x00B9},
    {u"ordm", 0x00BA},
    {u"raquo", 0x00BB},
    {u"frac14", 0x00BC},
    {u"frac12", 0x00BD},
    {u"frac34", 0x00BE},
    {u"iquest", 0x00BF},
    {u"Agrave", 0x00C0},
    {u"Aacute", 0x00C1},
    {u"Acirc", 0x00C2},
    {u"Atilde", 0x00C3},
    {u"Auml", 0x00C4},
    {u"Aring", 0x00C5},
    {u"AElig", 0x00C6},
    {u"Ccedil", 0x00C7},
    {u"Egrave", 0x00C8},
    {u"Eacute", 0x00C9},
    {u"Ecirc", 0x00CA},
    {u"Euml", 0x00CB},
    {u"Igrave", 0x00CC},
    {u"Iacute", 0x00CD},
    {u"Icirc", 0x00CE},
    {u"Iuml", 0x00CF},
    {u"ETH", 0x00D0},
    {u"Ntilde", 0x00D1},
    {u"Ograve", 0x00D2},
    {u"Oacute", 0x00D3},
    {u"Ocirc", 0x00D4},
    {u"Otilde", 0x00D5},
    {u"Ouml", 0x00D6},
    {u"times", 0x00D7},
    {u"Oslash", 0x00D8},
    {u"Ugrave", 0x00D9},
    {u"Uacute", 0x00DA},
    {u"Ucirc", 0x00DB},
    {u"Uuml", 0x00DC},
    {u"Yacute", 0x00DD},
    {u"THORN", 0x00DE},
    {u"szlig", 0x00DF},
    {u"agrave", 0x00E0},
    {u"aacute", 0x00E1},
    {u"acirc", 0x00E2},
    {u"atilde", 0x00E3},
    {u"auml", 0x00E4},
    {u"aring", 0x00E5},
    {u"aelig", 0x00E6},
    {u"ccedil", 0x00E7},
    {u"egrave", 0x00E8},
    {u"eacute", 0x00E9},
    {u"ecirc", 0x00EA},
    {u"euml", 0x00EB},
    {u"igrave", 0x00EC},
    {u"iacute", 0x00ED},
    {u"icirc", 0x00EE},
    {u"iuml", 0x00EF},
    {u"eth", 0x00F0},
    {u"ntilde", 0x00F1},
    {u"ograve", 0x00F2},
    {u"oacute", 0x00F3},
    {u"ocirc", 0x00F4},
    {u"otilde", 0x00F5},
    {u"ouml", 0x00F6},
    {u"divide", 0x00F7},
    {u"oslash", 0x00F8},
    {u"ugrave", 0x00F9},
    {u"uacute", 0x00FA},
    {u"ucirc", 0x00FB},
    {u"uuml", 0x00FC},
    {u"yacute", 0x00FD},
    {u"thorn", 0x00FE},
    {u"yuml", 0x00FF},
    {u"OElig", 0x0152},
    {u"oelig", 0x0153},
    {u"Scaron", 0x0160},
    {u"scaron", 0x0161},
    {u"Yuml", 0x0178},
    {u"fnof", 0x0192},
    {u"circ", 0x02C6},
    {u"tilde", 0x02DC},
    {u"Alpha", 0x0391},
    {u"Beta", 0x0392},
    {u"Gamma", 0x0393},
    {u"Delta", 0x0394},
    {u"Epsilon", 0x0395},
    {u"Zeta", 0x0396},
    {u"Eta", 0x0397},
    {u"Theta", 0x0398},
    {u"Iota", 0x0399},
    {u"Kappa", 0x039A},
    {u"Lambda", 0x039B},
    {u"Mu", 0x039C},
    {u"Nu", 0x039D},
    {u"Xi", 0x039E},
    {u"Omicron", 0x039F},
    {u"Pi", 0x03A0},
    {u"Rho", 0x03A1},
    {u"Sigma", 0x03A3},
    {u"Tau", 0x03A4},
    {u"Upsilon", 0x03A5},
    {u"Phi", 0x03A6},
    {u"Chi", 0x03A7},
    {u"Psi", 0x03A8},
    {u"Omega", 0x03A9},
    {u"alpha", 0x03B1},
    {u"beta", 0x03B2},
    {u"gamma", 0x03B3},
    {u"delta", 0x03B4},
    {u"epsilon", 0x03B5},
    {u"zeta", 0x03B6},
    {u"eta", 0x03B7},
    {u"theta", 0x03B8},
    {u"iota", 0x03B9},
    {u"kappa", 0x03BA},
    {u"lambda", 0x03BB},
    {u"mu", 0x03BC},
    {u"nu", 0x03BD},
    {u"xi", 0x03BE},
    {u"omicron", 0x03BF},
    {u"pi", 0x03C0},
    {u"rho", 0x03C1},
    {u"sigmaf", 0x03C2},
    {u"sigma", 0x03C3},
    {u"tau", 0x03C4},
    {u"upsilon", 0x03C5},
    {u"phi", 0x03C6},
    {u"chi", 0x03C7},
    {u"psi", 0x03C8},
    {u"omega", 0x03C9},
    {u"thetasym", 0x03D1},
    {u"upsih", 0x03D2},
    {u"piv", 0x03D6},
    {u"ensp", 0x2002},
    {u"emsp", 0x2003},
    {u"thinsp", 0x2009},
    {u"zwnj", 0x200C},
    {u"zwj", 0x200D},
    {u"lrm", 0x200E},
    {u"rlm", 0x200F},
    {u"ndash", 0x2013},
    {u"mdash", 0x2014},
    {u"lsquo", 0x2018},
    {u"rsquo", 0x2019},
    {u"sbquo", 0x201A},
    {u"ldquo", 0x201C},
    {u"rdquo", 0x201D},
    {u"bdquo", 0x201E},
    {u"dagger", 0x2020},
    {u"Dagger", 0x2021},
    {u"bull", 0x2022},
    {u"hellip", 0x2026},
    {u"permil", 0x2030},
    {u"prime", 0x2032},
    {u"Prime", 0x2033},
    {u"lsaquo", 0x2039},
    {u"rsaquo", 0x203A},
    {u"oline", 0x203E},
    {u"frasl", 0x2044},
    {u"euro", 0x20AC},
    {u"image", 0x2111},
    {u"weierp", 0x2118},
    {u"real", 0x211C},
    {u"trade", 0x2122},
    {u"alefsym", 0x2135},
    {u"larr", 0x2190},
    {u"uarr", 0x2191},
    {u"rarr", 0x2192},
    {u"darr", 0x2193},
    {u"harr", 0x2194},
    {u"crarr", 0x21B5},
    {u"lArr", 0x21D0},
    {u"uArr", 0x21D1},
    {u"rArr", 0x21D2},
    {u"dArr", 0x21D3},
    {u"hArr", 0x21D4},
    {u"forall", 0x2200},
    {u"part", 0x2202},
    {u"exist", 0x2203},
    {u"empty", 0x2205},
    {u"nabla", 0x2207},
    {u"isin", 0x2208},
    {u"notin", 0x2209},
    {u"ni", 0x220B},
    {u"prod", 0x220F},
    {u"sum", 0x2211},
    {u"minus", 0x2212},
    {u"lowast", 0x2217},
    {u"radic", 0x221A},
    {u"prop", 0x221D},
    {u"infin", 0x221E},
    {u"ang", 0x2220},
    {u"and", 0x2227},
    {u"or", 0x2228},
    {u"cap", 0x2229},
    {u"cup", 0x222A},
    {u"int", 0x222B},
    {u"there4", 0x2234},
    {u"sim", 0x223C},
    {u"cong", 0x2245},
    {u"asymp", 0x2248},
    {u"ne", 0x2260},
    {u"equiv", 0x2261},
    {u"le", 0x2264},
    {u"ge", 0x2265},
    {u"sub", 0x2282},
    {u"sup", 0x2283},
    {u"nsub", 0x2284},
    {u"sube", 0x2286},
    {u"supe", 0x2287},
    {u"oplus", 0x2295},
    {u"otimes", 0x2297},
    {u"perp", 0x22A5},
    {u"sdot", 0x22C5},
    {u"lceil", 0x2308},
    {u"rceil", 0x2309},
    {u"lfloor", 0x230A},
    {u"rfloor", 0x230B},
    {u"lang", 0x2329},
    {u"rang", 0x232A},
    {u"loz", 0x25CA},
    {u"spades", 0x2660},
    {u"clubs", 0x2663},
    {u"hearts", 0x2665},
    {u"diams", 0x2666},
    {u"apos", 0x0027},
};

const QHash<QString, char32_t> &namedReferences()
{
    static const QHash<QString, char32_t> table = [] {
        QHash<QString, char32_t> t;
        t.reserve(std::size(kNamedReferences));
        for (const auto &r : kNamedReferences)
            t.insert(QString::fromUtf16(r.name), r.codePoint);
        return t;
    }();
    return table;
}

constexpr qsizetype kLongestName = 8; // "thetasym"

bool isBreak(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u';';
}

bool isHighSurrogate(qint64 value)
{
    return value >= 0xD800 && value <= 0xDBFF;
}

bool isLowSurrogate(qint64 value)
{
    return value >= 0xDC00 && value <= 0xDFFF;
}

void appendCodePoint(QString &out, qint64 value)
{
    const bool valid = value > 0 && value <= 0x10FFFF && !isHighSurrogate(value) && !isLowSurrogate(value);
    const char32_t cp = valid ? char32_t(value) : char32_t(0xFFFD);
    if (QChar::requiresSurrogates(cp)) {
        out.append(QChar(QChar::highSurrogate(cp)));
        out.append(QChar(QChar::lowSurrogate(cp)));
    } else {
        out.append(QChar(char16_t(cp)));
    }
}

// Reads a number at `pos` (hexadecimal digits, or an optionally signed decimal
// number); answers false, leaving `pos`, when there is none. Values too large
// for any character are clamped so they decode as U+FFFD.
bool readNumber(const QString &text, qsizetype &pos, bool hex, qint64 &value)
{
    qsizetype i = pos;
    bool negative = false;
    if (!hex && i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    const qsizetype digitsStart = i;
    qint64 v = 0;
    while (i < text.size()) {
        const char16_t c = text.at(i).unicode();
        int d = -1;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        if (d < 0)
            break;
        v = qMin<qint64>(v * (hex ? 16 : 10) + d, 0x7FFFFFFF);
        ++i;
    }
    if (i == digitsStart)
        return false;
    value = negative ? -v : v;
    pos = i;
    return true;
}

} // namespace

QString stringByDecodingXMLEntities(const QString &text)
{
    if (!text.contains(u'&'))
        return text;

    QString out;
    out.reserve(text.size() + text.size() / 4);
    const qsizetype n = text.size();
    qsizetype pos = 0;
    // Text escaped one UTF-16 unit at a time writes a character above U+FFFF
    // as two references, "&#xD83D;&#xDE00;". The first one's place holds
    // U+FFFD until a low-surrogate reference follows it at once.
    qsizetype highAt = -1;
    char16_t high = 0;
    while (pos < n) {
        const qsizetype amp = text.indexOf(u'&', pos);
        if (amp < 0) {
            out.append(QStringView(text).sliced(pos));
            break;
        }
        out.append(QStringView(text).sliced(pos, amp - pos));
        pos = amp + 1;

        // Named reference, closed by ";" within the longest name: looking no
        // further keeps text with many "&" and no ";" linear.
        const qsizetype window = qMin(n - pos, kLongestName + 1);
        const qsizetype inWindow = QStringView(text).sliced(pos, window).indexOf(u';');
        const qsizetype semi = inWindow < 0 ? -1 : pos + inWindow;
        if (semi > pos && semi - pos <= kLongestName) {
            const auto it = namedReferences().constFind(text.mid(pos, semi - pos));
            if (it != namedReferences().constEnd()) {
                appendCodePoint(out, it.value());
                pos = semi + 1;
                continue;
            }
        }

        if (pos < n && text.at(pos) == u'#') {
            ++pos;
            const bool hex = pos < n && text.at(pos) == u'x';
            if (hex)
                ++pos;
            qint64 value = 0;
            if (readNumber(text, pos, hex, value)) {
                if (isLowSurrogate(value) && highAt >= 0 && highAt == out.size() - 1) {
                    out[highAt] = QChar(high);
                    out.append(QChar(char16_t(value)));
                    highAt = -1;
                } else {
                    appendCodePoint(out, value);
                    if (isHighSurrogate(value)) {
                        highAt = out.size() - 1;
                        high = char16_t(value);
                    }
                }
                if (pos < n && text.at(pos) == u';')
                    ++pos;
            } else {
                out.append(hex ? QStringLiteral("&#x") : QStringLiteral("&#"));
                while (pos < n && !isBreak(text.at(pos)))
                    out.append(text.at(pos++));
            }
            continue;
        }

        // "& " and every unknown reference stay as written.
        out.append(u'&');
    }
    return out;
}

QString stringByEncodingXMLEntities(const QString &text)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&': out.append(QLatin1String("&amp;")); break;
        case u'\'': out.append(QLatin1String("&apos;")); break;
        case u'"': out.append(QLatin1String("&quot;")); break;
        case u'<': out.append(QLatin1String("&lt;")); break;
        case u'>': out.append(QLatin1String("&gt;")); break;
        default: out.append(c); break;
        }
    }
    return out;
}

} // namespace WFKXMLEntities
