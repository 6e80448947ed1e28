#include "platform/addressbook/ABAddressBook.h"

#include "platform/foundation/NotificationCenter.h"

#include "platform/addressbook/ABAddressFormats.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABIdList_p.h"
#include "platform/addressbook/ABLock.h"
#include "platform/addressbook/ABPerson_p.h"
#include "platform/addressbook/ABPropertyRegistry.h"
#include "platform/addressbook/ABSqlite.h"
#include "platform/addressbook/ABTextIndex_p.h"
#include "platform/addressbook/ABValueCodec.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/StoreProblems.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QSet>
#include <QStandardPaths>

#include <vector>

#include <atomic>
#include <thread>
#include <typeinfo>

namespace platform {

namespace {

const QString kBusPath = QStringLiteral("/org/pelmora/AddressBook");
const QString kBusInterface = QStringLiteral("org.pelmora.AddressBook");
const QString kBusSignal = QStringLiteral("DatabaseChanged");

std::atomic<bool> g_debugLogging{false};

enum ChangeOp : int { OpInsert = 0, OpUpdate = 1, OpDelete = 2 };

// Journal rows kept for other processes to catch up with.
constexpr qint64 kJournalKeep = 50000;

// Write-ahead log sizes, in pages. Past the first, the log is copied back
// into the file once the event loop is idle, not inside the save that grew
// it; past the second (a writer with no event loop) it is copied at once.
constexpr int kWalCheckpointSoon = 1000;
constexpr int kWalCheckpointNow = 16000;
// How long a statement waits for another process's lock.
constexpr int kBusyTimeoutMs = 5000;

const char *const kSchema = R"(
CREATE TABLE IF NOT EXISTS records(uid TEXT PRIMARY KEY, kind TEXT NOT NULL, data BLOB NOT NULL);
CREATE TABLE IF NOT EXISTS images(uid TEXT PRIMARY KEY, data BLOB NOT NULL);
CREATE TABLE IF NOT EXISTS property_types(kind TEXT NOT NULL, name TEXT NOT NULL, type INTEGER NOT NULL,
                                          PRIMARY KEY(kind, name));
CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT);
CREATE TABLE IF NOT EXISTS changes(seq INTEGER PRIMARY KEY AUTOINCREMENT, uid TEXT NOT NULL,
                                   op INTEGER NOT NULL, origin TEXT NOT NULL);
)";

