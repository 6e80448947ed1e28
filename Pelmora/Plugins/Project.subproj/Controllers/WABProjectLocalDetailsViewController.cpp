#include "WABProjectLocalDetailsViewController.h"

#include "WABProjectEditionController.h"
#include "WABProjectLocalModel.h"

#include "WABProject.h"
#include "WABMetalOnOffButton.h"
#include "WABProjectDetailsView.h"
#include "WABProjectLocalManager.h"
#include "WTKDetailsPopUpButton.h"
#include "WTKRowView.h"

#include "platform/foundation/Log.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"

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
{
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
        if (!owner() || m_boxIndex != 0 || (m_shouldEdit && !m_shouldEdit(owner())))
            return;
        if (!startQuickEdit())
            return;
        WABProjectDetailsViewController::quickEdit(sender);
        if (isQuickEditing()) {
            // The rows edit the copy: nothing reaches the project before the
            // edit ends.
            bindDetailsViewToObject(m_copy);
            projectDetailsView()->setEdited(true);
            setEditedOwner(m_copy);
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
    m_coordinator = std::make_shared<PersistentStoreCoordinator>(store->managedObjectModel());
    ObjectStoreError error;
    PersistentStore *memory = m_coordinator->addPersistentStore(PersistentStore::Type::InMemory, {}, &error);
    if (!memory) {
        log(QStringLiteral("%1,%2 can not add inMemory persistent! error:%3\n%4")
                .arg(QStringLiteral("WABProjectLocalDetailsViewController"), QStringLiteral("detailsViewWillStartEditing:"),
                     error.message, error.description()));
        m_coordinator.reset();
        return false;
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
    m_copy = copy;
    m_shown = shown;
    return true;
}

void WABProjectLocalDetailsViewController::endQuickEdit()
{
    WABProject *shown = m_shown;
    WABProject *copy = m_copy;
    WABProjectLocalManager *store = m_model ? m_model->projectManager() : nullptr;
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
    if (shown) {
        unbindDetailsView();
        bindDetailsViewToObject(shown);
    }
    m_context.reset();
    m_coordinator.reset();
    if (shown)
        Q_EMIT quickEditEnded(shown);
}
