#include "WDVKXMLNode.h"

#include "WDVKError.h"

#include <QHash>
#include <QXmlStreamReader>


// Builds the tree from the reader's tokens. Names repeat endlessly in a
// multi-status answer, so each distinct one is made once and shared.
class WDVKXMLBuilder
{
public:
    static constexpr int kMaximumDepth = 256;

    std::shared_ptr<const WDVKXMLNode> parse(const QByteArray &data, WDVKError *error)
    {
        auto document = std::make_shared<WDVKXMLNode>(WDVKXMLNode::Made(), WDVKXMLNode::Kind::Document);
        document->m_arena = std::make_unique<std::deque<WDVKXMLNode>>();
        std::deque<WDVKXMLNode> &arena = *document->m_arena;
        if (data.size() > WDVKXMLNode::kMaximumDocumentSize)
            return fail(error, QXmlStreamReader::CustomError,
                        QStringLiteral("The answer of %1 bytes is above the limit of %2 bytes.")
                            .arg(data.size())
                            .arg(WDVKXMLNode::kMaximumDocumentSize));
        QXmlStreamReader reader(data);
        reader.setNamespaceProcessing(true);
        WDVKXMLNode *current = document.get();
        int depth = 0;
        QString blank; // blank text waiting to see whether a run of text follows
        while (!reader.atEnd()) {
            switch (reader.readNext()) {
            case QXmlStreamReader::DTD:
                reader.raiseError(QStringLiteral("Document type declarations are not accepted."));
                break;
            case QXmlStreamReader::StartElement: {
                blank.clear();
                // The tree is walked recursively: a nesting no answer needs is refused.
                if (++depth > kMaximumDepth) {
                    reader.raiseError(QStringLiteral("The answer is nested too deeply."));
                    break;
                }
                WDVKXMLNode &element = arena.emplace_back(WDVKXMLNode::Made(), WDVKXMLNode::Kind::Element);
                element.m_localName = intern(reader.name());
                element.m_namespaceUri = intern(reader.namespaceUri());
                const QXmlStreamAttributes attributes = reader.attributes();
                for (const QXmlStreamAttribute &attribute : attributes)
                    element.m_attributes.append({ intern(attribute.name()), attribute.value().toString() });
                element.m_parent = current;
                current->m_children.append(&element);
                current = &element;
                break;
            }
            case QXmlStreamReader::EndElement:
                blank.clear();
                --depth;
                current = current->m_parent;
                break;
            case QXmlStreamReader::Characters: {
                // Character references cut a run of text into several
                // tokens, some of them blank (a carriage return): the pieces
                // of one run make one node, and only a run that is all blank
                // is dropped.
                WDVKXMLNode *last = current->m_children.isEmpty() ? nullptr : current->m_children.last();
                if (last && last->m_kind == WDVKXMLNode::Kind::Text) {
                    last->m_text += reader.text();
                } else if (reader.isWhitespace()) {
                    blank += reader.text();
                } else {
                    WDVKXMLNode &text = arena.emplace_back(WDVKXMLNode::Made(), WDVKXMLNode::Kind::Text);
                    text.m_text = blank;
                    text.m_text += reader.text();
                    text.m_parent = current;
                    current->m_children.append(&text);
                }
                break;
            }
            case QXmlStreamReader::EntityReference:
                reader.raiseError(QStringLiteral("Entity references are not accepted."));
                break;
            default:
                break;
            }
        }
        if (reader.hasError())
            return fail(error, reader.error(),
                        QStringLiteral("%1 (line %2, column %3)")
                            .arg(reader.errorString())
                            .arg(reader.lineNumber())
                            .arg(reader.columnNumber()));
        if (document->m_children.isEmpty())
            return fail(error, QXmlStreamReader::PrematureEndOfDocumentError, QStringLiteral("The answer is empty."));
        return document;
    }

private:
    QString intern(QStringView name)
    {
        auto found = m_names.constFind(name);
        if (found != m_names.cend())
            return *found;
        QString made = name.toString();
        // The key views the stored text, which is never changed.
        m_names.insert(QStringView(made), made);
        return made;
    }

    static std::shared_ptr<const WDVKXMLNode> fail(WDVKError *error, int code, const QString &description)
    {
        if (error)
            *error = WDVKError::make(WDVKXMLParserErrorDomain, code, description);
        return {};
    }

    QHash<QStringView, QString> m_names;
};

std::shared_ptr<const WDVKXMLNode> WDVKXMLNode::parseDocument(const QByteArray &data, WDVKError *error)
{
    return WDVKXMLBuilder().parse(data, error);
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
