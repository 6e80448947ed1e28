// Draws the background views, the star view, the sliders, the rating cell
// and the generated check boxes and dots in each of their modes and states,
// saves the pictures to the gallery folder and checks the pixels that show
// the state.

#include "GalleryHelper.h"
#include "ViewTestSupport.h"

#include "WTKBorderView.h"
#include "WTKImage.h"
#include "WTKLevelSlider.h"
#include "WTKMultiEditableImageCell.h"
#include "WTKStarSlider.h"
#include "WTKStarView.h"

namespace {

// A picture drawn by the function on the window colour.
template <typename Draw>
QImage onCanvas(QSize size, Draw draw)
{
    QImage image = galleryCanvas(size);
    QPainter painter(&image);
    draw(painter);
    return image;
}

// The widget painted over the window colour.
QImage widgetOnCanvas(QWidget &widget)
{
    QImage image = galleryCanvas(widget.size());
    QPainter painter(&image);
    widget.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The images stacked in rows of the given length.
QImage sheet(const QList<QImage> &images, int perRow)
{
    QList<QImage> rows;
    for (int i = 0; i < images.size(); i += perRow)
        rows.append(galleryRow(images.mid(i, perRow)));
    int width = 0, height = 0;
    for (const QImage &row : rows) {
        width = std::max(width, row.width());
        height += row.height();
    }
    QImage result = galleryCanvas(QSize(width, height));
    QPainter painter(&result);
    int y = 0;
    for (const QImage &row : rows) {
        painter.drawImage(0, y, row);
        y += row.height();
    }
    return result;
}

} // namespace

TEST(ViewsGallery, BorderModes)
{
    QList<QImage> modes;
    for (int mode = 0; mode <= 24; ++mode) {
        WTKBorderStyle style;
        style.mode = mode;
        style.backgroundColor = QColor(70, 110, 170);
        style.otherBackgroundColor = QColor(200, 220, 245);
        modes.append(onCanvas(QSize(90, 40), [&](QPainter &p) {
            wtkDrawBorder(p, style, QRectF(0, 0, 90, 40), QRectF(0, 0, 90, 40));
        }));
    }
    // Modes that paint differ from the plain canvas; the retired ones do not.
    for (int mode = 0; mode <= 24; ++mode) {
        const bool retired = mode == 5 || mode == 7;
        EXPECT_EQ(modes.at(mode) == galleryCanvas(QSize(90, 40)), retired) << mode;
    }
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("views-border-modes"), sheet(modes, 5)));
}

TEST(ViewsGallery, StarViews)
{
    QList<QImage> states;
    QList<QColor> lastSlot;
    for (bool square : {false, true}) {
        for (int level : {0, 1, 3, 5}) {
            WTKStarView view;
            if (square)
                view.setSquareMode(true);
            view.resize(view.sizeHint());
            view.setNumberOfStars(level);
            states.append(widgetOnCanvas(view));
            const qreal x = wtkStarViewSlotX(4, view.imageWidth(), view.delta()) + view.imageWidth() / 2.0;
            lastSlot.append(pixelAt(states.last(), int(x), 10));
        }
    }
    // The fifth slot is filled only at level 5: a grey star, a red square.
    EXPECT_NE(lastSlot.at(3), lastSlot.at(2));
    EXPECT_GT(lastSlot.at(7).red(), lastSlot.at(7).green() + 80);
    EXPECT_EQ(lastSlot.at(4), lastSlot.at(5));
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("views-star-view"), sheet(states, 4)));
}

TEST(ViewsGallery, Sliders)
{
    QList<QImage> states;
    for (int value = 0; value <= 5; ++value) {
        WTKLevelSlider level;
        level.setBordered(value % 2 == 1);
        level.resize(85, 20);
        level.setValue(value);
        states.append(widgetOnCanvas(level));
    }
    // Level 5: the last square is red.
    const QColor last = pixelAt(states.at(5), 10 + 4 * 13 + 5, 10);
    EXPECT_GT(last.red(), last.green() + 80);
    for (int value = 0; value <= 5; ++value) {
        WTKStarSlider star;
        star.setBordered(value % 2 == 1);
        star.resize(85, 20);
        star.setValue(value);
        if (value == 4)
            star.setEnabled(false);
        states.append(widgetOnCanvas(star));
    }
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("views-sliders"), sheet(states, 6)));
}

TEST(ViewsGallery, RatingCells)
{
    QList<QImage> states;
    auto draw = [&](void (WTKMultiEditableImageCell::*mode)(), int value, bool withColor, bool selected) {
        WTKMultiEditableImageCell cell;
        (cell.*mode)();
        cell.setPriorityMode(value);
        cell.setWithColor(withColor);
        cell.setIsSelected(selected);
        states.append(onCanvas(QSize(100, 20), [&](QPainter &p) {
            if (selected)
                p.fillRect(QRect(0, 0, 100, 20), QColor(180, 200, 230));
            cell.draw(p, QRectF(0, 0, 100, 20), false);
        }));
    };
    for (int value : {0, 2, 5}) {
        draw(&WTKMultiEditableImageCell::setLargeSquareMode, value, true, false);
        draw(&WTKMultiEditableImageCell::setSmallSquareMode, value, value != 2, false);
        draw(&WTKMultiEditableImageCell::setStarMode, value, false, false);
        draw(&WTKMultiEditableImageCell::setStarMode, value, false, true);
    }
    // Rating 2 in large coloured squares: green first step, clear third.
    const QColor first = pixelAt(states.at(4), 11 + 7, 10);
    EXPECT_GT(first.green(), first.red() + 40);
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("views-rating-cell"), sheet(states, 4)));
}

TEST(ViewsGallery, CheckBoxesAndDots)
{
    QList<QImage> boxes;
    const QList<QColor> colors{QColor(), QColor(70, 130, 220), QColor(250, 240, 120), QColor(60, 60, 60)};
    for (const QColor &color : colors) {
        for (bool small : {false, true}) {
            const auto make = [&](bool status, bool pressed) {
                QList<QImage> kinds = small ? QList<QImage>{WTKImage::semptyImageWithColor(color, status, pressed),
                                                            WTKImage::scheckedImageWithColor(color, status, pressed),
                                                            WTKImage::smixedImageWithColor(color, status, pressed)}
                                            : QList<QImage>{WTKImage::emptyImageWithColor(color, status, pressed),
                                                            WTKImage::checkedImageWithColor(color, status, pressed),
                                                            WTKImage::mixedImageWithColor(color, status, pressed)};
                for (QImage &image : kinds)
                    image = image.scaled(image.size() * 3, Qt::KeepAspectRatio, Qt::FastTransformation);
                boxes.append(kinds);
            };
            make(true, false);
            make(false, false);
            make(true, true);
        }
    }
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("views-check-boxes"), sheet(boxes, 9)));

    QList<QImage> dots;
    dots.append(WTKImage::largeImageWithColor(QColor()));
    dots.append(WTKImage::largeImageWithColor(Qt::red));
    dots.append(WTKImage::largeImageWithColors({Qt::green}));
    dots.append(WTKImage::largeImageWithColors({Qt::red, Qt::blue}));
    dots.append(WTKImage::largeImageWithColors({Qt::red, Qt::green, Qt::yellow, Qt::blue}));
    for (QImage &dot : dots)
        dot = dot.scaled(dot.size() * 4, Qt::KeepAspectRatio, Qt::FastTransformation);
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("views-colour-dots"), galleryRow(dots)));
}
