#include "WABCalendarModuleController.h"

#include "WABAppearanceApplier.h"
#include "WABCalendarBrowser.h"
#include "WABCalendarModuleLayout.h"
#include "WABLongOperation.h"
#include "WABServices.h"
#include "WABSourceOutlineController.h"

#include "WBRKAlarmManager.h"
#include "WTKSplitView.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/UserDefaults.h"

#include <QDir>
#include <QLineEdit>
#include <QStackedWidget>

namespace {

namespace Layout = WABCalendarModuleLayout;

QStackedWidget *makeModuleTabView(const QString &name, const QSize &size)
{
    auto *view = new QStackedWidget;
    view->setObjectName(name);
    view->resize(size);
    view->setFrameShape(QFrame::NoFrame);
    return view;
}

} // namespace

WABCalendarModuleController::WABCalendarModuleController(Kind kind, WABSourceOutlineController *outline,
                                                         QObject *parent)
    : WPKPreferenceClient(parent)
    , m_kind(std::move(kind))
    , m_outline(outline)
{
    Q_ASSERT(outline);
    Q_ASSERT(m_kind.makeLocalList);
    QDir().mkpath(platform::paths::applicationSupportFolder());
    // Alarms of tasks and events that fire go to the reminder controller
    // (found by name; without it they reach nobody), from the launch on.
    if (auto *reminders = dynamic_cast<WBRKAlarmProtocol *>(
            platform::ClassRegistry::sharedInstance(QStringLiteral("WABReminderController"))))
        WBRKAlarmManager::sharedInstance()->setDelegate(reminders);
}

WABCalendarModuleController::~WABCalendarModuleController()
{
    delete m_mainView.data();
}

void WABCalendarModuleController::buildViews() const
{
    if (m_mainView)
        return;
    auto *self = const_cast<WABCalendarModuleController *>(this);
    m_mainView = new WTKSplitView;
    m_mainView->setObjectName(m_kind.mainViewName);
    m_mainView->resize(737, 528);
    m_mainView->setVertical(true);
    // The main window's divider style: a thin dark line that stops above
    // the bottom bar, whose clicks are not the divider's.
    m_mainView->setNMLikeSplitter(true);
    m_mainView->setUnlockWhenDragging(true);
    m_mainView->lockClickSplitter();
    m_mainView->setDirection(3);

    // The left column and the tab views are named after the kind
    // ("eventHorizSplitView", "eventFilterTabView", "eventMainTabView"), and
    // so are the dividers before the tab views.
    Q_ASSERT(m_kind.mainViewName.endsWith(QLatin1String("MainView")));
    const QString kindName = m_kind.mainViewName.chopped(int(qstrlen("MainView")));
    m_horizSplitView = new WTKSplitView;
    m_horizSplitView->setObjectName(kindName + QStringLiteral("HorizSplitView"));
    m_horizSplitView->resize(248, 528);
    m_horizSplitView->setVertical(false);
    m_horizSplitView->setBlankSplitter(true);
    m_horizSplitView->setDirection(0);

    QWidget *outlineView = m_outline->pluginView();
    outlineView->resize(248, 142);
    m_horizSplitView->addWidget(outlineView);
    m_filterTabView = makeModuleTabView(kindName + QStringLiteral("FilterTabView"), QSize(248, 394));
    m_horizSplitView->addWidget(m_filterTabView);
    m_horizSplitView->setStretchFactor(0, 0);
    m_horizSplitView->setStretchFactor(1, 1);
    m_horizSplitView->setSizes({142, 394});

    m_mainTabView = makeModuleTabView(kindName + QStringLiteral("MainTabView"), QSize(501, 528));
    m_mainView->addWidget(m_horizSplitView);
    m_mainView->addWidget(m_mainTabView);
    m_mainView->setStretchFactor(0, 0);
    m_mainView->setStretchFactor(1, 1);
    m_mainView->setSizes({248, 737 - 248});

    connect(m_mainView.data(), &QSplitter::splitterMoved, self, [self](int position, int) {
        const double allowed = self->constrainMainDivider(position);
        if (int(allowed) != position)
            self->layOutLeftColumn(allowed);
    });
    connect(m_horizSplitView, &QSplitter::splitterMoved, self, [self](int position, int) {
        const double allowed = Layout::constrainLeftDivider(position, self->m_horizSplitView->height());
        if (int(allowed) != position)
            self->layOutSourcesOutline(allowed);
    });

    m_outline->setResizeButtonAction([self] { self->switchCalendarControlSize(); });
    m_outline->setDisplayController([self](QObject *controller) { self->displayWithController(controller); });
    m_outline->loadOutlineViewWithLocalPluginNode();
}

bool WABCalendarModuleController::viewsBuilt() const
{
    return !m_mainView.isNull();
}

QWidget *WABCalendarModuleController::moduleView() const
{
    buildViews();
    return m_mainView;
}

WTKSplitView *WABCalendarModuleController::horizSplitView() const
{
    buildViews();
    return m_horizSplitView;
}

