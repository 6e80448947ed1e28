#include "WABTaskController.h"

#include "WABServices.h"
#include "WABTaskArtwork.h"
#include "WABTaskPreferenceView.h"
#include "WABTaskModuleLayout.h"
#include "WABTaskPluginController.h"

#include "WPKIconbarPrefItem.h"
#include "WTKSplitView.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QMutex>
#include <QStackedWidget>
#include <QTimer>

namespace {

using platform::defaults;

QStackedWidget *makeTabView(const QSize &size)
{
    auto *view = new QStackedWidget;
    view->resize(size);
    view->setFrameShape(QFrame::NoFrame);
    return view;
}

const QString localListClass = QStringLiteral("WABTaskLocalController");
const QString sharingClass = QStringLiteral("WABMosswickController");

} // namespace

WABTaskController *WABTaskController::sharedInstance()
{
    static QMutex lock;
    static WABTaskController *instance = nullptr;
    QMutexLocker locker(&lock);
    if (!instance)
        instance = new WABTaskController;
    return instance;
}

WABTaskController::WABTaskController(QObject *parent)
    : WPKPreferenceClient(parent)
{
    QDir().mkpath(platform::paths::applicationSupportFolder());
    buildViews();
}

WABTaskController::~WABTaskController()
{
    delete m_taskMainView.data();
}

void WABTaskController::buildViews()
{
    m_taskMainView = new WTKSplitView;
    m_taskMainView->setObjectName(QStringLiteral("taskMainView"));
    m_taskMainView->resize(737, 528);
    m_taskMainView->setVertical(true);
    m_taskMainView->setUnlockWhenDragging(true);
    m_taskMainView->lockClickSplitter();
    m_taskMainView->setDirection(3);

    m_horizSplitView = new WTKSplitView;
    m_horizSplitView->resize(248, 528);
    m_horizSplitView->setVertical(false);
    m_horizSplitView->setBlankSplitter(true);
    m_horizSplitView->setDirection(0);

    WABTaskPluginController *outline = WABTaskPluginController::sharedInstance();
    QWidget *outlineView = outline->pluginView();
    outlineView->resize(248, 142);
    m_horizSplitView->addWidget(outlineView);
    m_filterTabView = makeTabView(QSize(248, 394));
    m_horizSplitView->addWidget(m_filterTabView);
    m_horizSplitView->setStretchFactor(0, 0);
    m_horizSplitView->setStretchFactor(1, 1);
    m_horizSplitView->setSizes({142, 394});

    m_mainTabView = makeTabView(QSize(501, 528));
    m_taskMainView->addWidget(m_horizSplitView);
    m_taskMainView->addWidget(m_mainTabView);
    m_taskMainView->setStretchFactor(0, 0);
    m_taskMainView->setStretchFactor(1, 1);
    m_taskMainView->setSizes({248, 737 - 248});

    connect(m_taskMainView.data(), &QSplitter::splitterMoved, this, [this](int position, int) {
        const double allowed = constrainMainDivider(position);
        if (int(allowed) != position)
            layOutLeftColumn(allowed);
    });
    connect(m_horizSplitView, &QSplitter::splitterMoved, this, [this](int position, int) {
        const double allowed = WABTaskModuleLayout::constrainLeftDivider(position, m_horizSplitView->height());
        if (int(allowed) != position)
            layOutSourcesOutline(allowed);
    });

    outline->setResizeButtonAction([this] { switchCalendarControlSize(); });
    outline->setDisplayController([this](QObject *controller) { displayWithController(controller); });
    outline->loadOutlineViewWithLocalPluginNode();
}

QWidget *WABTaskController::taskMainView() const
{
    return m_taskMainView;
}

int WABTaskController::leftColumnWidth() const
{
    return m_taskMainView->sizes().value(0);
}

int WABTaskController::sourcesOutlineHeight() const
{
    return m_horizSplitView->sizes().value(0);
}

void WABTaskController::layOutLeftColumn(double width)
{
    const int total = qMax(m_taskMainView->width(), int(width) + 1);
    m_taskMainView->setSizes({int(width), total - int(width)});
}

void WABTaskController::layOutSourcesOutline(double height)
{
    const int total = qMax(m_horizSplitView->height(), int(height) + 1);
    m_horizSplitView->setSizes({int(height), total - int(height)});
}

