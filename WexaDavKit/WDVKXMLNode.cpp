#include "WDVKXMLNode.h"

#include "WDVKError.h"
#include "WDVKXMLBuilder_p.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <utility>

WDVKXMLBuilder::WDVKXMLBuilder()
    : m_document(std::make_shared<WDVKXMLNode>(WDVKXMLNode::Made(), WDVKXMLNode::Kind::Document))
{
    m_document->m_arena = std::make_unique<std::deque<WDVKXMLNode>>();
    m_current = m_document.get();
    m_reader.setNamespaceProcessing(true);
}

WDVKXMLBuilder::~WDVKXMLBuilder() = default;

bool WDVKXMLBuilder::addData(const QByteArray &bytes)
{
    if (m_refused)
        return false;
    m_size += bytes.size();
    if (m_size > WDVKXMLNode::kMaximumDocumentSize) {
        refuse(QXmlStreamReader::CustomError, QStringLiteral("The answer of more than %1 bytes is above the limit.")
                                                   .arg(WDVKXMLNode::kMaximumDocumentSize));
        return false;
    }
    if (holdsNulCharacter(bytes)) {
        refuse(QXmlStreamReader::NotWellFormedError,
               QStringLiteral("A NUL character is not accepted (byte %1).").arg(m_scanned));
        return false;
    }
    // A slice at a time: the bytes held for the reader are a copy.
    for (qsizetype at = 0; at < bytes.size() && !m_refused; at += kPieceSize)
        feed(QByteArrayView(bytes).sliced(at, std::min(kPieceSize, bytes.size() - at)));
    return !m_refused;
}

// The reader misses a "]]>" in text when its data ends inside the "]]"
// and it reads on before the rest comes: it would accept a document it
// refuses whole. So the reader never reads up to a "]" (or a part of a
// code unit) at the end of what came; those bytes wait for the next ones,
// or for finish().
void WDVKXMLBuilder::feed(QByteArrayView bytes)
{
    if (m_unitWidth == 0) {
        // The encoding is not known yet: nothing is read before it is.
        m_held += bytes;
        return;
    }
    // The held bytes start on a unit boundary; their whole units were looked
    // at already (all "]", or the first bytes, held until the encoding showed).
    const qsizetype knownBrackets = m_held.size() - m_held.size() % m_unitWidth;
    m_held += bytes;
    qsizetype cut = m_held.size() - m_held.size() % m_unitWidth;
    while (cut > knownBrackets && isBracketAt(cut - m_unitWidth))
        cut -= m_unitWidth;
    if (cut <= knownBrackets)
        return;
    // The reader is fed in small pieces: it handles a large buffer far
    // more slowly (seconds for tens of megabytes). It reads only where a
    // piece ends on a unit that is no "]"; the last piece always does.
    for (qsizetype at = 0; at < cut && !m_refused; at += kPieceSize) {
        const qsizetype end = std::min(at + kPieceSize, cut);
        m_reader.addData(m_held.mid(at, end - at));
        if (end == cut || (end % m_unitWidth == 0 && !isBracketAt(end - m_unitWidth)))
            readTokens();
    }
    if (!m_refused)
        m_held.remove(0, cut);
}

// Whether the unit at the offset is "]": the byte 0x5D and zero bytes, in
// either byte order (holding a unit back that only looks like one is harmless).
bool WDVKXMLBuilder::isBracketAt(qsizetype at) const
{
    bool bracket = false;
    for (qsizetype i = at; i < at + m_unitWidth; ++i) {
        const char byte = m_held.at(i);
        if (byte == ']' && !bracket)
            bracket = true;
        else if (byte != 0)
            return false;
    }
    return bracket;
}

std::shared_ptr<const WDVKXMLNode> WDVKXMLBuilder::finish(WDVKError *error)
{
    if (!m_refused && !m_held.isEmpty()) {
        m_reader.addData(std::exchange(m_held, {}));
        readTokens();
    }
    if (!m_refused && m_reader.hasError()) {
        // The data ran out: in the middle of the document, that is the end.
        refuse(m_reader.error(), QStringLiteral("%1 (line %2, column %3)")
                                     .arg(m_reader.errorString())
                                     .arg(m_reader.lineNumber())
                                     .arg(m_reader.columnNumber()));
    }
    if (!m_refused && m_document->m_children.isEmpty())
        refuse(QXmlStreamReader::PrematureEndOfDocumentError, QStringLiteral("The answer is empty."));
    if (m_refused) {
        if (error)
            *error = WDVKError::make(WDVKXMLParserErrorDomain, m_errorCode, m_errorText);
        return {};
    }
    return std::exchange(m_document, {});
}

