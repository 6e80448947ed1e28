#pragma once

#include "WABKeynoteWindowRegistry.h"

#include <QList>

// The registry typed for one kind: its record, its store and its key-note
// controller class. The kind's registry names these entry points in its own
// words (openInSeparateWindowWithEvent, ...WithTask) and adds its keys and
// its controller.
template<typename Record, typename Manager, typename KeyNote>
class WABKeynoteWindowRegistryOf : public WABKeynoteWindowRegistry
{
public:
    void openInSeparateWindow(const QList<Record *> &records, Manager *manager, QObject *documentDelegate)
    {
        openEachInSeparateWindow({records.cbegin(), records.cend()}, false, manager, documentDelegate);
    }
    void editInSeparateWindow(const QList<Record *> &records, Manager *manager, QObject *documentDelegate)
    {
        openEachInSeparateWindow({records.cbegin(), records.cend()}, true, manager, documentDelegate);
    }
    KeyNote *windowControllerForRecord(const Record *record) const
    {
        return static_cast<KeyNote *>(windowControllerFor(record));
    }

protected:
    explicit WABKeynoteWindowRegistryOf(QObject *parent = nullptr)
        : WABKeynoteWindowRegistry(parent)
    {
    }

    KeyNote *openRecord(Record *record, const QVariantMap &options)
    {
        return static_cast<KeyNote *>(openWindow(record, options));
    }
    // Opens with the mode and the dirty flag given.
    KeyNote *openRecord(Record *record, bool edition, bool dirty, Manager *manager, const QVariantList &contacts,
                        QObject *documentDelegate)
    {
        return openRecord(record, openingOptions(edition, dirty, manager, contacts, documentDelegate));
    }
};
