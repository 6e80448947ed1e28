// Editing the groups of the outline: new groups, renaming, deleting with
// their subgroups, and the Last Import node.

#include "WABAddressBookGroupController.h"

#include "platform/ui/ResponderChain.h"

#include "WABGroupLookup.h"
#include "WABGroupNameSheet.h"
#include "WABGroupOvDelegate.h"
#include "WABSmartGroup.h"
#include "WABGroupWindowController.h"
#include "WABServices.h"
#include "WABSmartListDatasource.h"

#include "WABKExternalActions.h"
#include "WABProject.h"
#include "WABProjectStep.h"
#include "WABProjectStepMenu.h"
#include "WABRecordMenus.h"

#include "WCKAddressBook.h"
#include "WCKGroup.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/NotificationCenter.h"
#include "Pelmora/Controllers/WABStringTables.h"
#include "WABCategoryController.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>

namespace {

// An enterprise group's card, for reading or for editing.
void openEnterpriseGroup(const WFKNode &node, bool edit)
{
    WABGroupWindowController::sharedInstance()->openGroupWithUid(WABGroupTree::uidOf(node), edit);
}

WCKAddressBook *book() { return WCKAddressBook::sharedAddressBook(); }

// The direct subgroup nodes of a group node.
WFKNodeList childGroupNodes(const WFKNodePtr &node)
{
    WFKNodeList out;
    for (const WFKNodePtr &child : node->children())
        if (WABAddressBookGroupController::isGroupNode(child))
            out << child;
    return out;
}

} // namespace

void WABAddressBookGroupController::setSelectedContactsSource(std::function<QList<WCKPersonPtr>()> source)
{
    m_selectedContacts = std::move(source);
}

void WABAddressBookGroupController::setContactListSource(std::function<QList<WCKPersonPtr>()> allSorted,
                                                         std::function<QList<WCKPersonPtr>()> imported)
{
    m_allSortedContacts = std::move(allSorted);
    m_importedContacts = std::move(imported);
}

QList<WCKPersonPtr> WABAddressBookGroupController::contactsOfSelectedNode() const
{
    return contactsOfNode(m_selectedGroupNode, m_allSortedContacts ? m_allSortedContacts() : QList<WCKPersonPtr>(),
                          m_importedContacts ? m_importedContacts() : QList<WCKPersonPtr>());
}

void WABAddressBookGroupController::sendMailTo(QObject *sender)
{
    WABKExternalActions::sendMailToContacts(contactsOfSelectedNode(), sender);
}

bool WABAddressBookGroupController::markGroupWithCategory(const QString &categoryId)
{
    const WCKGroupPtr group = isGroupNode(m_selectedGroupNode) ? groupForUid(WABGroupTree::uidOf(*m_selectedGroupNode)) : nullptr;
    if (!group)
        return false;
    group->setPrimaryCategoryId(categoryId.isEmpty() ? QStringLiteral("0") : categoryId);
    if (WCKAddressBook *store = book())
        store->save();
    m_model->nodeChanged(m_selectedGroupNode);
    // The other views of categories follow; the outline hears it too and is
    // built anew around the selected node.
    platform::NotificationCenter::defaultCenter().postNotification(WABCategoryController::didChangeNotification, this);
    return true;
}

bool WABAddressBookGroupController::addContactsAsProjectResource(const QList<WCKPersonPtr> &people,
                                                                 WABProjectStep *step, QWidget *window)
{
    WABProject *project = step ? step->project() : nullptr;
    if (!project || people.isEmpty())
        return false;
    QVariantList records;
    for (const WCKPersonPtr &person : people)
        records << QVariant::fromValue(person);
    project->addAsResources(records, step);
    return WABProjectStepMenu::saveProject(project, QStringLiteral("addAsProjectResourceActivated:"), window);
}

bool WABAddressBookGroupController::addSelectedNodeAsProjectResource(WABProjectStep *step)
{
    return addContactsAsProjectResource(contactsOfSelectedNode(), step, m_outline ? m_outline->window() : nullptr);
}

