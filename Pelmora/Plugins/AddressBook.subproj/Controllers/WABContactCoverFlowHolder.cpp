#include "WABContactCoverFlowHolder.h"

#include "WABCategoryPanelController.h"

#include <QVBoxLayout>

WABContactCoverFlowHolder::WABContactCoverFlowHolder(QWidget *flow, Records records, std::function<void()> changed,
                                                     QWidget *parent)
    : QWidget(parent)
    , m_flow(flow)
    , m_records(std::move(records))
    , m_changed(std::move(changed))
{
    setObjectName(QStringLiteral("WABContactCoverFlowHolder"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(flow);
    setFocusProxy(flow);
}

QList<WABCategoryPanelRecordPtr> WABContactCoverFlowHolder::categoryPanelSelectedRecords() const
{
    return m_records ? m_records() : QList<WABCategoryPanelRecordPtr>();
}

void WABContactCoverFlowHolder::categoryPanelDidChangeRecords()
{
    if (m_changed)
        m_changed();
}

void WABContactCoverFlowHolder::selectionDidChange()
{
    // One cover at a time: the panel follows at once, whether it shows the
    // holder or the flow itself (a flow with the focus is a client of its own).
    WABCategoryPanelController::sharedInstance()->selectedObjectsDidChange(this, 1);
    WABCategoryPanelController::sharedInstance()->selectedObjectsDidChange(m_flow, 1);
}
