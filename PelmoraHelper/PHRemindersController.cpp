#include "PHRemindersController.h"

#include "PHDebugLog.h"
#include "PHStrings.h"
#include "PHSunslateDayList.h"

#include "WABAlarmFiring.h"
#include "WABAttachmentModel.h"
#include "WABMissedAlarms.h"
#include "WABReminderPlacement.h"
#include "WBRKAlarm.h"
#include "WBRKAttendee.h"
#include "WBRKCalendarElement.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
#include "WCLKReminderController.h"
#include "WFKManagedObjectContextAdditions.h"
#include "WTKInfoWindow.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/ObjectStoreError.h"
#include "platform/sound/Sound.h"
#include "platform/ui/Alert.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMenu>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace {

QString userInfoText(const QVariantMap &userInfo)
{
    QStringList entries;
    for (auto it = userInfo.cbegin(); it != userInfo.cend(); ++it) {
        const auto id = it.value().value<platform::ManagedObjectID>();
        entries << QStringLiteral("%1 = %2").arg(it.key(), id.isNull() ? it.value().toString()
                                                                        : id.URIRepresentation().toString());
    }
    return QStringLiteral("{%1}").arg(entries.join(QStringLiteral("; ")));
}

WBRKAlarm *alarmIn(platform::ManagedObjectContext *context, const platform::ManagedObjectID &id, bool *reachable)
{
    *reachable = context && WFKManagedObjectContextAdditions::canContainObjectWithID(context, id);
    if (!*reachable)
        return nullptr;
    return qobject_cast<WBRKAlarm *>(WFKManagedObjectContextAdditions::existingObjectWithID(context, id));
}

// The objects of a list of guarded pointers that have not been deleted.
template<class T>
QList<T *> stillThere(const QList<QPointer<T>> &pointers)
{
    QList<T *> list;
    for (const QPointer<T> &pointer : pointers) {
        if (pointer)
            list << pointer.data();
    }
    return list;
}

} // namespace

PHRemindersController::Outputs PHRemindersController::Outputs::desktop()
{
    Outputs outputs;
    outputs.playSoundFile = [](const QString &path) { return platform::Sound::playFile(path); };
    outputs.playThemeSound = [](const QString &name) { return platform::Sound::playThemeSound(name); };
    outputs.isSpeaking = [] { return platform::Speech::isSpeaking(); };
    outputs.speak = [](const QString &text) { return platform::Speech::speak(text); };
    outputs.openUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    outputs.now = [] { return QDateTime::currentDateTime(); };
    outputs.attachedFiles = [](WBRKCalendarElement *owner) {
        WABAttachmentModel *model = WABAttachmentModel::sharedInstance();
        return qobject_cast<WBRKTodo *>(owner) ? model->attachedFilesForTask(owner) : model->attachedFilesForEvent(owner);
    };
    outputs.reloadAttachments = [] { WABAttachmentModel::sharedInstance()->reset(); };
    outputs.findContact = WABReminderMenus::addressBookLookup();
    return outputs;
}