QStackedWidget *WABCalendarModuleController::filterTabView() const
{
    buildViews();
    return m_filterTabView;
}

QStackedWidget *WABCalendarModuleController::mainTabView() const
{
    buildViews();
    return m_mainTabView;
}

int WABCalendarModuleController::leftColumnWidth() const
{
    buildViews();
    return m_mainView->sizes().value(0);
}

int WABCalendarModuleController::sourcesOutlineHeight() const
{
    buildViews();
    return m_horizSplitView->sizes().value(0);
}

void WABCalendarModuleController::layOutLeftColumn(double width)
{
    buildViews();
    const int total = qMax(m_mainView->width(), int(width) + 1);
    m_mainView->setSizes({int(width), total - int(width)});
}

void WABCalendarModuleController::layOutSourcesOutline(double height)
{
    buildViews();
    const int total = qMax(m_horizSplitView->height(), int(height) + 1);
    m_horizSplitView->setSizes({int(height), total - int(height)});
}

void WABCalendarModuleController::later(double seconds, std::function<void()> call)
{
    WABLongOperation::later(int(seconds * 1000 * m_delayScale), this, std::move(call));
}

void WABCalendarModuleController::restoreLayout(const QString &nodeChangedNotification)
{
    buildViews();
    m_layoutRestored = true;
    platform::UserDefaults &defaults = platform::defaults();
    bool wasReset = false;
    if (const std::optional<double> position =
            Layout::startSplitterPosition(defaults.objectForKey(m_kind.splitterPositionKey), &wasReset)) {
        if (wasReset)
            qWarning("%s", m_kind.positionResetWarning);
        layOutSourcesOutline(*position);
        m_horizSplitView->lockSplitter();
    }

    m_currentCalendarWidth = Layout::startWidth(defaults.objectForKey(m_kind.calendarWidthKey));
    layOutLeftColumn(m_currentCalendarWidth);
    m_mainView->lockSplitter();
    if (Layout::sizeForStartWidth(m_currentCalendarWidth) == 1) {
        sendToSources("changeCalendarControlSize", 1);
        m_outline->updateResizeButtonWithSize(1);
    }

    platform::NotificationCenter::defaultCenter().postNotification(nodeChangedNotification, this);
    QPointer<WABSourceOutlineController> outline(m_outline);
    later(11, [outline] {
        if (outline)
            outline->reloadPluginData();
    });
}

void WABCalendarModuleController::storeLayout()
{
    if (!m_layoutRestored)
        return;
    platform::UserDefaults &defaults = platform::defaults();
    const double width = leftColumnWidth();
    if (Layout::storesWidthAtQuit(width))
        defaults.setDouble(width, m_kind.calendarWidthKey);
    defaults.setDouble(sourcesOutlineHeight(), m_kind.splitterPositionKey);
    defaults.synchronize();
}

void WABCalendarModuleController::applicationIsStarting()
{
    startServices();
    startViews();
}

QObject *WABCalendarModuleController::activeSubController() const
{
    if (!viewsBuilt())
        return WABServices::find(m_kind.localSourceClass);
    return m_outline->selectedController();
}

QString WABCalendarModuleController::shownWindowTitle() const
{
    const WFKNodePtr node = m_outline->selectedNode();
    return node ? node->nodeData().toMap().value(QStringLiteral("WindowTitle")).toString() : QString();
}

void WABCalendarModuleController::displayWithController(QObject *controller)
{
    if (!controller)
        return;
    const QString identifier = QString::fromLatin1(controller->metaObject()->className());
    QWidget *filterView = nullptr;
    QWidget *mainView = nullptr;
    WABServices::send(controller, "filterView", Q_RETURN_ARG(QWidget *, filterView));
    WABServices::send(controller, "mainView", Q_RETURN_ARG(QWidget *, mainView));
    buildViews();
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
    reloadShownView();
}

void WABCalendarModuleController::reloadShownView()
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
    if (m_horizSplitView)
        m_horizSplitView->unlockSplitter();
}

void WABCalendarModuleController::showSearchOfPane(const QString &moduleClass, const QObject *pane,
                                                   const QString &search)
{
    // Only while the module shows this pane: the field is theirs.
    QObject *shell = WABServices::find(QStringLiteral("WABController"));
    QObject *module = nullptr;
    QObject *shown = nullptr;
    WABServices::send(shell, "activeMainController", Q_RETURN_ARG(QObject *, module));
    if (!module || module != WABServices::find(moduleClass))
        return;
    WABServices::send(module, "activeSubController", Q_RETURN_ARG(QObject *, shown));
    QLineEdit *field = nullptr;
    WABServices::send(shell, "searchTextField", Q_RETURN_ARG(QLineEdit *, field));
    if (shown == pane && field && field->text() != search)
        field->setText(search);
}

void WABCalendarModuleController::sendToSources(const char *operation, int size)
{
    WABServices::send(m_kind.localSourceClass, operation, Q_ARG(int, size));
    WABServices::send(m_kind.sharingSourceClass, operation, Q_ARG(int, size));
}

