#pragma once

// Helpers of the pane and assistant tests: a stand-in service that records
// calls with their arguments, alert answers, beeps and notifications.

#include "WABPaneSupport.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Alert.h"

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <memory>
#include <vector>

class PaneStandIn : public QObject
{
    Q_OBJECT

public:
    PaneStandIn(const QString &name, QStringList *log)
        : m_name(name)
        , m_log(log)
    {
        setObjectName(name);
    }

    QUrl help;
    QWidget *page = nullptr;

    Q_INVOKABLE void setupPreferences() { record(QStringLiteral("setupPreferences")); }
    Q_INVOKABLE void loadPreferences() { record(QStringLiteral("loadPreferences")); }
    Q_INVOKABLE void savePreferences() { record(QStringLiteral("savePreferences")); }
    Q_INVOKABLE void defaultsActivated(QObject *) { record(QStringLiteral("defaultsActivated")); }
    Q_INVOKABLE QUrl helpURL() { return help; }
    Q_INVOKABLE QWidget *tabviewItem()
    {
        if (!page) {
            page = new QWidget;
            page->setWindowTitle(m_name);
        }
        return page;
    }
    Q_INVOKABLE void preferencesWillDisplayPreferencesClient(QObject *) { record(QStringLiteral("willDisplay")); }
    Q_INVOKABLE void setDoubleAction(const QString &action) { record(QStringLiteral("setDoubleAction(%1)").arg(action)); }
    Q_INVOKABLE void applicationIsStarting() { record(QStringLiteral("applicationIsStarting")); }
    Q_INVOKABLE void applyAppearance() { record(QStringLiteral("applyAppearance")); }
    Q_INVOKABLE void shouldApplyDatesPreferences(bool changed)
    {
        record(QStringLiteral("shouldApplyDatesPreferences(%1)").arg(changed ? QStringLiteral("YES") : QStringLiteral("NO")));
    }
    Q_INVOKABLE void shouldApplyEventsPreferences(bool changed)
    {
        record(QStringLiteral("shouldApplyEventsPreferences(%1)").arg(changed ? QStringLiteral("YES") : QStringLiteral("NO")));
    }
    Q_INVOKABLE bool createLackingMetadataFiles()
    {
        record(QStringLiteral("createLackingMetadataFiles"));
        return !failing;
    }
    Q_INVOKABLE QObject *manager() { return this; }
    Q_INVOKABLE QObject *eventManager() { return this; }
    Q_INVOKABLE QObject *todoManager() { return this; }
    Q_INVOKABLE QObject *projectManager() { return this; }
    Q_INVOKABLE bool saveToArchive()
    {
        record(QStringLiteral("saveToArchive"));
        return !failing;
    }
    Q_INVOKABLE bool save()
    {
        record(QStringLiteral("save"));
        return !failing;
    }

    Q_INVOKABLE void stopSharingServer() { record(QStringLiteral("stopSharingServer")); }
    Q_INVOKABLE bool closeAllWindows()
    {
        record(QStringLiteral("closeAllWindows"));
        return closeAnswer;
    }
    Q_INVOKABLE void emptyTrash() { record(QStringLiteral("emptyTrash")); }
    Q_INVOKABLE void showMainWindow() { record(QStringLiteral("showMainWindow")); }
    Q_INVOKABLE void _commonApplicationIsStarting() { record(QStringLiteral("_commonApplicationIsStarting")); }
    Q_INVOKABLE void startPresenceAndChatScanner() { record(QStringLiteral("startPresenceAndChatScanner")); }
    Q_INVOKABLE void phonePrefPopupButtonActivated(QObject *) { record(QStringLiteral("phonePrefPopupButtonActivated")); }
    Q_INVOKABLE QVariantList calendars() { return calendarRows; }
    Q_INVOKABLE void importCalendars(const QVariantList &rows, bool createCategories, QWidget *)
    {
        record(QStringLiteral("importCalendars %1 %2").arg(rows.size()).arg(createCategories));
        importedCalendars = rows;
    }
    Q_INVOKABLE bool isSyncLoaded() { return false; }
    Q_INVOKABLE void startConversionFromNV4Contact() { record(QStringLiteral("startConversionFromNV4Contact")); }
    Q_INVOKABLE bool isSubscribedToBirthdays() { return subscribed; }
    Q_INVOKABLE void startScanningContactBirthdays()
    {
        subscribed = true;
        record(QStringLiteral("startScanningContactBirthdays"));
    }
    Q_INVOKABLE void stopScanningContactBirthdays()
    {
        subscribed = false;
        record(QStringLiteral("stopScanningContactBirthdays"));
    }

    QVariantList calendarRows;
    QVariantList importedCalendars;
    bool failing = false;
    bool closeAnswer = true;
    bool subscribed = false;

private:
    void record(const QString &what) { m_log->append(m_name + QLatin1Char('.') + what); }

    QString m_name;
    QStringList *m_log;
};

// Registers stand-ins under their names while it lives.
class PaneStandIns
{
public:
    ~PaneStandIns()
    {
        for (const QString &name : std::as_const(m_names))
            platform::ClassRegistry::unregisterClass(name);
    }
    PaneStandIn *add(const QString &name)
    {
        m_objects.push_back(std::make_unique<PaneStandIn>(name, &log));
        PaneStandIn *object = m_objects.back().get();
        platform::ClassRegistry::registerClass(name, [object] { return object; });
        m_names.append(name);
        return object;
    }
    PaneStandIn *make(const QString &name)
    {
        m_objects.push_back(std::make_unique<PaneStandIn>(name, &log));
        return m_objects.back().get();
    }
    QStringList log;

private:
    std::vector<std::unique_ptr<PaneStandIn>> m_objects;
    QStringList m_names;
};

// Answers every alert with one button and keeps the requests.
class AlertAnswers
{
public:
    explicit AlertAnswers(int button = 0)
    {
        platform::Alert::setResponder([this, button](const platform::AlertRequest &request) {
            requests.append(request);
            return platform::AlertAnswer{next.isEmpty() ? button : next.takeFirst(), false};
        });
    }
    ~AlertAnswers() { platform::Alert::setResponder({}); }
    QList<platform::AlertRequest> requests;
    QList<int> next; // answers for the next alerts, in order
};

// Counts beeps while it lives.
class BeepCounter
{
public:
    BeepCounter()
    {
        count() = 0;
        WABPaneSupport::setBeeper([] { ++count(); });
    }
    ~BeepCounter() { WABPaneSupport::setBeeper(nullptr); }
    static int &count()
    {
        static int beeps = 0;
        return beeps;
    }
};

// Keeps the in-process notifications of one name.
class NotificationLog : public QObject
{
public:
    explicit NotificationLog(const QString &name)
    {
        platform::NotificationCenter::defaultCenter().addObserver(
            this, name, nullptr, [this](const platform::Notification &n) { received.append(n); });
    }
    QList<platform::Notification> received;
};
