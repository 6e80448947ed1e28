// The commands of the shared contacts browser (controller actions).

#include "WABContactSharingWindowController.h"
#include "WABRDVArtwork.h"
#include "WABRDVBrowser.h"
#include "WABRDVBrowserRules.h"
#include "WABRDVController.h"
#include "WABRDVGroupController.h"
#include "WABRDVTransfer.h"

#include "WABContactKeynote.h"
#include "WTKWindowAdditions.h"

#include "WABSHDetailsViewController.h"
#include "WABCategoryPanelController.h"
#include "WABExportPanel.h"
#include "WCKContactExport.h"
#include "WABKContactPrintController.h"
#include "WABKExternalActions.h"
#include "WCKGlobals.h"
#include "WCKRemoteAddressBook.h"
#include "WCKRemotePerson.h"
#include "WCKVCardReader.h"
#include "WABRDVStrings.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/KeyValueCoding.h"
#include "platform/foundation/Log.h"
#include "platform/ui/MenuMnemonics.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Alert.h"
#include "platform/ui/PasteboardTypes.h"
#include "platform/ui/ResponderChain.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

using namespace platform;

namespace {

using platform::defaults;

QList<WCKRemotePersonPtr> remotePersons(const QList<WCKPersonPtr> &people)
{
    QList<WCKRemotePersonPtr> remote;
    for (const WCKPersonPtr &person : people)
        if (auto one = std::dynamic_pointer_cast<WCKRemotePerson>(person))
            remote << one;
    return remote;
}

// Puts a value back as it was (none: removed).
void restoreValue(WCKRemotePerson &person, const QString &property, const QVariant &value)
{
    if (value.isValid())
        person.setValueForProperty(value, property);
    else
        person.removeValueForProperty(property);
}

} // namespace

void WABRDVController::addContact(QObject *)
{
    const WABRDVPeerMetadataPtr peer = browser()->shownPeer();
    if (!peer || !peer->remoteAddressBook() || !peer->remoteAddressBookIsEditable()) {
        QApplication::beep();
        return;
    }
    // The new contact's card comes up in the middle of the screen.
    if (WABContactKeynote *card = windowController()->editContact(WCKRemotePerson::create(peer->remoteAddressBook())))
        WTKWindowAdditions::reallyCenter(card->window());
}

void WABRDVController::delete_(QObject *)
{
    const WABRDVPeerMetadataPtr peer = browser()->shownPeer();
    if (!peer || !peer->remoteAddressBookIsEditable())
        return;
    const QList<WCKRemotePersonPtr> selected = remotePersons(browser()->selectedObjects());
    if (selected.isEmpty())
        return;
    // The contacts live in another user's book: nothing goes without asking.
    platform::AlertRequest question;
    question.messageText = selected.size() == 1
        ? rdvString("Do you really want to delete the selected contact from \"%1\"?").arg(WABSHController::peerName(peer))
        : rdvString("Do you really want to delete the %1 selected contacts from \"%2\"?").arg(selected.size()).arg(WABSHController::peerName(peer));
    question.informativeText = rdvString("The contacts are deleted in the address book of their owner.");
    question.buttons = {rdvString("Delete"), rdvString("Cancel")};
    if (platform::Alert::run(question, browser()->displayView()).button != 0)
        return;
    WABRDVModification modification(WABRDVModification().uniqueId(), sharingPeer()->uniqueId());
    QStringList ids;
    for (const WCKRemotePersonPtr &person : selected)
        ids << person->uniqueId();
    modification.setDeletedIds(ids, {});
    if (peer->isSharing() && sharingPeer()->modifyPeerWithPeerMetadatas(peer, modification))
        return;
    platform::log(QStringLiteral("WABRDVController, delete: the selected contacts can not be delete from any peer because their attached peer is unknown!"));
    platform::AlertRequest failed;
    failed.messageText = rdvString("The contacts could not be deleted.");
    failed.informativeText = rdvString("Their owner no longer shares its contacts.");
    platform::Alert::show(failed, nullptr);
}