void WABCalendarModuleController::sendToLocalAndSharing(const char *operation)
{
    WABServices::send(m_kind.localSourceClass, operation);
    WABServices::send(m_kind.sharingSourceClass, operation);
}

void WABCalendarModuleController::changeCalendarControlSize(int size)
{
    const int normalized = size == 1 ? 1 : 0;
    m_currentCalendarWidth = Layout::widthForSize(normalized);
    platform::defaults().setDouble(m_currentCalendarWidth, m_kind.calendarWidthKey);
    layOutLeftColumn(m_currentCalendarWidth);
    sendToSources("changeCalendarControlSize", normalized);
    m_outline->updateResizeButtonWithSize(normalized);
}

void WABCalendarModuleController::switchCalendarControlSize()
{
    changeCalendarControlSize(Layout::toggledSize(m_currentCalendarWidth));
}

double WABCalendarModuleController::constrainMainDivider(double proposed)
{
    int size = 0;
    WABServices::send(m_kind.localSourceClass, "calendarControlSize", Q_RETURN_ARG(int, size));
    const Layout::MainDividerMove move = Layout::constrainMainDivider(proposed, size);
    if (move.storeProposed)
        platform::defaults().setDouble(proposed, m_kind.calendarWidthKey);
    if (move.newSize) {
        sendToSources("changeCalendarControlSize", *move.newSize);
        m_outline->updateResizeButtonWithSize(*move.newSize);
    }
    m_currentCalendarWidth = move.position;
    return move.position;
}

void WABCalendarModuleController::lockSplitViews()
{
    if (!viewsBuilt())
        return;
    m_mainView->lockSplitter();
    // The filters keep at least 300 points; under that they get 300 and
    // follow the window instead.
    m_horizSplitView->lockKeepingSecondPaneAtLeast(300);
    WABServices::send(m_kind.localSourceClass, "lockSplitViews");
}

void WABCalendarModuleController::unlockSplitViews()
{
    if (!viewsBuilt())
        return;
    m_horizSplitView->unlockSplitter();
    WABServices::send(m_kind.localSourceClass, "unlockSplitViews");
}

bool WABCalendarModuleController::activeSourceServes(QAction *item) const
{
    // Views never built show the local source, which serves every item: a
    // menu opened elsewhere does not make the list.
    if (!viewsBuilt())
        return true;
    bool serves = true;
    WABServices::send(activeSubController(), "validateModuleMenuItem", Q_RETURN_ARG(bool, serves), Q_ARG(QAction *, item));
    return serves;
}

void WABCalendarModuleController::sendToActive(const char *operation, QObject *sender)
{
    QObject *active = activeSubController();
    if (!WABServices::send(active, operation, Q_ARG(QObject *, sender)))
        WABServices::send(active, operation);
}

void WABCalendarModuleController::sendToSelected(const char *operation)
{
    WABServices::send(activeSubController(), operation);
}

void WABCalendarModuleController::nextYear(QObject *sender) { sendToActive("nextYear", sender); }
void WABCalendarModuleController::previousYear(QObject *sender) { sendToActive("previousYear", sender); }
void WABCalendarModuleController::nextMonth(QObject *sender) { sendToActive("nextMonth", sender); }
void WABCalendarModuleController::previousMonth(QObject *sender) { sendToActive("previousMonth", sender); }
void WABCalendarModuleController::todayActivated(QObject *sender) { sendToActive("todayActivated", sender); }
void WABCalendarModuleController::searchActivated(QObject *sender) { sendToShown("searchActivated", sender); }
void WABCalendarModuleController::export_(QObject *sender) { sendToShown("export_", sender); }
void WABCalendarModuleController::exportAll(QObject *sender) { sendToShown("exportAll", sender); }

void WABCalendarModuleController::sendToShown(const char *operation, QObject *sender)
{
    WABServices::send(m_shownController.data(), operation, Q_ARG(QObject *, sender));
}

WABCalendarBrowser *WABCalendarModuleController::localList()
{
    if (!m_list) {
        m_list = m_kind.makeLocalList();
        // Made after the start: it takes its share of the stored look now.
        if (m_servicesStarted)
            startLocalList(true);
    }
    return m_list;
}

WABCalendarBrowser *WABCalendarModuleController::madeLocalList() const
{
    return m_list;
}

bool WABCalendarModuleController::beginServices()
{
    return !std::exchange(m_servicesStarted, true);
}

void WABCalendarModuleController::servicesStarted()
{
    Q_ASSERT(m_servicesStarted);
    // The start's appearance, sent after the modules' start, reaches a list
    // made already (the module's views built to fill its tab).
    startLocalList(false);
}

void WABCalendarModuleController::startLocalList(bool applyStoredLook)
{
    if (!m_list || m_startedList == m_list)
        return;
    m_startedList = m_list;
    m_list->applicationIsStarting();
    if (applyStoredLook)
        WABAppearanceApplier::applyStoredTo(m_list, m_kind.localSourceClass, platform::defaults());
}
