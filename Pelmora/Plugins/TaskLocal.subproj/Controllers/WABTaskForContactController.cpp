#include "WABTaskForContactController.h"

#include "WABTaskForContactQuery.h"
#include "WABTaskLocalModel.h"
#include "WABTaskRowDelegate.h"
#include "WABTaskTableModel.h"

#include "WABHBox.h"
#include "WABMetalArtwork.h"
#include "WABMetalBorderFilterView.h"
#include "WABMetalButton.h"
#include "WABRelatedComView.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
#include "WTKFilterSegmentedControl.h"
#include "WTKPopUpButton.h"

#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/SortDescriptor.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ArrayController.h"

#include <QDate>
#include <QDrag>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>

namespace {

// The attributes of the table's columns, in model order.
const QStringList &columnKeys()
{
    static const QStringList keys{QStringLiteral("status"), QStringLiteral("summary"), QStringLiteral("priority"),
                                  QStringLiteral("due"), QStringLiteral("completedDate")};
    return keys;
}

// The tab's table: rows dragged out as iCalendar files, tasks dropped in
// as the shown contacts' tasks, and the keys of the commands.
class WABTaskForContactTableView : public QTableView
{
public:
    WABTaskForContactTableView(WABTaskForContactController *tab, QWidget *parent)
        : QTableView(parent)
        , m_tab(tab)
    {
    }

protected:
    void startDrag(Qt::DropActions) override
    {
        const QModelIndex pressed = currentIndex();
        const QString key = pressed.isValid() ? columnKeys().value(pressed.column()) : QString();
        if (!key.isEmpty() && !WABTaskForContactController::columnStartsDrag(key))
            return;
        std::unique_ptr<QMimeData> data = m_tab->dragData(m_tab->selectedObjects());
        if (!data)
            return;
        auto *drag = new QDrag(this);
        drag->setMimeData(data.release());
        drag->exec(Qt::CopyAction);
    }
    void dragEnterEvent(QDragEnterEvent *event) override
    {
        if (m_tab->validateDrop(event->mimeData(), event->source()))
            event->acceptProposedAction();
        else
            event->ignore();
    }
    void dragMoveEvent(QDragMoveEvent *event) override
    {
        if (m_tab->validateDrop(event->mimeData(), event->source()))
            event->acceptProposedAction();
        else
            event->ignore();
    }
    void dropEvent(QDropEvent *event) override
    {
        if (!m_tab->validateDrop(event->mimeData(), event->source())) {
            event->ignore();
            return;
        }
        m_tab->acceptDrop(event->mimeData());
        event->acceptProposedAction();
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        switch (event->key()) {
        case Qt::Key_Delete:
        case Qt::Key_Backspace:
            m_tab->removeSelectedTasks();
            return;
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            m_tab->completeSelectedTasks();
            return;
        default:
            QTableView::keyPressEvent(event);
        }
    }

private:
    WABTaskForContactController *m_tab;
};

QString tasksString(const char *key)
{
    return platform::localizedString(QString::fromLatin1(key), QStringLiteral("TasksStrings"));
}

WBRKTodoManager *modelStore()
{
    WABTaskLocalModel *model = WABTaskLocalModel::sharedInstance();
    return model ? model->todoManager() : nullptr;
}

} // namespace

WABTaskForContactController::WABTaskForContactController(std::function<WBRKTodoManager *()> store, QObject *parent)
    : QObject(parent)
    , m_store(store ? std::move(store) : std::function<WBRKTodoManager *()>(modelStore))
    , m_tasks(std::make_unique<platform::ArrayController>())
{
    m_fetch.setSingleShot(true);
    m_fetch.setInterval(0);
    connect(&m_fetch, &QTimer::timeout, this, &WABTaskForContactController::load);
    m_tasks->setAvoidsEmptySelection(false);
    m_tasks->setSortDescriptors({platform::SortDescriptor(QStringLiteral("summary"), true,
                                                          platform::SortDescriptor::LocalizedCaseInsensitive)});
    connect(m_tasks.get(), &platform::ArrayController::selectionChanged, this, &WABTaskForContactController::selectionChanged);
    connect(m_tasks.get(), &platform::ArrayController::arrangedObjectsChanged, this,
            &WABTaskForContactController::selectionChanged);
}

WABTaskForContactController::~WABTaskForContactController()
{
    disconnect(m_saved);
    delete m_view.data();
}

