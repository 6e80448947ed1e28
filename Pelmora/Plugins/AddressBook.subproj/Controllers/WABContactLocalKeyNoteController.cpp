#include "WABContactLocalKeyNoteController.h"

#include "WABCardMetalButtons.h"

#include "platform/ui/ResponderChain.h"

#include "WABContactOverviewModel.h"
#include "WABContactOverview.h"
#include "WABContactOverviewCell.h"

#include "WABAttachmentFiles.h"
#include "WABAttachmentManager.h"
#include "WABKActivitiesOutlineView.h"
#include "WABContactReportingController.h"
#include "WTKIconWindow.h"
#include "WABProject.h"
#include "WABProjectLocalManager.h"
#include "WABProjectLocalModel.h"
#include "WABProjectResource.h"
#include "WABProjectStep.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
#include "WCMKCoreDocument.h"
#include "WCMKCoreRecord.h"
#include "WABComDocumentFiles.h"
#include "WCMKRecordManager.h"
#include "WFKImageAdditions.h"
#include "WFKRelativeDateFormatter.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Predicate.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/FetchRequest.h"
#include "platform/ui/Alert.h"
#include "platform/ui/FileActions.h"
#include "platform/ui/FilePreviewPanel.h"
#include "Pelmora/Controllers/WABStringTables.h"

#include <QCursor>
#include <QDesktopServices>
#include <QApplication>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QMenu>
#include <QHoverEvent>
#include <QFileInfo>
#include <QSet>
#include <QTreeView>
#include <QUrl>

#include <algorithm>

namespace {

const QString kDescription = QStringLiteral("DESCRIPTION");
const QString kObject = QStringLiteral("NSObject");
const QString kPath = QStringLiteral("ATTACHMENT_PATH");

// The program's pictures of a task, an event and a project.
QImage rowImage(const char *name)
{
    return WFKImageAdditions::namedImage(QString::fromLatin1(name));
}

// Over the link row of a group the pointer becomes a pointing hand, as
// over a link of a page. Hover moves are watched: the card window hands
// plain mouse moves to its roll-over rows only.
class LinkRowCursor : public QObject
{
public:
    LinkRowCursor(QTreeView *outline, const WABContactOverviewModel *model)
        : QObject(outline)
        , m_outline(outline)
        , m_model(model)
    {
        outline->viewport()->setAttribute(Qt::WA_Hover);
        outline->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        QWidget *viewport = m_outline->viewport();
        if (watched != viewport)
            return false;
        if (event->type() == QEvent::HoverMove) {
            const QPoint at = static_cast<QHoverEvent *>(event)->position().toPoint();
            if (m_model->isLinkRow(m_outline->indexAt(at)))
                viewport->setCursor(Qt::PointingHandCursor);
            else
                viewport->unsetCursor();
        } else if (event->type() == QEvent::HoverLeave || event->type() == QEvent::Leave) {
            viewport->unsetCursor();
        }
        return false;
    }

private:
    QTreeView *m_outline;
    const WABContactOverviewModel *m_model;
};

WFKNodePtr itemNode(QVariantMap data)
{
    return WFKNode::treeNodeWithData(data);
}

void appendLink(const WFKNodePtr &group)
{
    group->appendChild(WFKNode::treeNodeWithData(QVariantMap{{kDescription, QString()}}));
}

// The stored records of an entity that are not generated occurrences and
// list the contact among their attendees; a failing fetch is told to the
// user and gives none.
QList<QObject *> fetchForContact(platform::ManagedObjectContext *context, platform::PersistentStore *store,
                                 const QString &entity, const QString &uid, QWidget *window)
{
    if (!context || uid.isEmpty())
        return {};
    platform::FetchRequest request(
        entity, platform::Predicate::predicateWithFormat(
                    QStringLiteral("isRecurrence == 0 AND SUBQUERY(self.attendees,$a,$a.uniqueId == %@).@count > 0"),
                    {uid}));
    if (store)
        request.affectedStores = {store};
    platform::ObjectStoreError error;
    const QList<platform::ManagedObject *> found = context->executeFetchRequest(request, &error);
    if (error.isError()) {
        platform::Alert::show({.style = platform::AlertRequest::Style::Warning, .messageText = error.description()},
                              window);
        return {};
    }
    return QList<QObject *>(found.begin(), found.end());
}

template<typename Manager>
Manager *storeOf(const char *model, const char *property)
{
    QObject *owner = platform::ClassRegistry::sharedInstance(QString::fromLatin1(model));
    return owner ? qobject_cast<Manager *>(owner->property(property).value<QObject *>()) : nullptr;
}

const QString kReportingDefault = QStringLiteral("3.5_UltraAlphaReportingTest");

template<typename Record>
QList<Record *> recordsOf(const QList<QObject *> &objects)
{
    QList<Record *> records;
    for (QObject *object : objects)
        if (auto *record = qobject_cast<Record *>(object))
            records << record;
    return records;
}

// What the activity report reads of the card: the contact shown and the
// records of the Activities pane's last rebuild.
class CardReportOwner : public WABContactReportOwner
{
public:
    explicit CardReportOwner(const WABContactLocalKeyNoteController *card)
        : m_card(card)
    {
    }
    WCKPersonPtr displayedContact() const override { return m_card->displayedContact(); }
    QList<WBRKTodo *> tasksArray() const override { return recordsOf<WBRKTodo>(m_card->tasksArray()); }
    QList<WBRKEvent *> eventsArray() const override { return recordsOf<WBRKEvent>(m_card->eventsArray()); }
    QList<WCMKCoreRecord *> comsArray() const override { return recordsOf<WCMKCoreRecord>(m_card->comsArray()); }

private:
    const WABContactLocalKeyNoteController *m_card;
};

} // namespace

