#include "WTKDetailsView.h"

#include "platform/ui/PaletteColors.h"

#include "WTKARTextField.h"
#include "WTKDetailsLayout.h"
#include "WTKDetailRowSupport.h"
#include "WTKRowView.h"
#include "platform/foundation/Log.h"
#include "platform/ui/ResponderChain.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QtMath>

QRectF wtkFocusFrameRect(const QRectF &f, bool autoResizingTextField)
{
    if (autoResizingTextField)
        return QRectF(f.x() - 1, f.y() - 2, f.width() + 2, f.height() + 4);
    return QRectF(f.x() - 1, f.y() - 3, f.width() + 2, f.height() + 3);
}

WTKDetailsView::WTKDetailsView(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::ClickFocus);
    m_debug = WTKDetailRows::detailsDebugEnabled();
    if (m_debug)
        platform::log(QStringLiteral("*** WTKDetailsView debug mode enabled ***"));
}

WTKDetailsView::~WTKDetailsView()
{
    m_trackedView = nullptr;
    if (m_isListener)
        qApp->removeEventFilter(this);
    if (m_watchedViewport)
        m_watchedViewport->removeEventFilter(this);
}

QList<WTKRowView *> WTKDetailsView::rows() const
{
    QList<WTKRowView *> result;
    for (QObject *child : children()) {
        if (auto *row = qobject_cast<WTKRowView *>(child))
            result.append(row);
    }
    return result;
}

void WTKDetailsView::addRow(WTKRowView *row)
{
    if (!row)
        return;
    row->setParent(this);
    row->show();
    adjustSubviews();
}

namespace {

QScrollArea *enclosingScrollArea(const QWidget *view)
{
    for (QWidget *w = view->parentWidget(); w; w = w->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(w))
            return area->widget() == view ? area : nullptr;
    }
    return nullptr;
}

} // namespace

void WTKDetailsView::adjustSubviews()
{
    if (m_locked)
        return;
    const QList<WTKRowView *> all = rows();
    QList<WTKDetailsRowInfo> infos;
    infos.reserve(all.size());
    for (WTKRowView *row : all) {
        WTKDetailsRowInfo info;
        info.height = row->height();
        info.mustBeHidden = row->mustBeHidden();
        info.canBeHidden = !m_isEdited && !info.mustBeHidden && row->canBeHidden();
        info.hiddenWhenEdited = row->mustBeEditedWhenEdited();
        info.isSeparator = row->isSeparator();
        info.showLine = row->showLine();
        infos.append(info);
    }
    QScrollArea *area = enclosingScrollArea(this);
    const qreal content = area ? area->viewport()->height() : 0;
    const WTKDetailsLayoutResult layout = wtkDetailsLayout(infos, m_isEdited, content);
    m_currentHeight = layout.currentHeight;
    const int newHeight = int(layout.height);
    if (height() != newHeight)
        resize(width(), newHeight);
    for (qsizetype i = 0; i < all.size(); ++i) {
        WTKRowView *row = all[i];
        const WTKDetailsRowPlacement &place = layout.rows[i];
        // A hidden row's bottom edge at y; a visible row's bottom edge at y.
        const qreal top = newHeight - place.y - (place.hidden ? 0 : row->height());
        // Moved before it shows: a row new to the inspector, made at the
        // top, is then repainted in its place only. Shown first and moved,
        // each of a card's thousands of rows was repainted at the top and
        // again in its place, every one on its own.
        row->move(row->x(), qRound(top));
        row->setHidden(place.hidden);
    }
    update();
}

void WTKDetailsView::adjustSubviewsWidth()
{
    if (m_locked)
        return;
    for (WTKRowView *row : rows())
        row->setMaxWidth(width());
}

void WTKDetailsView::setLargeHeight(bool flag)
{
    if (m_locked)
        return;
    for (WTKRowView *row : rows())
        row->setLargeHeight(flag);
}

// ----- editing

void WTKDetailsView::setEdited(bool flag)
{
    // No row stays highlighted in edit mode.
    if (flag) {
        if (WTKRowView *row = highlightedRowOf(m_trackedView))
            row->setDrawBackground(false);
        m_trackedView = nullptr;
    }
    for (WTKRowView *row : rows())
        row->setEdited(flag);
    m_isEdited = flag;
    adjustSubviews();
}

