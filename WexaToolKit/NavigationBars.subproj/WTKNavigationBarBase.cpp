#include "WTKNavigationBarBase.h"

#include "platform/ui/PaletteColors.h"

#include "WTKBGButtonCell.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTabWidget>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

QList<QRect> wtkNavigationBarSegmentRects(qreal width, qint64 count, int top, int height)
{
    QList<QRect> rects;
    if (count < 1)
        return rects;
    const qint64 whole = qint64(std::trunc(width));
    const qint64 segment = qint64(std::trunc(width / qreal(count)));
    const qint64 remainder = whole - segment * count;
    for (qint64 i = 0; i < count; ++i) {
        const qint64 w = (i == count - 1 && remainder > 0) ? segment + remainder : segment;
        rects.append(QRect(int(i * segment), top, int(w), height));
    }
    return rects;
}

QList<QRect> wtkNavigationBarFittedRects(qreal width, const QList<qreal> &needed, int top, int height)
{
    const qint64 count = needed.size();
    const QList<QRect> equal = wtkNavigationBarSegmentRects(width, count, top, height);
    QList<qint64> needs;
    qint64 total = 0;
    bool fits = true;
    for (qint64 i = 0; i < count; ++i) {
        needs.append(qint64(std::ceil(needed[i])));
        total += needs.last();
        fits = fits && needs.last() <= equal[i].width();
    }
    if (fits)
        return equal;
    const qint64 whole = qint64(std::trunc(width));
    QList<qint64> widths(count, 0);
    if (total <= whole) {
        const qint64 spare = (whole - total) / count;
        for (qint64 i = 0; i < count; ++i)
            widths[i] = needs[i] + spare;
    } else {
        // From the smallest need up: a button needing no more than an even
        // share of the room left gets its need, the others split the rest.
        QList<qint64> order(count);
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&needs](qint64 a, qint64 b) { return needs[a] < needs[b]; });
        qint64 remaining = whole;
        for (qint64 left = count; const qint64 i : order) {
            widths[i] = std::min(needs[i], remaining / left);
            remaining -= widths[i];
            --left;
        }
    }
    QList<QRect> rects;
    qint64 x = 0;
    for (qint64 i = 0; i < count; ++i) {
        const qint64 w = i == count - 1 ? std::max<qint64>(whole - x, 0) : widths[i];
        rects.append(QRect(int(x), top, int(w), height));
        x += w;
    }
    return rects;
}

qint64 wtkNavigationBarHitIndex(const QPointF &point, const QSizeF &size, const QList<QRect> &buttons)
{
    if (buttons.isEmpty() || point.x() < 0 || point.x() > size.width() || point.y() < 0 || point.y() > size.height())
        return -1;
    qint64 index = 0;
    for (qint64 i = 0; i < buttons.size(); ++i) {
        if (buttons[i].x() <= point.x())
            index = i;
    }
    return index;
}

qint64 wtkNavigationBarHitIndex(const QPointF &point, const QSizeF &size, qint64 count)
{
    return wtkNavigationBarHitIndex(point, size, wtkNavigationBarSegmentRects(size.width(), count, 0, int(size.height())));
}

namespace {

struct Button {
    std::unique_ptr<WTKBGButtonCell> cell;
    QPointer<QObject> target;
    WTKAction action;
};

} // namespace

struct WTKNavigationBarBase::Private {
    std::vector<Button> buttons;
    qint64 highlightedIndex = 0;
    WTKImagePosition imagePosition = WTKImagePosition::ImageLeft;
    qint64 mode = 0;
    QPointer<QObject> target;
    WTKAction action;
    QPointer<QTabWidget> tabView;
};

WTKNavigationBarBase::WTKNavigationBarBase(QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>())
{
}

WTKNavigationBarBase::~WTKNavigationBarBase() = default;

qint64 WTKNavigationBarBase::numberOfButtons() const
{
    return qint64(d->buttons.size());
}

WTKBGButtonCell *WTKNavigationBarBase::buttonCellAtIndex(qint64 index) const
{
    return isValidIndex(index) ? d->buttons[size_t(index)].cell.get() : nullptr;
}

