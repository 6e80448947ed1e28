#include "WABTaskTableView.h"

#include "WABCalendarElementCategoryRecord.h"
#include "WABGlueCategories.h"

QList<WABCategoryPanelRecordPtr> WABTaskTableView::categoryPanelSelectedRecords() const
{
    if (!isCompatibleWithCategoryPanelProtocol())
        return {};
    return WABGlueSelectedRecords(m_glue.target(), 4);
}

bool WABTaskTableView::isCompatibleWithCategoryPanelProtocol() const
{
    return WABGlueResponderIsCompatible(m_glue.target(), const_cast<WABTaskTableView *>(this));
}
