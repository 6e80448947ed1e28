#pragma once

#include "WABCsvSheet.h"
#include "WABTaskCsvMapping.h"

#include <QHash>
#include <QPointer>

#include <memory>

class WABTaskDetailsViewController;
class WBRKTodoManager;
class WBRKTodo;
class WCLKDetailsView;

// The task import sheet, twin of the contact import sheet: for every column
// of the file the task attribute and, for dates, the date format; a
// read-only preview of the shown line's task. Validation adds a task per
// line not excluded to the local task store and saves it.
class WABTaskCsvImportController : public WABCsvSheet
{
    Q_OBJECT

public:
    static WABTaskCsvImportController *sharedInstance();
    ~WABTaskCsvImportController() override;

    // The task store imported into; by default the tasks module's.
    void setTodoManager(WBRKTodoManager *manager);
    WBRKTodoManager *todoManager() const;

    const QList<WABTaskCsvMapping::Column> &columns() const;
    void chooseProperty(int column, int position);
    void chooseFormat(int column, int position);
    QVariantMap taskDictionaryAtIndex(int line) const;
    // Adds a task per line not excluded, saves and closes; answers the tasks.
    QList<WBRKTodo *> importTasks();
    // The preview: the task inspector, read-only, showing the task the
    // shown line gives (made in a store of its own, never saved).
    WCLKDetailsView *previewDetailsView() const;
    WBRKTodo *previewTask() const;

protected:
    void fileWasRead() override;
    void fillRow(int column) override;
    void updatePreview() override;
    void validate() override;
    QString readFailureMessage() const override;
    QString noFieldMessage() const override;

private:
    WABTaskCsvImportController();
    QPointer<WBRKTodoManager> m_manager;
    QList<WABTaskCsvMapping::Column> m_columns;
    std::unique_ptr<WBRKTodoManager> m_previewStore;
    std::unique_ptr<WABTaskDetailsViewController> m_preview;
    QPointer<WBRKTodo> m_previewTask;
};