PHRemindersController::PHRemindersController(platform::UserDefaults &defaults, const QString &lastCheckPath,
                                             Outputs outputs, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_lastCheckPath(lastCheckPath)
    , m_outputs(std::move(outputs))
    , m_midnight(new QTimer(this))
{
    m_defaults.registerDefaults(
        {{QStringLiteral("WindowReminderColor"),
          QVariantList{QString::asprintf("%f", 56 / 255.0), QString::asprintf("%f", 62 / 255.0),
                       QString::asprintf("%f", 143 / 255.0), QString::asprintf("%f", 0.6)}},
         {QStringLiteral("WindowReminderPosition"), 0}});
    m_midnight->setSingleShot(true);
    connect(m_midnight, &QTimer::timeout, this, [this] {
        WBRKAlarmManager::sharedInstance()->resetTomorrow();
        m_midnight->start(int(std::max<qint64>(1, WABMissedAlarms::msecsToNextMidnight(now()))));
    });
    m_midnight->start(int(std::max<qint64>(1, WABMissedAlarms::msecsToNextMidnight(now()))));
}

PHRemindersController::~PHRemindersController()
{
    if (WBRKAlarmManager::sharedInstance()->delegate() == this)
        WBRKAlarmManager::sharedInstance()->setDelegate(nullptr);
    for (const auto &reminder : std::as_const(m_opened))
        delete reminder.data();
}

QDateTime PHRemindersController::now() const
{
    return m_outputs.now ? m_outputs.now() : QDateTime::currentDateTime();
}

void PHRemindersController::setLastCheckDate(const QDateTime &date)
{
    m_lastCheck = date;
    if (!WABMissedAlarms::writeLastCheck(m_lastCheckPath, date))
        platform::log(QStringLiteral("Reminders: the last check could not be written to %1").arg(m_lastCheckPath));
}

void PHRemindersController::contextsDidLoad(const PHStores &stores)
{
    m_followsPower = true;
    PHDebugLog(QStringLiteral("Reminders: MOCs did load"));
    m_stores = stores;
    setLastCheckDate(WABMissedAlarms::startOfWatch(WABMissedAlarms::readLastCheck(m_lastCheckPath), now()));
    setTriggersReminders(true);
}

void PHRemindersController::contextsWillBeReset(const PHStores &stores)
{
    // Whatever stores close, sleep and wake wait for the next load.
    m_followsPower = false;
    const bool ours = !m_stores.todoManager || stores.todoManager == m_stores.todoManager || !m_stores.eventManager
        || stores.eventManager == m_stores.eventManager;
    if (!ours)
        return;
    PHDebugLog(QStringLiteral("Reminders: MOCs will be reset!"));
    if (m_triggers)
        setLastCheckDate(now());
    setTriggersReminders(false);
    // The windows show alarms of the stores that close: they go with them.
    for (const auto &reminder : std::as_const(m_opened)) {
        if (reminder && reminder->window())
            reminder->window()->close();
        delete reminder.data();
    }
    m_opened.clear();
    m_snoozed.clear();
    m_stores = {};
}

void PHRemindersController::setTriggersReminders(bool on)
{
    WBRKAlarmManager *scheduler = WBRKAlarmManager::sharedInstance();
    if (!on) {
        m_triggers = false;
        m_alarmsToTrigger.clear();
        PHDebugLog(QStringLiteral("*** Reminders: Trigger Alarms: NO ***"));
        scheduler->removeAllAlarms();
        if (scheduler->delegate() == this)
            scheduler->setDelegate(nullptr);
        return;
    }
    if (m_stores.isEmpty())
        return;
    m_triggers = true;
    PHDebugLog(QStringLiteral("Reminders: Trigger Alarms: YES"));
    // The menus of new reminder windows list the attachments as they are now.
    if (m_outputs.reloadAttachments)
        m_outputs.reloadAttachments();
    scheduler->setDelegate(this);
    checkUnfiredAlarms();
    setLastCheckDate(now());
    // The occurrences of repeating tasks and events live in the in-memory
    // store: their alarms are the ones that fire for the repeating owners.
    const auto alarmsOf = [](WBRKElementStore *store) {
        return store ? store->findAlarmsSinceNowAndAffectedStores({store->primaryStore(), store->inMemoryStore()})
                     : QList<WBRKAlarm *>();
    };
    const QList<WBRKAlarm *> taskAlarms = alarmsOf(m_stores.todoManager);
    const QList<WBRKAlarm *> eventAlarms = alarmsOf(m_stores.eventManager);
    logAlarms(QStringLiteral("Reminders: Found %1 tasks alarms to fire in the next 30 days:").arg(taskAlarms.size()),
              taskAlarms);
    logAlarms(QStringLiteral("\nFound %1 events alarms to fire in the next 30 days:").arg(eventAlarms.size()),
              eventAlarms);
    const QList<WBRKAlarm *> alarms = taskAlarms + eventAlarms;
    m_alarmsToTrigger.clear();
    for (WBRKAlarm *alarm : std::as_const(alarms))
        m_alarmsToTrigger.append(alarm);
    scheduler->addAlarms(alarms);
    // Handing them over gave them the fire dates of their triggers: a
    // snoozed one gets its own back.
    for (WBRKAlarm *alarm : std::as_const(alarms)) {
        const auto snoozed = m_snoozed.constFind(alarm->uniqueId());
        if (snoozed == m_snoozed.cend() || alarm->fired())
            continue;
        alarm->setFireDateTime(*snoozed);
        scheduler->addAlarm(alarm, false);
    }
}

QList<WBRKAlarm *> PHRemindersController::alarmsToTrigger() const
{
    return stillThere(m_alarmsToTrigger);
}

void PHRemindersController::logAlarms(const QString &heading, const QList<WBRKAlarm *> &alarms) const
{
    if (!PHIsDebugLogEnabled())
        return;
    QList<WBRKAlarm *> sorted = alarms;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](WBRKAlarm *a, WBRKAlarm *b) { return a->fireDateTime() < b->fireDateTime(); });
    PHDebugLog(heading);
    for (WBRKAlarm *alarm : std::as_const(sorted)) {
        WBRKCalendarElement *owner = WABAlarmFiring::ownerOf(alarm);
        if (!owner) {
            PHDebugLog(QStringLiteral("Reminders: Alarm:%1 has no event or todo!").arg(alarm->uniqueId()));
            continue;
        }
        QString line = QStringLiteral("%1 - is Fired:%2 - Trigger Date:%3 - Trigger Duration:%4 - Fire Date:%5.")
                           .arg(alarm->uniqueId(), alarm->fired() ? QStringLiteral("YES") : QStringLiteral("NO"),
                                alarm->triggerDateTime().toString(Qt::ISODate), alarm->triggerDuration(),
                                alarm->fireDateTime().toString(Qt::ISODate));
        if (owner->isRecurrence()) {
            QStringList sourceAlarms;
            if (WBRKCalendarElement *source = owner->sourceCalendarElement()) {
                for (WBRKAlarm *sourceAlarm : source->alarms())
                    sourceAlarms << sourceAlarm->uniqueId();
            }
            line += QStringLiteral(" Its owner is an occurence, the alarm won't be fired. The source alarm should "
                                   "fire instead (source alarm uniqueId is in:%1)")
                        .arg(sourceAlarms.join(QStringLiteral(", ")));
        }
        PHDebugLog(line);
    }
}

