#pragma once

#include <QColor>
#include <QImage>
#include <QStyledItemDelegate>
#include "platform/ui/Painting.h"

// The two-line cell of the merge-key list: the key as title, its
// description as a smaller subtitle below. A row of any height other than
// 32 points is drawn as plain text. Optional images at both ends.
class WABMergeKeyTextCell : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 32;
    // The role that holds the subtitle.
    static constexpr int SubtitleRole = Qt::UserRole + 40;

    explicit WABMergeKeyTextCell(QObject *parent = nullptr);

    // Kept at 24 x 24 points, aspect ratio kept.
    void setImage(const QImage &image);
    QImage image() const { return m_image; }
    void setStatusImage(const QImage &image) { m_statusImage = image; }
    QImage statusImage() const { return m_statusImage; }
    void setSubTitleColor(const QColor &colour) { m_subTitleColor = colour; }
    QColor subTitleColor() const { return m_subTitleColor; }

    // The title's and subtitle's colours: white on the highlight of a list
    // that has the focus of the active window, black on any other highlight,
    // black and the subtitle colour (grey when none) on a plain row.
    struct TextColours
    {
        QColor title;
        QColor subtitle;
    };
    static TextColours textColours(bool highlighted, bool listHasKeyFocus, const QColor &subTitleColour);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QImage m_image;
    QImage m_statusImage;
    QColor m_subTitleColor = platform::namedGray();
};
