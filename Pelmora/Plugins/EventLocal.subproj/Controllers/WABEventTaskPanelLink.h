#pragma once

#include "WABFilterPeriod.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class WABEventTaskPanelSplit;
class WABRelatedTasksPanel;

// The events pane's link to the tasks panel under its inspector. The panel
// is made on first request (the tasks module's, found by its class name,
// unless a provider is set), enabled and given the period the source list
// shows; afterwards each change of the list gives it that period again on
// the next pass of the event loop, a burst making one fetch. Its height is
// restored once the views are in the window, and stored at quit only when
// it was restored (a layout never restored leaves the stored one).
class WABEventTaskPanelLink : public QObject
{
    Q_OBJECT

public:
    using Period = std::function<std::optional<WABDateBounds>()>;

    explicit WABEventTaskPanelLink(Period shownPeriod, QObject *parent = nullptr);

    void setProvider(std::function<QObject *()> provider) { m_provider = std::move(provider); }
    void setSplit(WABEventTaskPanelSplit *split) { m_split = split; }
    WABEventTaskPanelSplit *split() const { return m_split; }

    // The panel, made on the first call; null without the tasks module.
    QObject *panel();
    void scheduleFetch();
    void prepareFetch();
    void restore();
    void storeAtQuit() const;

private:
    WABRelatedTasksPanel *typedPanel() const;

    Period m_shownPeriod;
    std::function<QObject *()> m_provider;
    QPointer<QObject> m_panel;
    QPointer<WABEventTaskPanelSplit> m_split;
    bool m_fetchPending = false;
    bool m_restored = false;
};
