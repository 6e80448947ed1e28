#pragma once

#include <QDialog>

#include <memory>

class QStandardItemModel;
class QTableView;
class WABProjectLocalModel;
class WABProjectRolesSession;

// The sheet that lists, adds, renames and seeds the contact roles. It works
// on a roles session: OK stores what was done in the sheet, Cancel drops it
// and nothing else.
class WABProjectRolesSheet : public QDialog
{
    Q_OBJECT
public:
    explicit WABProjectRolesSheet(WABProjectLocalModel *model, QWidget *parent = nullptr);
    ~WABProjectRolesSheet() override;

    WABProjectRolesSession *session() const { return m_session.get(); }
    QTableView *rolesTableView() const { return m_table; }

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
};
