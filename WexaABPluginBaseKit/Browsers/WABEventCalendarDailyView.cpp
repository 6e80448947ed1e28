#include "WABEventCalendarDailyView.h"

#include "WABCalendarElementCategoryRecord.h"
#include "WABGlueCategories.h"

QList<WABCategoryPanelRecordPtr> WABEventCalendarDailyView::categoryPanelSelectedRecords() const
{
    return WABGlueSelectedRecords(m_glue.target(), 16);
}
