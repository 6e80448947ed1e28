#include "WABMergeXml.h"

#include <algorithm>
#include <vector>

namespace WABMergeXml {

namespace {

// A line break inside a value until the run is written out.
constexpr QChar lineBreak(0xE000);

// The longest key body, in characters, between "${" and "}".
constexpr qsizetype maximumKeyLength = 200;

// One piece of markup or character data of the document, as a range of its
// text: a letter holds hundreds, so nothing here owns a string.
struct Token
{
    qsizetype begin = 0;
    qsizetype end = 0;
    bool isTag = false;
    bool changed = false; // text: written out again from its decoded text and edits
    bool preserves = false; // tag: xml:space="preserve" was added when written out
    qsizetype decoded = -1; // text: index of its decoded text, or -1 when it is its raw text
    qsizetype runTextTag = -1; // text: the Word run text tag it stands in
    qsizetype wholeStart = 0; // text: where it begins in its paragraph's text
    qsizetype firstEdit = -1; // text: its edits, in the order of the text
};

// A range of a text token's decoded text replaced by a value (or removed,
// replacement -1, where a key continues over several tokens).
struct Edit
{
    qsizetype from = 0;
    qsizetype to = 0;
    qsizetype replacement = -1;
    qsizetype next = -1;
};

// Plain scans for the short searches of a letter (a tag's end, "${" in a
// paragraph): Qt's general string search costs more to set up than these
// searches cost.
template<qsizetype N>
bool startsWithAt(QStringView text, qsizetype at, const char16_t (&literal)[N])
{
    if (text.size() - at < N - 1)
        return false;
    for (qsizetype k = 0; k < N - 1; ++k)
        if (text.utf16()[at + k] != literal[k])
            return false;
    return true;
}

qsizetype indexOf(QStringView text, char16_t c, qsizetype from)
{
    const char16_t *data = text.utf16();
    for (qsizetype i = from, size = text.size(); i < size; ++i)
        if (data[i] == c)
            return i;
    return -1;
}

template<qsizetype N>
qsizetype indexOf(QStringView text, const char16_t (&literal)[N], qsizetype from)
{
    for (qsizetype i = indexOf(text, literal[0], from); i >= 0; i = indexOf(text, literal[0], i + 1))
        if (startsWithAt(text, i, literal))
            return i;
    return -1;
}

// Whether the tag's element name (what follows "<" or "</" up to a space,
// "/" or ">") is name.
template<qsizetype N>
bool hasName(QStringView tag, const char16_t (&name)[N])
{
    const qsizetype start = tag.size() > 1 && tag.utf16()[1] == u'/' ? 2 : 1;
    if (!startsWithAt(tag, start, name))
        return false;
    const qsizetype end = start + N - 1;
    if (end == tag.size())
        return true;
    const char16_t next = tag.utf16()[end];
    return next == u'/' || next == u'>' || QChar::isSpace(next);
}

bool isClosing(QStringView tag) { return startsWithAt(tag, 0, u"</"); }
bool isEmptyElement(QStringView tag) { return tag.size() >= 2 && startsWithAt(tag, tag.size() - 2, u"/>"); }

// Character data with the predefined and numeric references decoded; no
// other entity exists (documents with a type declaration are refused).
QString decode(const QString &raw)
{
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

// Appends text as character data: runs without a character to escape are
// copied whole.
void encodeInto(QString &out, QStringView text, Flavor flavor)
{
    const char16_t *data = text.utf16();
    qsizetype run = 0;
    for (qsizetype i = 0, size = text.size(); i < size; ++i) {
        const char16_t c = data[i];
        if (c > u'>' && c != lineBreak)
            continue;
        QLatin1String escaped;
        if (c == u'&')
            escaped = QLatin1String("&amp;");
        else if (c == u'<')
            escaped = QLatin1String("&lt;");
        else if (c == u'>')
            escaped = QLatin1String("&gt;");
        else if (c == lineBreak)
            escaped = flavor == Flavor::OpenDocument ? QLatin1String("<text:line-break/>")
                                                     : QLatin1String("</w:t><w:br/><w:t xml:space=\"preserve\">");
        else
            continue;
        out.append(text.mid(run, i - run));
        out.append(escaped);
        run = i + 1;
    }
    out.append(text.mid(run));
}

bool hasLineBreak(QStringView text)
{
    return std::any_of(text.utf16(), text.utf16() + text.size(), [](char16_t c) { return c == u'\n' || c == u'\r'; });
}

bool isKeyCharacter(char16_t c)
{
    return c != u'{' && c != u'}' && c != u'<' && c != u'>';
}

// The end of the key "${…}" that begins at start, or -1: one to
// maximumKeyLength characters (a surrogate pair is one) without braces or
// angle brackets, then the closing brace.
qsizetype keyEnd(QStringView text, qsizetype start)
{
    const char16_t *data = text.utf16();
    const qsizetype size = text.size();
    qsizetype i = start + 2;
    qsizetype length = 0;
    while (i < size && isKeyCharacter(data[i])) {
        if (length == maximumKeyLength)
            return -1;
        i += QChar::isHighSurrogate(data[i]) && i + 1 < size && QChar::isLowSurrogate(data[i + 1]) ? 2 : 1;
        ++length;
    }
    return length > 0 && i < size && data[i] == u'}' ? i + 1 : -1;
}

// A numeric reference may bring a lone surrogate: such a text is no Unicode
// text, and no key is looked for in it.
bool isValidUtf16(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!text.at(i).isSurrogate())
            continue;
        if (!text.at(i).isHighSurrogate() || i + 1 == text.size() || !text.at(i + 1).isLowSurrogate())
            return false;
        ++i;
    }
    return true;
}

bool declaresDocumentType(QStringView text)
{
    // "!" is rare in a document, so Qt's vectorised search leads.
    for (qsizetype at = text.indexOf(u'!', 1); at >= 0; at = text.indexOf(u'!', at + 1))
        if (text.utf16()[at - 1] == u'<' && text.mid(at + 1, 7).compare(QLatin1String("DOCTYPE"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// One merge of one document: tokens, then each paragraph's keys filled when
// the paragraph closes, then the document written out once.
class Merger
{
public:
    Merger(const QString &text, Flavor flavor, const KeyValue &value)
        : m_text(text)
        , m_flavor(flavor)
        , m_value(value)
    {
    }

    bool tokenize(QString *error);
    void fillParagraphs();
    QString write();

private:
    QStringView raw(const Token &token) const { return QStringView(m_text).mid(token.begin, token.end - token.begin); }
    QStringView decoded(const Token &token) const
    {
        return token.decoded < 0 ? raw(token) : QStringView(m_decoded.at(token.decoded));
    }
    void mergeParagraph(qsizetype first);
    void addEdit(Token &token, qsizetype from, qsizetype to, qsizetype replacement);

    QStringView m_text;
    Flavor m_flavor;
    const KeyValue &m_value;
    std::vector<Token> m_tokens;
    std::vector<QString> m_decoded;
    std::vector<Edit> m_edits;
    std::vector<QString> m_replacements;
    // Texts of the open paragraphs, innermost last, and where each begins.
    std::vector<qsizetype> m_paragraphTexts;
    std::vector<qsizetype> m_openParagraphs;
    QString m_whole;
    QString m_key;
    std::vector<std::pair<qsizetype, qsizetype>> m_keys;
};

bool Merger::tokenize(QString *error)
{
    const char16_t *data = m_text.utf16();
    const qsizetype size = m_text.size();
    const bool hasReferences = m_text.contains(u'&');
    m_tokens.reserve(size / 16 + 16);
    for (qsizetype i = 0; i < size;) {
        Token token;
        token.begin = i;
        if (data[i] == u'<') {
            qsizetype end;
            if (startsWithAt(m_text, i, u"<!--"))
                end = indexOf(m_text, u"-->", i) + 2;
            else if (startsWithAt(m_text, i, u"<![CDATA["))
                end = indexOf(m_text, u"]]>", i) + 2;
            else
                end = indexOf(m_text, u'>', i);
            if (end < i) {
                if (error)
                    *error = QStringLiteral("the document's markup is not closed");
                return false;
            }
            token.isTag = true;
            token.end = end + 1;
        } else {
            qsizetype end = m_text.indexOf(u'<', i);
            if (end < 0)
                end = size;
            token.end = end;
            if (hasReferences && m_text.mid(i, end - i).contains(u'&')) {
                token.decoded = qsizetype(m_decoded.size());
                m_decoded.push_back(decode(m_text.mid(i, end - i).toString()));
            }
        }
        i = token.end;
        m_tokens.push_back(token);
    }
    return true;
}

void Merger::fillParagraphs()
{
    const auto isParagraph = [this](QStringView tag) {
        if (m_flavor == Flavor::OpenDocument)
            return hasName(tag, u"text:p") || hasName(tag, u"text:h");
        return hasName(tag, u"w:p");
    };
    // Paragraphs may hold others (a note inside a paragraph): each text
    // belongs to the innermost one.
    bool inRunText = false;
    qsizetype runTextTag = -1;
    for (qsizetype i = 0; i < qsizetype(m_tokens.size()); ++i) {
        Token &token = m_tokens[i];
        if (!token.isTag) {
            if (!m_openParagraphs.empty() && (m_flavor == Flavor::OpenDocument || inRunText)) {
                m_paragraphTexts.push_back(i);
                token.runTextTag = runTextTag;
            }
            continue;
        }
        const QStringView tag = raw(token);
        if (startsWithAt(tag, 0, u"<?") || startsWithAt(tag, 0, u"<!"))
            continue;
        if (m_flavor == Flavor::WordML && hasName(tag, u"w:t")) {
            inRunText = !isClosing(tag) && !isEmptyElement(tag);
            runTextTag = inRunText ? i : -1;
            continue;
        }
        if (!isParagraph(tag) || isEmptyElement(tag))
            continue;
        if (!isClosing(tag)) {
            m_openParagraphs.push_back(qsizetype(m_paragraphTexts.size()));
        } else if (!m_openParagraphs.empty()) {
            const qsizetype first = m_openParagraphs.back();
            m_openParagraphs.pop_back();
            mergeParagraph(first);
            m_paragraphTexts.resize(first);
        }
    }
}

void Merger::addEdit(Token &token, qsizetype from, qsizetype to, qsizetype replacement)
{
    // Keys are filled from the last, so each edit goes before the token's others.
    m_edits.push_back(Edit{from, to, replacement, token.firstEdit});
    token.firstEdit = qsizetype(m_edits.size()) - 1;
    token.changed = true;
}

// Fills the keys of the paragraph whose texts begin at first in
// m_paragraphTexts. A key is found in the paragraph's whole text; its value
// goes into the text where the key begins, and the rest of the key leaves the
// texts it spread over.
void Merger::mergeParagraph(qsizetype first)
{
    const qsizetype count = qsizetype(m_paragraphTexts.size()) - first;
    if (count == 0)
        return;
    m_whole.resize(0);
    bool hasReferences = false;
    for (qsizetype t = first; t < first + count; ++t) {
        Token &token = m_tokens[m_paragraphTexts[t]];
        token.wholeStart = m_whole.size();
        m_whole.append(decoded(token));
        hasReferences = hasReferences || token.decoded >= 0;
    }
    if (hasReferences && !isValidUtf16(m_whole))
        return;
    m_keys.clear();
    for (qsizetype at = indexOf(m_whole, u"${", 0); at >= 0;) {
        const qsizetype end = keyEnd(m_whole, at);
        if (end < 0) {
            at = indexOf(m_whole, u"${", at + 1);
            continue;
        }
        m_keys.emplace_back(at, end);
        at = indexOf(m_whole, u"${", end);
    }
    for (auto key = m_keys.crbegin(); key != m_keys.crend(); ++key) {
        const auto [begin, end] = *key;
        // The key's text in a buffer of the merge: a new string only when the
        // value's owner kept the last one.
        m_key.resize(0);
        m_key.append(QStringView(m_whole).mid(begin, end - begin));
        std::optional<QString> found = m_value(m_key);
        if (!found)
            continue;
        QString &replacement = *found;
        if (hasLineBreak(replacement)) {
            replacement.replace(QStringLiteral("\r\n"), QString(lineBreak));
            replacement.replace(QLatin1Char('\n'), lineBreak);
            replacement.replace(QLatin1Char('\r'), lineBreak);
        }
        qsizetype replacementIndex = qsizetype(m_replacements.size());
        m_replacements.push_back(std::move(replacement));
        // The texts the key spreads over: from the first that ends after its
        // beginning to the last that begins before its end.
        const auto texts = m_paragraphTexts.cbegin() + first;
        auto t = std::partition_point(texts, m_paragraphTexts.cend(), [this, begin = begin](qsizetype index) {
            const Token &token = m_tokens[index];
            return token.wholeStart + decoded(token).size() <= begin;
        });
        for (; t != m_paragraphTexts.cend() && m_tokens[*t].wholeStart < end; ++t) {
            Token &token = m_tokens[*t];
            const qsizetype tokenStart = token.wholeStart;
            const qsizetype tokenEnd = tokenStart + decoded(token).size();
            addEdit(token, qMax(begin, tokenStart) - tokenStart, qMin(end, tokenEnd) - tokenStart, replacementIndex);
            replacementIndex = -1;
        }
    }
}

QString Merger::write()
{
    QString out;
    out.reserve(m_text.size() + 256);
    // Unchanged tokens are copied from the document in one piece up to the
    // next changed one.
    qsizetype copied = 0;
    for (const Token &token : m_tokens) {
        if (!token.changed)
            continue;
        out.append(m_text.mid(copied, token.begin - copied));
        copied = token.end;
        if (m_flavor == Flavor::WordML && token.runTextTag >= 0) {
            // The run's text tag keeps spaces at the ends of the new text.
            Token &tag = m_tokens[token.runTextTag];
            const QStringView tagText = raw(tag);
            if (!tag.preserves && !tagText.contains(QLatin1String("xml:space")) && out.endsWith(tagText)) {
                out.chop(tagText.size());
                out.append(tagText.chopped(1));
                out.append(QLatin1String(" xml:space=\"preserve\""));
                out.append(tagText.last(1));
                tag.preserves = true;
            }
        }
        const QStringView text = decoded(token);
        qsizetype done = 0;
        for (qsizetype e = token.firstEdit; e >= 0; e = m_edits[e].next) {
            const Edit &edit = m_edits[e];
            encodeInto(out, text.mid(done, edit.from - done), m_flavor);
            if (edit.replacement >= 0)
                encodeInto(out, m_replacements[edit.replacement], m_flavor);
            done = edit.to;
        }
        encodeInto(out, text.mid(done), m_flavor);
    }
    out.append(m_text.mid(copied));
    return out;
}

} // namespace

std::optional<QByteArray> merge(const QByteArray &xml, Flavor flavor, const KeyValue &value, QString *error)
{
    const QString text = QString::fromUtf8(xml);
    if (declaresDocumentType(text)) {
        if (error)
            *error = QStringLiteral("the document declares a document type");
        return std::nullopt;
    }
    Merger merger(text, flavor, value);
    if (!merger.tokenize(error))
        return std::nullopt;
    merger.fillParagraphs();
    return merger.write().toUtf8();
}

} // namespace WABMergeXml
