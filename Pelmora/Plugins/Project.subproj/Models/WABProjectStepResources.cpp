#include "WABProjectStepResources.h"

#include "WABProjectDrag.h"
#include "WABProjectLocalModel.h"
#include "WABProjectRealStep.h"
#include "WABServices.h"

#include "WABProject.h"
#include "WABProjectLabels.h"
#include "WABProjectLocalManager.h"
#include "WABProjectManagedObjectContext.h"
#include "WABProjectPersonRole.h"
#include "WABProjectResource.h"
#include "WABProjectResourceTypes.h"
#include "WABProjectStep.h"
#include "WABProjectWebAddress.h"

#include "WCKAddressBook.h"
#include "WCLKCalendarDrag.h"
#include "WCLKCardImages.h"
#include "WCMKCoreRecord.h"
#include "WCMKLinkDrop.h"
#include "WCMKRecordManager.h"
#include "WCMKRecordManagerProtocol.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
#include "WFKManagedObjectContextAdditions.h"
#include "WFKRelativeDateFormatter.h"
#include "WABListDisplay.h"
#include "WBRKCalendarConstants.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Predicate.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/EntityDescription.h"
#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/ui/Alert.h"
#include "platform/ui/FileActions.h"
#include "platform/ui/PasteboardTypes.h"
#include "platform/foundation/Collation.h"

#include <QCollator>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QMimeData>

#include <algorithm>

using namespace platform;

namespace {

constexpr char kProjectUriType[] = "WABURIProject";
constexpr qsizetype kMaxDroppedItems = 1000;

// The relationship of each group, in group order.
const QString &relationshipKey(WABProjectStepResources::Group group)
{
    static const QString keys[] = {QStringLiteral("contacts"),       QStringLiteral("tasks"),
                                   QStringLiteral("events"),         QStringLiteral("communications"),
                                   QStringLiteral("documents"),      QStringLiteral("files")};
    return keys[group];
}

void registerTypes()
{
    static const bool registered = [] {
        WCLKCalendarDrag::registerTypes();
        WCMKLinkDrop::registerTypes();
        WABProjectDrag::registerTypes();
        return true;
    }();
    Q_UNUSED(registered);
}

// The addresses a dropped URL list may name as resources: local files come
// through the file-names type.
const QStringList &addressSchemes()
{
    static const QStringList schemes{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto"),
                                     QStringLiteral("ftp"),  QStringLiteral("sftp"),  QStringLiteral("message")};
    return schemes;
}

bool isAddress(const QString &text)
{
    return text.contains(QLatin1String("://")) || text.startsWith(QLatin1String("message:"));
}

ManagedObject *recordWithUniqueId(ManagedObjectContext *context, const QString &entity, const QString &uniqueId)
{
    if (!context || entity.isEmpty() || uniqueId.isEmpty())
        return nullptr;
    FetchRequest request(entity, Predicate::predicateWithFormat(QStringLiteral("uniqueId == %@"), {uniqueId}));
    request.fetchLimit = 1;
    ObjectStoreError error;
    const QList<ManagedObject *> found = context->executeFetchRequest(request, &error);
    return found.value(0);
}

QString shortDate(const QDateTime &date)
{
    return WFKRelativeDateFormatter::noTimeAndRelativeShortDateFormatter()->stringFromDate(date);
}

// The context of a calendar store that a module's model answers by name.
template <class Manager>
ManagedObjectContext *calendarContext(const char *className, const char *managerName)
{
    QObject *managerObject = nullptr;
    if (!WABServices::send(QString::fromLatin1(className), managerName, Q_RETURN_ARG(QObject *, managerObject)))
        return nullptr;
    auto *manager = qobject_cast<Manager *>(managerObject);
    return manager ? manager->managedObjectContext() : nullptr;
}

} // namespace

