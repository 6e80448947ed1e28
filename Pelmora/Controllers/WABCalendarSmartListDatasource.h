#pragma once

#include "WABCalendarSmartRules.h"
#include "WTKSmartListDatasource.h"

#include <QByteArray>
#include <QVariantList>

#include <initializer_list>

// The rule editor's data source for an event or a task smart filter: it
// offers the criteria table it is given and, when the user confirms, hands
// the delegate the stored rule rows (archived), the all/any choice and the
// predicate text of the kind's rules. A stored filter is loaded back with
// setEditionData(). The event and task data sources only build their tables.
class WABCalendarSmartListDatasource : public WTKSmartListDatasource
{
    Q_OBJECT
public:
    // The editor's texts come from `stringsTable`; `leftLabel` is the key of
    // the text before the any/all pop-up ("Contains tasks which match").
    WABCalendarSmartListDatasource(WTKSmartListDelegate *delegate, const QVariantList &criteria,
                                   const WABCalendarSmartRules::Kind &kind, const QString &stringsTable,
                                   const char *leftLabel, QObject *parent = nullptr);

    // A stored filter's archived rule rows and its all choice, into the editor.
    void setEditionData(const QByteArray &data, bool all);

    void rulesSet() override;
    QVariantList interpretSmartDataForEditing(const QVariant &) override { return {}; }

    // Choice lists shared by the tables ({"title", "uid"} entries).
    // The categories of the category store given to `categoryType`, in the
    // store's order, "No Category" left out.
    static QVariantList categoryChoices(qint16 categoryType);
    // The statuses with these codes, titled by the calendar labels.
    static QVariantList statusChoices(std::initializer_list<int> codes);
    // The eight main types, then every type's custom labels ("label (type)",
    // uid the type token followed by the label).
    static QVariantList typeChoices();
    static QVariantList typeBridgeArray() { return typeChoices(); }
    // A criterion over `key` titled from the calendar strings ("WBRKStrings"),
    // or from `stringsTable` for the kind's own key.
    static QVariantMap criterion(const WABCalendarSmartRules::Kind &kind, const QString &stringsTable,
                                 const QString &key, const QVariantList &conditions, bool units = false);
    // The "is" / "is not" (or "could be" / "could not be") pair over choices.
    static QVariantList isOrIsNot(const QString &stringsTable, const char *is, const char *isNot,
                                  const QVariantList &choices);
    // The kind's own criterion: invitation and attachment conditions.
    static QVariantList recordConditions(const QString &stringsTable);

    // A row of a kind's criteria table: its key and its conditions.
    enum class Conditions {
        Text,       // contains, begins with ...
        Dates,      // after, before, the periods, the day counts (with units)
        Categories, // could be / could not be one of the categories
        Status,     // is / is not one of the statuses
        Type,       // is / is not one of the types
        Record,     // the kind's own criterion
        Given,      // the conditions the row gives
    };
    struct Criterion
    {
        const char *key;
        Conditions conditions;
        QVariantList given = {};
    };
    // The criteria table of a kind in the order of `rows`, its texts from
    // `stringsTable`, over these category and status choices.
    static QVariantList criteriaTable(const WABCalendarSmartRules::Kind &kind, const QString &stringsTable,
                                      const QVariantList &categoryChoices, const QVariantList &statusChoices,
                                      std::initializer_list<Criterion> rows);

private:
    const WABCalendarSmartRules::Kind &m_kind;
};
