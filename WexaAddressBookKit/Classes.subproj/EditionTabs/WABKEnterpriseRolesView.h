#pragma once

// The enterprise table of the names tab: one row per enterprise group with
// its name, a membership check box and a role pop-up ("None", the roles by
// title, "Custom..."), over a WABKEnterpriseRoles. Every change emits
// edited().

#include "WABKEnterpriseRoles.h"

#include <QWidget>

class QComboBox;
class QStandardItemModel;
class WABKMessageTableView;

class WABKEnterpriseRolesView : public QWidget
{
    Q_OBJECT
public:
    enum Column { EnterprisesColumn = 0, RelatedToColumn = 1, RoleColumn = 2 };

    explicit WABKEnterpriseRolesView(WABKEnterpriseRoles *roles, QWidget *parent = nullptr);

    // Shows the roles' rows again (after a load).
    void reload();

    WABKMessageTableView *tableView() const { return m_table; }
    QComboBox *roleComboAt(int row) const;

    // What the controls do, for tests and the pop-ups.
    void setMember(int row, bool member);
    // A pop-up choice: index 0 "None", then the roles, then "Custom...".
    void chooseRoleItem(int row, int index);
    // The custom role sheet: opened for a row by "Custom...", and its OK.
    void openCustomRoleSheet(int row);
    bool validateCustomRole(int row, const QString &text);

Q_SIGNALS:
    void edited();
    // The sheet is up for the row (tests answer it through validateCustomRole).
    void customRoleSheetRequested(int row);

private:
    void fillRoleCombo(int row);

    WABKEnterpriseRoles *m_roles;
    WABKMessageTableView *m_table = nullptr;
    QStandardItemModel *m_model = nullptr;
    bool m_filling = false;
};
