#include "WABContactController.h"

#include "WABContactPluginController.h"
#include "WABContactSource.h"
#include "WABLongOperation.h"
#include "WABModuleRegistration.h"
#include "WABServices.h"

#include "WCKPerson.h"
#include "WCKPersonExport.h"
#include "WTKBigStringStatusWindow.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ResponderChain.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QScreen>
#include <QStackedWidget>

#include <algorithm>

namespace {

WABContactController *g_shared = nullptr;

using platform::defaults;

const char *const pluginSources[] = {"WABRDVController", "WABPJController", "WABMapController", "WABTrashController"};

QObject *shell() { return platform::ClassRegistry::sharedInstance(QStringLiteral("WABController")); }

QMainWindow *mainWindow()
{
    QMainWindow *window = nullptr;
    WABServices::send(shell(), "mainWindow", Q_RETURN_ARG(QMainWindow *, window));
    return window;
}

QLineEdit *searchField()
{
    QLineEdit *field = nullptr;
    WABServices::send(shell(), "searchTextField", Q_RETURN_ARG(QLineEdit *, field));
    return field;
}

void registerContactsModule()
{
    platform::ClassRegistry::registerClass(QStringLiteral("WABContactController"),
                                           [] { return WABContactController::sharedInstance(); });
    platform::ClassRegistry::registerClass(QStringLiteral("WABContactPluginController"),
                                           [] { return WABContactPluginController::sharedInstance(); });
}

} // namespace

PELMORA_REGISTER_MODULE(WABContactController, registerContactsModule)

WABContactController *WABContactController::sharedInstance()
{
    if (!g_shared)
        g_shared = new WABContactController;
    return g_shared;
}

void WABContactController::resetSharedInstance()
{
    delete g_shared;
    g_shared = nullptr;
}

WABContactController::WABContactController(QObject *parent)
    : QObject(parent)
{
    // The contact view mode switches the contacts' HTML rendering; without a
    // stored choice the contacts keep their own (on).
    if (defaults().objectForKey(QStringLiteral("ContactViewMode")).isValid())
        WCKPersonExport::setHtmlMode(defaults().boolForKey(QStringLiteral("ContactViewMode")));
    WCKPerson::fullNameWithFirstAndLast(defaults().integerForKey(QStringLiteral("FullNameOrder")) == 0);
    connect(WABContactPluginController::sharedInstance(), &WABContactPluginController::selectedNodeChanged, this,
            qOverload<const WFKNodePtr &>(&WABContactController::updateContactMainViewForPluginNode));
}

WABContactController::~WABContactController() { delete m_vertSplitView; }

int WABContactController::constrainVertical(int proposed) { return std::clamp(proposed, 80, 250); }

// The left column at a first start.
static constexpr int contactsDefaultLeftWidth = 180;

int WABContactController::constrainHorizontal(int proposed, int windowHeight)
{
    const int top = int(0.75 * windowHeight);
    if (proposed < 100)
        return 100;
    if (proposed > top)
        return top;
    return proposed;
}

int WABContactController::checkedSourcesHeight(double saved, int windowHeight, bool *reset)
{
    const double limit = windowHeight - 100;
    const bool ugly = saved > limit || saved < 10;
    if (reset)
        *reset = ugly;
    return ugly ? 200 : int(saved);
}

QWidget *WABContactController::contactMainView()
{
    if (m_vertSplitView)
        return m_vertSplitView;
    // The sources above the group view: the sources keep their height when
    // the window resizes under a lock; a double click does not collapse.
    m_horizSplitView = new WTKSplitView;
    m_horizSplitView->setObjectName(QStringLiteral("WABContactHorizontalSplitView"));
    m_horizSplitView->setBlankSplitter(true);
    m_horizSplitView->setDirection(0);
    m_horizSplitView->lockClickSplitter();
    m_horizSplitView->setChildrenCollapsible(false);
    m_horizSplitView->addWidget(WABContactPluginController::sharedInstance()->pluginView());
    m_groupTabView = new QStackedWidget;
    m_groupTabView->setObjectName(QStringLiteral("WABContactGroupTabView"));
    m_horizSplitView->addWidget(m_groupTabView);
    // The left column beside the display: it keeps its width under a lock.
    m_vertSplitView = new WTKSplitView;
    m_vertSplitView->setObjectName(QStringLiteral("WABContactVerticalSplitView"));
    m_vertSplitView->setVertical(true);
    m_vertSplitView->setDirection(3);
    m_vertSplitView->setNMLikeSplitter(true);
    m_vertSplitView->lockClickSplitter();
    m_vertSplitView->setChildrenCollapsible(false);
    m_displayTabView = new QStackedWidget;
    m_displayTabView->setObjectName(QStringLiteral("WABContactDisplayTabView"));
    m_vertSplitView->addWidget(m_horizSplitView);
    m_vertSplitView->addWidget(m_displayTabView);
    m_vertSplitView->setStretchFactor(1, 1);
    m_horizSplitView->setStretchFactor(1, 1);
    // The divider is one point wide: the grip in the corner of the sources'
    // title band drags it as well.
    m_vertSplitView->addAdditionalEffectiveArea(WABContactPluginController::sharedInstance()->splitHandler(), 0);
    addSourceTabs(QStringLiteral("WABAddressBookController"),
                  platform::ClassRegistry::sharedInstance(QStringLiteral("WABAddressBookController")));
    // The left column and the sources view stay inside their limits.
    connect(m_vertSplitView, &QSplitter::splitterMoved, this, [this](int position) {
        const int limited = constrainVertical(position);
        if (limited != position)
            WTKSplitViewAdditions::adjustTwoSubviewsWithFirst(*m_vertSplitView, limited, -1);
    });
    connect(m_horizSplitView, &QSplitter::splitterMoved, this, [this](int position) {
        QWidget *window = m_horizSplitView->window();
        const int limited = constrainHorizontal(position, window ? window->frameGeometry().height() : 0);
        if (limited != position)
            WTKSplitViewAdditions::adjustTwoSubviewsWithFirst(*m_horizSplitView, limited, -1);
    });
    return m_vertSplitView;
}

