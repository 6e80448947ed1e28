#include "WABEventController.h"

#include "platform/ui/ResponderChain.h"

#include "WABCalendarModuleLayout.h"
#include "WABEventLocalModel.h"
#include "WABEventPluginController.h"
#include "WABEventPreferencePane.h"
#include "WABEventTemplates.h"
#include "WABServices.h"

#include "WBRKEvent.h"
#include "WTKSplitView.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/UserDefaults.h"

#include <QDir>
#include <QLineEdit>
#include <QMutex>
#include <QStackedWidget>
#include <QTimer>

namespace {

namespace Layout = WABCalendarModuleLayout;

using platform::defaults;

QStackedWidget *makeTabView(const QSize &size)
{
    auto *view = new QStackedWidget;
    view->resize(size);
    view->setFrameShape(QFrame::NoFrame);
    return view;
}

const QString localPaneClass = QStringLiteral("WABEventLocalController");
const QString sharingClass = QStringLiteral("WABHalvernController");

} // namespace

WABEventController *WABEventController::sharedInstance()
{
    static QMutex lock;
    static WABEventController *instance = nullptr;
    QMutexLocker locker(&lock);
    if (!instance)
        instance = new WABEventController;
    return instance;
}

WABEventController::WABEventController(QObject *parent)
    : WPKPreferenceClient(parent)
{
    QDir().mkpath(platform::paths::applicationSupportFolder());
    m_templates = defaults().objectForKey(WABEventTemplates::dictionaryKey).toMap();
    if (m_templates.isEmpty())
        resetTemplateDictionary();
    buildViews();
}

WABEventController::~WABEventController()
{
    delete m_eventMainView.data();
}

void WABEventController::resetTemplateDictionary()
{
    m_templates = WABEventTemplates::defaultDictionary();
    defaults().setObject(m_templates, WABEventTemplates::dictionaryKey);
}

WABEventPreferencePane *WABEventController::preferencePane()
{
    if (!m_pane)
        m_pane = std::make_unique<WABEventPreferencePane>([this] { return m_templates; },
                                                          [this](const QVariantMap &t) { m_templates = t; },
                                                          [this] { resetTemplateDictionary(); });
    return m_pane.get();
}

void WABEventController::setupPreferences() { preferencePane()->iconbarPrefItem(); }
WPKIconbarPrefItem *WABEventController::iconbarPrefItem() { return preferencePane()->iconbarPrefItem(); }
QWidget *WABEventController::preferencesClientView() { return preferencePane()->view(); }
void WABEventController::defaultsActivated(QObject *sender) { preferencePane()->defaultsActivated(sender); }
void WABEventController::savePreferences() { preferencePane()->savePreferences(); }
void WABEventController::loadPreferences() { preferencePane()->loadPreferences(); }
void WABEventController::displayPreferencesTab(int index) { preferencePane()->displayPreferencesTab(index); }

void WABEventController::preferencesWillDisplayPreferencesClient(WPKPreferenceClient *)
{
    preferencePane()->preferencesWillDisplay();
}

void WABEventController::preferencesDidDisplayPreferencesClient(WPKPreferenceClient *)
{
    preferencePane()->preferencesDidDisplay();
}

void WABEventController::buildViews()
{
    m_eventMainView = new WTKSplitView;
    m_eventMainView->setObjectName(QStringLiteral("eventMainView"));
    m_eventMainView->resize(737, 528);
    m_eventMainView->setVertical(true);
    m_eventMainView->setUnlockWhenDragging(true);
    m_eventMainView->lockClickSplitter();
    m_eventMainView->setDirection(3);

    m_horizSplitView = new WTKSplitView;
    m_horizSplitView->resize(248, 528);
    m_horizSplitView->setVertical(false);
    m_horizSplitView->setBlankSplitter(true);
    m_horizSplitView->setDirection(0);

    WABEventPluginController *outline = WABEventPluginController::sharedInstance();
    QWidget *outlineView = outline->pluginView();
    outlineView->resize(248, 142);
    m_horizSplitView->addWidget(outlineView);
    m_filterTabView = makeTabView(QSize(248, 394));
    m_horizSplitView->addWidget(m_filterTabView);
    m_horizSplitView->setStretchFactor(0, 0);
    m_horizSplitView->setStretchFactor(1, 1);
    m_horizSplitView->setSizes({142, 394});

    m_mainTabView = makeTabView(QSize(501, 528));
    m_eventMainView->addWidget(m_horizSplitView);
    m_eventMainView->addWidget(m_mainTabView);
    m_eventMainView->setStretchFactor(0, 0);
    m_eventMainView->setStretchFactor(1, 1);
    m_eventMainView->setSizes({248, 737 - 248});

    connect(m_eventMainView.data(), &QSplitter::splitterMoved, this, [this](int position, int) {
        const double allowed = constrainMainDivider(position);
        if (int(allowed) != position)
            layOutLeftColumn(allowed);
    });
    connect(m_horizSplitView, &QSplitter::splitterMoved, this, [this](int position, int) {
        const double allowed = Layout::constrainLeftDivider(position, m_horizSplitView->height());
        if (int(allowed) != position)
            layOutSourcesOutline(allowed);
    });

    outline->setResizeButtonAction([this] { switchCalendarControlSize(); });
    outline->setDisplayController([this](QObject *controller) { displayWithController(controller); });
    outline->loadOutlineViewWithLocalPluginNode();
    // A save recounts the local node: its row shows the new count at once.
    WABEventLocalModel *model = WABEventLocalModel::sharedInstance();
    connect(model, &WABEventLocalModel::pluginEventNodeChanged, outline,
            [outline, model] { outline->reloadEventPluginNode(model->pluginEventNode()); });
}

