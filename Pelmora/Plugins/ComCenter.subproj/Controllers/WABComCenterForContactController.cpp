#include "WABComCenterForContactController.h"

#include "WABComCenterCategories.h"
#include "WABComCenterController.h"
#include "WABComCenterCommands.h"
#include "WABComRecordActions.h"
#include "WABProject.h"
#include "WABProjectStep.h"
#include "WABRecordMenus.h"
#include "WABComCenterResult.h"
#include "WABComCenterResultsModel.h"
#include "WABComTableView.h"
#include "WABFilterSegments.h"
#include "WABMetalBorderFilterView.h"
#include "WTKFilterSegmentedControl.h"

#include "WCMKCoreRecord.h"
#include "WCMKRecordManager.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/KeyValueCoding.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/ContextNotification.h"
#include "platform/objectstore/EntityDescription.h"
#include "platform/objectstore/ManagedObjectContext.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

WABComCenterForContactController *s_forContactInstance = nullptr;

// The kind segments: label, width key and width when "ComStrings" gives
// none, record class.
const struct
{
    const char *label;
    const char *widthKey;
    double width;
    const char *recordClass;
} kSegments[] = {{"All_FEM", "FILTER_ALL_WIDTH", 40, "WCMKCoreRecord"},
                 {"Chats", "FILTER_CHATS_WIDTH", 50, "WCMKCoreChat"},
                 {"Emails", "FILTER_EMAILS_WIDTH", 50, "WCMKCoreEmail"},
                 {"Faxes", "FILTER_FAXES_WIDTH", 48, "WCMKCoreFax"},
                 {"Mailings", "FILTER_MAILINGS_WIDTH", 60, "WCMKCoreDocument"},
                 {"Calls", "FILTER_CALLS_WIDTH", 44, "WCMKCoreCall"},
                 {"SMS", "FILTER_CALLS_WIDTH", 44, "WCMKCoreSms"}};

using platform::defaults;

} // namespace

WABComCenterForContactController *WABComCenterForContactController::sharedInstance()
{
    if (!s_forContactInstance)
        s_forContactInstance = new WABComCenterForContactController;
    return s_forContactInstance;
}

WABComCenterForContactController::WABComCenterForContactController(QObject *parent)
    : QObject(parent)
    , m_result(new WABComCenterResult(QStringLiteral("3.8_ComResultForContactTableViewColumns"), this))
{
    m_segment = defaults().integerForKey(QStringLiteral("WABComCenterForContactDefaultClassIndex"));
    if (m_segment > 6)
        m_segment = 1;
    m_recordClass = recordClassForSegment(int(m_segment));
    // The bar below the list: the Add pop-up, a Remove button only when the
    // preference asks for one, no links button.
    m_result->setBarButtons({.add = true,
                             .remove = defaults().boolForKey(QStringLiteral("3.8_RemoveButtonEnabled")),
                             .actions = true,
                             .links = false});
    m_result->setRowsExpandable(true);
    m_result->setColumnRestoreLogged(false);
    // No title and no details pane here.
    m_result->setTitleBandShown(false);
    m_result->setSortKeys(QStringLiteral("3.5_ComResultForContactTableViewHighlightedColumn"),
                          QStringLiteral("3.5_ComResultForContactTableViewOrder"));
    connect(m_result, &WABComCenterResult::addRequested, this, &WABComCenterForContactController::addRecord);
    // The Delete key beeps while the communication center lists its
    // e-mails; the Remove button and Edit > Delete always delete.
    m_result->setDeleteKeyGuard(
        [](const QList<platform::ManagedObject *> &) { return WABComCenterController::deleteKeyDeletes(); });
    connect(m_result, &WABComCenterResult::deleteRequested, this, [this](const QList<platform::ManagedObject *> &records) {
        WABComCenterCommands::deleteRecords(records, m_view);
    });
    connect(m_result, &WABComCenterResult::actionsMenuAboutToShow, this, [this](QMenu *menu) {
        // The items of a menu kept under the pop-up's until its next opening.
        for (QMenu *old : menu->findChildren<QMenu *>(QStringLiteral("WABComCenterForContactActions"),
                                                      Qt::FindDirectChildrenOnly))
            old->deleteLater();
        QMenu *source = actionsMenu(menu);
        source->setObjectName(QStringLiteral("WABComCenterForContactActions"));
        menu->addActions(source->actions());
    });
    connect(m_result, &WABComCenterResult::actionsMenuRequested, this, [this](const QPoint &position) {
        std::unique_ptr<QMenu> menu(actionsMenu(m_view));
        menu->exec(position);
    });
    // The program's menus reach the tab through its table: Edit, Open in
    // Separate Window, Quick Look, Print and the Communications categories
    // act on the tab's selection, enabled as in its actions menu.
    m_result->setMenuCommands(
        {.enabled = [this](WABComCenterCommands::Command command) { return isCommandEnabled(command); },
         .perform = [this](WABComCenterCommands::Command command) { performCommand(command); },
         .markWithCategory = [this](QAction *item) { markComWithLabelActivated(item); }});
    connect(m_result, &WABComCenterResult::recordActivated, this, &WABComCenterForContactController::openRecord);
    // The summary's open button, left of the info button of its row.
    connect(m_result, &WABComCenterResult::summaryButtonClicked, this,
            [this](platform::ManagedObject *record, const QPoint &position, Qt::KeyboardModifiers modifiers) {
                WABComRecordActions::openRecordFromCell(record, position, modifiers, m_view);
            });
    connect(m_result, &WABComCenterResult::spaceKeyPressed, this,
            [this] { WABComRecordActions::quickLook(m_result->selectedObjects()); });
    connect(m_result, &WABComCenterResult::selectionChanged, this,
            [](const QList<platform::ManagedObject *> &records) { WABComRecordActions::followSelectionWithPreview(records); });
    // Categories changed by the category store or the communication center
    // redraw the rows in their new colours.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, QStringLiteral("WABLabelChangedNotification"), nullptr, [this](const platform::Notification &notification) {
            const void *sender = notification.sender;
            if (sender
                && (sender == platform::ClassRegistry::madeInstance(QStringLiteral("WABCategoryController"))
                    || sender == platform::ClassRegistry::madeInstance(QStringLiteral("WABComCenterController"))))
                m_result->model()->invalidate();
        });
}

