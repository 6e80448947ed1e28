#pragma once

#include <QStyledItemDelegate>

#include <functional>

// The cells of the shared events table: an occurrence's title carries
// the list's action button at its right end (a press on it opens the
// series, see WABSourceButtons); the title makes room for it.
class WABHalvernTitleCell : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // `carriesButton` tells the cells that carry the button (the title of an
    // occurrence); the others are drawn as the base draws them.
    WABHalvernTitleCell(std::function<bool(const QModelIndex &cell)> carriesButton, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    std::function<bool(const QModelIndex &cell)> m_carriesButton;
};
