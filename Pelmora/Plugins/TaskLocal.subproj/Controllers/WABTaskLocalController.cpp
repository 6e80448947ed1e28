#include "WABTaskLocalController.h"
#include "WABTasksString.h"

#include "WABApplication.h"
#include "WABServices.h"
#include "WABTaskInsertion.h"
#include "WABTaskListFilters.h"
#include "WABTaskLocalFilterController.h"
#include "WABTaskLocalModel.h"
#include "WABTaskMaintenance.h"
#include "WABTaskQuickEntryReceiver.h"
#include "WABTaskRowDelegate.h"
#include "WABTaskTableModel.h"
#include "WABTaskSmartRules.h"

#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoGroup.h"
#include "WBRKTodoManager.h"
#include "WTKEnhancedCalendarView.h"
#include "WTKFilterSegmentedControl.h"
#include "WTKMetalTextField.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/SortDescriptor.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Alert.h"
#include "platform/ui/ArrangedObjectsModel.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QMutex>
#include <QTableView>
#include <QTimeZone>

namespace {

platform::UserDefaults &defaults()
{
    return platform::UserDefaults::standardUserDefaults();
}

QList<WBRKTodo *> tasksOf(const QVariantList &values)
{
    QList<WBRKTodo *> tasks;
    for (const QVariant &value : values)
        if (auto *task = qobject_cast<WBRKTodo *>(value.value<QObject *>()))
            tasks << task;
    return tasks;
}

void registerListDefaults()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    defaults().registerDefaults(
        {{WABTaskLocalController::columnsKey,
          QStringList{QStringLiteral("TASK_STATUS"), QStringLiteral("TASK_TYPEIMAGE"), QStringLiteral("TASK_WARNING"),
                      QStringLiteral("TASK_REMINDER"), QStringLiteral("TASK_RECURRENCE"), QStringLiteral("TASK_TITLE"),
                      QStringLiteral("TASK_TYPE"), QStringLiteral("TASK_PRIORITY"), QStringLiteral("TASK_DUEDATE"),
                      QStringLiteral("TASK_COMPLETEDDATE"), QStringLiteral("TASK_PERCENTCOMPLETE")}},
         {QStringLiteral("TaskCheckBoxButtonMode"), 2},
         {WABTaskLocalController::searchSyntaxKey, 1},
         {WABTaskLocalFilterController::showCategoriesKey, true},
         {WABTaskLocalFilterController::showAttendeesKey, true}});
}

} // namespace

WABTaskLocalController *WABTaskLocalController::sharedInstance()
{
    static QMutex lock;
    static WABTaskLocalController *instance = nullptr;
    QMutexLocker locker(&lock);
    if (!instance)
        instance = new WABTaskLocalController(WABTaskLocalModel::sharedInstance());
    return instance;
}

WABTaskLocalController::WABTaskLocalController(WABTaskLocalModel *model, QObject *parent)
    : WABTaskBasicController(parent)
    , m_model(model)
{
    registerListDefaults();
    setTodoManager(model ? model->todoManager() : nullptr);
    auto filter = std::make_unique<WABTaskLocalFilterController>();
    filter->setTaskModel(model);
    filter->setFetchedTasksProvider([this] { return fetchedTasks(); });
    setFilterController(std::move(filter));
    setupInterface();
    if (QTableView *table = tableView(); table && arrayController()) {
        auto *rows = new WABTaskTableModel(
            arrayController(),
            {QStringLiteral("status"), QStringLiteral("summary"), QStringLiteral("priority"), QStringLiteral("due")},
            table);
        table->setModel(rows);
        rows->followSelection(table->selectionModel());
        table->setItemDelegate(new WABTaskRowDelegate(table));
        table->setShowGrid(false);
        table->verticalHeader()->hide();
        table->horizontalHeader()->resizeSection(0, 26);
        table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
    }
    connect(localFilterController(), &WABTaskLocalFilterController::sourcePredicateChanged, this,
            &WABTaskLocalController::applySelectedSource);
    if (arrayController()) {
        connect(arrayController(), &platform::ArrayController::arrangedObjectsChanged, this,
                &WABTaskLocalController::updateCountLine);
        connect(arrayController(), &platform::ArrayController::selectionChanged, this,
                &WABTaskLocalController::updateCountLine);
    }
    m_badgeTimer.setSingleShot(true);
    m_badgeTimer.setInterval(1000);
    connect(&m_badgeTimer, &QTimer::timeout, this, &WABTaskLocalController::buildBadge);
}

