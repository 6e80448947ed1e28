#pragma once

// Task and event stores in memory behind stand-ins of the task and event
// models, alarms in them at chosen times, and recorders of what firing does.

#include "WABReminderController.h"

#include "WBRKAlarm.h"
#include "WBRKAlarmManager.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
#include "WTKInfoWindow.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/ui/Alert.h"

#include <QAbstractAnimation>
#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

class ReminderTaskModel : public QObject
{
    Q_OBJECT
public:
    explicit ReminderTaskModel(WBRKTodoManager *manager)
        : m_manager(manager)
    {
    }
    Q_INVOKABLE QObject *todoManager() { return m_manager; }

private:
    WBRKTodoManager *m_manager;
};

class ReminderEventModel : public QObject
{
    Q_OBJECT
public:
    explicit ReminderEventModel(WBRKEventManager *manager)
        : m_manager(manager)
    {
    }
    Q_INVOKABLE QObject *eventManager() { return m_manager; }

private:
    WBRKEventManager *m_manager;
};

// What the firing did outside the stores.
struct OutputRecord
{
    QStringList soundFiles;
    QStringList themeSounds;
    QStringList spoken;
    bool someoneSpeaking = false;
    int attentionRequests = 0;
    int attentionCancels = 0;
};

class ReminderFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tasks = std::make_unique<WBRKTodoManager>(QString(), WBRKOccurrenceWindows::none());
        events = std::make_unique<WBRKEventManager>(QString(), false);
        ASSERT_TRUE(tasks->isOpen());
        ASSERT_TRUE(events->isOpen());
        taskModel = std::make_unique<ReminderTaskModel>(tasks.get());
        eventModel = std::make_unique<ReminderEventModel>(events.get());
        platform::ClassRegistry::registerClass(QStringLiteral("WABTaskLocalModel"), [this] { return taskModel.get(); });
        platform::ClassRegistry::registerClass(QStringLiteral("WABEventLocalModel"),
                                               [this] { return eventModel.get(); });
        controller()->setOutputs(recordingOutputs());
        WBRKAlarmManager::sharedInstance()->setDelegate(controller());
        platform::Alert::setResponder([this](const platform::AlertRequest &request) {
            alerts << request;
            return answer;
        });
    }

    void TearDown() override
    {
        platform::Alert::setResponder({});
        WBRKAlarmManager::sharedInstance()->removeAllAlarms();
        WBRKAlarmManager::sharedInstance()->setDelegate(nullptr);
        controller()->setOutputs(WABReminderOutputs::desktop());
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *window = qobject_cast<WTKInfoWindow *>(widget))
                window->closeNow();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::ClassRegistry::unregisterClass(QStringLiteral("WABTaskLocalModel"));
        platform::ClassRegistry::unregisterClass(QStringLiteral("WABEventLocalModel"));
        platform::UserDefaults &settings = platform::UserDefaults::standardUserDefaults();
        for (const char *key : {"BounceIconReminder", "ReminderTemplateWithFile", "WindowReminderPosition",
                                "WindowReminderColor", "3_ReminderTemplatePath", "3.1_NoCheckUnfiredAlarms"})
            settings.removeObjectForKey(QString::fromLatin1(key));
    }

    static WABReminderController *controller() { return WABReminderController::sharedInstance(); }

    WABReminderOutputs recordingOutputs()
    {
        WABReminderOutputs outputs = WABReminderOutputs::desktop();
        outputs.playSoundFile = [this](const QString &path) {
            record.soundFiles << path;
            return false;
        };
        outputs.playThemeSound = [this](const QString &name) {
            record.themeSounds << name;
            return true;
        };
        outputs.isSpeaking = [this] { return record.someoneSpeaking; };
        outputs.speak = [this](const QString &text) {
            record.spoken << text;
            return true;
        };
        outputs.requestAttention = [this] { ++record.attentionRequests; };
        outputs.cancelAttention = [this] { ++record.attentionCancels; };
        outputs.createSender = [] { return std::unique_ptr<WEMKSendEmailController>(); };
        outputs.screenGeometry = [] { return QRect(0, 0, 1440, 900); };
        return outputs;
    }

    template <class T>
    T *insertInto(platform::ManagedObjectContext *context, platform::PersistentStore *store, const QString &entity)
    {
        T *object = context->insertNewObject<T>(entity);
        context->assignObjectToPersistentStore(object, store);
        return object;
    }

    // An alarm at that time of a new task (or event) with that summary,
    // saved, so its ID is permanent.
    WBRKAlarm *taskAlarm(const QDateTime &fire, int mode, const QString &summary = QStringLiteral("Call the plumber"),
                         const QString &rule = {})
    {
        return alarmOf<WBRKTodo>(tasks.get(), QStringLiteral("Todo"), QStringLiteral("T-%1"), fire, mode, summary, rule,
                                 [](WBRKAlarm *alarm, WBRKTodo *task) { alarm->setTodo(task); });
    }

    WBRKAlarm *eventAlarm(const QDateTime &fire, int mode, const QString &summary = QStringLiteral("Dentist"),
                          const QString &rule = {})
    {
        return alarmOf<WBRKEvent>(events.get(), QStringLiteral("Event"), QStringLiteral("E-%1"), fire, mode, summary,
                                  rule, [](WBRKAlarm *alarm, WBRKEvent *event) { alarm->setEvent(event); });
    }

    template <class Owner, class Manager, class Attach>
    WBRKAlarm *alarmOf(Manager *manager, const QString &entity, const QString &idFormat, const QDateTime &fire, int mode,
                       const QString &summary, const QString &rule, Attach attach)
    {
        auto *context = manager->managedObjectContext();
        auto *owner = insertInto<Owner>(context, manager->primaryStore(), entity);
        owner->setUniqueId(idFormat.arg(++serial));
        owner->setSummary(summary);
        owner->setDtstart(fire.addSecs(3600));
        if (!rule.isEmpty())
            owner->setRecurrence(rule);
        auto *alarm = insertInto<WBRKAlarm>(context, manager->primaryStore(), QStringLiteral("Alarm"));
        alarm->setMode(mode);
        attach(alarm, owner);
        alarm->setTriggerDateTime(fire);
        EXPECT_TRUE(manager->saveToArchive());
        return alarm;
    }

    static QVariantMap userInfoOf(WBRKAlarm *alarm)
    {
        return {{QStringLiteral("ReminderObjectID"), QVariant::fromValue(alarm->objectID())}};
    }

    static QList<WTKInfoWindow *> reminderWindows()
    {
        QList<WTKInfoWindow *> out;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *window = qobject_cast<WTKInfoWindow *>(widget);
            if (window && window->isVisible() && !window->isFading())
                out << window;
        }
        return out;
    }

    // Every reminder window shown has finished growing to its size.
    static bool remindersGrown()
    {
        for (WTKInfoWindow *window : reminderWindows()) {
            for (const QAbstractAnimation *animation : window->findChildren<QAbstractAnimation *>()) {
                if (animation->state() == QAbstractAnimation::Running)
                    return false;
            }
        }
        return true;
    }

    std::unique_ptr<WBRKTodoManager> tasks;
    std::unique_ptr<WBRKEventManager> events;
    std::unique_ptr<ReminderTaskModel> taskModel;
    std::unique_ptr<ReminderEventModel> eventModel;
    OutputRecord record;
    QList<platform::AlertRequest> alerts;
    platform::AlertAnswer answer{0, false};
    int serial = 0;
};
