#pragma once

#include "WTKSmartListDatasource.h"

#include <QVariantList>

#include <optional>

// The rule editor's data source for an event smart filter: the criteria it
// offers (summary, location, dates, categories, status, type, note, url,
// modification date and the kind of event), and, when the user confirms,
// the stored rule rows (archived), the all/any choice and the predicate
// text handed to the delegate. A stored filter is loaded back with
// setEditionData().
class WABEventSmartListDatasource : public WTKSmartListDatasource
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
    // The eight main types, then every type's custom labels ("label (type)",
    // uid the type token followed by the label).
    static QVariantList typeBridgeArray();

    // A stored filter's archived rule rows and its all choice, into the editor.
    void setEditionData(const QByteArray &data, bool all);

    void rulesSet() override;
    QVariantList interpretSmartDataForEditing(const QVariant &) override { return {}; }
};
