#include "WABMainWindowCommands.h"

#include "WABMainWindow.h"
#include "WABMenuValidation.h"
#include "WABModuleSwitcher.h"
#include "WABServices.h"
#include "WABToolbar.h"
#include "WABToolbarSets.h"

#include "WABMetalButton.h"
#include "WTKPopUpButton.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ipc/DistributedNotificationCenter.h"
#include "platform/ipc/HelperProtocol.h"
#include "platform/ui/ResponderChain.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {

using platform::defaults;

} // namespace

WABMainWindowCommands::WABMainWindowCommands(WABMainWindow *window, WABModuleSwitcher *switcher, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_switcher(switcher)
{
    if (!m_window)
        return;
    QLineEdit *field = m_window->searchField();
    connect(field, &QLineEdit::returnPressed, this, &WABMainWindowCommands::searchActivated);
    // The module narrows its list as the user types; a text a source puts
    // back into the field (its last search) runs nothing.
    connect(field, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (!text.isEmpty())
            searchActivated();
    });
    // An emptied field (its clear button, the text deleted, a source
    // without a search of its own): the module shows everything again.
    connect(field, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text.isEmpty())
            searchActivated();
    });
    connect(m_window->searchMenu(), &QMenu::aboutToShow, this, &WABMainWindowCommands::refreshSearchMenu);
    connect(m_window->sharingMenu(), &QMenu::aboutToShow, this, &WABMainWindowCommands::refreshSharingMenu);
    connect(m_window, &WABMainWindow::findRequested, this, &WABMainWindowCommands::findActivated);
    // The sharing button and the search field show as plain controls while
    // the toolbar is customised; the new-items pull-down keeps its menu, and
    // is given it back all the same when the customisation ends.
    connect(m_window, &WABMainWindow::customizationWillStart, this, [this] {
        m_window->sharingButton()->setMenu(nullptr);
        m_window->setSearchMenuAttached(false);
    });
    connect(m_window, &WABMainWindow::customizationTerminated, this, [this] {
        m_window->sharingButton()->setMenu(m_window->sharingMenu());
        static_cast<QPushButton *>(m_window->newButton())->setMenu(m_window->newItemsMenu());
        m_window->setSearchMenuAttached(true);
    });
    setSearchFieldEnabled(false);
    observeNotifications();
}

WABMainWindowCommands::~WABMainWindowCommands()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void WABMainWindowCommands::observeNotifications()
{
    platform::NotificationCenter &center = platform::NotificationCenter::defaultCenter();
    const auto on = [this, &center](const char *name, const char *identifier, bool state) {
        center.addObserver(this, QLatin1String(name), nullptr,
                           [this, identifier, state](const platform::Notification &) {
                               setButtonOn(QLatin1String(identifier), state);
                           });
    };
    // The picker posts "will show"; the toolbar of old listened for "did
    // show": both turn the button on.
    on("WABDataPickerDidShowWindowNotification", WABToolbarSets::picker, true);
    on("WABDataPickerWillShowWindowNotification", WABToolbarSets::picker, true);
    on("WABDataPickerWillCloseWindowNotification", WABToolbarSets::picker, false);
    on("WABEmailTemplateManagerDidShowWindowNotification", WABToolbarSets::emailTemplates, true);
    on("WABEmailTemplateManagerDidCloseWindowNotification", WABToolbarSets::emailTemplates, false);
    center.addObserver(this, QStringLiteral("WABSharingServiceNotification"), nullptr,
                       [this](const platform::Notification &note) {
                           // The service is the notification's object, or its sender.
                           QObject *object = note.object.value<QObject *>();
                           sharingServiceStatusDidChange(object ? static_cast<const void *>(object) : note.sender,
                                                         note.userInfo.value(QStringLiteral("SharingServiceActivated"))
                                                             .toBool());
                       });
    platform::DistributedNotificationCenter &helper = platform::DistributedNotificationCenter::defaultCenter();
    helper.addObserver(this, QString::fromLatin1(platform::helper::sunslateWindowDidBecomeFrontNotification),
                       [this](const QString &, const QVariantMap &) {
                           setButtonOn(QLatin1String(WABToolbarSets::sunslate), true);
                       });
    helper.addObserver(this, QString::fromLatin1(platform::helper::sunslateWindowDidCloseNotification),
                       [this](const QString &, const QVariantMap &) {
                           setButtonOn(QLatin1String(WABToolbarSets::sunslate), false);
                       });
}

void WABMainWindowCommands::setButtonOn(const QString &identifier, bool on)
{
    if (!m_window)
        return;
    if (WABMetalButton *button = m_window->toolbarButton(identifier)) {
        button->setChecked(on);
        button->update();
    }
}

void WABMainWindowCommands::searchActivated()
{
    if (m_window && m_switcher)
        WABServices::send(m_switcher->activeMainController(), "searchActivated",
                          Q_ARG(QObject *, m_window->searchField()));
}

void WABMainWindowCommands::searchSyntaxActivated(QAction *item)
{
    if (!m_window || !m_switcher || !item)
        return;
    const int tag = m_switcher->activeTag();
    const int itemTag = item->data().toInt();
    if (tag >= 0) {
        if (itemTag <= 1) {
            defaults().setInteger(itemTag, WABMenuValidation::syntaxKey(tag));
        } else if (itemTag == WABMenuValidation::caseSensitiveItemTag) {
            defaults().complementBoolForKey(WABMenuValidation::caseKey(tag));
        }
    }
    refreshSearchMenu();
    // The search runs again under the new setting.
    const QString text = m_window->searchField()->text();
    resetSearch();
    m_window->searchField()->setText(text);
    searchActivated();
}

