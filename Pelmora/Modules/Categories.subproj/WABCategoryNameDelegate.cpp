#include "WABCategoryNameDelegate.h"

#include <QComboBox>

WABCategoryNameDelegate::WABCategoryNameDelegate(std::function<QStringList()> names, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_names(std::move(names))
{ }

QWidget *WABCategoryNameDelegate::createEditor(
    QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("categoryNameEditor"));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setFrame(false);
    if (m_names)
        box->addItems(m_names());
    return box;
}

void WABCategoryNameDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *box = qobject_cast<QComboBox *>(editor))
        box->setEditText(index.data(Qt::EditRole).toString());
}

void WABCategoryNameDelegate::setModelData(
    QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *box = qobject_cast<QComboBox *>(editor))
        model->setData(index, box->currentText(), Qt::EditRole);
}
