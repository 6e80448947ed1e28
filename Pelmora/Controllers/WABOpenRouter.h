#pragma once

#include <QString>
#include <QStringList>

// The one routing of the files and URLs handed to the program, whether they
// arrive while it runs or were queued during its launch: each file type and
// URL scheme goes to the module that owns that kind of record. The only
// difference of a queued batch is that its contact, calendar and vCalendar
// files are imported together, one import per kind.
namespace WABOpenRouter {

enum class FileKind {
    Unknown,
    Contacts,        // vcf, vcard
    Calendar,        // ics
    VCalendar,       // vcs
    AddressBookPerson, // abcdp
    FreeBusy,        // ifb
    EventRecord,     // nv4event
    TaskRecord,      // nv4task
    ProjectRecord,   // nv4project
    EmailRecord,     // nv4email
    CommunicationRecord, // nv4call, nv4chat, nv4document, nv4fax
    Backup,          // plmbackup, nv4backup
};

// By the extension, compared exactly (case-sensitive).
FileKind fileKind(const QString &path);

struct UrlRoute
{
    enum class Kind { None, Contact, Event, Task, Project, Webcal };
    Kind kind = Kind::None;
    QString id;      // the record's unique id; the whole URL for Webcal
    bool edit = false;
};

// "task://ID" opens the card, "task://ID?edit" the editor; the same for
// addressbook://, event:// and project://; webcal:// is a subscription.
UrlRoute routeUrl(const QString &url);

// The unique id a record file names (nv4event and nv4task: its file name
// without the extension), or that its property list holds under key (abcdp:
// "UID", the others "uniqueId"). Empty when the file is unreadable, too
// large, not a dictionary or the value is not a non-empty text.
QString recordIdFromFileName(const QString &path, const QString &extension);
QString recordIdFromPropertyList(const QString &path, const QString &key);

// Opens them now. Answers, per file in order, whether its type is one of
// the program's (a recognised file answers true even when nothing is found).
QList<bool> open(const QStringList &files, const QStringList &urls);

} // namespace WABOpenRouter