QMenu *WABComCenterForContactController::actionsMenu(QWidget *parent)
{
    WABComRecordActions::MenuHost host;
    host.enabled = [this](WABComCenterCommands::Command command) { return isCommandEnabled(command); };
    host.perform = [this](WABComCenterCommands::Command command) { performCommand(command); };
    host.categories = [this](QWidget *menu) {
        return WABComRecordActions::categoryMenu(m_result->selectedObjects(), this,
                                                 [this](QAction *item) { markComWithLabelActivated(item); }, menu);
    };
    host.fillProjects = [this](QMenu *menu, bool) {
        const QList<platform::ManagedObject *> selected = m_result->selectedObjects();
        WABComRecordActions::fillProjectsMenu(menu, projectsForMenu(WABRecordMenus::allProjects()), !selected.isEmpty(),
                                              this,
                                              [this](WABProjectStep *step) {
                                                  WABComRecordActions::addAsProjectResource(
                                                      m_result->selectedObjects(), step, m_view,
                                                      QStringLiteral("-[WABComCenterForContactController "
                                                                     "addAsProjectResourceActivated:]"));
                                              },
                                              WABComRecordActions::ProjectImages::AsGiven);
    };
    return WABComRecordActions::actionsMenu(host, this, parent);
}

bool WABComCenterForContactController::isCommandEnabled(WABComCenterCommands::Command command) const
{
    using C = WABComCenterCommands::Command;
    const WABComCenterCommands::Selection selection = WABComCenterCommands::selectionOf(m_result->selectedObjects());
    switch (command) {
    case C::CreateEvent:
    case C::CreateTask:
    case C::QuickEdit:
        return false; // not offered by the tab
    case C::QuickLook:
        return selection.count > 1 || WABComCenterCommands::isCommandEnabled(command, selection);
    default:
        return WABComCenterCommands::isCommandEnabled(command, selection);
    }
}

