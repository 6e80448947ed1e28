#pragma once

#include "WABLinksTabController.h"

// The "Links" tab of the events pane: the tasks, events and communications
// linked to the one selected event (nothing for an occurrence or several).
class WABEventLinksController : public WABLinksTabController
{
    Q_OBJECT

public:
    static inline const QString filterKey = QStringLiteral("3_EventLinksFilter");

    explicit WABEventLinksController(QObject *parent = nullptr);

    QWidget *linksEventView() { return linksView(); }
};
