// Dragging contacts out of the list and dropping contacts, vCard text and
// vCard files on the list and on the nodes of the contacts outlines.
//
// A drag names the list holding its contacts by class name. That name is
// trusted only on a drag started in this process (it carries this process's
// token) and only for the lists of a closed table: a drag from elsewhere
// cannot make a drop read another object's contacts.

#include "WABAddressBookController.h"

#include "WABAddressBookGroupController.h"
#include "WCKContactExport.h"
#include "WABGroupLookup.h"
#include "WABGroupTree.h"
#include "WABSmartGroup.h"

#include "WABKEnterpriseGroupStore.h"
#include "WCKAddressBook.h"
#include "WCKGroup.h"
#include "WCKOrganizationGroup.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"
#include "platform/ui/Alert.h"
#include "platform/ui/PasteboardTypes.h"
#include "platform/foundation/Log.h"
#include "Pelmora/Controllers/WABStringTables.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QUrl>
#include <QUuid>

namespace {

QString mime(const char *type) { return QStringLiteral("application/x-") + QString::fromLatin1(type); }

const QString originMime = QStringLiteral("application/x-pelmora-drag-origin");

// The drag types of contact lists and the one class each may name.
struct PersonType
{
    const char *type;
    const char *className;
};
constexpr PersonType personTypes[] = {
    {"WABUIDPerson", "WABAddressBookController"},
    {"WABRDVUIDPerson", "WABRDVController"},
    {"WABPJUIDPerson", "WABPJController"},
};

const QByteArray &processToken()
{
    static const QByteArray token = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    return token;
}

bool fromThisProcess(const QMimeData *data) { return data && data->data(originMime) == processToken(); }

bool hasPersonType(const QMimeData *data)
{
    for (const PersonType &entry : personTypes)
        if (data->hasFormat(mime(entry.type)))
            return true;
    return false;
}

QStringList vCardFiles(const QMimeData *data)
{
    QStringList out;
    for (const QString &path : platform::decodePasteboardFilenames(data)) {
        const QString suffix = QFileInfo(path).suffix();
        if (suffix == QLatin1String("vcf") || suffix == QLatin1String("vcard"))
            out << path;
    }
    return out;
}

bool fromContactTable(const QMimeData *data)
{
    return fromThisProcess(data) && data->data(mime("WABUIDPerson")) == "WABAddressBookController";
}

} // namespace

void WABAddressBookController::markDragOrigin(QMimeData &data) { data.setData(originMime, processToken()); }

QString WABAddressBookController::dragFolder()
{
    // Dragged vCards are written in the program's private temporary folder (0700, ours, never a link):
    // a folder of its own under the shared /tmp would let other users read the cards or plant links
    // where they are written. Empty when that folder cannot be had; the drag then carries no files.
    const QString base = platform::paths::privateTemporaryFolder();
    if (base.isEmpty())
        return {};
    const QString folder = base + QStringLiteral("/Pelmora");
    return QDir().mkpath(folder) ? folder : QString();
}

void WABAddressBookController::writeGroupDragFile(const WFKNodePtr &node, QMimeData &data)
{
    WCKAddressBook *store = WCKAddressBook::sharedAddressBook();
    if (!store || !node || !WABAddressBookGroupController::isGroupNode(node))
        return;
    const auto group = std::dynamic_pointer_cast<WCKGroup>(store->recordForUniqueId(WABGroupTree::uidOf(*node)));
    const QString folder = dragFolder();
    if (!group || group->members().isEmpty() || folder.isEmpty())
        return;
    const QString path = QDir(folder).filePath(QStringLiteral("vcards.vcf"));
    if (WCKContactExport::writeExport(group->members(), QStringLiteral("vcf"), path))
        data.setUrls({QUrl::fromLocalFile(path)});
}

std::unique_ptr<QMimeData> WABAddressBookController::writeContactDrag(const QList<WCKPersonPtr> &people,
                                                                      const QString &folder, bool oneFile)
{
    m_draggedContacts = people;
    const bool notes = WCKContactExport::exportNotes();
    auto data = WCKContactExport::mimeDataForPeople(people, notes);
    QList<QUrl> urls;
    const QStringList written = WCKContactExport::writeDragFiles(people, oneFile, folder, notes);
    for (const QString &path : written)
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    reportUnwrittenDragFiles(people, oneFile, folder, written);
    data->setData(mime("WABUIDPerson"), "WABAddressBookController");
    markDragOrigin(*data);
    return data;
}