void WABRDVController::copyContact(QObject *)
{
    const QList<WCKPersonPtr> selected = browser()->selectedObjects();
    if (selected.isEmpty())
        return;
    QList<WCKPersonPtr> copies;
    for (const WCKPersonPtr &person : selected)
        copies << WABRDVTransfer::localCopy(*person, true);
    QObject *book = platform::ClassRegistry::sharedInstance(QStringLiteral("WABAddressBookController"));
    if (!book)
        return;
    // The contacts module's import: namesakes are asked about first and
    // nothing is added before the user confirms.
    QList<WCKPersonPtr> added;
    QMetaObject::invokeMethod(book, "addContacts", Qt::DirectConnection, Q_RETURN_ARG(QList<WCKPersonPtr>, added),
        Q_ARG(QList<WCKPersonPtr>, copies));
}

void WABRDVController::doubleActionActivated()
{
    switch (WABRDVBrowserRules::doubleAction(defaults().objectForKey(QStringLiteral("ContactDoubleActionIndex")))) {
    case WABRDVBrowserRules::DoubleAction::Edit:
        edit(nullptr);
        break;
    case WABRDVBrowserRules::DoubleAction::Open:
        openInSeparateWindow(nullptr);
        break;
    case WABRDVBrowserRules::DoubleAction::QuickEdit:
        quickEdit(nullptr);
        break;
    case WABRDVBrowserRules::DoubleAction::None:
        break;
    }
}

void WABRDVController::edit(QObject *)
{
    const WABRDVPeerMetadataPtr peer = browser()->shownPeer();
    if (!peer || !peer->remoteAddressBookIsEditable()) {
        openInSeparateWindow(nullptr);
        return;
    }
    windowController()->editContacts(browser()->selectedObjects());
}

void WABRDVController::openInSeparateWindow(QObject *)
{
    const WABRDVPeerMetadataPtr peer = browser()->shownPeer();
    windowController()->openContacts(browser()->selectedObjects(), peer && peer->remoteAddressBookIsEditable());
}

void WABRDVController::quickEdit(QObject *)
{
    WABSHDetailsViewController *details = browser()->detailsViewController();
    if (!details || !browser()->detailsViewIsDisplayed() || browser()->selectedObjects().size() != 1) {
        QApplication::beep();
        return;
    }
    if (!details->owner())
        details->displayOwners(browser()->selectedObjects());
    details->quickEdit();
}

// ---- phone, fax, mail ------------------------------------------------------------

namespace {

// The phone and fax controllers are plug-ins of their own, reached by name;
// without them these commands do nothing.
bool sendToNamed(const char *className, const char *method, const QVariant &argument)
{
    QObject *target = platform::ClassRegistry::sharedInstance(QString::fromLatin1(className));
    return target && QMetaObject::invokeMethod(target, method, Qt::DirectConnection, Q_ARG(QVariant, argument));
}

WCKPersonPtr onlySelected(WABRDVBrowser *browser)
{
    const QList<WCKPersonPtr> selected = browser->selectedObjects();
    return selected.size() == 1 ? selected.first() : nullptr;
}

} // namespace

bool WABRDVController::dial(QObject *)
{
    const WCKPersonPtr person = onlySelected(browser());
    return WABKExternalActions::dialContact(person);
}

bool WABRDVController::fax(QObject *)
{
    const WCKPersonPtr person = onlySelected(browser());
    return person && sendToNamed("WABFaxController", "fax", QVariant::fromValue(person));
}

bool WABRDVController::largeTypeActivated(QObject *)
{
    const WCKPersonPtr person = onlySelected(browser());
    const QString number = person ? WABRDVTransfer::primaryPhoneNumber(*person) : QString();
    // The program's phone controller shows no numbers: the contacts
    // module's big-type window does, as for the contact lists.
    return WABKExternalActions::showNumberInLargeType(number);
}

bool WABRDVController::sendMailTo(QObject *sender)
{
    return sendMailToContacts(sender, browser()->selectedObjects());
}

bool WABRDVController::sendMailToContacts(QObject *sender, const QList<WCKPersonPtr> &people)
{
    auto *item = qobject_cast<QAction *>(sender);
    // The submenu's own item stands for the menu, not for a message.
    if (auto *menu = item ? qobject_cast<QMenu *>(item->parent()) : nullptr; menu && platform::withoutMnemonic(item->text()) == platform::withoutMnemonic(menu->title()))
        return false;
    if (people.isEmpty())
        return false;
    QStringList addresses;
    for (const WCKPersonPtr &person : people)
        if (const QString address = WABRDVTransfer::primaryEmail(*person); !address.isEmpty())
            addresses << address;
    QObject *chosen = item ? item->data().value<QObject *>() : nullptr;
    if (chosen) {
        WABKExternalActions::TemplateMail mail;
        mail.addresses = addresses;
        mail.templateUniqueId = platform::valueForKey(QVariant::fromValue(chosen), QStringLiteral("uniqueId")).toString();
        return WABKExternalActions::sendTemplateMail(mail);
    }
    return WABKExternalActions::sendMail(addresses, defaults().integerForKey(QStringLiteral("MailActionIndex")) == 1);
}

