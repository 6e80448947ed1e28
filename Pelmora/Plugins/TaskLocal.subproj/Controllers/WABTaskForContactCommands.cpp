// The commands of the Tasks tab of the contacts module: they share the task
// list's routines (deletion, status changes, editing, categories), so the
// list and the tab behave alike.

#include "WABTaskForContactController.h"

#include "WABTaskDragFiles.h"
#include "WABTaskLocalController.h"
#include "WABTaskLocalModel.h"
#include "WABTaskLocalWindowController.h"

#include "WBRKAttendee.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
#include "WCKAddressBook.h"
#include "WCMKLinkDrop.h"
#include "WCKMultiValue.h"
#include "WCKPerson.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/ManagedObjectID.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"
#include "platform/ui/PasteboardTypes.h"

#include <QApplication>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>
#include <QTableView>
#include <QUrl>

namespace {

const QString kUriType = QStringLiteral("WABURITask");
const QString kUidType = QStringLiteral("WABUIDTask");

// The table's columns, in model order, with the identifiers the layout is
// saved under.
const QStringList &columnIdentifiers()
{
    static const QStringList ids{QStringLiteral("TASK_STATUS"), QStringLiteral("TASK_TITLE"),
                                 QStringLiteral("TASK_PRIORITY"), QStringLiteral("TASK_DUEDATE"),
                                 QStringLiteral("TASK_COMPLETEDDATE")};
    return ids;
}

QString storedPrimaryEmail(const QString &contactId)
{
    WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
    const auto person = book ? std::dynamic_pointer_cast<WCKPerson>(book->recordForUniqueId(contactId)) : nullptr;
    if (!person)
        return QString();
    const auto addresses = WCKMultiValue::fromVariant(person->valueForProperty(platform::kABEmailProperty));
    return addresses ? WCKMultiValue::primaryValue(*addresses).toString() : QString();
}

// The drag type naming the list the tasks come from.
QString uidMimeType()
{
    const QString registered = platform::mimeTypeForPasteboardType(kUidType);
    return registered.isEmpty() ? QStringLiteral("application/x-pelmora-uid-task") : registered;
}

QStringList stringList(const QMimeData *data, const QString &type)
{
    WCMKLinkDrop::registerTypes();
    const QByteArray bytes = data->data(platform::mimeTypeForPasteboardType(type));
    // A pasteboard list is a JSON array of strings; anything else is none.
    if (bytes.isEmpty() || bytes.size() > 4 * 1024 * 1024)
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    QStringList strings;
    if (document.isArray())
        for (const QJsonValue &value : document.array())
            if (value.isString())
                strings << value.toString();
    return strings;
}

} // namespace

WABTaskForContactController *WABTaskForContactController::sharedInstance()
{
    static QPointer<WABTaskForContactController> shared;
    if (!shared)
        shared = new WABTaskForContactController({}, qApp);
    return shared;
}

WABTaskLocalController *WABTaskForContactController::taskList() const
{
    return m_list ? m_list() : WABTaskLocalController::sharedInstance();
}

void WABTaskForContactController::afterChange()
{
    updateTasksWithContacts(m_contacts);
    fetchNow();
}

void WABTaskForContactController::removeSelectedTasks()
{
    WABTaskLocalController *list = taskList();
    const QList<WBRKTodo *> selected = selectedObjects();
    if (!list || selected.isEmpty())
        return;
    const WABTaskDeletion::Outcome outcome = list->removeTasks(selected);
    if (outcome.deleted == 0)
        return;
    if (m_table && m_table->selectionModel())
        m_table->selectionModel()->clearSelection();
    m_tasks->setContent({});
    if (WBRKTodoManager *tasks = store())
        tasks->saveToArchive();
    afterChange();
}

void WABTaskForContactController::editSelectedTasks()
{
    if (WABTaskLocalController *list = taskList())
        list->editTasks(selectedObjects());
}

void WABTaskForContactController::openSelectedTasks()
{
    WABTaskLocalWindowController::sharedInstance()->openTasks(selectedObjects(), store());
}

void WABTaskForContactController::completeSelectedTasks()
{
    if (WABTaskLocalController *list = taskList())
        list->completeTasks(selectedObjects());
}

void WABTaskForContactController::statusFromCheckActivated(int row, WABTaskStatusRules::CellState state)
{
    const QList<WBRKTodo *> rows = arrangedObjects();
    if (row < 0 || row >= rows.size())
        return;
    if (WABTaskLocalController *list = taskList())
        list->statusFromCheck(rows.at(row), state);
}

void WABTaskForContactController::markSelectedTasksWithCategory(const QString &categoryId)
{
    if (WABTaskLocalController *list = taskList())
        list->markWithCategory(categoryId, selectedObjects());
}

void WABTaskForContactController::quickEdit()
{
    QApplication::beep();
}

bool WABTaskForContactController::columnStartsDrag(const QString &key)
{
    return key != QLatin1String("status") && key != QLatin1String("priority")
        && key != QLatin1String("percentComplete");
}

