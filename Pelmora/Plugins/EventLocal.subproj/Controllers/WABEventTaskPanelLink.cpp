#include "WABEventTaskPanelLink.h"

#include "WABEventTaskPanelSplit.h"
#include "WABRelatedTasksPanel.h"

#include "platform/foundation/ClassRegistry.h"

#include <QTimer>

#include <utility>

WABEventTaskPanelLink::WABEventTaskPanelLink(Period shownPeriod, QObject *parent)
    : QObject(parent)
    , m_shownPeriod(std::move(shownPeriod))
{
}

WABRelatedTasksPanel *WABEventTaskPanelLink::typedPanel() const
{
    return qobject_cast<WABRelatedTasksPanel *>(m_panel.data());
}

QObject *WABEventTaskPanelLink::panel()
{
    if (m_panel)
        return m_panel;
    m_panel = m_provider ? m_provider()
                         : platform::ClassRegistry::sharedInstance(QStringLiteral("WABTaskForEventLocalController"));
    if (!m_panel)
        return nullptr;
    prepareFetch();
    if (WABRelatedTasksPanel *panel = typedPanel())
        panel->setEnabled(true);
    return m_panel;
}

void WABEventTaskPanelLink::scheduleFetch()
{
    // Only a panel already made follows the list.
    if (!m_panel || m_fetchPending)
        return;
    m_fetchPending = true;
    QTimer::singleShot(0, this, [this] {
        m_fetchPending = false;
        prepareFetch();
    });
}

void WABEventTaskPanelLink::prepareFetch()
{
    WABRelatedTasksPanel *panel = typedPanel();
    if (!panel)
        return;
    const std::optional<WABDateBounds> bounds = m_shownPeriod ? m_shownPeriod() : std::nullopt;
    panel->prepareFetchPredicate(!bounds, bounds ? bounds->first : QDateTime(), bounds ? bounds->second : QDateTime());
}

void WABEventTaskPanelLink::restore()
{
    if (!m_split || std::exchange(m_restored, true))
        return;
    m_split->restorePanel(m_split->window()->height());
}

void WABEventTaskPanelLink::storeAtQuit() const
{
    if (m_split && m_restored)
        m_split->savePanel();
}