QObject *WABRDVController::print(QObject *)
{
    QList<WCKPersonPtr> people = browser()->selectedObjects();
    if (people.isEmpty())
        people = browser()->displayedContacts();
    // The print templates are the program's; without them the window still
    // previews and prints, with no template to choose.
    QObject *templates = platform::ClassRegistry::sharedInstance(QStringLiteral("WABContactPrintModel"));
    auto *window = new WABKContactPrintController(people, templates);
    // Each print has a window of its own; it goes when cancelled or closed.
    window->setParent(this);
    window->showWindow();
    return window;
}

// ---- export and copy -------------------------------------------------------------

void WABRDVController::resetSearch()
{
    if (QObject *shell = platform::ClassRegistry::sharedInstance(QStringLiteral("WABController")))
        QMetaObject::invokeMethod(shell, "resetSearch", Qt::DirectConnection);
    // Without the main window (or while it shows another source) the
    // browser's own search goes too.
    if (!browser()->searchOfShownEntry().isEmpty())
        browser()->search(QString());
}

QList<WCKPersonPtr> WABRDVController::contactsForExport(int context, const QString &extension)
{
    switch (context) {
    case 0:
        return browser()->selectedObjects();
    case 1:
        // The whole entry, its search cleared.
        resetSearch();
        return browser()->displayedContacts();
    case 2:
        // A vCard file of the whole book clears the search as well; the
        // text exports leave it alone.
        if (extension == QLatin1String("vcf"))
            resetSearch();
        return browser()->allSortedContacts();
    default:
        return {};
    }
}

bool WABRDVController::exportContacts(int context, const QString &extension, const QString &path)
{
    const QList<WCKPersonPtr> people = contactsForExport(context, extension);
    QString error;
    const WABRDVPeerMetadataPtr peer = browser()->shownPeer();
    if (WABRDVTransfer::writeExport(people, extension, path, peer ? peer->categoryController() : nullptr, &error))
        return true;
    platform::log(QStringLiteral("WABRDVController, exportContacts: error when writing file to path:%1 error:%2").arg(path, error));
    platform::AlertRequest failed;
    failed.messageText = rdvString("The contacts could not be exported.");
    failed.informativeText = error;
    platform::Alert::show(failed, nullptr);
    return false;
}

WABExportPanel *WABRDVController::runExportPanel(int context, const QString &fileName, QWidget *parent)
{
    auto *panel = new WABExportPanel(parent ? parent : browser()->displayView());
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setAcceptMode(QFileDialog::AcceptSave);
    panel->setDirectory(QDir::homePath());
    panel->selectFile(fileName);
    QStringList types, names;
    for (const WABRDVTransfer::ExportType &type : WABRDVTransfer::exportTypes(context == 2)) {
        types << type.extension;
        names << type.name;
    }
    panel->setAvailableTypes(types, names);
    // Exports of a whole book or group say which formats keep the most.
    if (context != 0)
        panel->setMessage(rdvString("We encourage you to export as vCard or Tabulated Text (tsv).\n"
                                    "Comma Separated Text (csv) is a fragile format."));
    panel->setRequiredFileType(QStringLiteral("vcf"));
    connect(panel, &QFileDialog::fileSelected, this, [this, panel, context](const QString &path) {
        exportContacts(context, panel->requiredFileType(), path);
    });
    connect(panel, &QDialog::finished, panel, [panel] { panel->cleanAccessoryView(); });
    panel->open();
    return panel;
}

void WABRDVController::export_(QObject *)
{
    if (!browser()->selectedObjects().isEmpty())
        runExportPanel(0);
}

void WABRDVController::exportAll(QObject *)
{
    runExportPanel(2);
}

void WABRDVController::exportGroup(QObject *sender)
{
    m_groupController->exportGroup(sender);
}