void WABContactController::addSourceTabs(const QString &name, QObject *controller)
{
    WABContactSource *source = WABContactSourceOf(controller);
    if (!source || tabIdentifiers().contains(name))
        return;
    QWidget *display = source->displayView();
    QWidget *group = source->groupView();
    if (!display)
        display = new QWidget;
    if (!group)
        group = new QWidget;
    display->setProperty("tabIdentifier", name);
    group->setProperty("tabIdentifier", name);
    m_displayTabView->addWidget(display);
    m_groupTabView->addWidget(group);
}

QStringList WABContactController::tabIdentifiers() const
{
    QStringList ids;
    if (!m_displayTabView)
        return ids;
    for (int i = 0; i < m_displayTabView->count(); ++i)
        ids << m_displayTabView->widget(i)->property("tabIdentifier").toString();
    return ids;
}

QObject *WABContactController::activeSubController() const
{
    const WFKNodePtr node = WABContactPluginController::sharedInstance()->selectedNode();
    const QString name = node ? node->nodeData().toMap().value(QStringLiteral("Controller")).toString() : QString();
    return name.isEmpty() ? nullptr : platform::ClassRegistry::sharedInstance(name);
}

QString WABContactController::shownWindowTitle() const
{
    const WFKNodePtr node = WABContactPluginController::sharedInstance()->selectedNode();
    return node ? node->nodeData().toMap().value(QStringLiteral("WindowTitle")).toString() : QString();
}

void WABContactController::updateContactMainViewForPluginNode(QObject *)
{
    updateContactMainViewForPluginNode(WABContactPluginController::sharedInstance()->selectedNode());
}

void WABContactController::updateContactMainViewForPluginNode(const WFKNodePtr &node)
{
    if (!node)
        return;
    const QVariantMap data = node->nodeData().toMap();
    const QString name = data.value(QStringLiteral("Controller")).toString();
    QObject *controller = platform::ClassRegistry::sharedInstance(name);
    WABContactSource *source = WABContactSourceOf(controller);
    if (!source)
        return;
    if (m_displayTabView) {
        addSourceTabs(name, controller);
        const int index = int(tabIdentifiers().indexOf(name));
        m_displayTabView->setCurrentIndex(index);
        m_groupTabView->setCurrentIndex(index);
    }
    // The search field and the title belong to the window: another module's
    // while it is shown (a source may change behind it).
    const bool shown = isShownModule();
    QLineEdit *field = shown ? searchField() : nullptr;
    if (field) {
        if (const std::optional<QString> last = source->lastResearch())
            field->setText(*last);
    }
    source->multiPluginNeedsUpdate(node);
    if (field) {
        field->setPlaceholderText(source->searchTextFieldPlaceHolderString());
        field->setEnabled(source->isSearchable());
    }
    QMainWindow *window = mainWindow();
    if (window && shown)
        window->setWindowTitle(QStringLiteral("%1 - %2").arg(QCoreApplication::applicationName(),
                                                            data.value(QStringLiteral("WindowTitle")).toString()));
}

bool WABContactController::isShownModule() const
{
    // Without a module switcher (nothing shown yet) the contacts count as shown.
    QObject *active = nullptr;
    WABServices::send(QStringLiteral("WABController"), "activeMainController", Q_RETURN_ARG(QObject *, active));
    return !active || active == this;
}