void WTKNavigationBarBase::setTarget(QObject *target)
{
    d->target = target;
}

QObject *WTKNavigationBarBase::target() const
{
    return d->target;
}

void WTKNavigationBarBase::setAction(WTKAction action)
{
    d->action = std::move(action);
}

WTKAction WTKNavigationBarBase::action() const
{
    return d->action;
}

void WTKNavigationBarBase::setEnabledAtIndex(bool enabled, qint64 index)
{
    if (WTKBGButtonCell *cell = buttonCellAtIndex(index)) {
        cell->setEnabled(enabled);
        update();
    }
}

void WTKNavigationBarBase::setImagePosition(WTKImagePosition position)
{
    d->imagePosition = position;
}

WTKImagePosition WTKNavigationBarBase::imagePosition() const
{
    return d->imagePosition;
}

void WTKNavigationBarBase::setMode(qint64 mode)
{
    d->mode = mode;
    update();
}

qint64 WTKNavigationBarBase::mode() const
{
    return d->mode;
}

qint64 WTKNavigationBarBase::highligthedButtonIndex() const
{
    return d->highlightedIndex;
}

void WTKNavigationBarBase::setHighlightedIndex(qint64 index)
{
    d->highlightedIndex = index;
}

void WTKNavigationBarBase::unHighlightButtonAtIndex(qint64 index)
{
    if (WTKBGButtonCell *cell = buttonCellAtIndex(index))
        cell->setClicked(false);
}

WTKBGButtonCell &WTKNavigationBarBase::appendCell(std::unique_ptr<WTKBGButtonCell> cell, QObject *target,
                                                  WTKAction action)
{
    if (d->imagePosition == WTKImagePosition::NoImage)
        d->imagePosition = WTKImagePosition::ImageLeft;
    cell->setImagePosition(d->imagePosition);
    // A new button starts enabled, whatever the bar's state: only the bar's
    // own enabling and disabling reaches every cell.
    cell->setEnabled(true);
    d->buttons.push_back(Button{std::move(cell), target, std::move(action)});
    update();
    return *d->buttons.back().cell;
}

void WTKNavigationBarBase::setTabView(QTabWidget *tabView)
{
    d->tabView = tabView;
    buttonsWillBeRemoved();
    d->buttons.clear();
    if (tabView) {
        for (int i = 0; i < tabView->count(); ++i)
            addButtonWithTitle(tabView->tabText(i), QImage(), this,
                               [this](QObject *sender) { _changeTabViewItem(sender); });
    }
    update();
}

QTabWidget *WTKNavigationBarBase::tabView() const
{
    return d->tabView;
}

void WTKNavigationBarBase::_changeTabViewItem(QObject *)
{
    const qint64 index = d->highlightedIndex;
    if (d->tabView && index >= 0 && index < d->tabView->count())
        d->tabView->setCurrentIndex(int(index));
}

void WTKNavigationBarBase::setSegmentCount(qint64 count)
{
    for (qint64 i = 0; i < count; ++i)
        addButtonWithTitle(QStringLiteral(""), QImage());
}

bool WTKNavigationBarBase::selectSegmentWithTag(qint64 tag)
{
    qint64 found = -1;
    for (qint64 i = 0; i < numberOfButtons(); ++i) {
        if (buttonCellAtIndex(i)->tag() == tag)
            found = i;
    }
    if (found < 0)
        return false;
    setSelectedSegment(found);
    return true;
}

qint64 WTKNavigationBarBase::tagForSegment(qint64 segment) const
{
    const WTKBGButtonCell *cell = buttonCellAtIndex(segment);
    return cell ? cell->tag() : 0;
}

void WTKNavigationBarBase::setTag(qint64 tag, qint64 segment)
{
    if (WTKBGButtonCell *cell = buttonCellAtIndex(segment))
        cell->setTag(tag);
}