WABContactLocalKeyNoteController::WABContactLocalKeyNoteController(const QString &bundlePath, bool readOnly,
                                                                   QObject *parent)
    : WABKContactKeyNoteController(bundlePath, readOnly, parent)
{
    WABCardMetalButtons::useOnContactCard(*this, abString("Edit Contact"));
    if (platform::UserDefaults::standardUserDefaults().boolForKey(kReportingDefault))
        contactMenu()->addAction(abString("Activities Report..."), this,
                                 &WABContactLocalKeyNoteController::displayReportActivated);
}

WABContactLocalKeyNoteController::~WABContactLocalKeyNoteController()
{
    // The report reads the card through its owner until it goes.
    m_report.reset();
}

void WABContactLocalKeyNoteController::displayReportActivated()
{
    if (!platform::UserDefaults::standardUserDefaults().boolForKey(kReportingDefault))
        return;
    showActivities();
    m_report.reset();
    if (!m_reportOwner)
        m_reportOwner = std::make_unique<CardReportOwner>(this);
    m_report = std::make_unique<WABContactReportingController>();
    m_report->startReportingForWindow(contactWindow(), m_reportOwner.get());
}

void WABContactLocalKeyNoteController::wireOutline()
{
    if (m_wired)
        return;
    QTreeView *outline = spotLightOutlineView();
    if (!outline)
        return;
    m_wired = true;
    m_model = new WABContactOverviewModel(this);
    outline->setModel(m_model);
    auto *cells = new WABContactOverviewCell(outline);
    outline->setItemDelegate(cells);
    // The arrow at the right of an item row opens its record, as a double click does.
    connect(cells, &WABContactOverviewCell::arrowClicked, this, &WABContactLocalKeyNoteController::doubleClick);
    new LinkRowCursor(outline, m_model);
    connect(outline, &QTreeView::clicked, this, &WABContactLocalKeyNoteController::click);
    connect(outline, &QTreeView::doubleClicked, this, &WABContactLocalKeyNoteController::doubleClick);
    connect(outline->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &WABContactLocalKeyNoteController::previewFollowsSelection);
    if (auto *activities = qobject_cast<WABKActivitiesOutlineView *>(outline))
        activities->setOutlineDelegate(this);
}

QVariantMap WABContactLocalKeyNoteController::selectedRowData() const
{
    QTreeView *outline = spotLightOutlineView();
    if (!m_model || !outline || !outline->selectionModel())
        return {};
    const QModelIndexList rows = outline->selectionModel()->selectedRows();
    if (rows.size() != 1)
        return {};
    const WFKNodePtr node = m_model->nodeForIndex(rows.first());
    return node ? node->nodeData().toMap() : QVariantMap();
}

bool WABContactLocalKeyNoteController::validateMenuItem(QAction *item) const
{
    if (platform::ResponderChain::selectorOfAction(item) != "quicklook:")
        return WABKContactKeyNoteController::validateMenuItem(item);
    const QVariantMap data = selectedRowData();
    if (data.contains(kPath))
        return true;
    const auto *record = qobject_cast<const WCMKCoreRecord *>(data.value(kObject).value<QObject *>());
    return record && record->isQuickLookable();
}

