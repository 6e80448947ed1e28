#include "WTKTRNavigationBar.h"

#include "WTKBGButtonCell.h"
#include "WTKBarsArtwork.h"

#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace {

QString lookName(WTKTabLook look)
{
    switch (look) {
    case WTKTabLook::Normal:
        return QStringLiteral("Normal");
    case WTKTabLook::Selected:
        return QStringLiteral("Selected");
    case WTKTabLook::SelectedPressed:
        return QStringLiteral("Selected-Pressed");
    case WTKTabLook::Pressed:
        return QStringLiteral("Pressed");
    }
    return {};
}

QString pieceName(const QString &prefix, const QString &piece, WTKTabLook look)
{
    return prefix + QLatin1Char('-') + piece + QLatin1Char('-') + lookName(look) + QStringLiteral(".tiff");
}

} // namespace

QString wtkTRNavigationBarImageName(qint64 mode, WTKTabPiece piece, WTKTabLook look)
{
    const QString right = QStringLiteral("Right"), center = QStringLiteral("Center");
    switch (mode) {
    case 0:
    case 1:
    case 3: {
        // Left edges reuse the right ones; mode 3 has EP bodies on NM edges.
        const QString edges = mode == 0 ? QStringLiteral("TRTab") : QStringLiteral("NMTab");
        if (piece != WTKTabPiece::Center)
            return pieceName(edges, right, look);
        return pieceName(mode == 3 ? QStringLiteral("EPTab") : edges, center, look);
    }
    case 2:
        if (piece == WTKTabPiece::Center)
            return pieceName(QStringLiteral("NMFTab"), center, look);
        if (look == WTKTabLook::SelectedPressed)
            return {};
        return pieceName(QStringLiteral("NMFTab"), piece == WTKTabPiece::Left ? QStringLiteral("Left") : right, look);
    case 4:
        switch (piece) {
        case WTKTabPiece::Right:
            return QStringLiteral("HUDTab-Right-Separator.tiff");
        case WTKTabPiece::Left:
            return QStringLiteral("HUDTab-Left-Separator.tiff");
        case WTKTabPiece::Center:
            return look == WTKTabLook::Normal ? QStringLiteral("HUDTab-Center-Normal.tiff")
                                              : QStringLiteral("HUDTab-Center-Pressed.tiff");
        }
        break;
    default:
        break;
    }
    return {};
}

WTKTRNavigationBarStyle wtkTRNavigationBarStyle(qint64 mode)
{
    WTKTRNavigationBarStyle style;
    switch (mode) {
    case 1:
    case 3:
        style.enhancedZuvirov = true;
        break;
    case 2:
    case 4:
        style.newMetal = true;
        break;
    case 5:
        style.leopardCalendarInterface = true;
        style.verticalOffset = 3;
        style.drawsSeparators = true;
        break;
    case 6:
        style.leopardInterface = true;
        style.verticalOffset = 3;
        style.drawsSeparators = true;
        break;
    default:
        break;
    }
    return style;
}

QColor wtkTRNavigationBarDarkLineColor()
{
    return QColor::fromRgbF(0.435f, 0.486f, 0.545f);
}

QColor wtkTRNavigationBarLightLineColor()
{
    return QColor::fromRgbF(0.702f, 0.761f, 0.808f);
}

QList<WTKBarLine> wtkTRNavigationBarSeparators(const QList<QRect> &buttons, const QList<bool> &clicked,
                                               const QList<bool> &pressed)
{
    QList<WTKBarLine> lines;
    const qsizetype n = std::min({buttons.size(), clicked.size(), pressed.size()});
    // Lines of the button's height, shortened at the bottom (the original
    // drew them upward from y + 2 and y + 1).
    auto line = [](const QRect &button, int x, int shortenedBy, bool dark) {
        return WTKBarLine{QRect(x, button.y(), 1, std::max(button.height() - shortenedBy, 0)), dark};
    };
    for (qsizetype i = 0; i < n; ++i) {
        if (clicked[i] || pressed[i])
            continue;
        const QRect &b = buttons[i];
        if (i < n - 1) {
            if (i > 0)
                lines.append(line(b, b.x(), 2, clicked[i - 1]));
            lines.append(line(b, b.x() + b.width() - 1, 1, true));
        } else {
            const bool dark = i > 0 && (clicked[i - 1] || pressed[i - 1]);
            lines.append(line(b, b.x(), 2, dark));
        }
    }
    return lines;
}

struct WTKTRNavigationBar::Private {
    QList<WTKBGButtonCell *> pulsedCells;
    QTimer pulseTimer;
};

