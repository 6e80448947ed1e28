// Contacts into and out of the contact list: the Last Import of added
// copies, export files and the clipboard.

#include "WABAddressBookController.h"

#include "WABAddressBookGroupController.h"
#include "WABGroupOvDelegate.h"
#include "WCKContactExport.h"
#include "WABContactImportCheck.h"
#include "WABContactSorting.h"
#include "WABKPersonTextCache.h"
#include "WABContactTableView.h"

#include "WCKAddressBook.h"
#include "WCKGroup.h"
#include "WCKVCardReader.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Alert.h"

#include "WABEncodingOpenPanel.h"
#include "WABImportSupport.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QClipboard>
#include <QMimeData>

#include <algorithm>

QList<WCKPersonPtr> WABAddressBookController::importVCardFiles(const QStringList &paths)
{
    QList<WCKPersonPtr> cards;
    QStringList unread;
    QStringList cutShort;
    for (const QString &path : paths) {
        const WCKVCardReader::FileCards read = WCKVCardReader::readVCardFile(path, m_encodingNumber);
        const QString name = QStringLiteral("\u201c%1\u201d").arg(QFileInfo(path).fileName());
        if (read.error != WCKVCardReader::FileError::None) {
            platform::log(QStringLiteral("Error when importing file (%1) - error:%2").arg(path, WCKVCardReader::describe(read)));
            unread << name + QLatin1Char(' ') + WCKVCardReader::describe(read);
        }
        else if (read.people.isEmpty())
            unread << WABImportSupport::localized("%1 holds no complete vCard.", "ABStrings").arg(name);
        cutShort += WCKVCardReader::describeCutShort(read);
        cards += read.people;
    }
    if (!unread.isEmpty() || !cutShort.isEmpty()) {
        // A file that gives no card says why, and so does a card imported
        // without all of its values; the rest is imported. The title says
        // whether the other files gave cards, which the import then offers.
        platform::AlertRequest request;
        if (unread.isEmpty())
            request.messageText = WABImportSupport::localized("Some values could not be imported", "ABStrings");
        else if (cards.isEmpty())
            request.messageText = WABImportSupport::localized("No contact could be read", "ABStrings");
        else
            request.messageText = WABImportSupport::localized("Some files could not be read", "ABStrings");
        request.informativeText = (unread + cutShort).join(QLatin1Char('\n'));
        platform::Alert::show(request, m_tableView ? m_tableView->window() : nullptr);
    }
    return addContacts(cards);
}

void WABAddressBookController::import(QObject *)
{
    auto *panel = new WABEncodingOpenPanel(m_tableView ? m_tableView->window() : nullptr);
    panel->setFileMode(QFileDialog::ExistingFiles);
    panel->setDirectory(QDir::homePath());
    panel->setNameFilter(QStringLiteral("*.vcf *.vcard"));
    panel->createAccessoryView();
    panel->setAttribute(Qt::WA_DeleteOnClose);
    connect(panel, &QFileDialog::finished, this, [this, panel](int result) {
        if (result == QDialog::Accepted) {
            setEncodingNumber(panel->encodingNumber());
            const QStringList files = panel->selectedFiles();
            // Once the panel has left the window.
            QTimer::singleShot(0, this, [this, files] { importVCardFiles(files); });
        }
        panel->cleanAccessoryView();
    });
    panel->setWindowModality(Qt::WindowModal);
    panel->open();
}

QList<WCKPersonPtr> WABAddressBookController::addContacts(const QList<WCKPersonPtr> &people)
{
    QList<WCKPersonPtr> cards;
    for (const WCKPersonPtr &person : people)
        if (person)
            cards << person;
    // Nothing to add asks nothing.
    if (cards.isEmpty())
        return {};
    WCKAddressBook *store = WCKAddressBook::sharedAddressBook();
    const QList<QList<WCKPersonPtr>> matches =
        WABContactImportCheck::candidates(store ? store->people() : QList<WCKPersonPtr>(), cards);
    const int duplicates = int(std::count_if(matches.cbegin(), matches.cend(),
                                             [](const QList<WCKPersonPtr> &found) { return !found.isEmpty(); }));
    const WABContactImportCheck::Sheet sheet = WABContactImportCheck::sheet(int(cards.size()), duplicates);
    platform::AlertRequest request;
    request.messageText = sheet.title;
    request.informativeText = sheet.message;
    request.buttons = sheet.buttons;
    const platform::AlertAnswer answer = platform::Alert::run(request, m_tableView ? m_tableView->window() : nullptr);
    if (answer.button == WABContactImportCheck::AddAll) {
        const QList<WCKPersonPtr> added = addRecordToImportedGroup(cards);
        selectContacts(added);
        return added;
    }
    // The review adds what the user keeps when it ends.
    if (sheet.offersReview && answer.button == WABContactImportCheck::Review) {
        if (QObject *review = platform::ClassRegistry::sharedInstance(QStringLiteral("WABImportController")))
            QMetaObject::invokeMethod(review, "startReviewWithContacts", Qt::DirectConnection,
                                      Q_ARG(QList<WCKPersonPtr>, cards), Q_ARG(QList<QList<WCKPersonPtr>>, matches));
    }
    return {};
}