QMimeData *WABRDVController::copyMimeData(const QList<WCKPersonPtr> &people) const
{
    auto *data = new QMimeData;
    const QString cards = WCKContactExport::vCardText(people, WCKContactExport::exportNotes());
    data->setData(platform::mimeTypeForPasteboardType(QStringLiteral("Apple VCard pasteboard type")), cards.toUtf8());
    data->setText(WCKContactExport::clipboardString(people));
    return data;
}

void WABRDVController::copy(QObject *)
{
    const QList<WCKPersonPtr> selected = browser()->selectedObjects();
    if (!selected.isEmpty())
        QGuiApplication::clipboard()->setMimeData(copyMimeData(selected));
}

QMimeData *WABRDVController::dragMimeData(const QList<WCKPersonPtr> &people)
{
    m_draggedContacts.clear();
    for (const WCKPersonPtr &person : people)
        m_draggedContacts << WABRDVTransfer::localCopy(*person, false);
    auto *data = new QMimeData;
    data->setData(QStringLiteral("application/x-WABRDVUIDPerson"), QByteArrayLiteral("WABRDVController"));
    // The contacts module reads our dragged contacts only from a drag it
    // knows was started in this process; it marks that itself.
    if (QObject *book = platform::ClassRegistry::sharedInstance(QStringLiteral("WABAddressBookController")))
        QMetaObject::invokeMethod(book, "markContactDrag", Qt::DirectConnection, Q_ARG(QMimeData *, data));
    const QStringList paths = WABRDVTransfer::writeDragFiles(people, defaults().integerForKey(QStringLiteral("DesktopSingleFile")) != 0,
        defaults().boolForKey(QStringLiteral("ExportNotes")));
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    return data;
}

// ---- labels and kinds --------------------------------------------------------------

int WABRDVController::sendChangedContacts(const std::function<void(WCKRemotePerson &)> &change,
    const std::function<void(WCKRemotePerson &)> &restore)
{
    int sent = 0;
    for (const WCKRemotePersonPtr &person : remotePersons(browser()->selectedObjects()))
        if (sendChangedContact(*person, change, restore))
            ++sent;
    browser()->resort();
    return sent;
}

bool WABRDVController::sendChangedContact(WCKRemotePerson &person, const std::function<void(WCKRemotePerson &)> &change,
    const std::function<void(WCKRemotePerson &)> &restore)
{
    if (!shouldEditDocument(&person))
        return false;
    // Shown at once; put back when the owner cannot be reached.
    change(person);
    willEditDocument(&person);
    if (saveDocument(person))
        return true;
    restore(person);
    return false;
}

std::shared_ptr<WABRDVCategoryController> WABRDVController::categoryControllerForContact(const WCKRemotePerson *person) const
{
    const WABRDVPeerMetadataPtr peer = peerMetadataForContact(person);
    return peer ? peer->categoryController() : nullptr;
}

bool WABRDVController::markContactWithCategory(WCKRemotePerson &person, const QString &categoryId)
{
    const auto categories = categoryControllerForContact(&person);
    if (!categories || categories->categoryForUniqueId(categoryId)->uniqueId() != categoryId)
        return false;
    const QVariant previous = person.valueForProperty(kWCKLabelProperty);
    const bool sent = sendChangedContact(
        person, [&](WCKRemotePerson &shown) { shown.setPrimaryCategoryId(categoryId); },
        [&](WCKRemotePerson &shown) { restoreValue(shown, kWCKLabelProperty, previous); });
    if (sent && m_browser)
        m_browser->resort();
    return sent;
}

int WABRDVController::markContactsWithCategory(const QString &categoryId)
{
    const WABRDVPeerMetadataPtr peer = browser()->shownPeer();
    const auto categories = peer ? peer->categoryController() : nullptr;
    if (!categories || categories->categoryForUniqueId(categoryId)->uniqueId() != categoryId)
        return 0;
    // The whole label list comes back, not only its first entry.
    QHash<QString, QVariant> previous;
    const int sent = sendChangedContacts(
        [&](WCKRemotePerson &person) {
            previous.insert(person.uniqueId(), person.valueForProperty(kWCKLabelProperty));
            person.setPrimaryCategoryId(categoryId);
        },
        [&](WCKRemotePerson &person) { restoreValue(person, kWCKLabelProperty, previous.value(person.uniqueId())); });
    browser()->peerDidChange(peer);
    // The categories window follows the table (which it shows nothing of:
    // a peer's categories are not the program's).
    if (WABCategoryPanelController *panel = WABCategoryPanelController::sharedInstance())
        panel->reloadWithSelectedObjectsFromResponder(browser()->tableView());
    return sent;
}

