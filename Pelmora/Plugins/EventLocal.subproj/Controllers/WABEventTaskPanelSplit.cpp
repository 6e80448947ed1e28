#include "WABEventTaskPanelSplit.h"

#include "WABRelatedTasksPanel.h"
#include "WABEventsString.h"

#include "WABMetalOnOffButton.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"

#include <QMouseEvent>
#include <QSplitterHandle>

#include <algorithm>

namespace {

using platform::defaults;

// The divider between the inspector and the tasks panel: a double click
// hides or shows the panel, as the "Related Tasks" button does.
class TogglingHandle : public QSplitterHandle
{
public:
    TogglingHandle(Qt::Orientation orientation, WABEventTaskPanelSplit *split)
        : QSplitterHandle(orientation, split)
        , m_split(split)
    {
        setObjectName(QStringLiteral("taskPanelDivider"));
    }

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && m_split) {
            m_split->toggleByDoubleClick();
            event->accept();
            return;
        }
        QSplitterHandle::mouseDoubleClickEvent(event);
    }

private:
    QPointer<WABEventTaskPanelSplit> m_split;
};

} // namespace

WABEventTaskPanelSplit::WABEventTaskPanelSplit(QWidget *details, QWidget *bottomBar, std::function<QObject *()> panel,
                                               QWidget *parent)
    : QSplitter(Qt::Vertical, parent)
    , m_panelProvider(std::move(panel))
{
    addWidget(details);
    details->setMinimumHeight(minimumDetailsHeight);
    setCollapsible(0, false);
    setHandleWidth(1);
    connect(this, &QSplitter::splitterMoved, this, &WABEventTaskPanelSplit::dividerMoved);
    if (bottomBar && !defaults().boolForKey(hideKey)) {
        m_button = WABMetalOnOffButton::taskForEventMetalButton().release();
        m_button->setParent(bottomBar);
        m_button->move(relatedTasksButtonX(bottomBar->width()), 2);
        // Its left margin is the flexible one: it follows the bar's right end.
        m_bottomBar = bottomBar;
        bottomBar->installEventFilter(this);
        m_button->setToolTip(WABEventsString("Related Tasks"));
        connect(m_button, &QAbstractButton::clicked, this, &WABEventTaskPanelSplit::showTaskForEventsActivated);
    }
}

WABRelatedTasksPanel *WABEventTaskPanelSplit::panel() const
{
    return qobject_cast<WABRelatedTasksPanel *>(m_panel.data());
}

QWidget *WABEventTaskPanelSplit::panelView()
{
    if (m_panelView)
        return m_panelView;
    if (!m_panel && m_panelProvider)
        m_panel = m_panelProvider();
    WABRelatedTasksPanel *panel = this->panel();
    QWidget *view = panel ? panel->taskForEventView() : nullptr;
    if (!view)
        return nullptr;
    m_panelView = view;
    view->setMinimumHeight(minimumShownHeight);
    addWidget(view);
    setCollapsible(1, true);
    if (QWidget *grip = panel->taskForEventHandlerView()) {
        m_grip = grip;
        grip->installEventFilter(this);
    }
    return view;
}

bool WABEventTaskPanelSplit::isPanelShown() const
{
    return m_panelView && m_panelView->isVisibleTo(this) && panelHeight() > 0;
}

int WABEventTaskPanelSplit::panelHeight() const
{
    return count() > 1 ? sizes().value(1) : 0;
}

void WABEventTaskPanelSplit::layOut(int height)
{
    // The room the two panes share, less the divider.
    const int total = std::max(this->height() - handleWidth(), minimumDetailsHeight + height);
    setSizes({total - height, height});
}

void WABEventTaskPanelSplit::setPanelShown(bool shown)
{
    if (!panelView())
        return;
    if (shown) {
        const int height = shownHeight(defaults().doubleForKey(positionKey));
        m_rememberedLength = height;
        showPanelAt(height);
    } else {
        if (isPanelShown())
            defaults().setDouble(panelHeight(), positionKey);
        hidePanel();
    }
}