void WABContactLocalKeyNoteController::quicklook(QObject *)
{
    spaceKeyPressedForOutlineView(spotLightOutlineView());
}

QString WABContactLocalKeyNoteController::previewPathOfSelection() const
{
    const QVariantMap data = selectedRowData();
    if (data.isEmpty())
        return {};
    if (data.contains(kPath)) {
        const QString path = data.value(kPath).toString();
        return QFileInfo(path).isFile() ? path : QString();
    }
    // A communication the store keeps as a file of its own.
    const auto *record = qobject_cast<const WCMKCoreRecord *>(data.value(kObject).value<QObject *>());
    const QUrl url = record && record->isQuickLookable() ? record->quickLookURL() : QUrl();
    return url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile() ? url.toLocalFile() : QString();
}

void WABContactLocalKeyNoteController::spaceKeyPressedForOutlineView(QTreeView *)
{
    // The window that had the keys keeps them while the preview shows: the
    // space bar there closes it again, and the arrows move along the rows.
    const QPointer<QWidget> keyWindow = QApplication::activeWindow();
    platform::FilePreviewPanel::toggleSharedPanel(previewPathOfSelection());
    if (keyWindow && platform::FilePreviewPanel::sharedPanelExists()
        && platform::FilePreviewPanel::sharedPanel()->isVisible())
        keyWindow->activateWindow();
}

void WABContactLocalKeyNoteController::previewFollowsSelection()
{
    // An open preview shows the newly selected row, or goes away when that
    // row has nothing to show.
    if (!platform::FilePreviewPanel::sharedPanelExists())
        return;
    platform::FilePreviewPanel *panel = platform::FilePreviewPanel::sharedPanel();
    if (!panel->isVisible())
        return;
    const QString path = previewPathOfSelection();
    if (path.isEmpty())
        panel->close();
    else
        panel->setFile(path);
}

void WABContactLocalKeyNoteController::reloadSpotLightView()
{
    // Not shown yet: the groups are built when the pane first shows.
    if (!m_built)
        return;
    const bool shown = currentPane() == Pane::Activities;
    if (shown)
        showLoadingView();
    // Builds the outline when missing; the model the kit sets on it the
    // first time is replaced by ours, once.
    WABKContactKeyNoteController::reloadSpotLightView();
    wireOutline();
    rebuild();
    if (shown)
        hideLoadingView();
}

void WABContactLocalKeyNoteController::hideLoadingView()
{
    WABKContactKeyNoteController::showActivities();
}

void WABContactLocalKeyNoteController::showActivities()
{
    WABKContactKeyNoteController::showActivities();
    if (!m_built) {
        m_built = true;
        reloadSpotLightView();
    }
}