WBRKTodoManager *WABTaskForContactController::store() const
{
    return m_store ? m_store() : nullptr;
}

QWidget *WABTaskForContactController::displayView()
{
    if (m_view)
        return m_view;
    auto *root = new WABRelatedComView;
    root->resize(400, 200);

    auto *bar = new WABMetalBorderFilterView(root);
    bar->resize(400, 20);
    m_filter = new WTKFilterSegmentedControl(bar);
    m_filter->setSegmentCount(4);
    const struct
    {
        const char *label;
        const char *widthKey;
        qreal width;
    } segments[] = {{"All_FEM", "FILTER_ALL_WIDTH", 40},
                    {"This Month", "FILTER_THISMONTH_WIDTH", 80},
                    {"This Week", "FILTER_THISWEEK_WIDTH", 76},
                    {"Today", "FILTER_TODAY_WIDTH", 50}};
    qreal total = 0;
    for (qint64 i = 0; i < 4; ++i) {
        QString label = tasksString(segments[i].label);
        if (label == QLatin1String("All_FEM"))
            label = tasksString("All");
        m_filter->setLabel(label, i);
        bool ok = false;
        const qreal width = tasksString(segments[i].widthKey).toDouble(&ok);
        m_filter->setWidth(ok && width > 0 ? width : segments[i].width, i);
        total += ok && width > 0 ? width : segments[i].width;
    }
    m_filter->setGeometry(5, 1, int(total) + 8, WTKFilterSegmentedControl::defaultHeight());
    const int stored = period();
    m_filter->setSelectedSegment(stored >= 1 && stored <= 3 ? stored : 0);
    connect(m_filter, &WTKSegmentedControlBase::activated, this,
            [this](qint64 segment) { filterSegmentedControlActivated(int(segment)); });

    m_table = new WABTaskForContactTableView(this, root);
    auto *rows = new WABTaskTableModel(m_tasks.get(), columnKeys(), m_table);
    m_table->setModel(rows);
    rows->followSelection(m_table->selectionModel());
    m_table->setItemDelegate(new WABTaskRowDelegate(m_table));
    m_table->setShowGrid(false);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->resizeSection(0, 26);
    m_table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setDragEnabled(true);
    m_table->setAcceptDrops(true);
    m_table->setDragDropMode(QAbstractItemView::DragDrop);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_table, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        // By "TaskDoubleActionIndex": 0 or 2 edit, 1 open, anything else nothing.
        if (!index.isValid())
            return;
        const qint64 action =
            platform::UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("TaskDoubleActionIndex"));
        if (action == 0 || action == 2)
            editSelectedTasks();
        else if (action == 1)
            openSelectedTasks();
    });
    applySavedColumns();

    auto *buttons = new WABHBox(root);
    buttons->setDrawBackground(true);
    m_add = WABMetalButton::addMetalButton().release();
    m_add->setParent(buttons);
    m_add->setToolTip(tasksString("Add Task"));
    m_add->setEnabled(false);
    connect(m_add, &QAbstractButton::clicked, this, [this] { Q_EMIT addTaskRequested(m_contacts); });
    if (platform::UserDefaults::standardUserDefaults().boolForKey(removeButtonKey)) {
        m_remove = WABMetalButton::removeMetalButton().release();
        m_remove->setParent(buttons);
        m_remove->setToolTip(tasksString("Remove Task"));
        m_remove->setEnabled(false);
        connect(m_remove, &QAbstractButton::clicked, this, &WABTaskForContactController::removeSelectedTasks);
    }
    m_actions = new WTKPopUpButton(buttons);
    m_actions->resize(30, 18);
    m_actions->setPullsDown(true);
    m_actions->setToolTip(tasksString("Actions on Tasks"));
    m_actions->setLocalImage(WABMetalArtwork::gearPullDownImage(false));
    m_actions->setAlternateLocalImage(WABMetalArtwork::gearPullDownImage(true));
    QMenu *menu = m_actions->menu();
    menu->addAction(QString()); // the pull-down's hidden title
    const struct
    {
        const char *title;
        void (WABTaskForContactController::*command)();
    } items[] = {{"Edit", &WABTaskForContactController::editSelectedTasks},
                 {"Open in Separate Window", &WABTaskForContactController::openSelectedTasks},
                 {"Mark as Completed", &WABTaskForContactController::completeSelectedTasks},
                 {"Delete", &WABTaskForContactController::removeSelectedTasks}};
    for (const auto &item : items)
        connect(menu->addAction(tasksString(item.title)), &QAction::triggered, this, item.command);
    // Every command acts on the selected tasks.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        const bool selected = !selectedObjects().isEmpty();
        for (QAction *action : menu->actions())
            if (!action->text().isEmpty())
                action->setEnabled(selected);
    });
    connect(m_table, &QWidget::customContextMenuRequested, this, [this, menu](const QPoint &position) {
        Q_EMIT menu->aboutToShow();
        menu->popup(m_table->viewport()->mapToGlobal(position));
    });
    m_count = new QLabel(buttons);
    m_count->setGeometry(0, 3, 80, 17);
    m_count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_count->setTextInteractionFlags(Qt::NoTextInteraction);

    m_view = root;
    root->layoutViews();
    return root;
}