void WABTaskController::applicationIsStarting()
{
    if (!defaults().stringForKey(WABTaskPreferences::deletePeriodKey).isEmpty())
        loadPreferences();
    else
        defaultsActivated(nullptr);
    WABServices::send(localListClass, "applicationIsStarting");
    const auto later = [this](int seconds, std::function<void()> call) {
        QTimer::singleShot(int(seconds * 1000 * m_delayScale), this, std::move(call));
    };
    later(10, [] {
        for (const QString &name : {sharingClass, QStringLiteral("WABTrashTaskController"),
                                    QStringLiteral("WABTaskSubscribeController")})
            WABServices::send(name, "applicationIsStarting");
    });
    WABServices::send(QStringLiteral("WABCalendarSyncManager"), "applicationIsStarting");

    bool wasReset = false;
    if (const std::optional<double> position =
            WABTaskModuleLayout::startSplitterPosition(defaults().objectForKey(splitterPositionKey), &wasReset)) {
        if (wasReset)
            qWarning("*** Task splitter filter position was ugly, value has been reseted ***");
        layOutSourcesOutline(*position);
        m_horizSplitView->lockSplitter();
    }

    m_currentCalendarWidth = WABTaskModuleLayout::startWidth(defaults().objectForKey(calendarWidthKey));
    layOutLeftColumn(m_currentCalendarWidth);
    m_taskMainView->lockSplitter();
    if (WABTaskModuleLayout::sizeForStartWidth(m_currentCalendarWidth) == 1) {
        sendToSources("changeCalendarControlSize", 1);
        WABTaskPluginController::sharedInstance()->updateResizeButtonWithSize(1);
    }

    platform::NotificationCenter::defaultCenter().postNotification(nodeChangedNotification, this);
    later(11, [] { WABTaskPluginController::sharedInstance()->reloadPluginData(); });
}

void WABTaskController::applicationIsTerminating()
{
    for (const QString &name : {localListClass, QStringLiteral("WABTaskForContactController"),
                                QStringLiteral("WABTrashTaskController"), sharingClass,
                                QStringLiteral("WABTaskSubscribeController")})
        WABServices::send(name, "applicationIsTerminating");
    const double width = leftColumnWidth();
    if (WABTaskModuleLayout::storesWidthAtQuit(width))
        defaults().setDouble(width, calendarWidthKey);
    defaults().setDouble(sourcesOutlineHeight(), splitterPositionKey);
    defaults().synchronize();
}

QObject *WABTaskController::activeSubController() const
{
    return WABTaskPluginController::sharedInstance()->selectedController();
}

QObject *WABTaskController::shownController() const
{
    return m_shownController.data();
}

void WABTaskController::displayWithController(QObject *controller)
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
    reloadTaskView();
}

