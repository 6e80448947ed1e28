#pragma once

//
//  W A R N I N G
//  -------------
//
// This file is not part of the WexaDavKit API. It is an implementation detail
// of the sources in the folder and may change or disappear without notice; only
// WexaDavKit itself and its own tests can include it.
//

#include "WDVKXMLNode.h"

#include <QHash>
#include <QXmlStreamReader>

#include <functional>
#include <memory>

// Builds the tree of an answer from its bytes as they arrive, so that the
// whole answer is never held as bytes and as decoded text at once. Refuses
// what WDVKXMLNode::parseDocument refuses, as soon as it shows; a refused
// answer drops what was built. Names repeat endlessly in a multi-status
// answer, so each distinct one is made once and shared.
class WDVKXMLBuilder
{
public:
    static constexpr int kMaximumDepth = 256;
    static constexpr qsizetype kPieceSize = 16 * 1024;

    WDVKXMLBuilder();
    ~WDVKXMLBuilder();
    WDVKXMLBuilder(const WDVKXMLBuilder &) = delete;
    WDVKXMLBuilder &operator=(const WDVKXMLBuilder &) = delete;

    // With a sink, each response of a multi-status answer (a "response"
    // element right inside the root "multistatus") is handed to the sink as
    // soon as it ends, as the root of a tree of its own, and dropped: the
    // document keeps the rest. So a large answer is never held whole as a
    // tree. Set before the first bytes.
    using ResponseSink = std::function<void(const WDVKXMLNode &response)>;
    void setResponseSink(ResponseSink sink) { m_sink = std::move(sink); }

    // Parses what the bytes complete; false once the answer is refused.
    bool addData(const QByteArray &bytes);
    bool isRefused() const { return m_refused; }
    // After the last bytes: the document, or nothing and why.
    std::shared_ptr<const WDVKXMLNode> finish(WDVKError *error);

private:
    void readTokens();
    bool holdsNulCharacter(QByteArrayView bytes);
    bool unitsHoldNulCharacter(QByteArrayView bytes);
    void feed(QByteArrayView bytes);
    bool isBracketAt(qsizetype at) const;
    void endTextRun();
    void refuse(int code, const QString &text);
    QString intern(QStringView name);

    std::deque<WDVKXMLNode> &arena();

    std::shared_ptr<WDVKXMLNode> m_document;
    WDVKXMLNode *m_current = nullptr;
    ResponseSink m_sink;
    // The response being read for the sink: a document node owning its tree,
    // the response element, and the multi-status element it is read from.
    std::unique_ptr<WDVKXMLNode> m_response;
    WDVKXMLNode *m_responseElement = nullptr;
    WDVKXMLNode *m_responseParent = nullptr;
    QXmlStreamReader m_reader;
    QHash<QStringView, QString> m_names;
    QString m_blank; // blank text waiting to see whether a run of text follows
    qint64 m_size = 0;
    // Where a NUL character would stand: the document's first bytes until
    // they tell the width of its code units, then how far the units go.
    QByteArray m_head;
    int m_unitWidth = 0;
    qint64 m_scanned = 0;
    bool m_unitIsZero = true;
    // Bytes not yet given to the reader: a run of "]" and a part of a code
    // unit at the end of what came, kept until what follows them shows.
    QByteArray m_held;
    int m_depth = 0;
    bool m_refused = false;
    int m_errorCode = 0;
    QString m_errorText;
};
