#include "WTKScreenCornerView.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLinearGradient>
#include <QPainter>

namespace {

// A corner button: empty until marked, then a little window in the corner.
// While it is held down it shows that window too, as the choice it makes.
class CornerButton : public QAbstractButton
{
public:
    using QAbstractButton::QAbstractButton;
    bool marked = false;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!marked && !isDown())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(4, 3, -4, -3);
        painter.setPen(QPen(QColor(40, 40, 40, isEnabled() ? 220 : 90), 1));
        painter.setBrush(QColor(250, 250, 250, isEnabled() ? 235 : 110));
        painter.drawRoundedRect(box, 2, 2);
        painter.fillRect(QRectF(box.x() + 1, box.y() + 1, box.width() - 2, 3), QColor(120, 120, 120, isEnabled() ? 255 : 100));
    }
};

} // namespace

WTKScreenCornerView::WTKScreenCornerView(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(96, 65);
    // Top buttons sit 3 points from the top, bottom ones 5 from the bottom.
    const QPoint origins[4] = {QPoint(1, 3), QPoint(62, 3), QPoint(1, 40), QPoint(62, 40)};
    for (int corner = 0; corner < 4; ++corner) {
        auto *button = new CornerButton(this);
        button->setGeometry(QRect(origins[corner], QSize(32, 20)));
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QAbstractButton::clicked, this, [this, corner] { chooseCorner(corner); });
        m_buttons[corner] = button;
    }
}

WTKScreenCornerView::~WTKScreenCornerView() = default;

QAbstractButton *WTKScreenCornerView::cornerButton(int mode) const
{
    return mode >= 0 && mode < 4 ? m_buttons[mode] : nullptr;
}

bool WTKScreenCornerView::isCornerMarked(int mode) const
{
    return mode >= 0 && mode < 4 && m_marked[mode];
}

void WTKScreenCornerView::setWindowMode(int mode)
{
    m_mode = -1;
    chooseCorner(mode >= 1 && mode <= 3 ? mode : 0);
}

void WTKScreenCornerView::chooseCorner(int mode)
{
    if (m_mode == mode)
        return;
    for (int corner = 0; corner < 4; ++corner) {
        m_marked[corner] = corner == mode;
        static_cast<CornerButton *>(m_buttons[corner])->marked = m_marked[corner];
        m_buttons[corner]->update();
    }
    m_mode = mode;
    Q_EMIT cornerChosen(this);
}

void WTKScreenCornerView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(event);
}

void WTKScreenCornerView::paintEvent(QPaintEvent *)
{
    // A screen: a dark bezel around a blue desktop with a menu bar.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.5);
    const QRectF bezel = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QColor(60, 60, 60));
    painter.setBrush(QColor(90, 90, 90));
    painter.drawRoundedRect(bezel, 4, 4);
    const QRectF desktop = bezel.adjusted(3, 3, -3, -3);
    QLinearGradient gradient(desktop.topLeft(), desktop.bottomLeft());
    gradient.setColorAt(0, QColor(92, 146, 214));
    gradient.setColorAt(1, QColor(40, 84, 158));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRect(desktop);
    painter.fillRect(QRectF(desktop.x(), desktop.y(), desktop.width(), 3), QColor(235, 235, 235));
}
