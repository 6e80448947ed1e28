#include "WCLKReminderOpening.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(ReminderOpeningTest, OnlyDocumentsAndWebOrMailLinksOpen)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto make = [&](const QString &name, bool executable) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        file.close();
        if (executable)
            file.setPermissions(file.permissions() | QFile::ExeOwner);
        return file.fileName();
    };
    const QString document = make("report.pdf", false);
    const QString program = make("run.sh", true);
    const QString launcher = make("app.desktop", false);

    struct Case
    {
        QString entry;
        QString expected; // empty: refused
    };
    const Case cases[] = {
        {document, QUrl::fromLocalFile(document).toString()},
        {program, {}},
        {launcher, {}},
        {dir.filePath("missing.pdf"), {}},
        {dir.path(), {}},
        {"report.pdf", {}}, // relative: depends on the working folder
        {"https://example.org/a?b=1", "https://example.org/a?b=1"},
        {"HTTP://example.org/", "http://example.org/"},
        {"mailto:ann@example.org", "mailto:ann@example.org"},
        {"file:///bin/sh", {}},
        {"smb://server/share", {}},
        {"message://%3c1@example.org%3e", {}},
        {"javascript://alert(1)", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WCLKReminderOpening::openableUrl(c.entry).toString(), c.expected) << c.entry.toStdString();
    EXPECT_FALSE(WCLKReminderOpening::open(program));
}