WABTaskLocalController::~WABTaskLocalController()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    destroyInterface();
}

WABTaskLocalFilterController *WABTaskLocalController::localFilterController() const
{
    return static_cast<WABTaskLocalFilterController *>(filterController());
}

QObject *WABTaskLocalController::calendarStore() const
{
    return todoManager();
}

QDateTime WABTaskLocalController::now() const
{
    return m_now ? m_now() : QDateTime::currentDateTime();
}

QWidget *WABTaskLocalController::filterView() const
{
    return WABCalendarBrowser::filterView();
}

QWidget *WABTaskLocalController::mainView() const
{
    return WABCalendarBrowser::mainView();
}

QString WABTaskLocalController::searchTextFieldPlaceHolderString() const
{
    return WABTasksString("Search Tasks");
}

QList<WBRKTodo *> WABTaskLocalController::fetchedTasks() const
{
    QList<WBRKTodo *> tasks;
    for (QObject *object : recordsMatchingFetchPredicate())
        if (auto *task = qobject_cast<WBRKTodo *>(object))
            tasks << task;
    std::sort(tasks.begin(), tasks.end(), [](WBRKTodo *a, WBRKTodo *b) { return a->uniqueId() < b->uniqueId(); });
    return tasks;
}

QList<WBRKTodo *> WABTaskLocalController::arrangedTasks() const
{
    return tasksOf(arrangedObjects().value_or(QVariantList()));
}

void WABTaskLocalController::applicationIsStarting()
{
    WABTaskBasicController::applicationIsStarting();
    WABTaskLocalFilterController *filter = localFilterController();
    filter->setupFilterNodes();
    applyStatusFilter(int(defaults().integerForKey(statusFilterKey)));
    if (statusSegmentControl())
        statusSegmentControl()->setSelectedSegment(defaults().integerForKey(statusFilterKey));

    const QByteArray sorted = defaults().dataForKey(sortKey);
    QList<platform::SortDescriptor> descriptors;
    if (!sorted.isEmpty()) {
        for (const QVariant &key : WABTaskSmartRules::unarchiveRows(sorted)) {
            const QVariantMap map = key.toMap();
            descriptors << platform::SortDescriptor(map.value(QStringLiteral("key")).toString(),
                                                    map.value(QStringLiteral("ascending")).toBool());
        }
    } else {
        descriptors = {platform::SortDescriptor(QStringLiteral("summary"), true),
                       platform::SortDescriptor(QStringLiteral("uniqueId"), true)};
    }
    arrayController()->setSortDescriptors(descriptors);

    if (todoManager()) {
        platform::NotificationCenter::defaultCenter().addObserver(
            this, QStringLiteral("WABLabelChangedNotification"), nullptr,
            [this](const platform::Notification &) { localFilterController()->scheduleRefresh(); });
        connect(todoManager()->managedObjectContext(), &platform::ManagedObjectContext::didSave, this,
                [this](const platform::ContextNotification &) { localTaskDatabaseSaved(); });
    }
    filter->applicationIsStarting();
    buildBadge();
    if (m_model)
        m_model->updateTaskPluginNode();

    m_quickEntries = std::make_unique<WABTaskQuickEntryReceiver>(
        QDBusConnection::sessionBus(), [this](const QString &ics, const QString &category) {
            return insertTodos({ics}, QVariantList{category.isEmpty() ? QVariant() : QVariant(category)}) > 0;
        });
    QTimer::singleShot(qEnvironmentVariableIsSet("PELMORA_DEBUG") ? 40000 : 10000, this,
                       &WABTaskLocalController::delayedStartingMethods);
}

void WABTaskLocalController::applicationIsTerminating()
{
    if (todoManager())
        todoManager()->saveToArchive();
    QVariantList descriptors;
    for (const platform::SortDescriptor &descriptor : arrayController()->sortDescriptors()) {
        static const QStringList unstored{QStringLiteral("showAttendees.@count"), QStringLiteral("beforedueValue"),
                                          QStringLiteral("duration")};
        if (unstored.contains(descriptor.key))
            continue;
        descriptors << QVariantMap{{QStringLiteral("key"), descriptor.key},
                                   {QStringLiteral("ascending"), descriptor.ascending}};
    }
    if (!arrayController()->sortDescriptors().isEmpty())
        defaults().setObject(WABTaskSmartRules::archiveRows(descriptors), sortKey);
    m_quickEntries.reset();
}

