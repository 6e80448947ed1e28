// The commands the contact list performs on its selection: deleting and
// removing from a group, creating and editing, the "me" card, the card kind,
// rating and category, and handing the selection to mail, merge, phone and
// fax. The main menu's items reach them through the contact table, which
// passes them on here; the table's context menu is built here too.

#include "WABAddressBookController.h"

#include "WABContactRecordsTab.h"
#include "WABContactRelatedTabs.h"
#include "WABAddressBookMultipleEditionController.h"

#include "WABAddressBookDetailsViewController.h"
#include "WABAddressBookGroupController.h"
#include "WABCategory.h"
#include "WABCategoryController.h"
#include "WABContactListMenus.h"
#include "WABContactLocalWindowController.h"
#include "WABMetalButton.h"
#include "WABContactPluginController.h"
#include "WABContactTableModel.h"
#include "WABProject.h"
#include "WABProjectStep.h"
#include "WABProjectStepMenu.h"
#include "WABRecordMenus.h"
#include "WABGroupOvDelegate.h"
#include "WABGroupTree.h"
#include "WABSmartGroup.h"
#include "WABKContactPrintController.h"
#include "WABKDetailsView.h"
#include "WCKAddressBook.h"
#include "WCKGroup.h"
#include "WCKGlobals.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/KeyValueCoding.h"
#include "platform/foundation/LocalizedString.h"
#include "WABKExternalActions.h"
#include "WCKMultiValue.h"
#include "WCKVCardReader.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Alert.h"
#include "platform/ui/ResponderChain.h"
#include "Pelmora/Controllers/WABStringTables.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>

namespace {

bool hasValues(const WCKPersonPtr &person, const QString &property)
{
    const auto values = platform::ABMultiValue::fromVariant(person->valueForProperty(property));
    return values && values->count() > 0;
}

// Sends an operation to a component found by class name; nothing happens
// when the program has none.
template<typename... Args>
void sendTo(const char *component, const char *operation, Args... args)
{
    if (QObject *target = platform::ClassRegistry::sharedInstance(QString::fromLatin1(component)))
        QMetaObject::invokeMethod(target, operation, Qt::DirectConnection, args...);
}

// The primary e-mail address of each contact that has one, in order.
QAction *commandItem(QMenu *menu, const QString &title, const QByteArray &selector, const QVariant &data = {})
{
    QAction *item = menu->addAction(title);
    item->setData(data);
    platform::ResponderChain::bindAction(item, selector);
    return item;
}

// Whether the item is in the menu or in one of its submenus.
bool menuHolds(const QMenu *menu, const QAction *item)
{
    if (!menu)
        return false;
    for (QAction *action : menu->actions())
        if (action == item || menuHolds(action->menu(), item))
            return true;
    return false;
}

// Whether the item belongs to the menu of the tasks' or the events' tab
// under the list (their context menu and actions pop-up share it). Only a
// tab whose view the panes have made has a menu.
bool isRecordsTabItem(const WABContactRelatedTabs *panes, const QAction *item)
{
    if (!panes)
        return false;
    for (const char *name : {"WABTaskForContactController", "WABEventForContactController"}) {
        const QString className = QString::fromLatin1(name);
        if (!panes->tabView(panes->tabForIdentifier(className)) || !platform::ClassRegistry::isRegistered(className))
            continue;
        auto *tab = qobject_cast<WABContactRecordsTab *>(platform::ClassRegistry::sharedInstance(className));
        if (tab && tab->actionsButton() && menuHolds(tab->actionsButton()->menu(), item))
            return true;
    }
    return false;
}

} // namespace

// A command of the bar applies when its button, if the bar has one, is on.
bool WABAddressBookController::barButtonAllows(const QAbstractButton *button)
{
    return !button || button->isEnabled();
}

// Deleting.

