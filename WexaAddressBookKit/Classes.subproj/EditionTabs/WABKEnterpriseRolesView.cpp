#include "WABKEnterpriseRolesView.h"

#include "WABKEditionTabArtwork.h"
#include "WABKMessageTableView.h"
#include "WABKStrings.h"

#include "WCKLocalizedPropertyOrLabel.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <functional>

namespace {

const QString kCustom = QStringLiteral("custom");

// A role pop-up whose items are made anew as it opens: the roles in use in
// its group may have changed since (another card saved one).
class RoleComboBox : public QComboBox
{
public:
    std::function<void()> willPopUp;

    void showPopup() override
    {
        if (willPopUp)
            willPopUp();
        QComboBox::showPopup();
    }
};

} // namespace

WABKEnterpriseRolesView::WABKEnterpriseRolesView(WABKEnterpriseRoles *roles, QWidget *parent)
    : QWidget(parent)
    , m_roles(roles)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_table = new WABKMessageTableView(this);
    m_model = new QStandardItemModel(0, 3, this);
    m_model->setHorizontalHeaderLabels({WABKLocalized(QStringLiteral("Enterprises")),
                                        WABKLocalized(QStringLiteral("Member")), WABKLocalized(QStringLiteral("Role"))});
    m_table->setModel(m_model);
    m_table->setMessageString(WABKLocalized(QStringLiteral("No Enterprise Group")));
    m_table->verticalHeader()->hide();
    // The three columns stand apart by vertical lines.
    m_table->setVerticalSeparatorEnabled(true);
    // Rows of 17 points, their texts and pop-ups in the small font of 11.
    m_table->verticalHeader()->setMinimumSectionSize(17);
    m_table->verticalHeader()->setDefaultSectionSize(17);
    QFont small = m_table->font();
    small.setPixelSize(11);
    m_table->setFont(small);
    // The names take the room left by the fixed Member and Role columns.
    m_table->horizontalHeader()->setStretchLastSection(false);
    m_table->horizontalHeader()->setSectionResizeMode(EnterprisesColumn, QHeaderView::Stretch);
    m_table->setColumnWidth(RelatedToColumn, 60);
    m_table->setColumnWidth(RoleColumn, 150);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(m_table);
    connect(m_model, &QStandardItemModel::itemChanged, this, [this](QStandardItem *item) {
        if (!m_filling && item->column() == RelatedToColumn)
            setMember(item->row(), item->checkState() == Qt::Checked);
    });
}

QComboBox *WABKEnterpriseRolesView::roleComboAt(int row) const
{
    return qobject_cast<QComboBox *>(m_table->indexWidget(m_model->index(row, RoleColumn)));
}

void WABKEnterpriseRolesView::reload()
{
    m_filling = true;
    m_model->removeRows(0, m_model->rowCount());
    const QIcon icon = wabkEditionTabIcon(QStringLiteral("groups"));
    for (int row = 0; row < m_roles->rowCount(); ++row) {
        auto *name = new QStandardItem(icon, m_roles->groupName(row));
        auto *member = new QStandardItem;
        member->setCheckable(true);
        member->setCheckState(m_roles->entry(row).isMember ? Qt::Checked : Qt::Unchecked);
        m_model->appendRow({name, member, new QStandardItem});
        auto *combo = new RoleComboBox;
        combo->setFrame(false);
        combo->setFont(m_table->font());
        combo->setMaximumHeight(m_table->verticalHeader()->defaultSectionSize());
        m_table->setIndexWidget(m_model->index(row, RoleColumn), combo);
        fillRoleCombo(row);
        const auto rowOf = [this, combo] {
            for (int r = 0; r < m_model->rowCount(); ++r)
                if (roleComboAt(r) == combo)
                    return r;
            return -1;
        };
        combo->willPopUp = [this, rowOf] { fillRoleCombo(rowOf()); };
        connect(combo, &QComboBox::activated, this, [this, rowOf](int index) { chooseRoleItem(rowOf(), index); });
    }
    m_filling = false;
}

void WABKEnterpriseRolesView::fillRoleCombo(int row)
{
    QComboBox *combo = roleComboAt(row);
    if (!combo)
        return;
    const QSignalBlocker quiet(combo);
    combo->clear();
    combo->addItem(WABKLocalized(QStringLiteral("None")));
    const QStringList labels = m_roles->roleMenuLabels(row);
    for (const QString &label : labels)
        combo->addItem(WCKLocalizedPropertyOrLabel(label), label);
    combo->insertSeparator(combo->count());
    combo->addItem(WABKLocalized(QStringLiteral("Custom...")), kCustom);
    const auto role = m_roles->entry(row).role;
    combo->setCurrentIndex(role ? combo->findData(*role) : 0);
    combo->setEnabled(m_roles->roleEnabled(row));
}

void WABKEnterpriseRolesView::setMember(int row, bool member)
{
    if (!m_roles->setMember(row, member))
        return;
    m_filling = true;
    if (QStandardItem *item = m_model->item(row, RelatedToColumn))
        item->setCheckState(member ? Qt::Checked : Qt::Unchecked);
    m_filling = false;
    fillRoleCombo(row);
    Q_EMIT edited();
}

void WABKEnterpriseRolesView::chooseRoleItem(int row, int index)
{
    QComboBox *combo = roleComboAt(row);
    if (!combo || index < 0 || index >= combo->count())
        return;
    const QVariant data = combo->itemData(index);
    if (data.toString() == kCustom) {
        fillRoleCombo(row); // the shown role stays until the sheet says otherwise
        openCustomRoleSheet(row);
        return;
    }
    if (m_roles->setRole(row, data.toString()))
        Q_EMIT edited();
    fillRoleCombo(row);
}

void WABKEnterpriseRolesView::openCustomRoleSheet(int row)
{
    Q_EMIT customRoleSheetRequested(row);
    if (!isVisible())
        return; // offscreen hosts answer through validateCustomRole
    QDialog sheet(window());
    sheet.setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(&sheet);
    layout->addWidget(new QLabel(WABKLocalized(QStringLiteral("Custom role:"))));
    auto *field = new QLineEdit;
    layout->addWidget(field);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QPushButton *ok = buttons->button(QDialogButtonBox::Ok);
    ok->setEnabled(false);
    connect(field, &QLineEdit::textChanged, ok, [ok](const QString &t) { ok->setEnabled(!t.trimmed().isEmpty()); });
    connect(buttons, &QDialogButtonBox::accepted, &sheet, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &sheet, &QDialog::reject);
    layout->addWidget(buttons);
    if (sheet.exec() == QDialog::Accepted)
        validateCustomRole(row, field->text());
}

bool WABKEnterpriseRolesView::validateCustomRole(int row, const QString &text)
{
    if (!m_roles->setCustomRole(row, text))
        return false;
    fillRoleCombo(row);
    Q_EMIT edited();
    return true;
}