void WABComCenterForContactController::performCommand(WABComCenterCommands::Command command)
{
    using C = WABComCenterCommands::Command;
    if (!isCommandEnabled(command))
        return;
    const QList<platform::ManagedObject *> records = m_result->selectedObjects();
    switch (command) {
    case C::Open:
        for (platform::ManagedObject *record : records)
            openRecord(record, QGuiApplication::keyboardModifiers());
        break;
    case C::Edit:
        WABComRecordActions::editInSeparateWindow(records);
        break;
    case C::OpenInSeparateWindow:
        WABComRecordActions::openInSeparateWindow(records);
        break;
    case C::AddChat:
    case C::AddFax:
    case C::AddMailing:
    case C::AddCall:
    case C::AddSms:
        addRecord(command);
        break;
    case C::Delete:
        WABComCenterCommands::deleteRecords(records, m_view);
        break;
    case C::Print:
        WABComRecordActions::printRecords(records);
        break;
    case C::QuickLook:
        WABComRecordActions::quickLook(records);
        break;
    case C::QuickEdit:
    case C::CreateEvent:
    case C::CreateTask:
        break;
    }
}

void WABComCenterForContactController::openRecord(platform::ManagedObject *object, Qt::KeyboardModifiers modifiers)
{
    auto *record = qobject_cast<WCMKCoreRecord *>(object);
    qint64 index = defaults().integerForKey(QStringLiteral("CommunicationDoubleActionIndex"));
    if (index == 2)
        index = 0;
    WABComRecordActions::openRecordAs(
        record, WABComCenterCommands::openingForRecord(record, index, modifiers.testFlag(Qt::AltModifier)), {});
}

void WABComCenterForContactController::markComWithLabelActivated(QObject *sender)
{
    const auto *item = qobject_cast<const QAction *>(sender);
    const QString categoryId = item ? platform::valueForKey(item->data(), QStringLiteral("uniqueId")).toString() : QString();
    const QList<platform::ManagedObject *> records = m_result->selectedObjects();
    if (categoryId.isEmpty() || records.isEmpty())
        return;
    WABComCenterCategories::setPrimaryCategory(records, categoryId);
    m_result->tableView()->viewport()->update();
    platform::NotificationCenter::defaultCenter().postNotification(QStringLiteral("WABLabelChangedNotification"), this);
}

QList<WABProject *> WABComCenterForContactController::projectsForMenu(QList<WABProject *> projects)
{
    return WABComRecordActions::everyProjectBySummary(std::move(projects));
}

WABComCenterForContactController::~WABComCenterForContactController()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    if (s_forContactInstance == this)
        s_forContactInstance = nullptr;
    delete m_view.data();
}

QString WABComCenterForContactController::recordClassForSegment(int segment)
{
    if (segment < 0 || segment > 6)
        return QStringLiteral("WCMKCoreRecord");
    return QString::fromLatin1(kSegments[segment].recordClass);
}

QWidget *WABComCenterForContactController::displayView()
{
    if (m_view)
        return m_view;
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("WABComCenterForContactView"));
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The strip of the kind segments, at 5, 1 in it.
    auto *strip = new WABMetalBorderFilterView(view);
    strip->setObjectName(QStringLiteral("navigBarView"));
    strip->setFixedHeight(20);
    m_segments = new WTKFilterSegmentedControl(strip);
    m_segments->setObjectName(QStringLiteral("navigButtonsView"));
    QList<WABFilterSegments::Segment> segments;
    for (const auto &segment : kSegments)
        segments.append({segment.label, segment.widthKey, segment.width});
    const qreal total = WABFilterSegments::fill(m_segments, segments, [](const char *key) {
        return platform::localizedString(key, QStringLiteral("ComStrings"));
    });
    m_segments->setGeometry(5, 1, int(total) + 8, WTKFilterSegmentedControl::defaultHeight());
    if (m_segment >= 0)
        m_segments->setSelectedSegment(m_segment);
    connect(m_segments, &WTKSegmentedControlBase::activated, this,
            [this](qint64 segment) { changeRecordClass(int(segment)); });
    layout->addWidget(strip);
    layout->addWidget(m_result->resultView(), 1);
    m_view = view;
    return view;
}

void WABComCenterForContactController::setIsVisible(bool visible)
{
    // The contacts module gives the selected contacts once the tab shows.
    m_visible = visible;
}

void WABComCenterForContactController::displayRecordsForContactUIDs(const QStringList &uniqueIds)
{
    // Hidden, the tab keeps listing (and a change of kind loads) the contacts
    // it showed last.
    if (!m_visible)
        return;
    m_contactUIDs = uniqueIds;
    reload();
}

void WABComCenterForContactController::changeRecordClass(int segment)
{
    if (segment >= 0 && segment <= 6) {
        m_segment = segment;
        m_recordClass = recordClassForSegment(segment);
        defaults().setObject(segment, QStringLiteral("WABComCenterForContactDefaultClassIndex"));
        if (m_segments && m_segments->selectedSegment() != segment)
            m_segments->setSelectedSegment(segment);
    }
    reload();
}

