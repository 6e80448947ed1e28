#include "WCMKComOwnerDetailsView.h"

#include "WCMKCoreRecord.h"

WCMKComOwnerDetailsView::WCMKComOwnerDetailsView(QWidget *parent)
    : WTKDetailsView(parent)
{
}
