#include "WABAttachmentModel.h"

#include "WCKPerson.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/objectstore/ManagedObject.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/foundation/Collation.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <mutex>

namespace {

using Kind = WABAttachmentTable::Kind;

QString contactId(const QVariant &contact)
{
    if (contact.canConvert<WCKPersonPtr>()) {
        if (const WCKPersonPtr person = contact.value<WCKPersonPtr>())
            return person->uniqueId();
    }
    if (contact.typeId() == QMetaType::QString)
        return contact.toString();
    return {};
}

QString recordId(QObject *record)
{
    auto *object = qobject_cast<platform::ManagedObject *>(record);
    return object ? object->valueForKey(QStringLiteral("uniqueId")).toString() : QString();
}

// The count shown by the calendar views: a number, empty for none.
void setAttachmentCount(QObject *record, int count)
{
    if (auto *object = qobject_cast<platform::ManagedObject *>(record))
        object->setValueForKey(count > 0 ? QVariant(count) : QVariant(), QStringLiteral("attachments"));
}

// A project's process steps, the whole-process step first. Projects are
// reached through the object store's keys so this library does not link
// the project store.
platform::ManagedObject *wholeProcessStep(QObject *project)
{
    auto *p = qobject_cast<platform::ManagedObject *>(project);
    platform::ManagedObject *process = p ? p->objectForKey(QStringLiteral("process")) : nullptr;
    return process ? process->objectForKey(QStringLiteral("entireProcessStep")) : nullptr;
}

QList<platform::ManagedObject *> projectSteps(QObject *project)
{
    QList<platform::ManagedObject *> steps;
    auto *p = qobject_cast<platform::ManagedObject *>(project);
    platform::ManagedObject *process = p ? p->objectForKey(QStringLiteral("process")) : nullptr;
    if (!process)
        return steps;
    if (platform::ManagedObject *whole = process->objectForKey(QStringLiteral("entireProcessStep")))
        steps.append(whole);
    for (platform::ManagedObject *step : process->objectsForKey(QStringLiteral("steps"))) {
        if (!steps.contains(step))
            steps.append(step);
    }
    return steps;
}

// The File objects of every step of the project.
QList<platform::ManagedObject *> projectFiles(QObject *project)
{
    QList<platform::ManagedObject *> files;
    for (platform::ManagedObject *step : projectSteps(project)) {
        for (platform::ManagedObject *file : step->objectsForKey(QStringLiteral("files"))) {
            if (!files.contains(file))
                files.append(file);
        }
    }
    return files;
}

QString pathOf(const platform::ManagedObject *file)
{
    return file->valueForKey(QStringLiteral("path")).toString();
}

void deleteFiles(const QList<platform::ManagedObject *> &files)
{
    for (platform::ManagedObject *file : files) {
        if (platform::ManagedObjectContext *context = file->managedObjectContext())
            context->deleteObject(file);
    }
}

} // namespace

// The attachment panes, the reminders and the document merge reach the
// model by class name.
const bool attachmentModelRegistered = [] {
    platform::ClassRegistry::registerClass(QStringLiteral("WABAttachmentModel"),
                                           [] { return WABAttachmentModel::sharedInstance(); });
    return true;
}();

WABAttachmentModel *WABAttachmentModel::sharedInstance()
{
    static std::mutex lock;
    static WABAttachmentModel *shared = nullptr;
    const std::lock_guard<std::mutex> guard(lock);
    if (!shared)
        shared = new WABAttachmentModel(defaultFilePath(), QCoreApplication::instance());
    return shared;
}

QString WABAttachmentModel::defaultFilePath()
{
    return QDir(platform::paths::applicationSupportFolder()).filePath(QStringLiteral("AttachedPathes.plist"));
}

WABAttachmentModel::WABAttachmentModel(const QString &filePath, QObject *parent)
    : QObject(parent)
    , m_filePath(filePath)
{
    reset();
}

void WABAttachmentModel::reset()
{
    m_loadError.clear();
    m_unreadable = m_table.load(m_filePath, &m_loadError) == WABAttachmentTable::LoadResult::Unreadable;
    if (m_unreadable)
        platform::log(QStringLiteral("WABAttachmentModel : error : can't read AttachedPathes: %1").arg(m_loadError));
}

bool WABAttachmentModel::save()
{
    m_lastSaveError.clear();
    if (m_unreadable)
        m_lastSaveError = QStringLiteral("the attachment file could not be read and is left as it is: %1").arg(m_loadError);
    else if (m_table.save(m_filePath, &m_lastSaveError))
        return true;
    platform::log(QStringLiteral("WABAttachmentModel : error : can't save AttachedPathes to path:%1").arg(m_filePath));
    return false;
}

// --- Contacts, tasks and events ----------------------------------------------------------