// Tells a book's own journal rows and bus notices from those of the other
// books open on its file. Unique among those few, not the world's: 96 random
// bits in 16 characters, which every journal row repeats.
QString newOrigin()
{
    quint32 bits[3];
    QRandomGenerator::global()->fillRange(bits);
    return QString::fromLatin1(QByteArray::fromRawData(reinterpret_cast<const char *>(bits), sizeof bits)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QVariantMap userInfo(const QStringList &inserted, const QStringList &updated, const QStringList &deleted)
{
    QVariantMap info;
    if (!inserted.isEmpty())
        info.insert(kABInsertedRecords, inserted);
    if (!updated.isEmpty())
        info.insert(kABUpdatedRecords, updated);
    if (!deleted.isEmpty())
        info.insert(kABDeletedRecords, deleted);
    return info;
}

ABPerson *asPerson(ABRecord *record)
{
    if (typeid(*record) == typeid(StoredPerson))
        return static_cast<StoredPerson *>(record);
    return dynamic_cast<ABPerson *>(record);
}

const ABPerson *asPerson(const ABRecord *record) { return asPerson(const_cast<ABRecord *>(record)); }

} // namespace

// Turns records into stored rows and back; a friend of the record classes.
class ABRecordStore
{
public:
    static QByteArray encode(const ABRecord &record)
    {
        // A person still in its stored form is that row already.
        if (!record.m_stored.isEmpty() && asPerson(&record))
            return record.m_stored;
        QVariantMap data;
        data.insert(QStringLiteral("p"), record.decodedProperties());
        if (const auto *g = dynamic_cast<const ABGroup *>(&record)) {
            data.insert(QStringLiteral("m"), g->m_memberIds.order);
            data.insert(QStringLiteral("s"), g->m_subgroupIds);
            QVariantMap dist;
            for (auto it = g->m_distribution.cbegin(); it != g->m_distribution.cend(); ++it)
                dist.insert(it.key(), it.value());
            data.insert(QStringLiteral("d"), dist);
        }
        if (const auto *s = dynamic_cast<const ABSmartGroup *>(&record))
            data.insert(QStringLiteral("e"), s->m_element.toMap());
        return ABValueCodec::encodeRecord(data);
    }

    // An empty record of a stored row; apply() fills it.
    static ABRecordPtr create(const QString &uid, QAnyStringView kind)
    {
        if (uid.isEmpty()) { // a stray row: it gets a fresh id as it always did
            if (kind == kABPersonRecordType)
                return ABPerson::createWithUniqueId(uid);
            if (kind == kABGroupRecordType)
                return ABGroup::createWithUniqueId(uid);
            if (kind == kABSmartGroupRecordType)
                return ABSmartGroup::createWithUniqueId(uid);
            return nullptr;
        }
        const ABRecord::KeepId keep;
        if (kind == kABPersonRecordType)
            return std::make_shared<StoredPerson>(uid);
        if (kind == kABGroupRecordType)
            return ABGroupPtr(new ABGroup(uid, keep));
        if (kind == kABSmartGroupRecordType)
            return std::shared_ptr<ABSmartGroup>(new ABSmartGroup(uid, keep));
        return nullptr;
    }

    // Fills record from a stored row; false when the row is damaged.
    static bool apply(ABRecord &record, const QByteArray &blob)
    {
        if (auto *p = asPerson(&record)) {
            p->m_image.clear();
            p->m_imageLoaded = false;
            p->m_imageChanged = false;
            // A person's row is checked whole now and decoded when needed.
            qsizetype offset;
            if (ABValueCodec::isRecordForm(blob)) {
                if (!ABValueCodec::checkRecord(blob, u"p", &offset))
                    return false;
                record.m_properties.clear();
                record.m_stored = blob;
                record.m_storedProperties = offset;
                return true;
            }
        }
        record.m_stored = QByteArray();
        record.m_storedProperties = -1;
        const auto data = ABValueCodec::decodeMap(blob);
        if (!data)
            return false;
        record.m_properties = data->value(QStringLiteral("p")).toMap();
        record.m_properties.remove(kABUIDProperty);
        if (auto *g = dynamic_cast<ABGroup *>(&record)) {
            g->m_memberIds.assign(data->value(QStringLiteral("m")).toStringList());
            g->m_subgroupIds = data->value(QStringLiteral("s")).toStringList();
            g->m_distribution.clear();
            const QVariantMap dist = data->value(QStringLiteral("d")).toMap();
            for (auto it = dist.cbegin(); it != dist.cend(); ++it)
                g->m_distribution.insert(it.key(), it.value().toString());
        }
        if (auto *s = dynamic_cast<ABSmartGroup *>(&record)) {
            const QVariantMap stored = data->value(QStringLiteral("e")).toMap();
            const auto element = ABSearchElement::fromMap(stored);
            s->m_element = element ? *element : ABSearchElement();
            s->m_elementUnreadable = !element && !stored.isEmpty();
        }
        return true;
    }

    static void setBook(ABRecord &record, ABAddressBook *book) { record.m_book = book; }
    static void touch(ABRecord &record, const QDateTime &now)
    {
        record.decodedProperties().insert(kABModificationDateProperty, now);
    }
    static bool imageChanged(const ABRecord &record)
    {
        const auto *p = asPerson(&record);
        return p && p->m_imageChanged;
    }
    static QByteArray image(const ABRecord &record)
    {
        const auto *p = asPerson(&record);
        return p ? p->m_image : QByteArray();
    }
    static void imageSaved(ABRecord &record)
    {
        if (auto *p = dynamic_cast<ABPerson *>(&record))
            p->m_imageChanged = false;
    }
    // Drops every reference to a removed record held by the groups.
    static bool forget(ABGroup &group, const QString &uid)
    {
        bool changed = group.m_memberIds.remove(uid);
        changed = group.m_subgroupIds.removeAll(uid) > 0 || changed;
        const QString prefix = uid + QLatin1Char('\n');
        for (auto it = group.m_distribution.begin(); it != group.m_distribution.end();) {
            if (it.key().startsWith(prefix)) {
                it = group.m_distribution.erase(it);
                changed = true;
            } else {
                ++it;
            }
        }
        return changed;
    }
};

struct ABAddressBook::Private
{
    QString path;
    QString canonicalPath;
    QString origin = newOrigin();
    sqlite3 *db = nullptr;
    QString error;
    int errorResult = 0; // SQLite's extended result behind error
    // Saves that wrote something and external changes read, for changesPosted().
    quint64 changesPosted = 0;

    QHash<QString, ABRecordPtr> records;
    QList<ABRecordPtr> order; // the records in the order they joined the book
    QList<ABGroupPtr> groups; // the groups among them, in the same order
    QString meId;
    bool meChanged = false;

    ABIdList inserted, updated, deleted;
    qint64 lastSeq = 0;
    bool checkpointQueued = false;
    ABAddressBook *book = nullptr;
    // Made by the first completion over a property, then kept up to date.
    std::vector<std::unique_ptr<ABTextIndex>> textIndexes;

    ~Private()
    {
        if (db)
            sqlite3_close(db);
    }

    bool fail(const QString &what, int result = 0)
    {
        errorResult = db ? sqlite3_extended_errcode(db) : result;
        error = what + QStringLiteral(": ") + QString::fromUtf8(db ? sqlite3_errmsg(db) : "no database");
        log(QStringLiteral("ABAddressBook %1").arg(error));
        return false;
    }

    QString meta(const QString &key) const
    {
        ABSqliteStatement st(db, "SELECT value FROM meta WHERE key = ?1");
        st.bind(1, key);
        return st.step() == SQLITE_ROW ? st.text(0) : QString();
    }

    bool setMeta(const QString &key, const QString &value)
    {
        ABSqliteStatement st(db, "INSERT OR REPLACE INTO meta(key, value) VALUES(?1, ?2)");
        st.bind(1, key).bind(2, value);
        return st.exec();
    }

    // Called by SQLite after each commit with the log's size in pages.
    static int walCommitted(void *self, sqlite3 *db, const char *, int pages)
    {
        auto *d = static_cast<Private *>(self);
        if (pages >= kWalCheckpointNow) {
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        } else if (pages >= kWalCheckpointSoon && !d->checkpointQueued) {
            d->checkpointQueued = true;
            QMetaObject::invokeMethod(
                d->book,
                [d] {
                    QMutexLocker lock(&abLock());
                    d->checkpointQueued = false;
                    if (d->db)
                        sqlite3_wal_checkpoint_v2(d->db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
                },
                Qt::QueuedConnection);
        }
        return SQLITE_OK;
    }

    qint64 maxSeq() const
    {
        ABSqliteStatement st(db, "SELECT COALESCE(MAX(seq), 0) FROM changes");
        return st.step() == SQLITE_ROW ? st.integer(0) : 0;
    }

    void insertRecord(const ABRecordPtr &record, ABAddressBook *book)
    {
        records.insert(record->uniqueId(), record);
        enterRecord(record, book);
    }

    // All insertRecord does but file the record under its id.
    void enterRecord(const ABRecordPtr &record, ABAddressBook *book)
    {
        ABRecordStore::setBook(*record, book);
        order.append(record);
        if (!asPerson(record.get()))
            if (auto group = std::dynamic_pointer_cast<ABGroup>(record))
                groups.append(std::move(group));
        textsChanged(record->uniqueId());
    }

    void textsChanged(const QString &uid)
    {
        for (const auto &index : textIndexes)
            index->markChanged(uid);
    }

    ABTextIndex &textIndex(const QString &property, const QString &key)
    {
        for (const auto &index : textIndexes)
            if (index->property() == property && index->key() == key)
                return *index;
        auto &index = *textIndexes.emplace_back(std::make_unique<ABTextIndex>(property, key));
        for (const ABRecordPtr &r : std::as_const(order))
            index.setRecord(r->uniqueId(), r.get());
        return index;
    }

    // Removes a record from the tables and from every group that refers to it.
    // Answers the groups that changed.
    QStringList dropRecord(const QString &uid)
    {
        QStringList changedGroups;
        ABRecordPtr record = records.take(uid);
        if (!record)
            return changedGroups;
        order.removeOne(record);
        if (auto group = std::dynamic_pointer_cast<ABGroup>(record))
            groups.removeOne(group);
        ABRecordStore::setBook(*record, nullptr);
        textsChanged(uid);
        for (const ABGroupPtr &g : std::as_const(groups))
            if (ABRecordStore::forget(*g, uid))
                changedGroups.append(g->uniqueId());
        if (meId == uid) {
            meId.clear();
            meChanged = true;
        }
        return changedGroups;
    }

    bool open(ABAddressBook *book)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile::setPermissions(QFileInfo(path).absolutePath(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Every use of the connection holds abLock(): SQLite's own locking
        // would only add a mutex round trip to each call.
        if (const int opened = sqlite3_open_v2(
                path.toUtf8().constData(), &db,
                SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_NOMUTEX, nullptr);
            opened != SQLITE_OK) {
            fail(QStringLiteral("cannot open the contact database"), opened);
            sqlite3_close(db);
            db = nullptr;
            return false;
        }
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        // A new file is made with 16 KiB pages (a file that exists keeps its
        // own): a save of many records writes each changed page to the log
        // and copies it back at the next checkpoint, a read and a write per
        // page, and records with their id index, spread over fewer and
        // larger pages, cost a quarter of those calls.
        abSqliteExec(db, "PRAGMA page_size=16384");
        abSqliteExec(db, "PRAGMA journal_mode=WAL");
        // Statement journals in memory: a statement that writes many rows
        // (a batch of inserts) otherwise copies each page it changes into a
        // temporary file first, a system call per page.
        abSqliteExec(db, "PRAGMA temp_store=MEMORY");
        // Replaces SQLite's own check, which copies the log inside a commit.
        sqlite3_wal_hook(db, &Private::walCommitted, this);
        // One transaction for the whole schema: a new file is made with one
        // commit rather than one per table.
        if (!abSqliteExec(db, "BEGIN") || !abSqliteExec(db, kSchema) || !abSqliteExec(db, "COMMIT")) {
            fail(QStringLiteral("cannot create the tables"));
            abSqliteExec(db, "ROLLBACK");
            return false;
        }
        canonicalPath = QFileInfo(path).canonicalFilePath();

        // Registered properties of this file join the process-wide registry.
        ABSqliteStatement types(db, "SELECT kind, name, type FROM property_types");
        while (types.step() == SQLITE_ROW)
            ABPropertyRegistry::addPropertiesAndTypes(types.text(0), {{types.text(1), types.integer(2)}});

        lastSeq = maxSeq();
        {
            // The last row id sizes the tables without reading every row
            // twice as a count would; ids past deletions only overestimate.
            ABSqliteStatement last(db, "SELECT MAX(rowid) FROM records");
            if (last.step() == SQLITE_ROW) {
                const qsizetype expected = std::min<qint64>(last.integer(0), 1 << 16);
                records.reserve(expected);
                order.reserve(expected);
            }
        }
        ABSqliteStatement rows(db, "SELECT uid, kind, data FROM records ORDER BY rowid");
        int damaged = 0;
        while (rows.step() == SQLITE_ROW) {
            // Kinds are ASCII names: compared as the bytes SQLite holds.
            ABRecordPtr record = ABRecordStore::create(rows.text(0), QLatin1StringView(rows.bytes(1)));
            if (!record || !ABRecordStore::apply(*record, rows.blob(2))) {
                ++damaged;
                continue;
            }
            insertRecord(record, book);
        }
        if (damaged)
            log(QStringLiteral("ABAddressBook: %1 damaged record(s) skipped").arg(damaged));
        meId = meta(QStringLiteral("me"));
        if (!records.contains(meId))
            meId.clear();
        return true;
    }
};

namespace {

// The user's book, made on first use (or read ahead) and kept for the life
// of the process.
struct SharedBook
{
    std::atomic<ABAddressBook *> ready{nullptr};
    QMutex mutex; // guards the rest
    ABAddressBook *book = nullptr;
    std::thread reading;
    bool opened = false;

    ~SharedBook()
    {
        // A process that ends before it asked for the book.
        if (reading.joinable())
            reading.join();
    }
};

SharedBook &sharedBook()
{
    static SharedBook shared;
    return shared;
}

} // namespace

ABAddressBook *ABAddressBook::sharedAddressBook()
{
    SharedBook &shared = sharedBook();
    if (ABAddressBook *book = shared.ready.load(std::memory_order_acquire))
        return book;
    QMutexLocker lock(&shared.mutex);
    if (!shared.book) {
        shared.book = new ABAddressBook(defaultPath());
    } else if (shared.reading.joinable()) {
        shared.reading.join();
        shared.book->finishOpening(shared.opened);
    }
    shared.ready.store(shared.book, std::memory_order_release);
    return shared.book;
}

void ABAddressBook::openSharedAddressBookAhead(std::function<void(ABAddressBook *)> afterReading)
{
    SharedBook &shared = sharedBook();
    QMutexLocker lock(&shared.mutex);
    Q_ASSERT_X(!shared.book, "ABAddressBook::openSharedAddressBookAhead", "the shared book is made already");
    if (shared.book)
        return;
    shared.book = new ABAddressBook(Unopened{}, defaultPath());
    // Until sharedAddressBook() joins it, the thread alone touches the
    // book's insides; the book itself stays with the thread that made it.
    shared.reading = std::thread([&shared, book = shared.book, afterReading = std::move(afterReading)] {
        QMutexLocker bookLock(&abLock());
        shared.opened = book->d->open(book);
        if (shared.opened && afterReading)
            afterReading(book);
    });
}

QString ABAddressBook::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Pelmora/AddressBook/AddressBook.sqlite");
}

ABAddressBook::ABAddressBook(const QString &path, QObject *parent) : QObject(parent), d(new Private)
{
    d->path = path;
    d->book = this;
    bool opened;
    {
        QMutexLocker lock(&abLock());
        opened = d->open(this);
    }
    finishOpening(opened);
}

ABAddressBook::ABAddressBook(Unopened, const QString &path) : d(new Private)
{
    d->path = path;
    d->book = this;
}

void ABAddressBook::finishOpening(bool opened)
{
    QMutexLocker lock(&abLock());
    if (!opened && !openInPlaceOfDamaged())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected())
        bus.connect(QString(), kBusPath, kBusInterface, kBusSignal, this, SLOT(onBusNotice(QString, QString)));
}

bool ABAddressBook::openInPlaceOfDamaged()
{
    const QString reason = d->error;
    if (d->db) {
        sqlite3_close(d->db);
        d->db = nullptr;
    }
    // A process that tells no user leaves the file for the program.
    if (!storeProblemsAreTold())
        return false;
    // Only a damaged file is moved aside: one that could not be read for want
    // of space or rights, or that another program holds, is left as it is.
    QString problem;
    const QString kept = storeIsDamaged(d->path, d->errorResult) ? moveDamagedStoreAside(d->path, &problem) : QString();
    if (!kept.isEmpty() && d->open(this)) {
        reportStoreProblem({StoreProblem::Kind::Replaced, d->path, kept, reason, {}});
        return true;
    }
    if (d->db) {
        sqlite3_close(d->db);
        d->db = nullptr;
    }
    // Left closed: records added live in memory and each save says it failed.
    reportStoreProblem({StoreProblem::Kind::NotOpened, d->path, kept,
                        problem.isEmpty() ? reason : reason + QStringLiteral("; ") + problem, {}});
    return false;
}

ABAddressBook::~ABAddressBook()
{
    QMutexLocker lock(&abLock());
    // The table lets go of the records first, so that the list, walked once,
    // frees them in the order they were made, each next to the one before,
    // rather than in the table's scattered order.
    d->records.clear();
    for (ABRecordPtr &r : d->order) {
        ABRecordStore::setBook(*r, nullptr);
        r.reset();
    }
    d->order.clear();
}

bool ABAddressBook::isOpen() const { return d->db != nullptr; }
QString ABAddressBook::path() const { return d->path; }
QString ABAddressBook::lastError() const { return d->error; }

QList<ABPersonPtr> ABAddressBook::people() const
{
    QMutexLocker lock(&abLock());
    QList<ABPersonPtr> result;
    result.reserve(d->order.size());
    for (const ABRecordPtr &r : std::as_const(d->order))
        if (asPerson(r.get()))
            result.append(std::static_pointer_cast<ABPerson>(r));
    return result;
}

QList<ABGroupPtr> ABAddressBook::groups() const
{
    QMutexLocker lock(&abLock());
    return d->groups;
}

ABRecordPtr ABAddressBook::recordForUniqueId(const QString &uniqueId) const
{
    QMutexLocker lock(&abLock());
    return d->records.value(uniqueId);
}

QList<ABRecordPtr> ABAddressBook::recordsMatchingSearchElement(const ABSearchElement &element) const
{
    QMutexLocker lock(&abLock());
    QList<ABRecordPtr> result;
    if (element.isNull())
        return result;
    for (const ABRecordPtr &r : std::as_const(d->order)) {
        if (element.matchesRecord(r.get()))
            result.append(r);
    }
    return result;
}

QStringList ABAddressBook::personTextsWithPrefix(const QString &property, const QString &key,
                                                 const QString &prefix) const
{
    QMutexLocker lock(&abLock());
    ABTextIndex &index = d->textIndex(property, key);
    if (index.hasChanges())
        for (const QString &uid : index.takeChanges())
            index.setRecord(uid, d->records.value(uid).get());
    return index.textsWithPrefix(prefix);
}

bool ABAddressBook::addRecord(const ABRecordPtr &record)
{
    QMutexLocker lock(&abLock());
    if (!record || !isOpen() || record->addressBook())
        return false;
    const QString uid = record->uniqueId();
    // One look-up of the id: a new one's place is made and filled at once.
    ABRecordPtr &place = d->records[uid];
    if (place)
        return false;
    place = record;
    d->enterRecord(record, this);
    if (!d->deleted.remove(uid))
        d->inserted.add(uid);
    else
        d->updated.add(uid); // removed and added back before a save
    return true;
}

void ABAddressBook::reserve(qsizetype moreRecords)
{
    QMutexLocker lock(&abLock());
    if (moreRecords <= 0)
        return;
    d->records.reserve(d->records.size() + moreRecords);
    d->order.reserve(d->order.size() + moreRecords);
    d->inserted.reserve(d->inserted.order.size() + moreRecords);
}

bool ABAddressBook::removeRecord(const ABRecordPtr &record)
{
    QMutexLocker lock(&abLock());
    if (!record || record->addressBook() != this)
        return false;
    const QString uid = record->uniqueId();
    for (const QString &g : d->dropRecord(uid))
        if (!d->inserted.contains(g))
            d->updated.add(g);
    d->updated.remove(uid);
    if (!d->inserted.remove(uid))
        d->deleted.add(uid);
    return true;
}

ABPersonPtr ABAddressBook::me() const
{
    QMutexLocker lock(&abLock());
    return std::dynamic_pointer_cast<ABPerson>(d->records.value(d->meId));
}

void ABAddressBook::setMe(const ABPersonPtr &person)
{
    QMutexLocker lock(&abLock());
    if (person && person->addressBook() != this)
        return;
    const QString id = person ? person->uniqueId() : QString();
    if (id != d->meId) {
        d->meId = id;
        d->meChanged = true;
    }
}

void ABAddressBook::recordChanged(const ABRecord *record)
{
    QMutexLocker lock(&abLock());
    const QString uid = record->uniqueId();
    if (!d->inserted.contains(uid))
        d->updated.add(uid);
    d->textsChanged(uid);
}

bool ABAddressBook::hasUnsavedChanges() const
{
    QMutexLocker lock(&abLock());
    return !d->inserted.isEmpty() || !d->updated.isEmpty() || !d->deleted.isEmpty() || d->meChanged;
}

quint64 ABAddressBook::changesPosted() const
{
    QMutexLocker lock(&abLock());
    return d->changesPosted;
}

bool ABAddressBook::save() { return saveAndReturnError(nullptr); }

void ABAddressBook::emptyLog()
{
    QMutexLocker lock(&abLock());
    if (!d->db)
        return;
    // A reader in another process is not waited for.
    sqlite3_busy_timeout(d->db, 0);
    sqlite3_wal_checkpoint_v2(d->db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    sqlite3_busy_timeout(d->db, kBusyTimeoutMs);
}

bool ABAddressBook::saveAndReturnError(QString *error)
{
    QMutexLocker lock(&abLock());
    if (!isOpen()) {
        if (error)
            *error = d->error.isEmpty() ? QStringLiteral("the contact database is not open") : d->error;
        return false;
    }
    if (!hasUnsavedChanges())
        return true;

    auto failed = [&](const QString &what) {
        d->fail(what);
        abSqliteExec(d->db, "ROLLBACK");
        if (error)
            *error = d->error;
        // The changes stay unsaved and the save is tried again later (on the
        // book's thread); the user hears of it.
        reportStoreProblem({StoreProblem::Kind::SaveFailed, d->path, QString(), d->error,
                            saveRetryThrough(this, d->path, [this] {
                                if (!hasUnsavedChanges())
                                    return false;
                                save();
                                return true;
                            })});
        return false;
    };
    if (!abSqliteExec(d->db, "BEGIN IMMEDIATE"))
        return failed(QStringLiteral("cannot start a save"));

    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Journal rows and new records are written many to a statement, changed
    // records one to a statement. A statement that writes several rows and
    // may fail half way (a NOT NULL column replacing on conflict) copies
    // every page it is the first to change into a statement journal, so that
    // it can be undone alone; new ids land all over the id index, and a batch
    // of records changed that many pages, each copied, costing more than the
    // statements saved. One that ignores conflicts never fails half way: new
    // records go in so, and a batch that met a stored row of the same id (a
    // record another process added under it) is written again replacing.
    ABSqliteBatchInsert putNewRecords(d->db, "INSERT OR IGNORE INTO records(uid, kind, data)", 3, 64,
                                      "INSERT OR REPLACE INTO records(uid, kind, data)");
    ABSqliteBatchInsert putRecords(d->db, "INSERT OR REPLACE INTO records(uid, kind, data)", 3, 1);
    ABSqliteBatchInsert putJournal(d->db, "INSERT INTO changes(uid, op, origin)", 3);
    ABSqliteStatement putImage(d->db, "INSERT OR REPLACE INTO images(uid, data) VALUES(?1, ?2)");
    ABSqliteStatement dropImage(d->db, "DELETE FROM images WHERE uid = ?1");
    ABSqliteStatement dropRecord(d->db, "DELETE FROM records WHERE uid = ?1");
    ABSqliteStatement journal(d->db, "INSERT INTO changes(uid, op, origin) VALUES(?1, ?2, ?3)");

    // Texts every row repeats, made UTF-8 once per save.
    const QByteArray origin = d->origin.toUtf8();
    const QByteArray personKind = kABPersonRecordType.toUtf8();
    // The records whose pictures were written, told once the save is done.
    QList<ABRecordPtr> imagesWritten;
    auto write = [&](const QString &uid, const ABRecordPtr &r, int op) {
        if (!r)
            return true;
        if (op == OpUpdate)
            ABRecordStore::touch(*r, now);
        const QByteArray uid8 = uid.toUtf8();
        const QString kind = r->className();
        ABSqliteBatchInsert &put = op == OpInsert ? putNewRecords : putRecords;
        put.text(uid8).text(kind == kABPersonRecordType ? personKind : kind.toUtf8()).blob(ABRecordStore::encode(*r));
        if (!put.endRow())
            return false;
        if (ABRecordStore::imageChanged(*r)) {
            const QByteArray image = ABRecordStore::image(*r);
            ABSqliteStatement &st = image.isEmpty() ? dropImage : putImage;
            st.reset();
            st.bind(1, uid);
            if (!image.isEmpty())
                st.bind(2, image);
            if (!st.exec())
                return false;
            imagesWritten.append(r);
        }
        putJournal.text(uid8).integer(op).text(origin);
        return putJournal.endRow();
    };
    // Records added since the last save stand, nearly always, at the end of
    // the book's list in the order they were added: found there in turn,
    // rather than each looked up by id. Once one is not, all are looked up.
    qsizetype next = d->order.size() - d->inserted.order.size();
    for (const QString &uid : std::as_const(d->inserted.order)) {
        const bool inTurn = next >= 0 && d->order.at(next)->uniqueId() == uid;
        next = inTurn ? next + 1 : -1;
        if (!write(uid, inTurn ? d->order.at(next - 1) : d->records.value(uid), OpInsert))
            return failed(QStringLiteral("cannot store a new record"));
    }
    if (!putNewRecords.flush() || !putJournal.flush())
        return failed(QStringLiteral("cannot store a new record"));
    for (const QString &uid : std::as_const(d->updated.order))
        if (!write(uid, d->records.value(uid), OpUpdate))
            return failed(QStringLiteral("cannot store a changed record"));
    if (!putRecords.flush() || !putJournal.flush())
        return failed(QStringLiteral("cannot store a changed record"));
    for (const QString &uid : std::as_const(d->deleted.order)) {
        dropRecord.reset();
        dropImage.reset();
        journal.reset();
        if (!dropRecord.bind(1, uid).exec() || !dropImage.bind(1, uid).exec()
            || !journal.bind(1, uid).bind(2, qint64(OpDelete)).bind(3, d->origin).exec())
            return failed(QStringLiteral("cannot remove a record"));
    }
    if (d->meChanged) {
        if (!d->setMeta(QStringLiteral("me"), d->meId))
            return failed(QStringLiteral("cannot store the me card"));
        // Other processes learn of a new "me" through an update of that card.
        if (!d->meId.isEmpty() && !d->inserted.contains(d->meId) && !d->updated.contains(d->meId)) {
            journal.reset();
            journal.bind(1, d->meId).bind(2, qint64(OpUpdate)).bind(3, d->origin);
            if (!journal.exec())
                return failed(QStringLiteral("cannot store the me card"));
        }
    }
    ABSqliteStatement prune(d->db, "DELETE FROM changes WHERE seq <= (SELECT MAX(seq) FROM changes) - ?1");
    prune.bind(1, kJournalKeep);
    if (!prune.exec())
        return failed(QStringLiteral("cannot trim the change journal"));
    if (!abSqliteExec(d->db, "COMMIT"))
        return failed(QStringLiteral("cannot finish a save"));

    reportStoreSaved(d->path);
    for (const ABRecordPtr &r : std::as_const(imagesWritten))
        ABRecordStore::imageSaved(*r);
    const QVariantMap info = userInfo(d->inserted.order, d->updated.order, d->deleted.order);
    d->inserted.clear();
    d->updated.clear();
    d->deleted.clear();
    d->meChanged = false;
    ++d->changesPosted;
    if (g_debugLogging)
        log(QStringLiteral("ABAddressBook saved: %1").arg(QVariant(info).toString()));
    lock.unlock();

    Q_EMIT databaseChanged(info);
    Q_EMIT notificationPosted(kABDatabaseChangedNotification, info);
    NotificationCenter::defaultCenter().postNotification(kABDatabaseChangedNotification, this, {}, info);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        QDBusMessage signal = QDBusMessage::createSignal(kBusPath, kBusInterface, kBusSignal);
        signal << d->canonicalPath << d->origin;
        bus.send(signal);
    }
    return true;
}

bool ABAddressBook::checkForExternalChanges()
{
    QMutexLocker lock(&abLock());
    if (!isOpen())
        return false;
    // Ids in the order of their first journal entry; the stored row tells
    // what became of each.
    ABIdList ids;
    {
        ABSqliteStatement st(d->db, "SELECT seq, uid FROM changes WHERE seq > ?1 AND origin <> ?2 ORDER BY seq");
        st.bind(1, d->lastSeq).bind(2, d->origin);
        while (st.step() == SQLITE_ROW) {
            d->lastSeq = std::max(d->lastSeq, st.integer(0));
            ids.add(st.text(1));
        }
    }
    d->lastSeq = std::max(d->lastSeq, d->maxSeq());
    if (ids.isEmpty())
        return false;

    QStringList inserted, updated, deleted;
    ABSqliteStatement row(d->db, "SELECT kind, data FROM records WHERE uid = ?1");
    for (const QString &uid : std::as_const(ids.order)) {
        row.reset();
        row.bind(1, uid);
        const bool stored = row.step() == SQLITE_ROW;
        const ABRecordPtr local = d->records.value(uid);
        if (!stored) {
            if (local) {
                for (const QString &g : d->dropRecord(uid))
                    if (!ids.contains(g) && !updated.contains(g))
                        updated.append(g);
                d->updated.remove(uid);
                deleted.append(uid);
            }
            continue;
        }
        const QString kind = row.text(0);
        if (local) {
            // Unsaved edits made here win: they are written at the next save.
            if (d->updated.contains(uid) || d->inserted.contains(uid))
                continue;
            if (local->className() == kind && ABRecordStore::apply(*local, row.blob(1))) {
                updated.append(uid);
                d->textsChanged(uid);
            }
            continue;
        }
        if (d->deleted.contains(uid))
            continue; // removed here, not yet saved
        ABRecordPtr record = ABRecordStore::create(uid, kind);
        if (!record || !ABRecordStore::apply(*record, row.blob(1)))
            continue;
        d->insertRecord(record, this);
        inserted.append(uid);
    }
    const QString me = d->meta(QStringLiteral("me"));
    if (!d->meChanged && me != d->meId && (me.isEmpty() || d->records.contains(me)))
        d->meId = me;
    if (inserted.isEmpty() && updated.isEmpty() && deleted.isEmpty())
        return false;
    const QVariantMap info = userInfo(inserted, updated, deleted);
    ++d->changesPosted;
    lock.unlock();
    Q_EMIT databaseChangedExternally(info);
    Q_EMIT notificationPosted(kABDatabaseChangedExternallyNotification, info);
    NotificationCenter::defaultCenter().postNotification(kABDatabaseChangedExternallyNotification, this, {}, info);
    return true;
}

void ABAddressBook::onBusNotice(const QString &path, const QString &origin)
{
    if (origin != d->origin && path == d->canonicalPath)
        checkForExternalChanges();
}

QByteArray ABAddressBook::loadImage(const QString &uniqueId) const
{
    QMutexLocker lock(&abLock());
    ABSqliteStatement st(d->db, "SELECT data FROM images WHERE uid = ?1");
    st.bind(1, uniqueId);
    return st.step() == SQLITE_ROW ? st.blob(0) : QByteArray();
}

int ABAddressBook::addPropertiesAndTypes(const QString &recordClass, const QVariantMap &namesAndTypes)
{
    const int added = ABPropertyRegistry::addPropertiesAndTypes(recordClass, namesAndTypes);
    if (added < 0 || !isOpen())
        return added;
    QMutexLocker lock(&abLock());
    ABSqliteStatement st(d->db, "INSERT OR IGNORE INTO property_types(kind, name, type) VALUES(?1, ?2, ?3)");
    const QString kind = recordClass == kABSmartGroupRecordType ? kABGroupRecordType : recordClass;
    for (auto it = namesAndTypes.cbegin(); it != namesAndTypes.cend(); ++it) {
        st.reset();
        st.bind(1, kind).bind(2, it.key()).bind(3, qint64(it.value().toInt()));
        if (!st.exec())
            d->fail(QStringLiteral("cannot store a property type"));
    }
    return added;
}

QString ABAddressBook::formattedAddressFromDictionary(const QVariantMap &address) const
{
    return ABAddressFormats::formattedAddress(address, defaultCountryCode());
}

QString ABAddressBook::defaultCountryCode() const
{
    QMutexLocker lock(&abLock());
    const QString stored = isOpen() ? d->meta(QStringLiteral("countryCode")) : QString();
    if (stored.size() >= 2)
        return stored;
    const QString code = QLocale::territoryToCode(QLocale::system().territory()).toLower();
    return code.size() == 2 ? code : QStringLiteral("us");
}

void ABAddressBook::setDefaultCountryCode(const QString &code)
{
    QMutexLocker lock(&abLock());
    if (isOpen())
        d->setMeta(QStringLiteral("countryCode"), code.toLower());
}

int ABAddressBook::defaultNameOrdering() const
{
    QMutexLocker lock(&abLock());
    const int stored = isOpen() ? d->meta(QStringLiteral("nameOrdering")).toInt() : 0;
    return stored == kABLastNameFirst ? kABLastNameFirst : kABFirstNameFirst;
}

void ABAddressBook::setDefaultNameOrdering(int ordering)
{
    QMutexLocker lock(&abLock());
    if (isOpen() && (ordering == kABLastNameFirst || ordering == kABFirstNameFirst))
        d->setMeta(QStringLiteral("nameOrdering"), QString::number(ordering));
}

void ABAddressBook::setDebugLogging(bool on) { g_debugLogging = on; }

} // namespace platform
