#include "WABProjectProcessTemplates.h"

#include "WABProjectLocalModel.h"
#include "WABProjectPrivateStack.h"
#include "WABProjectProcessSteps.h"

#include "WABProjectLabels.h"
#include "WABProjectLocalManager.h"
#include "WABProjectManagedObjectContext.h"
#include "WABProjectProcess.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Predicate.h"
#include "platform/foundation/SortDescriptor.h"
#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"
#include "platform/ui/Alert.h"

using namespace platform;

namespace WABProjectProcessTemplates {

namespace {

QList<WABProjectProcess *> fetch(WABProjectManager *store, const Predicate &predicate, ObjectStoreError *failure = nullptr)
{
    QList<WABProjectProcess *> found;
    if (!store)
        return found;
    FetchRequest request(QStringLiteral("Process"), predicate);
    request.affectedStores = {store->primaryStore()};
    request.sortDescriptors = {SortDescriptor(QStringLiteral("name"), true, SortDescriptor::LocalizedCaseInsensitive),
                               SortDescriptor(QStringLiteral("domain"), true, SortDescriptor::LocalizedCaseInsensitive)};
    ObjectStoreError error;
    for (ManagedObject *object : store->managedObjectContext()->executeFetchRequest(request, &error)) {
        if (auto *process = qobject_cast<WABProjectProcess *>(object))
            found.append(process);
    }
    if (error.isError()) {
        log(QStringLiteral("%1 - error during fetch:%2").arg(QStringLiteral("WABProjectProcessTemplates"), error.message));
        found.clear();
        if (failure)
            *failure = error;
    }
    return found;
}

} // namespace

QList<WABProjectProcess *> all(WABProjectManager *store, ObjectStoreError *error)
{
    return fetch(store, Predicate::predicateWithFormat(QStringLiteral("project == nil")), error);
}

QList<WABProjectProcess *> withUniqueId(WABProjectManager *store, const QString &uniqueId)
{
    return fetch(store, Predicate::predicateWithFormat(QStringLiteral("project == nil AND uniqueId == %@"), {uniqueId}));
}

void postDidChange(const void *sender)
{
    NotificationCenter::defaultCenter().postNotification(kWABProjectProcessesDidChangeNotification, sender);
}

void openTemplatePane()
{
    QObject *shell = ClassRegistry::sharedInstance(QStringLiteral("WABController"));
    QObject *pane = ClassRegistry::sharedInstance(QStringLiteral("WABProjectController"));
    if (shell && pane)
        QMetaObject::invokeMethod(shell, "openPrefWithClient", Qt::DirectConnection, Q_ARG(QObject *, pane));
}

SaveResult saveAsTemplate(WABProjectManager *store, WABProjectProcess *edited, QWidget *parent)
{
    if (!store || !edited)
        return SaveResult::Failed;
    const QList<WABProjectProcess *> existing = withUniqueId(store, edited->uniqueId());
    if (existing.size() > 1) {
        AlertRequest request;
        request.style = AlertRequest::Style::Critical;
        request.messageText = WABProjectLocalizedString(
            QStringLiteral("An internal bug occured during the process template saving. No template has been modified."));
        request.informativeText = WABProjectLocalizedString(
            QStringLiteral("There where several process templates matching predicate: project == NIL AND uniqueId == %@"))
                                      .replace(QLatin1String("%@"), edited->uniqueId());
        Alert::run(request, parent);
        return SaveResult::Failed;
    }
    if (existing.size() == 1) {
        AlertRequest request;
        request.messageText = WABProjectLocalizedString(
            QStringLiteral("The template \"%@\" already exists. Do you want to replace it?")).replace(QLatin1String("%@"), edited->name());
        request.informativeText = WABProjectLocalizedString(QStringLiteral(
            "A process template named \"%@\" already exists in your process template database. Replacing it will "
            "overwrite it with the process you just edited.")).replace(QLatin1String("%@"), existing.first()->name());
        request.buttons = {WABProjectLocalizedString(QStringLiteral("Replace")),
                           WABProjectLocalizedString(QStringLiteral("Cancel"))};
        if (Alert::run(request, parent).button != 0)
            return SaveResult::Cancelled;
        store->managedObjectContext()->deleteObject(existing.first());
    }
    WABProjectProcess *copy = edited->duplicateInManagedObjectContext(store->managedObjectContext(), store->primaryStore(), false);
    if (!copy) {
        log(QStringLiteral("%1 - can't duplicate the edited process!").arg(QStringLiteral("saveAsTemplate")));
        return SaveResult::Failed;
    }
    return store->saveToArchive() ? SaveResult::Saved : SaveResult::Failed;
}

} // namespace WABProjectProcessTemplates