void WABMainWindowCommands::resetSearch()
{
    if (!m_window)
        return;
    const QSignalBlocker quiet(m_window->searchField());
    m_window->searchField()->clear();
    searchActivated();
}

void WABMainWindowCommands::tintin(const QString &text)
{
    if (!m_window)
        return;
    const QSignalBlocker quiet(m_window->searchField());
    m_window->searchField()->setText(text);
    m_window->searchField()->update();
}

void WABMainWindowCommands::setSearchFieldEnabled(bool enabled)
{
    if (m_window)
        m_window->searchField()->setEnabled(enabled);
}

void WABMainWindowCommands::findActivated()
{
    if (m_window)
        m_window->searchField()->setFocus(Qt::ShortcutFocusReason);
}

void WABMainWindowCommands::refreshSearchMenu()
{
    if (!m_window || !m_switcher)
        return;
    const int tag = m_switcher->activeTag();
    const int syntax = tag >= 0 ? int(defaults().integerForKey(WABMenuValidation::syntaxKey(tag))) : 0;
    const bool caseSensitive = tag >= 0 && defaults().boolForKey(WABMenuValidation::caseKey(tag));
    for (QAction *item : m_window->searchMenu()->actions()) {
        if (platform::ResponderChain::selectorOfAction(item) != "searchSyntaxActivated:")
            continue;
        const int itemTag = item->data().toInt();
        item->setChecked(itemTag == WABMenuValidation::caseSensitiveItemTag ? caseSensitive : itemTag == syntax);
    }
}

bool WABMainWindowCommands::validateMenuItem(QAction *item)
{
    if (!item)
        return false;
    const QByteArray selector = platform::ResponderChain::selectorOfAction(item);
    const int tag = m_switcher ? m_switcher->activeTag() : -1;
    switch (WABMenuValidation::validate(selector, tag)) {
    case WABMenuValidation::Verdict::Enabled:
        if (selector == "hideToolbarLabelActivated:" && m_window)
            item->setText(WABMenuValidation::toolbarLabelsTitle(m_window->toolbar()->showsLabels()));
        return true;
    case WABMenuValidation::Verdict::Disabled:
        return false;
    case WABMenuValidation::Verdict::AskModule:
        break;
    }
    QObject *active = m_switcher ? m_switcher->activeMainController() : nullptr;
    if (!active) {
        // No module shown (none is built yet): only what belongs to no
        // module, and switching to a present module.
        for (int module = 0; module < 5; ++module)
            if (selector == WABMenuValidation::viewCommand(module))
                return m_switcher && m_switcher->isModulePresent(module);
        return WABMenuValidation::isModuleIndependent(selector);
    }
    for (int module = 0; module < 5; ++module)
        if (selector == WABMenuValidation::viewCommand(module) && !m_switcher->isModulePresent(module))
            return false;
    if (platform::answersValidateMenuItem(active))
        return platform::askValidateMenuItem(active, item);
    return true;
}

void WABMainWindowCommands::refreshSharingMenu()
{
    if (!m_window)
        return;
    for (QAction *item : m_window->sharingMenu()->actions()) {
        const int tag = item->data().toInt();
        const QString controller = WABMenuValidation::sharingControllerForTag(tag);
        if (controller.isEmpty())
            continue;
        qint64 status = 0;
        WABServices::send(controller, "sharingStatus", Q_RETURN_ARG(qint64, status));
        const WABMenuValidation::SharingItem state = WABMenuValidation::sharingItem(tag, int(status));
        item->setText(state.title);
        item->setChecked(state.on);
    }
}

void WABMainWindowCommands::hideToolbarLabelActivated()
{
    if (!m_window)
        return;
    WABToolbar *toolbar = m_window->toolbar();
    const WABToolbarSets::LabelToggle toggle = WABToolbarSets::toggleLabels(toolbar->showsLabels());
    toolbar->setAllowsDisplayMode(true);
    toolbar->setShowsLabels(toggle.showLabels);
    toolbar->setFixedHeight(toggle.topBarHeight);
    defaults().setBool(toggle.storedHideLabels, QStringLiteral("3.6_HideToolbarLabels"));
    m_window->update();
    toolbar->setAllowsDisplayMode(false);
}

void WABMainWindowCommands::applyStoredLabelSetting()
{
    if (!m_window)
        return;
    if (defaults().boolForKey(QStringLiteral("3.6_HideToolbarLabels")))
        hideToolbarLabelActivated();
    // The bar is 70 high at the start whichever labels show: only a toggle
    // made by the user gives the icons-only bar its 56.
    m_window->toolbar()->setFixedHeight(70);
}

void WABMainWindowCommands::customizeToolbarActivated()
{
    if (m_window)
        m_window->runToolbarCustomizationPalette(nullptr);
}

void WABMainWindowCommands::sharingServiceStatusDidChange(const void *service, bool activated)
{
    if (activated)
        m_activeSharingServices.insert(service);
    else
        m_activeSharingServices.remove(service);
    if (m_window)
        m_window->setSharingConnected(!m_activeSharingServices.isEmpty());
}
