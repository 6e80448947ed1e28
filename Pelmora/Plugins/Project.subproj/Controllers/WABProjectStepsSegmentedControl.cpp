#include "WABProjectStepsSegmentedControl.h"

#include "WABProjectHUDStepView.h"
#include "WABProjectStepGeometry.h"
#include "WABProjectStepsSegmentedCell.h"

#include "WCLKFadeWindow.h"

#include "platform/foundation/Log.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QShortcut>
#include <QTimer>

#include <cmath>

namespace {

void debugLog(const QString &message)
{
    if (WABProjectStepsSegmentedCell::drawingDebugEnabled())
        platform::log(message);
}

} // namespace

WABProjectStepsSegmentedControl::WABProjectStepsSegmentedControl(QWidget *parent)
    : WTKSegmentedControl(std::make_unique<WABProjectStepsSegmentedCell>(), parent)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

WABProjectStepsSegmentedControl::~WABProjectStepsSegmentedControl()
{
    m_dataSource = nullptr;
    m_delegate = nullptr;
    // The edit view belongs to whoever gave it.
    if (m_panel && m_editView && m_editView->window() == m_panel.get())
        m_editView->setParent(nullptr);
}

WABProjectStepsSegmentedCell &WABProjectStepsSegmentedControl::stepsCell()
{
    return static_cast<WABProjectStepsSegmentedCell &>(cell());
}

const WABProjectStepsSegmentedCell &WABProjectStepsSegmentedControl::stepsCell() const
{
    return static_cast<const WABProjectStepsSegmentedCell &>(cell());
}

void WABProjectStepsSegmentedControl::setScrollAnimation(QPropertyAnimation *animation)
{
    m_scrollAnimation = animation;
}

void WABProjectStepsSegmentedControl::setHUDStepView(QWidget *view)
{
    m_editView = view;
}

void WABProjectStepsSegmentedControl::setSegmentCount(qint64 count)
{
    WTKSegmentedControl::setSegmentCount(count);
    if (!m_panel)
        buildPanel();
    stepsCell().setRolloverIndex(-1);
    setStepMenu(m_menu);
}

void WABProjectStepsSegmentedControl::buildPanel()
{
    const int width = m_editView ? m_editView->width() : 0;
    const int height = (m_editView ? m_editView->height() : 0) + 10;
    m_panel = std::make_unique<WCLKFadeWindow>(QRect(0, 0, width, height));
    m_panel->setDelegate(this);
    m_panel->setHidesOnDeactivate(true);
    m_panel->setCanBeMoved(false);
    auto *content = new WABProjectHUDStepView;
    content->resize(width, height);
    if (m_editView) {
        m_editView->setParent(content);
        // The lowest 10 points are left to the pointer.
        m_editView->move(0, 0);
        m_editView->show();
    }
    m_panel->setContentView(content);
    connect(m_panel.get(), &WCLKFadeWindow::windowWillClose, this, &WABProjectStepsSegmentedControl::panelWillClose);
    // Save and Close reach the step being edited.
    connect(new QShortcut(QKeySequence::Save, m_panel.get()), &QShortcut::activated, this, [this] {
        if (validateSave())
            saveDocument();
    });
    connect(new QShortcut(QKeySequence::Close, m_panel.get()), &QShortcut::activated, this,
            &WABProjectStepsSegmentedControl::performClose);
}

bool WABProjectStepsSegmentedControl::isProcessForSegment(qint64 segment) const
{
    auto *self = const_cast<WABProjectStepsSegmentedControl *>(this);
    return m_dataSource && m_dataSource->stateForSegment(segment, self) == 1;
}

bool WABProjectStepsSegmentedControl::isCompletedForSegment(qint64 segment) const
{
    auto *self = const_cast<WABProjectStepsSegmentedControl *>(this);
    return m_dataSource && m_dataSource->stateForSegment(segment, self) == 2;
}

bool WABProjectStepsSegmentedControl::isOnHoldForSegment(qint64 segment) const
{
    auto *self = const_cast<WABProjectStepsSegmentedControl *>(this);
    return m_dataSource && m_dataSource->stateForSegment(segment, self) == 3;
}

bool WABProjectStepsSegmentedControl::isEnabledForSegment(qint64 segment) const
{
    auto *self = const_cast<WABProjectStepsSegmentedControl *>(this);
    return m_dataSource && m_dataSource->isSegmentEnabled(segment, self);
}

qint64 WABProjectStepsSegmentedControl::segmentAtPoint(const QPointF &point) const
{
    QList<qreal> widths;
    for (qint64 i = 0; i < segmentCount(); ++i)
        widths.append(widthForSegment(i));
    return WABProjectStepGeometry::segmentAt(point.x(), widths);
}

void WABProjectStepsSegmentedControl::sendAction()
{
    Q_EMIT activated(selectedSegment());
}