bool WABAddressBookGroupController::isGroupNode(const WFKNodePtr &node)
{
    if (!node || std::dynamic_pointer_cast<WABSmartGroup>(node) || WABGroupTree::isHeader(*node))
        return false;
    const QString uid = WABGroupTree::uidOf(*node);
    return !uid.isEmpty() && uid != WABGroupTree::importGroupUid;
}

bool WABAddressBookGroupController::isEnterpriseNode(const WFKNodePtr &node) const
{
    return isGroupNode(node) && m_isEnterprise && m_isEnterprise(WABGroupTree::uidOf(*node));
}

QList<WCKPersonPtr> WABAddressBookGroupController::contactsOfNode(const WFKNodePtr &node,
                                                                  const QList<WCKPersonPtr> &allSorted,
                                                                  const QList<WCKPersonPtr> &importArray) const
{
    if (!node)
        return {};
    if (node == m_importNode)
        return importArray;
    if (auto query = std::dynamic_pointer_cast<WABSmartGroup>(node))
        return query->queryWithObject(allSorted);
    const QString uid = WABGroupTree::uidOf(*node);
    if (uid.isEmpty())
        return book() ? book()->people() : QList<WCKPersonPtr>();
    const WCKGroupPtr group = groupForUid(uid);
    return group ? group->members() : QList<WCKPersonPtr>();
}

WCKGroupPtr WABAddressBookGroupController::addGroupToAddressBook(const QString &name, const QString &categoryId)
{
    WCKAddressBook *store = book();
    if (!store || name.isEmpty())
        return nullptr;
    auto group = std::make_shared<WCKGroup>();
    if (!store->addRecord(group))
        return nullptr;
    group->setValueForProperty(name, platform::kABGroupNameProperty);
    if (m_selectedContacts)
        group->addMembers(m_selectedContacts());
    if (isGroupNode(m_selectedGroupNode))
        if (const WCKGroupPtr parent = groupForUid(WABGroupTree::uidOf(*m_selectedGroupNode)))
            parent->addSubgroup(*group);
    if (!categoryId.isEmpty() && categoryId != QLatin1String("0"))
        group->addCategoriesIds({categoryId});
    store->save();
    buildNodes();
    WFKNodePtr node = findNodeForUid(group->uniqueId());
    if (!node)
        node = m_ABNode;
    expandRootOfNode(node);
    selectNode(node, true);
    return group;
}

bool WABAddressBookGroupController::renameSelectedGroup(const QString &name, const QString &categoryId)
{
    if (!isGroupNode(m_selectedGroupNode))
        return false;
    const WCKGroupPtr group = groupForUid(WABGroupTree::uidOf(*m_selectedGroupNode));
    if (!group)
        return false;
    const QVariant current = group->valueForProperty(platform::kABGroupNameProperty);
    if (!name.isEmpty() && (!current.isValid() || current.toString() != name)) {
        group->setValueForProperty(name, platform::kABGroupNameProperty);
        if (QVariantMap *data = m_selectedGroupNode->mutableDataMap())
            data->insert(QStringLiteral("Name"), name);
    }
    // "No Category" removes the primary category; the store keeps it empty.
    group->setPrimaryCategoryId(categoryId.isEmpty() ? QStringLiteral("0") : categoryId);
    if (WCKAddressBook *store = book())
        store->save();
    m_model->nodeChanged(m_selectedGroupNode);
    return true;
}

