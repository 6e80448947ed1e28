#include "WABRDVGroupController.h"

#include "WABRDVBrowser.h"
#include "WABRDVController.h"
#include "WABRDVStrings.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/ui/ResponderChain.h"

#include <QAction>
#include <QMenu>
#include <QModelIndex>

#include <algorithm>

namespace {

bool actionIsOneOf(const QString &action, std::initializer_list<const char *> names)
{
    return std::any_of(names.begin(), names.end(), [&](const char *name) { return action == QLatin1String(name); });
}

} // namespace

WABRDVGroupController::WABRDVGroupController(WABRDVController *controller)
    : QObject(controller)
    , m_controller(controller)
{
}

QList<WCKPersonPtr> WABRDVGroupController::contactsOfSelectedEntry() const
{
    return m_controller->browser()->contactsOfShownEntry();
}

QString WABRDVGroupController::selectedEntryName() const
{
    return m_controller->browser()->shownEntry().data(Qt::DisplayRole).toString();
}

void WABRDVGroupController::fillActionsMenu(QMenu *menu)
{
    const auto add = [this, menu](const QString &title, const char *action, auto command) {
        QAction *item = menu->addAction(title);
        item->setProperty("action", QString::fromLatin1(action));
        connect(item, &QAction::triggered, this, [this, item, command] { (this->*command)(item); });
        return item;
    };
    // Mail to the entry's contacts: without a template, then the program's
    // mail templates, which send "sendMailTo:" back here.
    QMenu *mail = menu->addMenu(rdvString("Send Mail"));
    mail->menuAction()->setProperty("action", QStringLiteral("sendMailToGroup:"));
    QAction *plain = mail->addAction(rdvString("Without Template"));
    plain->setProperty("target", QVariant::fromValue<QObject *>(this));
    plain->setProperty("action", QStringLiteral("sendMailTo:"));
    connect(plain, &QAction::triggered, this, [this, plain] { sendMailTo(plain); });
    mail->addSeparator();
    connect(mail, &QMenu::aboutToShow, this, [mail] {
        if (QObject *templates = platform::ClassRegistry::sharedInstance(QStringLiteral("WABAddressBookMailTemplates")))
            QMetaObject::invokeMethod(templates, "menuNeedsUpdate", Qt::DirectConnection, Q_ARG(QMenu *, mail));
    });
    add(rdvString("Export Group..."), "exportGroup:", &WABRDVGroupController::exportGroup);
    add(rdvString("Print..."), "print:", &WABRDVGroupController::print);
    menu->addSeparator();
    // The owner's groups: shown, never available here.
    add(rdvString("New Group"), "newGroupMenuItemActivated:", &WABRDVGroupController::addGroup);
    add(rdvString("Edit Group"), "editGroup:", &WABRDVGroupController::editGroup);
    add(rdvString("Remove Group"), "removeGroup:", &WABRDVGroupController::removeGroup);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        for (QAction *item : menu->actions())
            if (item->property("action").isValid())
                item->setEnabled(validateAction(item->property("action").toString()));
    });
}

void WABRDVGroupController::exportGroup(QObject *)
{
    if (!m_controller->browser()->shownEntry().isValid())
        return;
    m_controller->runExportPanel(1, selectedEntryName(), m_controller->browser()->groupView());
}

bool WABRDVGroupController::sendMailTo(QObject *sender)
{
    return m_controller->sendMailToContacts(sender, contactsOfSelectedEntry());
}

QObject *WABRDVGroupController::print(QObject *sender)
{
    return m_controller->print(sender);
}

bool WABRDVGroupController::validateAction(const QString &action)
{
    // A new contact goes to the peer when its book takes one.
    if (action == QLatin1String("newCardMenuItemActivated:"))
        return m_controller->validateAction(action).enabled;
    if (actionIsOneOf(action, {"newGroupMenuItemActivated:", "newSmartGroupMenuItemActivated:",
            "newEnterpriseGroupMenuItemActivated:", "markGroupWithLabelActivated:", "editGroup:", "editGroupContacts:",
            "editGroupMenuItemActivated:", "removeGroup:", "deleteGroupMenuItemActivated:"}))
        return false;
    // An empty outline (the book not here yet) has nothing to mail or export.
    if (actionIsOneOf(action, {"sendMailTo:", "sendMailToGroup:", "exportGroup:", "exportGroupMenuItemActivated:"}))
        return m_controller->browser()->shownEntry().isValid();
    return true;
}

bool WABRDVGroupController::validateMenuItem(QAction *item)
{
    QString action = item->property("action").toString();
    if (action.isEmpty())
        action = QString::fromLatin1(platform::ResponderChain::selectorOfAction(item));
    const bool enabled = validateAction(action);
    item->setEnabled(enabled);
    return enabled;
}
