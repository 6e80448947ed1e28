#include "WABKEnterpriseRolesView.h"

#include "WABKMessageTableView.h"
#include "WABKStrings.h"
#include "WABSourceListDelegate.h"

#include "WCKLocalizedPropertyOrLabel.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QPixmap>
#include <QVBoxLayout>

#include <functional>

namespace {

// "Custom..." is told apart by a role of its own: its label data could be
// taken by a custom role of the same text.
constexpr int kCustomItemRole = Qt::UserRole + 1;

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
    // The picture the contacts module's outline gives enterprise groups.
    const QIcon icon(QPixmap::fromImage(WABSourceListDelegate::iconImage(QStringLiteral("EnterGroup16"), QColor())));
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
    combo->addItem(WABKLocalized(QStringLiteral("Custom...")));
    combo->setItemData(combo->count() - 1, true, kCustomItemRole);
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
    if (combo->itemData(index, kCustomItemRole).toBool()) {
        fillRoleCombo(row); // the shown role stays until the sheet says otherwise
        openCustomRoleSheet(row);
        return;
    }
    if (m_roles->setRole(row, data.toString()))
        Q_EMIT edited();
    fillRoleCombo(row);
}

void WABKEnterpriseRolesView::buildCustomRoleSheet()
{
    // A child of the view: it goes with the page, and its modality covers
    // whichever window the page is shown in at the time.
    m_sheet = new QDialog(this);
    m_sheet->setWindowTitle(WABKLocalized(QStringLiteral("Custom Role")));
    m_sheet->setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(m_sheet);
    layout->addWidget(new QLabel(WABKLocalized(QStringLiteral("Enter a custom role:")), m_sheet));
    m_sheetField = new QLineEdit(m_sheet);
    layout->addWidget(m_sheetField);
    auto *buttons = new QHBoxLayout;
    auto *cancel = new QPushButton(WABKLocalized(QStringLiteral("Cancel")), m_sheet);
    auto *ok = new QPushButton(WABKLocalized(QStringLiteral("OK")), m_sheet);
    ok->setDefault(true);
    ok->setEnabled(false);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    connect(m_sheetField, &QLineEdit::textChanged, ok, [ok](const QString &t) { ok->setEnabled(!t.trimmed().isEmpty()); });
    connect(cancel, &QPushButton::clicked, m_sheet, &QDialog::reject);
    connect(ok, &QPushButton::clicked, m_sheet, [this] {
        const QString text = m_sheetField->text();
        m_sheet->accept();
        validateCustomRole(rowOfGroup(m_sheetGroup), text);
    });
}

int WABKEnterpriseRolesView::rowOfGroup(const QString &uid) const
{
    for (int row = 0; row < m_roles->rowCount(); ++row)
        if (m_roles->groupUid(row) == uid)
            return row;
    return -1;
}

void WABKEnterpriseRolesView::openCustomRoleSheet(int row)
{
    const QString uid = m_roles->groupUid(row);
    if (uid.isEmpty())
        return;
    if (!m_sheet)
        buildCustomRoleSheet();
    m_sheetGroup = uid;
    m_sheetField->clear(); // also turns OK off until a role is typed
    Q_EMIT customRoleSheetRequested(row);
    m_sheet->open();
    m_sheetField->setFocus();
}

bool WABKEnterpriseRolesView::validateCustomRole(int row, const QString &text)
{
    if (!m_roles->setCustomRole(row, text))
        return false;
    fillRoleCombo(row);
    Q_EMIT edited();
    return true;
}