void WTKDetailsView::edit()
{
    if (!m_isEdited)
        startEditing(false);
    else
        endEditing(false);
}

void WTKDetailsView::startEditing(bool fromClick)
{
    Q_UNUSED(fromClick);
    if (m_delegate && !m_delegate->shouldEditDetailsView(this))
        return;
    if (m_delegate)
        m_delegate->detailsViewWillStartEditing(this);
    setEdited(true);
    placeFocus();
    if (m_delegate)
        m_delegate->detailsViewDidStartEditing(this);
}

void WTKDetailsView::endEditing(bool fromClick)
{
    if (m_delegate && !m_delegate->shouldUneditDetailsView(this))
        return;
    if (!fromClick)
        endFieldEditing();
    if (m_delegate)
        m_delegate->detailsViewWillEndEditing(this);
    setEdited(false);
    if (fromClick)
        endFieldEditing();
    m_lastFieldString.clear();
    if (m_delegate)
        m_delegate->detailsViewDidEndEditing(this);
}

void WTKDetailsView::endFieldEditing()
{
    // The value being typed goes to the record first: taking the focus
    // ends a field's editing only while the window is active.
    WTKARTextField::commitPendingEdits(this);
    setFocus(Qt::OtherFocusReason);
}

namespace {

// The field given the focus has its text selected, so that what is typed
// next replaces it (a new record's default title) rather than being
// appended to it.
void focusSelectingText(QWidget *control)
{
    control->setFocus(Qt::OtherFocusReason);
    if (auto *field = qobject_cast<QLineEdit *>(control); field && !field->isReadOnly())
        field->selectAll();
}

} // namespace

void WTKDetailsView::placeFocus()
{
    if (QWidget *widget = m_mustHaveFocusWidget) {
        focusSelectingText(widget);
        scrollToRow(widget->parentWidget());
        return;
    }
    for (WTKRowView *row : rows()) {
        if (!row->canBeEdited())
            continue;
        if (QWidget *control = row->rightControl()) {
            focusSelectingText(control);
            scrollToRow(row);
        }
        return;
    }
}

void WTKDetailsView::scrollToRow(QWidget *row)
{
    QScrollArea *area = enclosingScrollArea(this);
    if (!area)
        return;
    // The row's bottom-left corner becomes the visible part's bottom-left
    // corner (as far as the scroll bars go): the row ends at the visible
    // bottom, with what comes above it in sight. Without a row, the
    // inspector's own bottom-left corner.
    QPoint corner(0, height());
    if (row && (row == this || isAncestorOf(row)))
        corner = row->mapTo(this, QPoint(0, row->height()));
    QScrollBar *vertical = area->verticalScrollBar();
    QScrollBar *horizontal = area->horizontalScrollBar();
    vertical->setValue(qBound(vertical->minimum(), corner.y() - area->viewport()->height(), vertical->maximum()));
    horizontal->setValue(qBound(horizontal->minimum(), corner.x(), horizontal->maximum()));
}

void WTKDetailsView::resetKeyViews()
{
    QWidget *previous = nullptr;
    for (WTKRowView *row : rows()) {
        QWidget *control = row->rightControl();
        if (!control || row->isHidden() || control->focusPolicy() == Qt::NoFocus)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

void WTKDetailsView::setNeedsDisplayShadow(bool flag)
{
    m_needsDrawShadow = flag;
    update();
}

void WTKDetailsView::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    m_lastFieldString.clear();
    endFieldEditing();
}

void WTKDetailsView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (m_isEdited)
        endEditing(true);
    else
        startEditing(true);
    event->accept();
}

// ----- roll-over tracking

void WTKDetailsView::unlockTracking()
{
    if (m_debug)
        platform::log(QStringLiteral("*** unlockTracking activated ***"));
    if (m_readOnly)
        return;
    m_lockTracking = false;
    if (!m_isListener) {
        if (m_debug)
            platform::log(QStringLiteral("*** unlockTracking isListener NO %1 ***").arg(window()->windowTitle()));
        m_isListener = true;
        setMouseTracking(true);
        // Moves over the rows' controls, which do not track the mouse
        // themselves, reach the inspector through here.
        qApp->installEventFilter(this);
    }
    resetTrackingRect();
}