void PHRemindersController::computerWillSleep()
{
    if (!m_followsPower || !m_triggers)
        return;
    // Only the timers stop: the reminder windows on the screen stay.
    m_triggers = false;
    WBRKAlarmManager::sharedInstance()->removeAllAlarms();
    setLastCheckDate(now());
}

void PHRemindersController::computerDidWake()
{
    if (!m_followsPower || m_stores.isEmpty())
        return;
    PHDebugLog(QStringLiteral("Reminders: Computer did wake up after a sleep session!"));
    WBRKAlarmManager::sharedInstance()->resetTomorrow();
    m_midnight->start(int(std::max<qint64>(1, WABMissedAlarms::msecsToNextMidnight(now()))));
    // Starting checks what fell due during the sleep, from the last check.
    setTriggersReminders(true);
    // What starting handed the scheduler and has come due meanwhile has no
    // timer left (the scheduler skips what is past): it fires now.
    const QDateTime current = now();
    QList<WBRKAlarm *> dueAlarms;
    QList<platform::ManagedObjectID> due;
    for (WBRKAlarm *alarm : alarmsToTrigger()) {
        const QDateTime fire = alarm->fireDateTime();
        if (!alarm->fired() && fire.isValid() && fire <= current) {
            dueAlarms << alarm;
            due << WFKManagedObjectContextAdditions::permanentObjectID(alarm);
        }
    }
    logAlarms(QStringLiteral("Reminders: %1 missed alarms were found:").arg(due.size()), dueAlarms);
    for (const platform::ManagedObjectID &id : std::as_const(due))
        startAlarm({{QStringLiteral("ReminderObjectID"), QVariant::fromValue(id)}});
}

