#include "WTKIconWindow.h"

#include "WTKBorderView.h"
#include "WTKDetailsView.h"
#include "WTKIconBars.h"

#include "platform/ui/ResponderChain.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QPropertyAnimation>
#include <QVBoxLayout>
#include <QWindow>
#include <QPixmap>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScopedValueRollback>

namespace {
// Set while an icon window hands a move to its tracking view. That move,
// and the copies Qt passes on to the view's parents when the view leaves it
// unaccepted, go their usual way: handed over again they would come back
// here without end, through this window or through another one whose view
// lies in it.
bool g_forwardingMove = false;
} // namespace

WTKIconWindowLayout WTKIconWindowLayout::compute(const QSize &window, double topHeight, double bottomHeight)
{
    const int top = topHeight > 0 ? int(topHeight) : 0;
    const int bottom = int(bottomHeight);
    WTKIconWindowLayout layout;
    layout.topBar = QRect(0, 0, window.width(), top);
    layout.bottomBar = QRect(0, window.height() - bottom, window.width(), bottom);
    layout.content = QRect(0, top, window.width(), std::max(0, window.height() - top));
    return layout;
}

WTKIconWindow::WTKIconWindow(const QRect &contentRect, QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    m_bottomView = new WTKIconBottomView(this);
    m_topView = new WTKIconTopView(this);
    setMouseTracking(true);
    if (contentRect.isValid())
        setGeometry(contentRect);
    layoutBars();
}

WTKIconWindow::~WTKIconWindow()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

void WTKIconWindow::layoutBars()
{
    const auto layout = WTKIconWindowLayout::compute(size(), m_topHeight, m_bottomHeight);
    m_topView->setGeometry(layout.topBar);
    m_topView->setVisible(m_topHeight != 0);
    m_bottomView->setGeometry(layout.bottomBar);
    if (m_contentView)
        m_contentView->setGeometry(layout.content);
    // The bars stay above the content.
    m_bottomView->raise();
    m_topView->raise();
}

void WTKIconWindow::setTopHeight(double height)
{
    m_topHeight = height;
    layoutBars();
    m_topView->update();
}

void WTKIconWindow::setBottomHeight(double height)
{
    m_bottomHeight = height;
    layoutBars();
    m_bottomView->update();
}

void WTKIconWindow::setIcon(const QImage &icon)
{
    m_icon = icon;
    setWindowIcon(icon.isNull() ? QIcon() : QIcon(QPixmap::fromImage(icon)));
    m_topView->update();
}

void WTKIconWindow::setTitleTextFrontColor(const QColor &color)
{
    m_topView->setTitleTextFrontColor(color);
}

void WTKIconWindow::setTitleTextBackColor(const QColor &color)
{
    m_topView->setTitleTextBackColor(color);
}

void WTKIconWindow::setTrackingDetailsView(QWidget *view)
{
    m_trackingDetailsView = view;
    // Mouse moves of every widget of the window, made now or later, pass
    // through here.
    qApp->removeEventFilter(this);
    qApp->installEventFilter(this);
}

void WTKIconWindow::setContentView(QWidget *view)
{
    if (m_contentView == view)
        return;
    delete m_contentView;
    m_contentView = view;
    if (view) {
        view->setParent(this);
        view->show();
    }
    layoutBars();
}

QObject *WTKIconWindow::delegate() const
{
    return m_delegate ? m_delegate.data() : platform::ResponderChain::windowController(this);
}

namespace {
QObject *printTaker(QObject *delegate)
{
    return delegate && platform::respondsToSelector(delegate, "print:") ? delegate : nullptr;
}
} // namespace

void WTKIconWindow::print(QObject *sender)
{
    if (QObject *taker = printTaker(delegate())) {
        platform::sendSelector(taker, "print:", sender);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        printWindow(printer);
}

bool WTKIconWindow::validateMenuItem(QAction *item)
{
    QObject *taker = printTaker(delegate());
    if (taker && platform::answersValidateMenuItem(taker))
        return platform::askValidateMenuItem(taker, item);
    return true;
}

bool WTKIconWindow::printWindow(QPrinter &printer)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The window as it shows, at its size in points, made smaller only when
    // the page is too small for it.
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    const double pointScale = printer.resolution() / 72.0;
    const double scale = std::min({pointScale, page.width() / std::max(1, width()),
                                   page.height() / std::max(1, height())});
    painter.scale(scale, scale);
    render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    return painter.end();
}

void WTKIconWindow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    m_draggingByHand = !(windowHandle() && windowHandle()->startSystemMove());
    event->accept();
}

void WTKIconWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (m_draggingByHand && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - m_dragOffset);
        event->accept();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void WTKIconWindow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_draggingByHand = false;
    QWidget::mouseReleaseEvent(event);
}

void WTKIconWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutBars();
}

void WTKIconWindow::closeEvent(QCloseEvent *event)
{
    if (auto *details = qobject_cast<WTKDetailsView *>(m_trackingDetailsView.data()))
        details->removeListeningWindow();
    QWidget::closeEvent(event);
}

bool WTKIconWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A plain mouse move (no button held) over the window goes to the
    // tracking view and to nothing else.
    if (event->type() != QEvent::MouseMove || g_forwardingMove || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    auto *move = static_cast<QMouseEvent *>(event);
    if (move->buttons() != Qt::NoButton || widget->window() != this)
        return false;
    QWidget *tracker = m_trackingDetailsView;
    if (tracker == widget)
        return false;
    if (tracker) {
        const QPointF global = move->globalPosition();
        QMouseEvent forwarded(QEvent::MouseMove, tracker->mapFromGlobal(global), global, Qt::NoButton,
                              Qt::NoButton, move->modifiers());
        const QScopedValueRollback forwarding(g_forwardingMove, true);
        QApplication::sendEvent(tracker, &forwarded);
        // A control inside the tracking view still follows the pointer
        // itself: a text's links change the cursor as it passes over them.
        if (tracker->isAncestorOf(widget))
            return false;
    }
    return true;
}

bool WTKIconWindow::isChangingFrame() const
{
    return !m_frameAnimation.isNull();
}

void WTKIconWindow::setFrameAnimated(const QRect &frame, std::function<void()> settled)
{
    if (m_frameAnimation)
        m_frameAnimation->setCurrentTime(m_frameAnimation->totalDuration());
    if (!isVisible()) {
        setGeometry(frame);
        if (settled)
            settled();
        return;
    }
    auto *animation = new QPropertyAnimation(this, "geometry", this);
    animation->setDuration(int(animationResizeTime() * 1000));
    animation->setEndValue(frame);
    connect(animation, &QPropertyAnimation::finished, this, [settled = std::move(settled)] {
        if (settled)
            settled();
    });
    m_frameAnimation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

WTKBorderView *WTKIconWindow::makeLoadingPanel(QWidget *parent, const QString &text)
{
    auto *panel = new WTKBorderView(parent);
    panel->setBackgroundColor(Qt::white);
    panel->setBorderMode(13);
    auto *layout = new QVBoxLayout(panel);
    auto *label = new QLabel(text, panel);
    QFont font = label->font();
    font.setPixelSize(18);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(170, 170, 170));
    label->setPalette(palette);
    layout->addWidget(label);
    panel->hide();
    return panel;
}
