#pragma once

#include "WABCalendarNavigationModel.h"
#include "WFKNode.h"
#include "WABEventModelProtocol.h"
#include "WBRKEventManager.h"
#include "WCKPerson.h"

#include <QDateTime>
#include <QObject>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class QImage;
class WABCategoryController;
class WBRKEvent;
namespace platform {
class ManagedObject;
}

// The user's own events: the event store over "Events.coredata", seeded
// with the default smart filters when the file is new, the node of the
// local events in the sources outline, the birthday events of contacts,
// and the calendar dates and search text the events pane last showed.
//
// The program and its plug-ins reach it by the class name
// "WABEventLocalModel" (eventManager, addBirthdayForContactPerson).
class WABEventLocalModel : public WABEventModelProtocol, public WABCalendarNavigationModel
{
    Q_OBJECT

public:
    static inline const QString lastCalendarDateKey = QStringLiteral("EventLastCalendarDate");
    static inline const QString nodeControllerClass = QStringLiteral("WABEventLocalController");
    // Posted (by the model) once the process's model is made and its store open.
    static inline const QString didOpenNotification = QStringLiteral("WABEventLocalModelDidOpenNotification");

    // The process's model over the support folder's store (made on first call).
    static WABEventLocalModel *sharedInstance();
    // The process's model when it was made (its store opened); null before.
    static WABEventLocalModel *madeInstance();
    // Replaces the shared model (tests); nullptr makes a new one on next use.
    static void setSharedInstance(std::unique_ptr<WABEventLocalModel> model);
    static QString defaultStorePath();

    // A model over its own store file; `resourcePath` is the default smart
    // groups' property list (the built-in one when empty).
    explicit WABEventLocalModel(const QString &storePath, const QString &resourcePath = {},
                                QObject *parent = nullptr);
    ~WABEventLocalModel() override;

    WBRKEventManager *eventManager() const override { return m_eventManager.get(); }
    QObject *calendarStore() const override;
    // Opens the store at the path (occurrences expanded for the coming
    // week) and makes a fresh source node.
    void loadEventManagerWithContentsOfFile(const QString &path);
    // Saves the store; every save that adds or removes records recounts
    // the node and has the outline redraw it.
    Q_INVOKABLE void saveDataSource();

    // The categories events are filed under: the process's category store.
    Q_INVOKABLE WABCategoryController *categoryController() const;
    // The store stays where it was opened: a new path changes nothing.
    Q_INVOKABLE void setPathForEventManager(const QString &path) { Q_UNUSED(path) }
    Q_INVOKABLE bool isReadOnly() const { return false; }
    // The events pane's status line: "Local Events", without a picture.
    Q_INVOKABLE QString statusEventString() const;
    Q_INVOKABLE QImage statusEventImage() const;

    // The node of the local events ("Name", "WindowTitle", "Number",
    // "Image", "Tooltip", "Model", "Controller"), made on first call.
    Q_INVOKABLE WFKNodePtr pluginEventNode();
    // Counts the events themselves (no occurrence, no reply) into "Number".
    void updateEventPluginNode();
    // Counts again and tells the outline (pluginEventNodeChanged).
    void recountEventPluginNode();
    int countOfEvents() const;

    // The template dictionary birthdays are made from (the module
    // controller's, the defaults without one).
    void setTemplateProvider(std::function<QVariantMap()> provider) { m_templates = std::move(provider); }
    // The period the events pane shows, whose occurrences a new birthday
    // expands too.
    void setShownPeriodProvider(std::function<std::optional<std::pair<QDateTime, QDateTime>>()> provider)
    {
        m_shownPeriod = std::move(provider);
    }
    // The contact's yearly all-day birthday event from the birthday
    // template; a second call for the same contact refreshes the event it
    // made before instead of adding another. Null for a contact without a
    // birthday. `subscribeInfo` puts the event in the in-memory store.
    WBRKEvent *addBirthdayForContact(const WCKPerson &contact, platform::ManagedObject *subscribeInfo = nullptr,
                                     bool save = true, const QDateTime &now = QDateTime::currentDateTime());
    // The call other modules send by name.
    Q_INVOKABLE void addBirthdayForContactPerson(const WCKPersonPtr &contact);

    // The default smart groups of the resource: rule rows by key.
    static QVariantMap defaultSmartGroupsResource(const QString &path = {});

Q_SIGNALS:
    // The node's data changed (the outline redraws its row).
    void pluginEventNodeChanged();

private:
    void insertDefaultSmartGroups(const QString &resourcePath);
    WBRKEvent *birthdayEventOf(const QString &contactUid) const;

    std::unique_ptr<WBRKEventManager> m_eventManager;
    std::shared_ptr<WFKNode> m_node;
    std::function<QVariantMap()> m_templates;
    std::function<std::optional<std::pair<QDateTime, QDateTime>>()> m_shownPeriod;
};