void WABEventTaskPanelSplit::toggleByDoubleClick()
{
    if (!panelView())
        return;
    if (isPanelShown()) {
        m_rememberedLength = panelHeight();
        hidePanel();
    } else {
        showPanelAt(m_rememberedLength);
    }
}

void WABEventTaskPanelSplit::showPanelAt(int height)
{
    if (WABRelatedTasksPanel *panel = this->panel())
        panel->setEnabled(true);
    m_panelView->show();
    layOut(height);
    if (m_button)
        m_button->setState(true);
    Q_EMIT panelToggled();
}

void WABEventTaskPanelSplit::hidePanel()
{
    m_panelView->hide();
    if (WABRelatedTasksPanel *panel = this->panel())
        panel->setEnabled(false);
    if (m_button)
        m_button->setState(false);
    Q_EMIT panelToggled();
}

void WABEventTaskPanelSplit::showTaskForEventsActivated()
{
    setPanelShown(!isPanelShown());
}

void WABEventTaskPanelSplit::restorePanel(int windowHeight)
{
    if (defaults().boolForKey(hideKey) || !defaults().objectForKey(positionKey).isValid())
        return;
    const double stored = defaults().doubleForKey(positionKey);
    const int height = restoredHeight(stored, windowHeight);
    // A panel as tall as the window leaves no room for the details: it
    // starts at its default height, and the log says why.
    if (stored > 0 && height == defaultHeight && windowHeight - 100 <= stored) {
        platform::log(QStringLiteral("*** WABEventLocalDetailsViewController : splitter position value was ugly, so its "
                                     "has been reseted ***"));
        platform::log(QStringLiteral("--> tabsHeight %1 %2").arg(stored, 0, 'f', 6).arg(double(windowHeight - 100), 0, 'f', 6));
    }
    if (height == 0) {
        if (QWidget *view = panelView())
            view->hide();
        m_rememberedLength = defaultHeight;
        return;
    }
    if (!panelView())
        return;
    m_rememberedLength = height;
    showPanelAt(height);
}

void WABEventTaskPanelSplit::savePanel() const
{
    if (defaults().boolForKey(hideKey) || count() < 2)
        return;
    defaults().setDouble(isPanelShown() ? panelHeight() : 0, positionKey);
}

QSplitterHandle *WABEventTaskPanelSplit::createHandle()
{
    return new TogglingHandle(orientation(), this);
}

bool WABEventTaskPanelSplit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_bottomBar && event->type() == QEvent::Resize && m_button)
        m_button->move(relatedTasksButtonX(m_bottomBar->width()), m_button->y());
    if (watched != m_grip || count() < 2)
        return QSplitter::eventFilter(watched, event);
    // The grip moves the divider as the divider itself would move.
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        m_gripPressY = qRound(mouse->globalPosition().y());
        m_gripPressDivider = sizes().value(0);
        return true;
    }
    case QEvent::MouseMove:
        if (m_gripPressY) {
            const int y = qRound(static_cast<QMouseEvent *>(event)->globalPosition().y());
            moveSplitter(m_gripPressDivider + y - *m_gripPressY, 1);
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (m_gripPressY) {
            m_gripPressY.reset();
            return true;
        }
        break;
    default:
        break;
    }
    return QSplitter::eventFilter(watched, event);
}

void WABEventTaskPanelSplit::dividerMoved(int)
{
    // Dragged down to nothing: the panel is hidden and the button goes off.
    if (m_panelView && m_panelView->isVisibleTo(this) && panelHeight() < 2)
        hidePanel();
}

int WABEventTaskPanelSplit::restoredHeight(double stored, int windowHeight)
{
    if (stored <= 0)
        return 0;
    return windowHeight - 100 > stored ? int(stored) : defaultHeight;
}

int WABEventTaskPanelSplit::relatedTasksButtonX(int barWidth)
{
    return barWidth - (designBarWidth - designButtonX);
}

int WABEventTaskPanelSplit::shownHeight(double stored)
{
    return std::max(int(stored), minimumShownHeight);
}