int WABTaskForContactController::period() const
{
    return int(platform::UserDefaults::standardUserDefaults().integerForKey(WABTaskForContactQuery::periodKey));
}

void WABTaskForContactController::filterSegmentedControlActivated(int segment)
{
    if (segment < 0 || segment > 3)
        return;
    platform::UserDefaults::standardUserDefaults().setInteger(segment, WABTaskForContactQuery::periodKey);
    updateTasksWithContacts(m_contacts);
}

void WABTaskForContactController::updateTasksWithContacts(const QStringList &contactIds)
{
    WBRKTodoManager *tasks = store();
    if (contactIds.isEmpty() || contactIds.size() > WABTaskForContactQuery::maximumContacts || !tasks) {
        m_contacts.clear();
        m_fetch.stop();
        m_tasks->setContent({});
    } else {
        m_contacts = contactIds;
        // A newer request replaces one not yet run.
        m_fetch.start();
        if (!m_saved)
            m_saved = connect(tasks->managedObjectContext(), &platform::ManagedObjectContext::didSave, this,
                              &WABTaskForContactController::storeSaved);
    }
    if (m_remove)
        m_remove->setEnabled(false);
}

void WABTaskForContactController::fetchNow()
{
    if (m_fetch.isActive()) {
        m_fetch.stop();
        load();
    }
}

void WABTaskForContactController::load()
{
    WBRKTodoManager *tasks = store();
    if (!tasks || m_contacts.isEmpty()) {
        m_tasks->setContent({});
        return;
    }
    const QList<WBRKTodo *> found = WABTaskForContactQuery::tasks(
        tasks, m_contacts, WABTaskForContactQuery::periodBounds(period(), QDate::currentDate()));
    QVariantList content;
    for (WBRKTodo *task : found)
        content << QVariant::fromValue<QObject *>(task);
    m_tasks->setContent(content);
}

void WABTaskForContactController::storeSaved(const platform::ContextNotification &notification)
{
    if (!m_contacts.isEmpty() && WABTaskForContactQuery::saveNeedsRefetch(notification))
        m_fetch.start();
}

void WABTaskForContactController::selectionChanged()
{
    const bool selected = !m_tasks->selectionIndexes().isEmpty();
    if (m_remove)
        m_remove->setEnabled(selected);
    if (m_count)
        m_count->setText(countLine(int(m_tasks->count())));
}

QString WABTaskForContactController::countLine(int rows)
{
    if (rows == 1)
        return tasksString("1 task");
    if (rows >= 2)
        return tasksString("%d tasks").replace(QLatin1String("%d"), QString::number(rows));
    return tasksString("No task");
}

void WABTaskForContactController::addTaskButtonEnabled(bool enabled)
{
    displayView();
    m_add->setEnabled(enabled);
}

QList<WBRKTodo *> WABTaskForContactController::arrangedObjects() const
{
    QList<WBRKTodo *> tasks;
    for (const QVariant &value : m_tasks->arrangedObjects())
        if (auto *task = qobject_cast<WBRKTodo *>(value.value<QObject *>()))
            tasks << task;
    return tasks;
}

QList<WBRKTodo *> WABTaskForContactController::selectedObjects() const
{
    QList<WBRKTodo *> tasks;
    for (const QVariant &value : m_tasks->selectedObjects())
        if (auto *task = qobject_cast<WBRKTodo *>(value.value<QObject *>()))
            tasks << task;
    return tasks;
}
