#pragma once

#include "WABCalendarBrowser.h"

// What a browser names of its kind: the search field's placeholder, the
// card picture under dragged rows, the records' entity and the class name of
// the print templates.
struct WABBrowserNames
{
    const char *searchPlaceholder;
    const char *cardImage;
    const char *entity;
    const char *printModel;
};

// The part of the task and event browsers that only names the kind's
// classes: its store, the list's table view and card picture, the records'
// entity, the search field's placeholder, the print controller over the
// kind's records with the program's print templates, and the export.
//
// The kind gives its Store, Record, Table, Records (the array controller),
// Print and Export classes, its browser kind and its names.
//
// The members are defined in WABCalendarBrowserOf_impl.h and instantiated
// once, in the kind's file.
template<typename Store, typename Record, typename Table, typename Records, typename Print, typename Export>
class WABCalendarBrowserOf : public WABCalendarBrowser
{
public:
    QObject *calendarStore() const override;
    QString searchTextFieldPlaceHolderString() const override;

protected:
    WABCalendarBrowserOf(WABBrowserState::Kind kind, const WABBrowserNames &names, QObject *parent);

    Store *store() const { return m_store; }
    void setStore(Store *store) { m_store = store; }

    QTableView *makeTableView() override;
    WABArrayController *makeArrayController() override;
    // The kind's records among `records` (the others are left out).
    WCLKPrintWindowController *makePrintController(const QVariantList &records) override;
    WABCalendarExportController &exportController() const override;

private:
    WABBrowserNames m_names;
    Store *m_store = nullptr;
};
