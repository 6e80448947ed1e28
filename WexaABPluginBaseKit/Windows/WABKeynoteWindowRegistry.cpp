#include "WABKeynoteWindowRegistry.h"

#include "WABKeynoteControllerIdentifier.h"
#include "WABMapSearch.h"

#include "WBRKCalendarConstants.h"
#include "WBRKCalendarElement.h"
#include "WCLKDetailsView.h"
#include "WCLKTaskKeyNoteController.h"
#include "WCLKWorkingCopy.h"
#include "WTKIconWindow.h"
#include "WTKDetailsView.h"
#include "WTKMarkerRows.h"
#include "WTKRollOverButton.h"
#include "WTKRowView.h"
#include "WTKWindowAdditions.h"
#include "WFKStringAdditions.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/KeyValueCoding.h"

#include <QMainWindow>
#include <QSet>
#include <QScreen>

WABKeynoteWindowRegistry::WABKeynoteWindowRegistry(QObject *parent)
    : QObject(parent)
    , m_screenGeometry(&WABKeynoteWindowRegistry::mainWindowScreenGeometry)
{
    // The program's quit starts over once the event loop is back, as the
    // Quit menu item starts it; without the program's menus nothing quits.
    connect(this, &WABKeynoteWindowRegistry::terminateRequested, this, [] {
        if (QObject *menus = platform::ClassRegistry::sharedInstance(QStringLiteral("WABMenuController")))
            QMetaObject::invokeMethod(menus, "terminate", Qt::QueuedConnection, Q_ARG(QObject *, nullptr));
    });
}

WABKeynoteWindowRegistry::~WABKeynoteWindowRegistry()
{
    QSet<WCLKTaskKeyNoteController *> owned;
    for (WCLKTaskKeyNoteController *controller : std::as_const(m_controllers))
        owned.insert(controller);
    m_controllers.clear();
    for (WCLKTaskKeyNoteController *controller : owned) {
        if (controller->taskWindow())
            disconnect(controller->taskWindow(), nullptr, this, nullptr);
        delete controller;
    }
}

QRect WABKeynoteWindowRegistry::mainWindowScreenGeometry()
{
    QObject *shell = platform::ClassRegistry::sharedInstance(QStringLiteral("WABController"));
    QMainWindow *window = nullptr;
    if (shell)
        QMetaObject::invokeMethod(shell, "mainWindow", Qt::DirectConnection, Q_RETURN_ARG(QMainWindow *, window));
    if (!window || !window->screen())
        return {};
    return window->screen()->geometry();
}

WCLKTaskKeyNoteController *WABKeynoteWindowRegistry::openWindow(WBRKCalendarElement *record,
                                                               const QVariantMap &options)
{
    const WABKeynoteWindowOptionKeys &keys = optionKeys();
    WCLKTaskKeyNoteController *controller = windowControllerFor(record);
    const bool created = !controller;
    if (!controller) {
        controller = createKeynoteController(record, options);
        Q_ASSERT(controller);
        WTKIconWindow *window = controller->taskWindow();
        WCLKDetailsView *details = controller->detailsView();
        auto *location = qobject_cast<WTKSubTitleAndMarkerRowView *>(details->rowForKey(kWBRKLocationProperty));
        if (location && location->markerButton()) {
            QWidget *marker = location->markerButton();
            connect(location->markerButton(), &QAbstractButton::clicked, this,
                    [this, marker] { searchMapActivated(marker); });
        }
        connect(window, &QObject::destroyed, this, [this, controller] { windowClosed(controller); });
        controller->setDocumentDelegate(options.value(keys.documentDelegate).value<QObject *>());
        if (record)
            controller->setDisplayedTask(record);
        addIconWindow(controller);
        window->setTrackingDetailsView(details->detailsView());
        const QRect screen = m_screenGeometry ? m_screenGeometry() : QRect();
        window->move(m_cascade.nextOrigin(screen, window->size()));
        const QString identifier = WABKeynoteControllerIdentifier(record);
        if (record && !identifier.isEmpty()) {
            m_controllers.insert(identifier, controller);
        } else {
            const QString unique = WFKStringAdditions::uniqueString();
            controller->setTaskUID(unique);
            m_controllers.insert(unique, controller);
        }
    }

    WTKIconWindow *window = controller->taskWindow();
    const bool edition = options.value(keys.editionMode).toBool();
    if (edition) {
        if (!controller->isEdited())
            controller->editTask();
        if (options.contains(keys.attendees))
            controller->setAttendees(options.value(keys.attendees).toList());
        if (options.contains(keys.linkedObjects))
            controller->setLinkedObjects(options.value(keys.linkedObjects).toList());
        if (options.contains(keys.categories))
            controller->setCategories(options.value(keys.categories).toList());
        // As if chosen in the window's Category pop-up.
        if (const QString category = options.value(keys.primaryCategory).toString(); !category.isEmpty())
            controller->markTaskWithLabelActivated(category);
        if (options.contains(keys.selectedTab))
            controller->setSelectedTabIdentifier(options.value(keys.selectedTab).toString());
        if (options.contains(keys.projectsSteps)) {
            const QVariantList steps = options.value(keys.projectsSteps).toList();
            if (!steps.isEmpty())
                controller->loadStep(steps.last());
        }
        if (options.contains(keys.status))
            controller->setStatus(options.value(keys.status).toInt());
        applyExtraEditionOptions(controller, options);
        // A window opened clean starts from what the options filled in; one
        // already open keeps the user's edit as it is.
        if (created && !options.value(keys.windowIsDirty).toBool())
            controller->keepOptionsAsUntouched();
    }
    controller->setWindowEdited(options.value(keys.windowIsDirty).toBool());
    if (!record)
        WTKWindowAdditions::reallyCenter(window);
    window->show();
    window->raise();
    window->activateWindow();
    // A window only shown gives the keyboard to none of its fields: the
    // window itself takes it. Clearing the focus alone is not enough, as the
    // window's activation then hands it to its first focusable child.
    if (!edition)
        window->setFocus(Qt::OtherFocusReason);
    return controller;
}