int WABRDVController::showSelectedAs(int kind)
{
    QHash<QString, QVariant> previous;
    return sendChangedContacts(
        [&](WCKRemotePerson &person) {
            const QVariant flags = person.valueForProperty(kABPersonFlags);
            previous.insert(person.uniqueId(), flags);
            person.setValueForProperty((flags.toLongLong() & ~qint64(7)) | kind, kABPersonFlags);
        },
        [&](WCKRemotePerson &person) { restoreValue(person, kABPersonFlags, previous.value(person.uniqueId())); });
}

void WABRDVController::markContactWithLabelActivated(QObject *sender)
{
    if (auto *item = qobject_cast<QAction *>(sender))
        markContactsWithCategory(item->data().toString());
}

void WABRDVController::showAsPerson(QObject *)
{
    showSelectedAs(0);
}

void WABRDVController::showAsEnterprise(QObject *)
{
    showSelectedAs(1);
}

void WABRDVController::fillCategoryMenu(QMenu *menu)
{
    menu->clear();
    const WABRDVPeerMetadataPtr peer = browser()->shownPeer();
    const auto categories = peer ? peer->categoryController() : nullptr;
    if (!categories)
        return;
    // The peer's list as it stands: "No Category" first, the others by name;
    // each item with the category's picture.
    for (const WABCategorySharedPtr &category : categories->categories()) {
        QAction *item = menu->addAction(QIcon(QPixmap::fromImage(category->image())), category->name());
        item->setData(category->uniqueId());
        connect(item, &QAction::triggered, this, [this, item] { markContactWithLabelActivated(item); });
    }
}

// ---- availability --------------------------------------------------------------------

WABRDVMenuRules::ItemState WABRDVController::validateAction(const QString &action, const QString &categoryId, int tag)
{
    WABRDVMenuRules::State state;
    const WABRDVPeerMetadataPtr peer = browser()->shownPeer();
    const auto categories = peer ? peer->categoryController() : nullptr;
    state.editable = peer && peer->remoteAddressBookIsEditable();
    state.detailsPaneDisplayed = browser()->detailsViewIsDisplayed();
    state.shownNodeSelected = !selectedNode() || selectedNode() == browser()->shownNode();
    if (categories)
        for (const WABCategorySharedPtr &category : categories->categories())
            state.peerCategoryIds.insert(category->uniqueId());
    for (const WCKPersonPtr &person : browser()->selectedObjects()) {
        WABRDVMenuRules::Contact contact;
        contact.hasPhone = !WABRDVTransfer::primaryPhoneNumber(*person).isEmpty();
        contact.hasEmail = !WABRDVTransfer::primaryEmail(*person).isEmpty();
        contact.kind = int(person->valueForProperty(kABPersonFlags).toLongLong() & 7);
        contact.rating = person->valueForProperty(kWCKRatingProperty).toInt();
        if (categories) {
            // Every label of the contact ticks its item; one without any
            // label is of "No Category".
            const QSet<QString> labels = person->categoryIds();
            for (const QString &id : labels.isEmpty() ? QSet<QString>{QString()} : labels)
                contact.categoryIds.insert(categories->categoryForUniqueId(id)->uniqueId());
        }
        state.selection << contact;
    }
    return WABRDVMenuRules::validate(action, state, categoryId, tag);
}

bool WABRDVController::validateMenuItem(QAction *item)
{
    // The browser's own items name their action; the menu bar's items (the
    // contacts module asks here while a peer is shown) carry their selector.
    QString action = item->property("action").toString();
    if (action.isEmpty())
        action = QString::fromLatin1(platform::ResponderChain::selectorOfAction(item));
    WABRDVMenuRules::ItemState answer = validateAction(action, item->data().toString(), item->property("tag").toInt());
    answer.enabled = answer.enabled && platform::ResponderChain::hasRequiredClass(item);
    item->setEnabled(answer.enabled);
    if (item->isCheckable())
        item->setChecked(answer.checked);
    return answer.enabled;
}

// ---- drops ------------------------------------------------------------------------

