// Keyed archives with the node classes allowed: decoding must never crash or
// loop, a decoded tree must be usable (walked, compared, copied), and archiving
// what was decoded must give an archive that decodes to an equal tree.

#include "FuzzSupport.h"

#include "WFKHashNode.h"
#include "WFKNode.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

using namespace platform;

namespace {

const QStringList &allowedClasses()
{
    static const QStringList classes { QStringLiteral("WFKNode"), QStringLiteral("WFKNode2"),
        QStringLiteral("WFKHashNode") };
    return classes;
}

QVariant unarchive(const QByteArray &data, QString *error)
{
    return KeyedUnarchiver::unarchiveObjectWithData(data, allowedClasses(), error);
}

QVariantMap dictionaryForm(const WFKNode &node)
{
    return node.WFKNodeToDictionary();
}

QVariantMap dictionaryForm(const WFKHashNode &node)
{
    return node.dictionaryRepresentation();
}

// Walks the whole tree (these recurse through every child), then archives it
// again: the new archive must decode to the same tree.
template <class Node> void checkTree(const std::shared_ptr<Node> &node)
{
    (void)node->description();
    (void)node->hash();
    const QVariantMap form = dictionaryForm(*node);
    QString error;
    const QByteArray archive
        = KeyedArchiver::archivedDataWithRootObject(node.get(), PlistFormat::Binary, &error);
    if (archive.isEmpty())
        return; // data the plist writer refuses (a date outside the years 1 to 9999)
    const auto again = std::dynamic_pointer_cast<Node>(unarchive(archive, &error).value<CodingPtr>());
    fuzz::check(bool(again), "an archived tree does not decode", [&] { return error; });
    fuzz::check(fuzz::sameValue(dictionaryForm(*again), form), "archive round trip changed the tree",
        [&] { return QString(node->description() + QLatin1String("\n--\n") + again->description()); });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    WFKNode::registerArchiveClasses();
    WFKHashNode::registerArchiveClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QString error;
    const QVariant root = unarchive(fuzz::bytes(data, size), &error);
    if (!error.isEmpty()) {
        fuzz::check(!root.isValid(), "a refused archive answers a value", [&] { return QString(error); });
        return 0;
    }
    if (const CodingPtr object = root.value<CodingPtr>()) {
        if (const auto node = std::dynamic_pointer_cast<WFKNode>(object))
            checkTree(node);
        else if (const auto hashNode = std::dynamic_pointer_cast<WFKHashNode>(object))
            checkTree(hashNode);
    }
    return 0;
}