bool WABTaskLocalController::isReceivingQuickEntries() const
{
    return m_quickEntries && m_quickEntries->isRegistered();
}

void WABTaskLocalController::changeCalendarControlSize(int size)
{
    localFilterController()->changeCalendarControlSizeTo(size);
}

int WABTaskLocalController::calendarControlSize() const
{
    return localFilterController()->calendarView()->controlSize();
}

void WABTaskLocalController::lockSplitViews()
{
    if (middleSplitView())
        middleSplitView()->lockSplitter();
}

void WABTaskLocalController::unlockSplitViews()
{
    if (middleSplitView())
        middleSplitView()->unlockSplitter();
}

void WABTaskLocalController::applySelectedSource()
{
    WBRKTodoGroup *source = localFilterController()->selectedSource();
    const platform::Predicate predicate = source ? source->predicate() : platform::Predicate();
    // Every refresh of the source list reports the selection again: the
    // arranged tasks are filtered again only for a new predicate.
    const QString format = predicate.predicateFormat();
    if (format != m_appliedFilter || !m_filterApplied) {
        m_appliedFilter = format;
        m_filterApplied = true;
        arrayController()->setFilterPredicate(predicate);
    }
    updateCountLine();
}

void WABTaskLocalController::arrayControllerContentDidChange(WABArrayController *controller,
                                                             const QVariantList &content)
{
    WABTaskBasicController::arrayControllerContentDidChange(controller, content);
    localFilterController()->scheduleRefresh();
}

QString WABTaskLocalController::countLine() const
{
    WBRKTodoGroup *source = localFilterController()->selectedSource();
    const bool searchActive = source && !source->search().isEmpty();
    return WABTaskListFilters::countLine(int(selectedObjects().value_or(QVariantList()).size()),
                                         int(arrangedObjects().value_or(QVariantList()).size()), searchActive);
}

void WABTaskLocalController::updateCountLine()
{
    if (searchFoundTextField())
        searchFoundTextField()->setText(countLine());
}

QString WABTaskLocalController::lastResearch() const
{
    WBRKTodoGroup *source = localFilterController()->selectedSource();
    return source ? source->search() : QString();
}

void WABTaskLocalController::searchActivated(QObject *sender)
{
    QString text;
    if (auto *field = qobject_cast<QLineEdit *>(sender))
        text = field->text();
    else if (sender)
        text = sender->property("text").toString();
    search(text);
}

void WABTaskLocalController::search(const QString &text)
{
    WBRKTodoGroup *source = localFilterController()->selectedSource();
    if (!source)
        return;
    const QString normalized = WABTaskListFilters::normalizedSearchText(text);
    source->setSearch(normalized);
    source->setSearchPredicate(WABTaskListFilters::searchPredicate(
        normalized, int(defaults().integerForKey(searchSyntaxKey)), defaults().boolForKey(searchCaseKey)));
    if (m_model)
        m_model->setLastSearch(normalized);
    localFilterController()->filterTableView()->viewport()->update();
    applySelectedSource();
}

void WABTaskLocalController::statusSegmentControlActivated(QObject *)
{
    applyStatusFilter(statusSegmentControl() ? int(statusSegmentControl()->selectedSegment()) : 0);
}

void WABTaskLocalController::applyStatusFilter(int segment)
{
    defaults().setInteger(segment, statusFilterKey);
    const platform::Predicate predicate = WABTaskListFilters::statusPredicate(segment);
    for (WBRKTodoGroup *source : localFilterController()->sourceRows())
        source->setStatusPredicate(predicate);
    applySelectedSource();
}

void WABTaskLocalController::copy(QObject *)
{
    const QList<WBRKTodo *> tasks = tasksOf(selectedObjects().value_or(QVariantList()));
    if (tasks.isEmpty())
        return;
    const bool hasOccurrence = std::any_of(tasks.begin(), tasks.end(), [](WBRKTodo *task) {
        return task->isRecurrence();
    });
    if (hasOccurrence) {
        platform::AlertRequest request;
        request.messageText = WABTasksString("Copy tasks");
        request.informativeText = WABTasksString("Some of the selected tasks are occurrences of repeating tasks.  Pelmora will "
                                     "copy only these occurrences.");
        request.buttons = {WABTasksString("Copy these tasks"), WABTasksString("Cancel")};
        if (platform::Alert::run(request).button != 0)
            return;
    }
    QString text;
    QVariantList icsTexts;
    QVariantList categories;
    for (WBRKTodo *task : tasks) {
        text += task->pasteboardRepresentation();
        const QString ics = task->icsStringRepresentation();
        if (ics.isEmpty())
            continue;
        icsTexts << ics;
        // The plist form has no null: an empty text stands for no category.
        categories << task->primaryCategoryId();
    }
    auto *data = new QMimeData;
    data->setText(text);
    data->setData(icsPasteboardType, platform::PropertyList::write(icsTexts, platform::PlistFormat::Xml));
    data->setData(categoryPasteboardType, platform::PropertyList::write(categories, platform::PlistFormat::Xml));
    QApplication::clipboard()->setMimeData(data);
}