namespace {

// The vCard files of a drop (local files named .vcf or .vcard).
QStringList droppedVCardFiles(const QMimeData *data)
{
    QStringList files;
    for (const QUrl &url : data->urls()) {
        const QString path = url.isLocalFile() ? url.toLocalFile() : QString();
        if (path.endsWith(QLatin1String(".vcf"), Qt::CaseInsensitive) || path.endsWith(QLatin1String(".vcard"), Qt::CaseInsensitive))
            files << path;
    }
    return files;
}

bool carriesVCardText(const QMimeData *data)
{
    return data->hasFormat(QStringLiteral("text/vcard"))
        || data->hasFormat(platform::mimeTypeForPasteboardType(QStringLiteral("Apple VCard pasteboard type")));
}

} // namespace

bool WABRDVController::validateTableDrop(const QMimeData *data) const
{
    // Contacts of a contact list (ours included: they are in the table
    // already) are not taken here.
    if (!data || data->hasFormat(QStringLiteral("application/x-WABUIDPerson"))
        || data->hasFormat(QStringLiteral("application/x-WABRDVUIDPerson")))
        return false;
    const WABRDVPeerMetadataPtr peer = m_browser ? m_browser->shownPeer() : nullptr;
    if (!peer || !peer->remoteAddressBook() || !peer->remoteAddressBookIsEditable())
        return false;
    return carriesVCardText(data) || !droppedVCardFiles(data).isEmpty();
}

int WABRDVController::acceptTableDrop(const QMimeData *data)
{
    if (!validateTableDrop(data))
        return 0;
    QList<WCKPersonPtr> cards;
    const QStringList files = droppedVCardFiles(data);
    for (const QString &path : files)
        cards += WCKVCardReader::peopleFromVCardFile(path);
    if (files.isEmpty())
        cards = WCKVCardReader::peopleFromMimeData(data);
    return sendNewContacts(browser()->shownPeer(), cards, browser()->shownGroup());
}

int WABRDVController::sendNewContacts(const WABRDVPeerMetadataPtr &peer, const QList<WCKPersonPtr> &people,
    const WCKRemoteGroupPtr &joinedGroup)
{
    int sent = 0;
    for (const WCKPersonPtr &local : people) {
        WCKRemotePersonPtr remote = local ? WCKRemotePerson::personFromDictionary(local->dictionaryRepresentation()) : nullptr;
        if (!remote)
            continue;
        remote->setAttachedRemoteAB(peer->remoteAddressBook());
        if (!shouldEditDocument(remote.get()))
            continue;
        willEditDocument(remote.get());
        if (saveDocument(*remote, joinedGroup))
            ++sent;
    }
    return sent;
}

bool WABRDVController::validateNodeDrop(const WFKNodePtr &node, const QMimeData *data) const
{
    const WABRDVPeerMetadataPtr peer = rdvMetadata(sharingPeer()->peerMetadatasForUniqueId(
        node ? node->nodeData().toMap().value(QStringLiteral("UID")).toString() : QString()));
    return peer && peer->remoteAddressBook() && peer->remoteAddressBookIsEditable()
        && data->hasFormat(QStringLiteral("application/x-WABUIDPerson"));
}

int WABRDVController::acceptNodeDrop(const WFKNodePtr &node, const QMimeData *data, const QList<WCKPersonPtr> &dragged)
{
    if (!validateNodeDrop(node, data))
        return 0;
    const WABRDVPeerMetadataPtr peer = rdvMetadata(sharingPeer()->peerMetadatasForUniqueId(
        node->nodeData().toMap().value(QStringLiteral("UID")).toString()));
    return sendNewContacts(peer, dragged);
}

bool WABRDVController::outlineViewValidateDrop(QMimeData *data, WFKNodePtr node, int) const
{
    return data && validateNodeDrop(node, data);
}

bool WABRDVController::outlineViewAcceptDrop(QMimeData *data, WFKNodePtr node, int)
{
    if (!data || !data->hasFormat(QStringLiteral("application/x-WABUIDPerson")))
        return false;
    QList<WCKPersonPtr> dragged;
    if (QObject *book = platform::ClassRegistry::sharedInstance(QStringLiteral("WABAddressBookController")))
        QMetaObject::invokeMethod(book, "contactsOfContactDrag", Qt::DirectConnection,
            Q_RETURN_ARG(QList<WCKPersonPtr>, dragged), Q_ARG(QMimeData *, data));
    // Taken only when at least one contact went to the peer: a drop that
    // sent nothing is not reported as done.
    return acceptNodeDrop(node, data, dragged) > 0;
}
