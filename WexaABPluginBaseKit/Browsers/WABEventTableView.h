#pragma once

#include "WABGlueViewOf.h"
#include "WTKTableView.h"

#include <QCoreApplication>

// The event list: commands go on to its browser; the export items keep
// their titles.
class WABEventTableView : public WABGlueViewOf<WTKTableView, 16, true>
{
    Q_OBJECT

public:
    explicit WABEventTableView(QWidget *parent = nullptr)
        : WABGlueViewOf(WABGlueActions::Titles::None, parent)
    {
        setAccessibleName(QCoreApplication::translate("WABAccessibleNames", "Events"));
    }

    // The edit command leaves the view's own edit() visible.
    using QAbstractItemView::edit;

public Q_SLOTS:
    WAB_GLUE_COMMAND_SLOTS
    WAB_GLUE_PASS(markEventWithLabelActivated, "markEventWithLabelActivated:")
    WAB_GLUE_PASS(changeStatus, "changeStatus:")
};
