#include "WABProjectLocalModel.h"

#include "WABProjectCustomField.h"
#include "WABProjectLabels.h"
#include "WABProjectLocalManager.h"
#include "WABProjectManagedObjectContext.h"
#include "WABProjectResource.h"
#include "WABProjectSmartGroup.h"
#include "WABProjectStep.h"
#include "WABProject.h"

#include "WFKManagedObjectContextAdditions.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserAccount.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/DebugFlag.h"
#include "platform/objectstore/FetchRequest.h"
#include "platform/foundation/Collation.h"

#include <QCollator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

using namespace platform;

namespace {

struct NodeSpec
{
    int box;
    const char *name;
    const char *windowTitle;
    const char *image;
    const char *tooltip;
};

// Index 0 local, 1 archive, 2 trash.
const NodeSpec kNodes[3] = {
    {0, "Projects", "Project Manager", "projectPlugin.tiff", "%@'s Projects"},
    {1, "Archived Projects", "Archived Projects", "ArchiveProject.tiff", "Archived Projects"},
    {-1, "Trash", "Project Trash", "Trash16.tiff", "Project Trash"},
};

int slotForBox(int box)
{
    return box == 1 ? 1 : box == -1 ? 2 : 0;
}

QString ruleFile()
{
    return QStringLiteral(":/Pelmora/Projects/ProjectDefaultSmartGroups.plist");
}

} // namespace

WABProjectLocalModel::WABProjectLocalModel(const QString &storePath, QObject *parent)
    : QObject(parent)
    , m_storePath(storePath.isEmpty() ? WABProjectLocalManager::defaultArchivePath() : storePath)
{
}

WABProjectLocalModel::~WABProjectLocalModel() = default;

WABProjectLocalModel *WABProjectLocalModel::sharedInstance()
{
    static WABProjectLocalModel *instance = [] {
        auto *model = new WABProjectLocalModel();
        model->open();
        return model;
    }();
    return instance;
}

bool WABProjectLocalModel::open()
{
    if (m_manager)
        return true;
    const bool existed = QFileInfo(m_storePath).isFile();
    if (!loadProjectManagerWithContentsOfFile(m_storePath))
        return false;
    if (!existed)
        insertDefaultSmartGroups();
    return true;
}

QString WABProjectLocalModel::openFailureMessage() const
{
    return WABProjectLocalizedString(QStringLiteral("Your projects could not be opened."))
        + QStringLiteral("\n\n")
        + WABProjectLocalizedString(QStringLiteral("The project store \"%1\" was left as it is. Pelmora stops "
                                                   "now so that nothing is written over it."))
              .arg(m_storePath)
        + (m_openError.message.isEmpty() ? QString() : QStringLiteral("\n\n") + m_openError.message);
}

bool WABProjectLocalModel::loadProjectManagerWithContentsOfFile(const QString &path)
{
    ObjectStoreError error;
    // The manager converts an older store into a temporary file and swaps it
    // in only once it is complete; it refuses to open one it cannot convert.
    auto manager = WABProjectManager::create<WABProjectLocalManager>(path, &error);
    if (!manager) {
        m_openError = error;
        log(QStringLiteral("Can't migrate store:%1").arg(error.message));
        return false;
    }
    m_openError = {};
    m_storePath = path;
    m_manager = std::move(manager);
    // A new local node, as the store changed.
    m_nodes[0].reset();
    return true;
}

