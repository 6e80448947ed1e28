#include "WTKDetailsViewDelegate.h"

WTKDetailsViewDelegate::~WTKDetailsViewDelegate() = default;

bool WTKDetailsViewDelegate::shouldEditDetailsView(WTKDetailsView *)
{
    return true;
}

bool WTKDetailsViewDelegate::shouldUneditDetailsView(WTKDetailsView *)
{
    return true;
}

void WTKDetailsViewDelegate::detailsViewWillStartEditing(WTKDetailsView *) {}

void WTKDetailsViewDelegate::detailsViewDidStartEditing(WTKDetailsView *) {}

void WTKDetailsViewDelegate::detailsViewWillEndEditing(WTKDetailsView *) {}

void WTKDetailsViewDelegate::detailsViewDidEndEditing(WTKDetailsView *) {}