void WABAddressBookController::delete_(QObject *)
{
    // The bar's "-" (when the bar has one) shows whether deleting applies;
    // the menu and the delete key go no further than it.
    if (!barButtonAllows(m_removeContactButton.data()) || selectedObjects().isEmpty())
        return;
    const WFKNodePtr node = m_groupController->selectedGroupNode();
    const bool allContacts = !node || node == m_groupController->ABNode();
    // All contacts deletes at once when a trash keeps the deleted cards;
    // without one nothing could bring them back, so it asks first, as a
    // smart group does.
    if (allContacts && platform::ClassRegistry::sharedInstance(QStringLiteral("WABTrashController"))) {
        deleteSelectedContacts();
        return;
    }
    const bool several = selectedObjects().size() > 1;
    if (allContacts || std::dynamic_pointer_cast<WABSmartGroup>(node)) {
        const platform::AlertAnswer answer = platform::Alert::run(
            {.style = platform::AlertRequest::Style::Warning,
             .messageText = abString(several ? "Are you sure you want to delete the selected contacts?"
                                             : "Are you sure you want to delete the selected contact?"),
             .buttons = {abString("Delete"), abString("Cancel")}},
            m_tableView);
        if (answer.button == 0)
            deleteSelectedContacts();
        return;
    }
    const QString uid = m_groupController->selectedGroupUID();
    QString name = abString("Last Import");
    if (uid != WABGroupTree::importGroupUid) {
        const auto group = std::dynamic_pointer_cast<WCKGroup>(
            WCKAddressBook::sharedAddressBook() ? WCKAddressBook::sharedAddressBook()->recordForUniqueId(uid) : nullptr);
        name = group ? group->valueForProperty(platform::kABGroupNameProperty).toString() : QString();
    }
    const QString title =
        abString(several ? "Are you sure you want to delete the selected contacts or remove them from the group \"%@\"?"
                         : "Are you sure you want to delete the selected contact or only remove it from the group \"%@\"?")
            .replace(QStringLiteral("%@"), name);
    const platform::AlertAnswer answer = platform::Alert::run(
        {.style = platform::AlertRequest::Style::Warning, .messageText = title,
         .buttons = {abString("Remove from Group"), abString("Cancel"), abString("Delete")}},
        m_tableView);
    if (answer.button == 0)
        removeSelectedFromGroup();
    else if (answer.button == 2)
        deleteSelectedContacts();
}

void WABAddressBookController::forgetImported(const QList<WCKPersonPtr> &people)
{
    for (const WCKPersonPtr &person : people)
        m_importArray.removeAll(person);
    if (const WFKNodePtr import = m_groupController->importNode())
        if (QVariantMap *data = import->mutableDataMap()) {
            data->insert(QStringLiteral("Number"), QString::number(m_importArray.size()));
            m_groupController->outlineModel()->nodeChanged(import);
        }
}

void WABAddressBookController::deleteSelectedContacts()
{
    const QList<WCKPersonPtr> people = selectedObjects();
    if (people.isEmpty())
        return;
    if (m_groupController->selectedGroupUID() == WABGroupTree::importGroupUid)
        forgetImported(people);
    WCKAddressBook *store = WCKAddressBook::sharedAddressBook();
    for (const WCKPersonPtr &person : people) {
        // The trash keeps a copy before the record goes.
        sendTo("WABTrashController", "trashContact", Q_ARG(WCKPersonPtr, person));
        if (store)
            store->removeRecord(person);
        WABContactLocalWindowController::sharedInstance()->forceClosingWindowForContact(person);
    }
    sendTo("WABTrashController", "saveToDisk");
    m_status.clear();
    if (m_searchFoundField)
        m_searchFoundField->clear();
    if (m_details)
        m_details->displayOwners({});
    // The list follows through the store's change notice.
    saveAddressBook();
}