QWidget *WABEventController::eventMainView() const
{
    return m_eventMainView;
}

int WABEventController::leftColumnWidth() const
{
    return m_eventMainView->sizes().value(0);
}

int WABEventController::sourcesOutlineHeight() const
{
    return m_horizSplitView->sizes().value(0);
}

void WABEventController::layOutLeftColumn(double width)
{
    const int total = qMax(m_eventMainView->width(), int(width) + 1);
    m_eventMainView->setSizes({int(width), total - int(width)});
}

void WABEventController::layOutSourcesOutline(double height)
{
    const int total = qMax(m_horizSplitView->height(), int(height) + 1);
    m_horizSplitView->setSizes({int(height), total - int(height)});
}

void WABEventController::applicationIsStarting()
{
    WABServices::send(localPaneClass, "applicationIsStarting");
    const auto later = [this](int seconds, std::function<void()> call) {
        QTimer::singleShot(int(seconds * 1000 * m_delayScale), this, std::move(call));
    };
    later(10, [] {
        for (const QString &name : {sharingClass, QStringLiteral("WABBirthdaySubscribeController"),
                                    QStringLiteral("WABEventSubscribeController"),
                                    QStringLiteral("WABTrashEventController")})
            WABServices::send(name, "applicationIsStarting");
    });

    bool wasReset = false;
    if (const std::optional<double> position =
            Layout::startSplitterPosition(defaults().objectForKey(splitterPositionKey), &wasReset)) {
        if (wasReset)
            qWarning("*** Event splitter filter position was ugly, value has been reseted ***");
        layOutSourcesOutline(*position);
        m_horizSplitView->lockSplitter();
    }

    m_currentCalendarWidth = Layout::startWidth(defaults().objectForKey(calendarWidthKey));
    layOutLeftColumn(m_currentCalendarWidth);
    m_eventMainView->lockSplitter();
    if (Layout::sizeForStartWidth(m_currentCalendarWidth) == 1) {
        sendToSources("changeCalendarControlSize", 1);
        WABEventPluginController::sharedInstance()->updateResizeButtonWithSize(1);
    }

    platform::NotificationCenter::defaultCenter().postNotification(nodeChangedNotification, this);
    later(11, [] { WABEventPluginController::sharedInstance()->reloadPluginData(); });
}

void WABEventController::applicationIsTerminating()
{
    WBRKEvent::cleanFileCache();
    for (const QString &name : {localPaneClass, QStringLiteral("WABEventForContactController"),
                                QStringLiteral("WABEventSubscribeController"),
                                QStringLiteral("WABBirthdaySubscribeController"),
                                QStringLiteral("WABTrashEventController"), sharingClass})
        WABServices::send(name, "applicationIsTerminating");
    const double width = leftColumnWidth();
    if (Layout::storesWidthAtQuit(width))
        defaults().setDouble(width, calendarWidthKey);
    defaults().setDouble(sourcesOutlineHeight(), splitterPositionKey);
    defaults().synchronize();
}

QObject *WABEventController::activeSubController() const
{
    return WABEventPluginController::sharedInstance()->selectedController();
}

void WABEventController::displayWithController(QObject *controller)
{
    if (!controller)
        return;
    const QString identifier = QString::fromLatin1(controller->metaObject()->className());
    QWidget *filterView = nullptr;
    QWidget *mainView = nullptr;
    WABServices::send(controller, "filterView", Q_RETURN_ARG(QWidget *, filterView));
    WABServices::send(controller, "mainView", Q_RETURN_ARG(QWidget *, mainView));
    if (!m_filterTabs.contains(identifier) && filterView) {
        m_filterTabView->addWidget(filterView);
        m_filterTabs.insert(identifier, filterView);
    }
    if (!m_mainTabs.contains(identifier) && mainView) {
        m_mainTabView->addWidget(mainView);
        m_mainTabs.insert(identifier, mainView);
    }
    if (QWidget *view = m_filterTabs.value(identifier))
        m_filterTabView->setCurrentWidget(view);
    if (QWidget *view = m_mainTabs.value(identifier))
        m_mainTabView->setCurrentWidget(view);
    m_shownController = controller;
    reloadEventView();
}

