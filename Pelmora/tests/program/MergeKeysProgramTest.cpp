// The merge-keys panel in the assembled program: a double-clicked key lands
// in the text the user was working in, whichever window that is, and the
// template browser gives the panel its task and event sections.

#include "ProgramFixture.h"

#include <QRegularExpression>

namespace programtest {
namespace {

class MergeKeysProgram : public ProgramFixture
{
protected:
    // The program's own message window chosen, the program started.
    void startWithMessageWindows()
    {
        setStoredDefault(QStringLiteral("MailActionIndex"), 1);
        skipAssistant();
        ASSERT_TRUE(startAndDismissQuestions());
    }

    bool panelShown()
    {
        return waitUntil([this] { return windowTitles().contains(kPanel); }, 10000);
    }

    // Double-clicks the key's row in the panel.
    bool doubleClickKey(const QString &key)
    {
        const QRect row = rowRect(kKeys, key);
        if (!row.isValid())
            return false;
        doubleClick(kKeys, row.center());
        return true;
    }

    const QString kPanel = QStringLiteral("Merge Keys");
    const QString kEditor = QStringLiteral("com.norvale.WMEKEmailEdition");
    const Locator kKeys{.window = kPanel, .cls = QStringLiteral("QTableView")};
    const Locator kSearch{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("QLineEdit"),
                          .name = QStringLiteral("SearchModuleToolbarItem")};
    const Locator kSubject{.window = kEditor, .name = QStringLiteral("subjectTextField")};
};

// With a message and the main window both open, each double-click types its
// key into the window worked in last: first the message's subject, then
// the main window's search field; the other text is left alone.
TEST_F(MergeKeysProgram, ADoubleClickedKeyGoesToTheWindowWorkedIn)
{
    ASSERT_NO_FATAL_FAILURE(startWithMessageWindows());
    ASSERT_TRUE(menu(QStringLiteral("File > New > New Message")));
    syncPast(1000);
    ASSERT_TRUE(waitUntil(
        [this] {
            for (const QJsonValue &window : windows())
                if (window.toObject().value(QLatin1String("name")).toString() == kEditor)
                    return true;
            return false;
        },
        10000));

    // The message's own template, where its subject is written.
    click({.window = kEditor, .cls = QStringLiteral("WMEKHasTemplateButton")});
    sync();
    focus(kSubject);
    type(QStringLiteral("Hello "));
    ASSERT_TRUE(menu(QStringLiteral("Contacts > Merge Keys…")));
    ASSERT_TRUE(panelShown());
    ASSERT_TRUE(doubleClickKey(QStringLiteral("${contact.firstname}")));
    EXPECT_EQ(text(kSubject), QStringLiteral("Hello ${contact.firstname}"));
    EXPECT_FALSE(text(kSearch).contains(QLatin1Char('$')));

    focus(kSearch);
    ASSERT_TRUE(menu(QStringLiteral("Contacts > Merge Keys…")));
    ASSERT_TRUE(panelShown());
    ASSERT_TRUE(doubleClickKey(QStringLiteral("${date.long}")));
    EXPECT_EQ(text(kSearch), QStringLiteral("${date.long}"));
    EXPECT_EQ(text(kSubject), QStringLiteral("Hello ${contact.firstname}"));
}

// Once the template browser is set up the panel has a "Task" and an
// "Event" section after its own four; each shows only its own kind's keys.
TEST_F(MergeKeysProgram, TheTemplateBrowserAddsTaskAndEventSections)
{
    ASSERT_NO_FATAL_FAILURE(startWithMessageWindows());
    ASSERT_TRUE(menu(QStringLiteral("Window > Email Templates")));
    sync();
    ASSERT_TRUE(menu(QStringLiteral("Contacts > Merge Keys…")));
    ASSERT_TRUE(panelShown());

    const struct
    {
        QString section, prefix, key;
    } cases[] = {
        {QStringLiteral("Task"), QStringLiteral("${task."), QStringLiteral("${task.title}")},
        {QStringLiteral("Event"), QStringLiteral("${event."), QStringLiteral("${event.title}")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.section.toStdString());
        click({.window = kPanel, .cls = QStringLiteral("QToolButton"), .text = c.section});
        const QStringList shown = rows(kKeys);
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_TRUE(shown.contains(c.key)) << shown.join(QLatin1Char('|')).toStdString();
        const QStringList others = shown.filter(QRegularExpression(
            QStringLiteral("^(?!%1)").arg(QRegularExpression::escape(c.prefix))));
        EXPECT_TRUE(others.isEmpty()) << others.join(QLatin1Char('|')).toStdString();
    }
}

// The template editor's Merge Keys… button opens the shared panel.
TEST_F(MergeKeysProgram, TheTemplateEditorOpensThePanel)
{
    ASSERT_NO_FATAL_FAILURE(startWithMessageWindows());
    ASSERT_TRUE(menu(QStringLiteral("Window > Email Templates")));
    sync();
    ASSERT_FALSE(windowTitles().contains(kPanel));
    const Locator button{.name = QStringLiteral("mergeKeysButton")};
    if (value(button).value(QLatin1String("disabled")).toBool())
        ASSERT_TRUE(selectRow(0));
    sync();
    click(button);
    EXPECT_TRUE(panelShown()) << windowTitles().join(QLatin1Char('|')).toStdString();
}

// The panel as the user narrows and uses it from the Contacts menu: a
// section and a search text (matched with its case) narrow the list and its
// header count, clearing both shows every key again; the strip under the
// list tells what the last selected key works with; Edit > Copy puts the
// selected keys on the clipboard, one a line, in the list's order.
TEST_F(MergeKeysProgram, SectionsSearchWarningAndCopyFromThePanel)
{
    ASSERT_NO_FATAL_FAILURE(startWithMessageWindows());
    ASSERT_TRUE(menu(QStringLiteral("Contacts > Merge Keys…")));
    ASSERT_TRUE(panelShown());
    const Locator search{.window = kPanel, .cls = QStringLiteral("QLineEdit")};
    const Locator warning{.window = kPanel, .cls = QStringLiteral("WABMergeWarningView")};
    const auto header = [this] {
        const QList<TableColumn> columns = tableColumns(kKeys);
        return columns.isEmpty() ? QString() : columns.front().title;
    };
    const auto warningText = [this, &warning] {
        return value(warning).value(QLatin1String("texts")).toArray().toVariantList().value(0).toString();
    };
    const auto section = [this](const QString &label) {
        click({.window = kPanel, .cls = QStringLiteral("QToolButton"), .text = label});
        sync();
    };

    const QStringList all = rows(kKeys);
    ASSERT_GT(all.size(), 20);
    EXPECT_EQ(header(), QStringLiteral("List of merge keys (%1)").arg(all.size()));
    EXPECT_EQ(warningText(), QStringLiteral("No Selected Key"));

    section(QStringLiteral("Date"));
    const QStringList dates = rows(kKeys);
    EXPECT_TRUE(dates.contains(QStringLiteral("${date.long}")) && dates.contains(QStringLiteral("${time.short}")))
        << dates.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(dates.filter(QRegularExpression(QStringLiteral("^(?!\\$\\{date\\.|\\$\\{time\\.)"))).isEmpty())
        << dates.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(header(), QStringLiteral("List of merge keys (%1)").arg(dates.size()));

    focus(search);
    type(QStringLiteral("long"), search);
    sync();
    const QStringList longDates = rows(kKeys);
    EXPECT_TRUE(longDates.contains(QStringLiteral("${date.long}")) && longDates.contains(QStringLiteral("${time.long}")));
    EXPECT_FALSE(longDates.contains(QStringLiteral("${date.short}")));
    EXPECT_LT(longDates.size(), dates.size());
    EXPECT_EQ(header(), QStringLiteral("List of merge keys (%1)").arg(longDates.size()));
    key(QStringLiteral("Ctrl+A"), search);
    type(QStringLiteral("LONG"), search);
    sync();
    EXPECT_FALSE(rows(kKeys).contains(QStringLiteral("${date.long}")));

    key(QStringLiteral("Ctrl+A"), search);
    key(QStringLiteral("Backspace"), search);
    section(QStringLiteral("All"));
    EXPECT_EQ(rows(kKeys), all);
    EXPECT_EQ(header(), QStringLiteral("List of merge keys (%1)").arg(all.size()));

    const struct
    {
        QString key, warning;
    } warnings[] = {
        {QStringLiteral("${contact.firstname}"), QStringLiteral("Works with Documents, Prints, Emailing and Invitations.")},
        {QStringLiteral("${contact.email.label[LABEL]}"),
         QStringLiteral("Not working with Emailing (One email for all recipients).")},
    };
    for (const auto &c : warnings) {
        SCOPED_TRACE(c.key.toStdString());
        focus(search);
        type(c.key, search);
        sync();
        ASSERT_TRUE(select(c.key, kKeys));
        EXPECT_EQ(warningText(), c.warning);
        key(QStringLiteral("Ctrl+A"), search);
        key(QStringLiteral("Backspace"), search);
        sync();
    }

    section(QStringLiteral("Date"));
    ASSERT_TRUE(select(QStringLiteral("${time.short}"), kKeys));
    click(kKeys, rowRect(kKeys, QStringLiteral("${date.long}")).center(), QStringLiteral("ctrl"));
    ASSERT_TRUE(menu(QStringLiteral("Edit > Copy")));
    const int longAt = dates.indexOf(QStringLiteral("${date.long}"));
    const int shortAt = dates.indexOf(QStringLiteral("${time.short}"));
    const QString expected = longAt < shortAt ? QStringLiteral("${date.long}\n${time.short}\n")
                                              : QStringLiteral("${time.short}\n${date.long}\n");
    EXPECT_TRUE(eventually([&] { return state().value(QLatin1String("clipboardText")).toString().contains(expected); }))
        << state().value(QLatin1String("clipboardText")).toString().toStdString();
}

} // namespace
} // namespace programtest