void WABAddressBookController::removeSelectedFromGroup()
{
    const QList<WCKPersonPtr> people = selectedObjects();
    const QString uid = m_groupController->selectedGroupUID();
    if (people.isEmpty())
        return;
    if (uid == WABGroupTree::importGroupUid) {
        // The Last Import group only forgets them; they stay in the book.
        forgetImported(people);
    } else if (WCKAddressBook *store = WCKAddressBook::sharedAddressBook()) {
        if (const auto group = std::dynamic_pointer_cast<WCKGroup>(store->recordForUniqueId(uid))) {
            for (const WCKPersonPtr &person : people) {
                group->removeMember(*person);
                WABContactLocalWindowController::sharedInstance()->forceClosingWindowForContact(person);
            }
        }
    }
    if (m_details)
        m_details->displayOwners({});
    saveAddressBook();
    updateDisplayViewWithItem(m_groupController->selectedGroupNode(), false);
}

bool WABAddressBookController::deleteItemsForTableView(WTKTableView *)
{
    delete_(nullptr);
    return true;
}

// Printing.

QObject *WABAddressBookController::printElements()
{
    QList<WCKPersonPtr> people = selectedObjects();
    if (people.isEmpty())
        people = m_displayedContacts;
    auto *window = new WABKContactPrintController(
        people, platform::ClassRegistry::sharedInstance(QStringLiteral("WABContactPrintModel")));
    window->setParent(this);
    window->setCategoryController(WABCategoryController::sharedInstance());
    // Each print has a window of its own; it goes when cancelled or closed.
    window->showWindow();
    return window;
}

// Creating and editing.

void WABAddressBookController::addContact(QObject *)
{
    // "New Card" and the other roads to this command do nothing where the
    // bar's "+" is off (categories, projects, smart groups, Last Import).
    if (!barButtonAllows(m_addContactButton.data()))
        return;
    // A new person outside the store: saving its window adds it (and to the
    // group shown).
    WABContactLocalWindowController::sharedInstance()->editInSeparateWindowWithContact(WCKPerson::create());
}

void WABAddressBookController::addContactWithContact(const WCKPersonPtr &contact)
{
    // No contact given: a new empty one.
    WABContactLocalWindowController::sharedInstance()->editInSeparateWindowWithContact(contact ? contact
                                                                                                : WCKPerson::create());
}

void WABAddressBookController::addRestoredContact(const WCKPersonPtr &contact)
{
    if (!contact)
        return;
    m_allSortedContacts.append(contact);
    if (m_groupController->selectedGroupNode() != m_groupController->ABNode()) {
        // The outline's selection rebuilds the list.
        m_groupController->selectNode(m_groupController->ABNode(), true);
        return;
    }
    m_displayedContacts.append(contact);
    sortContactsByProperty(m_sortingProperty, m_sortingOrder);
    reloadViews();
    Q_EMIT displayedContactsChanged();
}

void WABAddressBookController::edit(QObject *)
{
    WABContactLocalWindowController::sharedInstance()->editInSeparateWindow(selectedObjects());
}

void WABAddressBookController::quickEdit(QObject *)
{
    if (!m_details || !m_details->contactView() || !m_details->contactView()->isVisible()) {
        QApplication::beep();
        return;
    }
    if (!m_details->editedOwner())
        m_details->displayOwners(selectedObjects());
    m_details->quickEdit();
}

void WABAddressBookController::openInSeparateWindow(QObject *)
{
    WABContactLocalWindowController::sharedInstance()->openInSeparateWindow(selectedObjects());
}

void WABAddressBookController::showActivities(QObject *)
{
    const QList<WCKPersonPtr> people = selectedObjects();
    WABContactLocalWindowController::sharedInstance()->openInSeparateWindow(people);
    WABContactLocalWindowController::sharedInstance()->showActivitiesForContacts(people);
}

// The "me" card, kind, rating, category.