void WABAddressBookController::reportUnwrittenDragFiles(const QList<WCKPersonPtr> &people, bool oneFile,
                                                        const QString &folder, const QStringList &written)
{
    QStringList failed;
    const QString where = folder.isEmpty() ? QStringLiteral("(no temporary folder)") : folder;
    for (const QString &name : WCKContactExport::dragFileNames(people, oneFile)) {
        const QString path = QDir(where).filePath(name);
        if (!written.contains(path))
            failed << path;
    }
    if (failed.isEmpty())
        return;
    for (const QString &path : failed)
        platform::log(QStringLiteral("writeCachedVcardFiles: - error when writing file to path:%1 error:%2")
                          .arg(path, QStringLiteral("cannot write the file")));
    // Said once the drag has started, in a sheet that does not hold it up:
    // the drag still carries the contacts and the files that were written.
    platform::AlertRequest request;
    request.style = platform::AlertRequest::Style::Warning;
    request.messageText = abString("The vCard files of the dragged contacts could not all be written");
    request.informativeText = failed.join(QLatin1Char('\n'));
    QPointer<QWidget> window = m_tableView ? m_tableView->window() : nullptr;
    QMetaObject::invokeMethod(this, [request, window] { platform::Alert::show(request, window); }, Qt::QueuedConnection);
}

QList<WCKPersonPtr> WABAddressBookController::contactsOfDrag(const QMimeData *data) const
{
    if (!fromThisProcess(data))
        return {};
    for (const PersonType &entry : personTypes) {
        if (!data->hasFormat(mime(entry.type)))
            continue;
        if (data->data(mime(entry.type)) != entry.className)
            return {};
        if (qstrcmp(entry.className, "WABAddressBookController") == 0)
            return m_draggedContacts;
        QObject *source = platform::ClassRegistry::sharedInstance(QString::fromLatin1(entry.className));
        QList<WCKPersonPtr> people;
        if (source)
            QMetaObject::invokeMethod(source, "draggedContacts", Qt::DirectConnection,
                                      Q_RETURN_ARG(QList<WCKPersonPtr>, people));
        return people;
    }
    return {};
}

WABAddressBookController::DropOperation WABAddressBookController::validateNodeDrop(const QMimeData *data,
                                                                                   const WFKNodePtr &node,
                                                                                   int childIndex,
                                                                                   bool commandHeld) const
{
    if (!data || data->hasFormat(mime("WCIPODAUTOMATISM")))
        return DropNone;
    if (data->hasFormat(mime("WABUIDGroup"))) {
        if (!fromThisProcess(data))
            return DropNone;
        const auto operation = m_groupController->validateGroupDrop(node, childIndex);
        return operation == WABAddressBookGroupController::DropMove  ? DropMove
            : operation == WABAddressBookGroupController::DropNone ? DropNone
                                                                    : DropCopy;
    }
    if (childIndex != -1 || !node)
        return DropNone;
    if (node == m_pluginNode)
        return data->hasFormat(mime("WABPJUIDPerson")) || data->hasFormat(mime("WABRDVUIDPerson")) ? DropCopy : DropNone;
    const WABAddressBookGroupController &groups = *m_groupController;
    if (node == groups.ABNode())
        return DropMove;
    if (node == groups.importNode() || WABGroupTree::uidOf(*node) == WABGroupTree::importGroupUid
        || std::dynamic_pointer_cast<WABSmartGroup>(node))
        return DropNone;
    if (!hasPersonType(data))
        return vCardFiles(data).isEmpty() ? DropNone : DropCopy;
    if (!fromContactTable(data))
        return DropCopy;
    const WFKNodePtr shown = groups.selectedGroupNode();
    if (!shown || shown == groups.ABNode() || shown == groups.importNode() || std::dynamic_pointer_cast<WABSmartGroup>(shown))
        return DropCopy;
    return commandHeld ? DropMove : DropCopy;
}

