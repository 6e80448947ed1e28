#include "WABTaskLocalModel.h"
#include "WABLocalSourceModel.h"
#include "WABDefaultSmartGroups.h"
#include "WABTasksString.h"

#include "WABCategoryController.h"
#include "WABTaskArtwork.h"
#include "WABTaskSmartRules.h"
#include "WABSavedRecords.h"

#include "WBRKAlarmManager.h"
#include "WBRKCalendarConstants.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodoManager.h"
#include "WBRKTodoSmartGroup.h"
#include "WFKNode.h"

#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserAccount.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/ObjectStoreError.h"
#include "platform/ui/Alert.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>

namespace {

std::unique_ptr<WABTaskLocalModel> &instance()
{
    static std::unique_ptr<WABTaskLocalModel> model;
    return model;
}

QMutex &instanceLock()
{
    static QMutex lock;
    return lock;
}

// The shared model goes while the application still runs (its store's
// context tells the task list, whose widgets need the application), not
// among the static objects destroyed after main() has returned.
void releaseSharedModel()
{
    QMutexLocker locker(&instanceLock());
    std::unique_ptr<WABTaskLocalModel> model = std::move(instance());
    locker.unlock();
    model.reset();
}

using platform::defaults;

// The default smart groups: the heading of the section, then three filters.
QList<WABDefaultSmartGroup> defaultGroups()
{
    return {
        {nullptr, 5, false, QString(), nullptr, false},
        {"Important Tasks to do", 4, true,
         QStringLiteral("(status != %1) AND (priority > 3)").arg(int(WBRKStatusCompleted)),
         "DefaultTasksSmartGroup1", true},
        {"Modified in last 10 days", 4, true, QStringLiteral("dtstamp >= $-10_start AND dtstamp <= $0_end"),
         "DefaultTasksSmartGroup2", true},
        {"Need Action", 4, true, QStringLiteral("status == %1").arg(int(WBRKStatusNeedsAction)),
         "DefaultTasksSmartGroup3", false},
    };
}

} // namespace

WABTaskLocalModel *WABTaskLocalModel::sharedInstance()
{
    QMutexLocker locker(&instanceLock());
    if (!instance()) {
        instance() = std::make_unique<WABTaskLocalModel>(defaultStorePath());
        if (QCoreApplication::instance())
            qAddPostRoutine(releaseSharedModel);
    }
    return instance().get();
}

void WABTaskLocalModel::setSharedInstance(std::unique_ptr<WABTaskLocalModel> model)
{
    QMutexLocker locker(&instanceLock());
    instance() = std::move(model);
}

QString WABTaskLocalModel::defaultStorePath()
{
    return platform::paths::applicationSupportFolder() + QStringLiteral("/Tasks.coredata");
}

WABTaskLocalModel::WABTaskLocalModel(const QString &storePath, const QString &resourcePath, QObject *parent)
    : WABTaskModelProtocol(parent)
    , WABCalendarNavigationModel(lastCalendarDateKey)
{
    // Task alarms are scheduled as the event ones are, tomorrow's included.
    if (WBRKAlarmManager *alarms = WBRKAlarmManager::sharedInstance())
        alarms->checkTomorrow(true);
    QDir().mkpath(QFileInfo(storePath).absolutePath());
    const bool existed = QFileInfo::exists(storePath);
    loadTodoManagerWithContentsOfFile(storePath);
    if (!existed && m_todoManager && m_todoManager->isOpen())
        insertDefaultSmartGroups(resourcePath);
}

WABTaskLocalModel::~WABTaskLocalModel() = default;

QObject *WABTaskLocalModel::todoManagerObject() const
{
    return m_todoManager.get();
}

QObject *WABTaskLocalModel::calendarStore() const
{
    return m_todoManager.get();
}

QObject *WABTaskLocalModel::categoryController() const
{
    return WABCategoryController::sharedInstance();
}

