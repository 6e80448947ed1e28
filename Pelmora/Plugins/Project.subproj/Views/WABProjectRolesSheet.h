#pragma once

#include <QDialog>

#include <memory>

class QPushButton;
class QStandardItemModel;
class QTableView;
class WABProjectLocalModel;
class WABProjectRolesSession;

// The sheet that lists, adds, renames and seeds the contact roles. It works
// on a roles session: OK stores what was done in the sheet, Cancel drops it
// and nothing else. The project editor's sheet only adds and renames roles
// and is closed with OK.
class WABProjectRolesSheet : public QDialog
{
    Q_OBJECT
public:
    enum class Style { ProcessPane, ProjectEditor };
    explicit WABProjectRolesSheet(WABProjectLocalModel *model, QWidget *parent = nullptr, Style style = Style::ProcessPane);
    ~WABProjectRolesSheet() override;

    WABProjectRolesSession *session() const { return m_session.get(); }
    QTableView *rolesTableView() const { return m_table; }
    // The default-roles and Cancel buttons (hidden in the editor's sheet).
    QPushButton *defaultRolesButton() const { return m_defaults; }
    QPushButton *cancelButton() const { return m_cancel; }

public Q_SLOTS:
    void addRoleButtonActivated();
    void addDefaultRolesButtonActivated();
    void accept() override;
    void reject() override;

private:
    void reloadTable();

    std::unique_ptr<WABProjectRolesSession> m_session;
    QTableView *m_table = nullptr;
    QStandardItemModel *m_rows = nullptr;
    bool m_reloading = false;
    QPushButton *m_defaults = nullptr;
    QPushButton *m_cancel = nullptr;
};
