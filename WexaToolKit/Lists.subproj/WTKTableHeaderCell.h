#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

class QPainter;
class QWidget;

// The header styles of the toolkit's list headers.
enum WTKTableHeaderStyle : qint64 {
    WTKTableHeaderStyleNone = 0,
    WTKTableHeaderStyleTopLine = 1,
    WTKTableHeaderStyleGray = 2,
    WTKTableHeaderStyleLightGray = 3,
    WTKTableHeaderStyleDarkGray = 4,
    WTKTableHeaderStyleHUD = 5,
    WTKTableHeaderStyleNoSeparator = 6,
};

// A column header drawn in one of seven looks: the plain header, the plain
// header with a dark top line, a flat light band, grey and dark-grey
// gradients that turn bluish on the sorted column, a neutral gradient without
// separators, and the dark HUD strip. The gradient and HUD styles draw the
// title themselves with a one-point emboss; the gradient styles draw their
// own sort indicator.
class WTKTableHeaderCell
{
public:
    // Sort directions given by the client (wtkOtherSortDirection) or seen
    // while drawing (wtkInternalDirection).
    static constexpr qint64 SortUnset = 0, SortNone = 1, SortAscending = 2, SortDescending = 3;

    // What the view drawing the cell tells it.
    struct DrawContext
    {
        QWidget *view = nullptr;          // for the platform style; may be null
        bool inTableHeaderView = false;   // drawn by a list's header view
        bool isLastColumn = false;        // the last entry of the list's columns
        // The header's own sort indicator for this column in this pass:
        // ascending or not, with its priority (0 = primary sort).
        std::optional<bool> sortAscending;
        qint64 sortPriority = 0;
        bool pressed = false;
    };

    WTKTableHeaderCell();
    explicit WTKTableHeaderCell(const QString &title);
    virtual ~WTKTableHeaderCell();

    // A copy with the style and client sort direction; the image is cleared.
    std::unique_ptr<WTKTableHeaderCell> copy() const;

    // Archived values: "WTKTableHeaderStyle" and "WTKTableHeaderOtherSortDirection".
    void encodeWithCoder(QVariantMap &archive) const;
    void initWithCoder(const QVariantMap &archive);

    QString title() const;
    void setTitle(const QString &title);
    // Sets the title and keeps the header image.
    void setStringValue(const QString &title);
    Qt::Alignment alignment() const;
    void setAlignment(Qt::Alignment alignment);
    // 1 on, 0 off (the "on" look is the pressed or highlighted column).
    int state() const;
    void setState(int state);
    QImage headerImage() const;
    void setHeaderImage(const QImage &image);
    // An image file shown instead of the title (nothing changes for a file
    // that is not a readable image).
    void setHeaderImageWithPath(const QString &path);

    qint64 headerStyle() const;
    void setHeaderStyle(int style);
    void setWithTopLine(bool on);
    void setGray(bool on);
    void setLightGray(bool on);
    void setDarkGray(bool on);
    void setHUDMode(bool on);

    void setSelected(bool selected);
    void setAsAscending();
    void setAsDescending();
    qint64 wtkOtherSortDirection() const;
    qint64 wtkPriority() const;
    qint64 wtkInternalDirection() const;

    // Called by the platform drawing when it draws a sort indicator.
    void drawSortIndicatorWithFrame(bool ascending, qint64 priority);

    void drawWithFrame(QPainter &painter, const QRectF &frame, const DrawContext &context);
    void _wtkDrawTextInFrame(QPainter &painter, const QRectF &frame);

    // The colours of one gradient style, for drawing and for tests.
    struct Colors
    {
        QColor fillStart, fillEnd;
        // A flat edge has start == end; an invalid start draws nothing.
        QColor leftStart, leftEnd;
        QColor rightStart, rightEnd;
        QColor bottom;
    };
    static Colors gradientColors(qint64 style, bool on, bool sorted);
    // Whether the gradient styles show the column as the primary sort.
    bool isSortedForDrawing() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// The dark strip of HUD headers, shared with the HUD section buttons: the
// stretched background and the right end piece.
const QImage &WTKHUDHeaderBackgroundImage();
const QImage &WTKHUDHeaderRightImage();
// The sort indicators of the gradient styles (our own artwork).
const QImage &WTKAscendingSortIndicatorImage();
const QImage &WTKDescendingSortIndicatorImage();
// The header look of the platform's style: background, title, image and
// sort arrow.
void WTKDrawPlatformHeader(QPainter &painter, const QRectF &frame, QWidget *view, const QString &title,
                           Qt::Alignment alignment, const QImage &image, std::optional<bool> sortAscending,
                           bool pressed);
// The platform's dark grey of one-point lines.
QColor WTKPlatformDarkGrayColor();