std::optional<platform::AlertRequest> WABAddressBookGroupController::removeGroupQuestion() const
{
    const WFKNodePtr node = m_selectedGroupNode;
    if (!node || node == m_ABNode)
        return std::nullopt;
    platform::AlertRequest request;
    request.style = platform::AlertRequest::Style::Warning;
    if (node == m_importNode) {
        request.messageText = abString("Are you sure you want to remove \"Last Import\" group?");
        request.buttons = {abString("Remove Group"), abString("Don't Remove Group")};
        return request;
    }
    if (auto query = std::dynamic_pointer_cast<WABSmartGroup>(node)) {
        if (!query->isRemovable())
            return std::nullopt;
    } else if (!isGroupNode(node)) {
        return std::nullopt;
    }
    const QString name = WABGroupTree::dataOf(*node).value(QStringLiteral("Name")).toString();
    const bool enterprise = isEnterpriseNode(node);
    const WFKNodeList children = childGroupNodes(node);
    if (children.isEmpty()) {
        request.messageText = (enterprise ? abString("Are you sure you want to delete the enterprise group \"%@\"?")
                                          : abString("Are you sure you want to delete the group \"%@\"?"))
                                  .replace(QStringLiteral("%@"), name);
        request.buttons = {abString("Delete Group"), abString("Don't Delete Group")};
        return request;
    }
    QString title = enterprise
        ? abString("Are you sure you want to delete the enterprise group \"%@\" and its %d subgroup(s)?")
        : abString("Are you sure you want to delete the group \"%@\" and its %d subgroup(s)?");
    request.messageText = title.replace(QStringLiteral("%@"), name).replace(QStringLiteral("%d"), QString::number(children.size()));
    request.informativeText =
        abString("There are subgroups inside group \"%@\".\nYou can delete the group and all its subgroups, or only "
                 "delete the group \"%@\". In this case, subgroups will be moved to the parent group.")
            .replace(QStringLiteral("%@"), name);
    request.buttons = {abString("Keep Subgroups"), abString("Cancel"), abString("Delete All")};
    return request;
}

bool WABAddressBookGroupController::removeGroup(QWidget *parent)
{
    const std::optional<platform::AlertRequest> question = removeGroupQuestion();
    if (!question) {
        QApplication::beep();
        return false;
    }
    const WFKNodePtr node = m_selectedGroupNode;
    const platform::AlertAnswer answer = platform::Alert::run(*question, parent ? parent : m_outline.data());
    if (node == m_importNode) {
        if (answer.button != 0)
            return false;
        removeImportNode();
        return true;
    }
    if (question->buttons.size() == 2)
        return answer.button == 0 && removeGroupNode(node, KeepSubgroups);
    if (answer.button != KeepSubgroups && answer.button != DeleteAll)
        return false;
    return removeGroupNode(node, RemoveChoice(answer.button));
}

bool WABAddressBookGroupController::removeGroupNode(const WFKNodePtr &node, RemoveChoice choice)
{
    WCKAddressBook *store = book();
    const WCKGroupPtr group = node ? groupForUid(WABGroupTree::uidOf(*node)) : nullptr;
    if (!store || !group || choice == CancelRemove)
        return false;
    if (isEnterpriseNode(node))
        if (QObject *enterprise = platform::ClassRegistry::sharedInstance(QStringLiteral("WABEnterpriseGroupController")))
            QMetaObject::invokeMethod(enterprise, "removeEnterpriseGroupWithUIDGroup", Qt::DirectConnection,
                                      Q_ARG(QString, group->uniqueId()));
    const WFKNodePtr parentNode = node->nodeParent();
    const WCKGroupPtr parentGroup = isGroupNode(parentNode) ? groupForUid(WABGroupTree::uidOf(*parentNode)) : nullptr;
    if (choice == KeepSubgroups) {
        for (const WFKNodePtr &child : childGroupNodes(node))
            if (const WCKGroupPtr sub = groupForUid(WABGroupTree::uidOf(*child))) {
                group->removeSubgroup(*sub);
                if (parentGroup)
                    parentGroup->addSubgroup(*sub);
            }
        store->removeRecord(group);
        store->save();
    } else {
        // Deepest first, each deletion saved.
        const std::function<void(const WFKNodePtr &, const WCKGroupPtr &)> removeTree =
            [&](const WFKNodePtr &at, const WCKGroupPtr &parent) {
                const WCKGroupPtr atGroup = groupForUid(WABGroupTree::uidOf(*at));
                for (const WFKNodePtr &child : childGroupNodes(at))
                    removeTree(child, atGroup);
                if (!atGroup)
                    return;
                if (parent)
                    parent->removeSubgroup(*atGroup);
                store->removeRecord(atGroup);
                store->save();
            };
        removeTree(node, parentGroup);
    }
    buildNodes();
    selectNode(m_ABNode, true);
    return true;
}

