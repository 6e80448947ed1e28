#include "platform/objectstore/BackupPackage.h"

#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QVariantMap>

#include <sqlite3.h>

namespace platform::backup {

namespace {

PackageEntry entry(const char *name, const char *type, const QString &destination, bool required,
                   const char *statusText, const char *failureText)
{
    return PackageEntry{QString::fromLatin1(name), QString::fromLatin1(type), destination, required,
                        QString::fromUtf8(statusText), QString::fromUtf8(failureText)};
}

QString plain(const char *name, const char *type)
{
    return QString::fromLatin1(name) + QLatin1Char('.') + QString::fromLatin1(type);
}

QList<PackageEntry> makeStoreEntries()
{
    const char *missingIsNormal = " This is normal for backups that do not hold these stores.";
    const QString communications = QStringLiteral("Communications/");
    QList<PackageEntry> entries{
        entry("Categories", "coredata", plain("Categories", "coredata"), true, "Restoring your categories...",
              "Pelmora Restorer: failed to restore Categories! (%1)"),
        entry("Tasks", "coredata", plain("Tasks", "coredata"), true, "Restoring your tasks...",
              "Pelmora Restorer: failed to restore Tasks! (%1)"),
        entry("Projects", "coredata", plain("Projects", "coredata"), true, "Restoring your projects...",
              "Pelmora Restorer: failed to restore Projects! (%1)"),
        entry("Communications", "coredata", communications + plain("Communications", "coredata"), false,
              "Restoring your communications...", "Pelmora Restorer: failed to restore Communications (%1)!"),
        entry("CommunicationSmartFilters", "data", communications + plain("CommunicationSmartFilters", "data"),
              false, "", "Pelmora Restorer: failed to restore CommunicationSmartFilters (%1)!"),
        entry("SourcesV4", "nv4tree", communications + plain("SourcesV4", "nv4tree"), false, "",
              "Pelmora Restorer: failed to restore Communications (%1)!"),
        entry("Events", "coredata", plain("Events", "coredata"), false, "Restoring your events...",
              "Pelmora Restorer: failed or can't to restore Events (%1)!"),
    };
    for (PackageEntry &e : entries) {
        if (!e.required)
            e.failureText += QString::fromUtf8(missingIsNormal);
    }
    struct Rest {
        const char *name, *type, *status;
        bool replacesExisting = true;
    };
    const Rest rest[] = {
        {"CalendarCustomType", "coredata", ""},
        {"WABTaskTitles", "plist", ""},
        {"AttachedPathes", "plist", "Restoring attachments..."},
        {"EnterpriseGroup", "data", "Restoring enterprise groups..."},
        {"Links", "coredata", "Restoring links..."},
        {"ContactPrintTemplate", "coredata", "Restoring Print Templates..."},
        {"TaskPrintTemplate", "coredata", ""},
        {"EventPrintTemplate", "coredata", ""},
        {"ComPrintTemplate", "coredata", ""},
        {"ProjectPrintTemplate", "coredata", ""},
        {"ContactCustomLabel", "coredata", "Restoring contact custom labels..."},
        {"TrashedEvents", "coredata", "Restoring trashed records...", false},
        {"TrashedTasks", "coredata", "", false},
        {"trashedContacts", "data", "", false},
        {"trashedContactsInfo", "plist", "", false},
        {"EmailTemplate", "coredata", "Restoring email templates..."},
        {"mergeTemplatesPath", "plist", ""},
        {"Subscribe", "coredata", "Restoring subscriptions..."},
    };
    // The trash stores hold what the user deleted since: one already in
    // place is kept, and the entry fails.
    for (const Rest &r : rest) {
        const QString file = plain(r.name, r.type);
        entries.append(PackageEntry{QString::fromLatin1(r.name), QString::fromLatin1(r.type), file, false,
                                    QString::fromUtf8(r.status),
                                    QStringLiteral("Pelmora Restorer: failed to restore %1 (%2)!").arg(file, QStringLiteral("%1")),
                                    r.replacesExisting});
    }
    return entries;
}

// In one pass, so a "%2" inside a file name is never filled in turn.
QString filled(const QString &format, const QStringList &arguments)
{
    Q_ASSERT(arguments.size() <= 2);
    switch (arguments.size()) {
    case 0:
        return format;
    case 1:
        return format.arg(arguments.at(0));
    default:
        return format.arg(arguments.at(0), arguments.at(1));
    }
}

// An error whose reason is a format filled with arguments, then a detail.
PackageError formatted(int code, const QString &description, const QString &format, const QStringList &arguments,
                       const QString &detail = {})
{
    return {QString::fromLatin1(restorerErrorDomain), code, description, filled(format, arguments) + detail, format,
            arguments};
}

PackageError invalidPackage()
{
    return formatted(0, QStringLiteral("The provided backup bundle is invalid."),
                     QStringLiteral("The provided backup bundle does not seem to be a Pelmora Backup package!"), {});
}

PackageError badFile(const QString &name, const QString &type, const QString &why)
{
    return formatted(259, QStringLiteral("The provided backup bundle is invalid or corrupted."),
                     QStringLiteral("A required file can't be found:%1 type:%2"), {name, type},
                     why.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(why));
}

QString sqliteProblem(const QString &path)
{
    sqlite3 *db = nullptr;
    const QByteArray name = QFile::encodeName(path);
    if (sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        const QString why = QString::fromUtf8(db ? sqlite3_errmsg(db) : "cannot open");
        sqlite3_close(db);
        return why;
    }
    sqlite3_stmt *statement = nullptr;
    QString why;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &statement, nullptr) != SQLITE_OK) {
        why = QString::fromUtf8(sqlite3_errmsg(db));
    } else {
        // One row "ok" when the store is sound, else one row per problem.
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const QString row = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
            if (row != QLatin1String("ok") && why.isEmpty())
                why = row;
        }
        if (why.isEmpty() && sqlite3_errcode(db) != SQLITE_DONE && sqlite3_errcode(db) != SQLITE_OK)
            why = QString::fromUtf8(sqlite3_errmsg(db));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return why;
}

} // namespace

