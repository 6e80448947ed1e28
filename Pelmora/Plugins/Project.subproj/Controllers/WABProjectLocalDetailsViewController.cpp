#include "WABProjectLocalDetailsViewController.h"

#include "WABProjectLocalModel.h"

#include "WABProject.h"
#include "WABProjectLocalManager.h"

#include "platform/foundation/Log.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"

using namespace platform;

namespace {

// The values quick edit changes; the process and its steps are not among them.
const char *const kEditedKeys[] = {"summary",  "objective",       "note",         "location",
                                   "url",      "status",          "priority",     "percentComplete",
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

void WABProjectLocalDetailsViewController::quickEdit(QObject *sender)
{
    if (!isQuickEditing()) {
        if (!owner() || m_boxIndex != 0 || (m_shouldEdit && !m_shouldEdit(owner())))
            return;
        if (!startQuickEdit())
            return;
        WABProjectDetailsViewController::quickEdit(sender);
        // The rows edit the copy.
        if (isQuickEditing())
            setEditedOwner(m_copy);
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
    if (shown && copy) {
        copy->setDtend(dueAfterEdit(copy->dtstart(), copy->dtend(), shown->dtstart(), shown->dtend()));
        const bool opened = shown->beginTransaction();
        bool changed = false;
        for (const char *key : kEditedKeys) {
            const QString name = QString::fromLatin1(key);
            const QVariant value = copy->valueForKey(name);
            if (value != shown->valueForKey(name)) {
                shown->setValueForKey(value, name);
                changed = true;
            }
        }
        if (copy->categoryIds() != shown->categoryIds()) {
            shown->setCategoryIds(copy->categoryIds());
            changed = true;
        }
        if (opened)
            shown->endTransaction();
        if (changed && m_model && m_model->saveDataSource())
            Q_EMIT projectSaved(shown);
    }
    m_copy.clear();
    m_shown.clear();
    m_context.reset();
    m_coordinator.reset();
    if (shown) {
        unbindDetailsView();
        bindDetailsViewToObject(shown);
    }
}
