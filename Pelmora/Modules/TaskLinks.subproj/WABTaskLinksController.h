#pragma once

#include "WABLinksTabController.h"

// The "Links" tab under the task list: the tasks, events and communications
// linked to the one selected task (nothing for an occurrence or several).
class WABTaskLinksController : public WABLinksTabController
{
    Q_OBJECT

public:
    static inline const QString filterKey = QStringLiteral("3_TaskLinksFilter");

    explicit WABTaskLinksController(QObject *parent = nullptr);

    QWidget *linksTaskView() { return linksView(); }
};