WABProjectStepResources::Stores WABProjectStepResources::defaultStores()
{
    Stores stores;
    stores.contact = [](const QString &uniqueId) -> WCKPersonPtr {
        WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
        return book ? std::dynamic_pointer_cast<WCKPerson>(book->recordForUniqueId(uniqueId)) : nullptr;
    };
    stores.meUniqueId = []() -> QString {
        WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
        const WCKPersonPtr me = book ? book->me() : nullptr;
        return me ? me->uniqueId() : QString();
    };
    stores.recordContext = [](Group group) -> ManagedObjectContext * {
        switch (group) {
        case Tasks:
            return calendarContext<WBRKTodoManager>("WABTaskLocalModel", "todoManager");
        case Events:
            return calendarContext<WBRKEventManager>("WABEventLocalModel", "eventManager");
        case Communications:
            return WCMKRecordManager::sharedInstance()->managedObjectContext();
        default:
            return nullptr;
        }
    };
    return stores;
}

WABProjectStepResources::WABProjectStepResources(WABProjectLocalModel *model, QObject *parent)
    : QAbstractItemModel(parent)
    , m_model(model)
    , m_stores(defaultStores())
{
    registerTypes();
}

WABProjectStepResources::~WABProjectStepResources() = default;

void WABProjectStepResources::setStores(Stores stores)
{
    m_stores = std::move(stores);
    reload();
}

void WABProjectStepResources::setStep(WABProject *project, const QString &stepUid)
{
    m_project = project;
    m_stepUid = stepUid;
    reload();
}

WABProjectStep *WABProjectStepResources::realStep() const
{
    if (m_target.step)
        return m_target.step();
    return WABProjectRealStep::find(m_project, m_stepUid).step;
}

void WABProjectStepResources::setTarget(Target target)
{
    m_target = std::move(target);
    reload();
}

void WABProjectStepResources::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    Q_EMIT resourcesChanged();
}

void WABProjectStepResources::watchRecordStores()
{
    // A record saved in its own store (a task renamed in its window) is
    // shown anew once that turn of the loop is over.
    for (const Group group : {Tasks, Events, Communications}) {
        ManagedObjectContext *context = m_stores.recordContext ? m_stores.recordContext(group) : nullptr;
        if (!context || m_watched.contains(context))
            continue;
        m_watched.append(context);
        connect(context, &ManagedObjectContext::didSave, this, [this] {
            if (m_reloadQueued)
                return;
            m_reloadQueued = true;
            QMetaObject::invokeMethod(this, [this] {
                m_reloadQueued = false;
                reload();
            }, Qt::QueuedConnection);
        });
    }
}

void WABProjectStepResources::reload()
{
    watchRecordStores();
    beginResetModel();
    for (QList<Leaf> &leaves : m_groups)
        leaves.clear();
    // A step no longer unique in its project still shows the resources of
    // the copy on screen; every change to them is refused.
    WABProjectStep *step = realStep();
    if (!step && !m_target.step)
        step = WABProjectRealStep::find(m_project, m_stepUid).last;
    if (step) {
        for (int g = 0; g < GroupCount; ++g) {
            const auto group = static_cast<Group>(g);
            // A contact, task, event or communication that its store no
            // longer has is left out (the project store keeps it); without
            // a documents store no document is found. Files stay listed
            // whether or not they exist, drawn as missing when gone.
            for (ManagedObject *resource : step->resourcesForKey(relationshipKey(group))) {
                Leaf leaf = leafForResource(group, resource);
                if (!leaf.missing || group == Files)
                    m_groups[g].append(std::move(leaf));
            }
            sortGroup(group);
        }
    }
    endResetModel();
    Q_EMIT resourcesChanged();
}

void WABProjectStepResources::sortGroup(Group group)
{
    // Tasks by due date and events by end first (undated ones ahead), then
    // every kind by title and unique id; files by title alone.
    QCollator collator = platform::makeCollator();
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(m_groups[group].begin(), m_groups[group].end(), [&collator, group](const Leaf &a, const Leaf &b) {
        if (a.date != b.date)
            return !a.date.isValid() || (b.date.isValid() && a.date < b.date);
        if (const int byTitle = collator.compare(a.summary, b.summary))
            return byTitle < 0;
        return group != Files && a.uniqueId < b.uniqueId;
    });
}

