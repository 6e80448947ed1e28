// The dictionary forms of WFKNode ("data", "childrens") and WFKHashNode, read
// from a property list as a stored tree would be: the tree built from a form
// gives a form that builds the same tree again.

#include "FuzzSupport.h"

#include "WFKHashNode.h"
#include "WFKNode.h"

#include "platform/foundation/PropertyList.h"

using namespace platform;

namespace {

// A tree built from a form, written to its form and built again, must give
// the same form; then the tree is walked and copied whole.
template <class Build, class Write>
void checkForm(const QVariantMap &form, Build build, Write write, const char *what)
{
    const auto node = build(form);
    fuzz::check(bool(node), "no node from a dictionary");
    const QVariantMap written = write(*node);
    const QVariantMap again = write(*build(written));
    fuzz::check(fuzz::sameValue(again, written), what,
        [&] { return QString(fuzz::describe(written) + QLatin1String("\n--\n") + fuzz::describe(again)); });
    (void)node->description();
    (void)node->copy();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QVariantMap form = PropertyList::read(fuzz::bytes(data, size)).toMap();
    if (form.isEmpty())
        return 0;
    checkForm(
        form, &WFKNode::WFKNodeFromDictionary, [](const WFKNode &n) { return n.WFKNodeToDictionary(); },
        "node dictionary form changed when read again");
    checkForm(
        form, &WFKHashNode::fromDictionaryRepresentation,
        [](const WFKHashNode &n) { return n.dictionaryRepresentation(); },
        "hash node dictionary form changed when read again");
    return 0;
}
