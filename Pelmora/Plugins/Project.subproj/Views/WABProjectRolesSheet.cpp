#include "WABProjectRolesSheet.h"

#include "WABProjectRolesSession.h"

#include "WABProjectLabels.h"
#include "WABProjectPersonRole.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// A role's name cannot be committed empty: the field keeps the focus.
class RoleNameDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        auto *field = qobject_cast<QLineEdit *>(editor);
        if (field && !WABProjectRolesSession::isValidName(field->text()))
            return;
        QStyledItemDelegate::setModelData(editor, model, index);
    }
    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *field = qobject_cast<QLineEdit *>(object);
        if (field && field->text().isEmpty()
            && (event->type() == QEvent::FocusOut
                || (event->type() == QEvent::KeyPress
                    && (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return
                        || static_cast<QKeyEvent *>(event)->key() == Qt::Key_Enter
                        || static_cast<QKeyEvent *>(event)->key() == Qt::Key_Tab)))) {
            field->setFocus();
            return true;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }
};

} // namespace

WABProjectRolesSheet::WABProjectRolesSheet(WABProjectLocalModel *model, QWidget *parent, Style style)
    : QDialog(parent)
    , m_session(std::make_unique<WABProjectRolesSession>(model))
{
    setWindowTitle(WABProjectLocalizedString(QStringLiteral("Edit Roles")));
    setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(this);
    m_rows = new QStandardItemModel(this);
    m_table = new QTableView(this);
    m_table->setModel(m_rows);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->horizontalHeader()->hide();
    m_table->verticalHeader()->hide();
    m_table->setItemDelegate(new RoleNameDelegate(m_table));
    layout->addWidget(m_table, 1);
    auto *buttons = new QHBoxLayout;
    auto *add = new QPushButton(WABProjectLocalizedString(QStringLiteral("Add")), this);
    m_defaults = new QPushButton(WABProjectLocalizedString(QStringLiteral("Add Default Roles")), this);
    buttons->addWidget(add);
    buttons->addWidget(m_defaults);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_cancel = box->button(QDialogButtonBox::Cancel);
    layout->addWidget(box);
    if (style == Style::ProjectEditor) {
        m_defaults->hide();
        m_cancel->hide();
    }
    connect(add, &QPushButton::clicked, this, &WABProjectRolesSheet::addRoleButtonActivated);
    connect(m_defaults, &QPushButton::clicked, this, &WABProjectRolesSheet::addDefaultRolesButtonActivated);
    connect(box, &QDialogButtonBox::accepted, this, &WABProjectRolesSheet::accept);
    connect(box, &QDialogButtonBox::rejected, this, &WABProjectRolesSheet::reject);
    connect(m_rows, &QStandardItemModel::itemChanged, this, [this](QStandardItem *item) {
        if (m_reloading)
            return;
        auto *role = qobject_cast<WABProjectPersonRole *>(item->data(Qt::UserRole).value<QObject *>());
        if (!m_session->renameRole(role, item->text()))
            item->setText(role ? role->summary() : QString());
    });
    reloadTable();
}

WABProjectRolesSheet::~WABProjectRolesSheet() = default;

void WABProjectRolesSheet::reloadTable()
{
    m_reloading = true;
    m_rows->clear();
    for (WABProjectPersonRole *role : m_session->roles()) {
        auto *item = new QStandardItem(role->summary());
        item->setData(QVariant::fromValue<QObject *>(role), Qt::UserRole);
        m_rows->appendRow(item);
    }
    m_reloading = false;
}

void WABProjectRolesSheet::addRoleButtonActivated()
{
    WABProjectPersonRole *role = m_session->addRole();
    reloadTable();
    for (int row = 0; row < m_rows->rowCount(); ++row) {
        if (m_rows->item(row)->data(Qt::UserRole).value<QObject *>() == role) {
            m_table->setCurrentIndex(m_rows->index(row, 0));
            m_table->edit(m_rows->index(row, 0));
        }
    }
}

void WABProjectRolesSheet::addDefaultRolesButtonActivated()
{
    m_session->addDefaultRoles();
    reloadTable();
}

void WABProjectRolesSheet::accept()
{
    if (!m_session->commit())
        return;
    QDialog::accept();
}

void WABProjectRolesSheet::reject()
{
    m_session->discard();
    QDialog::reject();
}
