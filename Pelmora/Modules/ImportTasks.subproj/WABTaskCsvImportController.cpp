#include "WABTaskCsvImportController.h"

#include "WABImportSupport.h"
#include "WABMetalOnOffButton.h"
#include "WABTaskDetailsViewController.h"

#include "WBRKCalendarConstants.h"
#include "WBRKCalendarLabels.h"
#include "WBRKChoiceList.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKPriorityScale.h"
#include "WBRKStrings.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
#include "WCLKDetailsView.h"
#include "WTKDetailsView.h"
#include "WTKRowView.h"
#include "WTKScrollView.h"

#include "platform/foundation/Log.h"
#include "platform/ui/Alert.h"
#include "platform/objectstore/ObjectStoreError.h"
#include "Pelmora/Controllers/WABStringTables.h"

#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLocale>
#include <QTableWidget>

// Qualified, not brought in by a using-directive: the event import, built in
// the same batch, has names of its own for the same things.
namespace TaskCsv = WABTaskCsvMapping;

namespace {

// The title of a task attribute in the menus and the preview.
QString attributeTitle(const QString &attribute)
{
    static const QHash<QString, const char *> titles{
        {kWBRKSummaryProperty, "Task Title"},   {kWBRKPriorityProperty, "Priority"},
        {kWBRKDTStartProperty, "Start Date"},   {kWBRKDueProperty, "Due Date"},
        {kWBRKCompletedProperty, "Completed"},  {kWBRKStatusProperty, "Status"},
        {kWBRKTypeProperty, "Type"},            {kWBRKPercentCompleteProperty, "% Complete"},
        {kWBRKLocationProperty, "Location"},    {kWBRKURLProperty, "URL"},
        {kWBRKNoteProperty, "Note"}};
    const char *title = titles.value(attribute);
    return title ? WBRKLocalizedString(QString::fromUtf8(title)) : attribute;
}

// The task inspector of the preview: it shows, and is never edited.
class WABTaskCsvPreviewPane : public WABTaskDetailsViewController
{
public:
    using WABTaskDetailsViewController::WABTaskDetailsViewController;
    bool shouldEditDetailsView(WTKDetailsView *) override { return false; }
};

} // namespace

WABTaskCsvImportController *WABTaskCsvImportController::sharedInstance()
{
    static WABTaskCsvImportController *instance = new WABTaskCsvImportController;
    return instance;
}

WABTaskCsvImportController::WABTaskCsvImportController()
    : m_previewStore(std::make_unique<WBRKTodoManager>(QString(), WBRKOccurrenceWindows::none()))
    , m_preview(std::make_unique<WABTaskCsvPreviewPane>())
{
    // The task inspector shows the task the shown line gives, read-only:
    // no quick edit.
    m_preview->setTodoManager(m_previewStore.get());
    QWidget *preview = m_preview->view();
    preview->setObjectName(QStringLiteral("previewDetailsView"));
    if (QWidget *edit = m_preview->editButton())
        edit->hide();
    // The preview is framed, as the sheet's table is.
    if (WTKScrollView *scroll = m_preview->taskDetailsView()->scrollView())
        scroll->setFrameShape(QFrame::StyledPanel);
    buildSheet(tasksString("Import Tasks"), {tasksString("Data"), tasksString("Property"), tasksString("Format")},
               preview, "TasksStrings");
    setDataInPopUpFont(true);
}

WABTaskCsvImportController::~WABTaskCsvImportController() = default;

void WABTaskCsvImportController::setTodoManager(WBRKTodoManager *manager) { m_manager = manager; }

WBRKTodoManager *WABTaskCsvImportController::todoManager() const
{
    if (m_manager)
        return m_manager;
    QObject *manager = nullptr;
    WABServices::send(QStringLiteral("WABTaskLocalModel"), "todoManagerObject", Q_RETURN_ARG(QObject *, manager));
    return qobject_cast<WBRKTodoManager *>(manager);
}

const QList<TaskCsv::Column> &WABTaskCsvImportController::columns() const { return m_columns; }

void WABTaskCsvImportController::fileWasRead()
{
    m_columns = TaskCsv::initialColumns(countOfRows());
}

void WABTaskCsvImportController::fillRow(int column)
{
    QStringList properties;
    for (const TaskCsv::PropertyItem &item : TaskCsv::propertyMenu())
        properties << (item.isSeparator               ? QString()
                       : item.attribute.isEmpty() ? tasksString("Do not import")
                                                  : attributeTitle(item.attribute));
    QStringList formats;
    for (const TaskCsv::FormatItem &item : TaskCsv::formatMenu())
        formats << (item.isSeparator ? QString() : tasksString(item.title.toUtf8().constData()));
    const TaskCsv::Column &shown = m_columns.at(column);
    fillPopUps(column, properties, shown.property, formats, shown.format, TaskCsv::propertyAt(shown.property).isDate,
               [this](int c, int item) { chooseProperty(c, item); }, [this](int c, int item) { chooseFormat(c, item); });
}

