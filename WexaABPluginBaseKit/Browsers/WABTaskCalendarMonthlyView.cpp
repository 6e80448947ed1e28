#include "WABTaskCalendarMonthlyView.h"

#include "WABCalendarElementCategoryRecord.h"
#include "WABGlueCategories.h"

QList<WABCategoryPanelRecordPtr> WABTaskCalendarMonthlyView::categoryPanelSelectedRecords() const
{
    return WABGlueSelectedRecords(m_glue.target(), 4);
}