void WABProjectLocalModel::insertDefaultSmartGroups()
{
    QString problem;
    const QVariantMap rules = PropertyList::readFile(ruleFile(), &problem).toMap();
    if (rules.isEmpty())
        return;
    WABProjectManagedObjectContext *context = m_manager->managedObjectContext();
    const auto insert = [&](int order, bool editable, const QString &name, const QString &format,
                            const QString &ruleKey) {
        auto *group = context->insertNewObject<WABProjectSmartGroup>(QStringLiteral("ProjectSmartGroup"));
        if (!group)
            return;
        context->assignObjectToPersistentStore(group, m_manager->primaryStore());
        group->setOrder(order);
        group->setIsEditable(editable);
        group->setIsSelectable(editable);
        if (name.isEmpty())
            return;
        group->setName(name);
        group->setFilterPredicateFormat(format);
        group->setPredicateData(KeyedArchiver::archivedDataWithRootObject(rules.value(ruleKey)));
        group->setConjonction(true);
    };
    insert(5, false, {}, {}, {});
    insert(4, true, WABProjectLocalizedString(QStringLiteral("Important Projects to do")),
           QStringLiteral("(status != %1) AND (priority > 3)").arg(int(WABProjectCompleted)),
           QStringLiteral("DefaultProjectsSmartGroup1"));
    insert(4, true, WABProjectLocalizedString(QStringLiteral("Modified in last 10 days")),
           QStringLiteral("dtstamp >= $-10_start AND dtstamp <= $0_end"),
           QStringLiteral("DefaultProjectsSmartGroup2"));
    ObjectStoreError error;
    if (!m_manager->saveToArchive(&error)) {
        // The groups stay in the context and go with the next save.
        log(QStringLiteral("%1,%2 error during context saving:%3\n%4")
                .arg(QStringLiteral("WABProjectLocalModel"), QStringLiteral("init"), error.message,
                     error.description()));
        WFKManagedObjectContextAdditions::presentSaveError(error);
    }
}

void WABProjectLocalModel::setLastSearch(const QString &text)
{
    if (!text.isNull())
        m_lastSearch = text;
}

QString WABProjectLocalModel::statusProjectString() const
{
    return WABProjectLocalizedString(QStringLiteral("Local Projects"));
}

WFKNodePtr WABProjectLocalModel::nodeForBox(int boxIndex)
{
    const int slot = slotForBox(boxIndex);
    if (!m_nodes[slot]) {
        const NodeSpec &spec = kNodes[slot];
        QString tooltip = WABProjectLocalizedString(QString::fromUtf8(spec.tooltip));
        tooltip.replace(QLatin1String("%@"), platform::userFullName());
        m_nodes[slot] = WFKNode::treeNodeWithData(QVariantMap{
            {QStringLiteral("Name"), WABProjectLocalizedString(QString::fromUtf8(spec.name))},
            {QStringLiteral("WindowTitle"), WABProjectLocalizedString(QString::fromUtf8(spec.windowTitle))},
            {QStringLiteral("Number"), QStringLiteral("0")},
            {QStringLiteral("Image"), QString::fromLatin1(spec.image)},
            {QStringLiteral("Tooltip"), tooltip},
            {QStringLiteral("Model"), QVariant::fromValue<QObject *>(this)},
            {QStringLiteral("Controller"), QStringLiteral("WABProjectLocalController")},
            {QStringLiteral("BoxIndex"), spec.box},
        });
    }
    return m_nodes[slot];
}

WFKNodePtr WABProjectLocalModel::pluginProjectNode()
{
    return nodeForBox(0);
}

WFKNodePtr WABProjectLocalModel::projectArchivePluginNode()
{
    return nodeForBox(1);
}

WFKNodePtr WABProjectLocalModel::projectTrashPluginNode()
{
    return nodeForBox(-1);
}

int WABProjectLocalModel::boxIndexOfNode(const WFKNodePtr &node)
{
    return node ? node->nodeData().toMap().value(QStringLiteral("BoxIndex")).toInt() : 0;
}

void WABProjectLocalModel::updateNodeForBox(int boxIndex)
{
    WFKNodePtr node = nodeForBox(boxIndex);
    QVariantMap *data = node->mutableDataMap();
    if (!data || !m_manager)
        return;
    const auto projects = m_manager->findProjectsInBox(boxIndex);
    const int count = projects ? int(projects->size()) : 0;
    data->insert(QStringLiteral("Number"), QString::number(count));
    if (boxIndex == -1)
        data->insert(QStringLiteral("Image"), count > 0 ? QStringLiteral("TrashFull16") : QStringLiteral("Trash16"));
    Q_EMIT nodeChanged(boxIndex);
}

