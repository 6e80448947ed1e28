#pragma once

#include <QList>
#include <QString>
#include <QVarLengthArray>

#include <deque>
#include <functional>
#include <memory>
#include <utility>

struct WDVKError;

// A parsed XML answer: a document node, elements and text. Elements are
// found by local name, whatever their namespace or prefix.
class WDVKXMLNode
{
public:
    enum class Kind { Document, Element, Text };

    // Answers above this size are refused unparsed.
    static constexpr qsizetype kMaximumDocumentSize = 64 * 1024 * 1024;

    // Parses a whole answer. Refused, with the parser's error: a document
    // that is not well formed, one with a document type declaration (so no
    // entity is ever declared or fetched), one above the size cap. Text made
    // only of white space between elements is not kept.
    static std::shared_ptr<const WDVKXMLNode> parseDocument(const QByteArray &data, WDVKError *error);
    // The same, handing each response of a multi-status answer (a "response"
    // right inside the root) to eachResponse as soon as it is parsed, as the
    // root of a tree of its own that is then dropped: the document returned
    // keeps the rest. The answer is read in the pieces the network gives.
    static std::shared_ptr<const WDVKXMLNode> parseDocument(const QByteArray &data,
                                                            std::function<void(const WDVKXMLNode &response)> eachResponse,
                                                            WDVKError *error);

    Kind kind() const { return m_kind; }
    // Elements: the name without prefix, and the namespace URI.
    const QString &localName() const { return m_localName; }
    const QString &namespaceUri() const { return m_namespaceUri; }
    // The value of the attribute of that local name; null when absent.
    QString attribute(const QString &localName) const;
    const WDVKXMLNode *parent() const { return m_parent; }
    qsizetype childCount() const { return qsizetype(m_children.size()); }
    const WDVKXMLNode *childAt(qsizetype index) const { return m_children[index]; }

    // All text inside the node, in document order.
    QString stringValue() const;

    // The first node of the subtree (this node included), in document order,
    // whose local name is the name; nothing when none.
    const WDVKXMLNode *firstNodeWithName(const QString &name) const;
    // Every such node, in document order.
    QList<const WDVKXMLNode *> nodesWithName(const QString &name) const;
    void nodesWithNameAddTo(const QString &name, QList<const WDVKXMLNode *> &into) const;

    // Made by the parser only.
    struct Made
    {
    private:
        friend class WDVKXMLBuilder;
        Made() = default;
    };
    WDVKXMLNode(Made, Kind kind) : m_kind(kind) {}
    WDVKXMLNode(const WDVKXMLNode &) = delete;
    WDVKXMLNode &operator=(const WDVKXMLNode &) = delete;

private:
    friend class WDVKXMLBuilder;
    void appendText(QString &into) const;

    Kind m_kind;
    QString m_localName;
    QString m_namespaceUri;
    QString m_text; // text nodes
    QList<std::pair<QString, QString>> m_attributes;
    WDVKXMLNode *m_parent = nullptr;
    QVarLengthArray<WDVKXMLNode *, 2> m_children;
    // The document node owns every node of the tree, in one arena.
    std::unique_ptr<std::deque<WDVKXMLNode>> m_arena;
};