std::unique_ptr<QMimeData> WABTaskForContactController::dragData(const QList<WBRKTodo *> &tasks) const
{
    if (tasks.isEmpty())
        return nullptr;
    WCMKLinkDrop::registerTypes();
    const QVariant single = platform::UserDefaults::standardUserDefaults().objectForKey(QStringLiteral("DesktopSingleVCalFile"));
    const bool oneFilePerTask = !single.isValid() || single.toInt() != 0;
    // A file that could not be written is left off the pasteboard.
    const WABTaskDragFiles::Written written = WABTaskDragFiles::writeTasks(tasks, oneFilePerTask);
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString &path : written.paths)
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    data->setData(platform::mimeTypeForPasteboardType(kUriType),
                  QJsonDocument(QJsonArray::fromStringList(WABTaskDragFiles::uriStrings(tasks))).toJson(QJsonDocument::Compact));
    data->setData(uidMimeType(), QByteArrayLiteral("WABTaskLocalController"));
    return data;
}

bool WABTaskForContactController::validateDrop(const QMimeData *data, const QObject *dragSource) const
{
    WCMKLinkDrop::registerTypes();
    if (!data || m_contacts.isEmpty())
        return false;
    if (dragSource && (dragSource == m_table || (m_table && dragSource == m_table->viewport())))
        return false;
    return data->hasFormat(platform::mimeTypeForPasteboardType(kUriType));
}

int WABTaskForContactController::acceptDrop(const QMimeData *data)
{
    WBRKTodoManager *tasks = store();
    if (!data || m_contacts.isEmpty() || !tasks)
        return 0;
    platform::ManagedObjectContext *context = tasks->managedObjectContext();
    const QSet<QString> shown(m_contacts.begin(), m_contacts.end());
    int changed = 0;
    for (const QString &uri : stringList(data, kUriType)) {
        const platform::ManagedObjectID id =
            context->persistentStoreCoordinator()->managedObjectIDForURIRepresentation(QUrl(uri));
        auto *task = qobject_cast<WBRKTodo *>(id.isNull() ? nullptr : context->existingObjectWithID(id));
        if (!task || task->kind() == WBRKCalendarElement::Kind::Generated)
            continue;
        bool attends = false;
        for (WBRKAttendee *attendee : task->attendees())
            attends = attends || shown.contains(attendee->uniqueId());
        if (attends) {
            QApplication::beep();
            continue;
        }
        for (const QString &contact : m_contacts) {
            auto *attendee = context->insertNewObject<WBRKAttendee>(QStringLiteral("Attendee"));
            if (!attendee)
                continue;
            context->assignObjectToPersistentStore(attendee, tasks->primaryStore());
            attendee->setUniqueId(contact);
            const QString email = m_contactEmail ? m_contactEmail(contact) : storedPrimaryEmail(contact);
            if (email.isEmpty())
                attendee->setInvalidEmail(true);
            else
                attendee->setEmail(email);
            attendee->setTodo(task);
        }
        ++changed;
    }
    if (changed > 0) {
        if (WABTaskLocalModel *model = WABTaskLocalModel::sharedInstance(); model && model->todoManager() == tasks)
            model->saveDataSource();
        else
            tasks->saveToArchive();
    }
    return changed;
}

QStringList WABTaskForContactController::defaultColumns()
{
    return columnIdentifiers();
}

QList<WABTaskForContactController::Column>
WABTaskForContactController::restoredColumns(const QStringList &available, const QVariant &savedIds,
                                             const QVariant &savedWidths)
{
    QList<Column> columns;
    if (!savedIds.isValid()) {
        for (const QString &id : available)
            columns << Column{id, -1};
        return columns;
    }
    const QVariantList ids = savedIds.toList();
    const QVariantList widths = savedWidths.toList();
    for (int i = 0; i < ids.size(); ++i) {
        const QString id = ids.at(i).toString();
        if (!available.contains(id))
            continue;
        bool ok = false;
        const int width = i < widths.size() ? int(widths.at(i).toDouble(&ok)) : -1;
        columns << Column{id, ok && width > 0 ? width : -1};
    }
    return columns;
}

QStringList WABTaskForContactController::visibleColumns() const
{
    QStringList shown;
    if (!m_table)
        return shown;
    const QHeaderView *header = m_table->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical) && logical < columnIdentifiers().size())
            shown << columnIdentifiers().at(logical);
    }
    return shown;
}

void WABTaskForContactController::applySavedColumns()
{
    if (!m_table)
        return;
    const platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    const QList<Column> columns =
        restoredColumns(columnIdentifiers(), defaults.objectForKey(columnsKey), defaults.objectForKey(columnsSizeKey));
    QHeaderView *header = m_table->horizontalHeader();
    for (int logical = 0; logical < columnIdentifiers().size(); ++logical)
        header->setSectionHidden(logical, true);
    for (int i = 0; i < columns.size(); ++i) {
        const int logical = int(columnIdentifiers().indexOf(columns.at(i).identifier));
        header->setSectionHidden(logical, false);
        header->moveSection(header->visualIndex(logical), i);
        if (columns.at(i).width > 0)
            header->resizeSection(logical, columns.at(i).width);
    }
}

void WABTaskForContactController::applicationIsTerminating()
{
    if (!m_table)
        return;
    QVariantList ids;
    QVariantList widths;
    const QHeaderView *header = m_table->horizontalHeader();
    for (const QString &id : visibleColumns()) {
        ids << id;
        widths << double(header->sectionSize(int(columnIdentifiers().indexOf(id))));
    }
    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setObject(ids, columnsKey);
    defaults.setObject(widths, columnsSizeKey);
}
