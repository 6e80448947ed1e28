#include "WABGlueCategories.h"

#include "WABCalendarElementCategoryRecord.h"
#include "WABCalendarExportController.h"

#include <QMetaObject>
#include <QObject>

QList<WABCategoryPanelRecordPtr> WABGlueSelectedRecords(QObject *browser, qint16 type)
{
    auto *source = dynamic_cast<WABExportDataSource *>(browser);
    if (!source)
        return {};
    const std::optional<QVariantList> selected = source->selectedObjects();
    return selected ? WABCalendarElementCategoryRecord::recordsOf(*selected, type)
                    : QList<WABCategoryPanelRecordPtr>();
}

bool WABGlueResponderIsCompatible(QObject *browser, QObject *view)
{
    if (!browser
        || browser->metaObject()->indexOfMethod("responderIsCompatibleWithCategoryPanelProtocol(QObject*)") < 0)
        return true;
    bool answer = true;
    QMetaObject::invokeMethod(browser, "responderIsCompatibleWithCategoryPanelProtocol",
                              Q_RETURN_ARG(bool, answer), Q_ARG(QObject *, view));
    return answer;
}