WTKTRNavigationBar::WTKTRNavigationBar(QWidget *parent)
    : WTKNavigationBarBase(parent)
    , d(std::make_unique<Private>())
{
    WTKBarsArtwork::registerImages();
    d->pulseTimer.setInterval(100);
    connect(&d->pulseTimer, &QTimer::timeout, this, &WTKTRNavigationBar::refreshDisplay);
}

WTKTRNavigationBar::~WTKTRNavigationBar() = default;

QImage WTKTRNavigationBar::skinImage(WTKTabPiece piece, WTKTabLook look) const
{
    const QString name = wtkTRNavigationBarImageName(mode(), piece, look);
    return name.isEmpty() ? QImage() : WTKBarsArtwork::toolkitImage(name);
}

void WTKTRNavigationBar::addButtonWithTitle(const QString &title, const QImage &image, QObject *target,
                                            WTKAction action)
{
    auto cell = std::make_unique<WTKBGButtonCell>();
    const WTKTRNavigationBarStyle style = wtkTRNavigationBarStyle(mode());
    cell->setEnhancedZuvirov(style.enhancedZuvirov);
    cell->setNewMetal(style.newMetal);
    cell->setLeopardCalendarInterface(style.leopardCalendarInterface);
    cell->setLeopardInterface(style.leopardInterface);
    cell->setVerticalOffset(style.verticalOffset);
    // The tabs' titles sit in the middle of the bar, whatever its height.
    cell->setCentresTitle(true);
    cell->setRelatedView(this);
    cell->setTitle(title);
    cell->setLocalImage(image);

    using P = WTKTabPiece;
    using L = WTKTabLook;
    if (numberOfButtons() == 0) {
        cell->setLeftPartImage(skinImage(P::Right, L::Normal));
        cell->setLeftPartAlternateImage(skinImage(P::Right, L::Selected));
        cell->setLeftPartAlternatePressedImage(skinImage(P::Right, L::SelectedPressed));
        cell->setLeftPartAlternateGrayPressedImage(skinImage(P::Right, L::Pressed));
        cell->setHasLeftLine(false);
    } else {
        cell->setHasLeftLine(true);
        WTKBGButtonCell *last = buttonCellAtIndex(numberOfButtons() - 1);
        last->setRightPartImage(skinImage(P::Right, L::Normal));
        last->setRightPartAlternateImage(skinImage(P::Right, L::Selected));
        last->setRightPartAlternatePressedImage(skinImage(P::Right, L::SelectedPressed));
        last->setRightPartAlternateGrayPressedImage(skinImage(P::Right, L::Pressed));
        last->setHasRightLine(true);
    }
    cell->setImage(skinImage(P::Center, L::Normal));
    cell->setAlternateImage(skinImage(P::Center, L::Selected));
    cell->setAlternatePressedImage(skinImage(P::Center, L::SelectedPressed));
    cell->setAlternateGrayPressedImage(skinImage(P::Center, L::Pressed));
    cell->setHasRightLine(false);
    appendCell(std::move(cell), target, std::move(action));
}

void WTKTRNavigationBar::highlightButtonAtIndex(qint64 k)
{
    if (k != -1 && !isValidIndex(k))
        return;
    setHighlightedIndex(k);
    const qint64 n = numberOfButtons();
    for (qint64 i = 0; i < n; ++i) {
        WTKBGButtonCell *cell = buttonCellAtIndex(i);
        cell->setLeftPartImage(QImage());
        cell->setLeftPartAlternateImage(i == 0 ? QImage() : skinImage(WTKTabPiece::Left, WTKTabLook::Selected));
        const bool beforeSelected = i == k - 1;
        cell->setRightPartImage(beforeSelected ? QImage() : skinImage(WTKTabPiece::Right, WTKTabLook::Normal));
        cell->setRightPartAlternateImage(beforeSelected ? QImage()
                                                        : skinImage(WTKTabPiece::Right, WTKTabLook::Selected));
        cell->setClicked(i == k);
    }
    if (n > 0) {
        WTKBGButtonCell *last = buttonCellAtIndex(n - 1);
        last->setRightPartImage(QImage());
        last->setRightPartAlternateImage(QImage());
    }
    update();
}

