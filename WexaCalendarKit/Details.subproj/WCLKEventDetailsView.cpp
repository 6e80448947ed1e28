#include "WCLKEventDetailsView.h"

WCLKEventDetailsView::WCLKEventDetailsView(const QSize &size, QWidget *parent)
    : WCLKDetailsView(Kind::Event, size, parent)
{
}