void WABContactLocalKeyNoteController::rebuild()
{
    const WCKPersonPtr contact = displayedContact();
    const QString uid = contact ? contact->uniqueId() : QString();
    QWidget *window = contactWindow();
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    const bool startDate = defaults.integerForKey(QStringLiteral("WarningDateRef")) != 0;
    const bool strikeCompleted = defaults.boolForKey(QStringLiteral("TaskStripped"));
    const bool strikeCancelled = defaults.boolForKey(QStringLiteral("3.2_TaskCancelledStripped"));
    WFKRelativeDateFormatter *dayFormat = WFKRelativeDateFormatter::noTimeAndRelativeShortDateFormatter();
    WFKRelativeDateFormatter *timeFormat = WFKRelativeDateFormatter::shortTimeAndRelativeShortDateFormatter();

    const auto group = [](const char *title) {
        return WFKNode::treeNodeWithData(QVariantMap{{kDescription, abString(title)}});
    };
    const WFKNodePtr tasks = group("Tasks");
    const WFKNodePtr events = group("Events");
    const WFKNodePtr coms = group("Communications");
    const WFKNodePtr projects = group("Projects & Steps");
    const WFKNodePtr files = group("File Attachments");

    // Tasks.
    m_tasks.clear();
    if (auto *store = storeOf<WBRKTodoManager>("WABTaskLocalModel", "todoManager"))
        m_tasks = fetchForContact(store->managedObjectContext(), store->primaryStore(), QStringLiteral("Todo"), uid,
                                  window);
    for (QObject *object : std::as_const(m_tasks)) {
        auto *task = qobject_cast<WBRKTodo *>(object);
        if (!task)
            continue;
        const QDateTime when = startDate ? task->startDay() : task->dueDay();
        tasks->appendChild(itemNode({{kObject, QVariant::fromValue(object)},
                                     {kDescription, task->summary()},
                                     {QStringLiteral("IMAGE"), rowImage("onetask")},
                                     {QStringLiteral("SECOND"), when.isValid() ? dayFormat->stringFromDate(when) : QString()},
                                     {QStringLiteral("STRIKE"), WABContactOverview::isTaskStruckThrough(
                                                                    task->status().toInt(), strikeCompleted, strikeCancelled)}}));
    }
    appendLink(tasks);

    // Events.
    m_events.clear();
    if (auto *store = storeOf<WBRKEventManager>("WABEventLocalModel", "eventManager"))
        m_events = fetchForContact(store->managedObjectContext(), store->primaryStore(), QStringLiteral("Event"), uid,
                                   window);
    for (QObject *object : std::as_const(m_events)) {
        auto *event = qobject_cast<WBRKEvent *>(object);
        if (!event)
            continue;
        const QDateTime start = event->dtstart();
        events->appendChild(itemNode({{kObject, QVariant::fromValue(object)},
                                      {kDescription, event->summary()},
                                      {QStringLiteral("IMAGE"), rowImage("oneevent")},
                                      {QStringLiteral("SECOND"), start.isValid() ? timeFormat->stringFromDate(start) : QString()}}));
    }
    appendLink(events);

    // Communications, newest first.
    m_coms.clear();
    QList<WCMKCoreRecord *> records;
    if (!uid.isEmpty()) {
        const QString source = QStringLiteral("WCMKRecord");
        for (platform::ManagedObject *object :
             WCMKRecordManager::sharedInstance()->recordsForClass(source, std::nullopt, QStringList{uid}).value(source))
            if (auto *record = qobject_cast<WCMKCoreRecord *>(object))
                records.append(record);
    }
    std::stable_sort(records.begin(), records.end(),
                     [](const WCMKCoreRecord *a, const WCMKCoreRecord *b) { return a->compare(b) > 0; });
    for (WCMKCoreRecord *record : std::as_const(records)) {
        m_coms.append(record);
        WCMKRecordManagerProtocol *manager = record->kindManager();
        coms->appendChild(itemNode(
            {{kObject, QVariant::fromValue<QObject *>(record)},
             {kDescription, QStringLiteral("%1 - %2").arg(record->mainPartSummary(), record->secondPartSummary())},
             {QStringLiteral("IMAGE"), manager ? QVariant(manager->imageForDirection(record->direction() == 1 ? 1 : 0))
                                               : QVariant()},
             {QStringLiteral("SECOND"), record->date().isValid() ? dayFormat->stringFromDate(record->date()) : QString()}}));
    }
    appendLink(coms);

    // Projects whose steps hold the contact, each once.
    m_projects.clear();
    auto *projectModel = qobject_cast<WABProjectLocalModel *>(
        platform::ClassRegistry::sharedInstance(QStringLiteral("WABProjectLocalModel")));
    if (WABProjectLocalManager *manager = projectModel ? projectModel->projectManager() : nullptr; manager && !uid.isEmpty()) {
        QSet<QObject *> seen;
        for (platform::ManagedObject *object : manager->findContactsWithUniqueId(uid)) {
            auto *resource = qobject_cast<WABProjectResource *>(object);
            WABProjectStep *step = resource ? resource->step() : nullptr;
            WABProject *project = step ? step->project() : nullptr;
            if (!project) {
                const auto uri = [](const platform::ManagedObject *record) {
                    return record ? record->objectID().URIString() : QStringLiteral("(null)");
                };
                platform::log(QStringLiteral("%1 - a step uniqueId is nil! this should not be possible! resource:%2\nstep:%3")
                                  .arg(QLatin1String(Q_FUNC_INFO), uri(object), uri(step)));
                continue;
            }
            if (seen.contains(project))
                continue;
            seen.insert(project);
            m_projects.append(project);
            projects->appendChild(itemNode(
                {{kObject, QVariant::fromValue<QObject *>(project)},
                 {kDescription, QStringLiteral("%1 - %2").arg(project->summary(), project->textualDescription())},
                 {QStringLiteral("IMAGE"), rowImage("localProjectAll")}}));
        }
    }
    appendLink(projects);

    // Attached files: missing ones in red.
    m_files.clear();
    if (contact) {
        WABAttachmentManager attachments;
        attachments.setOwner(QVariant::fromValue(contact));
        attachments.load();
        m_files = attachments.attachedFiles();
        for (const QString &path : std::as_const(m_files)) {
            // Named and coloured as the attachment lists do: an address is
            // shown whole and never counts as missing.
            const bool exists = WABAttachmentFiles::fileExists(path);
            const QString name = WABAttachmentFiles::displayNameForFile(path);
            files->appendChild(itemNode({{kDescription, name.isEmpty() ? path : name},
                                         {kPath, path},
                                         {kObject, path},
                                         {QStringLiteral("IMAGE"), WABAttachmentManager::imageForFile(path, 16)},
                                         {QStringLiteral("COLOR"), exists ? QColor(Qt::black) : QColor(Qt::red)}}));
        }
    }
    appendLink(files);

    WFKNodeList shown;
    for (const WFKNodePtr &node : {tasks, events, coms, projects, files})
        if (node->numberOfChildren() > 1)
            shown.append(node);
    if (m_model)
        m_model->setGroups(shown);
    if (QTreeView *outline = spotLightOutlineView()) {
        outline->clearSelection();
        outline->expandAll();
    }
}

