#pragma once

// The contact database: persons, groups and smart groups kept in one SQLite
// file, with the "me" card, unsaved-change tracking and change notices.
//
// A save announces its inserted, updated and deleted unique ids in this
// process (databaseChanged) and nudges every other process of the session
// over D-Bus; a book open on the same file then reads the saved changes back
// and announces them as external (databaseChangedExternally).

#include "platform/addressbook/ABGroup.h"
#include "platform/addressbook/ABPerson.h"
#include "platform/addressbook/ABSearchElement.h"

#include <QObject>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace platform {

class ABAddressBook : public QObject
{
    Q_OBJECT
public:
    // The book of the user: $XDG_DATA_HOME/Pelmora/AddressBook/AddressBook.sqlite.
    static ABAddressBook *sharedAddressBook();
    static QString defaultPath();
    // Starts reading the user's book from its file on a thread of its own,
    // so that the program's start builds its windows meanwhile; the first
    // sharedAddressBook() waits for the reading to end. Only once no other
    // process holds the file and before sharedAddressBook() was called.
    // `afterReading` runs on that thread once the file is open, while the
    // thread alone touches the book: work on its records the start would
    // otherwise do after the wait.
    static void openSharedAddressBookAhead(std::function<void(ABAddressBook *)> afterReading = {});

    // A book on an explicit file (created when missing).
    explicit ABAddressBook(const QString &path, QObject *parent = nullptr);
    ~ABAddressBook() override;

    bool isOpen() const;
    QString path() const;
    QString lastError() const;

    QList<ABPersonPtr> people() const;
    QList<ABGroupPtr> groups() const;
    // nullptr when the id is unknown.
    ABRecordPtr recordForUniqueId(const QString &uniqueId) const;
    QList<ABRecordPtr> recordsMatchingSearchElement(const ABSearchElement &element) const;
    // The distinct texts of a property of the persons (with a key, that key's
    // texts in the dictionary entries of the property) that begin with prefix,
    // case-blind, in no particular order. Served from an index kept up to
    // date with the book's changes: completion while typing reads only the
    // records changed since the last call, not every record.
    QStringList personTextsWithPrefix(const QString &property, const QString &key, const QString &prefix) const;

    // A record joins or leaves the book; stored at the next save. Refused for
    // nullptr, a record already in a book, or an id that is already used.
    bool addRecord(const ABRecordPtr &record);
    bool removeRecord(const ABRecordPtr &record);
    // Room for that many more records: adding thousands one at a time (an
    // import) then fills tables made once instead of regrowing them.
    void reserve(qsizetype moreRecords);

    ABPersonPtr me() const;
    void setMe(const ABPersonPtr &person);

    bool save();
    bool saveAndReturnError(QString *error);
    bool hasUnsavedChanges() const;
    // How many changes the book has told of (its saves that wrote
    // something, and the changes of other processes it read): while the
    // count stays and nothing is unsaved, its records are as they were.
    quint64 changesPosted() const;
    // Copies what the saves left in the write-ahead log into the file and
    // empties the log, unless another connection still reads it (then the
    // log stays as it is). For the quit: the next open then reads the file
    // alone instead of going through every change the log holds first.
    void emptyLog();

    // Reads the changes other processes saved to this file since the last
    // look and announces them; answers whether there were any. Called on
    // every D-Bus nudge; callers may also call it themselves.
    bool checkForExternalChanges();

    // Registration forwarded to the class-wide registry, kept in this file too.
    int addPropertiesAndTypes(const QString &recordClass, const QVariantMap &namesAndTypes);

    // The address laid out for its country ("CountryCode", else the default
    // country code), lines separated by "\n".
    QString formattedAddressFromDictionary(const QVariantMap &address) const;
    // Lower-case ISO 3166 code: the stored choice, else the locale's, else "us".
    QString defaultCountryCode() const;
    void setDefaultCountryCode(const QString &code);
    // kABFirstNameFirst or kABLastNameFirst; kABFirstNameFirst by default.
    int defaultNameOrdering() const;
    void setDefaultNameOrdering(int ordering);

    // Whether record contents may be logged (off by default).
    static void setDebugLogging(bool on);

Q_SIGNALS:
    // userInfo holds kABInsertedRecords / kABUpdatedRecords /
    // kABDeletedRecords, each a QStringList of unique ids (absent when empty).
    void databaseChanged(const QVariantMap &userInfo);
    void databaseChangedExternally(const QVariantMap &userInfo);
    // Both of the above, by notification name (kABDatabaseChangedNotification, ...);
    // the same names are posted through platform::NotificationCenter with the
    // book as sender.
    void notificationPosted(const QString &name, const QVariantMap &userInfo);

private Q_SLOTS:
    void onBusNotice(const QString &path, const QString &origin);

private:
    friend class ABRecord;
    friend class ABGroup;
    friend class ABPerson;
    friend class ABSmartGroup;
    void recordChanged(const ABRecord *record);
    QByteArray loadImage(const QString &uniqueId) const;
    // A file that could not be opened is moved aside and a fresh book made
    // in its place; false (the book stays closed) when that fails too. The
    // user is told either way. Only in a process that tells its user
    // (storeProblemsAreTold).
    bool openInPlaceOfDamaged();
    // The shared book read ahead: made unopened, its file read by another
    // thread, then finished on the thread that first asks for it.
    struct Unopened {};
    ABAddressBook(Unopened, const QString &path);
    void finishOpening(bool opened);
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace platform