void WABKeynoteWindowRegistry::openEach(const QList<WBRKCalendarElement *> &records, bool edition,
                                        const Opener &opener)
{
    for (WBRKCalendarElement *record : records) {
        WCLKTaskKeyNoteController *controller = windowControllerFor(record);
        if (!controller) {
            opener(record);
            continue;
        }
        if (edition && !controller->isEdited())
            controller->editTask();
        bringForward(controller);
    }
}

void WABKeynoteWindowRegistry::openEachInSeparateWindow(const QList<WBRKCalendarElement *> &records, bool edition,
                                                        QObject *manager, QObject *documentDelegate)
{
    openEach(records, edition, [&](WBRKCalendarElement *record) {
        openWindow(record, openingOptions(edition, false, manager, {}, documentDelegate));
    });
}

QVariantMap WABKeynoteWindowRegistry::openingOptions(bool edition, bool dirty, QObject *manager,
                                                     const QVariantList &contacts, QObject *documentDelegate) const
{
    const WABKeynoteWindowOptionKeys &keys = optionKeys();
    QVariantMap options{{keys.editionMode, edition}, {keys.windowIsDirty, dirty}};
    if (manager)
        options.insert(keys.manager, QVariant::fromValue(manager));
    if (!contacts.isEmpty())
        options.insert(keys.attendees, contacts);
    if (documentDelegate)
        options.insert(keys.documentDelegate, QVariant::fromValue(documentDelegate));
    return options;
}

QVariantMap WABKeynoteWindowRegistry::withStoreAndDelegate(QVariantMap options, QObject *manager,
                                                           QObject *documentDelegate) const
{
    const WABKeynoteWindowOptionKeys &keys = optionKeys();
    if (!options.value(keys.manager).value<QObject *>())
        options.insert(keys.manager, QVariant::fromValue(manager));
    if (!options.value(keys.documentDelegate).value<QObject *>())
        options.insert(keys.documentDelegate, QVariant::fromValue(documentDelegate));
    return options;
}

void WABKeynoteWindowRegistry::bringForward(WCLKTaskKeyNoteController *controller)
{
    controller->taskWindow()->raise();
    controller->taskWindow()->activateWindow();
}

WCLKTaskKeyNoteController *WABKeynoteWindowRegistry::windowControllerFor(const WBRKCalendarElement *record) const
{
    if (!record)
        return nullptr;
    if (WCLKTaskKeyNoteController *controller = m_controllers.value(WABKeynoteControllerIdentifier(record)))
        return controller;
    // A record deleted from its store has lost its unique id by the time
    // the save is reported: its window is still found by what it shows.
    for (WCLKTaskKeyNoteController *controller : m_controllers)
        if (controller->displayedTask() == record)
            return controller;
    return nullptr;
}

bool WABKeynoteWindowRegistry::isEdited(const WBRKCalendarElement *record) const
{
    WCLKTaskKeyNoteController *controller = windowControllerFor(record);
    return controller && controller->isEdited();
}

void WABKeynoteWindowRegistry::quickEdit(const WBRKCalendarElement *record)
{
    if (WCLKTaskKeyNoteController *controller = windowControllerFor(record))
        controller->editionButtonActivated();
}