QList<WCKPersonPtr> WABAddressBookController::addRecordToImportedGroup(const QList<WCKPersonPtr> &people)
{
    WCKAddressBook *store = WCKAddressBook::sharedAddressBook();
    if (!store)
        return {};
    if (people.isEmpty()) {
        // An import that brought nothing: no new Last Import node, but one
        // shown now stands for this import and lists nobody.
        setImportArray({});
        if (const WFKNodePtr import = m_groupController->importNode())
            if (QVariantMap *data = import->mutableDataMap()) {
                data->insert(QStringLiteral("Number"), QStringLiteral("0"));
                m_groupController->outlineModel()->nodeChanged(import);
            }
        saveAddressBook();
        refillDisplayedForSelectedNode();
        reloadViews();
        updateContacts();
        return {};
    }
    const WFKNodePtr selected = m_groupController->selectedGroupNode();
    WCKGroupPtr target;
    if (WABAddressBookGroupController::isGroupNode(selected))
        target = std::dynamic_pointer_cast<WCKGroup>(store->recordForUniqueId(m_groupController->selectedGroupUID()));
    QList<WCKPersonPtr> copies;
    copies.reserve(people.size());
    for (const WCKPersonPtr &person : people)
        if (person)
            if (WCKPersonPtr copy = WCKPerson::personFromWCKPerson(*person))
                copies.append(std::move(copy));
    const QList<WCKPersonPtr> added = store->addPeople(copies);
    if (target)
        for (const WCKPersonPtr &person : added)
            target->addMember(*person);
    setImportArray(added);
    saveAddressBook();
    // The new cards merged into the sorted list, when it is the one the last
    // sort made and holds every other person of the store; else the store's
    // people sorted again.
    const QList<WCKPersonPtr> everyone = store->people();
    if (!comparisonFor(m_sortingProperty) || everyone.size() != m_allSortedContacts.size() + added.size()
        || !WABContactSorting::mergeIntoSorted(*m_texts, m_allSortedContacts, added, m_sortingProperty, m_sortingOrder)) {
        m_allSortedContacts = everyone;
        sortContactsByProperty(m_sortingProperty, m_sortingOrder);
    }
    m_groupController->showImportNode(int(added.size()));
    refillDisplayedForSelectedNode();
    reloadViews();
    updateContacts();
    return added;
}

QList<WCKPersonPtr> WABAddressBookController::contactsForExportScope(int scope)
{
    switch (scope) {
    case 0:
        return selectedObjects();
    case 1:
        // The whole group: the main window's search is reset first (its
        // field emptied, the list showing the group again); without the
        // window the list's own search is.
        if (QObject *shell = platform::ClassRegistry::sharedInstance(QStringLiteral("WABController")))
            QMetaObject::invokeMethod(shell, "resetSearch", Qt::DirectConnection);
        else if (!m_searchFound.isEmpty())
            search(QString());
        return fullListOfSelectedNode();
    case 2:
        return m_allSortedContacts;
    default:
        return {};
    }
}

bool WABAddressBookController::exportContacts(int scope, const QString &type, const QString &path)
{
    QString error;
    if (WCKContactExport::writeExport(contactsForExportScope(scope), type, path, &error))
        return true;
    platform::log(QStringLiteral("error when writing file to path:%1 error:%2").arg(path, error));
    platform::AlertRequest request;
    request.style = platform::AlertRequest::Style::Critical;
    request.messageText = error;
    platform::Alert::run(request, m_tableView);
    return false;
}

bool WABAddressBookController::copySelection()
{
    const QList<WCKPersonPtr> people = selectedObjects();
    if (people.isEmpty())
        return false;
    QMimeData *data = WCKContactExport::mimeDataForPeople(people, WCKContactExport::exportNotes()).release();
    QApplication::clipboard()->setMimeData(data);
    // The clipboard owns and deletes it; the pointer only tells a later
    // paste that the clipboard still holds this copy.
    m_copiedData = data;
    m_copiedPeople.clear();
    for (const WCKPersonPtr &person : people)
        if (WCKPersonPtr copy = WCKPerson::personFromWCKPerson(*person))
            m_copiedPeople.append(std::move(copy));
    return true;
}

bool WABAddressBookController::clipboardHoldsOwnCopy() const
{
    // The clipboard answers the very object this list put there only while
    // no other program (and no other copy here) has replaced it; once
    // replaced, the clipboard deletes it and the pointer is cleared. A copy
    // from elsewhere can never pass for ours.
    return m_copiedData && QApplication::clipboard()->mimeData() == m_copiedData.data();
}

QList<WCKPersonPtr> WABAddressBookController::paste()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    // Nothing to paste: no question about zero contacts.
    if (!WCKVCardReader::holdsVCardText(data))
        return {};
    if (!clipboardHoldsOwnCopy())
        return addContacts(WCKContactExport::peopleFromMimeData(data));
    // Contacts copied from this list are ours: copies are added under Last
    // Import without the duplicate question (they are namesakes of their
    // originals by construction), and the added rows are selected. They are
    // the contacts kept at the copy, whole; nothing is read back from the
    // clipboard's data but the check that it is still this copy.
    const QList<WCKPersonPtr> added = addRecordToImportedGroup(m_copiedPeople);
    selectContacts(added);
    return added;
}

void WABAddressBookController::cut(QObject *sender)
{
    if (!copySelection())
        return;
    delete_(sender);
}
