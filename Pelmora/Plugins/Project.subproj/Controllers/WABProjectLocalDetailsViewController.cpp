#include "WABProjectLocalDetailsViewController.h"

#include "WABProjectCustomValueSetRowView.h"
#include "WABProjectEditionController.h"
#include "WABProjectLocalModel.h"
#include "WABProjectProcessTemplates.h"

#include "WABProject.h"
#include "WABGroupView.h"
#include "WABMetalOnOffButton.h"
#include "WABProjectDetailsView.h"
#include "WABProjectLabels.h"
#include "WABProjectLocalManager.h"
#include "WABProjectValueTransformers.h"
#include "WFKImageAdditions.h"
#include "WTKDetailsPopUpButton.h"
#include "WTKRowView.h"

#include "WFKManagedObjectContextAdditions.h"

#include "platform/foundation/Log.h"
#include "platform/ui/Alert.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPixmap>

#include <optional>

using namespace platform;

namespace {

// The values the copy starts from, whatever its dictionary form carries.
const char *const kEditedKeys[] = {"summary",  "objective",       "note",          "location",
                                   "url",      "status",          "priority",      "percentComplete",
                                   "dtstart",  "dtend",           "completedDate", "automaticPercentComplete",
                                   "primaryCategoryId"};

} // namespace

WABProjectLocalDetailsViewController::WABProjectLocalDetailsViewController(WABProjectLocalModel *model, QObject *parent)
    : WABProjectDetailsViewController(parent)
    , m_model(model)
    , m_openProcessesEditor(&WABProjectProcessTemplates::openTemplatePane)
{
    wireProcessPopUp();
    // A label typed in the custom-label sheet with its save box on is kept
    // for reuse in the project store.
    if (WABProjectCustomValueSetRowView *fields = projectDetailsView() ? projectDetailsView()->customFieldsRow() : nullptr)
        fields->setLabelDataSource(model);
}

WABProjectLocalDetailsViewController::~WABProjectLocalDetailsViewController() = default;

QDateTime WABProjectLocalDetailsViewController::dueAfterEdit(const QDateTime &start, const QDateTime &due,
                                                              const QDateTime &oldStart, const QDateTime &oldDue)
{
    if (!start.isValid() || !due.isValid() || start < due)
        return due;
    const qint64 period = oldStart.isValid() && oldDue.isValid() ? qAbs(oldStart.secsTo(oldDue)) : 3600;
    return start.addSecs(period);
}

void WABProjectLocalDetailsViewController::setBoxIndex(int box)
{
    m_boxIndex = box;
    if (owner() && !isQuickEditing())
        enableForBox();
}

void WABProjectLocalDetailsViewController::selectionDidChange(const QList<WABProject *> &selected)
{
    WABProjectDetailsViewController::selectionDidChange(selected);
    if (selected.size() == 1 && !isQuickEditing())
        enableForBox();
}

void WABProjectLocalDetailsViewController::enableForBox()
{
    const bool active = m_boxIndex == 0;
    for (const char *key : {"priority", "status", "category"}) {
        QWidget *control = projectDetailsView()->viewForKey(QString::fromLatin1(key));
        if (!control)
            continue;
        if (auto *row = qobject_cast<WTKRowView *>(control->parentWidget()))
            row->setAlwaysEdited(active);
        if (auto *popUp = qobject_cast<WTKDetailsPopUpButton *>(control))
            popUp->setReallyEnabled(active);
    }
    editButton()->setEnabled(active);
}

void WABProjectLocalDetailsViewController::statusPopUpActivated(int status)
{
    if (isQuickEditing() || !m_statusChosen) {
        WABProjectDetailsViewController::statusPopUpActivated(status);
        return;
    }
    if (WABProject *shown = owner())
        m_statusChosen(shown, status);
}

void WABProjectLocalDetailsViewController::categoryPopUpActivated(const QString &uniqueId)
{
    if (isQuickEditing() || !m_categoryChosen) {
        WABProjectDetailsViewController::categoryPopUpActivated(uniqueId);
        return;
    }
    if (owner() && m_boxIndex == 0)
        m_categoryChosen(uniqueId);
}

void WABProjectLocalDetailsViewController::priorityActivated()
{
    if (!isQuickEditing() && owner() && m_model)
        m_model->saveDataSource();
}

