// The role column of the contact list: while an enterprise group is shown,
// each member's role in it, chosen from the group's role menu (a click on
// the cell opens it) or typed as a custom role.

#include "WABAddressBookController.h"

#include "WABAddressBookGroupController.h"
#include "WABContactTableModel.h"
#include "WABKEnterpriseGroupStore.h"
#include "WABKEnterpriseRoles.h"
#include "WCKLocalizedPropertyOrLabel.h"
#include "WCKOrganizationGroup.h"

#include "Pelmora/Controllers/WABStringTables.h"

#include <QHeaderView>
#include <QInputDialog>
#include <QPushButton>
#include <QDialogButtonBox>
#include <QMenu>

namespace {

const QString kRoleColumn = QStringLiteral("EnterpriseGroupRole");

WCKOrganizationGroup *enterpriseGroupOf(const QString &uid)
{
    WABKEnterpriseGroupStore *store = WABKEnterpriseGroupStore::shared();
    return store && !uid.isEmpty() ? store->entGroupWithGroupUid(uid) : nullptr;
}

// Marks the item of the member's role, as a pop-up shows the value it holds
// ("None" for no role), and returns it; "Custom..." is never marked. Only
// that item is checkable, so the others show no empty box beside them.
QAction *markRoleMenu(QMenu &menu, const QString &role)
{
    QAction *current = nullptr;
    for (QAction *item : menu.actions()) {
        const bool isCurrent = !current && !item->isSeparator() && item->data().isValid()
            && item->data().toString() == role;
        item->setCheckable(isCurrent);
        item->setChecked(isCurrent);
        if (isCurrent)
            current = item;
    }
    return current;
}

} // namespace

bool WABAddressBookController::hasEnterpriseGroupRoleColumn() const
{
    return m_model->columnForIdentifier(kRoleColumn) >= 0;
}

void WABAddressBookController::addEnterpriseGroupRoleColumn()
{
    if (hasEnterpriseGroupRoleColumn())
        return;
    WCKOrganizationGroup *group = enterpriseGroupOf(m_groupController->selectedGroupUID());
    m_model->setRoleReader([this](const WCKPerson &person) {
        const WCKOrganizationGroup *shown = enterpriseGroupOf(m_groupController->selectedGroupUID());
        return shown ? shown->roleLabelForMember(person) : QString();
    });
    if (group)
        updateEnterpriseRoleMenuForGroup(group);
    m_model->addColumn({kRoleColumn, abString("Role in Enterprise"), 90, 120, 250});
}

void WABAddressBookController::removeEnterpriseGroupRoleColumn()
{
    m_model->removeColumn(kRoleColumn);
}

void WABAddressBookController::updateEnterpriseRoleColumn()
{
    // A newly shown enterprise group gets the column afresh; other groups lose it.
    const QString uid = m_groupController->selectedGroupUID();
    if (!enterpriseGroupOf(uid)) {
        removeEnterpriseGroupRoleColumn();
        m_roleColumnUid.clear();
    } else if (uid != m_roleColumnUid || !hasEnterpriseGroupRoleColumn()) {
        removeEnterpriseGroupRoleColumn();
        addEnterpriseGroupRoleColumn();
        m_roleColumnUid = uid;
    }
}

QStringList WABAddressBookController::enterpriseRoleMenuTitles() const
{
    QStringList titles;
    if (m_roleMenu)
        for (QAction *item : m_roleMenu->actions())
            titles << (item->isSeparator() ? QStringLiteral("-") : item->text());
    return titles;
}

void WABAddressBookController::updateEnterpriseRoleMenuForGroup(WCKOrganizationGroup *group)
{
    if (!m_roleMenu)
        m_roleMenu = new QMenu(m_tableView);
    m_roleMenu->clear();
    m_roleMenu->addAction(abString("None"))->setData(QString());
    for (const QString &label : WABKEnterpriseRoles::roleMenuLabelsForGroup(group))
        m_roleMenu->addAction(WCKLocalizedPropertyOrLabel(label))->setData(label);
    m_roleMenu->addSeparator();
    m_roleMenu->addAction(abString("Custom..."));
}

