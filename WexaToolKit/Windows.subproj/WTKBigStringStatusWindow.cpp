#include "WTKBigStringStatusWindow.h"

#include "WTKShadowAdditions.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace {

constexpr int kLargestSize = 200;
constexpr int kMargin = 20;

} // namespace

int wtkBigStringFontSize(qreal widthLimit, const std::function<qreal(int)> &widthAtSize)
{
    int size = kLargestSize;
    while (size > 0 && widthAtSize(size) > widthLimit)
        --size;
    return size;
}

QFont wtkBigStringFont(int pointSize)
{
    QFont font = QGuiApplication::font();
    font.setBold(true);
    font.setPointSize(qMax(1, pointSize));
    return font;
}

QPointF wtkBigStringBaseline(qreal viewWidth, qreal textWidth, qreal ascent)
{
    return QPointF((viewWidth - textWidth) / 2, ascent);
}

WTKShadow wtkBigStringShadow()
{
    return WTKShadow{QPointF(5, 5), 3, QColor(Qt::black)};
}

MyContentView::MyContentView(QWidget *parent) : WTKBorderView(parent)
{
    setBorderMode(WTKBorderBlackRoundedMode);
}

void MyContentView::setDisplayedString(const QString &text, const QFont &font)
{
    m_text = text;
    m_font = font;
    update();
}

void MyContentView::paintEvent(QPaintEvent *event)
{
    WTKBorderView::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(m_font);
    // The text over its shadow: black, five points right and down, blurred
    // over three points; the margin is left under the text for the shadow.
    const QFontMetricsF metrics(m_font);
    const QPointF baseline = wtkBigStringBaseline(width(), metrics.horizontalAdvance(m_text), metrics.ascent());
    QPainterPath text;
    text.addText(baseline, m_font, m_text);
    painter.setRenderHint(QPainter::Antialiasing);
    WTKShadowAdditions::drawShadowOfPath(painter, text, wtkBigStringShadow());
    painter.setPen(Qt::white);
    painter.drawText(baseline, m_text);
}

WTKBigStringStatusWindow::WTKBigStringStatusWindow(const QString &text, QWidget *parent)
    : WTKStatusWindow(QRect(), parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setHidesOnDeactivate(true);
    setCloseWhenClicked(true);
    setDisplayedString(text);
}

void WTKBigStringStatusWindow::setDisplayedString(const QString &text)
{
    m_displayedString = text;
    const QScreen *screen = QGuiApplication::primaryScreen();
    const qreal limit = (screen ? screen->geometry().width() : 0) - 100;
    m_fontSize = wtkBigStringFontSize(limit, [&text](int size) {
        return QFontMetricsF(wtkBigStringFont(size)).horizontalAdvance(text);
    });
    const QFont font = wtkBigStringFont(m_fontSize);
    const QFontMetricsF metrics(font);
    const QSize content(qCeil(metrics.horizontalAdvance(text)) + kMargin, qCeil(metrics.height()) + kMargin);
    auto *view = qobject_cast<MyContentView *>(contentView());
    if (!view)
        view = new MyContentView;
    view->resize(content);
    view->setDisplayedString(text, font);
    // Read out as the text it shows.
    setAccessibleName(text);
    setContentView(view);
}

bool WTKBigStringStatusWindow::event(QEvent *event)
{
    // Another window became active: the big string goes away.
    if (event->type() == QEvent::WindowDeactivate && isVisible())
        close();
    return WTKStatusWindow::event(event);
}