WABProjectStepResources::Leaf WABProjectStepResources::leafForResource(Group group, QObject *object) const
{
    auto *resource = static_cast<ManagedObject *>(object);
    Leaf leaf;
    leaf.uniqueId = resource->valueForKey(QStringLiteral("uniqueId")).toString();
    switch (group) {
    case Contacts: {
        leaf.type = WABResourceTypeContact;
        if (auto *person = qobject_cast<WABProjectPerson *>(resource); person && person->role())
            leaf.role = person->role()->summary();
        const WCKPersonPtr card = m_stores.contact ? m_stores.contact(leaf.uniqueId) : nullptr;
        leaf.missing = !card;
        // The card's kind, as the contacts list draws it; a card that is gone
        // is a faceless person.
        const QString me = m_stores.meUniqueId ? m_stores.meUniqueId() : QString();
        leaf.imageName = !card                                    ? QStringLiteral("unknownPerson")
            : !me.isEmpty() && card->uniqueId() == me             ? QStringLiteral("Me16")
            : card->isCompany()                                   ? QStringLiteral("Company16")
                                                                  : QStringLiteral("Person16");
        leaf.summary = card ? (card->isCompany() ? card->displayOrgNameWithFullName() : card->displayFullNameWithOrgName())
                            : leaf.uniqueId;
        break;
    }
    case Files: {
        leaf.type = WABResourceTypeFile;
        const QString path = resource->valueForKey(QStringLiteral("path")).toString();
        if (!path.isEmpty())
            leaf.uniqueId = path;
        leaf.summary = leaf.uniqueId;
        leaf.missing = !isAddress(leaf.uniqueId) && !QFileInfo::exists(leaf.uniqueId);
        // An existing file shows the desktop's icon for it; an address, or
        // a file the desktop has no icon for, the link picture.
        if (!leaf.missing && !isAddress(leaf.uniqueId)) {
            const QIcon icon = QFileIconProvider().icon(QFileInfo(leaf.uniqueId));
            if (!icon.isNull())
                leaf.image = icon.pixmap(16, 16).toImage();
        }
        if (!leaf.missing && leaf.image.isNull())
            leaf.image = WCLKCardImages::image(QStringLiteral("url"))
                             .scaled(16, 16, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        break;
    }
    case Documents:
        // No documents store is part of the program.
        leaf.type = WABResourceTypeScannedDocument;
        leaf.summary = leaf.uniqueId;
        leaf.missing = true;
        break;
    default: {
        int type = group == Tasks ? WABResourceTypeTask : group == Events ? WABResourceTypeEvent : WABResourceTypeCommunication;
        if (auto *communication = qobject_cast<WABProjectCommunication *>(resource); communication && communication->type())
            type = communication->type();
        leaf.type = type;
        const WABProjectResourceKind *kind = WABProjectResourceKindForCode(type);
        ManagedObjectContext *context = m_stores.recordContext ? m_stores.recordContext(group) : nullptr;
        ManagedObject *record = kind ? recordWithUniqueId(context, kind->recordEntity, leaf.uniqueId) : nullptr;
        leaf.missing = !record;
        if (!record) {
            leaf.summary = leaf.uniqueId;
            break;
        }
        leaf.summary = record->valueForKey(QStringLiteral("summary")).toString();
        if (group == Tasks) {
            const auto *dated = dynamic_cast<const WBRKTodo *>(record);
            leaf.date = dated ? dated->due() : record->valueForKey(QStringLiteral("due")).toDateTime();
            // The start or the due date, as the tasks preferences warn by.
            const bool byStart = UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("WarningDateRef")) != 0;
            const auto *todo = dynamic_cast<const WBRKTodo *>(record);
            const QDateTime date = todo ? (byStart ? todo->startDay() : todo->dueDay())
                                        : record->valueForKey(byStart ? QStringLiteral("dtstart") : QStringLiteral("due")).toDateTime();
            // Completed and cancelled tasks look as the tasks list shows them.
            const int status = record->valueForKey(QStringLiteral("status")).toInt();
            const WABListDisplaySettings display = WABListDisplaySettings::fromUserDefaults();
            if (status == WBRKStatusCompleted) {
                leaf.struck = display.strikeCompletedTasks;
                leaf.lightened = display.lightenCompletedTasks;
            } else if (status == WBRKStatusCancelled) {
                leaf.struck = display.strikeCancelledTasks;
                leaf.lightened = display.lightenCancelledTasks;
            }
            if (m_target.step) // the editor shows the date alone
                leaf.detail = date.isValid() ? shortDate(date) : QString();
            else
                leaf.detail = date.isValid()
                    ? WABProjectLocalizedString(QStringLiteral("Due on: %@")).replace(QLatin1String("%@"), shortDate(date))
                    : WABProjectLocalizedString(QStringLiteral("No due date"));
        } else if (group == Events) {
            // The pane tells the event's schedule, the editor its start.
            const auto *event = dynamic_cast<const WBRKEvent *>(record);
            leaf.date = event ? event->dtend() : record->valueForKey(QStringLiteral("dtend")).toDateTime();
            if (m_target.step) {
                const QDateTime start = event ? event->dtstart() : record->valueForKey(QStringLiteral("dtstart")).toDateTime();
                if (start.isValid())
                    leaf.detail = WFKRelativeDateFormatter::shortTimeAndRelativeShortDateFormatter()->stringFromDate(start);
            } else if (event) {
                leaf.detail = event->prettyPrintSchedule();
            }
        } else if (group == Communications) {
            // The picture its kind gives for the way it went.
            if (auto *com = qobject_cast<WCMKCoreRecord *>(record)) {
                WCMKRecordManagerProtocol *manager = com->kindManager();
                const QIcon icon = manager ? manager->imageForDirection(com->direction()) : QIcon();
                if (!icon.isNull())
                    leaf.image = icon.pixmap(16, 16).toImage();
            }
            const QDateTime date = record->valueForKey(QStringLiteral("date")).toDateTime();
            if (date.isValid())
                leaf.detail = shortDate(date);
        }
        break;
    }
    }
    return leaf;
}

