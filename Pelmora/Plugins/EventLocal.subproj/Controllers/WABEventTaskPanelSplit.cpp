#include "WABEventTaskPanelSplit.h"
#include "WABEventsString.h"

#include "WABMetalOnOffButton.h"

#include "platform/foundation/UserDefaults.h"

#include <algorithm>

namespace {

using platform::defaults;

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
        m_button->move(34, 2);
        m_button->setToolTip(WABEventsString("Related Tasks"));
        connect(m_button, &QAbstractButton::clicked, this, &WABEventTaskPanelSplit::showTaskForEventsActivated);
    }
}

QWidget *WABEventTaskPanelSplit::panelView()
{
    if (m_panelView)
        return m_panelView;
    if (!m_panel && m_panelProvider)
        m_panel = m_panelProvider();
    QWidget *view = nullptr;
    if (!m_panel || !QMetaObject::invokeMethod(m_panel, "taskForEventView", Qt::DirectConnection,
                                                Q_RETURN_ARG(QWidget *, view))
        || !view)
        return nullptr;
    m_panelView = view;
    view->setMinimumHeight(minimumShownHeight);
    addWidget(view);
    setCollapsible(1, true);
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
    QWidget *view = panelView();
    if (!view)
        return;
    if (!shown) {
        if (isPanelShown())
            defaults().setDouble(panelHeight(), positionKey);
        view->hide();
        QMetaObject::invokeMethod(m_panel, "setEnabled", Qt::DirectConnection, Q_ARG(bool, false));
    } else {
        QMetaObject::invokeMethod(m_panel, "setEnabled", Qt::DirectConnection, Q_ARG(bool, true));
        view->show();
        layOut(shownHeight(defaults().doubleForKey(positionKey)));
    }
    if (m_button)
        m_button->setState(shown);
}

void WABEventTaskPanelSplit::showTaskForEventsActivated()
{
    setPanelShown(!isPanelShown());
}

void WABEventTaskPanelSplit::restorePanel(int windowHeight)
{
    if (defaults().boolForKey(hideKey) || !defaults().objectForKey(positionKey).isValid())
        return;
    const int height = restoredHeight(defaults().doubleForKey(positionKey), windowHeight);
    if (height == 0) {
        if (QWidget *view = panelView())
            view->hide();
        return;
    }
    setPanelShown(true);
    layOut(height);
}

void WABEventTaskPanelSplit::savePanel() const
{
    if (defaults().boolForKey(hideKey) || count() < 2)
        return;
    defaults().setDouble(isPanelShown() ? panelHeight() : 0, positionKey);
}

void WABEventTaskPanelSplit::dividerMoved(int)
{
    // Dragged down to nothing: the panel is hidden and the button goes off.
    if (m_panelView && m_panelView->isVisibleTo(this) && panelHeight() < 2) {
        m_panelView->hide();
        QMetaObject::invokeMethod(m_panel, "setEnabled", Qt::DirectConnection, Q_ARG(bool, false));
        if (m_button)
            m_button->setState(false);
    }
}

int WABEventTaskPanelSplit::restoredHeight(double stored, int windowHeight)
{
    if (stored <= 0)
        return 0;
    return windowHeight - 100 > stored ? int(stored) : defaultHeight;
}

int WABEventTaskPanelSplit::shownHeight(double stored)
{
    return std::max(int(stored), minimumShownHeight);
}