void WABContactController::applicationIsStarting()
{
    WABContactPluginController *sources = WABContactPluginController::sharedInstance();
    sources->applicationIsStarting();
    contactMainView();
    // The left column's width as the last quit stored it (a first start
    // has none); set once the window has laid the split view out, as before
    // that it is far too narrow to hold it.
    const double stored = defaults().doubleForKey(QStringLiteral("WABContactVerticalSplitPosition"));
    const int left = stored > 0 ? int(stored) : contactsDefaultLeftWidth;
    WTKSplitViewAdditions::adjustFirstSubviewWhenLaidOut(*m_vertSplitView, left);
    QMainWindow *window = mainWindow();
    // The window's frame, title bar included, as the divider limits measure it.
    const int windowHeight = window ? window->frameGeometry().height() : 0;
    bool reset = false;
    const int top = checkedSourcesHeight(defaults().doubleForKey(QStringLiteral("WABContactHorizSplitPosition")),
                                         windowHeight, &reset);
    if (reset)
        platform::log(QStringLiteral("*** WABContactController : splitter position value was ugly, so its has been reseted ***"));
    m_horizSplitView->setSizes({top, std::max(100, m_horizSplitView->height() - top)});
    WABServices::send(QStringLiteral("WABAddressBookController"), "applicationIsStarting");
    for (const char *name : pluginSources) {
        const QString className = QString::fromLatin1(name);
        WABLongOperation::later(10000, this, [className] { WABServices::send(className, "applicationIsStarting"); });
    }
    sources->_reloadPluginData();
    WABLongOperation::later(11000, sources, [sources] { sources->_reloadPluginData(); });
}

void WABContactController::applicationIsTerminating()
{
    if (m_vertSplitView && m_vertSplitView->count() > 0)
        defaults().setDouble(m_vertSplitView->sizes().value(0), QStringLiteral("WABContactVerticalSplitPosition"));
    if (m_horizSplitView)
        defaults().setDouble(m_horizSplitView->sizes().value(0), QStringLiteral("WABContactHorizSplitPosition"));
    WABServices::send(QStringLiteral("WABAddressBookController"), "applicationIsTerminating");
    for (const char *name : {"WABRDVController", "WABPJController", "WABTrashController"})
        WABServices::send(QString::fromLatin1(name), "applicationIsTerminating");
}

void WABContactController::lockSplitViews()
{
    if (!m_vertSplitView || !m_horizSplitView)
        return;
    m_vertSplitView->lockSplitter();
    m_horizSplitView->lockKeepingSecondPaneAtLeast(100);
}

void WABContactController::unlockSplitViews()
{
    if (m_vertSplitView)
        m_vertSplitView->unlockSplitter();
    if (m_horizSplitView)
        m_horizSplitView->unlockSplitter();
}

bool WABContactController::validateMenuItem(QAction *item)
{
    if (!item)
        return false;
    QObject *source = activeSubController();
    const QByteArray selector = platform::ResponderChain::selectorOfAction(item);
    const auto in = [&selector](std::initializer_list<const char *> names) {
        return std::any_of(names.begin(), names.end(), [&selector](const char *name) { return selector == name; });
    };
    const auto sourceSays = [item](QObject *validator) {
        if (!validator)
            return false;
        return !platform::answersValidateMenuItem(validator) || platform::askValidateMenuItem(validator, item);
    };
    if (in({"newCardMenuItemActivated:", "newGroupMenuItemActivated:", "newEnterpriseGroupMenuItemActivated:",
            "exportGroupMenuItemActivated:", "editGroupMenuItemActivated:", "deleteGroupMenuItemActivated:"})) {
        WABContactSource *contactSource = WABContactSourceOf(source);
        QObject *groups = contactSource ? contactSource->groupController() : nullptr;
        return groups && platform::answersValidateMenuItem(groups) && platform::askValidateMenuItem(groups, item);
    }
    if (in({"newTaskMenuItemActivated:", "newEventMenuItemActivated:", "newProjectMenuItemActivated:",
            "showContactsAsMenuItemActivated:", "showActivities:"}))
        return source && qstrcmp(source->metaObject()->className(), "WABAddressBookController") == 0
               && sourceSays(source);
    return sourceSays(source);
}

void WABContactController::searchActivated(QObject *sender)
{
    WABServices::send(activeSubController(), "searchActivated", Q_ARG(QObject *, sender));
}

void WABContactController::export_(QObject *sender)
{
    WABServices::send(activeSubController(), "export_", Q_ARG(QObject *, sender));
}

void WABContactController::exportAll(QObject *sender)
{
    WABServices::send(activeSubController(), "exportAll", Q_ARG(QObject *, sender));
}

void WABContactController::exportGroup(QObject *sender)
{
    WABServices::send(activeSubController(), "exportGroup", Q_ARG(QObject *, sender));
}

void WABContactController::addContact(QObject *sender)
{
    WABServices::send(activeSubController(), "addContact", Q_ARG(QObject *, sender));
}

void WABContactController::addGroup(QObject *sender)
{
    WABContactSource *source = WABContactSourceOf(activeSubController());
    WABServices::send(source ? source->groupController() : nullptr, "addGroup", Q_ARG(QObject *, sender));
}

void WABContactController::openInSeparateWindow()
{
    // A source opens its selection with or without a sender (the local
    // address book's command takes one).
    QObject *source = activeSubController();
    if (!source)
        return;
    if (source->metaObject()->indexOfMethod("openInSeparateWindow()") >= 0)
        WABServices::send(source, "openInSeparateWindow");
    else
        WABServices::send(source, "openInSeparateWindow", Q_ARG(QObject *, nullptr));
}

void WABContactController::displayText(const QString &text)
{
    // Large type: the text as big as the screen allows, centred in a window
    // of its own that closes when another window becomes active.
    auto *window = new WTKBigStringStatusWindow(text);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
    window->show();
    window->raise();
    window->activateWindow();
}