void WABContactLocalKeyNoteController::click(const QModelIndex &index)
{
    if (m_model && m_model->toggleLinkRow(index))
        if (QTreeView *outline = spotLightOutlineView())
            outline->expandAll();
}

void WABContactLocalKeyNoteController::doubleClick(const QModelIndex &index)
{
    if (!m_model || m_model->isLinkRow(index))
        return;
    const WFKNodePtr node = m_model->nodeForIndex(index);
    if (!node || !index.parent().isValid())
        return;
    const QVariant value = node->nodeData().toMap().value(kObject);
    const auto openById = [](const char *controller, const char *method, const QString &id) {
        if (QObject *windows = platform::ClassRegistry::sharedInstance(QString::fromLatin1(controller)))
            QMetaObject::invokeMethod(windows, method, Qt::DirectConnection, Q_ARG(QString, id));
    };
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        if (text.contains(QLatin1String("://")) || text.startsWith(QLatin1String("message:"))) {
            const QUrl url(text);
            if (platform::FileActions::isOpenableWebAddress(url)) {
                platform::FileActions::openWebAddress(url);
                return;
            }
            // Any other scheme hands the address to another program: ask first.
            const platform::AlertAnswer answer = platform::Alert::run(
                {.style = platform::AlertRequest::Style::Warning,
                 .messageText = abString("Open this address?"),
                 .informativeText = text,
                 .buttons = {abString("Open"), abString("Cancel")}},
                contactWindow());
            if (answer.button == 0)
                QDesktopServices::openUrl(url);
        } else if (QFileInfo::exists(text)) {
            platform::FileActions::openFile(text);
        }
        return;
    }
    QObject *record = value.value<QObject *>();
    if (auto *task = qobject_cast<WBRKTodo *>(record))
        openById("WABTaskLocalWindowController", "openInSeparateWindowWithTaskId", task->uniqueId());
    else if (auto *event = qobject_cast<WBRKEvent *>(record))
        openById("WABEventLocalWindowController", "openInSeparateWindowWithEventId", event->uniqueId());
    else if (auto *project = qobject_cast<WABProject *>(record))
        openById("WABProjectLocalWindowController", "openInSeparateWindowWithProjectId", project->uniqueId());
    else if (auto *com = qobject_cast<WCMKCoreRecord *>(record)) {
        // Option (Alt) held: a document offers its files, any other record
        // that opens outside opens in its application.
        if (QGuiApplication::keyboardModifiers().testFlag(Qt::AltModifier) && com->isOpenable()) {
            if (qobject_cast<WCMKCoreDocument *>(com)) {
                QMenu *files = WABComDocumentFiles::filesMenu(com, spotLightOutlineView());
                files->setObjectName(QStringLiteral("WABComDocumentFilesMenu"));
                files->setAttribute(Qt::WA_DeleteOnClose);
                files->popup(QCursor::pos());
            } else if (WCMKRecordManagerProtocol *manager = com->kindManager()) {
                manager->openRecord(com);
            }
            return;
        }
        if (QObject *windows = platform::ClassRegistry::sharedInstance(QStringLiteral("WABComCenterWindowController")))
            QMetaObject::invokeMethod(windows, "openInSeparateWindow", Qt::DirectConnection,
                                      Q_ARG(QList<QObject *>, QList<QObject *>{record}));
    }
}
