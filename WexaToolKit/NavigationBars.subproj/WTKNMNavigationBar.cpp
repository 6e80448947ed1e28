#include "WTKNMNavigationBar.h"

#include <cmath>

#include "WTKBGButtonCell.h"
#include "WTKBarsArtwork.h"

#include <QPainter>

namespace {

// The tabs stand on the two rows of the base line and are 19 points tall.
constexpr int kBaseLineRows = 2;
constexpr int kTabHeight = 19;

// Composites an edge piece whose bottom sits on the base line, its left
// edge at x.
void drawEdgePiece(QPainter &painter, const QImage &image, int x, int barHeight)
{
    wtkDrawImageAt(painter, image, QPointF(x, barHeight - kBaseLineRows - image.height()));
}

} // namespace

QList<WTKBaseLineRun> wtkNMNavigationBarBaseLine(int width, int height, int selectionX, int selectionWidth,
                                                 bool windowLooksActive)
{
    const int lower = height - 1, upper = height - 2;
    QList<WTKBaseLineRun> runs;
    if (!windowLooksActive) {
        runs.append({QRect(0, lower, width, 1), 0.9});
        runs.append({QRect(0, upper, width, 1), 0.5}); // the system grey
        return runs;
    }
    const int x = selectionX, end = selectionX + selectionWidth;
    if (width > end) {
        runs.append({QRect(end - 2, lower, width + 2 - end, 1), 0.864});
        runs.append({QRect(end - 2, upper, 1, 1), 0.864});
    }
    if (x > 0) {
        runs.append({QRect(0, lower, x, 1), 0.864});
        runs.append({QRect(x - 1, upper, 1, 1), 0.864});
    }
    if (width > end)
        runs.append({QRect(end - 1, upper, width + 1 - end, 1), 0.447});
    if (x > 0)
        runs.append({QRect(0, upper, x - 1, 1), 0.447});
    return runs;
}

WTKNMNavigationBar::WTKNMNavigationBar(QWidget *parent)
    : WTKNavigationBarBase(parent)
{
    WTKBarsArtwork::registerImages();
}

WTKNMNavigationBar::~WTKNMNavigationBar() = default;

void WTKNMNavigationBar::addButtonWithTitle(const QString &title, const QImage &image, QObject *target,
                                            WTKAction action)
{
    addButtonWithTitle(title, QStringLiteral(""), image, target, std::move(action));
}

void WTKNMNavigationBar::addButtonWithTitle(const QString &title, const QString &shortTitle, const QImage &image,
                                            QObject *target, WTKAction action)
{
    auto cell = std::make_unique<WTKBGButtonCell>();
    // The title sits in the middle of the tab (an offset of 0 put its top
    // above the tab and cut it off).
    cell->setVerticalOffset(qint64(std::floor((kTabHeight - 8) / 2.0)));
    cell->setNewMetal(true);
    cell->setTitle(title);
    cell->setShortTitle(shortTitle);
    cell->setLocalImage(image);
    appendCell(std::move(cell), target, std::move(action));
}

void WTKNMNavigationBar::highlightButtonAtIndex(qint64 k)
{
    if (k != -1 && !isValidIndex(k))
        return;
    for (qint64 i = 0; i < numberOfButtons(); ++i)
        buttonCellAtIndex(i)->setClicked(i == k);
    setHighlightedIndex(k);
    m_pressedIndex = -1;
    update();
}

void WTKNMNavigationBar::pressButtonAtIndex(qint64 k)
{
    if (k != -1 && !isValidIndex(k))
        return;
    for (qint64 i = 0; i < numberOfButtons(); ++i)
        buttonCellAtIndex(i)->setPressed(i == k);
    if (k != -1)
        m_pressedIndex = k;
    update();
}

QRect WTKNMNavigationBar::buttonRect(qint64 index) const
{
    const QList<QRect> rects = fittedButtonRects(height() - kBaseLineRows - kTabHeight, kTabHeight);
    return isValidIndex(index) ? rects[index] : QRect();
}

void WTKNMNavigationBar::draw(QPainter &painter, bool active) const
{
    const int w = width(), h = height();
    painter.fillRect(rect(), QColor::fromRgbF(0.647f, 0.647f, 0.647f));
    const qint64 n = numberOfButtons();
    QRect selection(0, 0, 0, 0);
    if (n > 0) {
        const int top = h - kBaseLineRows - kTabHeight;
        const QList<QRect> rects = fittedButtonRects(top, kTabHeight);
        wtkDrawImage(painter, wtkSkin("NMFTab-Center-Normal.tiff"), QRectF(0, top, w, kTabHeight));
        if (active) {
            const QImage separator = wtkSkin("NMFTab-Right-Normal.tiff");
            for (qint64 i = 0; i + 1 < n; ++i)
                drawEdgePiece(painter, separator, rects[i].x() + rects[i].width() - 2, h);
        }
        const WTKCellDrawContext context = drawContext(active);
        for (qint64 i = 0; i < n; ++i) {
            const QRect &r = rects[i];
            if (i == highligthedButtonIndex()) {
                selection = r;
                if (active) {
                    wtkDrawImage(painter, wtkSkin("NMFTab-Center-Selected.tiff"), QRectF(r));
                    if (i != 0 || n == 1)
                        drawEdgePiece(painter, wtkSkin("NMFTab-Left-Selected.tiff"), r.x() - 2, h);
                    if (i != n - 1)
                        drawEdgePiece(painter, wtkSkin("NMFTab-Right-Selected.tiff"), r.x() + r.width() - 2, h);
                }
            }
            buttonCellAtIndex(i)->draw(painter, QRectF(r), context);
        }
    }
    for (const WTKBaseLineRun &run : wtkNMNavigationBarBaseLine(w, h, selection.x(), selection.width(), active)) {
        painter.fillRect(run.rect, QColor::fromRgbF(float(run.white), float(run.white), float(run.white)));
    }
}