WBRKTodo *WABTaskCsvImportController::previewTask() const
{
    return m_previewTask;
}

WCLKDetailsView *WABTaskCsvImportController::previewDetailsView() const
{
    return m_preview->taskDetailsView();
}

void WABTaskCsvImportController::updatePreview()
{
    // The line's task as the import makes it, in the preview's own store.
    WBRKManagedObjectContext *context = m_previewStore->managedObjectContext();
    m_preview->displayOwners({});
    if (m_previewTask) {
        context->deleteObject(m_previewTask);
        context->processPendingChanges();
    }
    m_previewTask = nullptr;
    const int line = indexRow();
    if (line < 0 || line >= rows().size())
        return;
    auto *task = context->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
    if (!task)
        return;
    context->assignObjectToPersistentStore(task, m_previewStore->primaryStore());
    TaskCsv::applyToTodo(task, TaskCsv::taskValues(rows().at(line), m_columns, QDate::currentDate()));
    m_previewTask = task;
    m_preview->displayOwners({task});
    // What a line cannot give is not shown; status and priority only show.
    WCLKDetailsView *details = m_preview->taskDetailsView();
    for (const QString &key : {kWBRKCategoryProperty, kWBRKDTStampProperty, kWBRKOrganizerProperty,
                               kWBRKAttendeesProperty, kWBRKAlarmsProperty})
        if (auto *row = qobject_cast<WTKRowView *>(details->rowForKey(key)))
            row->setMustBeHidden(true);
    for (const QString &key : {kWBRKStatusProperty, kWBRKPriorityProperty})
        if (QWidget *control = details->viewForKey(key))
            control->setEnabled(false);
    details->detailsView()->adjustSubviews();
}

void WABTaskCsvImportController::chooseProperty(int column, int position)
{
    if (column < 0 || column >= m_columns.size() || TaskCsv::propertyAt(position).isSeparator)
        return;
    m_columns[column] = TaskCsv::withProperty(m_columns.at(column), position);
    refresh();
}

void WABTaskCsvImportController::chooseFormat(int column, int position)
{
    if (column < 0 || column >= m_columns.size() || position < 0 || position >= TaskCsv::formatMenu().size()
        || TaskCsv::formatMenu().at(position).isSeparator)
        return;
    m_columns[column].format = position;
    refresh();
}

QVariantMap WABTaskCsvImportController::taskDictionaryAtIndex(int line) const
{
    if (line < 0 || line >= rows().size())
        return {};
    return TaskCsv::taskDictionary(rows().at(line), m_columns);
}

QList<WBRKTodo *> WABTaskCsvImportController::importTasks()
{
    QList<WBRKTodo *> tasks;
    WBRKTodoManager *manager = todoManager();
    if (!manager) {
        platform::log(QStringLiteral("WABTaskCsvImportController,validate: there is no task store"));
        cancel();
        return tasks;
    }
    WBRKManagedObjectContext *context = manager->managedObjectContext();
    // Today is read once for the whole file: asking the clock for the local
    // date makes the C library look at the system zone file each time.
    const QDate today = QDate::currentDate();
    for (int line = 0; line < rows().size(); ++line) {
        if (isExcluded(line))
            continue;
        auto *todo = context->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
        if (!todo)
            continue;
        context->assignObjectToPersistentStore(todo, manager->primaryStore());
        TaskCsv::applyToTodo(todo, TaskCsv::taskValues(rows().at(line), m_columns, today));
        tasks.append(todo);
    }
    // The failure is told below, with what it means for the import.
    platform::ObjectStoreError failure;
    const bool saved = manager->saveToArchive(&failure);
    if (!saved) {
        // Nothing half-imported: the tasks of a failed save leave the
        // context, so no later save writes them.
        for (WBRKTodo *todo : std::as_const(tasks))
            context->deleteObject(todo);
        tasks.clear();
    }
    cancel();
    if (!saved) {
        platform::AlertRequest request;
        request.style = platform::AlertRequest::Style::Warning;
        request.messageText = tasksString("The tasks could not be imported");
        request.informativeText = tasksString("The task store could not be saved: no task of the file was added.");
        request.buttons = {tasksString("OK")};
        platform::Alert::show(request, nullptr, {});
    }
    return tasks;
}

void WABTaskCsvImportController::validate() { importTasks(); }

QString WABTaskCsvImportController::readFailureMessage() const
{
    return tasksString("Pelmora cannot read data from \"%@\". Please check your file or choose another file.");
}

QString WABTaskCsvImportController::noFieldMessage() const
{
    return tasksString("Pelmora cannot read data from \"%@\". Please check your file or choose another file to read.");
}
