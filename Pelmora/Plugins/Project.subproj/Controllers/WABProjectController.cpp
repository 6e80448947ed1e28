#include "WABProjectController.h"

#include "WABProjectLocalController.h"
#include "WABProjectLocalModel.h"
#include "WABProjectPluginController.h"
#include "WABProjectProcessTemplatePane.h"
#include "WABAppearanceApplier.h"
#include "WABServices.h"

#include "WPKIconbarPrefItem.h"

#include "WABProjectArtwork.h"
#include "WABProjectLabels.h"
#include "WTKSplitView.h"
#include "WTKSplitViewAdditions.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Alert.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>

using namespace platform;

namespace {

const QString kVerticalKey = QStringLiteral("3.2_ProjectVerticalSplitPosition");
const QString kHorizontalKey = QStringLiteral("3.2_ProjectHorizSplitViewPosition");

WABProjectController::StartStopper &startStopper()
{
    static WABProjectController::StartStopper stopper = [](const QString &) {
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(1); });
    };
    return stopper;
}

int mainWindowHeight()
{
    QObject *shell = ClassRegistry::sharedInstance(QStringLiteral("WABController"));
    QMainWindow *window = nullptr;
    if (shell && shell->metaObject()->indexOfMethod("mainWindow()") >= 0)
        QMetaObject::invokeMethod(shell, "mainWindow", Qt::DirectConnection, Q_RETURN_ARG(QMainWindow *, window));
    return window ? window->frameGeometry().height() : 0;
}

QLineEdit *searchField()
{
    QObject *shell = ClassRegistry::sharedInstance(QStringLiteral("WABController"));
    QLineEdit *field = nullptr;
    if (shell && shell->metaObject()->indexOfMethod("searchTextField()") >= 0)
        QMetaObject::invokeMethod(shell, "searchTextField", Qt::DirectConnection, Q_RETURN_ARG(QLineEdit *, field));
    return field;
}

} // namespace

WABProjectController::WABProjectController(WABProjectLocalModel *model, WABProjectLocalController *list,
                                           QObject *parent)
    : WPKPreferenceClient(parent)
    , m_model(model)
    , m_list(list)
    , m_plugins(std::make_unique<WABProjectPluginController>(model))
{
    QDir().mkpath(paths::applicationSupportFolder());
    connect(m_plugins.get(), &WABProjectPluginController::nodeSelected, this, [this] {
        if (WABProjectLocalController *shown = listController())
            displayWithController(shown);
    });
    // Every row's controller is the list: its menu follows the box it shows.
    m_plugins->setMenuProvider([this](int) {
        WABProjectLocalController *shown = listController();
        return shown ? shown->pluginMenu() : nullptr;
    });
    // Projects dropped on another box's row move there.
    m_plugins->setProjectDrop(
        {[this](int box) {
             WABProjectLocalController *shown = listController();
             return shown && box != shown->boxIndex();
         },
         [this](const QList<WABProject *> &projects, int box) {
             WABProjectLocalController *shown = listController();
             return shown && shown->moveProjectsToBox(projects, box);
         }});
}

WABProjectController::~WABProjectController()
{
    if (!m_main)
        return;
    // The pages and the source list belong to their own controllers.
    for (QStackedWidget *tabs : {m_filterTabView, m_mainTabView}) {
        while (tabs->count() > 0) {
            QWidget *page = tabs->widget(0);
            tabs->removeWidget(page);
            page->setParent(nullptr);
        }
    }
    m_plugins->pluginView()->setParent(nullptr);
}

WABProjectController *WABProjectController::sharedInstance()
{
    static WABProjectController *instance = [] {
        auto *module = new WABProjectController(WABProjectLocalModel::sharedInstance(), nullptr);
        module->m_makeList = [] { return WABProjectLocalController::sharedInstance(); };
        return module;
    }();
    return instance;
}

void WABProjectController::setStartStopper(StartStopper stopper)
{
    startStopper() = std::move(stopper);
}

WABProjectLocalController *WABProjectController::listController() const
{
    if (m_list || !m_makeList)
        return m_list;
    m_list = m_makeList();
    m_makeList = nullptr;
    // A list first needed after the start (a command, a card, the first
    // showing) starts as the start would have started it, in the look the
    // user chose.
    if (m_list && m_servicesStarted) {
        m_list->applicationIsStarting();
        WABAppearanceApplier::applyStoredTo(m_list, QStringLiteral("WABProjectLocalController"),
                                            UserDefaults::standardUserDefaults());
    }
    return m_list;
}

