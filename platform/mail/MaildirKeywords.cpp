#include "platform/mail/MaildirKeywords.h"

#include "platform/mail/MailShared_p.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

#include <unistd.h>

namespace platform {

namespace {

const QLatin1String TableName("dovecot-keywords");

QString mailboxOf(const QString &messagePath)
{
    // <mailbox>/cur/<file> or <mailbox>/new/<file>
    return QFileInfo(QFileInfo(messagePath).absolutePath()).absolutePath();
}

QString lettersOf(const QString &fileName)
{
    const qsizetype info = fileName.lastIndexOf(MaildirInfoSeparator);
    return info < 0 ? QString() : fileName.mid(info + MaildirInfoSeparator.size());
}

bool writeTable(const QString &mailboxPath, const QStringList &table, QString *error)
{
    QSaveFile file(QDir(mailboxPath).filePath(TableName));
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    for (int i = 0; i < table.size(); ++i) {
        if (!table.at(i).isEmpty())
            file.write(QByteArray::number(i) + ' ' + table.at(i).toUtf8() + '\n');
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace

QStringList MaildirKeywords::keywordTable(const QString &mailboxPath)
{
    QStringList table;
    QFile file(QDir(mailboxPath).filePath(TableName));
    if (!file.open(QIODevice::ReadOnly))
        return table;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine(4096)).trimmed();
        const qsizetype space = line.indexOf(QLatin1Char(' '));
        bool ok = false;
        const int index = line.left(space).toInt(&ok);
        if (space < 0 || !ok || index < 0 || index >= MaximumKeywords)
            continue;
        while (table.size() <= index)
            table.append(QString());
        table[index] = line.mid(space + 1);
    }
    return table;
}

QStringList MaildirKeywords::keywordsOfFile(const QString &messagePath)
{
    const QStringList table = keywordTable(mailboxOf(messagePath));
    QStringList out;
    for (const QChar c : lettersOf(QFileInfo(messagePath).fileName())) {
        const int index = c.unicode() - u'a';
        if (index >= 0 && index < table.size() && !table.at(index).isEmpty())
            out.append(table.at(index));
    }
    return out;
}

QString MaildirKeywords::replaceKeyword(const QString &messagePath, const QString &prefix, const QString &keyword,
                                        QString *error)
{
    QString ignored;
    QString &why = error ? *error : ignored;
    const QFileInfo info(messagePath);
    if (!info.isFile() || info.isSymLink()) {
        why = QStringLiteral("%1 is not a message file").arg(messagePath);
        return {};
    }
    if (!keyword.isEmpty() && (!keyword.startsWith(prefix) || keyword.contains(QLatin1Char(' '))
                               || keyword.contains(QLatin1Char('\n')))) {
        why = QStringLiteral("%1 is not a keyword of %2").arg(keyword, prefix);
        return {};
    }
    const QString mailbox = mailboxOf(messagePath);
    QStringList table = keywordTable(mailbox);
    int wanted = -1;
    if (!keyword.isEmpty()) {
        wanted = int(table.indexOf(keyword));
        if (wanted < 0) {
            wanted = int(table.indexOf(QString()));
            if (wanted < 0) {
                if (table.size() >= MaximumKeywords) {
                    why = QStringLiteral("the mailbox %1 has no room for another keyword").arg(mailbox);
                    return {};
                }
                wanted = int(table.size());
                table.append(QString());
            }
            table[wanted] = keyword;
            if (!writeTable(mailbox, table, &why))
                return {};
        }
    }

    const QString name = info.fileName();
    const qsizetype separator = name.lastIndexOf(MaildirInfoSeparator);
    QString letters;
    for (const QChar c : lettersOf(name)) {
        const int index = c.unicode() - u'a';
        const bool ours = index >= 0 && index < table.size() && table.at(index).startsWith(prefix);
        if (!ours)
            letters += c;
    }
    if (wanted >= 0)
        letters += QChar(u'a' + wanted);
    std::sort(letters.begin(), letters.end());
    const QString base = separator < 0 ? name : name.left(separator);
    const QString newPath = info.absoluteDir().filePath(base + MaildirInfoSeparator + letters);
    if (newPath == info.absoluteFilePath())
        return newPath;
    // A hard link then an unlink never replaces a file of that name.
    const QByteArray from = QFile::encodeName(info.absoluteFilePath());
    const QByteArray to = QFile::encodeName(newPath);
    if (::link(from.constData(), to.constData()) != 0) {
        why = QStringLiteral("can't rename %1").arg(name);
        return {};
    }
    ::unlink(from.constData());
    return newPath;
}

} // namespace platform