void WTKDetailsView::resetTrackingRect()
{
    clearTrackingRect();
    if (m_debug)
        platform::log(QStringLiteral("-> resetTrackingRect ?"));
    if (m_readOnly)
        return;
    if (m_debug)
        platform::log(QStringLiteral("-> resetTrackingRect YES !!"));
    m_trackingRectInstalled = true;
}

QRect WTKDetailsView::visibleDocumentRect() const
{
    QScrollArea *area = enclosingScrollArea(this);
    if (!area)
        return QRect();
    const QWidget *viewport = area->viewport();
    const QRect inViewport(mapFrom(viewport, QPoint(0, 0)), viewport->size());
    return inViewport.intersected(rect());
}

WTKRowView *WTKDetailsView::highlightedRowOf(QWidget *view) const
{
    // The row that holds the view: its ancestor directly inside the inspector.
    for (QWidget *w = view; w && w != this; w = w->parentWidget()) {
        if (w->parentWidget() == this) {
            auto *row = qobject_cast<WTKRowView *>(w);
            return row && row->highlightsOnRollOver() ? row : nullptr;
        }
    }
    return nullptr;
}

void WTKDetailsView::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
    trackMouse(event->position());
}

void WTKDetailsView::trackMouse(const QPointF &p)
{
    if (m_debug)
        platform::log(QStringLiteral("*** mouse moved readOnly:%1 isEdited:%2 lockTracing:%3 ***")
                          .arg(int(m_readOnly))
                          .arg(int(m_isEdited))
                          .arg(int(m_lockTracking)));
    if (m_readOnly || m_isEdited || m_lockTracking) {
        if (WTKRowView *row = highlightedRowOf(m_trackedView))
            row->setDrawBackground(false);
        m_trackedView = nullptr;
        return;
    }
    const QRect visible = visibleDocumentRect();
    if (visible.isEmpty() || p.y() < visible.top() || p.x() < 0 || p.x() > visible.right() + 1
        || p.y() > visible.bottom() + 1) {
        if (m_debug)
            platform::log(QStringLiteral("*** we get one extra mouseMoved ***"));
        return;
    }
    // The offset is measured upwards, as the rows are stacked.
    QWidget *hit = childAt(QPoint(qFloor(p.x()), qFloor(p.y() + m_offset)));
    if (!hit)
        hit = this;
    if (m_debug)
        platform::log(QStringLiteral("*** mouse moved hitTest ->%1 ***").arg(QString::fromLatin1(hit->metaObject()->className())));
    if (hit == m_trackedView)
        return;
    WTKRowView *oldRow = highlightedRowOf(m_trackedView);
    // Only the row's controls light it up: the mouse over the row's own
    // bare strip (the gap between label and value, the margins) does not.
    WTKRowView *newRow = hit->parentWidget() == this ? nullptr : highlightedRowOf(hit);
    if (oldRow && oldRow != newRow)
        oldRow->setDrawBackground(false);
    if (newRow && !newRow->drawBackground())
        newRow->setDrawBackground(true);
    m_trackedView = hit;
}

void WTKDetailsView::leaveEvent(QEvent *event)
{
    if (WTKRowView *row = highlightedRowOf(m_trackedView))
        row->setDrawBackground(false);
    m_trackedView = nullptr;
    QWidget::leaveEvent(event);
}

// ----- size

void WTKDetailsView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    resetTrackingRect();
    // Inside a scroll view the inspector is always as wide as its content,
    // whoever resized it.
    if (m_watchedViewport && width() != m_watchedViewport->width())
        followViewportWidth();
}

void WTKDetailsView::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    resetTrackingRect();
}

bool WTKDetailsView::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange)
        watchScrollArea();
    return QWidget::event(event);
}

