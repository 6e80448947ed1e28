#pragma once

// Builds Maildir trees in a temporary folder for the mail-store tests.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

QT_BEGIN_NAMESPACE
// Readable values in the failure messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

class MaildirFixture
{
public:
    MaildirFixture() { EXPECT_TRUE(m_dir.isValid()); }

    QString path(const QString &relative = {}) const
    {
        return relative.isEmpty() ? m_dir.path() : m_dir.path() + QLatin1Char('/') + relative;
    }

    // Makes relative/{cur,new,tmp} and answers its full path.
    QString makeMaildir(const QString &relative) const
    {
        const QString folder = relative.isEmpty() ? path() : path(relative);
        for (const char *sub : {"cur", "new", "tmp"})
            EXPECT_TRUE(QDir().mkpath(folder + QLatin1Char('/') + QLatin1String(sub)));
        return folder;
    }

    // Writes bytes to relative (folders made as needed) and answers its full path.
    QString write(const QString &relative, const QByteArray &bytes) const
    {
        const QString file = path(relative);
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(file);
        f.write(bytes);
        return file;
    }

    // Delivers as a mail client does: write into tmp/, then rename into new/.
    QString deliver(const QString &maildir, const QString &name, const QByteArray &bytes) const
    {
        const QString tmp = write(maildir + QLatin1String("/tmp/") + name, bytes);
        const QString target = path(maildir + QLatin1String("/new/") + name);
        EXPECT_TRUE(QFile::rename(tmp, target));
        return target;
    }

    static QByteArray simpleMessage(const QByteArray &subject = "Hello")
    {
        return "From: Alice Martin <alice@example.org>\r\n"
               "To: bob@example.com\r\n"
               "Subject: " + subject + "\r\n"
               "Date: Tue, 03 Mar 2026 10:15:00 +0100\r\n"
               "Message-ID: <m1@example.org>\r\n"
               "\r\n"
               "Body text.\r\n";
    }

private:
    QTemporaryDir m_dir;
};