WABProjectProcessTemplateEditing::WABProjectProcessTemplateEditing(WABProjectLocalModel *model)
    : m_model(model)
{
    WABProjectPrivateStack stack = WABProjectPrivateStack::make(model ? model->projectManager() : nullptr);
    if (stack.failed()) {
        // The pane goes on without an editing stack: adding and editing do nothing.
        log(QStringLiteral("%1 - error:%2").arg(QStringLiteral("WABProjectProcessTemplateEditing"), stack.errorMessage));
        stack.presentFailure();
    }
    m_coordinator = std::move(stack.coordinator);
    m_store = stack.store;
    m_context = std::move(stack.context);
}

WABProjectProcessTemplateEditing::~WABProjectProcessTemplateEditing() = default;

WABProjectProcess *WABProjectProcessTemplateEditing::addTemplate()
{
    if (!m_context)
        return nullptr;
    m_context->reset();
    m_edited = m_context->insertNewObject<WABProjectProcess>(QStringLiteral("Process"));
    if (m_edited)
        m_context->assignObjectToPersistentStore(m_edited, m_store);
    m_title = WABProjectLocalizedString(QStringLiteral("Add Process"));
    return m_edited;
}

WABProjectProcess *WABProjectProcessTemplateEditing::editTemplate(WABProjectProcess *stored)
{
    if (!m_context || !stored)
        return nullptr;
    m_context->reset();
    m_edited = stored->duplicateInManagedObjectContext(m_context.get(), m_store, true);
    m_title = WABProjectLocalizedString(QStringLiteral("Edit Process"));
    return m_edited;
}

bool WABProjectProcessTemplateEditing::commit()
{
    if (!m_edited) {
        finish();
        return false;
    }
    WABProjectProcessSteps::trimPercentages(m_edited);
    WABProjectLocalManager *store = m_model->projectManager();
    const QList<WABProjectProcess *> existing = WABProjectProcessTemplates::withUniqueId(store, m_edited->uniqueId());
    bool ok = true;
    if (existing.isEmpty()) {
        WABProjectProcess *copy = m_edited->duplicateInManagedObjectContext(store->managedObjectContext(), store->primaryStore(), true);
        if (!copy) {
            log(QStringLiteral("%1 - can't duplicate the edited process!").arg(QStringLiteral("WABProjectProcessTemplateEditing::commit")));
            ok = false;
        }
    } else if (existing.size() == 1) {
        existing.first()->loadFromDictionaryRepresentation(m_edited->dictionaryRepresentation(), store->primaryStore());
    } else {
        log(QStringLiteral("%1 - there are several processes sharing the same uniqueId!\n%2")
                .arg(QStringLiteral("WABProjectProcessTemplateEditing::commit"), m_edited->uniqueId()));
        ok = false;
    }
    // The store is saved whatever became of the copy: what else is pending
    // (a template removed from the pane) reaches the file all the same.
    const bool saved = m_model->saveDataSource();
    finish();
    return ok && saved;
}

void WABProjectProcessTemplateEditing::cancel()
{
    finish();
}

void WABProjectProcessTemplateEditing::removeTemplates(const QList<WABProjectProcess *> &templates)
{
    WABProjectLocalManager *store = m_model ? m_model->projectManager() : nullptr;
    if (!store)
        return;
    for (WABProjectProcess *process : templates)
        store->managedObjectContext()->deleteObject(process);
    WABProjectProcessTemplates::postDidChange(this);
}

void WABProjectProcessTemplateEditing::finish()
{
    // The copy is gone once the sheet closes, whatever the button.
    m_edited = nullptr;
    m_title.clear();
    if (m_context)
        m_context->reset();
    WABProjectProcessTemplates::postDidChange(this);
}
