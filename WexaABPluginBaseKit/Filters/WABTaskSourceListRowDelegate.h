#pragma once

#include "WABTaskSourceRows.h"

#include <QImage>
#include <QStyledItemDelegate>

#include <functional>

// Draws the rows of the task and event source lists: the section headings by
// their order, the row images, the badges. Each module gives its own images
// (label dots in the category's colour over its own leaf).
class WABTaskSourceListRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using RowImages = std::function<QImage(WABTaskSourceRows::RowImage image, const QString &reference)>;

    explicit WABTaskSourceListRowDelegate(RowImages images, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    RowImages m_images;
};
