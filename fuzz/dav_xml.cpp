// A CalDAV server's answer: the bytes parsed whole and parsed as they would
// arrive from the network, in pieces whose sizes the input picks. Both must
// refuse it or both make the same tree; what each discovery step reads from
// an accepted one must not crash.

#include "FuzzSupport.h"

#include "WDVKAnswers.h"
#include "WDVKCalendarCollection.h"
#include "WDVKXMLBuilder_p.h"
#include "WDVKXMLNode.h"

namespace {

void describeTree(const WDVKXMLNode &node, QString &into)
{
    switch (node.kind()) {
    case WDVKXMLNode::Kind::Text:
        into += QLatin1Char('"') + node.stringValue() + QLatin1Char('"');
        return;
    case WDVKXMLNode::Kind::Element:
        into += QLatin1Char('<') + node.namespaceUri() + QLatin1Char('|') + node.localName() + QLatin1Char('>');
        break;
    case WDVKXMLNode::Kind::Document:
        break;
    }
    for (qsizetype i = 0; i < node.childCount(); ++i)
        describeTree(*node.childAt(i), into);
    into += QLatin1Char('/');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray input = fuzz::bytes(data + 1, size - 1);
    WDVKError wholeError;
    const std::shared_ptr<const WDVKXMLNode> whole = WDVKXMLNode::parseDocument(input, &wholeError);

    // Pieces of 1 to 64 bytes, the sizes cycling from the first byte.
    WDVKXMLBuilder builder;
    const int step = 1 + data[0] % 64;
    for (qsizetype at = 0, n = 0; at < input.size() && !builder.isRefused(); at += step + n % 3, ++n)
        builder.addData(input.mid(at, step + n % 3));
    WDVKError piecesError;
    const std::shared_ptr<const WDVKXMLNode> pieces = builder.finish(&piecesError);

    fuzz::check(bool(whole) == bool(pieces), "whole and in pieces, the answer is not judged the same",
        [&] { return wholeError.description + QLatin1String("\n--\n") + piecesError.description; });
    if (!whole) {
        fuzz::check(!wholeError.description.isEmpty(), "a refused answer gives no reason");
        return 0;
    }
    QString a, b;
    describeTree(*whole, a);
    describeTree(*pieces, b);
    fuzz::check(a == b, "the answer in pieces makes another tree", [&] { return a.left(1000) + QLatin1String("\n--\n") + b.left(1000); });

    WDVKError error;
    (void)WDVKAnswers::principalCollectionSet(whole, error);
    (void)WDVKAnswers::currentUserPrincipal(whole, error);
    (void)WDVKAnswers::principalFields(whole);
    (void)WDVKAnswers::calendarCollections(*whole);
    (void)WDVKAnswers::resources(*whole, std::make_shared<WDVKCalendarCollection>(), true);
    return 0;
}