QString WABProjectStepResources::groupSummary(Group group)
{
    static const char *const names[] = {"Contacts", "Tasks", "Events", "Communications", "Documents", "Attachments"};
    return WABProjectLocalizedString(QString::fromUtf8(names[group]));
}

WABProjectStepResources::Group WABProjectStepResources::groupForType(int type)
{
    switch (type) {
    case WABResourceTypeContact:
        return Contacts;
    case WABResourceTypeTask:
        return Tasks;
    case WABResourceTypeEvent:
        return Events;
    case WABResourceTypeFile:
        return Files;
    case WABResourceTypeScannedDocument:
        return Documents;
    default:
        return Communications;
    }
}

QList<WABProjectStepResources::Group> WABProjectStepResources::listedGroups() const
{
    QList<Group> listed;
    for (int g = 0; g < GroupCount; ++g) {
        if (!m_groups[g].isEmpty())
            listed.append(static_cast<Group>(g));
    }
    return listed;
}

QStringList WABProjectStepResources::missingGroupSummaries() const
{
    QStringList missing;
    for (int g = 0; g < GroupCount; ++g) {
        if (g == Documents && !m_documentsAvailable)
            continue;
        if (m_groups[g].isEmpty())
            missing.append(groupSummary(static_cast<Group>(g)));
    }
    return missing;
}

QString WABProjectStepResources::emptyMessage() const
{
    if (!listedGroups().isEmpty())
        return QString();
    if (!m_enabled)
        return WABProjectLocalizedString(QStringLiteral("No Resources for the selected step"));
    return WABProjectLocalizedString(QStringLiteral(
        "Drag any Contact, Task, Event, Communication, File or URL\nabove to add them as project resources for the selected step."));
}