void WABAddressBookGroupController::showImportNode(int count)
{
    const bool wasSelected = m_selectedGroupNode && m_selectedGroupNode == m_importNode;
    m_importNode = WABGroupTree::makeImportNode(count);
    if (wasSelected)
        m_selectedGroupNode = m_importNode;
    rebuildAndReselect(false, false);
}

void WABAddressBookGroupController::removeImportNode()
{
    m_importNode.reset();
    buildNodes();
    selectNode(m_ABNode, true);
}

WABAddressBookGroupController::ActionTitles WABAddressBookGroupController::actionTitles() const
{
    const WFKNodePtr node = m_selectedGroupNode;
    if (std::dynamic_pointer_cast<WABSmartTigerGroup>(node))
        return {abString("Edit Smart Group..."), abString("Delete Smart Group"), abString("Export Group")};
    if (isEnterpriseNode(node))
        return {abString("Edit Enterprise Group..."), abString("Delete Enterprise Group"),
                abString("Export Enterprise Group")};
    return {abString("Edit Group..."), abString("Delete Group"), abString("Export Group")};
}

bool WABAddressBookGroupController::validateAction(const QString &action) const
{
    const WFKNodePtr node = m_selectedGroupNode;
    const auto in = [&action](std::initializer_list<const char *> names) {
        for (const char *name : names)
            if (action == QLatin1String(name))
                return true;
        return false;
    };
    if (!node)
        return !in({"sendMailToGroup:", "markGroupWithLabelActivated:", "editGroup:", "editGroupContacts:",
                    "editGroupMenuItemActivated:", "removeGroup:", "deleteGroupMenuItemActivated:", "exportGroup:",
                    "openInSeparateWindow:", "exportGroupMenuItemActivated:"});
    if (node == m_ABNode || node == m_contactsNode)
        return !in({"markGroupWithLabelActivated:", "editGroup:", "editGroupMenuItemActivated:",
                    "deleteGroupMenuItemActivated:", "removeGroup:"});
    const auto query = std::dynamic_pointer_cast<WABSmartGroup>(node);
    if (node == m_importNode || query) {
        if (in({"newCardMenuItemActivated:", "markGroupWithLabelActivated:", "editGroupContacts:", "addGroup:",
                "addGroupWithSelection:", "addEnterpriseGroup:", "newEnterpriseGroupMenuItemActivated:",
                "newGroupMenuItemActivated:", "openInSeparateWindow:"}))
            return false;
        if (in({"removeGroup:", "deleteGroupMenuItemActivated:"}))
            return !query || query->isRemovable();
        if (in({"editGroup:", "editGroupMenuItemActivated:"}))
            return std::dynamic_pointer_cast<WABSmartTigerGroup>(node) != nullptr;
        return true;
    }
    if (action == QLatin1String("openInSeparateWindow:"))
        return isEnterpriseNode(node) || node->nodeData().toMap().value(QStringLiteral("isStepOrProject")).toBool();
    return true;
}

bool WABAddressBookGroupController::validateMenuItem(QAction *item)
{
    if (!item)
        return false;
    const QByteArray selector = platform::ResponderChain::selectorOfAction(item);
    if (selector == "markGroupWithLabelActivated:")
        return validateCategoryItem(item);
    // The view's items are marked whatever row is selected.
    if (selector == "modifyGroupViewFilter:") {
        item->setCheckable(true);
        item->setChecked(item->data().canConvert<qint64>() && containsFilter(item->data().toLongLong()));
    } else if (selector == "modifyGroupViewMode:") {
        const QMenu *modes = qobject_cast<QMenu *>(item->parent());
        item->setCheckable(true);
        item->setChecked(modes && modes->actions().indexOf(item) == displayMode());
    }
    return validateAction(QString::fromLatin1(selector));
}

bool WABAddressBookGroupController::validateCategoryItem(QAction *item) const
{
    // A category is offered to a group only, and checked when the group has it.
    const WCKGroupPtr group = isGroupNode(m_selectedGroupNode) ? groupForUid(WABGroupTree::uidOf(*m_selectedGroupNode)) : nullptr;
    const bool valid = group && validateAction(QStringLiteral("markGroupWithLabelActivated:"));
    item->setCheckable(true);
    item->setChecked(valid && group->categoryIds().contains(item->data().toString()));
    item->setEnabled(valid);
    return valid;
}

