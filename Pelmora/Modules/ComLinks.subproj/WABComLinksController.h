#pragma once

#include "WABLinksTabController.h"

// The links tab of the communication center: what the one record shown is
// linked to.
class WABComLinksController : public WABLinksTabController
{
    Q_OBJECT

public:
    explicit WABComLinksController(QObject *parent = nullptr);

    QWidget *linksComView() { return linksView(); }
};
