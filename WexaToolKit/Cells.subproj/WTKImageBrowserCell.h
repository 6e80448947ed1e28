#pragma once

#include <QRect>
#include <QStyledItemDelegate>

// Where the parts of an item go in its cell of a picture grid: the picture
// at the top, centred, the title under it and the subtitle (when there is
// one) under the title.
struct WTKImageBrowserCellLayout
{
    QRect picture;
    QRect title;
    QRect subtitle; // empty without a subtitle
};
WTKImageBrowserCellLayout wtkImageBrowserCellLayout(const QRect &cell, int pictureSide, bool hasSubtitle);

// An item of a picture grid on its dark ground (the template browsers): the
// picture, the title in the bold details font of 10 points and the subtitle
// (SubtitleRole) in the details font of 10 points, both white with the
// toolkit's text shadow. A selected item has a white ground behind its
// picture and its title in black on white.
class WTKImageBrowserCell : public QStyledItemDelegate
{
    Q_OBJECT
public:
    enum Role { SubtitleRole = Qt::UserRole + 70 };
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
