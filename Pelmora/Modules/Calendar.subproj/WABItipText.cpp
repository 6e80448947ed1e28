#include "WABItipText.h"

#include "WBRKIcsParameters.h"
#include "WBRKSchedulingMessages.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace WABItipText {

namespace {

// Mac OS Roman above 0x7F, for when the Qt build has no ICU.
constexpr char16_t kMacRomanHigh[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5,
    0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4,
    0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6,
    0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265,
    0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF,
    0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5,
    0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044,
    0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9,
    0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7};

QString macRoman(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        text.append(byte < 0x80 ? QChar(byte) : QChar(kMacRomanHigh[byte - 0x80]));
    }
    return text;
}

QByteArray charsetParameter(const QByteArray &bytes)
{
    static const QRegularExpression charset(QStringLiteral(";CHARSET=\"?([A-Za-z0-9_.-]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = charset.match(QString::fromLatin1(bytes));
    return match.hasMatch() ? match.captured(1).toLatin1() : QByteArray();
}

} // namespace

QString decode(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    const auto bom = QStringConverter::encodingForData(bytes);
    QStringDecoder unicode(bom.value_or(QStringConverter::Utf8), QStringDecoder::Flag::Stateless);
    const QString text = unicode.decode(bytes);
    if (!unicode.hasError())
        return text;
    const QByteArray named = charsetParameter(bytes);
    if (!named.isEmpty()) {
        QStringDecoder declared(named.constData());
        if (declared.isValid()) {
            const QString declaredText = declared.decode(bytes);
            if (!declared.hasError())
                return declaredText;
        }
    }
    return macRoman(bytes);
}

QString normalise(const QString &text)
{
    QString result = text;
    result.replace(QStringLiteral(";EMAIL=\""), QStringLiteral(";SENT-BY=\""));
    return WBRKRenamedParameters(result, {{QLatin1StringView("SCHEDULE-STATUS="), QLatin1StringView("X-SCHEDULE-STATUS=")}});
}

QSet<QString> genuineSentBy(const QString &text)
{
    // Folded lines are joined first: a parameter may be cut anywhere.
    QString unfolded = text;
    unfolded.replace(QStringLiteral("\r\n "), QString()).replace(QStringLiteral("\r\n\t"), QString());
    unfolded.replace(QStringLiteral("\n "), QString()).replace(QStringLiteral("\n\t"), QString());
    static const QRegularExpression sentBy(QStringLiteral(";SENT-BY=(\"[^\"]*\"|[^;:]*)"),
                                           QRegularExpression::CaseInsensitiveOption);
    QSet<QString> found;
    for (QRegularExpressionMatchIterator it = sentBy.globalMatch(unfolded); it.hasNext();) {
        QString value = it.next().captured(1);
        if (value.startsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        const QString normalised = address(value);
        if (!normalised.isEmpty())
            found.insert(normalised);
    }
    return found;
}

WBRKIcalComponentPtr parse(const QString &text)
{
    return WBRKSchedulingMessages::parseMessage(text);
}

QString method(icalcomponent *calendar)
{
    return WBRKSchedulingMessages::methodOf(calendar);
}

QString address(const QString &value)
{
    QString result = value.trimmed();
    if (result.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        result = result.mid(7).trimmed();
    if (result.compare(QLatin1String("invalid:noemail"), Qt::CaseInsensitive) == 0)
        return {};
    return result.toLower();
}

} // namespace WABItipText