void WABProjectLocalDetailsViewController::quickEdit(QObject *sender)
{
    if (!isQuickEditing()) {
        if (!owner() || m_boxIndex != 0 || (m_shouldEdit && !m_shouldEdit(owner()))) {
            // Refused (the archive, the trash, or the card edits it): the
            // button stays off.
            editButton()->setChecked(false);
            return;
        }
        if (!startQuickEdit())
            return;
        WABProjectDetailsViewController::quickEdit(sender);
        if (isQuickEditing()) {
            // The rows edit the copy: nothing reaches the project before the
            // edit ends.
            bindDetailsViewToObject(m_copy);
            projectDetailsView()->setEdited(true);
            setEditedOwner(m_copy);
            titledPane()->setTitle(WABProjectLocalizedString(QStringLiteral("Quick Edit")));
            processMenuNeedsUpdate();
            Q_EMIT quickEditStarted(m_shown);
        }
        return;
    }
    WABProjectDetailsViewController::quickEdit(sender);
    endQuickEdit();
}

bool WABProjectLocalDetailsViewController::startQuickEdit()
{
    WABProject *shown = owner();
    WABProjectLocalManager *store = m_model ? m_model->projectManager() : nullptr;
    if (!shown || !store)
        return false;
    m_datesAtStart = {shown->dtstart(), shown->dtend()};
    m_coordinator = std::make_shared<PersistentStoreCoordinator>(store->managedObjectModel());
    ObjectStoreError error;
    PersistentStore *memory = m_editionStoreMaker
        ? m_editionStoreMaker(*m_coordinator, &error)
        : m_coordinator->addPersistentStore(PersistentStore::Type::InMemory, {}, &error);
    if (!memory) {
        if (!error.isError())
            setError(&error, ObjectStoreError::PersistentStoreOpen, QStringLiteral("The private store cannot be added."));
        log(QStringLiteral("%1,%2 can not add inMemory persistent! error:%3\n%4")
                .arg(QStringLiteral("WABProjectLocalDetailsViewController"), QStringLiteral("detailsViewWillStartEditing:"),
                     error.message, error.description()));
        WFKManagedObjectContextAdditions::presentError(error);
        // The edit goes on on the project itself.
        m_coordinator.reset();
        beginEditing(shown, shown, nullptr);
        return true;
    }
    m_context = std::make_unique<ManagedObjectContext>(m_coordinator);
    auto *copy = m_context->insertNewObject<WABProject>(QStringLiteral("Project"));
    QString problem;
    if (!copy || !copy->loadFromDictionaryRepresentation(shown->dictionaryRepresentation(), memory, &problem)) {
        log(QStringLiteral("WABProjectLocalDetailsViewController,startQuickEdit cannot copy the project: %1").arg(problem));
        m_context.reset();
        m_coordinator.reset();
        return false;
    }
    copy->beginTransaction();
    for (const char *key : kEditedKeys)
        copy->setValueForKey(shown->valueForKey(QString::fromLatin1(key)), QString::fromLatin1(key));
    copy->endTransaction();
    beginEditing(shown, copy, memory);
    return true;
}

void WABProjectLocalDetailsViewController::beginEditing(WABProject *shown, WABProject *edited, PersistentStore *store)
{
    m_copy = edited;
    m_shown = shown;
    m_memoryStore = store;
    m_copyProcess = edited->process();
    m_processReplaced = false;
}

void WABProjectLocalDetailsViewController::endQuickEdit()
{
    WABProject *shown = m_shown;
    WABProject *copy = m_copy;
    WABProjectLocalManager *store = m_model ? m_model->projectManager() : nullptr;
    if (shown && copy == shown) {
        // Edited in place (no private store): the dates are checked against
        // the period the project had, and the store is saved.
        const QDateTime due = dueAfterEdit(shown->dtstart(), shown->dtend(), m_datesAtStart.first, m_datesAtStart.second);
        if (due != shown->dtend())
            shown->setDtend(due);
        if (m_model && m_model->saveDataSource())
            Q_EMIT projectSaved(shown);
        dropCopy();
        return;
    }
    std::optional<WABProjectEditionController> writer;
    if (shown && copy && store)
        writer.emplace(store);
    if (writer && writer->isUsable()) {
        // The copy's values go in through the editor's save, which writes
        // what changed and leaves the process, its steps and resources alone.
        writer->loadFromProject(shown);
        const WABProjectEditionValues before = writer->values();
        WABProjectEditionValues values = WABProjectEditionController::valuesOf(copy);
        values.dtend = dueAfterEdit(values.dtstart, values.dtend, shown->dtstart(), shown->dtend());
        // The status goes through the status rules below.
        values.status = before.status;
        values.completedDate = before.completedDate;
        // The copy's custom fields are new objects: the same labels and
        // values are no change.
        const auto shownAs = [](const QVariantList &fields) {
            QList<QPair<QString, QString>> pairs;
            for (const QVariant &field : fields)
                pairs.append({field.toMap().value(QStringLiteral("label")).toString(),
                              field.toMap().value(QStringLiteral("value")).toString()});
            return pairs;
        };
        if (shownAs(values.customFields) == shownAs(before.customFields))
            values.customFields = before.customFields;
        writer->setValues(values);
        // Another process chosen in the pop-up replaces the project's, its
        // steps and their resources.
        if (m_processReplaced)
            writer->adoptProcess(copy->process());
        bool changed = writer->hasChanges();
        if (changed)
            writer->saveToProject(shown, store);
        const int status = copy->status();
        if (status == shown->status() && copy->completedDate() != shown->completedDate()) {
            shown->setCompletedDate(copy->completedDate());
            changed = true;
        }
        bool saved = false;
        if (status != shown->status()) {
            if (m_applyStatus) {
                // A status changed here has the consequences it has in the
                // list (completion date, open steps, percentage) and is saved
                // there.
                m_applyStatus(status, shown);
                saved = true;
            } else {
                shown->setStatus(status);
                changed = true;
            }
        }
        if (changed && m_model)
            saved = m_model->saveDataSource() || saved;
        if (saved)
            Q_EMIT projectSaved(shown);
    } else if (shown && copy) {
        log(QStringLiteral("WABProjectLocalDetailsViewController,endQuickEdit cannot write the edit back"));
    }
    dropCopy();
}

