// The dictionary forms of WFKNode ("data", "childrens") and WFKHashNode, read
// from a property list as a stored tree would be: the tree built from a form
// gives a form that builds the same tree again.

#include "FuzzSupport.h"

#include "WFKHashNode.h"
#include "WFKNode.h"

#include "platform/foundation/PropertyList.h"

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QVariantMap form = PropertyList::read(fuzz::bytes(data, size)).toMap();
    if (form.isEmpty())
        return 0;

    const WFKNodePtr node = WFKNode::WFKNodeFromDictionary(form);
    fuzz::check(bool(node), "no node from a dictionary");
    const QVariantMap written = node->WFKNodeToDictionary();
    const WFKNodePtr again = WFKNode::WFKNodeFromDictionary(written);
    fuzz::check(fuzz::sameValue(again->WFKNodeToDictionary(), written),
        "node dictionary form changed when read again", [&] {
            return QString(fuzz::describe(written) + QLatin1String("\n--\n")
                + fuzz::describe(again->WFKNodeToDictionary()));
        });
    (void)node->description();
    (void)node->copy();

    const WFKHashNodePtr hashNode = WFKHashNode::fromDictionaryRepresentation(form);
    fuzz::check(bool(hashNode), "no hash node from a dictionary");
    const QVariantMap hashWritten = hashNode->dictionaryRepresentation();
    const WFKHashNodePtr hashAgain = WFKHashNode::fromDictionaryRepresentation(hashWritten);
    fuzz::check(fuzz::sameValue(hashAgain->dictionaryRepresentation(), hashWritten),
        "hash node dictionary form changed when read again", [&] {
            return QString(fuzz::describe(hashWritten) + QLatin1String("\n--\n")
                + fuzz::describe(hashAgain->dictionaryRepresentation()));
        });
    (void)hashNode->description();
    (void)hashNode->copy();
    return 0;
}