void WABAddressBookGroupController::markGroupWithLabelActivated(QObject *sender)
{
    // The category is the item's: its unique id as its data.
    if (const auto *item = qobject_cast<QAction *>(sender); item && validateAction(QStringLiteral("markGroupWithLabelActivated:")))
        markGroupWithCategory(item->data().toString());
}

WABGroupNameSheet *WABAddressBookGroupController::showGroupPanelAsSheet(QWidget *parent)
{
    const bool topLevel = !isGroupNode(m_selectedGroupNode);
    const QString explanation
        = topLevel ? abString("The new group will be included into Address Book.\nPlease, give a name to the new group.")
                   : abString("The new group will be included into \"%@\" group.\nPlease give a name to the new group.")
                         .replace(QLatin1String("%@"), m_selectedGroupNode->nodeData().toMap().value(QStringLiteral("Name")).toString());
    auto *sheet = new WABGroupNameSheet(abString("New Group"), explanation, false, parent);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(sheet, &QDialog::accepted, this, [this, sheet] { addGroupToAddressBook(sheet->name(), sheet->categoryId()); });
    sheet->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    sheet->open();
    return sheet;
}

WABGroupNameSheet *WABAddressBookGroupController::showRenameGroupPanelAsSheet(QWidget *parent)
{
    const WCKGroupPtr group = isGroupNode(m_selectedGroupNode) ? groupForUid(WABGroupTree::uidOf(*m_selectedGroupNode)) : nullptr;
    if (!group)
        return nullptr;
    const QString name = group->valueForProperty(platform::kABGroupNameProperty).toString();
    auto *sheet = new WABGroupNameSheet(abString("Rename the Group \"%@\"").replace(QLatin1String("%@"), name),
                                        QString(), true, parent);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->nameField()->setText(name);
    const QString primary = group->primaryCategoryId();
    sheet->selectCategory(primary == QLatin1String("0") ? QString() : primary);
    connect(sheet, &QDialog::accepted, this, [this, sheet] { renameSelectedGroup(sheet->name(), sheet->categoryId()); });
    sheet->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    sheet->open();
    return sheet;
}

void WABAddressBookGroupController::addGroup(QObject *)
{
    showGroupPanelAsSheet(m_outline ? m_outline->window() : nullptr);
}

void WABAddressBookGroupController::addEnterpriseGroup(QObject *)
{
    if (std::dynamic_pointer_cast<WABSmartGroup>(m_selectedGroupNode))
        return;
    setAddButtonKind(AddKind::Group);
    if (QObject *store = platform::ClassRegistry::sharedInstance(QStringLiteral("WABEnterpriseGroupController")))
        QMetaObject::invokeMethod(store, "newEnterpriseGroup", Qt::DirectConnection);
}

bool WABAddressBookGroupController::addGroupFromEGroupToAddressBook(const WCKRecordPtr &record)
{
    const WCKGroupPtr group = std::dynamic_pointer_cast<WCKGroup>(record);
    WCKAddressBook *store = book();
    return group && store && (store->recordForUniqueId(group->uniqueId()) || store->addRecord(group));
}

void WABAddressBookGroupController::editGroup(QObject *)
{
    editSelectedGroup(m_outline ? m_outline->window() : nullptr);
}

void WABAddressBookGroupController::openInSeparateWindow(QObject *)
{
    const WFKNodePtr node = m_selectedGroupNode;
    if (!node)
        return;
    if (isEnterpriseNode(node)) {
        openEnterpriseGroup(*node, false);
        return;
    }
    // A step's node carries the id of its project too.
    const QVariantMap data = node->nodeData().toMap();
    if (data.value(QStringLiteral("isStepOrProject")).toBool())
        WABServices::send(QStringLiteral("WABProjectLocalWindowController"), "openInSeparateWindowWithProjectId",
                          Q_ARG(QString, data.value(QStringLiteral("projectObjectID")).toString()));
}