bool WABAddressBookController::setRoleOfMember(const WCKPersonPtr &person, const QString &label)
{
    WCKOrganizationGroup *group = enterpriseGroupOf(m_groupController->selectedGroupUID());
    WABKEnterpriseGroupStore *store = WABKEnterpriseGroupStore::shared();
    if (!group || !person || !store)
        return false;
    group->setRoleLabel(label, *person);
    store->save();
    updateEnterpriseRoleMenuForGroup(group);
    m_model->reload();
    return true;
}

std::unique_ptr<QInputDialog> WABAddressBookController::customRoleDialog(QWidget *parent)
{
    auto dialog = std::make_unique<QInputDialog>(parent);
    dialog->setWindowTitle(abString("Role in Enterprise"));
    dialog->setLabelText(abString("Custom..."));
    dialog->setInputMode(QInputDialog::TextInput);
    dialog->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    // OK only once a role is typed (setting its text lays the panel out,
    // so its buttons exist now).
    dialog->setOkButtonText(dialog->okButtonText());
    if (auto *buttons = dialog->findChild<QDialogButtonBox *>()) {
        if (QPushButton *ok = buttons->button(QDialogButtonBox::Ok)) {
            ok->setEnabled(false);
            connect(dialog.get(), &QInputDialog::textValueChanged, ok,
                    [ok](const QString &text) { ok->setEnabled(!text.isEmpty()); });
        }
    }
    return dialog;
}

void WABAddressBookController::changeContactRole(QObject *)
{
    const QList<WCKPersonPtr> people = selectedObjects();
    if (people.isEmpty())
        return;
    const std::optional<QString> typed = m_customRolePrompt
        ? m_customRolePrompt()
        : [this]() -> std::optional<QString> {
              const std::unique_ptr<QInputDialog> dialog = customRoleDialog(m_tableView ? m_tableView->window() : nullptr);
              if (dialog->exec() != QDialog::Accepted)
                  return std::nullopt;
              return dialog->textValue();
          }();
    // The last selected contact gets the typed role (none when left empty).
    if (typed)
        setRoleOfMember(people.last(), typed->trimmed());
}

void WABAddressBookController::showRoleMenuForRow(int row, const QPoint &globalPosition)
{
    const WCKPersonPtr person = m_model->personAtRow(row);
    if (!person || !m_roleMenu)
        return;
    const WCKOrganizationGroup *group = enterpriseGroupOf(m_groupController->selectedGroupUID());
    QAction *current = markRoleMenu(*m_roleMenu, group ? group->roleLabelForMember(*person) : QString());
    // The menu does not block: the item chosen, however it is triggered,
    // goes to the member of the row it was opened on.
    disconnect(m_roleChoice);
    m_roleChoice = connect(m_roleMenu, &QMenu::triggered, this, [this, person](QAction *chosen) {
        disconnect(m_roleChoice);
        // Once the item is done: storing the role makes the menu anew.
        const QVariant label = chosen->data();
        QMetaObject::invokeMethod(this, [this, person, label] {
            if (!label.isValid())
                changeContactRole(nullptr);
            else
                setRoleOfMember(person, label.toString());
        }, Qt::QueuedConnection);
    });
    // The member's role over the cell, as a pop-up opens on its value.
    m_roleMenu->popup(globalPosition, current);
}

void WABAddressBookController::enterpriseGroupDidSave(const QString &uid)
{
    if (!m_started)
        return;
    // The outline is rebuilt with the saved group's whole branch open and
    // the group selected, which lists its members again (also when it was
    // the one shown).
    m_groupController->buildNodes();
    WFKNodePtr node = m_groupController->findNodeForUid(uid);
    if (!node)
        node = m_groupController->ABNode();
    m_groupController->expandRootOfNode(node);
    m_groupController->selectNode(node, true);
    saveAddressBook();
    updateEnterpriseRoleMenuForGroup(enterpriseGroupOf(uid));
}