void WABKeynoteWindowRegistry::close(const WBRKCalendarElement *record)
{
    if (WCLKTaskKeyNoteController *controller = windowControllerFor(record))
        controller->taskWindow()->close();
}

void WABKeynoteWindowRegistry::reloadWindowFrom(WBRKCalendarElement *record)
{
    if (WCLKTaskKeyNoteController *controller = windowControllerFor(record)) {
        controller->unbindAllWidgets();
        controller->setDisplayedTask(record);
    }
}

void WABKeynoteWindowRegistry::setUniqueIdForKeynoteController(const QString &uniqueId,
                                                               WCLKTaskKeyNoteController *controller)
{
    for (auto it = m_controllers.begin(); it != m_controllers.end();) {
        if (it.value() == controller)
            it = m_controllers.erase(it);
        else
            ++it;
    }
    m_controllers.insert(uniqueId, controller);
}

bool WABKeynoteWindowRegistry::adoptNewRecord(WCLKTaskKeyNoteController *controller, WBRKCalendarElement *record)
{
    if (!controller || !record || !controller->isNewTask())
        return false;
    // The values are read before the window leaves its edit: showing the
    // record drops the edited copy.
    if (auto *copy = qobject_cast<WCLKWorkingCopy *>(controller->editedTask())) {
        QVariant target = QVariant::fromValue<QObject *>(record);
        for (const QString &key : copy->changedKeys())
            platform::setValueForKey(target, copy->valueForKey(key), key);
    }
    controller->setDisplayedTask(record);
    setUniqueIdForKeynoteController(WABKeynoteControllerIdentifier(record), controller);
    return true;
}

void WABKeynoteWindowRegistry::searchMapActivated(QWidget *sender)
{
    WABSearchMapForLocationRow(sender);
}

bool WABKeynoteWindowRegistry::closeAllWindows()
{
    const QList<WCLKTaskKeyNoteController *> controllers = m_controllers.values();
    for (WCLKTaskKeyNoteController *controller : controllers) {
        if (!m_controllers.values().contains(controller))
            continue;
        if (controller->isEdited())
            return false;
        if (controller->taskWindow())
            controller->taskWindow()->close();
    }
    return true;
}

void WABKeynoteWindowRegistry::closeAllEditedWindows()
{
    m_mustCloseAllWindow = true;
    const QList<WCLKTaskKeyNoteController *> controllers = m_controllers.values();
    for (WCLKTaskKeyNoteController *controller : controllers) {
        if (!m_controllers.values().contains(controller) || !controller->isEdited() || !controller->taskWindow())
            continue;
        // A window kept open by its prompt cancels the quit: without clearing
        // the flag, a later ordinary close would quit the program.
        if (!controller->taskWindow()->close())
            m_mustCloseAllWindow = false;
    }
}

void WABKeynoteWindowRegistry::forceClose(WCLKTaskKeyNoteController *controller, bool clearRecord)
{
    WTKIconWindow *window = controller->taskWindow();
    if (!window)
        return;
    if (controller->isEdited())
        controller->endEditing(false);
    controller->setWindowEdited(false);
    if (clearRecord)
        controller->setDisplayedTask(nullptr);
    window->close();
}

void WABKeynoteWindowRegistry::forceClosingWindowFor(const WBRKCalendarElement *record)
{
    if (WCLKTaskKeyNoteController *controller = windowControllerFor(record))
        forceClose(controller, true);
}

void WABKeynoteWindowRegistry::forceClosingWindowsFor(const QList<WBRKCalendarElement *> &records)
{
    if (forceClosesLastFirst()) {
        for (auto it = records.crbegin(); it != records.crend(); ++it)
            forceClosingWindowFor(*it);
    } else {
        for (const WBRKCalendarElement *record : records)
            forceClosingWindowFor(record);
    }
}

void WABKeynoteWindowRegistry::forceClosingAllWindows()
{
    const QList<WCLKTaskKeyNoteController *> controllers = m_controllers.values();
    for (WCLKTaskKeyNoteController *controller : controllers)
        forceClose(controller, false);
}

void WABKeynoteWindowRegistry::windowClosed(WCLKTaskKeyNoteController *controller)
{
    // By identity: a new record's entry is found even when it was never
    // re-keyed, and a record whose id changed leaves no stale entry.
    bool registered = false;
    for (auto it = m_controllers.begin(); it != m_controllers.end();) {
        if (it.value() == controller) {
            it = m_controllers.erase(it);
            registered = true;
        } else {
            ++it;
        }
    }
    if (registered)
        controller->deleteLater();
    if (m_mustCloseAllWindow)
        Q_EMIT terminateRequested();
}