void WTKTRNavigationBar::pressButtonAtIndex(qint64 k)
{
    if (k != -1 && !isValidIndex(k))
        return;
    const qint64 n = numberOfButtons();
    for (qint64 i = 0; i < n; ++i)
        buttonCellAtIndex(i)->setPressed(i == k);
    if (k != -1) {
        using P = WTKTabPiece;
        using L = WTKTabLook;
        const qint64 h = highligthedButtonIndex();
        WTKBGButtonCell *cell = buttonCellAtIndex(k);
        const bool leftEdge = h != k - 1 && k != 0;
        cell->setLeftPartImage(leftEdge ? skinImage(P::Left, L::Normal) : QImage());
        cell->setLeftPartAlternateImage(leftEdge ? skinImage(P::Left, L::Selected) : QImage());
        cell->setLeftPartAlternatePressedImage(leftEdge ? skinImage(P::Left, L::SelectedPressed) : QImage());
        cell->setLeftPartAlternateGrayPressedImage(leftEdge ? skinImage(P::Left, L::Pressed) : QImage());
        if (leftEdge)
            buttonCellAtIndex(k - 1)->setRightPartImage(QImage());
        const bool rightEdge = h != k + 1 && k != n - 1;
        cell->setRightPartImage(rightEdge ? skinImage(P::Right, L::Normal) : QImage());
        cell->setRightPartAlternateImage(rightEdge ? skinImage(P::Right, L::Selected) : QImage());
        cell->setRightPartAlternatePressedImage(rightEdge ? skinImage(P::Right, L::SelectedPressed) : QImage());
        cell->setRightPartAlternateGrayPressedImage(rightEdge ? skinImage(P::Right, L::Pressed) : QImage());
    }
    update();
}

QRect WTKTRNavigationBar::buttonRect(qint64 index) const
{
    return isValidIndex(index) ? fittedButtonRects(0, height())[index] : QRect();
}

QRect WTKTRNavigationBar::rectForSegment(qint64 segment) const
{
    return buttonRect(segment);
}

void WTKTRNavigationBar::startPulsingButtonAtIndex(qint64 index)
{
    WTKBGButtonCell *cell = buttonCellAtIndex(index);
    if (!cell || d->pulsedCells.contains(cell))
        return;
    d->pulsedCells.append(cell);
    cell->setClicked(true);
    cell->setPressed(true);
    if (!d->pulseTimer.isActive())
        d->pulseTimer.start();
}

void WTKTRNavigationBar::stopPulsingButtonAtIndex(qint64 index)
{
    WTKBGButtonCell *cell = buttonCellAtIndex(index);
    if (cell && d->pulsedCells.removeOne(cell)) {
        cell->resetAlphaSelectedMode();
        cell->setClicked(false);
        if (d->pulsedCells.isEmpty())
            d->pulseTimer.stop();
    }
    update();
}

void WTKTRNavigationBar::stopPulsingAllButtons()
{
    for (WTKBGButtonCell *cell : std::as_const(d->pulsedCells))
        cell->resetAlphaSelectedMode();
    d->pulsedCells.clear();
    d->pulseTimer.stop();
    update();
}

bool WTKTRNavigationBar::isPulsing() const
{
    return d->pulseTimer.isActive();
}

void WTKTRNavigationBar::refreshDisplay()
{
    for (WTKBGButtonCell *cell : std::as_const(d->pulsedCells))
        cell->decreaseAlphaSelectedMode();
    repaint();
}

void WTKTRNavigationBar::buttonsWillBeRemoved()
{
    // The cells go away: no tick may reach them, and no timer is left
    // running over an empty list.
    d->pulsedCells.clear();
    d->pulseTimer.stop();
}

void WTKTRNavigationBar::draw(QPainter &painter, bool windowLooksActive) const
{
    const qint64 n = numberOfButtons();
    if (n == 0)
        return;
    wtkDrawImage(painter, skinImage(WTKTabPiece::Center, WTKTabLook::Normal), QRectF(rect()));
    const WTKCellDrawContext context = drawContext(windowLooksActive);
    const QList<QRect> rects = fittedButtonRects(0, height());
    QList<bool> clicked, pressed;
    for (qint64 i = 0; i < n; ++i) {
        const WTKBGButtonCell *cell = buttonCellAtIndex(i);
        cell->draw(painter, QRectF(rects[i]), context);
        clicked.append(cell->clicked());
        pressed.append(cell->pressed());
    }
    if (!wtkTRNavigationBarStyle(mode()).drawsSeparators)
        return;
    for (const WTKBarLine &line : wtkTRNavigationBarSeparators(rects, clicked, pressed))
        painter.fillRect(line.rect, line.dark ? wtkTRNavigationBarDarkLineColor() : wtkTRNavigationBarLightLineColor());
}
