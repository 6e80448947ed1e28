#pragma once

#include "WABCalendarBrowserOf.h"

#include "WABCalendarExportController.h"
#include "WCLKPrintWindowController.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/objectstore/ManagedObjectContext.h"

#define WAB_CALENDAR_BROWSER_OF                                                                                    \
    template<typename Store, typename Record, typename Table, typename Records, typename Print, typename Export>

WAB_CALENDAR_BROWSER_OF
WABCalendarBrowserOf<Store, Record, Table, Records, Print, Export>::WABCalendarBrowserOf(
    WABBrowserState::Kind kind, const WABBrowserNames &names, QObject *parent)
    : WABCalendarBrowser(kind, parent)
    , m_names(names)
{
}

WAB_CALENDAR_BROWSER_OF
QObject *WABCalendarBrowserOf<Store, Record, Table, Records, Print, Export>::calendarStore() const
{
    return m_store;
}

WAB_CALENDAR_BROWSER_OF
QString WABCalendarBrowserOf<Store, Record, Table, Records, Print, Export>::searchTextFieldPlaceHolderString() const
{
    return QString::fromLatin1(m_names.searchPlaceholder);
}

WAB_CALENDAR_BROWSER_OF
QTableView *WABCalendarBrowserOf<Store, Record, Table, Records, Print, Export>::makeTableView()
{
    auto *table = new Table;
    table->setActionTarget(this);
    setUpListView(table, QString::fromLatin1(m_names.cardImage));
    return table;
}

WAB_CALENDAR_BROWSER_OF
WABArrayController *WABCalendarBrowserOf<Store, Record, Table, Records, Print, Export>::makeArrayController()
{
    return setUpRecords(new Records(this), QString::fromLatin1(m_names.entity),
                        m_store ? m_store->managedObjectContext() : nullptr);
}

WAB_CALENDAR_BROWSER_OF
WCLKPrintWindowController *WABCalendarBrowserOf<Store, Record, Table, Records, Print, Export>::makePrintController(const QVariantList &records)
{
    QList<Record *> kinds;
    for (const QVariant &record : records)
        if (auto *element = dynamic_cast<Record *>(record.value<QObject *>()))
            kinds << element;
    auto *controller = new Print(kinds, this);
    // The print templates live in the program; without them there are none.
    controller->setDataSource(WCLKPrintWindowController::templateContextOf(
        platform::ClassRegistry::sharedInstance(QString::fromLatin1(m_names.printModel))));
    controller->setCategoryController(categoryController());
    return controller;
}

WAB_CALENDAR_BROWSER_OF
WABCalendarExportController &WABCalendarBrowserOf<Store, Record, Table, Records, Print, Export>::exportController() const
{
    return Export::sharedInstance();
}
