#pragma once

#include <QList>
#include <QString>

#include <memory>

class QWidget;
class WABProjectLocalModel;
class WABProjectManager;
class WABProjectProcess;
namespace platform {
class ManagedObjectContext;
class PersistentStore;
class PersistentStoreCoordinator;
struct ObjectStoreError;
}

// The process templates of the project store: processes of no project,
// kept in the store's file.
namespace WABProjectProcessTemplates {

// Sorted by name, then domain. A failed fetch is logged, gives no template
// and is told in `error` when given.
QList<WABProjectProcess *> all(WABProjectManager *store, platform::ObjectStoreError *error = nullptr);
QList<WABProjectProcess *> withUniqueId(WABProjectManager *store, const QString &uniqueId);

enum class SaveResult { Saved, Cancelled, Failed };
// Stores an edited process as a template (without resources). When a
// template with its unique id exists the user is asked whether to replace
// it; several such templates store nothing and tell the user.
SaveResult saveAsTemplate(WABProjectManager *store, WABProjectProcess *edited, QWidget *parent = nullptr);

// Tells the listeners (the editors' process menus) that templates changed.
void postDidChange(const void *sender);

// Opens the preferences on the process-template pane.
void openTemplatePane();

} // namespace WABProjectProcessTemplates

// The process-template pane's work: templates are never edited in place
// but as a copy in an editing stack of their own, written back on OK. The
// editing stack is emptied on OK and on Cancel, so copies never pile up.
class WABProjectProcessTemplateEditing
{
public:
    explicit WABProjectProcessTemplateEditing(WABProjectLocalModel *model);
    ~WABProjectProcessTemplateEditing();

    bool isUsable() const { return m_context != nullptr; }
    platform::ManagedObjectContext *editingContext() const { return m_context.get(); }

    // Opens the sheet on a new template ("Add Process") or on a copy of a
    // stored one ("Edit Process").
    WABProjectProcess *addTemplate();
    WABProjectProcess *editTemplate(WABProjectProcess *stored);
    WABProjectProcess *editedProcess() const { return m_edited; }
    QString sheetTitle() const { return m_title; }

    // OK: weights cut down to 100, the copy written into the store's file
    // (a new template, or the one with its unique id updated in place), the
    // store saved. False when the save failed. The sheet closes either way.
    bool commit();
    // Cancel: nothing stored.
    void cancel();
    // Deletes stored templates (saved with the store's next save).
    void removeTemplates(const QList<WABProjectProcess *> &templates);

private:
    void finish();

    WABProjectLocalModel *m_model;
    std::shared_ptr<platform::PersistentStoreCoordinator> m_coordinator;
    std::unique_ptr<platform::ManagedObjectContext> m_context;
    platform::PersistentStore *m_store = nullptr;
    WABProjectProcess *m_edited = nullptr;
    QString m_title;
};
