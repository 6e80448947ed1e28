#include "ImageFlowView.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QWheelEvent>

namespace platform {

ImageFlowView::ImageFlowView(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(false);
    setMinimumSize(200, 150);
}

ImageFlowView::~ImageFlowView() = default;

void ImageFlowView::setDataSource(DataSource source)
{
    m_source = std::move(source);
    reloadData();
}

void ImageFlowView::reloadData()
{
    m_count = m_source.count ? std::max(0, m_source.count()) : 0;
    if (m_count == 0)
        m_selected = -1;
    else if (m_selected < 0 || m_selected >= m_count)
        m_selected = 0;
    update();
}

void ImageFlowView::clearCache()
{
    m_cache.clear();
    update();
}

void ImageFlowView::setSelectedIndex(int index)
{
    if (m_count == 0)
        return;
    index = std::clamp(index, 0, m_count - 1);
    if (index == m_selected)
        return;
    m_selected = index;
    update();
    Q_EMIT selectionDidChange(index);
}

QSize ImageFlowView::coverSize() const
{
    const int side = std::max(40, std::min(int(height() * 0.62), int(width() * 0.4)));
    return {side, side};
}

QRect ImageFlowView::coverRect(int index) const
{
    const QSize size = coverSize();
    const int middleLeft = (width() - size.width()) / 2;
    const int top = int(height() * 0.08);
    const int offset = index - m_selected;
    if (offset == 0)
        return QRect(QPoint(middleLeft, top), size);
    // Side covers are narrower and stacked closely.
    const int step = size.width() / 4;
    const int half = size.width() / 2;
    const int x = offset < 0 ? middleLeft - step / 2 - half + (offset + 1) * step
                             : middleLeft + size.width() + step / 2 + (offset - 1) * step;
    return QRect(QPoint(x, top), QSize(size.width() / 2, size.height()));
}

int ImageFlowView::indexAt(const QPoint &point) const
{
    if (m_selected < 0)
        return -1;
    if (coverRect(m_selected).contains(point))
        return m_selected;
    // Nearer covers lie above farther ones: test from the middle outwards.
    for (int distance = 1; distance < m_count; ++distance)
        for (int index : {m_selected - distance, m_selected + distance})
            if (index >= 0 && index < m_count && coverRect(index).contains(point))
                return index;
    return -1;
}

QImage ImageFlowView::coverImage(int index)
{
    if (!m_source.item)
        return {};
    const Item item = m_source.item(index);
    const auto found = m_cache.constFind(item.uid);
    if (found != m_cache.constEnd() && found->version == item.version)
        return found->image;
    ++m_imageRequests;
    QImage image = m_source.image ? m_source.image(index, coverSize()) : QImage();
    m_cache.insert(item.uid, {item.version, image});
    return image;
}

void ImageFlowView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QLinearGradient background(0, 0, 0, height());
    background.setColorAt(0, QColor(20, 20, 24));
    background.setColorAt(1, QColor(60, 62, 70));
    painter.fillRect(rect(), background);
    if (m_count == 0 || m_selected < 0)
        return;

    const int visible = 6;
    const auto drawCover = [&](int index) {
        const QRect target = coverRect(index);
        const QImage image = coverImage(index);
        const int offset = index - m_selected;
        painter.save();
        if (offset != 0) {
            // Turned away from the viewer: the far edge shrinks.
            QTransform turn;
            const qreal centerX = target.center().x();
            turn.translate(centerX, target.center().y());
            turn.rotate(offset < 0 ? 55 : -55, Qt::YAxis);
            turn.translate(-centerX, -target.center().y());
            painter.setTransform(turn, true);
        }
        const QRect face(target.center().x() - coverSize().width() / 2, target.top(), coverSize().width(),
                         target.height());
        // Farther covers fade into the background.
        const qreal fade = offset == 0 ? 1.0 : std::max(0.35, 0.85 - 0.1 * std::abs(offset));
        painter.setOpacity(fade);
        if (!image.isNull())
            painter.drawImage(face, image);
        else
            painter.fillRect(face, QColor(200, 200, 205));
        // The reflection under the cover.
        if (!image.isNull()) {
            QImage mirrored = image.mirrored(false, true);
            painter.setOpacity(0.25 * fade);
            painter.drawImage(QRect(face.left(), face.bottom() + 2, face.width(), face.height() / 3),
                              mirrored.copy(0, 0, mirrored.width(), mirrored.height() / 3));
        }
        painter.restore();
    };
    for (int index = std::max(0, m_selected - visible); index < m_selected; ++index)
        drawCover(index);
    for (int index = std::min(m_count - 1, m_selected + visible); index > m_selected; --index)
        drawCover(index);
    drawCover(m_selected);

    const Item item = m_source.item ? m_source.item(m_selected) : Item();
    const QRect middle = coverRect(m_selected);
    QFont font = this->font();
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const int textTop = middle.bottom() + middle.height() / 3 + 6;
    painter.drawText(QRect(0, textTop, width(), 18), Qt::AlignHCenter | Qt::AlignTop, item.title);
    font.setBold(false);
    painter.setFont(font);
    painter.setPen(QColor(190, 190, 195));
    painter.drawText(QRect(0, textTop + 18, width(), 18), Qt::AlignHCenter | Qt::AlignTop, item.subtitle);
}

void ImageFlowView::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    const int index = indexAt(event->position().toPoint());
    if (index >= 0)
        setSelectedIndex(index);
}

void ImageFlowView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const int index = indexAt(event->position().toPoint());
    if (index >= 0 && index == m_selected)
        Q_EMIT itemActivated(index);
}

void ImageFlowView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        setSelectedIndex(m_selected - 1);
        break;
    case Qt::Key_Right:
        setSelectedIndex(m_selected + 1);
        break;
    case Qt::Key_Home:
        setSelectedIndex(0);
        break;
    case Qt::Key_End:
        setSelectedIndex(m_count - 1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_selected >= 0)
            Q_EMIT itemActivated(m_selected);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void ImageFlowView::wheelEvent(QWheelEvent *event)
{
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0)
        setSelectedIndex(m_selected - steps);
}

} // namespace platform