QStringList WABAttachmentModel::recordItems(Kind kind, QObject *record) const
{
    const QString id = recordId(record);
    return id.isEmpty() ? QStringList() : m_table.items(kind, id);
}

void WABAttachmentModel::addToRecord(Kind kind, const QString &item, QObject *record)
{
    const QString id = recordId(record);
    if (!id.isEmpty())
        setAttachmentCount(record, m_table.add(kind, id, item));
}

void WABAttachmentModel::removeFromRecord(Kind kind, const QString &item, QObject *record)
{
    const QString id = recordId(record);
    if (!id.isEmpty())
        setAttachmentCount(record, m_table.remove(kind, id, item));
}

void WABAttachmentModel::clearRecord(Kind kind, QObject *record)
{
    const QString id = recordId(record);
    if (id.isEmpty())
        return;
    m_table.clear(kind, id);
    setAttachmentCount(record, 0);
}

QStringList WABAttachmentModel::attachedFilesForContact(const QVariant &contact) const
{
    const QString id = contactId(contact);
    return id.isEmpty() ? QStringList() : m_table.items(Kind::Contact, id);
}

QStringList WABAttachmentModel::attachedFilesForTask(QObject *task) const
{
    return recordItems(Kind::Task, task);
}

QStringList WABAttachmentModel::attachedFilesForEvent(QObject *event) const
{
    return recordItems(Kind::Event, event);
}

void WABAttachmentModel::addAttachedFileToContact(const QString &item, const QVariant &contact)
{
    if (const QString id = contactId(contact); !id.isEmpty())
        m_table.add(Kind::Contact, id, item);
}

void WABAttachmentModel::addAttachedFileToTask(const QString &item, QObject *task)
{
    addToRecord(Kind::Task, item, task);
}

void WABAttachmentModel::addAttachedFileToEvent(const QString &item, QObject *event)
{
    addToRecord(Kind::Event, item, event);
}

void WABAttachmentModel::removeAttachedFileFromContact(const QString &item, const QVariant &contact)
{
    if (const QString id = contactId(contact); !id.isEmpty())
        m_table.remove(Kind::Contact, id, item);
}

void WABAttachmentModel::removeAttachedFileFromTask(const QString &item, QObject *task)
{
    removeFromRecord(Kind::Task, item, task);
}

void WABAttachmentModel::removeAttachedFileFromEvent(const QString &item, QObject *event)
{
    removeFromRecord(Kind::Event, item, event);
}

void WABAttachmentModel::clearAttachedFilesForContact(const QVariant &contact)
{
    if (const QString id = contactId(contact); !id.isEmpty())
        m_table.clear(Kind::Contact, id);
}

void WABAttachmentModel::clearAttachedFilesForTask(QObject *task)
{
    clearRecord(Kind::Task, task);
}

void WABAttachmentModel::clearAttachedFilesForEvent(QObject *event)
{
    clearRecord(Kind::Event, event);
}

// --- Projects ------------------------------------------------------------------------------

QStringList WABAttachmentModel::attachedFilesForProject(QObject *project) const
{
    QStringList paths;
    for (platform::ManagedObject *file : projectFiles(project)) {
        if (!paths.contains(pathOf(file)))
            paths.append(pathOf(file));
    }
    QCollator collator = platform::makeCollator();
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(paths.begin(), paths.end(), collator);
    return paths;
}

void WABAttachmentModel::addAttachedFileToProject(const QString &item, QObject *project)
{
    platform::ManagedObject *step = wholeProcessStep(project);
    platform::ManagedObjectContext *context = step ? step->managedObjectContext() : nullptr;
    if (!context)
        return;
    const QList<platform::ManagedObject *> files = projectFiles(project);
    if (std::any_of(files.cbegin(), files.cend(), [&](platform::ManagedObject *file) { return pathOf(file) == item; }))
        return;
    platform::ManagedObject *file = context->insertNewObjectForEntityForName(QStringLiteral("File"));
    if (!file)
        return;
    // A file lives in the store of its step; its path is its unique id.
    if (platform::PersistentStore *store = step->persistentStore())
        context->assignObjectToPersistentStore(file, store);
    file->setValueForKey(item, QStringLiteral("path"));
    file->setValueForKey(item, QStringLiteral("uniqueId"));
    file->setObjectForKey(step, QStringLiteral("step"));
}

void WABAttachmentModel::removeAttachedFileFromProject(const QString &item, QObject *project)
{
    QList<platform::ManagedObject *> files = projectFiles(project);
    files.removeIf([&](platform::ManagedObject *file) { return pathOf(file) != item; });
    deleteFiles(files);
}

void WABAttachmentModel::clearAttachedFilesForProject(QObject *project)
{
    deleteFiles(projectFiles(project));
    setAttachmentCount(project, 0);
}