void WABAddressBookController::myCard(QObject *)
{
    const QList<WCKPersonPtr> people = selectedObjects();
    WCKAddressBook *store = WCKAddressBook::sharedAddressBook();
    if (people.size() != 1 || !store)
        return;
    if (const auto record = std::dynamic_pointer_cast<WCKPerson>(store->recordForUniqueId(people.first()->uniqueId()))) {
        store->setMe(record);
        displayOwnerIfNecessary(record);
    }
    reloadViews();
    saveAddressBook();
}

void WABAddressBookController::selectMyCard()
{
    WCKAddressBook *store = WCKAddressBook::sharedAddressBook();
    const WCKPersonPtr me = store ? store->me() : nullptr;
    if (m_groupController->selectedGroupNode() != m_groupController->ABNode())
        m_groupController->selectNode(m_groupController->ABNode(), true);
    // Every contact is listed under an empty search field.
    if (QObject *shell = platform::ClassRegistry::sharedInstance(QStringLiteral("WABController"))) {
        QMetaObject::invokeMethod(shell, "tintin", Qt::DirectConnection, Q_ARG(QString, QString()));
        QMetaObject::invokeMethod(shell, "resetSearch", Qt::DirectConnection);
    }
    if (!m_searchFound.isEmpty())
        search(QString());
    if (m_tableView)
        m_tableView->setFocus();
    if (!me) {
        // The user is offered to pick or make their own card.
        if (QObject *question = platform::ClassRegistry::sharedInstance(QStringLiteral("WABNoMeCardController")))
            QMetaObject::invokeMethod(question, "ask", Qt::DirectConnection);
        return;
    }
    for (const WCKPersonPtr &person : std::as_const(m_displayedContacts))
        if (person->uniqueId() == me->uniqueId()) {
            selectContacts({person});
            return;
        }
}

void WABAddressBookController::editManyContact(QObject *sender)
{
    if (!m_tableView)
        return;
    if (sender == m_groupController.get() || selectedObjects().isEmpty()) {
        resetMainSearch();
        m_tableView->selectAll();
    }
    const QList<WCKPersonPtr> people = selectedObjects();
    if (people.isEmpty())
        return;
    platform::UserDefaults &settings = platform::UserDefaults::standardUserDefaults();
    if (!settings.boolForKey(QStringLiteral("AskBeforeMultipleEdit"))) {
        platform::AlertRequest request;
        request.style = platform::AlertRequest::Style::Informational;
        request.messageText = abString("Multiple Edition Of Contacts");
        request.informativeText = abString("The changes you make will be written into every selected contact (%d).")
                                      .replace(QLatin1String("%d"), QString::number(people.size()));
        request.buttons = {abString("Open"), abString("Cancel")};
        request.suppressionText = abString("Do not ask again");
        const platform::AlertAnswer answer = platform::Alert::run(request, m_tableView->window());
        settings.setBool(answer.suppressed, QStringLiteral("AskBeforeMultipleEdit"));
        if (answer.button != 0)
            return;
    }
    startEditManyContacts(selectedObjects());
}

void WABAddressBookController::editGroupContacts(QObject *sender)
{
    if (!m_tableView)
        return;
    resetMainSearch();
    m_tableView->selectAll();
    editManyContact(sender ? sender : m_groupController.get());
}

void WABAddressBookController::resetMainSearch()
{
    if (QObject *shell = platform::ClassRegistry::sharedInstance(QStringLiteral("WABController")))
        QMetaObject::invokeMethod(shell, "resetSearch", Qt::DirectConnection);
    // Without the main window (or while it shows another module) the
    // list's own search goes too.
    if (!m_searchFound.isEmpty())
        search(QString());
}

WABAddressBookMultipleEditionController *WABAddressBookController::multipleEditionController() const
{
    return m_multipleEdition;
}