void WABProjectLocalDetailsViewController::abortEditing()
{
    if (!isQuickEditing())
        return;
    WABProjectDetailsViewController::abortEditing();
    dropCopy();
}

void WABProjectLocalDetailsViewController::dropCopy()
{
    WABProject *shown = m_shown;
    m_copy.clear();
    m_shown.clear();
    m_copyProcess.clear();
    m_processReplaced = false;
    m_memoryStore = nullptr;
    if (shown) {
        unbindDetailsView();
        bindDetailsViewToObject(shown);
        titledPane()->setTitle(WABProjectLocalizedString(QStringLiteral("Details")));
    }
    m_context.reset();
    m_coordinator.reset();
    if (shown)
        Q_EMIT quickEditEnded(shown);
}

// ---- the process pop-up of quick edit

void WABProjectLocalDetailsViewController::wireProcessPopUp()
{
    WTKDetailsPopUpButton *popUp = processPopUp();
    if (!popUp)
        return;
    connect(popUp->menu(), &QMenu::aboutToShow, this, &WABProjectLocalDetailsViewController::processMenuNeedsUpdate);
    connect(popUp, &WTKDetailsPopUpButton::itemChosen, this, &WABProjectLocalDetailsViewController::processActivated);
}

WTKDetailsPopUpButton *WABProjectLocalDetailsViewController::processPopUp() const
{
    return qobject_cast<WTKDetailsPopUpButton *>(projectDetailsView()->viewForKey(QStringLiteral("processEdit")));
}

QList<WABProjectLocalDetailsViewController::ProcessItem>
WABProjectLocalDetailsViewController::processItems(const QList<WABProjectProcess *> &templates,
                                                   const WABProjectProcess *projectProcess)
{
    const auto titleOf = [](const WABProjectProcess *process) {
        return WABProjectProcessValueTransformer::processDescription(process->name(), process->domain(),
                                                                     process->isDefaultProcess(),
                                                                     int(process->orderedSteps().size()));
    };
    QList<ProcessItem> items{{ProcessItem::NoProcess, WABProjectLocalizedString(QStringLiteral("No Defined Process"))}};
    // A process of the project's own (made in its editor) has no template
    // standing for it: it is listed so that the pop-up can show it.
    if (projectProcess && !projectProcess->isDefaultProcess()
        && std::none_of(templates.cbegin(), templates.cend(), [projectProcess](const WABProjectProcess *t) {
               return t->uniqueId() == projectProcess->uniqueId();
           }))
        items.append(ProcessItem{ProcessItem::Process, titleOf(projectProcess), const_cast<WABProjectProcess *>(projectProcess)});
    for (WABProjectProcess *processTemplate : templates)
        items.append(ProcessItem{ProcessItem::Process, titleOf(processTemplate), processTemplate});
    items.append(ProcessItem{ProcessItem::Separator, QString(), nullptr});
    items.append(ProcessItem{ProcessItem::EditProcesses, WABProjectLocalizedString(QStringLiteral("Edit Processes..."))});
    return items;
}

int WABProjectLocalDetailsViewController::processItemIndex(const QList<ProcessItem> &items,
                                                           const WABProjectProcess *process)
{
    if (!process || process->isDefaultProcess())
        return 0;
    for (int i = 0; i < items.size(); ++i) {
        if (items[i].process && items[i].process->uniqueId() == process->uniqueId())
            return i;
    }
    return 0;
}

