#pragma once

// The enterprise table of the names tab: one row per enterprise group with
// its name, a membership check box and a role pop-up ("None", the roles by
// title, "Custom..."), over a WABKEnterpriseRoles. Every change emits
// edited().

#include "WABKEnterpriseRoles.h"

#include <QPointer>
#include <QWidget>

class QComboBox;
class QDialog;
class QLineEdit;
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
    // The custom role sheet, opened for a row by "Custom...": a window-modal
    // sheet titled "Custom Role" whose OK (only with a role typed) gives the
    // row that role; Cancel leaves the row as it was.
    void openCustomRoleSheet(int row);
    QDialog *customRoleSheet() const { return m_sheet; }
    // What the sheet's OK does with the text typed; an empty role is refused.
    bool validateCustomRole(int row, const QString &text);

Q_SIGNALS:
    void edited();
    // The custom role sheet opens for the row.
    void customRoleSheetRequested(int row);

private:
    void fillRoleCombo(int row);
    void buildCustomRoleSheet();
    int rowOfGroup(const QString &uid) const;

    WABKEnterpriseRoles *m_roles;
    WABKMessageTableView *m_table = nullptr;
    QStandardItemModel *m_model = nullptr;
    bool m_filling = false;
    QPointer<QDialog> m_sheet;
    QLineEdit *m_sheetField = nullptr;
    QString m_sheetGroup; // the group whose role the sheet asks for
};