PackageError PackageError::localized(const std::function<QString(const QString &)> &lookup) const
{
    PackageError shown = *this;
    if (!description.isEmpty())
        shown.description = lookup(description);
    if (!reasonFormat.isEmpty()) {
        const QString english = filled(reasonFormat, reasonArguments);
        const QString detail = failureReason.startsWith(english) ? failureReason.mid(english.size()) : QString();
        shown.failureReason = filled(lookup(reasonFormat), reasonArguments) + detail;
    }
    return shown;
}

double formatVersionNumber(const QString &text)
{
    // The number the text starts with, as packages have always been read:
    // "1.3.2" is 1.3 and a text without a number is 0.
    static const QRegularExpression leading(
        QStringLiteral("^\\s*[+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?"));
    const QRegularExpressionMatch match = leading.match(text);
    return match.hasMatch() ? match.captured().trimmed().toDouble() : 0.0;
}

PackageEntry contactsEntry()
{
    return PackageEntry{QStringLiteral("ab"), QStringLiteral("abbu"), QStringLiteral("AddressBook/AddressBook.sqlite"),
                        true, QStringLiteral("Restoring your contacts..."),
                        QStringLiteral("Pelmora Restorer: failed to restore the contacts! (%1)")};
}

const QList<PackageEntry> &storeEntries()
{
    static const QList<PackageEntry> entries = makeStoreEntries();
    return entries;
}

bool looksLikePackage(const QString &path)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    return info.isDir() && !info.isSymLink()
        && (suffix == QLatin1String("plmbackup") || suffix == QLatin1String("nv4backup"));
}

QString fileProblem(const QString &path, const QString &type)
{
    const QFileInfo info(path);
    if (info.isSymLink())
        return QStringLiteral("a link, not a file");
    if (!info.exists())
        return QStringLiteral("missing");
    if (!info.isFile())
        return QStringLiteral("not a regular file");
    if (type == QLatin1String("plist")) {
        QString error;
        if (!PropertyList::readFile(path, &error).isValid())
            return error.isEmpty() ? QStringLiteral("not a property list") : error;
    } else if (type == QLatin1String("coredata") || type == QLatin1String("abbu")) {
        return sqliteProblem(path);
    }
    return {};
}

