#pragma once

#include "WABCalendarSmartListDatasource.h"

#include <QVariantList>

#include <optional>

// The rule editor's data source for an event smart filter: the criteria it
// offers (summary, location, dates, categories, status, type, note, url,
// modification date and the kind of event) over the shared calendar core.
class WABEventSmartListDatasource : public WABCalendarSmartListDatasource
{
    Q_OBJECT
public:
    // `categoryChoices`: {"title", "uid"} per event category, "No Category"
    // left out (the category store's when not given).
    explicit WABEventSmartListDatasource(WTKSmartListDelegate *delegate,
                                         const std::optional<QVariantList> &categoryChoices = std::nullopt,
                                         QObject *parent = nullptr);

    // The criteria table.
    static QVariantList createDefaultEventArray(const QVariantList &categoryChoices);
    // The event categories of the category store, "No Category" left out.
    static QVariantList eventCategoryChoices();
    // The statuses: no status, needs action, tentative, cancelled, confirmed.
    static QVariantList statusBridgeArray();
};