bool WABAddressBookController::startEditManyContacts(const QList<WCKPersonPtr> &people)
{
    if (m_multipleEdition) {
        QApplication::beep();
        return false;
    }
    m_multipleEdition = new WABAddressBookMultipleEditionController(this);
    m_multipleEdition->setSelectionSource([this] { return selectedObjects(); });
    connect(m_multipleEdition, &WABAddressBookMultipleEditionController::didEndEditing, this,
            [](WABAddressBookMultipleEditionController *controller) { controller->deleteLater(); });
    m_multipleEdition->showMultipleEditionPanelWithContacts(people, m_tableView ? m_tableView->window() : nullptr);
    return true;
}

void WABAddressBookController::setShowAs(int showAs)
{
    const QList<WCKPersonPtr> people = selectedObjects();
    for (const WCKPersonPtr &person : people) {
        const qint64 flags = person->valueForProperty(platform::kABPersonFlags).toLongLong();
        person->setValueForProperty(WABContactListMenus::flagsWithShowAs(flags, showAs), platform::kABPersonFlags);
    }
    saveAddressBook();
    if (m_sortingProperty == platform::kABPersonFlags)
        sortContactsByProperty(m_sortingProperty, m_sortingOrder);
    reloadViews();
    // The same contacts stay selected across the reload.
    selectContacts(people, false);
}

void WABAddressBookController::showAsPerson(QObject *) { setShowAs(platform::kABShowAsPerson); }
void WABAddressBookController::showAsEnterprise(QObject *) { setShowAs(platform::kABShowAsCompany); }

void WABAddressBookController::changeRating(QObject *sender)
{
    auto *item = qobject_cast<QAction *>(sender);
    if (!item)
        return;
    for (const WCKPersonPtr &person : selectedObjects())
        person->setRating(item->data().toInt());
    saveAddressBook();
    reloadContactTableViewAfterRatingActivated();
}

void WABAddressBookController::markContactWithLabelActivated(QObject *sender)
{
    auto *item = qobject_cast<QAction *>(sender);
    markSelectedContactsWithCategory(item ? item->data() : QVariant());
}

void WABAddressBookController::markSelectedContactsWithCategory(const QVariant &category)
{
    if (category.isValid()) {
        for (const WCKPersonPtr &person : selectedObjects())
            person->setPrimaryCategory(category);
    }
    reloadContactTableViewAfterLabelActivated();
    saveAddressBook();
}

// Handing the selection on.

void WABAddressBookController::sendMailTo(QObject *sender)
{
    WABKExternalActions::sendMailToContacts(selectedObjects(), sender);
}

void WABAddressBookController::_largeTypeActivated(QObject *)
{
    const QList<WCKPersonPtr> people = selectedObjects();
    if (people.size() != 1)
        return;
    const auto phones = WCKMultiValue::fromVariant(people.first()->valueForProperty(platform::kABPhoneProperty));
    WABKExternalActions::showNumberInLargeType(phones ? WCKMultiValue::primaryValue(*phones).toString() : QString());
}

void WABAddressBookController::sendContactToPaperwell(QObject *)
{
    const QList<WCKPersonPtr> people = selectedObjects();
    if (!people.isEmpty())
        sendTo("WABPDController", "addContacts", Q_ARG(QList<WCKPersonPtr>, people));
}

void WABAddressBookController::mergeDocument(QObject *)
{
    QWidget *window = m_tableView ? m_tableView->window() : nullptr;
    // The controller is reached by name: its invokable form takes the
    // contacts as a variant list.
    QVariantList people;
    for (const WCKPersonPtr &person : selectedObjects())
        people.append(QVariant::fromValue(person));
    sendTo("WABDocumentMergeController", "activateMergeForContacts", Q_ARG(QVariantList, people),
           Q_ARG(QWidget *, window));
}

void WABAddressBookController::dial(QObject *)
{
    const QList<WCKPersonPtr> people = selectedObjects();
    if (people.size() == 1)
        WABKExternalActions::dialContact(people.first());
}

void WABAddressBookController::fax(QObject *)
{
    const QList<WCKPersonPtr> people = selectedObjects();
    if (people.size() == 1)
        sendTo("WABFaxController", "fax", Q_ARG(WCKPersonPtr, people.first()));
}

