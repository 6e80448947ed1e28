#pragma once

#include "WTKTableView.h"

#include <QCoreApplication>
#include "WABCategoryPanelRecord.h"
#include "WABGlueActions.h"

class QAction;

// The task list: commands go on to its browser; the export items keep
// their titles.
class WABTaskTableView : public WTKTableView, public WABCategoryPanelClient
{
    Q_OBJECT

public:
    explicit WABTaskTableView(QWidget *parent = nullptr)
        : WTKTableView(parent)
        , m_glue(this, WABGlueActions::Titles::None)
    {
        setAccessibleName(QCoreApplication::translate("WABAccessibleNames", "Tasks"));
    }

    // Asks the browser when it has an answer; yes otherwise.
    bool isCompatibleWithCategoryPanelProtocol() const;

    // The edit command leaves the view's own edit() visible.
    using QAbstractItemView::edit;

public Q_SLOTS:
    WAB_GLUE_COMMAND_SLOTS
    WAB_GLUE_PASS(markTaskWithLabelActivated, "markTaskWithLabelActivated:")
    WAB_GLUE_PASS(completeTask, "completeTask:")
    WAB_GLUE_PASS(changePriority, "changePriority:")

    // The browser that receives the commands (not owned): actionTarget().
    WAB_GLUE_TARGET
};