PackageError validatePackage(const QString &packagePath)
{
    const QString infoPath = QDir(packagePath).filePath(QStringLiteral("Info.plist"));
    const QFileInfo info(infoPath);
    if (!looksLikePackage(packagePath) || info.isSymLink() || !info.isFile())
        return invalidPackage();
    const QVariant plist = PropertyList::readFile(infoPath);
    const QVariantMap dictionary = plist.toMap();
    if (plist.typeId() != QMetaType::QVariantMap || !dictionary.contains(QStringLiteral("CFBundleVersion"))
        || dictionary.value(QStringLiteral("RequiredFiles")).typeId() != QMetaType::QVariantMap)
        return invalidPackage();

    const QString versionText = dictionary.value(QStringLiteral("CFBundleVersion")).toString().trimmed();
    if (formatVersionNumber(versionText) > newestFormatVersion + 1e-9) {
        return formatted(1, QStringLiteral("The provided backup was made by a newer version of Pelmora."),
                         QStringLiteral("Backup format %1 can't be restored: this restorer reads formats up to %2."),
                         {versionText, QString::number(newestFormatVersion)});
    }

    // Required files first, in a stable order, then the known entries present.
    const QVariantMap required = dictionary.value(QStringLiteral("RequiredFiles")).toMap();
    QList<std::pair<QString, QString>> files;
    for (auto it = required.cbegin(); it != required.cend(); ++it)
        files.append({it.key(), it.value().toString()});
    QList<PackageEntry> known = storeEntries();
    known.prepend(contactsEntry());
    for (const PackageEntry &e : known) {
        const std::pair<QString, QString> file{e.name, e.type};
        if (!files.contains(file) && QFileInfo(QDir(packagePath).filePath(e.fileName())).exists())
            files.append(file);
    }
    for (const auto &[name, type] : files) {
        const QString path = paths::pathInside(packagePath, type.isEmpty() ? name : name + QLatin1Char('.') + type);
        if (path.isEmpty() || name.contains(QLatin1Char('/')) || type.contains(QLatin1Char('/')))
            return badFile(name, type, QStringLiteral("not a plain file name"));
        const QString problem = fileProblem(path, type);
        if (problem == QLatin1String("missing"))
            return badFile(name, type, {});
        if (!problem.isEmpty())
            return badFile(name, type, problem);
    }
    return {};
}

QString copyStoreFile(const QString &from, const QString &to)
{
    // What is there already is never replaced (nor removed after a failure).
    if (QFileInfo::exists(to) || QFileInfo(to).isSymLink())
        return QStringLiteral("the destination exists");
    // Opened for writing when allowed, so a store in WAL mode can be read
    // whatever state its log files are in; VACUUM INTO changes nothing in it.
    sqlite3 *db = nullptr;
    const QByteArray source = QFile::encodeName(from);
    if (sqlite3_open_v2(source.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        db = nullptr;
        if (sqlite3_open_v2(source.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            const QString why = QString::fromUtf8(db ? sqlite3_errmsg(db) : "cannot open");
            sqlite3_close(db);
            return why;
        }
    }
    // A writer of another process may hold the lock for a moment.
    sqlite3_busy_timeout(db, 10000);
    sqlite3_stmt *statement = nullptr;
    QString why;
    if (sqlite3_prepare_v2(db, "VACUUM INTO ?1", -1, &statement, nullptr) != SQLITE_OK) {
        why = QString::fromUtf8(sqlite3_errmsg(db));
    } else {
        const QByteArray target = to.toUtf8();
        sqlite3_bind_text(statement, 1, target.constData(), int(target.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(statement) != SQLITE_DONE)
            why = QString::fromUtf8(sqlite3_errmsg(db));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    if (!why.isEmpty())
        QFile::remove(to);
    return why;
}

} // namespace platform::backup
