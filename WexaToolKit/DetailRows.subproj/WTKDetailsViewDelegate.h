#pragma once

class WTKDetailsView;

// What a record inspector asks and tells its owner around the user's toggle
// between read and edit mode. Every operation is optional: by default both
// questions are answered yes and the notices do nothing.
class WTKDetailsViewDelegate
{
public:
    virtual ~WTKDetailsViewDelegate();

    // Asked before edit mode starts or ends; no stops the toggle.
    virtual bool shouldEditDetailsView(WTKDetailsView *view);
    virtual bool shouldUneditDetailsView(WTKDetailsView *view);
    // Around the switch into edit mode (focus placed before the second).
    virtual void detailsViewWillStartEditing(WTKDetailsView *view);
    virtual void detailsViewDidStartEditing(WTKDetailsView *view);
    // Around the switch back to read mode.
    virtual void detailsViewWillEndEditing(WTKDetailsView *view);
    virtual void detailsViewDidEndEditing(WTKDetailsView *view);
};
