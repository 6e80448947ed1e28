#include "WABGroupTree.h"

#include "WABSmartGroup.h"

#include "WFKNode2.h"

#include "Pelmora/Controllers/WABStringTables.h"
#include "platform/foundation/Collation.h"

#include <QCollator>
#include <QHash>

#include <algorithm>

namespace WABGroupTree {

namespace {

QVariantMap selectableData(const QString &name)
{
    return {{QStringLiteral("Name"), name},
            {QStringLiteral("Controller"), controllerName},
            {QStringLiteral("Search"), QString()},
            {QStringLiteral("TabId"), controllerName},
            {QStringLiteral("isSelectable"), true}};
}

bool isSmartGroup(const WCKRecord &record)
{
    const auto *group = dynamic_cast<const WCKGroup *>(&record);
    return group && group->isSmartGroup();
}

QVariantMap groupData(const WCKGroup &group, bool enterprise, bool hierarchical)
{
    const QString name = group.displayName();
    QVariantMap data = selectableData(name);
    data.insert(QStringLiteral("Number"), QString::number(group.members().size()));
    data.insert(QStringLiteral("Image"), enterprise ? QStringLiteral("EnterGroup16") : QStringLiteral("Group16"));
    data.insert(QStringLiteral("Tooltip"), name);
    data.insert(QStringLiteral("UID"), group.uniqueId());
    data.insert(QStringLiteral("isEditable"), true);
    if (hierarchical)
        data.insert(QStringLiteral("isDropable"), true);
    return data;
}

WFKNodePtr smartGroupNode(const WCKGroup &group)
{
    const QString name = group.displayName();
    QVariantMap data = selectableData(name);
    data.insert(QStringLiteral("Image"), QStringLiteral("SmartGroup16"));
    data.insert(QStringLiteral("Tooltip"), name);
    data.insert(QStringLiteral("UID"), group.uniqueId());
    data.insert(QStringLiteral("isEditable"), true);
    return WABSmartTigerGroup::nodeWithData(data);
}

void sortByName(WFKNodeList &nodes)
{
    std::stable_sort(nodes.begin(), nodes.end(),
                     [](const WFKNodePtr &a, const WFKNodePtr &b) { return compareGroupByName(*a, *b) < 0; });
}

void sortChildrenByName(const WFKNodePtr &node)
{
    sortByName(node->children());
    for (const WFKNodePtr &child : node->children())
        sortChildrenByName(child);
}

struct Builder
{
    const Input &input;
    QHash<QString, WCKGroupPtr> remaining; // groups not placed yet
    WFKNodeList topLevel;

    bool enterprise(const QString &uid) const { return input.isEnterpriseGroup && input.isEnterpriseGroup(uid); }
    bool filter(qint64 bit) const { return (input.filters & bit) == bit; }

    // The subtree of a group; a group shown already (several parents) is skipped.
    WFKNodePtr subtree(const WCKGroupPtr &group)
    {
        if (!group || isSmartGroup(*group) || !remaining.remove(group->uniqueId()))
            return {};
        auto node = WFKNode2::treeNodeWithData(groupData(*group, enterprise(group->uniqueId()), true));
        for (const WCKRecordPtr &sub : group->subgroups())
            if (WFKNodePtr child = subtree(std::dynamic_pointer_cast<WCKGroup>(sub)))
                node->appendChild(child);
        return node;
    }

