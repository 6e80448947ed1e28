#pragma once

#include "WABCalendarSmartListDatasource.h"

#include <QVariantList>

#include <optional>

// The rule editor's data source for a task smart filter: the criteria it
// offers (summary, location, start and due dates, priority, categories,
// status, type, note, url, completion and modification dates, the kind of
// task) over the shared calendar core.
class WABTaskSmartListDatasource : public WABCalendarSmartListDatasource
{
    Q_OBJECT
public:
    // `categoryChoices`: {"title", "uid"} per task category, "No Category"
    // left out (the category store's when not given).
    explicit WABTaskSmartListDatasource(WTKSmartListDelegate *delegate,
                                        const std::optional<QVariantList> &categoryChoices = std::nullopt,
                                        QObject *parent = nullptr);

    // The criteria table.
    static QVariantList createDefaultTaskArray(const QVariantList &categoryChoices);
    // The task categories of the category store, "No Category" left out.
    static QVariantList taskCategoryChoices();
    // The statuses: no status, needs action, cancelled, in process, completed.
    static QVariantList statusBridgeArray();
};