void WABTaskController::reloadTaskView()
{
    QObject *controller = shownController();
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

void WABTaskController::sendToSources(const char *operation, int size)
{
    WABServices::send(localListClass, operation, Q_ARG(int, size));
    WABServices::send(sharingClass, operation, Q_ARG(int, size));
}

void WABTaskController::changeCalendarControlSize(int size)
{
    const int normalized = size == 1 ? 1 : 0;
    m_currentCalendarWidth = WABTaskModuleLayout::widthForSize(normalized);
    defaults().setDouble(m_currentCalendarWidth, calendarWidthKey);
    layOutLeftColumn(m_currentCalendarWidth);
    sendToSources("changeCalendarControlSize", normalized);
    WABTaskPluginController::sharedInstance()->updateResizeButtonWithSize(normalized);
}

void WABTaskController::switchCalendarControlSize()
{
    changeCalendarControlSize(WABTaskModuleLayout::toggledSize(m_currentCalendarWidth));
}

double WABTaskController::constrainMainDivider(double proposed)
{
    int size = 0;
    WABServices::send(localListClass, "calendarControlSize", Q_RETURN_ARG(int, size));
    const WABTaskModuleLayout::MainDividerMove move = WABTaskModuleLayout::constrainMainDivider(proposed, size);
    if (move.storeProposed)
        defaults().setDouble(proposed, calendarWidthKey);
    if (move.newSize) {
        sendToSources("changeCalendarControlSize", *move.newSize);
        WABTaskPluginController::sharedInstance()->updateResizeButtonWithSize(*move.newSize);
    }
    m_currentCalendarWidth = move.position;
    return move.position;
}

void WABTaskController::lockSplitViews()
{
    m_taskMainView->lockSplitter();
    // The filters keep at least 300 points; under that they get 300 and
    // follow the window instead.
    m_horizSplitView->lockKeepingSecondPaneAtLeast(300);
    WABServices::send(localListClass, "lockSplitViews");
}

void WABTaskController::unlockSplitViews()
{
    m_horizSplitView->unlockSplitter();
    WABServices::send(localListClass, "unlockSplitViews");
}

void WABTaskController::sendToActive(const char *operation, QObject *sender)
{
    QObject *active = activeSubController();
    if (!WABServices::send(active, operation, Q_ARG(QObject *, sender)))
        WABServices::send(active, operation);
}

void WABTaskController::sendToShown(const char *operation, QObject *sender)
{
    WABServices::send(shownController(), operation, Q_ARG(QObject *, sender));
}

void WABTaskController::allTasksActivated()
{
    WABServices::send(activeSubController(), "allTasksActivated");
}

void WABTaskController::monthTasksActivated()
{
    WABServices::send(activeSubController(), "monthTasksActivated");
}

void WABTaskController::weekTasksActivated()
{
    WABServices::send(activeSubController(), "weekTasksActivated");
}

void WABTaskController::dayTasksActivated()
{
    WABServices::send(activeSubController(), "dayTasksActivated");
}

void WABTaskController::nextYear(QObject *sender)
{
    sendToActive("nextYear", sender);
}

void WABTaskController::previousYear(QObject *sender)
{
    sendToActive("previousYear", sender);
}

void WABTaskController::nextMonth(QObject *sender)
{
    sendToActive("nextMonth", sender);
}

void WABTaskController::previousMonth(QObject *sender)
{
    sendToActive("previousMonth", sender);
}

void WABTaskController::todayActivated(QObject *sender)
{
    sendToActive("todayActivated", sender);
}

void WABTaskController::searchActivated(QObject *sender)
{
    sendToShown("searchActivated", sender);
}

void WABTaskController::export_(QObject *sender)
{
    sendToShown("export_", sender);
}

void WABTaskController::exportAll(QObject *sender)
{
    sendToShown("exportAll", sender);
}

void WABTaskController::setupPreferences()
{
    if (m_prefView)
        return;
    const QString title = QCoreApplication::translate("TasksStrings", "Tasks");
    m_prefItem = std::make_unique<WPKIconbarPrefItem>(QStringLiteral("TasksId"));
    m_prefItem->setTitle(title);
    m_prefItem->setCategoryName(QCoreApplication::translate("NV4Strings", "Tasks & Events"));
    m_prefItem->setImage(WABTaskArtwork::image(WABTaskArtwork::TaskPlugin, 32));
    m_prefView = std::make_unique<WABTaskPreferenceView>();
    m_prefView->setValues(m_preferences);
    connect(m_prefView.get(), &WABTaskPreferenceView::deleteChanged, this,
            &WABTaskController::storeImmediatePreferences);
    connect(m_prefView.get(), &WABTaskPreferenceView::markingChanged, this,
            &WABTaskController::storeImmediatePreferences);
}

WPKIconbarPrefItem *WABTaskController::iconbarPrefItem()
{
    setupPreferences();
    return m_prefItem.get();
}

QWidget *WABTaskController::preferencesClientView()
{
    setupPreferences();
    return m_prefView.get();
}

// The deletion and marking controls store their values as they change.
void WABTaskController::storeImmediatePreferences()
{
    if (!m_prefView)
        return;
    const WABTaskPreferences shown = m_prefView->values();
    m_preferences.deleteActivate = shown.deleteActivate;
    m_preferences.deletePeriod = shown.deletePeriod;
    m_preferences.completedMarking = shown.completedMarking;
    m_preferences.cancelledMarking = shown.cancelledMarking;
    defaults().setInteger(shown.deleteActivate ? 1 : 0, WABTaskPreferences::deleteActivateKey);
    defaults().setObject(shown.deletePeriod, WABTaskPreferences::deletePeriodKey);
    const auto [completedStripped, completedLightened] = WABTaskPreferences::markingFlags(shown.completedMarking);
    defaults().setBool(completedStripped, WABTaskPreferences::completedStrippedKey);
    defaults().setBool(completedLightened, WABTaskPreferences::completedLightenedKey);
    const auto [cancelledStripped, cancelledLightened] = WABTaskPreferences::markingFlags(shown.cancelledMarking);
    defaults().setBool(cancelledStripped, WABTaskPreferences::cancelledStrippedKey);
    defaults().setBool(cancelledLightened, WABTaskPreferences::cancelledLightenedKey);
}

void WABTaskController::loadPreferences()
{
    m_preferences = WABTaskPreferences::load(defaults(), m_preferences);
    if (m_prefView)
        m_prefView->setValues(m_preferences);
}

void WABTaskController::savePreferences()
{
    if (m_prefView)
        m_preferences = m_prefView->values();
    bool warningChanged = false;
    const bool changed = m_preferences.save(defaults(), &warningChanged);
    if (m_prefView)
        m_prefView->setValues(m_preferences);
    if (warningChanged)
        platform::NotificationCenter::defaultCenter().postNotification(QStringLiteral("WABWarningRefDateChanged"),
                                                                       this);
    WABServices::send(localListClass, "shouldApplyTasksPreferences", Q_ARG(bool, changed));
    WABServices::send(sharingClass, "shouldApplyTasksPreferences", Q_ARG(bool, changed));
}

void WABTaskController::defaultsActivated(QObject *)
{
    m_preferences = WABTaskPreferences::reset(m_prefView ? m_prefView->values() : m_preferences);
    if (m_prefView)
        m_prefView->setValues(m_preferences);
    savePreferences();
}