void PHRemindersController::checkUnfiredAlarms()
{
    platform::log(QStringLiteral(">>> check unfired alarms... %1").arg(m_lastCheck.toString(Qt::ISODate)));
    if (!m_lastCheck.isValid())
        return;
    const QDateTime current = now();
    const QList<WBRKAlarm *> tasks = m_stores.todoManager
        ? WABMissedAlarms::offered(m_stores.todoManager->findUnfiredAlarmsSinceDate(m_lastCheck), current)
        : QList<WBRKAlarm *>();
    const QList<WBRKAlarm *> events = m_stores.eventManager
        ? WABMissedAlarms::offered(m_stores.eventManager->findUnfiredAlarmsSinceDate(m_lastCheck), current)
        : QList<WBRKAlarm *>();
    if (tasks.isEmpty() && events.isEmpty())
        return;
    platform::AlertRequest request;
    request.messageText = WABMissedAlarms::messageText(int(tasks.size()), int(events.size()));
    request.informativeText = WABAlarmFiring::localized("Do you want to fire them now?");
    request.buttons = {WABAlarmFiring::localized("Fire"), WABAlarmFiring::localized("Dismiss")};
    const platform::AlertAnswer answer = platform::Alert::run(request);
    // Found again by their ids: firing one saves, which may let go of the others.
    QList<platform::ManagedObjectID> ids;
    for (WBRKAlarm *alarm : tasks + events)
        ids << WFKManagedObjectContextAdditions::permanentObjectID(alarm);
    if (answer.button == 0) {
        for (const platform::ManagedObjectID &id : std::as_const(ids))
            startAlarm({{QStringLiteral("ReminderObjectID"), QVariant::fromValue(id)}});
    } else if (answer.button == 1) {
        for (WBRKAlarm *alarm : tasks + events) {
            // An e-mail alarm is Pelmora's to send, even late.
            if (WABAlarmFiring::actionForMode(alarm->mode().toInt()) != WABAlarmFiring::Action::Email)
                alarm->setFired(true);
        }
        save("_checkUnfiredAlarms");
    }
}

void PHRemindersController::save(const char *method)
{
    platform::ObjectStoreError error;
    bool saved = true;
    if (m_stores.todoManager)
        saved = m_stores.todoManager->saveToArchive(&error);
    platform::ObjectStoreError eventError;
    if (m_stores.eventManager && !m_stores.eventManager->saveToArchive(&eventError) && saved) {
        saved = false;
        error = eventError;
    }
    if (saved)
        return;
    // The alarm stays fired in memory and is no longer scheduled; the user
    // learns that the store did not keep it.
    QStringList details;
    for (const platform::ObjectStoreError &detail : std::as_const(error.detailedErrors))
        details << detail.description();
    platform::log(QStringLiteral("[PHRemindersController %1] error during MOC save:%2\n%3")
                      .arg(QString::fromLatin1(method), error.description(), details.join(QLatin1Char('\n'))));
    platform::AlertRequest request;
    request.messageText = error.message.isEmpty() ? error.description() : error.message;
    if (!error.detailedErrors.isEmpty())
        request.informativeText = error.description();
    platform::Alert::show(request, nullptr);
}

