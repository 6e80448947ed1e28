#include "WFKHtmlReplacement.h"

#include <QHash>

namespace WFKHtmlReplacement {

namespace {

const QString kLineMarker = QStringLiteral("!!!BR!!!");

enum class Flavour { Enriched, RichText };

const QHash<QString, QString> &htmlTags()
{
    static const QHash<QString, QString> tags = {
        {QStringLiteral("bold"), QStringLiteral("b")},
        {QStringLiteral("italic"), QStringLiteral("i")},
        {QStringLiteral("underline"), QStringLiteral("u")},
        {QStringLiteral("fixed"), QStringLiteral("tt")},
        {QStringLiteral("smaller"), QStringLiteral("small")},
        {QStringLiteral("bigger"), QStringLiteral("big")},
        {QStringLiteral("center"), QStringLiteral("center")},
        {QStringLiteral("excerpt"), QStringLiteral("blockquote")},
        {QStringLiteral("nofill"), QStringLiteral("pre")},
        {QStringLiteral("subscript"), QStringLiteral("sub")},
        {QStringLiteral("superscript"), QStringLiteral("sup")},
    };
    return tags;
}

void appendEscaped(QString &out, QChar c)
{
    switch (c.unicode()) {
    case u'&': out.append(QLatin1String("&amp;")); break;
    case u'<': out.append(QLatin1String("&lt;")); break;
    case u'>': out.append(QLatin1String("&gt;")); break;
    case u'"': out.append(QLatin1String("&quot;")); break;
    default: out.append(c); break;
    }
}

QString convert(const QString &text, Flavour flavour)
{
    QString out;
    out.reserve(text.size() + text.size() / 4);
    int paramDepth = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'<') {
            if (paramDepth == 0)
                appendEscaped(out, c);
            continue;
        }
        if (flavour == Flavour::Enriched && i + 1 < n && text.at(i + 1) == u'<') {
            if (paramDepth == 0)
                out.append(QLatin1String("&lt;"));
            ++i;
            continue;
        }
        const qsizetype close = text.indexOf(u'>', i + 1);
        if (close < 0) {
            if (paramDepth == 0)
                appendEscaped(out, c);
            continue;
        }
        QString command = text.mid(i + 1, close - i - 1).toLower();
        i = close;
        const bool ending = command.startsWith(u'/');
        if (ending)
            command.remove(0, 1);
        if (command == QLatin1String("param")) {
            paramDepth = qMax(0, paramDepth + (ending ? -1 : 1));
            continue;
        }
        if (paramDepth > 0)
            continue;
        if (flavour == Flavour::RichText && !ending) {
            if (command == QLatin1String("lt")) {
                out.append(QLatin1String("&lt;"));
                continue;
            }
            if (command == QLatin1String("nl")) {
                out.append(QLatin1String("<BR>"));
                continue;
            }
        }
        const auto tag = htmlTags().constFind(command);
        if (tag != htmlTags().constEnd())
            out.append(QLatin1Char('<') + (ending ? QStringLiteral("/") : QString()) + *tag + QLatin1Char('>'));
    }
    return out;
}

QString withLineBreaks(const QString &text, Flavour flavour)
{
    if (text.isNull())
        return QString();
    QString marked = text;
    marked.replace(QLatin1Char('\n'), kLineMarker);
    QString html = convert(marked, flavour);
    html.replace(kLineMarker, QStringLiteral("<BR>"));
    return html;
}

} // namespace

QString htmlStringFromMimeEnrichedString(const QString &text)
{
    return convert(text, Flavour::Enriched);
}

QString htmlStringFromMimeRichTextString(const QString &text)
{
    return convert(text, Flavour::RichText);
}

QString htmlStringFromPlainText(const QString &text)
{
    if (text.isNull())
        return QString();
    QString out;
    out.reserve(text.size() + text.size() / 4);
    for (const QChar c : text) {
        if (c == u'\n')
            out.append(QLatin1String("<BR>"));
        else
            appendEscaped(out, c);
    }
    return out;
}

QString wfkHtmlStringFromMimeEnrichedString(const QString &text)
{
    return withLineBreaks(text, Flavour::Enriched);
}

QString wfkHtmlStringFromMimeRichTextString(const QString &text)
{
    return withLineBreaks(text, Flavour::RichText);
}

} // namespace WFKHtmlReplacement