void WABEventController::reloadEventView()
{
    QObject *controller = m_shownController.data();
    QObject *shell = platform::ClassRegistry::sharedInstance(QStringLiteral("WABController"));
    QLineEdit *field = nullptr;
    WABServices::send(shell, "searchTextField", Q_RETURN_ARG(QLineEdit *, field));
    if (controller && field) {
        QString placeholder;
        bool searchable = false;
        WABServices::send(controller, "searchTextFieldPlaceHolderString", Q_RETURN_ARG(QString, placeholder));
        WABServices::send(controller, "isSearchable", Q_RETURN_ARG(bool, searchable));
        field->setPlaceholderText(placeholder);
        field->setEnabled(searchable);
        QString last;
        if (WABServices::send(controller, "lastResearch", Q_RETURN_ARG(QString, last)))
            field->setText(last);
        field->update();
    }
    m_horizSplitView->unlockSplitter();
}

void WABEventController::sendToSources(const char *operation, int size)
{
    WABServices::send(localPaneClass, operation, Q_ARG(int, size));
    WABServices::send(sharingClass, operation, Q_ARG(int, size));
}

void WABEventController::changeCalendarControlSize(int size)
{
    const int normalized = size == 1 ? 1 : 0;
    m_currentCalendarWidth = Layout::widthForSize(normalized);
    defaults().setDouble(m_currentCalendarWidth, calendarWidthKey);
    layOutLeftColumn(m_currentCalendarWidth);
    sendToSources("changeCalendarControlSize", normalized);
    WABEventPluginController::sharedInstance()->updateResizeButtonWithSize(normalized);
}

void WABEventController::switchCalendarControlSize()
{
    changeCalendarControlSize(Layout::toggledSize(m_currentCalendarWidth));
}

double WABEventController::constrainMainDivider(double proposed)
{
    int size = 0;
    WABServices::send(localPaneClass, "calendarControlSize", Q_RETURN_ARG(int, size));
    const Layout::MainDividerMove move = Layout::constrainMainDivider(proposed, size);
    if (move.storeProposed)
        defaults().setDouble(proposed, calendarWidthKey);
    if (move.newSize) {
        sendToSources("changeCalendarControlSize", *move.newSize);
        WABEventPluginController::sharedInstance()->updateResizeButtonWithSize(*move.newSize);
    }
    m_currentCalendarWidth = move.position;
    return move.position;
}

void WABEventController::lockSplitViews()
{
    m_eventMainView->lockSplitter();
    // The filters keep at least 300 points; under that they get 300 and
    // follow the window instead.
    m_horizSplitView->lockKeepingSecondPaneAtLeast(300);
    WABServices::send(localPaneClass, "lockSplitViews");
}

void WABEventController::unlockSplitViews()
{
    m_horizSplitView->unlockSplitter();
    WABServices::send(localPaneClass, "unlockSplitViews");
}

void WABEventController::sendToActive(const char *operation, QObject *sender)
{
    QObject *active = activeSubController();
    if (!WABServices::send(active, operation, Q_ARG(QObject *, sender)))
        WABServices::send(active, operation);
}

void WABEventController::sendToShown(const char *operation, QObject *sender)
{
    WABServices::send(m_shownController.data(), operation, Q_ARG(QObject *, sender));
}

void WABEventController::allEventsActivated()
{
    WABServices::send(activeSubController(), "allEventsActivated");
}

void WABEventController::monthEventsActivated()
{
    WABServices::send(activeSubController(), "monthEventsActivated");
}

void WABEventController::weekEventsActivated()
{
    WABServices::send(activeSubController(), "weekEventsActivated");
}

void WABEventController::dayEventsActivated()
{
    WABServices::send(activeSubController(), "dayEventsActivated");
}

void WABEventController::switchShowAsMode()
{
    WABServices::send(activeSubController(), "switchShowAsMode");
}

bool WABEventController::validateMenuItem(QAction *item)
{
    if (!item || platform::ResponderChain::selectorOfAction(item) != "showEventsAsMenuItemActivated:")
        return true;
    bool enabled = true;
    WABServices::send(activeSubController(), "validateShowEventsAsItem", Q_RETURN_ARG(bool, enabled),
                      Q_ARG(QAction *, item));
    return enabled;
}

void WABEventController::nextYear(QObject *sender)
{
    sendToActive("nextYear", sender);
}

void WABEventController::previousYear(QObject *sender)
{
    sendToActive("previousYear", sender);
}

void WABEventController::nextMonth(QObject *sender)
{
    sendToActive("nextMonth", sender);
}

void WABEventController::previousMonth(QObject *sender)
{
    sendToActive("previousMonth", sender);
}

void WABEventController::todayActivated(QObject *sender)
{
    sendToActive("todayActivated", sender);
}

void WABEventController::searchActivated(QObject *sender)
{
    sendToShown("searchActivated", sender);
}

void WABEventController::export_(QObject *sender)
{
    sendToShown("export_", sender);
}

void WABEventController::exportAll(QObject *sender)
{
    sendToShown("exportAll", sender);
}