bool WABProjectLocalModel::saveDataSource()
{
    // The callers go on after a failed save: the user hears of it here.
    ObjectStoreError error;
    if (saveDataSourceWithError(&error))
        return true;
    WFKManagedObjectContextAdditions::presentSaveError(error);
    return false;
}

bool WABProjectLocalModel::saveDataSourceWithError(ObjectStoreError *failure)
{
    if (!m_manager)
        return false;
    ObjectStoreError &error = *failure;
    const bool saved = m_manager->saveToArchive(&error);
    if (!saved)
        log(QStringLiteral("%1 - an error occured during save:%2\n%3")
                .arg(QStringLiteral("WABProjectLocalModel::saveDataSource"), error.message, error.description()));
    for (int box : {0, 1, -1})
        updateNodeForBox(box);
    if (saved)
        Q_EMIT dataSourceSaved();
    return saved;
}

QStringList WABProjectLocalModel::allLabels() const
{
    return labelsOfStore(m_manager.get());
}

QStringList WABProjectLocalModel::labelsOfStore(WABProjectManager *manager, bool templatesOnly)
{
    if (!manager)
        return {};
    FetchRequest request(QStringLiteral("CustomField"),
                         templatesOnly ? Predicate::predicateWithFormat(QStringLiteral("project == nil")) : Predicate());
    request.affectedStores = {manager->primaryStore()};
    ObjectStoreError error;
    QStringList labels;
    for (ManagedObject *object : manager->managedObjectContext()->executeFetchRequest(request, &error)) {
        if (auto *field = qobject_cast<WABProjectCustomField *>(object))
            if (!field->label().isEmpty() && !labels.contains(field->label()))
                labels.append(field->label());
    }
    QCollator collator = platform::makeCollator();
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(labels.begin(), labels.end(), collator);
    return labels;
}

void WABProjectLocalModel::addLabel(const QString &label)
{
    if (!m_manager || label.isEmpty())
        return;
    if (platform::isDebugEnabled())
        log(QStringLiteral("*** should record new label in db %1 ***").arg(label));
    WABProjectManagedObjectContext *context = m_manager->managedObjectContext();
    if (auto *field = context->insertNewObject<WABProjectCustomField>(QStringLiteral("CustomField"))) {
        context->assignObjectToPersistentStore(field, m_manager->primaryStore());
        field->setLabel(label);
    }
}

QString WABProjectLocalModel::stepDescription(QList<WABProjectStep *> steps)
{
    // The whole-process steps stand for their project: they come first.
    std::stable_sort(steps.begin(), steps.end(), [](WABProjectStep *a, WABProjectStep *b) {
        return a->isEntireProcessStep() && !b->isEntireProcessStep();
    });
    QStringList lines;
    for (WABProjectStep *step : std::as_const(steps)) {
        if (step->isEntireProcessStep()) {
            const WABProject *project = step->project();
            lines.append(WABProjectLocalizedString(QStringLiteral("%@ (Project)"))
                             .replace(QLatin1String("%@"), project ? project->summary() : QString()));
        } else {
            lines.append(WABProjectLocalizedString(QStringLiteral("%@ (Step)")).replace(QLatin1String("%@"), step->summary()));
        }
    }
    return lines.join(QLatin1Char('\n'));
}

QString WABProjectLocalModel::stepDescriptionForResource(const QString &entity, const QString &uniqueId) const
{
    if (!m_manager || uniqueId.isEmpty())
        return {};
    QList<WABProjectStep *> steps;
    for (ManagedObject *object : m_manager->findResourcesWithUniqueIds(entity, {uniqueId})) {
        auto *resource = qobject_cast<WABProjectResource *>(object);
        if (WABProjectStep *step = resource ? resource->step() : nullptr)
            steps.append(step);
    }
    return stepDescription(steps);
}