bool WABAddressBookController::acceptNodeDrop(const QMimeData *data, const WFKNodePtr &node, int childIndex,
                                              bool commandHeld)
{
    const DropOperation operation = validateNodeDrop(data, node, childIndex, commandHeld);
    if (operation == DropNone)
        return false;
    WABAddressBookGroupController &groups = *m_groupController;
    if (data->hasFormat(mime("WABUIDGroup")))
        return groups.acceptGroupDrop(QString::fromUtf8(data->data(mime("WABUIDGroup"))), node, childIndex);
    WCKAddressBook *store = WCKAddressBook::sharedAddressBook();
    if (!store)
        return false;
    const QList<WCKPersonPtr> people = contactsOfDrag(data);
    if (node == m_pluginNode) {
        // Another source's contacts come in as copies, through the duplicate
        // check and its sheet as every import does, once the drop has returned.
        QList<WCKPersonPtr> copies;
        for (const WCKPersonPtr &person : people)
            if (WCKPersonPtr copy = person ? WCKPerson::personFromWCKPerson(*person) : nullptr)
                copies << copy;
        QMetaObject::invokeMethod(this, [this, copies] { addContacts(copies); }, Qt::QueuedConnection);
        return true;
    }
    if (!hasPersonType(data)) {
        const QStringList files = vCardFiles(data);
        if (files.isEmpty())
            return false;
        groups.selectNode(node, true);
        Q_EMIT importFilesRequested(files);
        return true;
    }
    const WFKNodePtr shown = groups.selectedGroupNode();
    if (node == groups.ABNode()) {
        // Contacts dragged from a group onto All contacts leave that group.
        const WCKGroupPtr source = shown && shown != groups.ABNode() && WABAddressBookGroupController::isGroupNode(shown)
            ? groupForUid(WABGroupTree::uidOf(*shown))
            : nullptr;
        if (!source)
            return true;
        for (const WCKPersonPtr &person : people) {
            source->removeMember(*person);
            m_displayedContacts.removeAll(person);
        }
        saveAddressBook();
        groups.updateNumberOfMembersOfNode(shown);
        reloadViews();
        return true;
    }
    // Of the nodes without a uid only All contacts takes contacts (a section
    // title does not).
    if (!node->nodeData().toMap().contains(QStringLiteral("UID")))
        return false;
    const WCKGroupPtr target = groupForUid(WABGroupTree::uidOf(*node));
    // A move is what the drop said it is: the list's own contacts, with
    // Command, out of a group it shows (not a smart group, a category or
    // Last Import, whose lists no drop changes).
    const bool move = operation == DropMove;
    const WCKGroupPtr source = move ? groupForUid(WABGroupTree::uidOf(*shown)) : nullptr;
    QSet<QString> inStore;
    for (const WCKPersonPtr &person : store->people())
        inStore.insert(person->uniqueId());
    for (const WCKPersonPtr &person : people) {
        if (!inStore.contains(person->uniqueId()))
            store->addRecord(person);
        if (source) {
            source->removeMember(*person);
            m_displayedContacts.removeAll(person);
        }
        if (target)
            target->addMember(*person);
    }
    // An enterprise group copies its data onto the contacts dropped on it.
    if (target)
        if (WABKEnterpriseGroupStore *enterprise = WABKEnterpriseGroupStore::shared())
            if (WCKOrganizationGroup *organization = enterprise->entGroupWithGroupUid(target->uniqueId()))
                if (organization->updateContactsIfNecessary(people))
                    sortContactsByProperty(m_sortingProperty, m_sortingOrder);
    saveAddressBook();
    if (source)
        groups.updateNumberOfMembersOfNode(shown);
    if (target) {
        // The node shows the group as it stands now: its name too, which may
        // have changed since the node was made.
        if (QVariantMap *data = node->mutableDataMap()) {
            data->insert(QStringLiteral("Name"), target->displayName());
            data->insert(QStringLiteral("Tooltip"), target->displayName());
        }
        groups.updateNumberOfMembersOfNode(node);
    }
    updateContacts();
    reloadViews();
    return true;
}

namespace {

// Command on the Mac is Control here.
bool commandKeyHeld() { return QGuiApplication::keyboardModifiers() & Qt::ControlModifier; }

} // namespace

bool WABAddressBookController::outlineViewValidateDrop(QMimeData *data, WFKNodePtr node, int childIndex) const
{
    return validateNodeDrop(data, node, childIndex, commandKeyHeld()) != DropNone;
}

bool WABAddressBookController::outlineViewAcceptDrop(QMimeData *data, WFKNodePtr node, int childIndex)
{
    return acceptNodeDrop(data, node, childIndex, commandKeyHeld());
}

WABAddressBookController::DropOperation WABAddressBookController::validateListDrop(const QMimeData *data) const
{
    // The list's own rows, and a group of the outline (its vCard file names
    // cards the book already holds), are not imported again.
    if (!data || data->hasFormat(mime("WABUIDPerson")) || (data->hasFormat(mime("WABUIDGroup")) && fromThisProcess(data)))
        return DropNone;
    if (data->hasFormat(QStringLiteral("text/vcard")) || data->hasFormat(mime("Apple VCard pasteboard type")))
        return DropCopy;
    return vCardFiles(data).isEmpty() ? DropNone : DropCopy;
}

bool WABAddressBookController::acceptListDrop(const QMimeData *data)
{
    if (validateListDrop(data) == DropNone)
        return false;
    const QStringList files = vCardFiles(data);
    if (!files.isEmpty()) {
        Q_EMIT importFilesRequested(files);
        return true;
    }
    // Dropped vCard data is an import: the duplicate check asks first.
    const QList<WCKPersonPtr> cards = WCKContactExport::peopleFromMimeData(data);
    if (cards.isEmpty())
        return false;
    addContacts(cards);
    return true;
}
