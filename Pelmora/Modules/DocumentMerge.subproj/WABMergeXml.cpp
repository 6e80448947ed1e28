#include "WABMergeXml.h"

#include <QList>
#include <QRegularExpression>

namespace WABMergeXml {

namespace {

// A line break inside a value until the run is written out.
constexpr QChar lineBreak(0xE000);

struct Token
{
    QString raw;
    bool isTag = false;
    bool changed = false;
    QString text; // decoded character data (text tokens)
};

QString tagName(const QString &tag)
{
    qsizetype start = 1;
    if (tag.size() > 1 && tag.at(1) == QLatin1Char('/'))
        start = 2;
    qsizetype end = start;
    while (end < tag.size() && !tag.at(end).isSpace() && tag.at(end) != QLatin1Char('/') && tag.at(end) != QLatin1Char('>'))
        ++end;
    return tag.mid(start, end - start);
}

bool isClosing(const QString &tag) { return tag.startsWith(QLatin1String("</")); }
bool isEmptyElement(const QString &tag) { return tag.endsWith(QLatin1String("/>")); }

// Character data with the predefined and numeric references decoded; no
// other entity exists (documents with a type declaration are refused).
QString decode(const QString &raw)
{
    if (!raw.contains(QLatin1Char('&')))
        return raw;
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw.at(i) != QLatin1Char('&')) {
            out.append(raw.at(i));
            continue;
        }
        const qsizetype semicolon = raw.indexOf(QLatin1Char(';'), i);
        if (semicolon < 0) {
            out.append(raw.mid(i));
            break;
        }
        const QString name = raw.mid(i + 1, semicolon - i - 1);
        if (name == QLatin1String("amp"))
            out.append(QLatin1Char('&'));
        else if (name == QLatin1String("lt"))
            out.append(QLatin1Char('<'));
        else if (name == QLatin1String("gt"))
            out.append(QLatin1Char('>'));
        else if (name == QLatin1String("quot"))
            out.append(QLatin1Char('"'));
        else if (name == QLatin1String("apos"))
            out.append(QLatin1Char('\''));
        else if (name.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            const uint code = name.startsWith(QLatin1String("#x")) ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok);
            if (ok)
                out.append(QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1));
        } else {
            out.append(raw.mid(i, semicolon - i + 1));
        }
        i = semicolon;
    }
    return out;
}

QString encode(const QString &text, Flavor flavor)
{
    QString out;
    out.reserve(text.size() + 16);
    for (const QChar c : text) {
        if (c == QLatin1Char('&'))
            out += QStringLiteral("&amp;");
        else if (c == QLatin1Char('<'))
            out += QStringLiteral("&lt;");
        else if (c == QLatin1Char('>'))
            out += QStringLiteral("&gt;");
        else if (c == lineBreak)
            out += flavor == Flavor::OpenDocument ? QStringLiteral("<text:line-break/>")
                                                  : QStringLiteral("</w:t><w:br/><w:t xml:space=\"preserve\">");
        else
            out.append(c);
    }
    return out;
}

// Fills the keys of one paragraph whose text tokens are given in order.
void mergeParagraph(QList<Token> &tokens, const QList<qsizetype> &texts, const KeyValue &value)
{
    QString whole;
    QList<qsizetype> starts;
    for (qsizetype index : texts) {
        starts.append(whole.size());
        whole += tokens.at(index).text;
    }
    static const QRegularExpression key(QStringLiteral("\\$\\{[^{}<>]{1,200}\\}"));
    QList<QRegularExpressionMatch> matches;
    for (auto it = key.globalMatch(whole); it.hasNext();)
        matches.append(it.next());
    for (auto m = matches.crbegin(); m != matches.crend(); ++m) {
        const std::optional<QString> found = value(m->captured());
        if (!found)
            continue;
        QString replacement = *found;
        replacement.replace(QStringLiteral("\r\n"), QString(lineBreak));
        replacement.replace(QLatin1Char('\n'), lineBreak);
        replacement.replace(QLatin1Char('\r'), lineBreak);
        const qsizetype begin = m->capturedStart();
        const qsizetype end = m->capturedEnd();
        bool placed = false;
        for (qsizetype t = 0; t < texts.size(); ++t) {
            const qsizetype tokenStart = starts.at(t);
            Token &token = tokens[texts.at(t)];
            const qsizetype tokenEnd = tokenStart + token.text.size();
            if (tokenEnd <= begin || tokenStart >= end)
                continue;
            const qsizetype from = qMax(begin, tokenStart) - tokenStart;
            const qsizetype to = qMin(end, tokenEnd) - tokenStart;
            token.text.replace(from, to - from, placed ? QString() : replacement);
            token.changed = true;
            placed = true;
        }
    }
}

} // namespace