void WABAddressBookController::copy(QObject *) { copySelection(); }
void WABAddressBookController::paste(QObject *) { paste(); }

void WABAddressBookController::addAsProjectResourceActivated(QObject *sender)
{
    const auto *item = qobject_cast<const QAction *>(sender);
    addAsProjectResource(item ? qobject_cast<WABProjectStep *>(item->data().value<QObject *>()) : nullptr);
}

bool WABAddressBookController::addAsProjectResource(WABProjectStep *step)
{
    return WABAddressBookGroupController::addContactsAsProjectResource(selectedObjects(), step,
                                                                       m_tableView ? m_tableView->window() : nullptr);
}

// Menus.

void WABAddressBookController::projectMenuNeedsUpdate()
{
    WABRecordMenus::fillProjectMenu(
        m_projectMenu, [](const char *key) { return abString(key); }, this, WABRecordMenus::Boxes::NotArchived,
        [this](WABProjectStep *step) { addAsProjectResource(step); });
}

WABContactListMenus::Selection WABAddressBookController::menuSelection(const QVariant &itemCategory) const
{
    WABContactListMenus::Selection facts;
    const QList<WCKPersonPtr> people = selectedObjects();
    facts.count = int(people.size());
    for (const WCKPersonPtr &person : people) {
        facts.anyEmail = facts.anyEmail || hasValues(person, platform::kABEmailProperty);
        facts.anyPhone = facts.anyPhone || hasValues(person, platform::kABPhoneProperty);
    }
    facts.detailsShown = m_details && m_details->contactView() && m_details->contactView()->isVisible();
    const WABContactPluginController *sources = WABContactPluginController::sharedInstance();
    facts.localSource = !sources || !sources->selectedNode() || sources->selectedNode() == m_pluginNode;
    facts.clipboardHoldsCards = WCKVCardReader::holdsVCardText(QApplication::clipboard()->mimeData());
    facts.listed = int(m_displayedContacts.size());
    if (people.size() == 1) {
        const WCKPersonPtr &person = people.first();
        facts.showAs = int(person->valueForProperty(platform::kABPersonFlags).toLongLong() & platform::kABShowAsMask);
        facts.rating = person->rating().toInt();
        const auto *category = qobject_cast<const WABCategory *>(itemCategory.value<QObject *>());
        const QString id = category ? category->uniqueId() : QString();
        facts.hasItemCategory = !id.isEmpty() && person->categoryIds().contains(id);
    }
    return facts;
}

bool WABAddressBookController::validateMenuItem(QAction *item)
{
    if (!item)
        return false;
    // The tabs' records are not the list's contacts: an item of their menu
    // is never the list's to enable, whatever contacts are selected.
    if (isRecordsTabItem(m_relatedTabs, item))
        return false;
    const QByteArray selector = platform::ResponderChain::selectorOfAction(item);
    // The item names the other display, whatever is selected (a title kept
    // from an earlier selection would name the display already shown).
    if (selector == "showContactsAsMenuItemActivated:") {
        item->setText(abString(isCoverFlowShown() ? "Show as List" : "Show as Cover Flow View"));
        return true;
    }
    const bool rating = selector == "changeRating:";
    const WABContactListMenus::Verdict verdict = WABContactListMenus::validate(
        selector, rating ? item->data().toInt() : 0, menuSelection(rating ? QVariant() : item->data()));
    if (verdict.checked) {
        item->setCheckable(true);
        item->setChecked(*verdict.checked);
    }
    return verdict.enabled;
}

