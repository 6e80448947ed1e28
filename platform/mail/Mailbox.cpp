#include "platform/mail/Mailbox.h"

#include "platform/mail/MaildirDirectory.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

Mailbox::Mailbox(const QString &accountPath, const QString &relativePath, Layout layout)
    : m_accountPath(QDir::cleanPath(accountPath)), m_relativePath(relativePath), m_layout(layout)
{
}

QString Mailbox::fullPath() const
{
    if (!isValid())
        return {};
    return m_relativePath.isEmpty() ? m_accountPath : m_accountPath + QLatin1Char('/') + m_relativePath;
}

QString Mailbox::name() const
{
    if (!isValid())
        return {};
    switch (m_layout) {
    case Layout::Root:
        return QStringLiteral("INBOX");
    case Layout::MaildirPlusPlus:
        return m_relativePath.section(QLatin1Char('.'), -1);
    case Layout::Nested:
        return m_relativePath.section(QLatin1Char('/'), -1);
    }
    return {};
}

QString Mailbox::displayName() const
{
    if (!isValid())
        return {};
    switch (m_layout) {
    case Layout::Root:
        return QStringLiteral("Inbox");
    case Layout::MaildirPlusPlus:
        return m_relativePath.mid(1).replace(QLatin1Char('.'), QLatin1Char('/'));
    case Layout::Nested:
        return m_relativePath;
    }
    return {};
}

Mailbox::Role Mailbox::role() const
{
    if (!isValid())
        return Role::Other;
    if (m_layout == Layout::Root)
        return Role::Inbox;
    const QString n = name().toLower();
    static const struct
    {
        const char *name;
        Role role;
    } names[] = {
        {"inbox", Role::Inbox},          {"sent", Role::Sent},
        {"sent messages", Role::Sent},   {"sent items", Role::Sent},
        {"sent mail", Role::Sent},       {"drafts", Role::Drafts},
        {"draft", Role::Drafts},         {"junk", Role::Junk},
        {"spam", Role::Junk},            {"junk e-mail", Role::Junk},
        {"junk email", Role::Junk},      {"trash", Role::Trash},
        {"deleted messages", Role::Trash}, {"deleted items", Role::Trash},
        {"bin", Role::Trash},            {"outbox", Role::Outbox},
        {"queue", Role::Outbox},
    };
    for (const auto &entry : names) {
        if (n == QLatin1String(entry.name))
            return entry.role;
    }
    return Role::Other;
}

QList<MessageFile> Mailbox::messageFiles() const
{
    QList<MessageFile> files;
    if (!isValid())
        return files;
    const QString base = fullPath();
    for (const char *sub : {"cur", "new"}) {
        const QString folder = base + QLatin1Char('/') + QLatin1String(sub);
        const bool isNew = sub[1] == 'e';
        for (const QString &name : MaildirDirectory::regularFileNames(folder)) {
            if (!MessageFile::isMessageFileName(name))
                continue;
            MessageFile file;
            file.path = folder + QLatin1Char('/') + name;
            file.mailboxPath = base;
            file.uniqueId = MessageFile::uniqueIdForFileName(name);
            file.flags = MessageFile::flagsForFileName(name);
            file.isNew = isNew;
            files.append(std::move(file));
        }
    }
    return files;
}

bool Mailbox::isMaildir(const QString &folder)
{
    return MaildirDirectory::isDirectory(folder + QLatin1String("/cur"))
        && MaildirDirectory::isDirectory(folder + QLatin1String("/new"));
}

} // namespace platform
