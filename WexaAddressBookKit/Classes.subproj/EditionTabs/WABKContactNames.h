#pragma once

// The people page of the contact edition panel: the contact's related
// names (contacts dropped on the table are linked back when saving) and its
// membership and role in each enterprise group. Membership and roles reach
// the groups in saveRolesToGroup(), after the card saved the contact; a
// document delegate that does not allow roles gets an empty enterprise table
// and no writes.

#include "WABKEditionPage.h"
#include "WABKEnterpriseRoles.h"
#include "WABKRelatedNames.h"

#include <QPointer>

class QLabel;
class QMenu;
class QMimeData;
class QPushButton;
class QTableWidget;
class WABKEnterpriseRolesView;

class WABKContactNames : public WABKEditionPage
{
    Q_OBJECT
public:
    explicit WABKContactNames(QObject *parent = nullptr);
    ~WABKContactNames() override;

    QWidget *contactItemView() override;
    std::optional<WABKContactTabViewItem> contactTabViewItem() override;
    QIcon contactItemImage() const override;
    void loadFromContact(const WCKPerson &contact) override;
    void saveToContact(WCKPerson &contact) override;
    QString clientTitle() const override { return m_title; }
    void setDocumentDelegate(WABKContactDocumentProtocol *delegate) override { m_delegate = delegate; }
    void setLabelDataSource(WABKLabelDataSource *source) override { m_labelSource = source; }
    void activateFirstResponder() override;
    // Empties the related names: no rows, no primary, no dropped contacts.
    void cleanInterface() override;
    void saveRolesToGroup() override;

    // Enables or disables the related-names table and its buttons; enabled,
    // the remove button is on when there is a name to remove.
    void setEnabled(bool enabled);

    WABKEnterpriseRoles &roles() { return m_roles; }
    WABKRelatedNames &names() { return m_names; }
    QTableWidget *namesTable();
    QLabel *hintLabel() const { return m_hint; }
    QPushButton *addNameButton();
    QPushButton *removeNameButton();

    // What the related-names controls do.
    void addName();
    void removeSelectedNames();
    void commitName(int row, const QString &text);
    void chooseLabel(int row, int index); // past the labels: the custom label sheet
    void validateCustomLabel(int row, const QString &label, bool record);
    void togglePrimary(int row);
    // A drop on the table; false when refused.
    bool dropMimeData(const QMimeData *data);
    // The context menu for the selected names: one item per matching
    // contact, or a disabled "No contact found".
    QMenu *contextMenu();

    bool eventFilter(QObject *watched, QEvent *event) override;

    WABKEnterpriseRolesView *rolesView();
    WABKEnterpriseRoles::SaveOutcome lastSave() const { return m_lastSave; }

Q_SIGNALS:
    void customLabelSheetRequested(int row);

private:
    void reloadNames(int selectRow = -1);
    QStringList selectedNames() const;
    void updateRemoveButton();

    WABKRelatedNames m_names;
    WABKEnterpriseRoles m_roles;
    WABKLabelDataSource *m_labelSource = nullptr;
    QTableWidget *m_namesTable = nullptr;
    QLabel *m_hint = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_remove = nullptr;
    bool m_enabled = true;
    QMenu *m_menu = nullptr;
    bool m_filling = false;
    WABKContactDocumentProtocol *m_delegate = nullptr;
    QPointer<QWidget> m_view;
    WABKEnterpriseRolesView *m_rolesView = nullptr;
    QString m_title;
    WABKEnterpriseRoles::SaveOutcome m_lastSave;
};