void WABProjectController::buildViews() const
{
    if (m_main)
        return;
    // The left column keeps its width when the window resizes under a lock;
    // its divider frees itself while dragged. The sources keep their height.
    m_mainOwner = std::make_unique<WTKSplitView>();
    m_main = m_mainOwner.get();
    m_main->setVertical(true);
    m_main->setDirection(3);
    m_main->setUnlockWhenDragging(true);
    m_main->resize(737, 528);
    m_main->lockClickSplitter();
    m_main->setChildrenCollapsible(false);
    m_main->setHandleWidth(1);
    m_horiz = new WTKSplitView;
    m_horiz->setBlankSplitter(true);
    m_horiz->setDirection(0);
    m_horiz->setChildrenCollapsible(false);
    m_horiz->setHandleWidth(1);
    m_horiz->addWidget(m_plugins->pluginView());
    m_filterTabView = new QStackedWidget();
    m_horiz->addWidget(m_filterTabView);
    // The sources keep their height when the column resizes (also when it is
    // first laid out in the window): the filter column takes the change.
    m_horiz->setStretchFactor(0, 0);
    m_horiz->setStretchFactor(1, 1);
    m_horiz->setSizes({142, 394});
    m_main->addWidget(m_horiz);
    m_mainTabView = new QStackedWidget();
    m_main->addWidget(m_mainTabView);
    m_main->setStretchFactor(1, 1);
    m_main->setSizes({227, 509});
    // The divider is one point wide: the grip in the corner of the sources'
    // title band drags it as well.
    m_main->addAdditionalEffectiveArea(m_plugins->splitHandler(), 0);
    WTKSplitView *main = m_main;
    connect(main, &QSplitter::splitterMoved, this, [main](int position) {
        const int limited = constrainVertical(position);
        if (limited != position)
            WTKSplitViewAdditions::adjustTwoSubviewsWithFirst(*main, limited, -1);
    });
    // The sources keep 100 points and leave the filters a quarter of the
    // window.
    WTKSplitView *horiz = m_horiz;
    connect(horiz, &QSplitter::splitterMoved, this, [horiz](int position) {
        QWidget *window = horiz->window();
        const int limited = constrainHorizontal(position, window && window != horiz ? window->frameGeometry().height() : 0);
        if (limited != position)
            WTKSplitViewAdditions::adjustTwoSubviewsWithFirst(*horiz, limited, -1);
    });
}

WTKSplitView *WABProjectController::mainSplitView() const
{
    buildViews();
    return m_main;
}

WTKSplitView *WABProjectController::horizSplitView() const
{
    buildViews();
    return m_horiz;
}

int WABProjectController::leftColumnWidth(double stored)
{
    if (stored < 80)
        return 200;
    if (stored > 250)
        return 250;
    return int(stored);
}

bool WABProjectController::sourcesHeightIsKept(double stored, int windowHeight)
{
    return stored > 0 && stored < windowHeight - 100;
}

int WABProjectController::sourcesHeight(double stored, int windowHeight)
{
    return sourcesHeightIsKept(stored, windowHeight) ? int(stored) : 200;
}

int WABProjectController::constrainVertical(int proposed)
{
    return qBound(80, proposed, 250);
}

int WABProjectController::constrainHorizontal(int proposed, int windowHeight)
{
    return qMin(qMax(100, proposed), qMax(100, windowHeight * 3 / 4));
}

QWidget *WABProjectController::projectMainView() const
{
    return mainSplitView();
}

QObject *WABProjectController::activeSubController() const
{
    return listController();
}

bool WABProjectController::validateMenuItem(QAction *item) const
{
    WABProjectLocalController *list = listController();
    return list && list->validateMenuItem(item);
}

void WABProjectController::applicationIsStarting()
{
    if (startServices())
        startViews();
}

bool WABProjectController::startServices()
{
    if (m_servicesStarted)
        return true;
    if (!m_model || !m_model->isOpen() || !listAvailable()) {
        if (m_stopped)
            return false;
        m_stopped = true;
        // Nothing may run over a store that was not opened: the user is told
        // why, and the program stops before anything could be written.
        const QString message = m_model ? m_model->openFailureMessage()
                                        : WABProjectLocalizedString(QStringLiteral("Your projects could not be opened."));
        log(QStringLiteral("WABProjectController,applicationIsStarting %1").arg(message));
        AlertRequest request;
        request.style = AlertRequest::Style::Critical;
        const qsizetype split = message.indexOf(QStringLiteral("\n\n"));
        request.messageText = split < 0 ? message : message.left(split);
        request.informativeText = split < 0 ? QString() : message.mid(split + 2);
        request.buttons = {WABProjectLocalizedString(QStringLiteral("Quit"))};
        Alert::run(request, nullptr);
        startStopper()(message);
        return false;
    }
    m_servicesStarted = true;
    // A list some other part reached before the start starts now.
    if (m_list)
        m_list->applicationIsStarting();
    return true;
}

bool WABProjectController::listAvailable() const
{
    // A list still to be made is made over an open store.
    return m_list || m_makeList;
}

void WABProjectController::startViews()
{
    if (m_viewsStarted || !m_servicesStarted)
        return;
    m_viewsStarted = true;
    buildViews();
    m_plugins->loadOutlineViewWithLocalPluginNode();
    if (WABProjectLocalController *list = listController())
        list->applicationIsStarting();
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    const int left = leftColumnWidth(defaults.doubleForKey(kVerticalKey));
    m_main->setSizes({left, qMax(100, m_main->width() - left)});
    m_main->lockSplitter();
    if (defaults.objectForKey(kHorizontalKey).isValid()) {
        const double stored = defaults.doubleForKey(kHorizontalKey);
        const int windowHeight = mainWindowHeight();
        const int height = sourcesHeight(stored, windowHeight);
        // Told also when the replacement happens to equal what was stored.
        if (!sourcesHeightIsKept(stored, windowHeight))
            log(QStringLiteral("*** Project splitter filter position was ugly, value has been reseted ***"));
        m_horiz->setSizes({height, qMax(100, m_horiz->height() - height)});
    }
    // Held until the first source shows (reloadProjectView frees it).
    m_horiz->lockSplitter();
    NotificationCenter::defaultCenter().postNotification(QStringLiteral("WABProjectNodeChangedNotification"), this);
}