void WABProjectLocalDetailsViewController::processMenuNeedsUpdate()
{
    WTKDetailsPopUpButton *popUp = processPopUp();
    WABProject *edited = editedOwner() ? editedOwner() : owner();
    if (!popUp)
        return;
    WABProjectLocalManager *store = m_model ? m_model->projectManager() : nullptr;
    // The process the project had when the edit began keeps its item while
    // another one is tried.
    const WABProjectProcess *own = m_copyProcess ? m_copyProcess.data() : (edited ? edited->process() : nullptr);
    // A failed fetch is shown; the menu then offers no template.
    ObjectStoreError failure;
    m_processItems = processItems(WABProjectProcessTemplates::all(store, &failure), own);
    if (failure.isError())
        WFKManagedObjectContextAdditions::presentError(failure);
    QMenu *menu = popUp->menu();
    menu->clear();
    for (const ProcessItem &item : std::as_const(m_processItems)) {
        if (item.kind == ProcessItem::Separator) {
            menu->addSeparator();
            continue;
        }
        QAction *action = menu->addAction(item.title);
        if (item.process && !item.process->image().isNull())
            action->setIcon(QIcon(QPixmap::fromImage(
                WFKImageAdditions::resizeImageWithSize(item.process->image(), QSizeF(16, 16), 3))));
    }
    m_processSelectedIndex = processItemIndex(m_processItems, edited ? edited->process() : nullptr);
    popUp->selectItemAtIndex(m_processSelectedIndex);
}

bool WABProjectLocalDetailsViewController::hasResources(const WABProject *project)
{
    return project
        && !(project->contacts().isEmpty() && project->communications().isEmpty() && project->events().isEmpty()
             && project->files().isEmpty() && project->documents().isEmpty() && project->notes().isEmpty()
             && project->tasks().isEmpty());
}

void WABProjectLocalDetailsViewController::processActivated(int index)
{
    WTKDetailsPopUpButton *popUp = processPopUp();
    WABProject *copy = m_copy;
    if (index < 0 || index >= m_processItems.size())
        return;
    const ProcessItem item = m_processItems.at(index);
    const auto reselect = [this, popUp](int at) {
        m_processSelectedIndex = at;
        if (popUp)
            popUp->selectItemAtIndex(at);
    };
    if (item.kind == ProcessItem::EditProcesses || item.kind == ProcessItem::Separator) {
        if (item.kind == ProcessItem::EditProcesses && m_openProcessesEditor)
            m_openProcessesEditor();
        reselect(m_processSelectedIndex);
        return;
    }
    if (!copy || !m_context) {
        reselect(m_processSelectedIndex);
        return;
    }
    WABProjectProcess *current = copy->process();
    const bool currentIsNone = !current || current->isDefaultProcess();
    if (item.kind == ProcessItem::NoProcess ? currentIsNone
                                            : current && item.process->uniqueId() == current->uniqueId()) {
        reselect(index);
        return;
    }
    if (hasResources(copy)) {
        const QString name = item.kind == ProcessItem::NoProcess
            ? WABProjectLocalizedString(QStringLiteral("No Defined Process"))
            : item.process->name();
        platform::AlertRequest request;
        request.style = platform::AlertRequest::Style::Critical;
        request.messageText = WABProjectLocalizedString(QStringLiteral("Changing the process will flush the resources!"));
        request.informativeText
            = WABProjectLocalizedString(
                  QStringLiteral("There are resources linked to this project.\nChanging its process will break the "
                                 "resource links.\n\nAre you sure you want to select the process named \"%@\"?"))
                  .replace(QLatin1String("%@"), name);
        request.buttons = {WABProjectLocalizedString(QStringLiteral("Select New Process")),
                           WABProjectLocalizedString(QStringLiteral("Keep Current Process"))};
        if (platform::Alert::run(request, popUp ? popUp->window() : nullptr).button != 0) {
            reselect(processItemIndex(m_processItems, current));
            return;
        }
    }
    // The process the project came with, chosen again, comes back whole.
    WABProjectProcess *original = m_copyProcess;
    const bool backToOriginal = original
        && (item.kind == ProcessItem::NoProcess ? original->isDefaultProcess()
                                                : !original->isDefaultProcess()
                                                      && item.process->uniqueId() == original->uniqueId());
    WABProjectProcess *chosen = nullptr;
    if (backToOriginal) {
        chosen = original;
    } else if (item.kind == ProcessItem::NoProcess) {
        chosen = m_context->insertNewObject<WABProjectProcess>(QStringLiteral("Process"));
        if (chosen) {
            m_context->assignObjectToPersistentStore(chosen, m_memoryStore);
            chosen->setIsDefaultProcess(true);
            chosen->setName(QString());
            chosen->setTextualDescription(
                QStringLiteral("This is the default process for project with uniqueId:%1").arg(copy->uniqueId()));
        }
    } else {
        chosen = item.process->duplicateInManagedObjectContext(m_context.get(), m_memoryStore, false);
    }
    if (!chosen) {
        reselect(m_processSelectedIndex);
        return;
    }
    copy->setProcess(chosen);
    m_processReplaced = !backToOriginal;
    reselect(index);
}
