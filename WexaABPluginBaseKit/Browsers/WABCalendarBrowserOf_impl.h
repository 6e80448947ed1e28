#pragma once

#include "WABCalendarBrowserOf.h"

#include "WABCalendarExportController.h"
#include "WCLKPrintWindowController.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/objectstore/ManagedObjectContext.h"

template<typename Kind>
WABCalendarBrowserOf<Kind>::WABCalendarBrowserOf(QObject *parent)
    : WABCalendarBrowser(Kind::browserKind, parent)
{
}

template<typename Kind>
QObject *WABCalendarBrowserOf<Kind>::calendarStore() const
{
    return m_store;
}

template<typename Kind>
QString WABCalendarBrowserOf<Kind>::searchTextFieldPlaceHolderString() const
{
    return QString::fromLatin1(Kind::searchPlaceholder);
}

template<typename Kind>
QTableView *WABCalendarBrowserOf<Kind>::makeTableView()
{
    auto *table = new typename Kind::Table;
    table->setActionTarget(this);
    setUpListView(table, QString::fromLatin1(Kind::cardImage));
    return table;
}

template<typename Kind>
WABArrayController *WABCalendarBrowserOf<Kind>::makeArrayController()
{
    return setUpRecords(new typename Kind::Records(this), QString::fromLatin1(Kind::entity),
                        m_store ? m_store->managedObjectContext() : nullptr);
}

template<typename Kind>
WCLKPrintWindowController *WABCalendarBrowserOf<Kind>::makePrintController(const QVariantList &records)
{
    QList<Record *> kinds;
    for (const QVariant &record : records)
        if (auto *element = dynamic_cast<Record *>(record.value<QObject *>()))
            kinds << element;
    auto *controller = new typename Kind::Print(kinds, this);
    // The print templates live in the program; without them there are none.
    controller->setDataSource(WCLKPrintWindowController::templateContextOf(
        platform::ClassRegistry::sharedInstance(QString::fromLatin1(Kind::printModel))));
    controller->setCategoryController(categoryController());
    return controller;
}

template<typename Kind>
WABCalendarExportController &WABCalendarBrowserOf<Kind>::exportController() const
{
    return Kind::Export::sharedInstance();
}
