#include "WMEKHasTemplateButton.h"

#include "WMEKRecipient.h"
#include "WMEKRecipientCell.h"

#include "WTKAnimatedStatusWindow.h"
#include "WTKButtonCellBase.h"
#include "WTKShadowAdditions.h"

#include <QCloseEvent>
#include <QPixmap>
#include <QHideEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>

#include <cmath>

WMEKHasTemplateButton::WMEKHasTemplateButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
}

QString WMEKHasTemplateButton::shownSubTitle() const
{
    return m_subTitle.isEmpty() ? wmekString(QStringLiteral("(No Subject)")) : m_subTitle;
}

namespace {

void drawPen(QPainter &p, const QRectF &r, const QColor &c)
{
    p.save();
    p.translate(r.center());
    p.rotate(-45);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRect(QRectF(-6, -2, 10, 4));
    p.drawPolygon(QPolygonF({ QPointF(4, -2), QPointF(8, 0), QPointF(4, 2) }));
    p.restore();
}

void drawEye(QPainter &p, const QRectF &r, const QColor &c)
{
    p.save();
    p.setPen(QPen(c, 1.5));
    p.setBrush(Qt::NoBrush);
    QPainterPath eye;
    eye.moveTo(r.left() + 1, r.center().y());
    eye.quadTo(r.center().x(), r.top() + 2, r.right() - 1, r.center().y());
    eye.quadTo(r.center().x(), r.bottom() - 2, r.left() + 1, r.center().y());
    p.drawPath(eye);
    p.setBrush(c);
    p.drawEllipse(r.center(), 2.5, 2.5);
    p.restore();
}

} // namespace

WMEKHasTemplateButtonLayout WMEKHasTemplateButton::layout(const QRectF &bounds)
{
    // The face: 5 points in from the left, 8 narrower, one lower, then inset
    // by one; the texts start 42 points into it and leave 30 at its end.
    WMEKHasTemplateButtonLayout l;
    l.outer = bounds.adjusted(5, 0, -3, 0);
    l.edge = l.outer.adjusted(0, 0, 0, -1);
    l.face = l.edge.adjusted(1, 1, -1, -1);
    l.mainTitle = QRectF(l.face.left() + 42, 6, l.face.width() - 72, 13);
    l.subTitle = QRectF(l.face.left() + 42, 20, l.face.width() - 72, 13);
    l.icon = QRectF(l.face.width() - 20, l.face.height() - std::floor((l.face.height() - 16) / 2) - 16, 16, 16);
    return l;
}

void WMEKHasTemplateButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool on = isChecked();
    const WMEKHasTemplateButtonLayout l = layout(QRectF(rect()));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(252, 252, 252));
    p.drawRoundedRect(l.outer, 6, 6);
    p.setBrush(wmekLozengeRimColor(on));
    p.drawRoundedRect(l.edge, 6, 6);
    QLinearGradient g(l.face.topLeft(), l.face.bottomLeft());
    g.setColorAt(0, on ? QColor(174, 210, 245) : QColor(253, 253, 253));
    g.setColorAt(1, on ? QColor(103, 122, 212) : QColor(219, 219, 219));
    p.setBrush(g);
    p.drawRoundedRect(l.face, 5, 5);

    const auto text = [&](const QRectF &box, const QString &s, bool bold, const QColor &colour) {
        // The toolkit's 11 points (a point to a pixel), which the 13-point
        // title boxes hold.
        p.setFont(WTKButtonCellBase::systemFont(11, bold));
        const QString shown = p.fontMetrics().elidedText(s, Qt::ElideRight, int(box.width()));
        // The toolkit's shadows: the dark one under white text on the blue
        // face, the white one under dark text on the grey face.
        WTKShadowAdditions::drawTextShadow(p, box, Qt::AlignLeft | Qt::AlignVCenter, shown,
                                           on ? WTKShadowAdditions::defaultTextShadow()
                                              : WTKShadowAdditions::defaultWhiteTextShadow());
        p.setPen(colour);
        p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, shown);
    };
    if (!m_mainTitle.isEmpty())
        text(l.mainTitle, m_mainTitle, true, on ? QColor(Qt::white) : QColor(Qt::black));
    text(l.subTitle, shownSubTitle(), false, on ? QColor(Qt::white) : QColor(70, 70, 70));
    if (on)
        drawPen(p, l.icon, Qt::white);
    else
        drawEye(p, l.icon, QColor(80, 80, 80));
}