void WABProjectStepsSegmentedControl::mouseClicked(const QPointF &point, bool select)
{
    const qint64 segment = segmentAtPoint(point);
    debugLog(QStringLiteral("point in scrollview %1").arg(point.x(), 0, 'f', 6));
    debugLog(QStringLiteral("step %1").arg(segment));
    if (segment < 0)
        return;
    if (select) {
        cell().setSelected(true, segment);
        update();
        sendAction();
    }
    if (m_delegate && !m_delegate->shouldEditObjectForSegment(this, segment))
        return;
    editStepWithSegment(segment);
}

void WABProjectStepsSegmentedControl::editStepWithSegment(qint64 segment)
{
    if (m_delegate)
        m_delegate->willEditObjectForSegment(this, segment);
    m_editedIndex = segment;
    if (!m_panel)
        buildPanel();
    const qreal w = widthForSegment(segment);
    const qreal editWidth = m_editView ? m_editView->width() : 0;
    const QPointF up = WABProjectStepGeometry::panelOrigin(segment, w, editWidth);
    // The origin is the panel's lower-left corner, measured up from the
    // control's bottom edge.
    const QPoint bottomLeft = mapToGlobal(QPointF(up.x(), height() - up.y()).toPoint());
    m_panel->move(bottomLeft.x(), bottomLeft.y() - m_panel->height());
    if (QWidget *content = m_panel->findChild<WABProjectHUDStepView *>())
        content->update();
    m_panel->setWindowOpacity(1);
    m_panel->makeKeyAndOrderFront();
    if (m_delegate)
        m_delegate->updateEditStepButton(1);
}

void WABProjectStepsSegmentedControl::editSelectedSegment()
{
    editStepWithSegment(selectedSegment());
}

void WABProjectStepsSegmentedControl::closeHUDPanel()
{
    if (m_panel && m_panel->isVisible())
        m_panel->closeNow();
    if (m_delegate)
        m_delegate->updateEditStepButton(0);
}

void WABProjectStepsSegmentedControl::panelWillClose()
{
    if (m_delegate)
        m_delegate->didEditObjectForSegment(this, m_editedIndex);
    m_editedIndex = -1;
}

void WABProjectStepsSegmentedControl::moveLeft()
{
    if (cell().trackingMode() == WTKSegmentSwitchTracking::SelectAny)
        return;
    if (selectedSegment() > 0)
        setSelectedSegment(selectedSegment() - 1);
    sendAction();
    Q_EMIT scrollToSelectedStepRequested();
}

void WABProjectStepsSegmentedControl::moveRight()
{
    if (cell().trackingMode() == WTKSegmentSwitchTracking::SelectAny)
        return;
    if (selectedSegment() + 1 <= segmentCount() - 1)
        setSelectedSegment(selectedSegment() + 1);
    sendAction();
    Q_EMIT scrollToSelectedStepRequested();
}

void WABProjectStepsSegmentedControl::saveDocument()
{
    Q_EMIT stepValidRequested();
}

void WABProjectStepsSegmentedControl::performClose()
{
    Q_EMIT stepCancelRequested();
}

void WABProjectStepsSegmentedControl::_escapeKeyPressed()
{
    Q_EMIT stepCancelRequested();
}

bool WABProjectStepsSegmentedControl::validateEdit() const
{
    return cell().trackingMode() == WTKSegmentSwitchTracking::SelectOne;
}

bool WABProjectStepsSegmentedControl::validateSave() const
{
    return validateEdit() && m_editedIndex != -1;
}

void WABProjectStepsSegmentedControl::setStepMenu(QMenu *menu)
{
    m_menu = menu;
    m_segmentMenus.clear();
    for (qint64 i = 0; i < segmentCount(); ++i) {
        auto copy = std::make_shared<QMenu>();
        if (menu) {
            for (QAction *item : menu->actions()) {
                if (item->isSeparator()) {
                    copy->addSeparator();
                    continue;
                }
                QAction *action = copy->addAction(item->text());
                action->setProperty("tag", i);
                action->setData(i);
                // The item reaches the original's receivers with the segment as its tag.
                connect(action, &QAction::triggered, item, [item, i] {
                    item->setProperty("tag", i);
                    item->setData(i);
                    item->trigger();
                });
            }
        }
        m_segmentMenus.append(copy);
    }
}

QMenu *WABProjectStepsSegmentedControl::menuForSegment(qint64 segment) const
{
    return segment >= 0 && segment < m_segmentMenus.size() ? m_segmentMenus.at(segment).get() : nullptr;
}

void WABProjectStepsSegmentedControl::clearTrackingRect()
{
    for (qint64 i = 0; i < segmentCount(); ++i)
        stepsCell().setTracking(0, i);
    m_tracking = false;
    setRollover(-1);
}

