#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

// How the XML export and the printed cards find the records attached to
// steps: the contact's vCard, the iCalendar text of a task or an event, the
// dictionaries or summaries of communications. The project library reaches no module above it: the
// defaults ask the address book and the communication store directly, and
// for tasks and events the source records of the stores that the models
// registered under "WABTaskLocalModel" and "WABEventLocalModel" in the class
// registry answer as "todoManager" and "eventManager"; a missing model finds
// nothing.
struct WABProjectRecordLookup
{
    // The contact's vCard with its note; empty for a contact not found.
    std::function<QString(const QString &uniqueId)> contactVCard;
    // The iCalendar text of a task or an event: nothing for a record not
    // found, an empty text for one found that has none.
    std::function<std::optional<QString>(const QString &uniqueId)> taskICalendar;
    std::function<std::optional<QString>(const QString &uniqueId)> eventICalendar;
    // The dictionaries of the communications found, each with its "uniqueId";
    // nothing when the communication store cannot be asked.
    std::function<std::optional<QList<QVariantMap>>(const QStringList &uniqueIds)> communications;
    // The summaries of the communications found, by unique id (what a list
    // of them shows: an e-mail's subject, a call's caller, number and length).
    std::function<QHash<QString, QString>(const QStringList &uniqueIds)> communicationSummaries;

    static WABProjectRecordLookup defaults();
    // The lookup in use (the defaults until one is set).
    static WABProjectRecordLookup shared();
    static void setShared(const WABProjectRecordLookup &lookup);
};