namespace {

// A picture of a closed pop-up where it stood, fading out: it takes no
// input and no focus, and goes when its fade ends.
class FadingPicture : public QWidget
{
public:
    FadingPicture(const QPixmap &picture, const QRect &frame, QWidget *owner)
        : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus)
        , m_picture(picture)
    {
        setObjectName(QStringLiteral("templatesWindowFadingOut"));
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(frame);
        auto *fade = new QPropertyAnimation(this, "windowOpacity", this);
        fade->setDuration(WTKAnimatedStatusWindow::kFadeMilliseconds);
        fade->setStartValue(1.0);
        fade->setEndValue(0.0);
        connect(fade, &QPropertyAnimation::finished, this, &QObject::deleteLater);
        show();
        fade->start();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawPixmap(0, 0, m_picture);
    }

private:
    QPixmap m_picture;
};

} // namespace

WMEKTemplatesWindowView::WMEKTemplatesWindowView(QWidget *parent)
    : QWidget(parent)
    , m_fadeIn(new QPropertyAnimation(this, "windowOpacity", this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    // The fades of the toolkit's animated status windows.
    m_fadeIn->setDuration(WTKAnimatedStatusWindow::kFadeMilliseconds);
    m_fadeIn->setEndValue(1.0);
}

void WMEKTemplatesWindowView::showFading()
{
    if (isVisible())
        return;
    setWindowOpacity(0.0);
    show();
    m_fadeIn->setStartValue(0.0);
    m_fadeIn->start();
}

QWidget *WMEKTemplatesWindowView::fadingOutPicture() const
{
    return m_fadingOut;
}

void WMEKTemplatesWindowView::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (!event->isAccepted() || !isVisible())
        return;
    m_fadeIn->stop();
    delete m_fadingOut;
    m_fadingOut = new FadingPicture(grab(), geometry(), parentWidget());
}

void WMEKTemplatesWindowView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        Q_EMIT hidden();
}

void WMEKTemplatesWindowView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, height(), 0, 0);
    g.setColorAt(0, QColor(232, 232, 232));
    g.setColorAt(1, QColor(239, 239, 239));
    // A thin grey edge outlines the panel where a window of its own would
    // cast a shadow: the pop-up has none here, and its greys would melt
    // into the message window's behind it.
    const QPen edge(QColor(160, 160, 160), 1);
    p.setPen(edge);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0.5, 7.5, width() - 1, height() - 8), 6, 6);
    // The arrow covers the panel's edge under it, then gets its own two sides.
    const QPointF left(m_pointX + 0.5, 8), tip(m_pointX + 8.5, 0.5), right(m_pointX + 16.5, 8);
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF({ left + QPointF(0, 1), tip, right + QPointF(0, 1) }));
    p.setPen(edge);
    p.drawLine(left, tip);
    p.drawLine(tip, right);
}

WMEKChooserPlacement wmekChooserPlacement(const QRect &window, const QSize &chooser, int itemX, int itemWidth)
{
    WMEKChooserPlacement out;
    const int top = window.top() + 69;
    const int left = itemX > chooser.width() + 30 ? window.right() + 1 - 30 - chooser.width() : window.left() + 30;
    out.topLeft = QPoint(left, top);
    out.arrowX = window.left() + itemX + itemWidth / 2 - left - 8;
    return out;
}
