#include "WTKIconBars.h"

#include "WTKIconWindow.h"
#include "WTKWindowAdditions.h"

#include "WFKBezierPathAdditions.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace {

double windowHeightProperty(const QWidget *view, const char *name, double fallback)
{
    const QVariant value = view->window() ? view->window()->property(name) : QVariant();
    return value.isValid() ? value.toDouble() : fallback;
}

QColor deviceWhite(double white)
{
    return QColor::fromRgbF(white, white, white);
}

} // namespace

WTKIconTopView::WTKIconTopView(QWidget *parent)
    : QWidget(parent)
{
    setMouseTracking(true);
}

double WTKIconTopView::barHeight() const
{
    return windowHeightProperty(this, "topHeight", 22);
}

QPair<QColor, QColor> WTKIconTopView::titleColors() const
{
    if (!WTKWindowAdditions::windowHasActiveAppearance(this))
        return {deviceWhite(0.357), deviceWhite(0.894)};
    return {m_frontColor.isValid() ? m_frontColor : QColor(Qt::black),
            m_backColor.isValid() ? m_backColor : deviceWhite(0.9)};
}

QFont WTKIconTopView::titleFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setPointSizeF(13);
    return font;
}

void WTKIconTopView::wtkDrawTitleBar(QPainter &painter)
{
    const auto *iconWindow = qobject_cast<const WTKIconWindow *>(window());
    const bool hasIcon = iconWindow && !iconWindow->icon().isNull();
    const double x = hasIcon ? 8 + 19 : 0;
    const QRectF text(x, 2, width() - x, 16);
    const QFont font = titleFont();
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    // The title's "[*]" placeholder shows the modified mark, as the system title bar does.
    QString shown = window()->windowTitle();
    shown.replace(QLatin1String("[*]"), window()->isWindowModified() ? QStringLiteral("*") : QString());
    const QString title = metrics.elidedText(shown, Qt::ElideMiddle, text.width());
    const Qt::Alignment alignment = (hasIcon ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter;
    const auto [front, back] = titleColors();
    painter.setPen(back);
    painter.drawText(text.translated(0, 0.3), alignment, title);
    painter.setPen(front);
    painter.drawText(text, alignment, title);
    if (hasIcon)
        painter.drawImage(QRectF(8, 3, 16, 16), iconWindow->icon());
}

void WTKIconTopView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const double h = barHeight();
    // The title-bar strip the window manager would otherwise draw.
    const bool active = WTKWindowAdditions::windowHasActiveAppearance(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, active ? QColor(222, 222, 222) : QColor(240, 240, 240));
    gradient.setColorAt(1, active ? QColor(176, 176, 176) : QColor(222, 222, 222));
    painter.fillRect(rect(), gradient);
    wtkDrawTitleBar(painter);
    // The dark separator under the title area.
    painter.fillRect(QRectF(0, h - 1, width(), 1), QColor(64, 64, 64));
}

void WTKIconTopView::mousePressEvent(QMouseEvent *event)
{
    // A press on the bar is a press on the window's background: an icon
    // window starts the drag itself; any other window is moved from here.
    if (!qobject_cast<WTKIconWindow *>(window()) && event->button() == Qt::LeftButton && window()->windowHandle())
        window()->windowHandle()->startSystemMove();
    event->ignore();
}

void WTKIconTopView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        window()->showMinimized();
}

WTKIconBottomView::WTKIconBottomView(QWidget *parent)
    : QWidget(parent)
{
}

double WTKIconBottomView::barHeight() const
{
    return windowHeightProperty(this, "bottomHeight", 26);
}

void WTKIconBottomView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const double h = barHeight();
    const double top = height() - h;
    if (WTKWindowAdditions::windowHasActiveAppearance(this)) {
        painter.setRenderHint(QPainter::Antialiasing);
        const QPainterPath path = WFKBezierPathAdditions::bezierPathWithBottomRoundCorneredRect(
            QRectF(0, top + 2, width(), h - 2), 4);
        // Lighter at the top, darker at the bottom.
        WFKBezierPathAdditions::linearGradientWithStartColor(painter, path, QColor(202, 202, 202), QColor(167, 167, 167));
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.fillRect(QRectF(0, top + 1, width(), 1), QColor(222, 222, 222));
    }
    painter.fillRect(QRectF(0, top, width(), 1), QColor(94, 94, 94));
}

WTKMetalPanel::WTKMetalPanel(QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
}

void WTKMetalPanel::setDefaultButtonCell(QPushButton *button)
{
    if (m_defaultButton && m_defaultButton != button)
        m_defaultButton->setDefault(false);
    m_defaultButton = button;
    if (button)
        button->setDefault(true);
}

void WTKMetalPanel::keyPressEvent(QKeyEvent *event)
{
    const bool ret = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (ret && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && m_defaultButton && m_defaultButton->isVisible()
        && m_defaultButton->isEnabled()) {
        m_defaultButton->click();
        return;
    }
    QWidget::keyPressEvent(event);
}