void WABProjectController::applicationIsTerminating()
{
    if (!m_servicesStarted)
        return;
    if (!m_list) {
        // The list was never needed: what other parts wrote into the store
        // is still saved.
        if (m_model)
            m_model->saveDataSource();
        return;
    }
    m_list->applicationIsTerminating();
    // Views never laid out (the module was not shown) leave the stored
    // dividers as they were.
    if (!m_viewsStarted)
        return;
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    defaults.setDouble(m_main->sizes().value(0), kVerticalKey);
    defaults.setDouble(m_horiz->sizes().value(0), kHorizontalKey);
    defaults.synchronize();
}

void WABProjectController::displayWithController(QObject *controller)
{
    auto *list = qobject_cast<WABProjectLocalController *>(controller);
    if (!list)
        return;
    buildViews();
    if (QWidget *filter = list->filterWidget()) {
        if (m_filterTabView->indexOf(filter) < 0)
            m_filterTabView->addWidget(filter);
        m_filterTabView->setCurrentWidget(filter);
    }
    if (QWidget *main = list->mainWidget()) {
        if (m_mainTabView->indexOf(main) < 0)
            m_mainTabView->addWidget(main);
        m_mainTabView->setCurrentWidget(main);
    }
    reloadProjectView();
}

void WABProjectController::reloadProjectView()
{
    if (!m_list)
        return;
    m_list->setBoxIndex(m_plugins->selectedBoxIndex());
    if (QLineEdit *field = searchField()) {
        field->setPlaceholderText(m_list->searchTextFieldPlaceHolderString());
        field->setEnabled(m_list->isSearchable());
        field->setText(m_list->lastResearch());
    }
    // While the module is shown the window is named after the source shown.
    QObject *active = nullptr;
    WABServices::send(QStringLiteral("WABController"), "activeMainController", Q_RETURN_ARG(QObject *, active));
    QMainWindow *window = nullptr;
    WABServices::send(QStringLiteral("WABController"), "mainWindow", Q_RETURN_ARG(QMainWindow *, window));
    if (const WFKNodePtr node = m_plugins->selectedNode(); node && window && active == this)
        window->setWindowTitle(
            WABProjectPluginController::windowTitleForNode(QCoreApplication::applicationName(), node));
    if (m_horiz)
        m_horiz->unlockSplitter();
}

void WABProjectController::searchActivated(QObject *sender)
{
    if (WABProjectLocalController *list = listController())
        list->searchActivated(sender);
}

void WABProjectController::export_(QObject *sender)
{
    if (WABProjectLocalController *list = listController())
        list->export_(sender);
}

void WABProjectController::exportAll(QObject *sender)
{
    if (WABProjectLocalController *list = listController())
        list->exportAll(sender);
}

void WABProjectController::lockSplitViews()
{
    // Views not built yet have nothing to hold still.
    if (!m_main)
        return;
    m_main->lockSplitter();
    // The filters keep at least 100 points; under that they get 100 and
    // follow the window instead.
    m_horiz->lockKeepingSecondPaneAtLeast(100);
    if (m_list)
        m_list->lockSplitViews();
}

void WABProjectController::unlockSplitViews()
{
    if (!m_main)
        return;
    // The left column's divider stays locked: it frees itself while dragged.
    m_horiz->unlockSplitter();
    if (m_list)
        m_list->unlockSplitViews();
}

void WABProjectController::setupPreferences()
{
    if (m_prefItem)
        return;
    m_prefItem = std::make_unique<WPKIconbarPrefItem>(QStringLiteral("ProjectsId"));
    m_prefItem->setTitle(WABProjectLocalizedString(QStringLiteral("Projects")));
    m_prefItem->setCategoryName(platform::localizedString(QStringLiteral("Projects & Categories"), QStringLiteral("NV4Strings")));
    m_prefItem->setImage(WABProjectArtwork::pixmap(QStringLiteral("projectPlugin"), 32).toImage());
}

WPKIconbarPrefItem *WABProjectController::iconbarPrefItem()
{
    setupPreferences();
    return m_prefItem.get();
}

QWidget *WABProjectController::preferencesClientView()
{
    if (!m_templatePane)
        m_templatePane = std::make_unique<WABProjectProcessTemplatePane>(m_model);
    else
        m_templatePane->reloadTemplates();
    return m_templatePane.get();
}

void WABProjectController::savePreferences()
{
    // The list has nothing to apply from this pane.
    platform::UserDefaults::standardUserDefaults().synchronize();
}