void WTKDetailsView::watchScrollArea()
{
    // The inspector takes the width of the scroll view's content; it learns
    // of its changes from the viewport. Set up once per viewport.
    QMetaObject::invokeMethod(
        this,
        [this] {
            QScrollArea *area = enclosingScrollArea(this);
            QWidget *viewport = area ? area->viewport() : nullptr;
            if (viewport == m_watchedViewport)
                return;
            if (m_watchedViewport)
                m_watchedViewport->removeEventFilter(this);
            m_watchedViewport = viewport;
            if (viewport) {
                viewport->installEventFilter(this);
                followViewportWidth();
            }
        },
        Qt::QueuedConnection);
}

void WTKDetailsView::followViewportWidth()
{
    if (!m_watchedViewport)
        return;
    const int w = m_watchedViewport->width();
    if (w != width()) {
        resize(w, height());
        adjustSubviewsWidth();
    }
    adjustSubviews();
}

bool WTKDetailsView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedViewport && event->type() == QEvent::Resize)
        followViewportWidth();
    if (event->type() == QEvent::MouseMove && watched != this && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        auto *move = static_cast<QMouseEvent *>(event);
        if (move->buttons() == Qt::NoButton && isAncestorOf(widget))
            trackMouse(mapFromGlobal(move->globalPosition()));
    }
    return QWidget::eventFilter(watched, event);
}

// ----- drawing

void WTKDetailsView::setBackgroundColor(const QColor &color)
{
    m_backgroundColor = color;
    update();
}

void WTKDetailsView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    if (m_backgroundColor.isValid())
        painter.fillRect(event->rect(), platform::backgroundFor(m_backgroundColor, palette()));
    drawShadow(painter);
}

void WTKDetailsView::drawShadow(QPainter &painter)
{
    // The field the inspector's window edits, active or not: a window that
    // is not in front keeps its frame (without the shadow).
    QWidget *focus = window()->focusWidget();
    QWidget *field = nullptr;
    if (auto *text = qobject_cast<WTKARTextField *>(focus))
        field = text;
    else if (focus && focus->inherits("WTKARTokenField"))
        field = focus;
    else if (focus && focus->parentWidget() && focus->parentWidget()->inherits("WTKARTokenField"))
        field = focus->parentWidget();
    if (!field || !field->parentWidget() || field->parentWidget()->parentWidget() != this)
        return;
    const bool arText = qobject_cast<WTKARTextField *>(field) != nullptr;
    if (arText && static_cast<WTKARTextField *>(field)->isReadOnly())
        return;
    if (!arText && !field->isEnabled())
        return;
    m_fieldFrame = WTKDetailRows::unflipped(field->geometry(), field->parentWidget()->height());
    // The text of the field's editor as it stands.
    if (arText)
        m_lastFieldString = static_cast<WTKARTextField *>(field)->text();
    else if (auto *editor = qobject_cast<QLineEdit *>(focus))
        m_lastFieldString = editor->text();
    const QRectF r = wtkFocusFrameRect(QRectF(field->mapTo(this, QPoint(0, 0)), field->size()), arText);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (window()->isActiveWindow()) {
        // A soft shadow falling 4.5 points below the frame, outside it
        // only: inside, the background stays as it is.
        QPainterPath outside;
        outside.addRect(r.adjusted(-10, -10, 10, 10));
        outside.addRect(r);
        painter.setClipPath(outside);
        for (int i = 5; i >= 1; --i) {
            QColor shadow(0, 0, 0, 10 + (5 - i) * 6);
            painter.setPen(Qt::NoPen);
            painter.setBrush(shadow);
            painter.drawRoundedRect(r.translated(0, 4.5).adjusted(-i, -i + 2, i, i), i, i);
        }
    }
    painter.restore();
    const QColor border = WTKDetailRows::alternateSelectedControlColor();
    painter.fillRect(QRectF(r.x(), r.y(), 1, r.height()), border);
    painter.fillRect(QRectF(r.right() - 1, r.y(), 1, r.height()), border);
    painter.fillRect(QRectF(r.x(), r.bottom() - 1, r.width(), 1), border);
    painter.fillRect(QRectF(r.x() + 1, r.y(), r.width() - 2, 1), border);
}
