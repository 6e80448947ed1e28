#pragma once

#include "WABEditionCopy.h"
#include "WABEventDetailsViewController.h"

#include <QPointer>

#include <memory>

class WABEventLocalController;
class WCLKProjectStepSelector;

// The details pane of the events pane: its category pop-up lists the event
// categories, and a status chosen outside a quick edit goes through the
// pane's status rules (occurrences and sources ask first); an event being
// edited in its own window is not changed under it: the window comes
// forward instead. While quick editing, the "Projects" pop-up lists every
// project's steps with those holding the event (the source of an
// occurrence) ticked; once the edit is saved the event is a resource of
// exactly the steps ticked.
//
// A quick edit works on a private copy of the event (WABEventEditionCopy):
// it is refused for read-only events and events their own window edits
// (that window comes forward), asks how to edit an occurrence and warns
// before a source of occurrences is edited. Ending it puts the dates in
// order and writes the copy back; an edit left with no change stores
// nothing, so an occurrence stays in its series.
class WABEventLocalDetailsViewController : public WABEventDetailsViewController
{
    Q_OBJECT
public:
    explicit WABEventLocalDetailsViewController(WABEventLocalController *pane, QObject *parent = nullptr);
    ~WABEventLocalDetailsViewController() override;

    bool shouldEditDetailsView(WTKDetailsView *view) override;
    void detailsViewWillStartEditing(WTKDetailsView *view) override;
    void detailsViewWillEndEditing(WTKDetailsView *view) override;
    void detailsViewDidEndEditing(WTKDetailsView *view) override;
    void abortEditing() override;
    void bindDetailsViewToObject(WBRKCalendarElement *object) override;
    // The steps chooser of the quick edit; null outside one, or without
    // a project store.
    WCLKProjectStepSelector *projectSteps() const { return m_projectSteps.get(); }

protected:
    void statusChosenInPlace(WBRKCalendarElement *shown, int status) override;
    // Outside a quick edit the pane labels its selection, as its own
    // category menu does.
    void categoryChosenInPlace(WBRKCalendarElement *target, const QString &uniqueId) override;
    // The marker of the "Source" row opens the series in its own window.
    void openSourceActivated() override;

private:
    void startProjectSteps();
    void endProjectSteps();
    // Writes the copy back into the shown event, which an occurrence is
    // detached for first; false when the edit changed nothing.
    bool writeBackCopy();
    void showShownEvent();

    QPointer<WABEventLocalController> m_pane;
    std::unique_ptr<WCLKProjectStepSelector> m_projectSteps; // while quick editing
    bool m_projectStepsChanged = false;
    WABEventEditionCopy m_copy;
};
