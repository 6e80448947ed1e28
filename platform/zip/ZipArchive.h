#pragma once

// Reading and rewriting members of zip packages (OpenDocument and Office
// Open XML documents) in-process, through libzip. Archives are data from
// outside: members are read by name only (no path is ever taken from inside
// an archive), and their sizes and numbers are bounded.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform::zip {

struct Limits
{
    qint64 maximumMemberSize = 64 * 1024 * 1024;
    qint64 maximumEntryCount = 10000;
};

// The names of the archive's members, in archive order; nothing when it
// cannot be opened or has too many members.
std::optional<QStringList> memberNames(const QString &archive, QString *error = nullptr, const Limits &limits = {});

// One member's bytes; nothing when it is absent, too large or unreadable.
std::optional<QByteArray> readMember(const QString &archive, const QString &name, QString *error = nullptr,
                                     const Limits &limits = {});

// Replaces (or adds) members of an existing archive in place, compressed;
// every other member keeps its bytes, its place and its compression (a
// stored "mimetype" first stays first and stored).
bool replaceMembers(const QString &archive, const QList<std::pair<QString, QByteArray>> &members,
                    QString *error = nullptr);

// The same two on an archive held in memory, for a template read once and
// made into documents: one member's bytes, and a copy of the whole archive
// with those members replaced (or added) as replaceMembers would leave it.
std::optional<QByteArray> readMemberFromData(const QByteArray &archive, const QString &name, QString *error = nullptr,
                                             const Limits &limits = {});
std::optional<QByteArray> replaceMembersInData(const QByteArray &archive,
                                               const QList<std::pair<QString, QByteArray>> &members,
                                               QString *error = nullptr);

// Writes a new archive with the members in order, compressed but for a
// "mimetype" member, which is stored (put it first for OpenDocument). Never
// replaces an existing file: false when one is there.
bool createArchive(const QString &archive, const QList<std::pair<QString, QByteArray>> &members,
                   QString *error = nullptr);

} // namespace platform::zip
