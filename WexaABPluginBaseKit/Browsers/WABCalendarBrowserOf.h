#pragma once

#include "WABCalendarBrowser.h"

// The part of the task and event browsers that only names the kind's
// classes: its store, the list's table view and card picture, the records'
// entity, the search field's placeholder, the print controller over the
// kind's records with the program's print templates, and the export.
//
// The kind gives (`Kind`): its Store, Record, Table, Records (the array
// controller), Print and Export types; browserKind; the texts
// searchPlaceholder, cardImage, entity and printModel (the class name of
// the print templates).
//
// The members are defined in WABCalendarBrowserOf_impl.h and instantiated
// once, in the kind's file.
template<typename Kind>
class WABCalendarBrowserOf : public WABCalendarBrowser
{
public:
    using Store = typename Kind::Store;
    using Record = typename Kind::Record;

    QObject *calendarStore() const override;
    QString searchTextFieldPlaceHolderString() const override;

protected:
    explicit WABCalendarBrowserOf(QObject *parent);

    Store *store() const { return m_store; }
    void setStore(Store *store) { m_store = store; }

    QTableView *makeTableView() override;
    WABArrayController *makeArrayController() override;
    // The kind's records among `records` (the others are left out).
    WCLKPrintWindowController *makePrintController(const QVariantList &records) override;
    WABCalendarExportController &exportController() const override;

private:
    Store *m_store = nullptr;
};
