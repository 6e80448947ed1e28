#pragma once

// Stand-ins for the modules and services the shell calls by name: each
// records the calls it gets, in order, into one shared log.

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Log.h"
#include "platform/testmain/LogCapture.h"

#include <QObject>
#include <QStringList>

#include <memory>
#include <vector>

class RecordingService : public QObject
{
    Q_OBJECT

public:
    RecordingService(const QString &name, QStringList *log)
        : m_name(name)
        , m_log(log)
    {
    }

    bool closeAnswer = true;         // what closeAllWindows answers
    QObject *dataModelAnswer = nullptr;
    QObject *windowControllerAnswer = nullptr;

    Q_INVOKABLE void applicationIsStarting() { record("applicationIsStarting"); }
    Q_INVOKABLE void applicationIsTerminating() { record("applicationIsTerminating"); }
    Q_INVOKABLE void setAllowPrematureQuit(bool allow) { record("setAllowPrematureQuit", allow); }
    Q_INVOKABLE void showAssistantWindow() { record("showAssistantWindow"); }
    Q_INVOKABLE void setDelegate(QObject *) { record("setDelegate"); }
    Q_INVOKABLE void applyAppearance() { record("applyAppearance"); }
    Q_INVOKABLE void rebuildMetadataFiles() { record("rebuildMetadataFiles"); }
    Q_INVOKABLE void listenInvitationEmailsNotification() { record("listenInvitationEmailsNotification"); }
    Q_INVOKABLE void shouldApplyEventsPreferences(bool apply) { record("shouldApplyEventsPreferences", apply); }
    Q_INVOKABLE bool closeAllWindows()
    {
        record("closeAllWindows");
        return closeAnswer;
    }
    Q_INVOKABLE void closeAllEditedWindows() { record("closeAllEditedWindows"); }
    Q_INVOKABLE QObject *dataModel() { return dataModelAnswer; }
    Q_INVOKABLE QObject *windowController() { return windowControllerAnswer; }
    Q_INVOKABLE void close() { record("close"); }
    Q_INVOKABLE void setAllowsDocumentCreation(bool allow) { record("setAllowsDocumentCreation", allow); }

    Q_INVOKABLE void _importContactsWithFilenames(const QStringList &files) { record("_importContactsWithFilenames", files); }
    Q_INVOKABLE void checkCalendarWithFilenames(const QStringList &files) { record("checkCalendarWithFilenames", files); }
    Q_INVOKABLE void importEventsAndTasksWithFilenames(const QStringList &files)
    {
        record("importEventsAndTasksWithFilenames", files);
    }
    Q_INVOKABLE void openInSeparateWindowWithContactId(const QString &id) { record("openInSeparateWindowWithContactId", id); }
    Q_INVOKABLE void editInSeparateWindowWithContactId(const QString &id) { record("editInSeparateWindowWithContactId", id); }
    Q_INVOKABLE void openInSeparateWindowWithEventId(const QString &id) { record("openInSeparateWindowWithEventId", id); }
    Q_INVOKABLE void editInSeparateWindowWithEventId(const QString &id) { record("editInSeparateWindowWithEventId", id); }
    Q_INVOKABLE void openInSeparateWindowWithTaskId(const QString &id) { record("openInSeparateWindowWithTaskId", id); }
    Q_INVOKABLE void editInSeparateWindowWithTaskId(const QString &id) { record("editInSeparateWindowWithTaskId", id); }
    Q_INVOKABLE void openInSeparateWindowWithProjectId(const QString &id) { record("openInSeparateWindowWithProjectId", id); }
    Q_INVOKABLE void editInSeparateWindowWithProjectId(const QString &id) { record("editInSeparateWindowWithProjectId", id); }
    Q_INVOKABLE void addTemplateWithFilename(const QString &path) { record("addTemplateWithFilename", path); }
    Q_INVOKABLE void restoreDBFromFile(const QString &path) { record("restoreDBFromFile", path); }
    Q_INVOKABLE void startSubscriptionToURL(const QString &url) { record("startSubscriptionToURL", url); }

private:
    void record(const char *operation) { m_log->append(m_name + QLatin1Char('.') + QLatin1String(operation)); }
    void record(const char *operation, bool value)
    {
        m_log->append(QStringLiteral("%1.%2(%3)").arg(m_name, QLatin1String(operation),
                                                      value ? QStringLiteral("YES") : QStringLiteral("NO")));
    }
    void record(const char *operation, const QString &value)
    {
        m_log->append(QStringLiteral("%1.%2(%3)").arg(m_name, QLatin1String(operation), value));
    }
    void record(const char *operation, const QStringList &values)
    {
        record(operation, values.join(QLatin1Char(',')));
    }

protected:
    QString m_name;
    QStringList *m_log;
};

// A module that starts its services apart from its views.
class ViewsWhenShownService : public RecordingService
{
    Q_OBJECT

public:
    using RecordingService::RecordingService;

    Q_INVOKABLE void startServices() { m_log->append(m_name + QStringLiteral(".startServices")); }
    Q_INVOKABLE void startViews() { m_log->append(m_name + QStringLiteral(".startViews")); }
};

// Registers stand-ins by name and removes them again.
class ServiceStandIns
{
public:
    ~ServiceStandIns()
    {
        for (const QString &name : std::as_const(m_registered))
            platform::ClassRegistry::unregisterClass(name);
    }

    template<typename Service = RecordingService>
    RecordingService *add(const QString &name)
    {
        m_services.push_back(std::make_unique<Service>(name, &log));
        RecordingService *service = m_services.back().get();
        platform::ClassRegistry::registerClass(name, [service] { return service; });
        m_registered.append(name);
        return service;
    }
    // Made but not registered (reached through another service).
    RecordingService *make(const QString &name)
    {
        m_services.push_back(std::make_unique<RecordingService>(name, &log));
        return m_services.back().get();
    }

    QStringList log;

private:
    std::vector<std::unique_ptr<RecordingService>> m_services;
    QStringList m_registered;
};

