#pragma once

#include "WTKSmartListDatasource.h"

#include <QVariantList>

#include <optional>

// The rule editor's data source for a project smart filter: the criteria it
// offers (title, location, dates, priority, category, status, comments, url,
// completion and modification dates, attachments) and, when the user
// confirms, the archived rule rows, the all/any choice and the predicate
// text handed to the delegate. A stored filter is put back with
// setEditionData().
class WABProjectSmartListDatasource : public WTKSmartListDatasource
{
    Q_OBJECT
public:
    // `categoryChoices`: {"title", "uid"} per project category, "No
    // Category" left out (the category store's when not given).
    explicit WABProjectSmartListDatasource(WTKSmartListDelegate *delegate,
                                           const std::optional<QVariantList> &categoryChoices = std::nullopt,
                                           QObject *parent = nullptr);

    // The criteria table.
    static QVariantList createDefaultProjectArray(const QVariantList &categoryChoices);
    static QVariantList projectCategoryChoices();
    // Not started, delayed, delegated, on hold, cancelled, in progress, completed.
    static QVariantList statusBridgeArray();

    // A stored filter's archived rule rows and its all choice, into the editor.
    void setEditionData(const QByteArray &data, bool all);

    void rulesSet() override;
    QVariantList interpretSmartDataForEditing(const QVariant &) override { return {}; }
};