    // An enterprise group is listed only with its filter; without it its
    // subgroups are hidden with it (they were placed under it, and only
    // there). All contacts still lists their members.
    void place(const WFKNodePtr &node)
    {
        if (!enterprise(uidOf(*node)) || filter(EnterpriseGroups))
            topLevel << node;
    }
};

WFKNodeList projectNodes(const Input &input)
{
    QSet<QString> known;
    for (const WCKPersonPtr &person : input.people)
        known.insert(person->uniqueId());
    WFKNodeList nodes;
    for (const Project &project : input.projects) {
        if (project.status == 4)
            continue;
        const QString projectName = project.summary.isEmpty() ? abString("No Summary") : project.summary;
        auto projectNode = WABSmartProjectGroup::nodeWithData({});
        QSet<QString> all;
        bool hasExisting = false;
        for (const Step &step : project.steps) {
            if (step.contactIds.isEmpty())
                continue;
            QStringList existing;
            for (const QString &id : step.contactIds)
                if (known.contains(id) && !existing.contains(id))
                    existing << id;
            hasExisting = hasExisting || !existing.isEmpty();
            const QString stepName = step.entireProcess ? projectName
                                     : step.summary.isEmpty() ? abString("No Summary")
                                                              : step.summary;
            QVariantMap data = selectableData(stepName);
            data.insert(QStringLiteral("Number"), int(existing.size()));
            data.insert(QStringLiteral("Image"), step.entireProcess ? QStringLiteral("entireProcess16Compressed")
                                                                    : QStringLiteral("stepProject16"));
            data.insert(QStringLiteral("Tooltip"), stepName);
            data.insert(QStringLiteral("UID"), step.uniqueId);
            data.insert(QStringLiteral("Description"), project.textualDescription);
            // The summaries as stored, for the list's header (the names above
            // stand in for empty ones).
            data.insert(QStringLiteral("projectSummary"), project.summary);
            data.insert(QStringLiteral("stepSummary"), step.summary);
            data.insert(QStringLiteral("entireStep"), step.entireProcess);
            data.insert(QStringLiteral("isStepOrProject"), true);
            data.insert(QStringLiteral("projectObjectID"), project.uniqueId);
            data.insert(QStringLiteral("stepObjectID"), step.uniqueId);
            data.insert(QStringLiteral("predicate"), existing);
            data.insert(QStringLiteral("isNotLabelable"), true);
            projectNode->appendChild(WABSmartProjectGroup::nodeWithData(data));
            for (const QString &id : existing)
                all.insert(id);
        }
        if (!hasExisting)
            continue;
        QVariantMap data = selectableData(projectName);
        QStringList predicate(all.begin(), all.end());
        predicate.sort();
        data.insert(QStringLiteral("Number"), int(predicate.size()));
        data.insert(QStringLiteral("Image"), QStringLiteral("localProjectAll"));
        data.insert(QStringLiteral("Tooltip"), QStringLiteral("%1 - %2").arg(projectName, project.textualDescription));
        data.insert(QStringLiteral("UID"), project.uniqueId);
        data.insert(QStringLiteral("Description"), project.textualDescription);
        data.insert(QStringLiteral("projectSummary"), project.summary);
        data.insert(QStringLiteral("isStepOrProject"), true);
        data.insert(QStringLiteral("projectObjectID"), project.uniqueId);
        data.insert(QStringLiteral("predicate"), predicate);
        data.insert(QStringLiteral("isNotLabelable"), true);
        projectNode->setNodeData(data);
        nodes << projectNode;
    }
    std::stable_sort(nodes.begin(), nodes.end(), [](const WFKNodePtr &a, const WFKNodePtr &b) {
        return dataOf(*a).value(QStringLiteral("Name")).toString() < dataOf(*b).value(QStringLiteral("Name")).toString();
    });
    if (!nodes.isEmpty())
        nodes.prepend(makeHeader(abString("PROJECTS & STEPS")));
    return nodes;
}

WFKNodeList categoryNodes(const Input &input)
{
    if (!input.contactCategoriesOf)
        return {};
    QHash<QString, std::shared_ptr<WABSmartGroup>> byId;
    WFKNodeList nodes;
    std::shared_ptr<WABSmartGroup> noCategory;
    int withoutCategory = 0;
    const auto makeNode = [&input](const QString &id) {
        const QString name = input.categoryName ? input.categoryName(id) : id;
        QVariantMap data = selectableData(name);
        data.insert(QStringLiteral("Number"), 1);
        data.insert(QStringLiteral("Image"), QStringLiteral("contacts"));
        data.insert(QStringLiteral("Tooltip"), abString("\"%1\" contacts").arg(name));
        data.insert(QStringLiteral("UID"), id);
        data.insert(QStringLiteral("CategoryObject"), id);
        return WABSmartGroup::nodeWithData(data);
    };
    for (const WCKPersonPtr &person : input.people) {
        const QStringList ids = input.contactCategoriesOf(*person);
        bool hasContactCategory = false;
        for (const QString &id : ids) {
            if (id == QLatin1String("0")) {
                if (!noCategory)
                    noCategory = makeNode(id);
                continue;
            }
            hasContactCategory = true;
            if (auto found = byId.value(id)) {
                found->incrementCount();
            } else {
                auto node = makeNode(id);
                byId.insert(id, node);
                nodes << node;
            }
        }
        if (!hasContactCategory)
            ++withoutCategory;
    }
    const auto rank = [&input](const WFKNodePtr &node) {
        const qsizetype index = input.categoryOrder.indexOf(uidOf(*node));
        return index < 0 ? input.categoryOrder.size() : index;
    };
    std::stable_sort(nodes.begin(), nodes.end(), [&rank](const WFKNodePtr &a, const WFKNodePtr &b) {
        const auto ra = rank(a), rb = rank(b);
        return ra != rb ? ra < rb : compareGroupByName(*a, *b) < 0;
    });
    if (noCategory) {
        noCategory->mutableDataMap()->insert(QStringLiteral("Number"), withoutCategory);
        nodes.prepend(noCategory);
    }
    if (!nodes.isEmpty())
        nodes.prepend(makeHeader(abString("CATEGORIES")));
    return nodes;
}

} // namespace

QVariantMap dataOf(const WFKNode &node) { return node.nodeData().toMap(); }

QString uidOf(const WFKNode &node) { return dataOf(node).value(QStringLiteral("UID")).toString(); }

bool isHeader(const WFKNode &node)
{
    const QVariantMap data = dataOf(node);
    return !data.value(QStringLiteral("isSelectable")).toBool() && !data.value(QStringLiteral("isEditable")).toBool();
}

WFKNodePtr nodeForUid(const WFKNodePtr &node, const QString &uid)
{
    if (!node)
        return {};
    if (dataOf(*node).contains(QStringLiteral("UID")) && uidOf(*node) == uid)
        return node;
    for (const WFKNodePtr &child : node->children())
        if (WFKNodePtr found = nodeForUid(child, uid))
            return found;
    return {};
}

int compareGroupByName(const WFKNode &a, const WFKNode &b)
{
    static const QCollator collator = [] {
        QCollator c = platform::makeCollator();
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator.compare(dataOf(a).value(QStringLiteral("Name")).toString(),
                            dataOf(b).value(QStringLiteral("Name")).toString());
}

WFKNodePtr makeHeader(const QString &name)
{
    return WFKNode::treeNodeWithData(QVariantMap{{QStringLiteral("Name"), name},
                                                 {QStringLiteral("isSelectable"), false},
                                                 {QStringLiteral("isEditable"), false}});
}

WFKNodePtr makeAllContactsNode(int count)
{
    QVariantMap data = selectableData(abString("All contacts"));
    data.insert(QStringLiteral("Number"), QString::number(count));
    data.insert(QStringLiteral("Image"), QStringLiteral("contacts"));
    data.insert(QStringLiteral("Tooltip"), abString("All contacts"));
    return WFKNode::treeNodeWithData(data);
}

WFKNodePtr makeImportNode(int count)
{
    QVariantMap data = selectableData(abString("Last Import"));
    data.insert(QStringLiteral("Number"), QString::number(count));
    data.insert(QStringLiteral("Image"), QStringLiteral("LastImport"));
    data.insert(QStringLiteral("Tooltip"), abString("Last Imported Contacts"));
    data.insert(QStringLiteral("UID"), importGroupUid);
    return WFKNode::treeNodeWithData(data);
}

WFKNodeList build(const Input &input, const Fixed &fixed)
{
    const auto has = [&input](qint64 bit) { return (input.filters & bit) == bit; };
    const WFKNodeList projects = has(Projects) ? projectNodes(input) : WFKNodeList();
    const WFKNodeList categories = has(Categories) ? categoryNodes(input) : WFKNodeList();

    Builder builder{input, {}, {}};
    QList<WCKGroupPtr> groups;
    for (const WCKRecordPtr &record : input.groups)
        if (auto group = std::dynamic_pointer_cast<WCKGroup>(record)) {
            groups << group;
            builder.remaining.insert(group->uniqueId(), group);
        }

    WFKNodeList smart;
    WFKNodeList enterprise;
    if (input.displayMode == 0) {
        for (const WCKGroupPtr &group : groups)
            if (group->parentGroups().isEmpty() && builder.remaining.contains(group->uniqueId()))
                if (WFKNodePtr node = builder.subtree(group))
                    builder.place(node);
        for (const WCKGroupPtr &group : groups) {
            if (!builder.remaining.remove(group->uniqueId()))
                continue;
            if (isSmartGroup(*group)) {
                if (has(SmartGroups))
                    smart << smartGroupNode(*group);
                continue;
            }
            const bool isEnterprise = builder.enterprise(group->uniqueId());
            QVariantMap data = groupData(*group, isEnterprise, true);
            if (!isEnterprise || has(EnterpriseGroups))
                builder.topLevel << WFKNode::treeNodeWithData(data);
        }
    } else if (input.displayMode == 1) {
        for (const WCKGroupPtr &group : groups) {
            if (isSmartGroup(*group)) {
                if (has(SmartGroups))
                    smart << smartGroupNode(*group);
                continue;
            }
            const bool isEnterprise = builder.enterprise(group->uniqueId());
            auto node = WFKNode::treeNodeWithData(groupData(*group, isEnterprise, false));
            if (!isEnterprise)
                builder.topLevel << node;
            else if (has(EnterpriseGroups))
                enterprise << node;
        }
    }
    if (!smart.isEmpty()) {
        sortByName(smart);
        smart.prepend(makeHeader(abString("SMART GROUPS")));
    }

    WFKNodeList groupRows = builder.topLevel;
    sortByName(groupRows);
    for (const WFKNodePtr &node : groupRows)
        sortChildrenByName(node);

    WFKNodeList top{fixed.contactsNode, fixed.allContactsNode};
    if (fixed.importNode)
        top << fixed.importNode;
    top << projects << categories << smart;
    if (input.displayMode == 1 && !enterprise.isEmpty() && has(EnterpriseGroups)) {
        sortByName(enterprise);
        top << makeHeader(abString("ENTERPRISE GROUPS")) << enterprise;
    }
    top << makeHeader(abString("GROUPS")) << groupRows;
    return top;
}

} // namespace WABGroupTree
