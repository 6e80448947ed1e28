#include "WTKInfoWindow.h"

#include <QCoreApplication>

#include "WTKBorderView.h"
#include "WTKButtonArtwork.h"
#include "WTKRollOverButton.h"

#include "WFKImageAdditions.h"

#include "platform/ui/HideWhileInactive.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace WTKInfoWindowGeometry {

QRectF squareFrame(int position, const QRectF &S)
{
    QPointF origin;
    switch (position) {
    case 0: origin = QPointF(36, 36); break;
    case 1: origin = QPointF(S.width() - 60, 36); break;
    case 3: origin = QPointF(S.width() - 60, S.height() - 60); break;
    case 4: origin = QPointF(S.width() * 0.5 - 12, S.height() * 0.5 - 12); break;
    default: origin = QPointF(36, S.height() - 60); break;
    }
    return QRectF(S.topLeft() + origin, QSizeF(24, 24));
}

QRectF finalFrame(int position, const QRectF &F, const QSizeF &d, const QSizeF &s, const QRectF &S)
{
    // The window grows away from the corner: down from a top square, up from
    // a bottom one, left from a right one.
    const double leftX = F.x() + d.width();
    const double rightX = F.x() - s.width() - d.width();
    const double belowY = F.bottom() + d.height();
    const double aboveY = F.bottom() - d.height() - s.height();
    switch (position) {
    case 0: return QRectF(leftX, belowY, s.width(), s.height());
    case 1: return QRectF(rightX, belowY, s.width(), s.height());
    case 3: return QRectF(rightX, aboveY, s.width(), s.height());
    case 4:
        return QRectF(S.x() + (S.width() - s.width()) * 0.5 + d.width(),
                      S.y() + (S.height() - s.height()) * 0.5 - d.height(), s.width(), s.height());
    default: return QRectF(leftX, aboveY, s.width(), s.height());
    }
}

double fadedAlpha(double alpha)
{
    return alpha - 0.2;
}

bool fadeIsOver(double alpha)
{
    return alpha <= 0;
}

} // namespace WTKInfoWindowGeometry

namespace {

// The close button's three pictures, looked up by name in the toolkit's
// bundle (drawn here when the bundle has no file of that name) and kept.
struct CloseImages {
    QImage front, rollOver, pressed;
};

const CloseImages &closeImages()
{
    static const CloseImages images = [] {
        const struct {
            const char *name;
            QColor disc;
        } drawn[] = {{"WindowCloseFront.png", QColor(170, 170, 170)},
                     {"WindowCloseFrontRollover.png", QColor(215, 215, 215)},
                     {"WindowCloseFrontPressed.png", QColor(120, 120, 120)}};
        for (const auto &d : drawn) {
            const QColor disc = d.disc;
            WFKImageAdditions::setNamedImageMaker(QLatin1String(d.name),
                                                  [disc] { return WTKButtonArtwork::hudCloseImage(disc); });
        }
        const auto named = [](const char *name) {
            return WFKImageAdditions::imageNamedInBundleForClass(QLatin1String(name), QStringLiteral("WTKInfoWindow"));
        };
        return CloseImages{named(drawn[0].name), named(drawn[1].name), named(drawn[2].name)};
    }();
    return images;
}

} // namespace

WTKInfoWindow::WTKInfoWindow(const QRect &contentRect)
    : WTKStatusWindow(QRect(contentRect.x(), contentRect.y(), contentRect.width(), 24))
    , m_realSize(contentRect.size())
{
    setAttribute(Qt::WA_DeleteOnClose);
    // A click does not close it (it drags it). It is out of sight while the
    // application is not active and shows again when the application comes
    // back: a reminder never vanishes because the user turned to another
    // program.
    setCloseWhenClicked(false);
    platform::hideWhileInactive(this);

    m_insideView = new WTKBorderView;
    m_insideView->setBorderMode(WTKBorderRoundedFillMode);
    m_insideView->resize(contentRect.width(), 24);
    setContentView(m_insideView);

    m_closeButton = new WTKRollOverButton(m_insideView);
    m_closeButton->setAccessibleName(QCoreApplication::translate("WABAccessibleNames", "Close"));
    m_closeButton->setGeometry(8, 5, 16, 16);
    const CloseImages &images = closeImages();
    m_closeButton->setImage(images.front);
    m_closeButton->setRollOverImage(images.rollOver);
    m_closeButton->setAlternateImage(images.pressed);
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    m_closeButton->unlockTrackingRect();
    connect(m_closeButton, &QAbstractButton::clicked, this, &QWidget::close);
}

WTKInfoWindow::~WTKInfoWindow() = default;

QRectF WTKInfoWindow::screenGeometry() const
{
    if (!m_screenOverride.isNull())
        return m_screenOverride;
    const QList<QScreen *> screens = QGuiApplication::screens();
    return screens.isEmpty() ? QRectF() : QRectF(screens.first()->geometry());
}

void WTKInfoWindow::displayWindowWithAnimation(bool, int position)
{
    const QRectF S = screenGeometry();
    const QRectF square = WTKInfoWindowGeometry::squareFrame(position, S);
    setGeometry(square.toRect());
    show();
    raise();
    activateWindow();
    const QRectF target = WTKInfoWindowGeometry::finalFrame(position, square, m_windowDelta, m_realSize, S);
    auto *animation = new QPropertyAnimation(this, "geometry", this);
    animation->setDuration(200);
    animation->setStartValue(square.toRect());
    animation->setEndValue(target.toRect());
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void WTKInfoWindow::setInsideView(QWidget *view)
{
    if (!view)
        return;
    const QRect geometry = view->geometry();
    view->setParent(m_insideView);
    view->setGeometry(geometry);
    view->show();
    // The close button stays above everything added.
    m_closeButton->raise();
}

void WTKInfoWindow::setWindowColor(const QColor &color)
{
    m_insideView->setBackgroundColor(color);
    m_insideView->update();
}

QColor WTKInfoWindow::windowColor() const
{
    return m_insideView->backgroundColor();
}

void WTKInfoWindow::closeEvent(QCloseEvent *event)
{
    if (isClosingNow()) {
        WTKStatusWindow::closeEvent(event);
        return;
    }
    // A close while the window fades is ignored: one fade, one close.
    event->ignore();
    if (m_timer)
        return;
    m_timer = new QTimer(this);
    m_timer->setInterval(50);
    connect(m_timer, &QTimer::timeout, this, &WTKInfoWindow::fade);
    m_timer->start();
}

void WTKInfoWindow::fade()
{
    ++m_fadeTicks;
    if (!WTKInfoWindowGeometry::fadeIsOver(m_alpha)) {
        m_alpha = WTKInfoWindowGeometry::fadedAlpha(m_alpha);
        setWindowOpacity(std::max(0.0, m_alpha));
        if (!WTKInfoWindowGeometry::fadeIsOver(m_alpha))
            return;
    }
    if (m_timer) {
        m_timer->stop();
        m_timer->deleteLater();
        m_timer = nullptr;
    }
    closeNow();
}

