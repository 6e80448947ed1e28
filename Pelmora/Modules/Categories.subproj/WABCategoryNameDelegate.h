#pragma once

#include <QStyledItemDelegate>

#include <functional>

// Edits a category's name in place in an editable combo box whose choices
// are the names of the categories stored when editing starts, so a name
// can be picked as well as typed.
class WABCategoryNameDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit WABCategoryNameDelegate(std::function<QStringList()> names, QObject *parent = nullptr);

    QWidget *createEditor(
        QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    std::function<QStringList()> m_names;
};
