#include "WFKStringAdditions.h"

#include "WFKDataAdditions.h"

#include <QStringDecoder>
#include <QUuid>

namespace WFKStringAdditions {

namespace {

// A wildcard pattern cut at its "*" characters; pieces after the second are
// not used.
struct Wildcard {
    QString prefix;
    QString suffix;
    bool valid = false; // at least one "*"
};

Wildcard splitWildcard(const QString &pattern)
{
    const QStringList pieces = pattern.split(QLatin1Char('*'));
    if (pieces.size() < 2)
        return {pattern, QString(), false};
    return {pieces.at(0), pieces.at(1), true};
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

qsizetype rangeOfNoCaseString(const QString &receiver, const QString &string)
{
    if (string.isEmpty())
        return -1;
    return receiver.indexOf(string, 0, Qt::CaseInsensitive);
}

bool hasString(const QString &receiver, const QString &string)
{
    return !string.isEmpty() && receiver.contains(string, Qt::CaseSensitive);
}

bool caseInsensitiveHasString(const QString &receiver, const QString &string)
{
    return rangeOfNoCaseString(receiver, string) >= 0;
}

bool hasCaseInsensitivePrefix(const QString &receiver, const QString &prefix)
{
    if (prefix.size() > receiver.size())
        return false;
    return receiver.startsWith(prefix, Qt::CaseInsensitive);
}

bool hasCaseInsensitiveSuffix(const QString &receiver, const QString &suffix)
{
    if (suffix.size() > receiver.size())
        return false;
    return receiver.endsWith(suffix, Qt::CaseInsensitive);
}

bool caseInsensitiveIsEqualToString(const QString &receiver, const QString &string)
{
    if (string.isNull())
        return false;
    if (&receiver == &string)
        return true;
    return receiver.compare(string, Qt::CaseInsensitive) == 0;
}

QString findRegexFirstString(const QString &receiver, const QString &pattern)
{
    const Wildcard w = splitWildcard(pattern);
    if (receiver.isEmpty() || !w.valid || w.prefix.isEmpty() || w.suffix.isEmpty())
        return QString();
    const qsizetype p = receiver.indexOf(w.prefix);
    if (p < 0)
        return QString();
    const qsizetype innerStart = p + w.prefix.size();
    const qsizetype s = receiver.indexOf(w.suffix, innerStart);
    if (s < 0)
        return QString();
    // Not null even when empty: an empty inner text is a match.
    return QString(receiver.constData() + innerStart, s - innerStart);
}

std::optional<QStringList> findRegexString(const QString &receiver, const QString &pattern)
{
    if (receiver.isEmpty())
        return std::nullopt;
    const Wildcard w = splitWildcard(pattern);
    if (!w.valid)
        return QStringList();
    if (w.prefix.isEmpty())
        return std::nullopt;
    qsizetype p = receiver.indexOf(w.prefix);
    if (p < 0)
        return std::nullopt;

    QStringList found;
    while (p >= 0) {
        const qsizetype innerStart = p + w.prefix.size();
        const qsizetype s = w.suffix.isEmpty() ? -1 : receiver.indexOf(w.suffix, innerStart);
        if (s < 0)
            break;
        found.append(receiver.mid(innerStart, s - innerStart));
        const qsizetype resume = s + w.suffix.size();
        if (receiver.size() - resume < 2)
            break;
        p = receiver.indexOf(w.prefix, resume);
    }
    return found;
}

std::optional<QStringList> findRegexString(const QString &receiver, const QString &pattern,
                                           qsizetype location, qsizetype length)
{
    return findRegexString(receiver.mid(location, length), pattern);
}

QString stringByDeletingPersonalInEmailAddress(const QString &receiver)
{
    const qsizetype open = receiver.indexOf(QLatin1Char('<'));
    if (open < 0)
        return receiver;
    const qsizetype close = receiver.indexOf(QLatin1Char('>'), open + 1);
    if (close < 0)
        return receiver.mid(open + 1);
    return receiver.mid(open + 1, close - open - 1);
}

QString uniqueString()
{
    return uniqueString(QUuid::createUuid());
}

QString uniqueString(const QUuid &uuid)
{
    // Hex digits and dashes: upper-cased as ASCII bytes, without the Unicode
    // case tables (every new or imported record takes one).
    return QString::fromLatin1(uuid.toByteArray(QUuid::WithoutBraces).toUpper());
}

QString newUniqueString()
{
    return uniqueString();
}

QString unicodeStringWithString(const QString &string)
{
    if (string.isNull())
        return QString();
    // QString is UTF-16 already: the round trip is a deep copy.
    return QString(string.constData(), string.size());
}

QString flattenHTML(const QString &text, bool trimWhiteSpace)
{
    QString result = text;
    qsizetype pos = 0;
    while (true) {
        const qsizetype open = text.indexOf(QLatin1Char('<'), pos);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(QLatin1Char('>'), open);
        if (close < 0)
            break; // an unclosed "<" ends the scan
        const QString tag = text.mid(open, close - open + 1);
        result.replace(tag, QStringLiteral(" "));
        pos = close + 1;
    }
    return trimWhiteSpace ? result.trimmed() : result;
}

QString decodeQuotedPrintableString(const QString &text, const QByteArray &encoding)
{
    for (const QChar c : text) {
        if (c.unicode() > 0x7F)
            return QString(QLatin1String(""));
    }
    const QByteArray in = text.toLatin1();
    QByteArray out;
    out.reserve(in.size());
    const qsizetype n = in.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = in.at(i);
        if (c != '=') {
            out.append(c);
            continue;
        }
        // Soft line breaks, in both line-end forms.
        if (i + 1 < n && in.at(i + 1) == '\n') {
            i += 1;
            continue;
        }
        if (i + 2 < n && in.at(i + 1) == '\r' && in.at(i + 2) == '\n') {
            i += 2;
            continue;
        }
        if (i + 2 < n) {
            const int hi = hexValue(in.at(i + 1));
            const int lo = hexValue(in.at(i + 2));
            if (hi >= 0 && lo >= 0) {
                out.append(char((hi << 4) | lo));
                i += 2;
                continue;
            }
        }
        // A lone or malformed "=" is kept as written.
        out.append(c);
    }
    return WFKDataAdditions::stringWithData(out, encoding);
}

qsizetype replaceString(QString &receiver, const QString &target, const QString &replacement,
                        Qt::CaseSensitivity cs)
{
    if (target.isEmpty())
        return 0;
    // Occurrences as the replacement takes them: left to right, without
    // overlap ("aaa" holds "aa" once here, where QString::count sees two).
    qsizetype count = 0;
    for (qsizetype at = receiver.indexOf(target, 0, cs); at >= 0; at = receiver.indexOf(target, at + target.size(), cs))
        ++count;
    if (count > 0)
        receiver.replace(target, replacement, cs);
    return count;
}

void replaceRegexString(QString &receiver, const QString &pattern, const QString &replacement)
{
    const Wildcard w = splitWildcard(pattern);
    if (!w.valid) {
        replaceString(receiver, pattern, replacement);
        return;
    }
    if (receiver.isEmpty() || w.prefix.isEmpty())
        return;
    const Wildcard r = splitWildcard(replacement);

    qsizetype p = receiver.indexOf(w.prefix);
    while (p >= 0) {
        const qsizetype innerStart = p + w.prefix.size();
        // A prefix with no suffix after it ends the replacement.
        const qsizetype s = w.suffix.isEmpty() ? -1 : receiver.indexOf(w.suffix, innerStart);
        if (s < 0)
            break;
        const QString inner = receiver.mid(innerStart, s - innerStart);
        const QString inserted = r.prefix + inner + r.suffix;
        replaceString(receiver, w.prefix + inner + w.suffix, inserted);
        const qsizetype resume = p + inserted.size();
        if (resume > receiver.size() || receiver.size() - resume < 2)
            break;
        p = receiver.indexOf(w.prefix, resume);
    }
}

QString hexStringRepresentation(const QString &receiver)
{
    QByteArray bytes;
    bytes.reserve((receiver.size() + 1) * 2);
    const char16_t bom = 0xFEFF;
    bytes.append(reinterpret_cast<const char *>(&bom), 2);
    bytes.append(reinterpret_cast<const char *>(receiver.utf16()), receiver.size() * 2);
    return WFKDataAdditions::hexStringRepresentation(bytes);
}

QString stringWithHexString(const QString &hex)
{
    const QByteArray bytes = WFKDataAdditions::dataWithHexString(hex);
    QStringDecoder::Flags flags = QStringDecoder::Flag::Default;
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    QStringConverter::Encoding enc = QSysInfo::ByteOrder == QSysInfo::LittleEndian
        ? QStringConverter::Utf16LE : QStringConverter::Utf16BE;
    qsizetype skip = 0;
    if (bytes.size() >= 2 && data[0] == 0xFF && data[1] == 0xFE) {
        enc = QStringConverter::Utf16LE;
        skip = 2;
    } else if (bytes.size() >= 2 && data[0] == 0xFE && data[1] == 0xFF) {
        enc = QStringConverter::Utf16BE;
        skip = 2;
    }
    QStringDecoder decoder(enc, flags | QStringDecoder::Flag::Stateless);
    return decoder.decode(QByteArrayView(bytes).sliced(skip));
}

} // namespace WFKStringAdditions

void removeMultipleSpaceInString(QString &string)
{
    while (string.contains(QLatin1String("  ")))
        string.replace(QLatin1String("  "), QLatin1String(" "));
}

void replaceSpaceByPlus(QString &string)
{
    string.replace(QLatin1Char(' '), QLatin1Char('+'));
}
