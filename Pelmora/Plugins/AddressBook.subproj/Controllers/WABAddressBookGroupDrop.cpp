// Dragging groups of the outline: out of the program (group and member
// ids) and to another place in the hierarchy. A group moves only when the
// drag started in this outline: the group id on a drag from elsewhere is
// never trusted to name what moves.

#include "WABAddressBookGroupController.h"

#include "WABGroupOvDelegate.h"
#include "WABSmartGroup.h"

#include "WCKAddressBook.h"
#include "WCKGroup.h"

#include "platform/foundation/PropertyList.h"

#include <QMimeData>

namespace {

WCKGroupPtr groupOfNode(const WFKNodePtr &node)
{
    WCKAddressBook *store = WCKAddressBook::sharedAddressBook();
    if (!store || !WABAddressBookGroupController::isGroupNode(node))
        return nullptr;
    return std::dynamic_pointer_cast<WCKGroup>(store->recordForUniqueId(WABGroupTree::uidOf(*node)));
}

void writeIds(QMimeData &data, const QString &type, const QStringList &ids)
{
    data.setData(QStringLiteral("application/x-") + type,
                 platform::PropertyList::write(QVariant(ids), platform::PlistFormat::Xml));
}

} // namespace

bool WABAddressBookGroupController::writeGroupDrag(const WFKNodePtr &node, QMimeData &data)
{
    if (!node || node == m_ABNode || node == m_importNode)
        return false;
    QStringList people;
    if (isGroupNode(node)) {
        const WCKGroupPtr group = groupOfNode(node);
        if (!group)
            return false;
        for (const WCKPersonPtr &person : group->members())
            people << person->uniqueId();
        data.setData(QStringLiteral("application/x-") + groupDragType, group->uniqueId().toUtf8());
    } else if (auto smart = std::dynamic_pointer_cast<WABSmartTigerGroup>(node)) {
        WCKAddressBook *store = WCKAddressBook::sharedAddressBook();
        for (const WCKPersonPtr &person : smart->queryWithObject(store ? store->people() : QList<WCKPersonPtr>()))
            people << person->uniqueId();
    } else {
        return false;
    }
    m_draggedItemNode = node;
    writeIds(data, groupsUIDsType, {WABGroupTree::uidOf(*node)});
    writeIds(data, peopleUIDsType, people);
    return true;
}

WABAddressBookGroupController::DropOperation WABAddressBookGroupController::validateGroupDrop(const WFKNodePtr &target,
                                                                                              int childIndex) const
{
    const WFKNodePtr dragged = m_draggedItemNode;
    if (displayMode() == 1 || !isGroupNode(dragged))
        return DropNone;
    if (target == m_ABNode)
        return DropMove;
    if (!target) {
        // Between top-level rows: only in the tree display, never before
        // the CONTACTS rows (nor before Last Import while it is shown), and
        // only just before a row that takes groups.
        const int first = m_importNode ? 2 : 1;
        if (displayMode() != 0 || childIndex < first || childIndex >= m_ABArray.size())
            return DropNone;
        return WABGroupTree::dataOf(*m_ABArray.at(childIndex)).value(QStringLiteral("isDropable")).toBool() ? DropMove
                                                                                                         : DropNone;
    }
    if (target == dragged->nodeParent())
        return childIndex < 0 ? DropNone : DropMove;
    if (target == dragged || target->isDescendantOfNode(dragged.get()))
        return DropNone;
    if (!isGroupNode(target))
        return DropNone;
    return DropGeneric;
}

bool WABAddressBookGroupController::acceptGroupDrop(const QString &draggedUid, const WFKNodePtr &target, int childIndex)
{
    const WFKNodePtr dragged = m_draggedItemNode;
    if (!dragged || WABGroupTree::uidOf(*dragged) != draggedUid || validateGroupDrop(target, childIndex) == DropNone)
        return false;
    const WCKGroupPtr group = groupOfNode(dragged);
    if (!group)
        return false;
    const WFKNodePtr parentNode = dragged->nodeParent();
    // Dropped back where it stands (on its own place or just after it, among
    // its siblings or in the top level) the drop is refused and nothing changes.
    const WFKNodeList &siblings = parentNode ? parentNode->children() : m_ABArray;
    const qsizetype ownIndex = siblings.indexOf(dragged);
    if (target == parentNode && ownIndex >= 0 && (childIndex == ownIndex || childIndex == ownIndex + 1))
        return false;
    const WCKGroupPtr parentGroup = groupOfNode(parentNode);
    const WCKGroupPtr targetGroup = target == m_ABNode ? nullptr : groupOfNode(target);
    // Among the same siblings the store keeps the group where it is (the
    // outline orders groups by name); elsewhere it leaves the parent it was
    // shown under (it may have others) for the target.
    if (parentGroup != targetGroup) {
        if (parentGroup)
            parentGroup->removeSubgroup(*group);
        if (targetGroup)
            targetGroup->addSubgroup(*group);
    }
    if (WCKAddressBook *store = WCKAddressBook::sharedAddressBook())
        store->save();
    buildNodes();
    WFKNodePtr moved;
    if (const WFKNodePtr newTarget = targetGroup ? findNodeForUid(targetGroup->uniqueId()) : nullptr) {
        moved = WABGroupTree::nodeForUid(newTarget, draggedUid);
        if (m_outline)
            m_outline->expand(m_model->indexForNode(newTarget));
    } else {
        for (const WFKNodePtr &node : m_ABArray)
            if (WABGroupTree::uidOf(*node) == draggedUid)
                moved = node;
    }
    // A group of several parents may be shown under another one.
    if (!moved)
        moved = findNodeForUid(draggedUid);
    m_draggedItemNode = moved;
    selectNode(moved ? moved : m_ABNode, true);
    return true;
}
