#include "WABTaskLocalServices.h"

#include "WABApplication.h"
#include "WABSavedRecords.h"
#include "WABTaskInsertion.h"
#include "WABTaskLocalController.h"
#include "WABTaskLocalModel.h"
#include "WABTaskMaintenance.h"
#include "WABTaskQuickEntryReceiver.h"

#include "WBRKAttendee.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WCKGlobals.h"
#include "WCKLocalizedPropertyOrLabel.h"
#include "WCKPerson.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/ContextNotification.h"

#include <QDBusConnection>
#include <QMutex>

namespace {

using platform::defaults;

} // namespace

WABTaskLocalServices *WABTaskLocalServices::sharedInstance()
{
    static QMutex lock;
    static WABTaskLocalServices *instance = nullptr;
    QMutexLocker locker(&lock);
    if (!instance)
        instance = new WABTaskLocalServices(WABTaskLocalModel::sharedInstance());
    return instance;
}

WABTaskLocalServices::WABTaskLocalServices(WABTaskLocalModel *model, QObject *parent)
    : QObject(parent)
    , m_model(model)
{
    m_badgeTimer.setSingleShot(true);
    m_badgeTimer.setInterval(1000);
    connect(&m_badgeTimer, &QTimer::timeout, this, &WABTaskLocalServices::buildBadge);
}

WABTaskLocalServices::~WABTaskLocalServices() = default;

QDateTime WABTaskLocalServices::now() const
{
    return m_now ? m_now() : QDateTime::currentDateTime();
}

void WABTaskLocalServices::start(int maintenanceDelayMs)
{
    if (m_started)
        return;
    m_started = true;
    WBRKTodoManager *store = m_model ? m_model->todoManager() : nullptr;
    if (store && store->managedObjectContext()) {
        // "Remember as Task" on a date of a contact's card.
        platform::NotificationCenter::defaultCenter().addObserver(
            this, QStringLiteral("WABKContactDetailsViewDateActionNotification"), nullptr,
            [this](const platform::Notification &note) { rememberContactDate(note.userInfo); });
        // A save that changed tasks (not only rows of the source list) may
        // change the badge.
        connect(store->managedObjectContext(), &platform::ManagedObjectContext::didSave, this,
                [this](const platform::ContextNotification &saved) {
                    if (WABSavedRecords::listEffect(saved, QStringLiteral("Todo")) != WABSavedRecords::ListEffect::None)
                        m_badgeTimer.start();
                });
    }
    buildBadge();
    m_quickEntries = std::make_unique<WABTaskQuickEntryReceiver>(
        QDBusConnection::sessionBus(), [this](const QString &ics, const QString &category) {
            const QStringList texts{ics};
            const std::optional<QVariantList> categories =
                QVariantList{category.isEmpty() ? QVariant() : QVariant(category)};
            // A list already made adds the occurrences of the period it shows.
            WABTaskLocalController *list = WABTaskLocalController::madeInstance();
            if (list && list->taskModel() == m_model)
                return list->insertTodos(texts, categories) > 0;
            return insertTodos(m_model, texts, categories, now(), {}) > 0;
        });
    QTimer::singleShot(maintenanceDelayMs, this, &WABTaskLocalServices::delayedStartingMethods);
}

void WABTaskLocalServices::stop()
{
    m_quickEntries.reset();
}

bool WABTaskLocalServices::isReceivingQuickEntries() const
{
    return m_quickEntries && m_quickEntries->isRegistered();
}

int WABTaskLocalServices::highPriorityTaskCount(WBRKTodoManager *store, const QDateTime &date)
{
    if (!store)
        return 0;
    const QDateTime start(date.date(), QTime(0, 0), date.timeZone());
    const QDateTime end(date.date(), QTime(23, 59, 59), date.timeZone());
    const bool byStart = defaults().integerForKey(QStringLiteral("WarningDateRef")) != 0;
    const QList<WBRKTodo *> tasks =
        byStart ? store->findUncompletedTasksFromStartDate(start, end) : store->findUncompletedTasksFromDueDate(start, end);
    return int(std::count_if(tasks.begin(), tasks.end(), [](WBRKTodo *task) { return task->priority().toInt() == 5; }));
}

std::optional<QString> WABTaskLocalServices::badgeNumber(bool badgeOn, int highPriorityCount)
{
    if (!badgeOn || highPriorityCount <= 0)
        return std::nullopt;
    return QString::number(highPriorityCount);
}

void WABTaskLocalServices::buildBadge()
{
    // The day's tasks are fetched only for a badge that is shown.
    const bool badgeOn = defaults().boolForKey(QStringLiteral("TaskBadge"));
    const std::optional<QString> badge =
        badgeNumber(badgeOn, badgeOn && m_model ? highPriorityTaskCount(m_model->todoManager(), now()) : 0);
    WABApplication::setTaskBadgeNumber(badge.value_or(QString()));
    WABApplication::buildAndApplyIconBadge();
}

void WABTaskLocalServices::delayedStartingMethods()
{
    WABTaskMaintenance::queueOperations(WABApplication::sharedOperationQueue(), m_model, now());
}

int WABTaskLocalServices::insertTodos(WABTaskLocalModel *model, const QStringList &texts,
                                      const std::optional<QVariantList> &categoryIds, const QDateTime &moment,
                                      const QList<WBRKDateWindow> &windows)
{
    QList<WBRKDateWindow> all{WBRKDateWindow(moment, moment.addDays(7))};
    all << windows;
    const WABTaskInsertion::Result result =
        WABTaskInsertion::insertTodos(model ? model->todoManager() : nullptr, texts, categoryIds, all);
    // The save fetches the list again.
    if (model)
        model->saveDataSource();
    return int(result.inserted.size());
}

bool WABTaskLocalServices::rememberContactDate(const QVariantMap &info)
{
    WBRKTodoManager *store = m_model ? m_model->todoManager() : nullptr;
    const WCKPersonPtr person =
        std::dynamic_pointer_cast<WCKPerson>(WCKRecordFromVariant(info.value(QStringLiteral("Person"))));
    const QVariant date = info.value(QStringLiteral("Date"));
    if (!store || !store->managedObjectContext() || !store->primaryStore() || !person || !date.isValid())
        return false;
    WBRKManagedObjectContext *context = store->managedObjectContext();
    auto *task = context->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
    context->assignObjectToPersistentStore(task, store->primaryStore());
    // The label as the card shows it ("anniversary"), not its stored form.
    const QString label = WCKLocalizedPropertyOrLabel(info.value(QStringLiteral("Label")).toString());
    task->setSummary(QStringLiteral("%1 (%2)").arg(label, person->displayName()));
    task->setDue(date.typeId() == QMetaType::QDate ? date.toDate().startOfDay() : date.toDateTime());
    auto *attendee = context->insertNewObject<WBRKAttendee>(QStringLiteral("Attendee"));
    context->assignObjectToPersistentStore(attendee, store->primaryStore());
    attendee->setUniqueId(person->uniqueId());
    attendee->setTodo(task);
    if (!store->saveToArchive()) {
        // Nothing is left behind half made.
        context->deleteObject(attendee);
        context->deleteObject(task);
        return false;
    }
    return true;
}