void WABTaskLocalController::paste(QObject *)
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(icsPasteboardType))
        return;
    QStringList texts;
    for (const QVariant &text : platform::PropertyList::read(data->data(icsPasteboardType)).toList())
        texts << text.toString();
    std::optional<QVariantList> categories;
    if (data->hasFormat(categoryPasteboardType))
        categories = platform::PropertyList::read(data->data(categoryPasteboardType)).toList();
    insertTodos(texts, categories);
}

int WABTaskLocalController::insertTodosWithIcsStringRepresentations(const QStringList &texts,
                                                                     const QVariantList &categoryIds, bool)
{
    return insertTodos(texts, categoryIds.isEmpty() ? std::nullopt : std::optional<QVariantList>(categoryIds));
}

int WABTaskLocalController::insertTodos(const QStringList &texts, const std::optional<QVariantList> &categoryIds)
{
    const QDateTime moment = now();
    QList<WBRKDateWindow> windows{WBRKDateWindow(moment, moment.addDays(7))};
    if (const std::optional<WABDateBounds> bounds = localFilterController()->filteredDatesBounds())
        windows << WBRKDateWindow(bounds->first, bounds->second);
    const WABTaskInsertion::Result result =
        WABTaskInsertion::insertTodos(todoManager(), texts, categoryIds, windows);
    if (result.categoriesDropped) {
        platform::AlertRequest request;
        request.messageText = WABTasksString("Tasks inserted without categories");
        request.informativeText = WABTasksString("The categories did not match the tasks, so the tasks were inserted without "
                                     "them.");
        platform::Alert::show(request, nullptr);
    }
    if (m_model)
        m_model->saveDataSource();
    fullReload();
    return int(result.inserted.size());
}

void WABTaskLocalController::localTaskDatabaseSaved()
{
    arrayController()->rearrangeObjects();
    m_badgeTimer.start();
    localFilterController()->scheduleRefresh();
}

int WABTaskLocalController::numberOfHighPriorityTasksForCalendarDate(const QDateTime &date) const
{
    WBRKTodoManager *store = todoManager();
    if (!store)
        return 0;
    const QDateTime start(date.date(), QTime(0, 0), date.timeZone());
    const QDateTime end(date.date(), QTime(23, 59, 59), date.timeZone());
    const bool byStart = defaults().integerForKey(QStringLiteral("WarningDateRef")) != 0;
    const QList<WBRKTodo *> tasks =
        byStart ? store->findUncompletedTasksFromStartDate(start, end) : store->findUncompletedTasksFromDueDate(start, end);
    return int(std::count_if(tasks.begin(), tasks.end(), [](WBRKTodo *task) { return task->priority().toInt() == 5; }));
}

std::optional<QString> WABTaskLocalController::badgeNumber(bool badgeOn, int highPriorityCount)
{
    if (!badgeOn || highPriorityCount <= 0)
        return std::nullopt;
    return QString::number(highPriorityCount);
}

void WABTaskLocalController::buildBadge()
{
    const std::optional<QString> badge = badgeNumber(defaults().boolForKey(QStringLiteral("TaskBadge")),
                                                     numberOfHighPriorityTasksForCalendarDate(now()));
    WABApplication::setTaskBadgeNumber(badge.value_or(QString()));
    WABApplication::buildAndApplyIconBadge();
}

void WABTaskLocalController::shouldApplyTasksPreferences(bool reload)
{
    buildBadge();
    WABCalendarBrowser::shouldApplyDatesPreferences(reload);
}

void WABTaskLocalController::delayedStartingMethods()
{
    WABTaskMaintenance::queueOperations(WABApplication::sharedOperationQueue(), m_model, now());
}