std::optional<QByteArray> merge(const QByteArray &xml, Flavor flavor, const KeyValue &value, QString *error)
{
    const QString text = QString::fromUtf8(xml);
    if (text.contains(QLatin1String("<!DOCTYPE"), Qt::CaseInsensitive)) {
        if (error)
            *error = QStringLiteral("the document declares a document type");
        return std::nullopt;
    }
    QList<Token> tokens;
    for (qsizetype i = 0; i < text.size();) {
        if (text.at(i) == QLatin1Char('<')) {
            qsizetype end;
            if (QStringView(text).mid(i).startsWith(QLatin1String("<!--")))
                end = text.indexOf(QLatin1String("-->"), i) + 2;
            else if (QStringView(text).mid(i).startsWith(QLatin1String("<![CDATA[")))
                end = text.indexOf(QLatin1String("]]>"), i) + 2;
            else
                end = text.indexOf(QLatin1Char('>'), i);
            if (end < i) {
                if (error)
                    *error = QStringLiteral("the document's markup is not closed");
                return std::nullopt;
            }
            tokens.append(Token{text.mid(i, end - i + 1), true, false, QString()});
            i = end + 1;
        } else {
            qsizetype end = text.indexOf(QLatin1Char('<'), i);
            if (end < 0)
                end = text.size();
            const QString raw = text.mid(i, end - i);
            tokens.append(Token{raw, false, false, decode(raw)});
            i = end;
        }
    }

    const QStringList paragraphNames = flavor == Flavor::OpenDocument
        ? QStringList{QStringLiteral("text:p"), QStringLiteral("text:h")}
        : QStringList{QStringLiteral("w:p")};
    // Paragraphs may hold others (a note inside a paragraph): each text
    // belongs to the innermost one.
    QList<QList<qsizetype>> open;
    bool inRunText = false;
    qsizetype runTextTag = -1;
    QHash<qsizetype, qsizetype> textTagOf;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const Token &token = tokens.at(i);
        if (!token.isTag) {
            if (!open.isEmpty() && (flavor == Flavor::OpenDocument || inRunText) && !token.raw.isEmpty()) {
                open.last().append(i);
                textTagOf.insert(i, runTextTag);
            }
            continue;
        }
        if (token.raw.startsWith(QLatin1String("<?")) || token.raw.startsWith(QLatin1String("<!")))
            continue;
        const QString name = tagName(token.raw);
        if (flavor == Flavor::WordML && name == QLatin1String("w:t")) {
            inRunText = !isClosing(token.raw) && !isEmptyElement(token.raw);
            runTextTag = inRunText ? i : -1;
            continue;
        }
        if (!paragraphNames.contains(name) || isEmptyElement(token.raw))
            continue;
        if (!isClosing(token.raw)) {
            open.append(QList<qsizetype>());
        } else if (!open.isEmpty()) {
            mergeParagraph(tokens, open.takeLast(), value);
        }
    }

    QString out;
    out.reserve(text.size() + 256);
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const Token &token = tokens.at(i);
        if (!token.changed) {
            out += token.raw;
            continue;
        }
        if (flavor == Flavor::WordML) {
            // The run's text tag keeps spaces at the ends of the new text.
            const qsizetype tag = textTagOf.value(i, -1);
            if (tag >= 0 && !tokens.at(tag).raw.contains(QLatin1String("xml:space"))) {
                QString &raw = tokens[tag].raw;
                if (out.endsWith(raw)) {
                    out.chop(raw.size());
                    raw.insert(raw.size() - 1, QStringLiteral(" xml:space=\"preserve\""));
                    out += raw;
                }
            }
        }
        out += encode(token.text, flavor);
    }
    return out.toUtf8();
}

} // namespace WABMergeXml