void WABComCenterForContactController::reload()
{
    m_result->showLoading();
    WCMKRecordManager *manager = WCMKRecordManager::sharedInstance();
    if (platform::ManagedObjectContext *context = manager->managedObjectContext(); context && context != m_storeContext) {
        m_storeContext = context;
        connect(context, &platform::ManagedObjectContext::objectsDidChange, this,
                &WABComCenterForContactController::storeDidChange);
    }
    const QList<platform::ManagedObject *> records =
        m_contactUIDs.isEmpty() ? QList<platform::ManagedObject *>{}
                                : manager->recordsForClass(m_recordClass, QStringList{QStringLiteral("All")}, m_contactUIDs)
                                      .value(m_recordClass);
    // Every load starts with all rows on one line: the rows expanded before
    // were those of the earlier list.
    for (platform::ManagedObject *record : m_result->model()->arrangedRecords()) {
        if (m_result->model()->isExpanded(record))
            m_result->setExpanded(record, false);
    }
    m_result->setRecords(records);
    m_result->stopQueryAnimation();
}

QList<platform::ManagedObject *> WABComCenterForContactController::records() const
{
    return m_result->model()->arrangedRecords();
}

void WABComCenterForContactController::storeDidChange(const platform::ContextNotification &notification)
{
    m_result->model()->invalidate();
    // Deleted records leave at once, visible or not.
    for (platform::ManagedObject *object : notification.deletedObjects) {
        m_result->model()->removeRecord(object);
    }
    if (!m_visible || m_contactUIDs.isEmpty())
        return;
    const QSet<QString> contacts(m_contactUIDs.cbegin(), m_contactUIDs.cend());
    QList<platform::ManagedObject *> changed = notification.insertedObjects;
    changed << notification.updatedObjects;
    for (platform::ManagedObject *object : std::as_const(changed)) {
        const QString entity = object->entity() ? object->entity()->name() : QString();
        bool concerns = false;
        if (entity == QLatin1String("EmailPerson") || entity == QLatin1String("Person")) {
            concerns = contacts.contains(object->valueForKey(QStringLiteral("uniqueId")).toString());
        } else if (const auto *record = qobject_cast<WCMKCoreRecord *>(object)) {
            const bool ofClass = m_recordClass == QLatin1String("WCMKCoreRecord")
                                 || QString::fromLatin1(record->metaObject()->className()) == m_recordClass;
            concerns = ofClass && record->relatedPeopleUniqueIds().intersects(contacts);
        }
        if (concerns) {
            reload();
            return;
        }
    }
}

void WABComCenterForContactController::setExpanded(platform::ManagedObject *record, bool expanded)
{
    m_result->setExpanded(record, expanded);
}

bool WABComCenterForContactController::isExpanded(platform::ManagedObject *record) const
{
    return m_result->model()->isExpanded(record);
}

void WABComCenterForContactController::loadColumns()
{
    m_result->loadColumns();
}

void WABComCenterForContactController::addRecord(WABComCenterCommands::Command command)
{
    // The tab names no people of its own: the new record's edition takes
    // those of the contacts module's selection, as any new record does. The
    // contacts the tab listed last may be stale while it is hidden.
    WABComCenterCommands::createRecordInWindow(WABComCenterCommands::entityToAdd(command));
}

void WABComCenterForContactController::addChatRecord(QObject *)
{
    addRecord(WABComCenterCommands::Command::AddChat);
}

void WABComCenterForContactController::addFaxRecord(QObject *)
{
    addRecord(WABComCenterCommands::Command::AddFax);
}

void WABComCenterForContactController::addMailingRecord(QObject *)
{
    addRecord(WABComCenterCommands::Command::AddMailing);
}

void WABComCenterForContactController::addCallRecord(QObject *)
{
    addRecord(WABComCenterCommands::Command::AddCall);
}

void WABComCenterForContactController::addSmsRecord(QObject *)
{
    addRecord(WABComCenterCommands::Command::AddSms);
}

void WABComCenterForContactController::setColorForTableView(const QColor &color)
{
    // The tab's table may not be made yet: it takes the colour when it is.
    if (m_result)
        m_result->setAlternateRowColor(color);
}

void WABComCenterForContactController::saveColumns()
{
    m_result->saveColumns();
}
