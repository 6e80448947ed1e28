#include "WABEventTableView.h"

#include "WABCalendarElementCategoryRecord.h"
#include "WABGlueCategories.h"

QList<WABCategoryPanelRecordPtr> WABEventTableView::categoryPanelSelectedRecords() const
{
    if (!isCompatibleWithCategoryPanelProtocol())
        return {};
    return WABGlueSelectedRecords(m_glue.target(), 16);
}

bool WABEventTableView::isCompatibleWithCategoryPanelProtocol() const
{
    return WABGlueResponderIsCompatible(m_glue.target(), const_cast<WABEventTableView *>(this));
}