std::deque<WDVKXMLNode> &WDVKXMLBuilder::arena()
{
    return m_response ? *m_response->m_arena : *m_document->m_arena;
}

void WDVKXMLBuilder::readTokens()
{
    while (!m_reader.atEnd()) {
        switch (m_reader.readNext()) {
        case QXmlStreamReader::DTD:
            m_reader.raiseError(QStringLiteral("Document type declarations are not accepted."));
            break;
        case QXmlStreamReader::StartElement: {
            m_blank.clear();
            endTextRun();
            // The tree is walked recursively: a nesting no answer needs is refused.
            if (++m_depth > kMaximumDepth) {
                m_reader.raiseError(QStringLiteral("The answer is nested too deeply."));
                break;
            }
            const bool response = m_sink && !m_response && m_depth == 2 && m_reader.name() == QLatin1String("response")
                && m_current->m_localName == QLatin1String("multistatus");
            if (response) {
                m_response = std::make_unique<WDVKXMLNode>(WDVKXMLNode::Made(), WDVKXMLNode::Kind::Document);
                m_response->m_arena = std::make_unique<std::deque<WDVKXMLNode>>();
                m_responseParent = m_current;
                m_current = m_response.get();
            }
            WDVKXMLNode &element = arena().emplace_back(WDVKXMLNode::Made(), WDVKXMLNode::Kind::Element);
            if (response)
                m_responseElement = &element;
            element.m_localName = intern(m_reader.name());
            element.m_namespaceUri = intern(m_reader.namespaceUri());
            const QXmlStreamAttributes attributes = m_reader.attributes();
            for (const QXmlStreamAttribute &attribute : attributes)
                element.m_attributes.append({ intern(attribute.name()), attribute.value().toString() });
            element.m_parent = m_current;
            m_current->m_children.append(&element);
            m_current = &element;
            break;
        }
        case QXmlStreamReader::EndElement:
            m_blank.clear();
            endTextRun();
            --m_depth;
            if (m_response && m_current == m_responseElement) {
                m_sink(*m_responseElement);
                m_current = m_responseParent;
                m_response.reset();
                m_responseElement = nullptr;
                break;
            }
            m_current = m_current->m_parent;
            break;
        case QXmlStreamReader::Characters: {
            // Character references cut a run of text into several tokens,
            // some of them blank (a carriage return): the pieces of one run
            // make one node, and only a run that is all blank is dropped.
            WDVKXMLNode *last = m_current->m_children.isEmpty() ? nullptr : m_current->m_children.last();
            if (last && last->m_kind == WDVKXMLNode::Kind::Text) {
                last->m_text += m_reader.text();
            } else if (m_reader.isWhitespace()) {
                m_blank += m_reader.text();
            } else {
                WDVKXMLNode &text = arena().emplace_back(WDVKXMLNode::Made(), WDVKXMLNode::Kind::Text);
                text.m_text = m_blank;
                text.m_text += m_reader.text();
                text.m_parent = m_current;
                m_current->m_children.append(&text);
            }
            break;
        }
        case QXmlStreamReader::EntityReference:
            m_reader.raiseError(QStringLiteral("Entity references are not accepted."));
            break;
        default:
            break;
        }
    }
    // Running out of data is no error while more may come; finish() decides.
    if (m_reader.hasError() && m_reader.error() != QXmlStreamReader::PrematureEndOfDocumentError)
        refuse(m_reader.error(), QStringLiteral("%1 (line %2, column %3)")
                                     .arg(m_reader.errorString())
                                     .arg(m_reader.lineNumber())
                                     .arg(m_reader.columnNumber()));
}

// No XML document holds a NUL character. The reader refuses one almost
// everywhere, but in text right after "]]" it drops it when the bytes came
// in one piece and refuses it when a piece ended there: an answer would be
// accepted or refused by how the network cut it. So the builder looks for
// one itself, in the code units of the document's own encoding.
bool WDVKXMLBuilder::holdsNulCharacter(QByteArrayView bytes)
{
    if (m_unitWidth == 0) {
        // The reader tells the encoding from the first four bytes (a byte
        // order mark, or how the first "<" is written); so does this. A
        // document too short to tell is refused by the reader anyway.
        const qsizetype take = std::min<qsizetype>(4 - m_head.size(), bytes.size());
        m_head += bytes.first(take);
        bytes = bytes.sliced(take);
        if (m_head.size() < 4)
            return false;
        switch (QStringDecoder::encodingForData(m_head, u'<').value_or(QStringConverter::Utf8)) {
        case QStringConverter::Utf16:
        case QStringConverter::Utf16LE:
        case QStringConverter::Utf16BE:
            m_unitWidth = 2;
            break;
        case QStringConverter::Utf32:
        case QStringConverter::Utf32LE:
        case QStringConverter::Utf32BE:
            m_unitWidth = 4;
            break;
        default:
            // UTF-8 and every one-byte encoding write NUL, and only NUL, as a zero byte.
            m_unitWidth = 1;
            break;
        }
        if (unitsHoldNulCharacter(m_head))
            return true;
    }
    return unitsHoldNulCharacter(bytes);
}