void WABAddressBookGroupController::editGroupContacts(QObject *)
{
    if (!validateAction(QStringLiteral("editGroupContacts:")))
        return;
    // The list knows this sender: it lists the whole node before asking.
    if (m_contactList)
        QMetaObject::invokeMethod(m_contactList.data(), "editManyContact", Qt::DirectConnection,
                                  Q_ARG(QObject *, this));
}

QMenu *WABAddressBookGroupController::actionMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    fillActionMenu(menu);
    return menu;
}

void WABAddressBookGroupController::fillActionMenu(QMenu *menu)
{
    const ActionTitles titles = actionTitles();
    const auto add = [this, menu](const QString &title, const char *action, auto slot) {
        QAction *item = menu->addAction(title, this, slot);
        item->setEnabled(validateAction(QString::fromLatin1(action)));
        return item;
    };
    add(titles.edit, "editGroup:", [this] { editGroup(nullptr); });
    add(titles.remove, "removeGroup:", [this] { removeGroup(m_outline); });
    add(titles.exportGroup, "exportGroup:", [this] { Q_EMIT exportGroupRequested(); });
    add(abString("Open in Separate Window"), "openInSeparateWindow:", [this] { openInSeparateWindow(nullptr); });
    add(abString("Edit Group Contacts..."), "editGroupContacts:", [this] { editGroupContacts(nullptr); });
    menu->addSeparator();
    fillNodeSubmenus(menu);
    menu->addSeparator();
    add(abString("New Group"), "addGroup:", [this] { addGroup(nullptr); });
    add(abString("New Smart Group"), "addSmartGroup:", [this] { addSmartGroup(nullptr); });
    add(abString("New Enterprise Group"), "addEnterpriseGroup:", [this] { addEnterpriseGroup(nullptr); });
    // The view: which sections the outline shows, and how it lays out groups.
    menu->addSeparator();
    const struct
    {
        const char *title;
        qint64 bit;
    } sections[] = {{"Categories", 1}, {"Enterprise Groups", 2}, {"Smart Groups", 4}, {"Projects & Steps", 8}};
    for (const auto &section : sections) {
        // A menu takes "&" for a mnemonic: "&&" shows one.
        QString title = abString("Show %@").replace(QLatin1String("%@"), abString(section.title));
        QAction *item = menu->addAction(title.replace(QLatin1Char('&'), QLatin1String("&&")));
        item->setCheckable(true);
        item->setChecked(containsFilter(section.bit));
        const qint64 bit = section.bit;
        connect(item, &QAction::triggered, this, [this, bit] { modifyGroupViewFilter(bit); });
    }
    QMenu *modes = menu->addMenu(abString("Group Display"));
    const QStringList modeTitles{abString("Nested Groups"), abString("Flat Groups")};
    for (qsizetype mode = 0; mode < modeTitles.size(); ++mode) {
        QAction *item = modes->addAction(modeTitles.at(mode));
        item->setCheckable(true);
        item->setChecked(displayMode() == mode);
        connect(item, &QAction::triggered, this, [this, mode] { modifyGroupViewMode(mode); });
    }
}

