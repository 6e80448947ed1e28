#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class QListWidget;
class QPushButton;
class WABProjectLocalModel;
class WABProjectProcess;
class WABProjectProcessSheet;
class WABProjectProcessTemplateEditing;

// The "Projects" preference pane: the process templates, added, edited
// (as a copy, written back on OK) and removed.
class WABProjectProcessTemplatePane : public QWidget
{
    Q_OBJECT
public:
    explicit WABProjectProcessTemplatePane(WABProjectLocalModel *model, QWidget *parent = nullptr);
    ~WABProjectProcessTemplatePane() override;

    QListWidget *templatesTableView() const { return m_list; }
    WABProjectProcessTemplateEditing *editing() const { return m_editing.get(); }

    // How the sheet runs: the default shows it and waits; tests answer it
    // (true: OK).
    using SheetRunner = std::function<bool(WABProjectProcessSheet &sheet)>;
    void setSheetRunner(SheetRunner runner) { m_runSheet = std::move(runner); }

public Q_SLOTS:
    void reloadTemplates();
    void addProcessButtonActivated();
    void editProcessButtonActivated();
    void removeProcessButtonActivated();

private:
    void runSheet(WABProjectProcess *edited);
    QList<WABProjectProcess *> selectedTemplates() const;

    WABProjectLocalModel *m_model;
    std::unique_ptr<WABProjectProcessTemplateEditing> m_editing;
    QListWidget *m_list = nullptr;
    QPushButton *m_edit = nullptr;
    QPushButton *m_remove = nullptr;
    SheetRunner m_runSheet;
};