QString WABProjectStepResources::hintText() const
{
    if (listedGroups().isEmpty() || !m_enabled)
        return QString();
    // The project editor names no missing kind: its message stays the same.
    if (m_target.step)
        return WABProjectLocalizedString(QStringLiteral("Drag any Contact, Task, Event, Communication, File or URL above."));
    const QStringList missing = missingGroupSummaries();
    if (missing.isEmpty())
        return QString();
    return WABProjectLocalizedString(QStringLiteral("Drag any %@ above to add them as project resources."))
        .replace(QLatin1String("%@"), missing.join(QStringLiteral(", ")));
}

const WABProjectStepResources::Leaf *WABProjectStepResources::leafAt(const QModelIndex &index) const
{
    if (!index.isValid() || index.internalId() == 0 || index.model() != this)
        return nullptr;
    const int group = int(index.internalId()) - 1;
    if (group < 0 || group >= GroupCount || index.row() >= m_groups[group].size())
        return nullptr;
    return &m_groups[group].at(index.row());
}

// Item model: group rows carry id 0, leaves the id of their group + 1.

QModelIndex WABProjectStepResources::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0)
        return {};
    if (!parent.isValid())
        return row < listedGroups().size() ? createIndex(row, 0, quintptr(0)) : QModelIndex();
    if (parent.internalId() != 0)
        return {};
    const Group group = listedGroups().value(parent.row(), GroupCount);
    if (group == GroupCount || row >= m_groups[group].size())
        return {};
    return createIndex(row, 0, quintptr(group + 1));
}

QModelIndex WABProjectStepResources::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == 0)
        return {};
    const auto group = static_cast<Group>(child.internalId() - 1);
    const int row = listedGroups().indexOf(group);
    return row < 0 ? QModelIndex() : createIndex(row, 0, quintptr(0));
}

int WABProjectStepResources::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return listedGroups().size();
    if (parent.internalId() != 0)
        return 0;
    const Group group = listedGroups().value(parent.row(), GroupCount);
    return group == GroupCount ? 0 : m_groups[group].size();
}

int WABProjectStepResources::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant WABProjectStepResources::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (index.internalId() == 0) {
        const Group group = listedGroups().value(index.row(), GroupCount);
        if (group == GroupCount)
            return {};
        switch (role) {
        case Qt::DisplayRole:
            return QStringLiteral("%1 (%2)").arg(groupSummary(group)).arg(m_groups[group].size());
        case IsGroupRole:
            return true;
        case GroupRole:
            return int(group);
        default:
            return {};
        }
    }
    const Leaf *leaf = leafAt(index);
    if (!leaf)
        return {};
    switch (role) {
    case Qt::DisplayRole: {
        QString text = leaf->summary;
        // A file is shown by its name, an address in full.
        if (leaf->type == WABResourceTypeFile && !isAddress(text))
            text = QFileInfo(text).fileName();
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        return text;
    }
    case Qt::ToolTipRole:
        return leaf->summary;
    case IsGroupRole:
        return false;
    case TypeRole:
        return leaf->type;
    case UniqueIdRole:
        return leaf->uniqueId;
    case RoleNameRole:
        return leaf->role;
    case DetailRole:
        return leaf->detail;
    case MissingRole:
        return leaf->missing;
    case ImageNameRole:
        return leaf->imageName;
    case Qt::DecorationRole:
        return leaf->image.isNull() ? QVariant() : QVariant(leaf->image);
    case StruckRole:
        return leaf->struck;
    case LightenedRole:
        return leaf->lightened;
    default:
        return {};
    }
}

Qt::ItemFlags WABProjectStepResources::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    // Only leaves can be selected.
    return index.internalId() == 0 ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// Changes

bool WABProjectStepResources::refuseWithoutRealStep(QWidget *alertParent) const
{
    if (realStep())
        return false;
    AlertRequest request;
    request.style = AlertRequest::Style::Warning;
    request.messageText = WABProjectRealStep::notUniqueMessage();
    request.informativeText = WABProjectRealStep::notUniqueInformativeText();
    Alert::run(request, alertParent);
    return true;
}

bool WABProjectStepResources::save()
{
    Q_EMIT stepChanged();
    if (m_target.save)
        return m_target.save();
    if (!m_model)
        return false;
    ObjectStoreError error;
    if (m_model->saveDataSourceWithError(&error))
        return true;
    log(QStringLiteral("%1 - an error occured during save:%2\n%3")
            .arg(QStringLiteral("WABProjectStepResources::save"), error.message, error.description()));
    WFKManagedObjectContextAdditions::presentSaveError(error);
    return false;
}