void PHRemindersController::startAlarm(const QVariantMap &userInfo)
{
    const auto id = userInfo.value(QStringLiteral("ReminderObjectID")).value<platform::ManagedObjectID>();
    WBRKAlarm *alarm = nullptr;
    bool reachable = false;
    if (!id.isNull() && m_stores.eventManager)
        alarm = alarmIn(m_stores.eventManager->managedObjectContext(), id, &reachable);
    if (!id.isNull() && !reachable && m_stores.todoManager)
        alarm = alarmIn(m_stores.todoManager->managedObjectContext(), id, &reachable);
    if (!alarm) {
        platform::log(QStringLiteral("[PHRemindersController startAlarm:] Can't find the alarm matching the "
                                     "objectID:%1\nuserInfo:%2")
                          .arg(id.URIRepresentation().toString(), userInfoText(userInfo)));
        return;
    }
    fireAlarm(alarm);
}

void PHRemindersController::fireAlarm(WBRKAlarm *alarm)
{
    PHDebugLog(QStringLiteral("Reminders: Alarm Fired!:%1 - %2")
                   .arg(alarm->uniqueId(), alarm->fireDateTime().toString(Qt::ISODate)));
    WBRKCalendarElement *owner = WABAlarmFiring::ownerOf(alarm);
    switch (WABAlarmFiring::actionForMode(alarm->mode().toInt())) {
    case WABAlarmFiring::Action::WindowAndSound: {
        showReminderWindow(alarm);
        const QString audio = alarm->audioPath();
        if (WABAlarmFiring::speaks(audio)) {
            if (owner && !(m_outputs.isSpeaking && m_outputs.isSpeaking()) && m_outputs.speak)
                m_outputs.speak(WABAlarmFiring::speechText(owner->summary(), owner->note()));
        } else if (!audio.isEmpty()) {
            // A sound file, else a sound of the theme by name: nothing is ever run.
            const QFileInfo file(audio);
            if (!(file.isFile() && m_outputs.playSoundFile && m_outputs.playSoundFile(audio)) && m_outputs.playThemeSound)
                m_outputs.playThemeSound(file.completeBaseName());
        }
        break;
    }
    case WABAlarmFiring::Action::Window:
        showReminderWindow(alarm);
        break;
    case WABAlarmFiring::Action::Email: {
        // Left unfired: Pelmora sends it when it next runs.
        WBRKAlarmManager::sharedInstance()->removeAlarm(alarm);
        platform::AlertRequest request;
        request.messageText = WABAlarmFiring::localized("Pelmora cannot send your email for the moment");
        request.informativeText = WABAlarmFiring::localized("Pelmora must be started before these kind of alarms are fired");
        platform::Alert::show(request, nullptr);
        Q_EMIT emailAlarmLeftForPelmora(alarm->uniqueId());
        return;
    }
    case WABAlarmFiring::Action::Open: {
        const QUrl target = WABAlarmFiring::openableTarget(alarm->filePath());
        if (!target.isValid()) {
            platform::log(QStringLiteral("Reminders: not opened: not an existing document or a web or mail link"));
            break;
        }
        platform::AlertRequest request;
        request.style = platform::AlertRequest::Style::Informational;
        request.messageText = WABAlarmFiring::openQuestion(target);
        request.informativeText = WABAlarmFiring::openQuestionDetail(owner ? owner->summary() : QString());
        request.buttons = {WABAlarmFiring::localized("Open"), WABAlarmFiring::localized("Cancel")};
        platform::Alert::show(request, nullptr, [this, target](const platform::AlertAnswer &answer) {
            if (answer.button == 0 && m_outputs.openUrl)
                m_outputs.openUrl(target);
        });
        break;
    }
    case WABAlarmFiring::Action::Nothing:
        break;
    }
    alarm->setFired(true);
    m_snoozed.remove(alarm->uniqueId());
    WBRKAlarmManager::sharedInstance()->removeAlarm(alarm);
    save("startAlarm:");
}

