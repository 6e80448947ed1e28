#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// Three-way merging of iCalendar and vCard bodies at the level of their
// content lines (RFC 5545 §3.1, RFC 6350 §3.2): components are matched by
// kind and identity (UID, RECURRENCE-ID, TZID), properties by name, and
// unnamed sub-components (alarms) by kind as one value. What only one side
// changed since the base is taken from that side; what neither side knows of
// the other's is kept, so properties one side never models travel unchanged.
namespace WABDavContentMerge {

struct Result
{
    QByteArray body;
    // Both sides changed the same property of the same component differently.
    bool conflict = false;
    // In a conflict: true when "mine" was the later change (and won).
    bool mineWon = true;
};

// base: the common ancestor; mine and theirs: its two descendants. A
// conflict goes to the later change of the component (LAST-MODIFIED, then
// DTSTAMP, then REV), "mine" when neither says.
Result merge(const QByteArray &base, const QByteArray &mine, const QByteArray &theirs);

// The changes made from base to mine, made to onto: a version of the same
// item written by another program (the server's copy of what base was
// exported from), so the two differ in form but not in meaning. Every
// property and component mine changed, added or removed is taken from mine
// (a removal wins however onto writes what was removed); the rest, and what
// only onto knows, is taken from onto.
QByteArray rebase(const QByteArray &base, const QByteArray &mine, const QByteArray &onto);

// The value of the first property of that name in the first component that
// has it ("UID", "SUMMARY"), unescaped no further; null when none.
QString firstValue(const QByteArray &body, const QByteArray &name);
// The body with every UID property set to the value and the text appended to
// the first SUMMARY (calendar items) or FN (cards).
QByteArray withIdentity(const QByteArray &body, const QString &uid, const QString &titleSuffix);

// The body with the change time in each calendar item (LAST-MODIFIED) and
// card (REV), replacing what they said.
QByteArray withChangeTime(const QByteArray &body, const QDateTime &time);

// The body in the form a server takes as a resource, whatever wrote its
// lines (this program, the server, another client): each card as its
// VERSION asks (the VERSION first, inline pictures as a data: URI in vCard 4
// and with ENCODING=b in vCard 3, so a picture changed here fits the
// server's card), and calendar items' UTC times without a TZID.
QByteArray asResource(const QByteArray &body);

} // namespace WABDavContentMerge
