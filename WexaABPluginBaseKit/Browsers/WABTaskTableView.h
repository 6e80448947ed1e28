#pragma once

#include "WABGlueViewOf.h"
#include "WTKTableView.h"

#include <QCoreApplication>

// The task list: commands go on to its browser; the export items keep
// their titles.
class WABTaskTableView : public WABGlueViewOf<WTKTableView, 4, true>
{
    Q_OBJECT

public:
    explicit WABTaskTableView(QWidget *parent = nullptr)
        : WABGlueViewOf(WABGlueActions::Titles::None, parent)
    {
        setAccessibleName(QCoreApplication::translate("WABAccessibleNames", "Tasks"));
    }

    // The edit command leaves the view's own edit() visible.
    using QAbstractItemView::edit;

public Q_SLOTS:
    WAB_GLUE_COMMAND_SLOTS
    WAB_GLUE_PASS(markTaskWithLabelActivated, "markTaskWithLabelActivated:")
    WAB_GLUE_PASS(completeTask, "completeTask:")
    WAB_GLUE_PASS(changePriority, "changePriority:")
};
