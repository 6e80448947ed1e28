#include "LoginItems.h"

#include "DesktopEntry.h"
#include "PathComponents.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <vector>

namespace {

const QString kHideKey = QStringLiteral("X-Pelmora-Hide");

struct LoginItem {
    QString fileName;
    std::optional<QString> path; // none when the entry names no program to open
    std::optional<bool> hide;
};

std::optional<QString> autostartFolder(int user)
{
    switch (user) {
    case kLoginItemsCurrentUser:
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
            + QStringLiteral("/autostart");
    case kLoginItemsAnyUser: {
        QString dirs = qEnvironmentVariable("XDG_CONFIG_DIRS");
        QString first = dirs.split(u':', Qt::SkipEmptyParts).value(0);
        if (first.isEmpty())
            first = QStringLiteral("/etc/xdg");
        return first + QStringLiteral("/autostart");
    }
    default:
        return std::nullopt;
    }
}

std::optional<bool> parseBoolean(const QString &text)
{
    if (text == u"true")
        return true;
    if (text == u"false")
        return false;
    return std::nullopt;
}

std::vector<LoginItem> readItems(const QString &folder)
{
    std::vector<LoginItem> items;
    const QStringList names = QDir(folder).entryList({QStringLiteral("*.desktop")},
                                                     QDir::Files | QDir::Readable, QDir::Name);
    for (const QString &name : names) {
        QFile file(folder + u'/' + name);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const auto entry = DesktopEntry::parse(file.read(1 << 20));
        if (!entry || entry->value(QStringLiteral("Hidden")) == u"true")
            continue;
        LoginItem item;
        item.fileName = name;
        if (const auto arguments = DesktopEntry::splitExec(entry->value(QStringLiteral("Exec")));
            arguments && !arguments->value(0).isEmpty())
            item.path = arguments->value(0);
        if (entry->contains(kHideKey))
            item.hide = parseBoolean(entry->value(kHideKey));
        items.push_back(std::move(item));
    }
    return items;
}

// A file name for the item's entry: its name with anything but letters,
// digits, "-", "_" and "." replaced, never hidden, and not yet taken.
QString freeFileName(const QString &folder, const QString &name)
{
    QString base;
    for (const QChar c : name)
        base += (c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u'.') ? c : QChar(u'_');
    while (base.startsWith(u'.'))
        base.remove(0, 1);
    if (base.isEmpty())
        base = QStringLiteral("login-item");
    QString candidate = base + QStringLiteral(".desktop");
    for (int n = 2; QFileInfo::exists(folder + u'/' + candidate); ++n)
        candidate = QStringLiteral("%1-%2.desktop").arg(base).arg(n);
    return candidate;
}

bool hasControlCharacters(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

} // namespace

long GetCountOfLoginItems(int user)
{
    const auto folder = autostartFolder(user);
    return folder ? long(readItems(*folder).size()) : 0;
}

std::optional<QString> ReturnLoginItemPropertyAtIndex(int user, int property, long index)
{
    const auto folder = autostartFolder(user);
    if (!folder || index < 0)
        return std::nullopt;
    const auto items = readItems(*folder);
    if (index >= long(items.size()))
        return std::nullopt;
    const LoginItem &item = items[size_t(index)];
    switch (property) {
    case kLoginItemFullPath:
        return item.path;
    case kLoginItemName:
        if (!item.path)
            return std::nullopt;
        return lastPathComponent(*item.path);
    case kLoginItemHideInfo:
        if (!item.hide)
            return std::nullopt;
        return *item.hide ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return std::nullopt;
    }
}

bool AddLoginItemWithPropertiesToUser(int user, const QString &path, bool hide, const QStringList &arguments)
{
    const auto folder = autostartFolder(user);
    // A control character cannot be carried through an Exec line safely.
    if (!folder || path.isEmpty() || hasControlCharacters(path)
        || std::any_of(arguments.cbegin(), arguments.cend(), hasControlCharacters))
        return false;
    if (!QDir().mkpath(*folder))
        return false;
    const QString name = lastPathComponent(path);
    DesktopEntry entry;
    entry.setValue(QStringLiteral("Type"), QStringLiteral("Application"));
    entry.setValue(QStringLiteral("Name"), name.isEmpty() ? path : name);
    QStringList exec{DesktopEntry::quoteExecArgument(path)};
    for (const QString &argument : arguments)
        exec.append(DesktopEntry::quoteExecArgument(argument));
    entry.setValue(QStringLiteral("Exec"), exec.join(u' '));
    entry.setValue(kHideKey, hide ? QStringLiteral("true") : QStringLiteral("false"));

    QSaveFile file(*folder + u'/' + freeFileName(*folder, name));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(entry.toText());
    return file.commit();
}

bool RemoveLoginItemAtIndex(int user, long index)
{
    const auto folder = autostartFolder(user);
    if (!folder || index < 0)
        return false;
    const auto items = readItems(*folder);
    if (index >= long(items.size()))
        return false;
    return QFile::remove(*folder + u'/' + items[size_t(index)].fileName);
}

int PrintOutLoginItemAtIndex(int user, long index, FILE *out)
{
    static const struct {
        const char *format;
        int property;
    } lines[] = {
        {"\tFull path to App: %s\n", kLoginItemFullPath},
        {"\tHide Info:        %s\n", kLoginItemHideInfo},
        {"\tExecutable Name:  %s\n", kLoginItemName},
    };
    if (index >= GetCountOfLoginItems(user))
        return 0;
    for (const auto &line : lines) {
        const auto value = ReturnLoginItemPropertyAtIndex(user, line.property, index);
        if (!value)
            return 0;
        std::fprintf(out, line.format, value->toUtf8().constData());
    }
    return 1;
}

int PrintOutAllLoginItems(int user, FILE *out)
{
    if (!autostartFolder(user))
        return 0;
    const long count = GetCountOfLoginItems(user);
    if (count == 0)
        std::fprintf(out, "LoginItems are Empty (i.e. there are no LoginItems)");
    for (long index = 0; index < count; ++index) {
        std::fprintf(out, "LoginItem Index %ld:\n", index);
        if (!PrintOutLoginItemAtIndex(user, index, out))
            return 0;
    }
    return 1;
}

int PrintNumberOfLoginItems(int user, FILE *out)
{
    if (!autostartFolder(user))
        return 0;
    std::fprintf(out, "The number of LoginItems is: %ld", GetCountOfLoginItems(user));
    return 1;
}
