#pragma once

// A CalDAV and CardDAV server for the tests, in memory, that takes only what
// strict servers take: every body written is checked as an iCalendar
// calendar object resource (RFC 5545, RFC 4791 §4.1) or a vCard (RFC 2426,
// RFC 6350, RFC 6352 §5.1), and a body it does not take is refused, with a
// status or inside a 207 multi-status, as such servers do. It offers the
// ctag and the members' ETags (no sync-collection), multigets, conditional
// PUT and DELETE, and asks for the password of "ann" ("secret") with Basic
// or Digest authentication when told to. Each request is answered on a
// connection of its own.

#include "WexaDavKit/tests/FakeDavServer.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

// What is wrong with the body as a calendar object resource (empty: nothing):
// libical's reading of it, the properties RFC 5545 asks for, one kind of
// item and one UID, no METHOD, dates and times as the grammar writes them
// (a real date, UTC without a zone, a zone that is defined).
QStringList calendarResourceProblems(const QByteArray &body);
// What is wrong with the body as one vCard of version 3.0 or 4.0.
QStringList vCardProblems(const QByteArray &body);

// The problems of every .ics and .vcf file under Radicale's storage folder,
// each with its file and body (less the one Radicale's own writing makes).
QStringList storedResourceProblems(const QString &folder);

class StrictDavServer
{
public:
    enum class Refusal {
        Status,      // 403 with the precondition the body failed
        MultiStatus, // 207 whose one response carries 400
    };
    enum class Authentication { None, Basic, Digest };

    StrictDavServer();
    ~StrictDavServer();

    bool isListening() const;
    QUrl url(const QString &path = QStringLiteral("/")) const;

    // A calendar (path ending in "/") of events or tasks, or an address book.
    void addCalendar(const QString &path, const QByteArray &name);
    void addAddressBook(const QString &path, const QByteArray &name);
    // Writes as another client would, unchecked.
    void store(const QString &href, const QByteArray &body);
    // The body the server holds; empty when none.
    QByteArray body(const QString &href) const;
    // The hrefs of the collection's members.
    QStringList members(const QString &collection) const;

    void setRefusal(Refusal refusal);
    void setAuthentication(Authentication authentication);
    // Every later PUT and DELETE is answered with that status, nothing
    // stored (0: answered as usual; 207: a PUT's multi-status carries 400).
    void setWriteStatus(int status);
    // Successful writes are answered without an ETag.
    void setOmitsEtags(bool omits);

    const QList<RecordedRequest> &requests() const;
    // The requests answered 401.
    int challenges() const;
    // Each body PUT, in order, whether taken or not.
    const QList<std::pair<QString, QByteArray>> &written() const;
    // "href: why" for each body refused.
    const QStringList &refused() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