void WTKNavigationBarBase::setImage(const QImage &image, qint64 segment)
{
    if (WTKBGButtonCell *cell = buttonCellAtIndex(segment)) {
        cell->setLocalImage(image);
        update();
    }
}

QImage WTKNavigationBarBase::imageForSegment(qint64 segment) const
{
    const WTKBGButtonCell *cell = buttonCellAtIndex(segment);
    return cell ? cell->localImage() : QImage();
}

void WTKNavigationBarBase::setLabel(const QString &label, qint64 segment)
{
    if (WTKBGButtonCell *cell = buttonCellAtIndex(segment)) {
        cell->setTitle(label);
        update();
    }
}

QString WTKNavigationBarBase::labelForSegment(qint64 segment) const
{
    const WTKBGButtonCell *cell = buttonCellAtIndex(segment);
    return cell ? cell->title() : QString();
}

void WTKNavigationBarBase::setShortLabel(const QString &label, qint64 segment)
{
    if (WTKBGButtonCell *cell = buttonCellAtIndex(segment)) {
        cell->setShortTitle(label);
        update();
    }
}

QString WTKNavigationBarBase::shortLabelForSegment(qint64 segment) const
{
    const WTKBGButtonCell *cell = buttonCellAtIndex(segment);
    return cell ? cell->shortTitle() : QString();
}

void WTKNavigationBarBase::setSelected(bool selected, qint64 segment)
{
    if (selected)
        highlightButtonAtIndex(segment);
    else
        unHighlightButtonAtIndex(segment);
}

WTKCellDrawContext WTKNavigationBarBase::drawContext(bool windowLooksActive) const
{
    WTKCellDrawContext context;
    context.controlView = this;
    context.controlEnabled = isEnabled();
    context.windowLooksActive = windowLooksActive;
    return context;
}

void WTKNavigationBarBase::paintEvent(QPaintEvent *)
{
    // The skins are light: in a dark palette the bar is drawn turned over.
    platform::PaletteCanvas canvas(this);
    QPainter painter(canvas.device());
    draw(painter, wtkWindowLooksActive(this));
}

QList<QRect> WTKNavigationBarBase::fittedButtonRects(int top, int height) const
{
    QList<qreal> needed;
    for (qint64 i = 0; i < numberOfButtons(); ++i)
        needed.append(buttonCellAtIndex(i)->widthForTitle());
    return wtkNavigationBarFittedRects(width(), needed, top, height);
}

QList<QRect> WTKNavigationBarBase::buttonRects() const
{
    QList<QRect> rects;
    for (qint64 i = 0; i < numberOfButtons(); ++i)
        rects.append(buttonRect(i));
    return rects;
}

void WTKNavigationBarBase::trackPoint(const QPointF &point)
{
    if (numberOfButtons() < 1)
        return;
    const qint64 index = wtkNavigationBarHitIndex(point, QSizeF(size()), buttonRects());
    if (index < 0) {
        pressButtonAtIndex(-1);
        return;
    }
    // Over a disabled button the pressed look stays where it was.
    if (buttonCellAtIndex(index)->isEnabled())
        pressButtonAtIndex(index);
}

void WTKNavigationBarBase::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    trackPoint(event->position());
}

void WTKNavigationBarBase::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        trackPoint(event->position());
}

void WTKNavigationBarBase::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || numberOfButtons() < 1)
        return;
    const qint64 index = wtkNavigationBarHitIndex(event->position(), QSizeF(size()), buttonRects());
    if (index < 0 || !buttonCellAtIndex(index)->isEnabled())
        return;
    highlightButtonAtIndex(index);
    if (d->target && d->action) {
        d->action(this);
        return;
    }
    // Copied: the action may replace the buttons (a tab widget rebinding).
    const Button &button = d->buttons[size_t(index)];
    const QPointer<QObject> target = button.target;
    const WTKAction action = button.action;
    if (target && action)
        action(this);
}

void WTKNavigationBarBase::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange) {
        for (const Button &button : d->buttons)
            button.cell->setEnabled(isEnabled());
        update();
    }
    QWidget::changeEvent(event);
}