QStringList WABProjectStepResources::dropTypes()
{
    return {QStringLiteral("ABPeopleUIDsPboardType"),
            QStringLiteral("WABURIEvent"),
            QStringLiteral("WABURITask"),
            QStringLiteral("WABURICom"),
            QStringLiteral("NVMailBundlePasteboardType"),
            QString::fromLatin1(PasteboardTypeName::Filenames),
            QString::fromLatin1(PasteboardTypeName::URL),
            QString::fromLatin1(kProjectUriType)};
}

bool WABProjectStepResources::canAcceptDrop(const QMimeData *data) const
{
    if (!m_enabled || !data || (!m_project && !m_target.step))
        return false;
    if (!WCLKCalendarDrag::peopleIds(data).isEmpty())
        return true;
    for (const char *type : {"WABURIEvent", "WABURITask", "WABURICom"}) {
        const std::optional<QStringList> list = WCLKCalendarDrag::stringList(data, type);
        if (list && !list->isEmpty())
            return true;
    }
    // Files first: whether any is a mail message is read at the drop only.
    if (!decodePasteboardFilenames(data, kMaxDroppedItems).isEmpty())
        return true;
    if (const auto messages = WCMKLinkDrop::mailMessages(data); messages && !messages->isEmpty())
        return true;
    if (!decodePasteboardURLs(data, addressSchemes(), kMaxDroppedItems).isEmpty())
        return true;
    const std::optional<QStringList> projects = WCLKCalendarDrag::stringList(data, kProjectUriType);
    return projects && !projects->isEmpty();
}

int WABProjectStepResources::acceptDrop(const QMimeData *data, QWidget *alertParent)
{
    if (!canAcceptDrop(data))
        return 0;
    WABProjectStep *step = realStep();
    if (!step) {
        refuseWithoutRealStep(alertParent);
        return 0;
    }
    // The first type that holds a list is used, and only that one.
    int added = 0;
    bool changed = false;
    if (const QStringList ids = WCLKCalendarDrag::peopleIds(data); !ids.isEmpty())
        added = addContacts(step, ids);
    else if (const auto tasks = WCLKCalendarDrag::stringList(data, "WABURITask"); tasks && !tasks->isEmpty())
        added = addRecords(step, Tasks, *tasks);
    else if (const auto events = WCLKCalendarDrag::stringList(data, "WABURIEvent"); events && !events->isEmpty())
        added = addRecords(step, Events, *events);
    else if (const auto coms = WCLKCalendarDrag::stringList(data, "WABURICom"); coms && !coms->isEmpty())
        added = addRecords(step, Communications, *coms);
    else if (const auto messages = WCMKLinkDrop::mailMessages(data); messages && !messages->isEmpty())
        added = addMessages(step, data, alertParent);
    else if (const QStringList paths = decodePasteboardFilenames(data, kMaxDroppedItems); !paths.isEmpty()) {
        added = addFiles(step, paths);
        changed = true;
    } else {
        QStringList addresses;
        for (const QUrl &url : decodePasteboardURLs(data, addressSchemes(), kMaxDroppedItems)) {
            const QString text = url.toString(QUrl::FullyEncoded);
            if (!text.isEmpty())
                addresses.append(text);
        }
        added = addFiles(step, addresses);
        changed = !addresses.isEmpty();
    }
    if (added > 0 || changed) {
        save();
        reload();
    }
    return added;
}

int WABProjectStepResources::addContacts(WABProjectStep *step, const QStringList &ids)
{
    int added = 0;
    for (const QString &id : ids) {
        const WCKPersonPtr card = m_stores.contact ? m_stores.contact(id) : nullptr;
        if (card && step->addAsResource(QVariant::fromValue(card)))
            ++added;
    }
    return added;
}

