#include "platform/mail/HtmlFlattener.h"

#include <QHash>

namespace platform {

namespace {

bool isBlockTag(QStringView name)
{
    static const char *const blocks[] = {"br", "p", "div", "tr", "li", "h1", "h2", "h3", "h4",
                                         "h5", "h6", "table", "ul", "ol", "blockquote", "pre", "hr"};
    for (const char *b : blocks) {
        if (name.compare(QLatin1String(b), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString decodeEntity(QStringView entity)
{
    static const QHash<QString, QChar> named = {
        {QStringLiteral("amp"), QLatin1Char('&')},   {QStringLiteral("lt"), QLatin1Char('<')},
        {QStringLiteral("gt"), QLatin1Char('>')},    {QStringLiteral("quot"), QLatin1Char('"')},
        {QStringLiteral("apos"), QLatin1Char('\'')}, {QStringLiteral("nbsp"), QChar(0x00a0)},
    };
    if (entity.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const uint code = entity.size() > 1 && (entity.at(1) == QLatin1Char('x') || entity.at(1) == QLatin1Char('X'))
            ? entity.mid(2).toUInt(&ok, 16)
            : entity.mid(1).toUInt(&ok, 10);
        if (ok && code > 0 && code <= 0x10ffff && !(code >= 0xd800 && code <= 0xdfff)) {
            const char32_t c = code;
            return QString::fromUcs4(&c, 1);
        }
        return {};
    }
    const auto it = named.constFind(entity.toString().toLower());
    return it == named.constEnd() ? QString() : QString(*it);
}

} // namespace

QString HtmlFlattener::toPlainText(const QString &html)
{
    QString out;
    out.reserve(html.size());
    bool pendingSpace = false;
    const auto appendText = [&](QChar c) {
        if (c.isSpace() && c != QChar(0x00a0)) {
            pendingSpace = !out.isEmpty() && !out.endsWith(QLatin1Char('\n'));
            return;
        }
        if (pendingSpace)
            out += QLatin1Char(' ');
        pendingSpace = false;
        out += c == QChar(0x00a0) ? QLatin1Char(' ') : c;
    };
    const auto lineBreak = [&] {
        pendingSpace = false;
        if (!out.isEmpty() && !out.endsWith(QLatin1Char('\n')))
            out += QLatin1Char('\n');
    };

    const qsizetype n = html.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = html.at(i);
        if (c == QLatin1Char('<')) {
            const qsizetype close = html.indexOf(QLatin1Char('>'), i + 1);
            if (close < 0)
                break; // an unterminated tag ends the text
            QStringView tag = QStringView(html).mid(i + 1, close - i - 1).trimmed();
            if (tag.startsWith(QLatin1String("!--"))) {
                const qsizetype end = html.indexOf(QLatin1String("-->"), i + 4);
                i = end < 0 ? n : end + 3;
                continue;
            }
            const bool closing = tag.startsWith(QLatin1Char('/'));
            if (closing)
                tag = tag.mid(1);
            qsizetype nameEnd = 0;
            while (nameEnd < tag.size() && tag.at(nameEnd).isLetterOrNumber())
                ++nameEnd;
            const QStringView name = tag.left(nameEnd);
            i = close + 1;
            if (!closing && (name.compare(QLatin1String("script"), Qt::CaseInsensitive) == 0
                             || name.compare(QLatin1String("style"), Qt::CaseInsensitive) == 0
                             || name.compare(QLatin1String("head"), Qt::CaseInsensitive) == 0)) {
                const QString endTag = QLatin1String("</") + name.toString();
                const qsizetype end = html.indexOf(endTag, i, Qt::CaseInsensitive);
                if (end < 0)
                    break;
                const qsizetype endClose = html.indexOf(QLatin1Char('>'), end);
                i = endClose < 0 ? n : endClose + 1;
                continue;
            }
            if (isBlockTag(name))
                lineBreak();
            continue;
        }
        if (c == QLatin1Char('&')) {
            const qsizetype semi = html.indexOf(QLatin1Char(';'), i + 1);
            if (semi > i + 1 && semi - i <= 10) {
                const QString decoded = decodeEntity(QStringView(html).mid(i + 1, semi - i - 1));
                if (!decoded.isEmpty()) {
                    for (QChar d : decoded)
                        appendText(d);
                    i = semi + 1;
                    continue;
                }
            }
        }
        appendText(c);
        ++i;
    }
    while (out.endsWith(QLatin1Char('\n')))
        out.chop(1);
    return out;
}

} // namespace platform
