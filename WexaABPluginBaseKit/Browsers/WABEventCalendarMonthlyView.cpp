#include "WABEventCalendarMonthlyView.h"

#include "WABCalendarElementCategoryRecord.h"
#include "WABGlueCategories.h"

QList<WABCategoryPanelRecordPtr> WABEventCalendarMonthlyView::categoryPanelSelectedRecords() const
{
    return WABGlueSelectedRecords(m_glue.target(), 16);
}