void WABTaskLocalModel::setPathForTodoManager(const QString &)
{
    qWarning("%s - Deprecated Method, should not be used anymore!", "setPathForTodoManager:");
}

void WABTaskLocalModel::loadTodoManagerWithContentsOfFile(const QString &path)
{
    m_todoManager.reset();
    if (path.endsWith(QLatin1String(".vcs"), Qt::CaseInsensitive)) {
        qWarning("--- Pelmora since v3.8 does not support .vcs file import anymore! ---");
    } else {
        const QDateTime now = QDateTime::currentDateTime();
        m_todoManager = std::make_unique<WBRKTodoManager>(
            path, WBRKOccurrenceWindows::between({WBRKDateWindow(now, now.addDays(7))}));
        WABLocalSourceModel::prepareLocalStore(m_todoManager.get(), QStringLiteral("Todo"), QStringLiteral("Tasks"),
                                               QStringLiteral("nv4task"), this, [this] {
                                                   updateTaskPluginNode();
                                                   Q_EMIT pluginTaskNodeChanged();
                                               });
    }

    restoreCalendarDates(QDateTime::currentDateTime());
    m_node.reset();
    pluginTaskNode();
}

void WABTaskLocalModel::insertDefaultSmartGroups(const QString &resourcePath)
{
    WABInsertDefaultSmartGroupsOf<WBRKTodoSmartGroup>(
        m_todoManager.get(), QStringLiteral("TodoSmartGroup"), defaultGroups(),
        defaultSmartGroupsResource(resourcePath), [](const char *name) { return WABTasksString(name); },
        "WABTaskLocalModel");
}

QVariantMap WABTaskLocalModel::defaultSmartGroupsResource(const QString &path)
{
    return WABLocalSourceModel::defaultSmartGroupsResource(path,
                                                           QStringLiteral(":/TaskLocal/TaskDefaultSmartGroups.plist"));
}

void WABTaskLocalModel::saveDataSource()
{
    if (m_todoManager)
        m_todoManager->saveToArchive();
    // Recounted whatever the save did: changes merged from another context
    // (the maintenance's deletions) leave this save nothing to write, and a
    // failed save still shows the count of what is stored.
    updateTaskPluginNode();
    Q_EMIT pluginTaskNodeChanged();
}

QString WABTaskLocalModel::statusTaskString() const
{
    return WABTasksString("Local Tasks");
}

std::shared_ptr<WFKNode> WABTaskLocalModel::pluginTaskNode()
{
    if (!m_node)
        m_node = WABLocalSourceModel::sourceNode(
            WABTasksString("Local Tasks"), WABTasksString("Task Manager"),
            WABTaskArtwork::image(WABTaskArtwork::TaskPlugin), WABTasksString("%1's Tasks").arg(platform::userFullName()),
            this, QStringLiteral("WABTaskLocalController"));
    return m_node;
}

void WABTaskLocalModel::startConversionFromNV4Contact()
{
    const QString archive = platform::paths::applicationSupportFolder() + QStringLiteral("/NV4ContactTodo.data");
    const char *line = "--- deprecated method %s --- Pelmora does not support NV4Contact migration anymore! (since v3.8)";
    if (QFileInfo::exists(archive)) {
        qWarning(line, "startConversionFromNV4Contact");
    } else if (QFileInfo::exists(archive + QStringLiteral(".backup"))) {
        qWarning(line, "startConversionFromNV4Contact");
        platform::UserDefaults &settings = defaults();
        settings.setBool(true, tasksImportedKey);
        settings.synchronize();
    }
}

int WABTaskLocalModel::countOfTasks() const
{
    return WABLocalSourceModel::countOwnRecords(m_todoManager.get(), QStringLiteral("Todo"));
}

void WABTaskLocalModel::updateTaskPluginNode()
{
    if (QVariantMap *data = pluginTaskNode()->mutableDataMap())
        data->insert(QStringLiteral("Number"), QString::number(countOfTasks()));
}
