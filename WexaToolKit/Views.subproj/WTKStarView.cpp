#include "WTKStarView.h"

#include "WTKButtonCellBase.h"
#include "WTKViewArtwork.h"
#include "WTKViewDrawing.h"

#include "platform/foundation/NotificationCenter.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

struct StarViewImages {
    QImage filledStar, emptyStar;
    QImage squares[6]; // 0 empty, 1 to 5 the levels' colours
};

const StarViewImages &images()
{
    static const StarViewImages shared = [] {
        using WTKViewArtwork::toolkitImage;
        StarViewImages i;
        i.filledStar = toolkitImage(QStringLiteral("graystar.tiff"));
        i.emptyStar = toolkitImage(QStringLiteral("noStar.tiff"));
        for (int level = 0; level <= 5; ++level)
            i.squares[level] = toolkitImage(QStringLiteral("priorityc%1").arg(level));
        return i;
    }();
    return shared;
}

} // namespace

int wtkStarViewLevelAtX(qreal x, int imageWidth, int delta, int currentLevel)
{
    if (x < delta + 6)
        return 0;
    const int g = imageWidth + delta;
    for (int level = 1; level <= 5; ++level) {
        if (x < 6 + level * g)
            return level;
    }
    return currentLevel;
}

qreal wtkStarViewSlotX(int k, int imageWidth, int delta)
{
    return 6 + k * (imageWidth + delta);
}

WTKStarView::WTKStarView(QWidget *parent)
    : QWidget(parent)
    , m_imageWidth(images().filledStar.width())
{
    setFocusPolicy(Qt::StrongFocus);
}

WTKStarView::~WTKStarView() = default;

void WTKStarView::setNumberOfStars(int level)
{
    m_numberOfStars = level;
    update();
}

void WTKStarView::setObjectValue(const QVariant &value)
{
    m_numberOfStars = value.toInt();
}

void WTKStarView::setSquareMode(bool squareMode)
{
    m_squareMode = squareMode;
    m_delta = 1;
    m_imageWidth = images().squares[1].width();
}

QSize WTKStarView::sizeHint() const
{
    return QSize(qRound(wtkStarViewSlotX(5, m_imageWidth, m_delta)) + 6, 20);
}

void WTKStarView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF bounds(rect());
    if (m_bordered)
        wtkDrawFieldFrame(painter, bounds, WTKFieldLayout::Field);
    const int n = m_numberOfStars;
    if (n < 0 || n > 5)
        return;
    const StarViewImages &i = images();
    for (int k = 0; k < 5; ++k) {
        const qreal x = wtkStarViewSlotX(k, m_imageWidth, m_squareMode ? m_delta : 0);
        const QRectF slot(x, m_squareMode ? 1 : 2, m_imageWidth, 16);
        const QImage &image = m_squareMode ? (k < n ? i.squares[n] : i.squares[0]) : (k < n ? i.filledStar : i.emptyStar);
        wtkDrawImage(painter, image, wtkFlipRect(slot, bounds));
    }
}

void WTKStarView::mousePressEvent(QMouseEvent *event)
{
    // Only the left button sets the level; the others are left to the
    // widget's context (menus and the like).
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    setLevelFromMouse(event->position().x());
}

void WTKStarView::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        setLevelFromMouse(event->position().x());
}

void WTKStarView::setLevelFromMouse(qreal x)
{
    m_numberOfStars = wtkStarViewLevelAtX(x, m_imageWidth, m_delta, m_numberOfStars);
    platform::NotificationCenter::defaultCenter().postNotification(
        QString::fromLatin1(WTKStarViewHasChangedNotification), this, QVariant::fromValue<QObject *>(this));
    repaint();
}
