#pragma once

// The members of WABLocalWindowControllerOf; only the kind's file includes
// this, and instantiates the template there.

#include "WABLocalWindowControllerOf.h"

#include "WABCalendarDetailsViewController.h"
#include "WABQuickEditGuard.h"

template<typename Base, typename Kind>
WABLocalWindowControllerOf<Base, Kind>::WABLocalWindowControllerOf(QObject *parent)
    : Base(parent)
{
}

template<typename Base, typename Kind>
typename Kind::Pane *WABLocalWindowControllerOf<Base, Kind>::local() const
{
    return m_pane ? m_pane.data() : Kind::sharedPane();
}

template<typename Base, typename Kind>
typename Kind::KeyNote *WABLocalWindowControllerOf<Base, Kind>::shown(KeyNote *card) const
{
    if (card)
        Kind::show(card);
    return card;
}

template<typename Base, typename Kind>
typename Kind::Manager *WABLocalWindowControllerOf<Base, Kind>::localStore(Manager *manager) const
{
    if (manager)
        return manager;
    Pane *pane = local();
    return pane ? Kind::store(pane) : nullptr;
}

template<typename Base, typename Kind>
QObject *WABLocalWindowControllerOf<Base, Kind>::localDelegate(QObject *delegate) const
{
    if (delegate)
        return delegate;
    Pane *pane = local();
    return pane ? pane->documentDelegate() : nullptr;
}

template<typename Base, typename Kind>
bool WABLocalWindowControllerOf<Base, Kind>::mayOpen(Record *record) const
{
    Pane *pane = local();
    return WABQuickEditGuard::mayOpenBesideQuickEdit(pane ? Kind::details(pane) : nullptr, record,
                                                     Kind::quickEditTitle(), Kind::quickEditText());
}

template<typename Base, typename Kind>
typename Kind::Record *WABLocalWindowControllerOf<Base, Kind>::sourceWithId(const QString &uniqueId) const
{
    Manager *store = localStore(nullptr);
    return store ? qobject_cast<Record *>(store->findSourceWithUniqueId(uniqueId)) : nullptr;
}

template<typename Base, typename Kind>
void WABLocalWindowControllerOf<Base, Kind>::openLocalWithId(const QString &uniqueId)
{
    if (Record *record = sourceWithId(uniqueId))
        openLocal(record, nullptr, nullptr);
}

template<typename Base, typename Kind>
void WABLocalWindowControllerOf<Base, Kind>::editLocalWithId(const QString &uniqueId)
{
    if (Record *record = sourceWithId(uniqueId))
        editLocal(record, false, nullptr, {});
}

template<typename Base, typename Kind>
void WABLocalWindowControllerOf<Base, Kind>::openLocalObject(QObject *record)
{
    if (auto *typed = qobject_cast<Record *>(record))
        openLocal(typed, nullptr, nullptr);
}

template<typename Base, typename Kind>
typename Kind::KeyNote *WABLocalWindowControllerOf<Base, Kind>::openLocal(Record *record, Manager *manager,
                                                                          QObject *documentDelegate)
{
    if (!mayOpen(record))
        return nullptr;
    return shown(this->openRecord(record, false, false, localStore(manager), {}, localDelegate(documentDelegate)));
}

template<typename Base, typename Kind>
typename Kind::KeyNote *WABLocalWindowControllerOf<Base, Kind>::editLocal(Record *record, bool isEdited,
                                                                          Manager *manager,
                                                                          const QVariantList &contacts)
{
    if (!mayOpen(record))
        return nullptr;
    return shown(this->openRecord(record, true, isEdited, localStore(manager), contacts, localDelegate(nullptr)));
}

template<typename Base, typename Kind>
typename Kind::KeyNote *WABLocalWindowControllerOf<Base, Kind>::editLocalWithOptions(Record *record,
                                                                                     QVariantMap options)
{
    if (!mayOpen(record))
        return nullptr;
    options = this->withStoreAndDelegate(std::move(options), localStore(nullptr), localDelegate(nullptr));
    if (Kind::editOptionsForceEdition)
        options.insert(this->optionKeys().editionMode, true);
    return shown(this->openRecord(record, options));
}

template<typename Base, typename Kind>
void WABLocalWindowControllerOf<Base, Kind>::openLocals(const QList<Record *> &records, Manager *manager)
{
    if (!Kind::listsBringForward) {
        for (Record *record : records)
            openLocal(record, manager, nullptr);
        return;
    }
    this->openEach({records.cbegin(), records.cend()}, false,
                   [&](WBRKCalendarElement *record) { openLocal(static_cast<Record *>(record), manager, nullptr); });
}

template<typename Base, typename Kind>
void WABLocalWindowControllerOf<Base, Kind>::editLocals(const QList<Record *> &records, Manager *manager)
{
    if (!Kind::listsBringForward) {
        for (Record *record : records)
            editLocal(record, false, manager, {});
        return;
    }
    this->openEach({records.cbegin(), records.cend()}, true, [&](WBRKCalendarElement *record) {
        editLocal(static_cast<Record *>(record), false, manager, {});
    });
}

template<typename Base, typename Kind>
void WABLocalWindowControllerOf<Base, Kind>::forceClosingOccurrenceWindowsOf(Record *source)
{
    if (!source)
        return;
    QList<WBRKCalendarElement *> windows;
    for (Record *occurrence : Kind::detachedOccurrences(source))
        windows << occurrence;
    for (Record *occurrence : source->occurences())
        windows << occurrence;
    this->forceClosingWindowsFor(windows);
}