void PHRemindersController::showReminderWindow(WBRKAlarm *alarm)
{
    const int position = int(m_defaults.integerForKey(QStringLiteral("WindowReminderPosition")));
    // Every information window of the helper counts, at its full size.
    const QList<QScreen *> screens = QGuiApplication::screens();
    const QRect screenRect = screens.isEmpty() ? QRect(0, 0, 1280, 800) : screens.first()->geometry();
    const QSizeF delta = WABReminderPlacement::deltaAmongShownWindows(position, screenRect);

    WBRKCalendarElement *owner = WABAlarmFiring::ownerOf(alarm);
    QMenu *files = filesMenuFor(owner);
    QMenu *contacts = contactsMenuFor(owner);
    auto *reminder = new WCLKReminderController(alarm, files, contacts);
    // The menus go with the window.
    for (QMenu *menu : {files, contacts}) {
        if (menu)
            menu->setParent(reminder->window(), menu->windowFlags());
    }
    const QVariantList rgba = m_defaults.arrayForKey(QStringLiteral("WindowReminderColor"));
    if (rgba.size() == 4)
        reminder->setWindowColor(QColor::fromRgbF(rgba[0].toFloat(), rgba[1].toFloat(), rgba[2].toFloat(), rgba[3].toFloat()));
    reminder->setDataSource(this);
    reminder->setWindowPosition(position);
    reminder->setWindowDelta(delta);
    m_opened.removeIf([](const QPointer<WCLKReminderController> &r) { return !r; });
    m_opened.append(reminder);
    reminder->showRemindWindow();
}

QMenu *PHRemindersController::filesMenuFor(WBRKCalendarElement *owner)
{
    const QStringList attachments = owner && m_outputs.attachedFiles ? m_outputs.attachedFiles(owner) : QStringList();
    return WABReminderMenus::filesMenu(attachments, PHLocalized("Files Attachment"),
                                       [this](const QString &attachment) { openAttachment(attachment); });
}

QMenu *PHRemindersController::contactsMenuFor(WBRKCalendarElement *owner)
{
    // Contacts are shown by Pelmora: the helper hands the chosen one over.
    return WABReminderMenus::contactsMenu(
        owner ? owner->attendees() : QList<WBRKAttendee *>(), m_outputs.findContact, PHLocalized("Linked Contacts"),
        PHLocalized("?"), [this](const QString &uniqueId) {
            if (m_outputs.openContact)
                m_outputs.openContact(uniqueId);
        });
}

void PHRemindersController::openAttachment(const QString &attachment)
{
    // Only documents and web or mail links open; a missing file does nothing.
    const QUrl target = WABAlarmFiring::openableTarget(attachment);
    if (target.isValid() && m_outputs.openUrl)
        m_outputs.openUrl(target);
}

void PHRemindersController::openReminderElement(WBRKCalendarElement *element)
{
    // Tasks and events are shown by Pelmora only.
    platform::log(QStringLiteral("PHRemindersController,openReminderElement: do not open the window of %1")
                      .arg(element ? element->uniqueId() : QString()));
}

void PHRemindersController::snoozeAlarm(WBRKAlarm *alarm, int minutes)
{
    if (!alarm || minutes <= 0)
        return;
    // Due again that much later: Pelmora fires it if it holds the stores by then.
    const QDateTime again = now().addSecs(qint64(minutes) * 60);
    m_snoozed.insert(alarm->uniqueId(), again);
    alarm->setFired(false);
    alarm->setFireDateTime(again);
    save("snoozeAlarm:");
    if (m_triggers) {
        WBRKAlarmManager::sharedInstance()->addAlarm(alarm, false);
        if (!m_alarmsToTrigger.contains(alarm))
            m_alarmsToTrigger.append(alarm);
    }
}

void PHRemindersController::setReminderTaskCompleted(WBRKTodo *task, bool completed)
{
    if (!task)
        return;
    // As a tick on the board does.
    task->setStatus(PHSunslateDayList::statusAfterToggle(completed));
    save("setReminderTaskCompleted:");
}

QList<WCLKReminderController *> PHRemindersController::openedReminders() const
{
    return stillThere(m_opened);
}