int WABProjectStepResources::addRecords(WABProjectStep *step, Group group, const QStringList &uris)
{
    ManagedObjectContext *context = m_stores.recordContext ? m_stores.recordContext(group) : nullptr;
    int added = 0;
    for (ManagedObject *record : WCMKLinkDrop::objectsForURIs(context, uris)) {
        // A URI of another kind of record is skipped.
        const WABProjectResourceKind *kind
            = record->entity() ? WABProjectResourceKindForRecordEntity(record->entity()->name()) : nullptr;
        if (!kind || groupForType(kind->code) != group || kind->code == WABResourceTypeFile)
            continue;
        if (step->addAsResource(QVariant::fromValue(record)))
            ++added;
    }
    return added;
}

int WABProjectStepResources::addMessages(WABProjectStep *step, const QMimeData *data, QWidget *alertParent)
{
    const auto messages = WCMKLinkDrop::mailMessages(data);
    ManagedObjectContext *context = m_stores.recordContext ? m_stores.recordContext(Communications) : nullptr;
    int unmatched = 0;
    int added = 0;
    for (ManagedObject *email : WCMKLinkDrop::emailsForMessages(context, messages.value_or(QList<WCMKLinkDrop::MailMessage>()), &unmatched)) {
        if (step->addAsResource(QVariant::fromValue(email)))
            ++added;
    }
    if (unmatched > 0) {
        AlertRequest request;
        request.messageText = WABProjectLocalizedString(QStringLiteral("Some messages can't be linked!"));
        request.informativeText = WABProjectLocalizedString(QStringLiteral(
            "Some messages have not been linked in Pelmora because they are not found in Pelmora Communication Center."));
        Alert::run(request, alertParent);
    }
    return added;
}

int WABProjectStepResources::addFiles(WABProjectStep *step, const QStringList &paths)
{
    int added = 0;
    for (const QString &path : paths) {
        if (!path.isEmpty() && step->addAsResource(QVariant(path)))
            ++added;
    }
    return added;
}

int WABProjectStepResources::addFilePaths(const QStringList &paths, QWidget *alertParent)
{
    if (!m_enabled || paths.isEmpty() || (!m_project && !m_target.step))
        return 0;
    WABProjectStep *step = realStep();
    if (!step) {
        refuseWithoutRealStep(alertParent);
        return 0;
    }
    const int added = addFiles(step, paths);
    if (added > 0) {
        save();
        reload();
    }
    return added;
}

bool WABProjectStepResources::removeLeaves(const QModelIndexList &rows, QWidget *alertParent)
{
    QList<Leaf> chosen;
    for (const QModelIndex &row : rows) {
        if (const Leaf *leaf = leafAt(row))
            chosen.append(*leaf);
    }
    if (chosen.isEmpty() || !m_enabled)
        return false;
    if (refuseWithoutRealStep(alertParent))
        return false;
    WABProjectStep *step = realStep();
    ManagedObjectContext *context = step->managedObjectContext();
    for (const Leaf &leaf : chosen) {
        const QString key = relationshipKey(groupForType(leaf.type));
        for (ManagedObject *resource : step->resourcesForKey(key)) {
            if (resource->valueForKey(QStringLiteral("uniqueId")).toString() == leaf.uniqueId)
                context->deleteObject(resource);
        }
    }
    save();
    reload();
    return true;
}

WABProjectPersonRole *WABProjectStepResources::privateRole(WABProjectPersonRole *role, WABProjectStep *step)
{
    // The copy with the role's unique id, made once.
    return role->duplicateInManagedObjectContext(step->managedObjectContext(), step->persistentStore());
}

bool WABProjectStepResources::setRoleOfLeaf(const QModelIndex &row, WABProjectPersonRole *role, QWidget *alertParent)
{
    const Leaf *leaf = leafAt(row);
    if (!leaf || leaf->type != WABResourceTypeContact || !m_enabled)
        return false;
    if (refuseWithoutRealStep(alertParent))
        return false;
    WABProjectStep *step = realStep();
    // In the project store the role itself, never a copy of it; a step of a
    // private copy gets the copy in its own store, which saving
    // the project maps back to the store's role.
    if (role && role->managedObjectContext() != step->managedObjectContext())
        role = privateRole(role, step);
    const bool named = role && !role->summary().isEmpty();
    for (ManagedObject *resource : step->resourcesForKey(QStringLiteral("contacts"))) {
        auto *person = qobject_cast<WABProjectPerson *>(resource);
        if (person && person->uniqueId() == leaf->uniqueId)
            person->setRole(named ? role : nullptr);
    }
    save();
    reload();
    return true;
}