std::optional<QMenu *> WABAddressBookController::tableViewMenuForTableColumn(WTKTableView *table, int, int)
{
    if (!m_contactMenu) {
        m_contactMenu = new QMenu(table);
        QMenu *menu = m_contactMenu;
        commandItem(menu, abString("Open in Separate Window"), "openInSeparateWindow:");
        commandItem(menu, abString("Edit Contact"), "edit:");
        commandItem(menu, abString("Quick Edit"), "quickEdit:");
        commandItem(menu, abString("Show Activities"), "showActivities:");
        menu->addSeparator();
        // Send Mail: without a template, then the program's mail templates.
        m_sendMailMenu = menu->addMenu(abString("Send Mail"));
        QAction *plain = commandItem(m_sendMailMenu, abString("Without Template"), "sendMailTo:");
        plain->setProperty("target", QVariant::fromValue<QObject *>(this));
        m_sendMailMenu->addSeparator();
        QObject::connect(m_sendMailMenu, &QMenu::aboutToShow, this, [this] {
            if (QObject *templates = platform::ClassRegistry::sharedInstance(QStringLiteral("WABAddressBookMailTemplates")))
                QMetaObject::invokeMethod(templates, "menuNeedsUpdate", Qt::DirectConnection,
                                          Q_ARG(QMenu *, m_sendMailMenu.data()));
            platform::ResponderChain::validateMenu(m_sendMailMenu, m_tableView);
        });
        commandItem(menu, abString("Merge Document..."), "mergeDocument:");
        // Calls, faxes and the print deposit are the work of plug-ins found
        // by name: without one its item is disabled.
        platform::ResponderChain::requireClass(commandItem(menu, abString("Call Contact..."), "dial:"),
                                               QStringLiteral("WABPhoneController"));
        platform::ResponderChain::requireClass(commandItem(menu, abString("Fax..."), "fax:"),
                                               QStringLiteral("WABFaxController"));
        commandItem(menu, abString("Large Type"), "_largeTypeActivated:");
        platform::ResponderChain::requireClass(
            commandItem(menu, abString("Send to Print Deposit"), "sendContactToPaperwell:"),
            QStringLiteral("WABPDController"));
        menu->addSeparator();
        commandItem(menu, abString("Show as Person"), "showAsPerson:");
        commandItem(menu, abString("Show as Company"), "showAsEnterprise:");
        QMenu *ratings = menu->addMenu(abString("Rating"));
        for (int stars = 0; stars <= 5; ++stars)
            commandItem(ratings, stars == 0 ? abString("None") : QString(stars, QChar(0x2605)), "changeRating:", stars);
        m_contactCategoryMenu = menu->addMenu(abString("Categories"));
        m_projectMenu = menu->addMenu(abString("Add to Project"));
        m_projectMenu->menuAction()->setObjectName(QStringLiteral("projectMenu"));
        QObject::connect(m_projectMenu, &QMenu::aboutToShow, this, &WABAddressBookController::projectMenuNeedsUpdate);
        commandItem(menu, abString("Make This My Card"), "myCard:");
        menu->addSeparator();
        commandItem(menu, abString("Copy"), "copy:");
        commandItem(menu, abString("Delete"), "delete:");
        platform::ResponderChain::installMenuValidation(menu);
        QObject::connect(m_contactCategoryMenu, &QMenu::aboutToShow, this, [this] {
            QMenu *categories = m_contactCategoryMenu;
            categories->clear();
            if (WABCategoryController *store = WABCategoryController::sharedInstance()) {
                for (WABCategory *category : store->categoriesContainingType(1, true))
                    commandItem(categories, category->name(), "markContactWithLabelActivated:",
                                QVariant::fromValue<QObject *>(category))
                        ->setIcon(QPixmap::fromImage(category->image()));
            }
            // The end every category menu has: "Edit Categories..." (the tasks'
            // text) and the inspector's item (the contacts' text).
            WABRecordMenus::addCategoryMenuTail(categories, [](const char *key) {
                return qstrcmp(key, "Edit Categories...") == 0 ? tasksString(key) : abString(key);
            });
            platform::ResponderChain::validateMenu(categories, m_tableView);
        });
    }
    return m_contactMenu.data();
}
