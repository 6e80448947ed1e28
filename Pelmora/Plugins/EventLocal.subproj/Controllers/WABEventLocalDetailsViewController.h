#pragma once

#include "WABEventDetailsViewController.h"

#include <QPointer>

class WABEventLocalController;

// The details pane of the events pane: its category pop-up lists the event
// categories, and a status chosen outside a quick edit goes through the
// pane's status rules (occurrences and sources ask first); an event being
// edited in its own window is not changed under it: the window comes
// forward instead.
class WABEventLocalDetailsViewController : public WABEventDetailsViewController
{
    Q_OBJECT
public:
    explicit WABEventLocalDetailsViewController(WABEventLocalController *pane, QObject *parent = nullptr);

protected:
    void statusChosenInPlace(WBRKCalendarElement *shown, int status) override;

private:
    QPointer<WABEventLocalController> m_pane;
};
