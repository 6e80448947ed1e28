#pragma once

#include "WABCategoryPanelRecord.h"

#include <QWidget>

#include <functional>

// The contact list's cover flow as the list's top tab shows it. It stands
// for the list with the category panel: while the covers have the focus the
// panel shows, and changes, the categories of the contact chosen, and it
// follows each newly chosen cover.
class WABContactCoverFlowHolder : public QWidget, public WABCategoryPanelClient
{
    Q_OBJECT

public:
    using Records = std::function<QList<WABCategoryPanelRecordPtr>()>;

    // Takes the flow as its only content; records answers the chosen
    // contacts, changed runs after the panel changed their categories.
    WABContactCoverFlowHolder(QWidget *flow, Records records, std::function<void()> changed,
                              QWidget *parent = nullptr);

    QList<WABCategoryPanelRecordPtr> categoryPanelSelectedRecords() const override;
    void categoryPanelDidChangeRecords() override;

    // Another cover was chosen.
    void selectionDidChange();

private:
    QWidget *m_flow = nullptr;
    Records m_records;
    std::function<void()> m_changed;
};