void WABAddressBookGroupController::fillNodeSubmenus(QMenu *menu)
{
    const WABProjectStepMenu::Text text = [](const char *key) { return abString(key); };
    // Mail to the node's contacts: without a template, then the program's
    // mail templates, which send "sendMailTo:" back here.
    QMenu *mail = menu->addMenu(abString("Send Mail"));
    mail->setEnabled(validateAction(QStringLiteral("sendMailToGroup:")));
    QAction *plain = mail->addAction(abString("Without Template"));
    plain->setProperty("target", QVariant::fromValue<QObject *>(this));
    connect(plain, &QAction::triggered, this, [this, plain] { sendMailTo(plain); });
    mail->addSeparator();
    connect(mail, &QMenu::aboutToShow, this, [mail] {
        if (QObject *templates = platform::ClassRegistry::sharedInstance(QStringLiteral("WABAddressBookMailTemplates")))
            QMetaObject::invokeMethod(templates, "menuNeedsUpdate", Qt::DirectConnection, Q_ARG(QMenu *, mail));
    });
    // The group categories (offered to a group only; the group's own are
    // checked), then the category commands, open to every row.
    QMenu *categories = menu->addMenu(abString("Categories"));
    const WABProjectStepMenu::Text categoryText = [](const char *key) {
        return qstrcmp(key, "Edit Categories...") == 0 ? tasksString(key) : abString(key);
    };
    connect(categories, &QMenu::aboutToShow, this, [this, categories, categoryText] {
        WABRecordMenus::fillCategoryMenu(categories, 2, categoryText, this,
                                         [this](const QString &id) { markGroupWithCategory(id); });
        for (QAction *item : categories->actions())
            if (!item->data().toString().isEmpty() && !item->isSeparator())
                validateCategoryItem(item);
    });
    // The node's contacts as resources of a project's step, any project.
    QMenu *projects = menu->addMenu(abString("Add to Project"));
    projects->setEnabled(m_selectedGroupNode != nullptr);
    connect(projects, &QMenu::aboutToShow, this, [this, projects, text] {
        WABRecordMenus::fillProjectMenu(projects, text, this, WABRecordMenus::Boxes::All,
                                        [this](WABProjectStep *step) { addSelectedNodeAsProjectResource(step); });
    });
}

void WABAddressBookGroupController::addSmartGroup(QObject *)
{
    m_editedSmartGroupUid.clear();
    setAddButtonKind(AddKind::Group);
    m_smartList = std::make_unique<WABSmartListDatasource>();
    m_smartList->setDelegate(this);
    m_smartList->showModalOnWindow(m_outline ? m_outline->window() : nullptr);
}

void WABAddressBookGroupController::smartPanelClosedWithData(const QVariant &data)
{
    const auto element = data.value<platform::ABSearchElement>();
    WCKAddressBook *store = book();
    if (element.isNull() || !store || !m_smartList)
        return;
    const QString title = m_smartList->smartTitle();
    std::shared_ptr<WCKSmartGroup> group;
    if (!m_editedSmartGroupUid.isEmpty()) {
        group = std::dynamic_pointer_cast<WCKSmartGroup>(store->recordForUniqueId(m_editedSmartGroupUid));
        if (!group)
            return;
    } else {
        group = std::make_shared<WCKSmartGroup>();
        if (!store->addRecord(group))
            return;
    }
    group->setSearchElement(element);
    group->setValueForProperty(title, platform::kABGroupNameProperty);
    store->save();
    // Called from the rule editor's OK button, which the data source owns:
    // it goes once that click has returned.
    m_smartList.release()->deleteLater();
    m_editedSmartGroupUid.clear();
    buildNodes();
    WFKNodePtr node = findNodeForUid(group->uniqueId());
    if (!node)
        node = m_ABNode;
    selectNode(node, true);
}

void WABAddressBookGroupController::editSelectedGroup(QWidget *parent)
{
    const WFKNodePtr node = m_selectedGroupNode;
    // A smart group of the book opens in the rule editor with its rules and name.
    if (std::dynamic_pointer_cast<WABSmartTigerGroup>(node)) {
        const QString uid = WABGroupTree::uidOf(*node);
        WCKAddressBook *store = book();
        const auto group = std::dynamic_pointer_cast<WCKSmartGroup>(
            store && !uid.isEmpty() ? store->recordForUniqueId(uid) : nullptr);
        if (!group)
            return;
        m_editedSmartGroupUid = uid;
        m_smartList = std::make_unique<WABSmartListDatasource>();
        m_smartList->setDelegate(this);
        m_smartList->setEditionData(group->searchElement());
        m_smartList->setSmartTitle(group->valueForProperty(platform::kABGroupNameProperty).toString());
        // The loaded rows decide the warning as chosen ones do.
        m_smartList->propertyActivated();
        m_smartList->showModalOnWindow(parent);
        return;
    }
    if (isEnterpriseNode(node)) {
        openEnterpriseGroup(*node, true);
        return;
    }
    if (isGroupNode(node)) {
        showRenameGroupPanelAsSheet(parent);
        return;
    }
    QApplication::beep();
}
