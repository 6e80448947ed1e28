#pragma once

#include <QStyledItemDelegate>

// Draws the cells of the task table: the status box in the colour of the
// task's label, the title struck through when the preferences say so, the
// priority as stars, the dates as the list writes them, the category's
// name and a dot of its colour on the type image.
class WABTaskRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // The list's columns, in order.
    static QStringList columns();

    // The columns by identifier (TASK_*), in model order; the list's
    // unless given.
    explicit WABTaskRowDelegate(QObject *parent = nullptr, QStringList columns = {});
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QStringList m_columns;
};