void WABProjectStepsSegmentedControl::resetTrackingRect()
{
    clearTrackingRect();
    // One hover area per segment, each with a number of its own.
    for (qint64 i = 0; i < segmentCount(); ++i)
        stepsCell().setTracking(m_nextTrackingNumber++, i);
    m_tracking = true;
}

void WABProjectStepsSegmentedControl::setRollover(qint64 segment)
{
    if (stepsCell().rolloverIndex() == segment)
        return;
    stepsCell().setRolloverIndex(segment);
    update();
}

void WABProjectStepsSegmentedControl::mousePressEvent(QMouseEvent *event)
{
    WTKSegmentedControl::mousePressEvent(event);
    closeHUDPanel();
}

void WABProjectStepsSegmentedControl::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        closeHUDPanel();
        return;
    }
    // The second click selects and acts like the first, and closes an open
    // panel after it; its release then finds no click in progress.
    const qint64 clicked = wtkSegmentAt(segmentRects(), event->position());
    if (clicked >= 0 && cell().isEnabledForSegment(clicked)) {
        cell().clickSegment(clicked);
        update();
        Q_EMIT activated(clicked);
    }
    closeHUDPanel();
    // The mode is read after the action, which may have changed it.
    if (cell().trackingMode() == WTKSegmentSwitchTracking::SelectAny)
        return;
    const QPointF point = event->position();
    if (m_scrollAnimation && m_scrollAnimation->state() == QAbstractAnimation::Running) {
        // The step scrolls into view first; its panel then points at it.
        connect(m_scrollAnimation.data(), &QAbstractAnimation::finished, this, [this, point] { mouseClicked(point); },
                Qt::SingleShotConnection);
        return;
    }
    mouseClicked(point);
}

void WABProjectStepsSegmentedControl::mouseMoveEvent(QMouseEvent *event)
{
    WTKSegmentedControl::mouseMoveEvent(event);
    if (m_tracking) {
        const qint64 segment = segmentAtPoint(event->position());
        if (segment >= 0 && segment != stepsCell().rolloverIndex())
            debugLog(QStringLiteral("mouseEntered theEvent trackingNumber %1").arg(stepsCell().trackingForSegment(segment)));
        setRollover(segment);
    }
}

void WABProjectStepsSegmentedControl::leaveEvent(QEvent *event)
{
    if (stepsCell().rolloverIndex() >= 0) {
        debugLog(QStringLiteral("mouseExited theEvent trackingNumber %1")
                     .arg(stepsCell().trackingForSegment(stepsCell().rolloverIndex())));
        setRollover(-1);
    }
    WTKSegmentedControl::leaveEvent(event);
}

void WABProjectStepsSegmentedControl::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        moveLeft();
        return;
    case Qt::Key_Right:
        moveRight();
        return;
    default:
        WTKSegmentedControl::keyPressEvent(event);
    }
}

void WABProjectStepsSegmentedControl::contextMenuEvent(QContextMenuEvent *event)
{
    const qint64 segment = segmentAtPoint(event->pos());
    debugLog(QStringLiteral("point in scrollview %1").arg(qreal(event->pos().x()), 0, 'f', 6));
    QMenu *menu = menuForSegment(segment);
    if (!menu || menu->isEmpty())
        return;
    Q_EMIT stepMenuAboutToShow(segment);
    if (m_menu) {
        const QList<QAction *> originals = m_menu->actions();
        const QList<QAction *> copies = menu->actions();
        for (qsizetype i = 0; i < copies.size() && i < originals.size(); ++i)
            copies.at(i)->setEnabled(originals.at(i)->isEnabled());
    }
    menu->exec(event->globalPos());
}

void WABProjectStepsSegmentedControl::moveEvent(QMoveEvent *event)
{
    const bool scrolling = m_scrollAnimation && m_scrollAnimation->state() == QAbstractAnimation::Running;
    if (!scrolling && m_panel && m_panel->isVisible())
        closeHUDPanel();
    WTKSegmentedControl::moveEvent(event);
    if (!scrolling && m_tracking)
        resetTrackingRect();
}

void WABProjectStepsSegmentedControl::resizeEvent(QResizeEvent *event)
{
    if (m_panel && m_panel->isVisible())
        closeHUDPanel();
    WTKSegmentedControl::resizeEvent(event);
    if (m_tracking)
        resetTrackingRect();
}

void WABProjectStepsSegmentedControl::showEvent(QShowEvent *event)
{
    WTKSegmentedControl::showEvent(event);
    debugLog(QStringLiteral("viewDidMoveToWindow"));
    resetTrackingRect();
}

void WABProjectStepsSegmentedControl::hideEvent(QHideEvent *event)
{
    debugLog(QStringLiteral("viewWillMoveToWindow"));
    clearTrackingRect();
    if (m_panel && m_panel->isVisible())
        closeHUDPanel();
    WTKSegmentedControl::hideEvent(event);
}