QString WABProjectStepResources::previewPath(const QModelIndex &row) const
{
    const Leaf *leaf = leafAt(row);
    if (!leaf)
        return {};
    QString path;
    if (leaf->type == WABResourceTypeFile && !isAddress(leaf->uniqueId)) {
        path = leaf->uniqueId;
    } else if (leaf->type & WABResourceTypeCommunication) {
        // A message the communication store keeps as a file of its own.
        const WABProjectResourceKind *kind = WABProjectResourceKindForCode(leaf->type);
        ManagedObjectContext *context = m_stores.recordContext ? m_stores.recordContext(Communications) : nullptr;
        const auto *record
            = qobject_cast<WCMKCoreRecord *>(kind ? recordWithUniqueId(context, kind->recordEntity, leaf->uniqueId) : nullptr);
        const QUrl url = record && record->isQuickLookable() ? record->quickLookURL() : QUrl();
        if (url.isLocalFile())
            path = url.toLocalFile();
    }
    if (path.isEmpty())
        return {};
    const QFileInfo file(path);
    return file.isFile() ? file.absoluteFilePath() : QString();
}

bool WABProjectStepResources::openLeaf(const QModelIndex &row, QWidget *parent)
{
    const Leaf *leaf = leafAt(row);
    if (!leaf)
        return false;
    const Group group = groupForType(leaf->type);
    if (group != Files) {
        if (leaf->missing)
            return false;
        return m_recordOpener ? m_recordOpener(group, *leaf) : openRecord(group, *leaf);
    }
    if (isAddress(leaf->uniqueId)) {
        return WABProjectWebAddress::open(leaf->uniqueId, parent, m_urlOpener);
    }
    // A document opens with its application; a missing file, an executable
    // or a desktop entry does nothing.
    if (!FileActions::isOpenableDocument(leaf->uniqueId))
        return false;
    return m_fileOpener ? m_fileOpener(leaf->uniqueId) : FileActions::openFile(leaf->uniqueId);
}

bool WABProjectStepResources::openRecord(Group group, const Leaf &leaf) const
{
    // The live record, each in its own window; one that its store no longer
    // has opens nothing.
    if (group == Contacts) {
        if (!m_stores.contact || !m_stores.contact(leaf.uniqueId))
            return false;
        return WABServices::send(QStringLiteral("WABContactLocalWindowController"), "openInSeparateWindowWithContactId",
                                 Q_ARG(QString, leaf.uniqueId));
    }
    const WABProjectResourceKind *kind = WABProjectResourceKindForCode(leaf.type);
    ManagedObjectContext *context = m_stores.recordContext ? m_stores.recordContext(group) : nullptr;
    ManagedObject *record = kind ? recordWithUniqueId(context, kind->recordEntity, leaf.uniqueId) : nullptr;
    if (!record)
        return false;
    switch (group) {
    case Tasks:
        return WABServices::send(QStringLiteral("WABTaskLocalWindowController"), "openInSeparateWindowWithTask",
                                 Q_ARG(QObject *, record));
    case Events:
        return WABServices::send(QStringLiteral("WABEventLocalWindowController"), "openInSeparateWindowWithEvent",
                                 Q_ARG(QObject *, record));
    case Communications: {
        QList<QObject *> windows;
        return WABServices::send(QStringLiteral("WABComCenterWindowController"), "openInSeparateWindow",
                                 Q_RETURN_ARG(QList<QObject *>, windows), Q_ARG(QList<QObject *>, QList<QObject *>{record}));
    }
    default:
        // No documents store is part of the program.
        return false;
    }
}