// Leaves m_scanned at the NUL character's first byte when it finds one.
bool WDVKXMLBuilder::unitsHoldNulCharacter(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return false;
    if (m_unitWidth == 1) {
        if (const void *zero = std::memchr(bytes.data(), 0, size_t(bytes.size()))) {
            m_scanned += static_cast<const char *>(zero) - bytes.data();
            return true;
        }
        m_scanned += bytes.size();
        return false;
    }
    // A unit may be cut between two pieces.
    for (const char byte : bytes) {
        const qint64 place = m_scanned % m_unitWidth;
        if (place == 0)
            m_unitIsZero = true;
        m_unitIsZero = m_unitIsZero && byte == 0;
        if (place == m_unitWidth - 1 && m_unitIsZero) {
            m_scanned -= place;
            return true;
        }
        ++m_scanned;
    }
    return false;
}

void WDVKXMLBuilder::endTextRun()
{
    // A run of text grown piece by piece keeps the room of its last growth.
    WDVKXMLNode *last = m_current->m_children.isEmpty() ? nullptr : m_current->m_children.last();
    if (last && last->m_kind == WDVKXMLNode::Kind::Text)
        last->m_text.squeeze();
}

void WDVKXMLBuilder::refuse(int code, const QString &text)
{
    if (m_refused)
        return;
    m_refused = true;
    m_errorCode = code;
    m_errorText = text;
    // What was built goes at once: a refused answer keeps no memory.
    m_document.reset();
    m_response.reset();
    m_responseElement = nullptr;
    m_current = nullptr;
    m_held.clear();
    m_reader.clear();
}

QString WDVKXMLBuilder::intern(QStringView name)
{
    auto found = m_names.constFind(name);
    if (found != m_names.cend())
        return *found;
    QString made = name.toString();
    // The key views the stored text, which is never changed.
    m_names.insert(QStringView(made), made);
    return made;
}

std::shared_ptr<const WDVKXMLNode> WDVKXMLNode::parseDocument(const QByteArray &data, WDVKError *error)
{
    WDVKXMLBuilder builder;
    builder.addData(data);
    return builder.finish(error);
}

std::shared_ptr<const WDVKXMLNode> WDVKXMLNode::parseDocument(const QByteArray &data,
                                                              std::function<void(const WDVKXMLNode &response)> eachResponse,
                                                              WDVKError *error)
{
    WDVKXMLBuilder builder;
    builder.setResponseSink(std::move(eachResponse));
    for (qsizetype at = 0; at < data.size() && !builder.isRefused(); at += WDVKXMLBuilder::kPieceSize)
        builder.addData(data.mid(at, WDVKXMLBuilder::kPieceSize));
    return builder.finish(error);
}

QString WDVKXMLNode::attribute(const QString &localName) const
{
    for (const auto &attribute : m_attributes) {
        if (attribute.first == localName)
            return attribute.second;
    }
    return {};
}

void WDVKXMLNode::appendText(QString &into) const
{
    if (m_kind == Kind::Text) {
        into += m_text;
        return;
    }
    for (const WDVKXMLNode *child : m_children)
        child->appendText(into);
}

QString WDVKXMLNode::stringValue() const
{
    if (m_kind == Kind::Text)
        return m_text;
    // The usual case, one text child, shares its text.
    if (m_children.size() == 1 && m_children.front()->m_kind == Kind::Text)
        return m_children.front()->m_text;
    QString text;
    appendText(text);
    return text;
}

const WDVKXMLNode *WDVKXMLNode::firstNodeWithName(const QString &name) const
{
    if (m_kind == Kind::Element && m_localName == name)
        return this;
    for (const WDVKXMLNode *child : m_children) {
        if (const WDVKXMLNode *found = child->firstNodeWithName(name))
            return found;
    }
    return nullptr;
}

QList<const WDVKXMLNode *> WDVKXMLNode::nodesWithName(const QString &name) const
{
    QList<const WDVKXMLNode *> found;
    nodesWithNameAddTo(name, found);
    return found;
}

void WDVKXMLNode::nodesWithNameAddTo(const QString &name, QList<const WDVKXMLNode *> &into) const
{
    if (m_kind == Kind::Element && m_localName == name)
        into.append(this);
    for (const WDVKXMLNode *child : m_children)
        child->nodesWithNameAddTo(name, into);
}
