// Mail through the assembled program as a person sends it: contacts
// imported, a template written in the template manager with merge keys, the
// contacts chosen in the list and the template from File > Send Mail, a file
// attached, and the mass mailing sent through a real SMTP server with
// STARTTLS on this machine. What arrived is read back message by message.

#include "ProgramFixture.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/testmain/EventuallyChecks.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/testmain/TestPaths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

namespace programtest {
namespace {

// The Python of this machine that has aiosmtpd, or nothing.
QString pythonWithAiosmtpd()
{
    for (const QString &candidate : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
        QProcess probe;
        probe.start(candidate, {QStringLiteral("-c"), QStringLiteral("import aiosmtpd")});
        if (probe.waitForFinished(20000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
            return candidate;
    }
    return {};
}

QByteArray resource(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Person
{
    QString first, last, organization, email;
};

const Person kPeople[] = {
    {QStringLiteral("Ada"), QStringLiteral("Lovelace"), QStringLiteral("Analytical Engines"), QStringLiteral("ada@example.org")},
    {QStringLiteral("Grace"), QStringLiteral("Hopper"), QStringLiteral("Navy"), QStringLiteral("grace@example.net")},
    {QStringLiteral("Alan"), QStringLiteral("Turing"), QStringLiteral("Bletchley Park"), QStringLiteral("alan@example.com")},
};

class MailJourney : public ProgramFixture
{
protected:
    void TearDown() override
    {
        if (m_sink.state() != QProcess::NotRunning) {
            m_sink.closeWriteChannel();
            if (!m_sink.waitForFinished(5000))
                m_sink.kill();
            m_sink.waitForFinished(2000);
        }
        ProgramFixture::TearDown();
    }

    // The SMTP server of smtp_sink.py on 127.0.0.1 with the test certificate;
    // with tlsRequired false it also takes mail without STARTTLS.
    void startSmtpServer(bool tlsRequired = true)
    {
        const QString python = pythonWithAiosmtpd();
        if (python.isEmpty())
            GTEST_SKIP() << "no Python with aiosmtpd (scripts/install-deps installs python3-aiosmtpd)";
        m_mailFolder = home() + QStringLiteral("/delivered");
        QDir().mkpath(m_mailFolder);
        const QString certificate = writeHomeFile(QStringLiteral("server.pem"), resource(QStringLiteral(":/templates-smtp/server.pem")));
        const QString key = writeHomeFile(QStringLiteral("server.key"), resource(QStringLiteral(":/templates-smtp/server.key")));
        m_sink.setProcessChannelMode(QProcess::SeparateChannels);
        QStringList arguments{testsupport::sourcePath(QStringLiteral("Pelmora/tests/program/smtp_sink.py")), certificate,
                              key, m_mailFolder};
        if (!tlsRequired)
            arguments << QStringLiteral("plain");
        m_sink.start(python, arguments);
        ASSERT_TRUE(m_sink.waitForStarted(10000));
        QByteArray line;
        QElapsedTimer timer;
        timer.start();
        while (!line.endsWith('\n') && timer.elapsed() < 30000 && m_sink.state() == QProcess::Running) {
            m_sink.waitForReadyRead(500);
            line += m_sink.readAllStandardOutput();
        }
        ASSERT_TRUE(line.startsWith("port ")) << line.toStdString() << m_sink.readAllStandardError().toStdString();
        m_port = line.mid(5).trimmed().toInt();
        ASSERT_GT(m_port, 0);
    }

    // Mail goes by SMTP with TLS through the test's server, from the
    // composition window (as set in Preferences > Mail).
    void setMailPreferences()
    {
        platform::UserDefaults defaults(QStringLiteral("com.norvale.Pelmora"), home() + QStringLiteral("/.config/Pelmora"));
        defaults.setInteger(1, QStringLiteral("MailSenderInteger"));
        defaults.setObject(QStringLiteral("127.0.0.1:%1").arg(m_port), QStringLiteral("ReminderSMTP"));
        defaults.setBool(true, QStringLiteral("NeedsSSLAuthentication"));
        defaults.setInteger(1, QStringLiteral("MailActionIndex"));
        ASSERT_TRUE(defaults.synchronize());
    }

    // The test's SMTP server started and chosen in the mail preferences (with
    // these stored defaults beside), then the program started past its first
    // start, trusting the server's certificate. Skips without the server.
    void startWithSmtpServer(const QVariantMap &defaults = {})
    {
        ASSERT_NO_FATAL_FAILURE(startSmtpServer());
        if (IsSkipped())
            return;
        ASSERT_NO_FATAL_FAILURE(setMailPreferences());
        for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
            setStoredDefault(it.key(), it.value());
        skipAssistant();
        ASSERT_TRUE(startAndDismissQuestions());
        trustCertificates(writeHomeFile(QStringLiteral("ca.pem"), resource(QStringLiteral(":/templates-smtp/ca.pem"))));
    }

    // In the message window shown: an address typed in each of the To, Cc
    // and Bcc fields, the subject and body written in the message's own
    // template, then the message shown as its recipients get it, with the
    // sender typed.
    void writeMessage(const QStringList &toCcBcc, const QString &subject, const QString &body)
    {
        for (int field = 0; field < toCcBcc.size(); ++field) {
            click({.window = kEditor, .cls = QStringLiteral("WMEKRecipientTokenField"), .index = field});
            type(toCcBcc.at(field) + QStringLiteral(", "));
        }
        click({.window = kEditor, .cls = QStringLiteral("WMEKHasTemplateButton")});
        sync();
        focus({.window = kEditor, .name = QStringLiteral("subjectTextField")});
        type(subject);
        click({.window = kEditor, .cls = QStringLiteral("WMEKBodyTextEdit")});
        type(body);
        click({.window = kEditor, .cls = QStringLiteral("WMEKHasTemplateButton")});
        sync();
        ASSERT_NO_FATAL_FAILURE(typeSender());
    }

    // Send in the message window, then what the program shows or does
    // (its alerts, its launches since) once there is any; empty when nothing
    // comes in time.
    QStringList afterSending(const std::function<QStringList()> &outcome)
    {
        click({.window = kEditor, .cls = QStringLiteral("QToolButton"), .text = QStringLiteral("Send")});
        QStringList seen;
        QElapsedTimer timer;
        timer.start();
        while (seen.isEmpty() && timer.elapsed() < 30000 * timeScale()) {
            sync();
            seen = outcome();
        }
        return seen;
    }
    QStringList alertsAfterSending() { return afterSending([this] { return alerts(); }); }

    // A reminder falling due to an address that is not on the user's own
    // card (an imported calendar chose it) asks before it goes: Send.
    void sendTheReminderTo(const QString &address)
    {
        const QString question = QStringLiteral("Send the reminder by email to %1?").arg(address);
        QElapsedTimer timer;
        timer.start();
        while (!alerts().join(QLatin1Char('|')).contains(question) && timer.elapsed() < 60000 * timeScale())
            sync();
        ASSERT_TRUE(alerts().join(QLatin1Char('|')).contains(question))
            << alerts().join(QLatin1Char('|')).toStdString() << programOutput().toStdString();
        EXPECT_FALSE(QFile::exists(m_mailFolder + QStringLiteral("/1.json"))) << "nothing goes before the answer";
        answer(QStringLiteral("Send"));
    }

    // A bridge account on the test's server (plain, no TLS), keeping its
    // sent copies in maildir, and no SMTP server of the program's own: mail
    // goes through the bridge.
    void useBridgeAccount(const QString &maildir)
    {
        setStoredDefault(QStringLiteral("NVMailBundleAccounts"),
                         QVariantList{QVariantMap{{QStringLiteral("address"), QStringLiteral("me@example.org")},
                                                  {QStringLiteral("host"), QStringLiteral("127.0.0.1")},
                                                  {QStringLiteral("port"), m_port},
                                                  {QStringLiteral("tls"), false},
                                                  {QStringLiteral("maildir"), maildir},
                                                  {QStringLiteral("default"), true}}});
        setStoredDefault(QStringLiteral("MailActionIndex"), 1);
    }

    // The test's server started (plain) for a bridge account keeping its
    // sent copies in maildir, then the program started past its first start.
    void startWithBridgeAccount(const QString &maildir)
    {
        ASSERT_NO_FATAL_FAILURE(startSmtpServer(false));
        if (IsSkipped())
            return;
        useBridgeAccount(maildir);
        skipAssistant();
        ASSERT_TRUE(startAndDismissQuestions());
    }

    // The files of the Sent folder's cur/ in maildir, once the bridge wrote any.
    QStringList sentCopies(const QString &maildir)
    {
        const QDir cur(maildir + QStringLiteral("/.Sent/cur"));
        QStringList files;
        QElapsedTimer timer;
        timer.start();
        while (files.isEmpty() && timer.elapsed() < 10000 * timeScale()) {
            sync();
            files = cur.entryList(QDir::Files);
        }
        return files;
    }

    // The message delivered reached everyone, and the headers of the first
    // message the server took name no blind copy.
    void expectEveryoneReachedAndNoBlindCopyShown(const QJsonObject &message, QStringList everyone, const QString &blind)
    {
        QStringList reached;
        for (const QJsonValue &address : message.value(QLatin1String("rcpt")).toArray())
            reached << address.toString();
        reached.sort();
        everyone.sort();
        EXPECT_EQ(reached, everyone);
        const QByteArray raw = resource(m_mailFolder + QStringLiteral("/1.eml"));
        const QByteArray headers = raw.left(raw.indexOf("\r\n\r\n"));
        EXPECT_FALSE(headers.contains(blind.toUtf8())) << headers.toStdString();
        EXPECT_FALSE(headers.toLower().contains("\nbcc:")) << headers.toStdString();
    }

    // A new message written in the message window to a To, a Cc and a Bcc
    // recipient (kBlindCopyFields) and sent: the message the server took,
    // having reached all three, its headers naming no blind copy; empty
    // when none came.
    QJsonObject sendWithABlindCopy(const QString &subject, const QString &body)
    {
        if (!menu(QStringLiteral("File > New > New Message")))
            return {};
        syncPast(1000);
        writeMessage(blindCopyFields(), subject, body);
        click({.window = kEditor, .cls = QStringLiteral("QToolButton"), .text = QStringLiteral("Send")});
        const QList<QJsonObject> messages = delivered(1);
        EXPECT_EQ(messages.size(), 1) << programOutput().toStdString() << alerts().join(QLatin1Char('|')).toStdString();
        if (messages.size() != 1)
            return {};
        expectEveryoneReachedAndNoBlindCopyShown(messages.first(), blindCopyFields(), blindCopyFields().last());
        return messages.first();
    }
    static QStringList blindCopyFields()
    {
        return {QStringLiteral("ada@example.org"), QStringLiteral("grace@example.net"), QStringLiteral("alan@example.com")};
    }

    // A sender address typed in the message window's From field.
    void typeSender()
    {
        focus({.window = kEditor, .cls = QStringLiteral("QComboBox"), .label = QStringLiteral("From:")});
        type(QStringLiteral("me@example.org"));
        sync();
    }

    // The summaries of the messages delivered, once count of them are there.
    QList<QJsonObject> delivered(int count)
    {
        QList<QJsonObject> messages;
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 30000 * timeScale()) {
            messages.clear();
            for (int n = 1; n <= count; ++n) {
                const QByteArray json = resource(QStringLiteral("%1/%2.json").arg(m_mailFolder).arg(n));
                if (!json.isEmpty())
                    messages << QJsonDocument::fromJson(json).object();
            }
            if (messages.size() == count)
                break;
            sync();
        }
        return messages;
    }

    // The leaf items of the menu bar below a path, with their full paths.
    QStringList itemsBelow(const QString &path)
    {
        QStringList found;
        const std::function<void(const QJsonArray &, const QString &)> walk = [&](const QJsonArray &items,
                                                                                   const QString &prefix) {
            for (const QJsonValue &value : items) {
                const QJsonObject item = value.toObject();
                const QString itemPath = prefix + item.value(QLatin1String("text")).toString();
                if (item.contains(QLatin1String("items")))
                    walk(item.value(QLatin1String("items")).toArray(), itemPath + QStringLiteral(" > "));
                else if (itemPath.startsWith(path))
                    found << itemPath;
            }
        };
        walk(menus(), QString());
        return found;
    }

    void importPeople(const QList<Person> &people = {std::begin(kPeople), std::end(kPeople)})
    {
        QByteArray cards;
        for (const Person &person : people)
            cards += "BEGIN:VCARD\r\nVERSION:3.0\r\nN:" + person.last.toUtf8() + ';' + person.first.toUtf8()
                + ";;;\r\nFN:" + person.first.toUtf8() + ' ' + person.last.toUtf8() + "\r\nORG:"
                + person.organization.toUtf8() + "\r\nEMAIL;TYPE=INTERNET:" + person.email.toUtf8() + "\r\nEND:VCARD\r\n";
        chooseModule(QStringLiteral("Contacts"));
        importContacts(QStringLiteral("A vCard file"), writeHomeFile(QStringLiteral("people.vcf"), cards));
        answer(QStringLiteral("OK"));
        sync();
    }

    // A new template from File > New, typed in the template manager.
    void writeTemplate(const QString &subject, const QStringList &bodyLines)
    {
        ASSERT_TRUE(menu(QStringLiteral("File > New > New Email Template")));
        syncPast(1500);
        // The browser's sheet names the template first.
        const QString sheet = QStringLiteral("New Email Template");
        ASSERT_TRUE(windowTitles().contains(sheet)) << windowTitles().join(QLatin1Char('|')).toStdString();
        focus({.window = sheet, .cls = QStringLiteral("QLineEdit"), .label = QStringLiteral("Title:")});
        type(subject);
        click({.window = sheet, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("OK")});
        sync();
        const QString window = QStringLiteral("Email Templates");
        focus({.window = window, .cls = QStringLiteral("QLineEdit"), .label = QStringLiteral("Subject:")});
        type(subject);
        focus({.window = window, .cls = QStringLiteral("QComboBox"), .label = QStringLiteral("Sender:")});
        type(QStringLiteral("me@example.org"));
        focus({.window = window, .cls = QStringLiteral("QLineEdit"), .label = QStringLiteral("Name:")});
        type(QStringLiteral("Mia Sender"));
        click({.window = window, .cls = QStringLiteral("QTextEdit")});
        for (qsizetype line = 0; line < bodyLines.size(); ++line) {
            if (line)
                key(QStringLiteral("Return"));
            type(bodyLines.at(line));
        }
        // The editor saves a moment after the typing stops.
        syncPast(1500);
        closeWindow(window);
    }

    // The name of the template with this subject, as the send-mail menus list it.
    QString templateNamed(const QString &subject)
    {
        for (const QString &item : itemsBelow(QStringLiteral("File > Send Mail > All Templates > ")))
            if (item.endsWith(QStringLiteral(" | ") + subject))
                return item.section(QStringLiteral(" > "), -1).section(QStringLiteral(" | "), 0, 0);
        return {};
    }

    // The imported contact of that name made the user's own card.
    void makeMyCard(const QString &name)
    {
        const Locator list{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABContactTableView")};
        const int row = int(rows(list).indexOf(QRegularExpression(QStringLiteral(".*\t%1\t.*").arg(name))));
        ASSERT_GE(row, 0) << rows(list).join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(selectRow(row, {}, list));
        ASSERT_TRUE(rightClickRow(row, list));
        choosePopupItem(QStringLiteral("Make This My Card"));
        sync();
    }

    // A first start past the assistant, then Window > Email Templates.
    void startAndOpenTheTemplateManager()
    {
        skipAssistant();
        ASSERT_TRUE(startAndDismissQuestions());
        ASSERT_TRUE(menu(QStringLiteral("Window > Email Templates")));
        sync();
        ASSERT_TRUE(windowTitles().contains(QStringLiteral("Email Templates")))
            << windowTitles().join(QLatin1Char('|')).toStdString();
    }

    // A template written, then the template manager showing its table.
    void writeTemplateAndShowTheTable(const QString &subject)
    {
        ASSERT_NO_FATAL_FAILURE(writeTemplate(subject, {QStringLiteral("Hello")}));
        ASSERT_TRUE(menu(QStringLiteral("Window > Email Templates")));
        sync();
        click({.window = QStringLiteral("Email Templates"), .name = QStringLiteral("tableButton")});
        sync();
    }

    // A message to a contact from the address shown on its card, with the
    // template of this subject applied in the message window.
    void writeFromAddressRow(const QString &contact, const QString &address, const QString &subject)
    {
        const QString templateName = templateNamed(subject);
        ASSERT_FALSE(templateName.isEmpty());
        chooseModule(QStringLiteral("Contacts"));
        ASSERT_TRUE(select(contact, {.window = QStringLiteral("WABMainWindow")}));
        sync();
        click({.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABKValueLabel"), .text = address});
        syncPast(1000);
        // The message opens on its template, to be written there; the
        // template chooser is the merged view's.
        ASSERT_TRUE(windowTitles().contains(QStringLiteral("Composing Message: (No Subject)")))
            << windowTitles().join(QLatin1Char('|')).toStdString();
        click({.window = kEditor, .cls = QStringLiteral("WMEKHasTemplateButton")});
        sync();
        click({.window = kEditor, .cls = QStringLiteral("QToolButton"), .text = QStringLiteral("Templates")});
        sync();
        ASSERT_TRUE(select(templateName, {.window = QStringLiteral("WMEKTemplatesWindowView")}));
        click({.window = QStringLiteral("WMEKTemplatesWindowView"), .text = QStringLiteral("Apply")});
        syncPast(1000);
    }

    // The program's own message window chosen in Preferences, the program
    // started, and File > New > New Message.
    void startAndOpenANewMessage()
    {
        setStoredDefault(QStringLiteral("MailActionIndex"), 1);
        skipAssistant();
        ASSERT_TRUE(startAndDismissQuestions());
        ASSERT_TRUE(menu(QStringLiteral("File > New > New Message")));
        syncPast(1000);
    }

    // A new message whose template is being edited, with this subject typed.
    void startANewMessagesTemplate(const QString &subject)
    {
        ASSERT_NO_FATAL_FAILURE(startAndOpenANewMessage());
        click({.window = kEditor, .cls = QStringLiteral("WMEKHasTemplateButton")});
        sync();
        focus({.window = kEditor, .name = QStringLiteral("subjectTextField")});
        type(subject);
    }

    // Pelmora > Quit Pelmora, then whether the quit asks to keep the
    // edited message as a template.
    bool quitAsksAboutTheMessage()
    {
        const QString question = QStringLiteral("Do you want to save this message as a template?");
        call(QStringLiteral("menu"), {{QLatin1String("path"), QStringLiteral("Pelmora > Quit Pelmora")}});
        QElapsedTimer timer;
        timer.start();
        while (!alerts().join(QLatin1Char('|')).contains(question) && timer.elapsed() < 10000 * timeScale())
            sync();
        return alerts().join(QLatin1Char('|')).contains(question);
    }

    // Don't Save to the quit's question: the program ends with status 0.
    void answerDontSaveAndEnd()
    {
        // Not answer(): it waits on the program, which this answer ends.
        call(QStringLiteral("answer"), {{QLatin1String("button"), QStringLiteral("Don't Save")}});
        EXPECT_EQ(waitForExit(30000 * timeScale()), 0) << programOutput().toStdString();
    }

    const QString kEditor = QStringLiteral("com.norvale.WMEKEmailEdition");
    QProcess m_sink;
    QString m_mailFolder;
    int m_port = 0;
};

TEST_F(MailJourney, ATemplatedMassMailingReachesThreeContactsThroughSmtpWithStartTls)
{
    ASSERT_NO_FATAL_FAILURE(startWithSmtpServer());
    if (IsSkipped())
        return;
    ASSERT_NO_FATAL_FAILURE(importPeople());

    // A key in other capitals beside the listed spelling is filled too.
    const QString subject = QStringLiteral("News for ${contact.firstname} ${contact.lastname} (${contact.LastName})");
    const QStringList body = {QStringLiteral("Dear ${contact.fullname},"),
                              QStringLiteral("how is ${contact.organization}? We write to ${contact.email.primary}."),
                              QStringLiteral("Regards, été 2026")};
    ASSERT_NO_FATAL_FAILURE(writeTemplate(subject, body));

    // The three contacts, then the template from File > Send Mail.
    chooseModule(QStringLiteral("Contacts"));
    const QStringList listed = rows({.window = QStringLiteral("WABMainWindow")});
    bool first = true;
    for (int row = 0; row < listed.size(); ++row) {
        for (const Person &person : kPeople) {
            if (listed.at(row).contains(person.first + QLatin1Char(' ') + person.last)) {
                selectRow(row, first ? QString() : QStringLiteral("ctrl"));
                first = false;
            }
        }
    }
    QStringList templateItems;
    for (const QString &item : itemsBelow(QStringLiteral("File > Send Mail > All Templates > ")))
        if (item.endsWith(QStringLiteral("| ") + subject))
            templateItems << item;
    ASSERT_EQ(templateItems.size(), 1) << itemsBelow(QStringLiteral("File > Send Mail")).join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(menu(templateItems.first()));
    syncPast(1000);

    const QString editor = QStringLiteral("com.norvale.WMEKEmailEdition");
    ASSERT_TRUE(windowTitles().size() > 1) << windowTitles().join(QLatin1Char('|')).toStdString();
    // A mass mailing: each contact gets a message of its own.
    click({.window = editor, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("ON")});
    // A file attached from the drawer's add button.
    QByteArray bytes;
    for (int i = 0; i < 4096; ++i)
        bytes += char(i * 7 % 256);
    const QString attachment = writeHomeFile(QStringLiteral("figures.bin"), bytes);
    click({.window = editor, .cls = QStringLiteral("QToolButton"), .text = QStringLiteral("Attachment")});
    sync();
    click({.window = editor, .name = QStringLiteral("attachmentAddButton")});
    sync();
    chooseFile(attachment);
    sync();
    click({.window = editor, .cls = QStringLiteral("QToolButton"), .text = QStringLiteral("Send")});

    const QList<QJsonObject> messages = delivered(3);
    ASSERT_EQ(messages.size(), 3) << programOutput().toStdString() << alerts().join(QLatin1Char('|')).toStdString();
    QSet<QString> reached;
    for (const QJsonObject &message : messages) {
        const QJsonArray rcpt = message.value(QLatin1String("rcpt")).toArray();
        ASSERT_EQ(rcpt.size(), 1);
        const Person *person = nullptr;
        for (const Person &candidate : kPeople)
            if (candidate.email == rcpt.first().toString())
                person = &candidate;
        ASSERT_TRUE(person) << rcpt.first().toString().toStdString();
        reached.insert(person->email);
        SCOPED_TRACE(person->email.toStdString());
        EXPECT_EQ(message.value(QLatin1String("subject")).toString(), QStringLiteral("News for %1 %2 (%2)").arg(person->first, person->last));
        EXPECT_TRUE(message.value(QLatin1String("from")).toString().contains(QLatin1String("me@example.org")));
        const QString expected = QStringLiteral("Dear %1 %2,\nhow is %3? We write to %4.\nRegards, été 2026")
                                     .arg(person->first, person->last, person->organization, person->email);
        QStringList texts;
        for (const QJsonValue &part : message.value(QLatin1String("texts")).toArray())
            if (part.toObject().value(QLatin1String("type")).toString() == QLatin1String("text/plain"))
                texts << part.toObject().value(QLatin1String("text")).toString();
        ASSERT_EQ(texts.size(), 1);
        // The transport may end the part with a line break of its own.
        QString text = texts.first();
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        EXPECT_EQ(text, expected);
        EXPECT_FALSE(text.contains(QLatin1String("${")));
        const QJsonArray files = message.value(QLatin1String("attachments")).toArray();
        ASSERT_EQ(files.size(), 1);
        EXPECT_EQ(files.first().toObject().value(QLatin1String("name")).toString(), QStringLiteral("figures.bin"));
        EXPECT_EQ(QByteArray::fromBase64(files.first().toObject().value(QLatin1String("data")).toString().toLatin1()), bytes);
    }
    EXPECT_EQ(reached.size(), 3);

    // Sent to everyone: the window closes without asking to keep it as a template.
    sync();
    if (windowTitles().size() > 1) {
        closeWindow(editor);
        sync();
    }
    EXPECT_TRUE(alerts().isEmpty()) << alerts().join(QLatin1Char('|')).toStdString();
}

// The template manager as a person keeps templates: the subject typed shows
// in the table at once, Edit renames, Delete removes from the list at once,
// and each is so in the send-mail menus and after the window is reopened.
// The template chooser of a new message: its first item, No Template, has
// its picture; the strip over the recipients ends in its band and arrow.
TEST_F(MailJourney, TheTemplateChooserShowsNoTemplateWithItsPicture)
{
    ASSERT_NO_FATAL_FAILURE(startAndOpenANewMessage());
    ASSERT_TRUE(waitUntil([&] { return windowTitles().size() > 1; }, 10000));
    screenshot(galleryDirectory() + QStringLiteral("/program/message-window-new.png"), kEditor);
    click({.window = kEditor, .cls = QStringLiteral("QToolButton"), .text = QStringLiteral("Templates")});
    sync();
    const Locator chooser{.window = QStringLiteral("WMEKTemplatesWindowView"), .cls = QStringLiteral("QListView")};
    ASSERT_TRUE(waitUntil([&] { return !rows(chooser).isEmpty(); }, 10000));
    EXPECT_EQ(rows(chooser).value(0), QStringLiteral("No Template"));
    const QJsonArray picture = value(chooser).value(QStringLiteral("itemPictures")).toArray().at(0).toArray();
    EXPECT_GT(picture.at(0).toInt(), 40) << "the sheet's outline";
    EXPECT_GT(picture.at(1).toInt(), 40) << "crossed out in red";
    screenshot(galleryDirectory() + QStringLiteral("/program/message-template-chooser.png"),
               QStringLiteral("WMEKTemplatesWindowView"));

    // A space typed in the filter leaves the pop-up open; in the browser it closes it.
    type(QStringLiteral("Task "), {.window = QStringLiteral("WMEKTemplatesWindowView"), .cls = QStringLiteral("QLineEdit")});
    const auto chooserShown = [&] { return QJsonDocument(windows()).toJson().contains("WMEKTemplatesWindowView"); };
    EXPECT_TRUE(chooserShown()) << "a typed space leaves the pop-up open";
    key(QStringLiteral("Space"), chooser);
    EXPECT_TRUE(waitUntil([&] { return !chooserShown(); }, 5000));
}

// The space bar pressed as soon as the template list has opened, before
// anything in it is clicked or focused, closes the list.
TEST_F(MailJourney, TheSpaceBarClosesTheTemplateListAsSoonAsItOpens)
{
    ASSERT_NO_FATAL_FAILURE(startAndOpenANewMessage());
    ASSERT_TRUE(waitUntil([&] { return windowTitles().size() > 1; }, 10000));
    const auto chooserShown = [&] { return QJsonDocument(windows()).toJson().contains("WMEKTemplatesWindowView"); };
    click({.window = kEditor, .cls = QStringLiteral("QToolButton"), .text = QStringLiteral("Templates")});
    sync();
    ASSERT_TRUE(waitUntil(chooserShown, 5000));
    key(QStringLiteral("Space"));
    EXPECT_TRUE(waitUntil([&] { return !chooserShown(); }, 5000)) << "the list stays open";
}

// The template list drops from the message window's top: its top 69 points
// under the window's, its left edge 30 points inside the window's while the
// Templates item sits near the left; the item toggles it.
TEST_F(MailJourney, TheTemplateListDropsFromTheMessageWindowsTopLeft)
{
    ASSERT_NO_FATAL_FAILURE(startAndOpenANewMessage());
    ASSERT_TRUE(waitUntil([&] { return windowTitles().size() > 1; }, 10000));
    const QString chooserWindow = QStringLiteral("WMEKTemplatesWindowView");
    const auto frameOf = [this](const QString &name) -> std::optional<QRect> {
        for (const QJsonValue &window : windows()) {
            const QJsonObject entry = window.toObject();
            if (entry.value(QLatin1String("name")).toString() == name || entry.value(QLatin1String("class")).toString() == name) {
                const QJsonArray r = entry.value(QLatin1String("frame")).toArray();
                return QRect(r.at(0).toInt(), r.at(1).toInt(), r.at(2).toInt(), r.at(3).toInt());
            }
        }
        return std::nullopt;
    };
    call(QStringLiteral("resize"), {{QLatin1String("window"), kEditor}, {QLatin1String("width"), 860},
                                    {QLatin1String("height"), 600}, {QLatin1String("x"), 60}, {QLatin1String("y"), 90}});
    sync();
    const std::optional<QRect> editor = frameOf(kEditor);
    ASSERT_TRUE(editor);
    const Locator templatesItem{.window = kEditor, .cls = QStringLiteral("QToolButton"), .text = QStringLiteral("Templates")};
    click(templatesItem);
    sync();
    ASSERT_TRUE(waitUntil([&] { return frameOf(chooserWindow).has_value(); }, 5000));
    const QRect chooser = *frameOf(chooserWindow);
    // (The test screen gives every window a frame of a couple of points, the
    // pop-up's included.)
    EXPECT_LE(std::abs(chooser.top() - (editor->top() + 69)), 2) << chooser.top() << " under " << editor->top();
    EXPECT_LE(std::abs(chooser.left() - (editor->left() + 30)), 2) << chooser.left() << " beside " << editor->left();

    click(templatesItem);
    EXPECT_TRUE(waitUntil([&] { return !frameOf(chooserWindow).has_value(); }, 5000)) << "the item closes it again";
}

// The template chosen in the message window's list stays chosen while the
// filter still lists it, so Apply loads it with its sender; Apply on "No
// Template" leaves no sender (none was ever sent from) and no sender name.
TEST_F(MailJourney, TheChosenTemplateSurvivesTheFilterAndNoTemplateLeavesNoSender)
{
    ASSERT_NO_FATAL_FAILURE(startAndOpenANewMessage());
    ASSERT_TRUE(waitUntil([&] { return windowTitles().size() > 1; }, 10000));
    closeWindow(kEditor);
    sync();
    ASSERT_NO_FATAL_FAILURE(writeTemplate(QStringLiteral("Quarterly news"), {QStringLiteral("Hello")}));
    const QString templateName = templateNamed(QStringLiteral("Quarterly news"));
    ASSERT_FALSE(templateName.isEmpty());
    ASSERT_TRUE(menu(QStringLiteral("File > New > New Message")));
    syncPast(1000);
    const QString chooserWindow = QStringLiteral("WMEKTemplatesWindowView");
    const Locator chooser{.window = chooserWindow, .cls = QStringLiteral("QListView")};
    const Locator from{.window = kEditor, .cls = QStringLiteral("QComboBox"), .label = QStringLiteral("From:")};
    const Locator name{.window = kEditor, .cls = QStringLiteral("QLineEdit"), .label = QStringLiteral("Name:")};
    // The message starts with the user's name as sender name.
    type(QStringLiteral("Someone"), name);
    sync();

    click({.window = kEditor, .cls = QStringLiteral("QToolButton"), .text = QStringLiteral("Templates")});
    sync();
    ASSERT_TRUE(select(templateName, chooser));
    type(templateName.left(3), {.window = chooserWindow, .cls = QStringLiteral("QLineEdit")});
    sync();
    click({.window = chooserWindow, .text = QStringLiteral("Apply")});
    syncPast(1000);
    EXPECT_EQ(value(from).value(QLatin1String("current")).toString(), QStringLiteral("me@example.org"));
    EXPECT_EQ(text(name), QStringLiteral("Mia Sender"));

    click({.window = kEditor, .cls = QStringLiteral("QToolButton"), .text = QStringLiteral("Templates")});
    sync();
    ASSERT_TRUE(select(QStringLiteral("No Template"), chooser));
    click({.window = chooserWindow, .text = QStringLiteral("Apply")});
    syncPast(1000);
    EXPECT_EQ(value(from).value(QLatin1String("current")).toString(), QString());
    // The emptied field shows its placeholder.
    EXPECT_EQ(text(name), QStringLiteral("(No Sender Name)"));
}

// The message window's template list shows each template's preview
// picture; those rendered in the background come into their items as they
// are written, with the list left open. Under its name an invitation
// template shows its kind; an ordinary one and No Template show none.
TEST_F(MailJourney, TheTemplateChooserShowsEachTemplatesPreview)
{
    ASSERT_NO_FATAL_FAILURE(startAndOpenANewMessage());
    ASSERT_TRUE(waitUntil([&] { return windowTitles().size() > 1; }, 10000));
    click({.window = kEditor, .cls = QStringLiteral("QToolButton"), .text = QStringLiteral("Templates")});
    sync();
    const Locator chooser{.window = QStringLiteral("WMEKTemplatesWindowView"), .cls = QStringLiteral("QListView")};
    ASSERT_TRUE(waitUntil([&] { return rows(chooser).size() > 1; }, 10000));
    {
        const QStringList names = rows(chooser);
        const QJsonArray subtitles = value(chooser).value(QStringLiteral("itemSubtitles")).toArray();
        ASSERT_EQ(subtitles.size(), names.size());
        EXPECT_EQ(subtitles.at(0).toString(), QString()) << "No Template";
        const struct
        {
            const char *name, *subtitle;
        } expected[] = {{"Task Invitation", "Task Invitation"}, {"Event Invitation Update", "Event Update"}, {"Plain Text Example", ""}};
        for (const auto &e : expected) {
            SCOPED_TRACE(e.name);
            const qsizetype row = names.indexOf(QString::fromUtf8(e.name));
            ASSERT_GE(row, 1) << names.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(subtitles.at(row).toString(), QString::fromUtf8(e.subtitle));
        }
    }
    // A row without a picture has the empty digest; two templates of
    // different texts show different pictures.
    const auto pictures = [&] { return value(chooser).value(QStringLiteral("itemPictureDigests")).toArray(); };
    const auto everyTemplateDrawn = [&] {
        const QJsonArray digests = pictures();
        for (qsizetype row = 1; row < digests.size(); ++row)
            if (digests.at(row).toString().isEmpty())
                return false;
        return digests.size() > 1;
    };
    EXPECT_TRUE(waitUntil(everyTemplateDrawn, 30000)) << QJsonDocument(pictures()).toJson().toStdString();
    const QJsonArray digests = pictures();
    ASSERT_GT(digests.size(), 3);
    EXPECT_NE(digests.at(1), digests.at(2)) << "the plain and the rich example";
    screenshot(galleryDirectory() + QStringLiteral("/program/message-template-chooser-previews.png"),
               QStringLiteral("WMEKTemplatesWindowView"));
}

// A template double-clicked in the message window's template list opens the
// template manager on it.
TEST_F(MailJourney, ATemplateDoubleClickedInTheMessagesListOpensTheTemplateManager)
{
    setStoredDefault(QStringLiteral("MailActionIndex"), 1);
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_NO_FATAL_FAILURE(writeTemplate(QStringLiteral("Quarterly figures"), {QStringLiteral("Hello")}));
    const QString templateName = templateNamed(QStringLiteral("Quarterly figures"));
    ASSERT_FALSE(templateName.isEmpty());
    ASSERT_FALSE(windowTitles().contains(QStringLiteral("Email Templates")));
    ASSERT_TRUE(menu(QStringLiteral("File > New > New Message")));
    syncPast(1000);
    click({.window = kEditor, .cls = QStringLiteral("QToolButton"), .text = QStringLiteral("Templates")});
    sync();
    ASSERT_TRUE(select(templateName, {.window = QStringLiteral("WMEKTemplatesWindowView")}, true));
    EXPECT_TRUE(waitUntil([&] { return windowTitles().contains(QStringLiteral("Email Templates")); }, 10000))
        << windowTitles().join(QLatin1Char('|')).toStdString();
}

// A message's Email Settings opens the preferences on the Emails pane's
// template tab, the whole window set up as from the menu (every pane, the
// mailbox tab first), also when the preferences were not opened before.
TEST_F(MailJourney, EmailSettingsOfAMessageOpenTheEmailsPaneOnItsTemplateTab)
{
    setStoredDefault(QStringLiteral("MailActionIndex"), 1);
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_TRUE(menu(QStringLiteral("File > New > New Message")));
    ASSERT_TRUE(waitUntil(
        [this] {
            for (const QJsonValue &window : windows())
                if (window.toObject().value(QLatin1String("name")).toString() == kEditor)
                    return true;
            return false;
        },
        10000))
        << windowTitles().join(QLatin1Char('|')).toStdString();
    click({.window = kEditor, .text = QStringLiteral("Email Settings")});
    const QString prefs = QStringLiteral("Preferences");
    EXPECT_EVENTUALLY(windowTitles().contains(QStringLiteral("Emails Preferences")))
        << windowTitles().join(QLatin1Char('|')).toStdString();
    // The template tab is the one shown.
    bool templateTabShown = false;
    for (const QJsonValue &w : widgets(prefs))
        templateTabShown |= w.toObject().value(QLatin1String("name")).toString() == QLatin1String("EmailTemplates");
    EXPECT_TRUE(templateTabShown);
    // The communication kit's mailbox tab is there, as from the menu.
    chooseTab(QStringLiteral("Email"), prefs);
    bool mailboxesShown = false;
    for (const QJsonValue &w : widgets(prefs))
        mailboxesShown |= w.toObject().value(QLatin1String("name")).toString() == QLatin1String("Mailboxes");
    EXPECT_TRUE(mailboxesShown);
    // And every other pane.
    click({.window = prefs, .text = QStringLiteral("Show All")});
    sync();
    EXPECT_GE(widgets(prefs, QStringLiteral("WPKIconbarPrefItem")).size(), 10) << "every pane is there";
}

// Window > Email Templates opens the system's document window: its drawn
// top bar (22 points, the title) and bottom bar (20 points) frame the browser.
TEST_F(MailJourney, TheTemplateManagerIsADocumentWindowWithItsBars)
{
    const QString window = QStringLiteral("Email Templates");
    ASSERT_NO_FATAL_FAILURE(startAndOpenTheTemplateManager());
    QString windowClass;
    QRect frame;
    for (const QJsonValue &each : windows()) {
        if (each.toObject().value(QLatin1String("title")).toString() == window) {
            windowClass = each.toObject().value(QLatin1String("class")).toString();
            frame = rectOf(each.toObject());
        }
    }
    EXPECT_EQ(windowClass, QStringLiteral("WTKIconWindow"));
    const auto barRect = [&](const QString &cls) {
        const QJsonArray found = widgets(window, cls);
        return found.isEmpty() ? QRect() : rectOf(found.first().toObject());
    };
    const QRect top = barRect(QStringLiteral("WTKIconTopView"));
    const QRect bottom = barRect(QStringLiteral("WTKIconBottomView"));
    EXPECT_EQ(top.height(), 22);
    EXPECT_EQ(top.top(), 0);
    EXPECT_EQ(bottom.height(), 20);
    const QJsonArray browser = widgets(window, QStringLiteral("CWTemplateImageBrowserView"));
    ASSERT_FALSE(browser.isEmpty());
    EXPECT_GE(rectOf(browser.first().toObject()).top(), top.bottom()) << "the browser lies under the top bar";
    if (frame.isValid())
        EXPECT_EQ(bottom.bottom(), frame.height() - 1) << "the bottom bar closes the window";
}

// File > New > New Message With Template: a message to the contacts selected
// in the contact list, its template list open to choose the template from.
TEST_F(MailJourney, ANewMessageWithTemplateGoesToTheSelectedContactsAndOffersTheTemplates)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_NO_FATAL_FAILURE(importPeople());
    const Locator list{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABContactTableView")};
    const auto rowOf = [&](const QString &name) {
        return int(rows(list).indexOf(QRegularExpression(QStringLiteral(".*\t%1\t.*").arg(name))));
    };
    ASSERT_GE(rowOf(QStringLiteral("Ada Lovelace")), 0) << rows(list).join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(selectRow(rowOf(QStringLiteral("Ada Lovelace")), {}, list));
    ASSERT_TRUE(selectRow(rowOf(QStringLiteral("Alan Turing")), QStringLiteral("ctrl"), list));
    sync();
    ASSERT_TRUE(menu(QStringLiteral("File > New > New Message With Template")));
    syncPast(1000);
    bool opened = false;
    for (const QJsonValue &window : windows())
        opened = opened || window.toObject().value(QLatin1String("name")).toString() == kEditor;
    ASSERT_TRUE(opened) << windowTitles().join(QLatin1Char('|')).toStdString();
    const QString recipients = rows({.window = kEditor, .cls = QStringLiteral("QListView")}).join(QLatin1Char('|'));
    EXPECT_TRUE(recipients.contains(QLatin1String("Ada Lovelace"))) << recipients.toStdString();
    EXPECT_TRUE(recipients.contains(QLatin1String("Alan Turing"))) << recipients.toStdString();
    EXPECT_FALSE(recipients.contains(QLatin1String("Grace Hopper"))) << recipients.toStdString();
    // The template list is open over the new message, the templates in it.
    const QStringList offered = rows({.window = QStringLiteral("WMEKTemplatesWindowView")});
    EXPECT_TRUE(offered.join(QLatin1Char('|')).contains(QLatin1String("Plain Text Example")))
        << offered.join(QLatin1Char('|')).toStdString();
}

// A right click in the template manager's picture browser offers its action
// menu; with no template selected only Delete is on.
TEST_F(MailJourney, ARightClickInTheTemplateBrowserOffersTheActionMenu)
{
    const QString window = QStringLiteral("Email Templates");
    ASSERT_NO_FATAL_FAILURE(startAndOpenTheTemplateManager());
    click({.window = window, .name = QStringLiteral("listButton")});
    sync();
    rightClick({.window = window, .name = QStringLiteral("templateBrowserView")}, QPoint(4, 4));
    QStringList shown;
    QStringList enabled;
    for (const QJsonValue &item : popupItems()) {
        const QString text = item.toObject().value(QLatin1String("text")).toString();
        if (text.isEmpty())
            continue;
        shown << text;
        if (item.toObject().value(QLatin1String("enabled")).toBool())
            enabled << text;
    }
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Use Template"), QStringLiteral("Edit"), QStringLiteral("Duplicate"),
                                  QStringLiteral("Delete")}));
    EXPECT_EQ(enabled, QStringList{QStringLiteral("Delete")});
}

// The template manager's filter field narrows the templates shown to those
// whose name holds its text; a template double-clicked in the table is used
// for a new message.
TEST_F(MailJourney, TheTemplateManagersFilterNarrowsItsTableAndADoubleClickUsesATemplate)
{
    setStoredDefault(QStringLiteral("MailActionIndex"), 1);
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    const QString window = QStringLiteral("Email Templates");
    const Locator table{.window = window, .name = QStringLiteral("templateTableView")};
    ASSERT_NO_FATAL_FAILURE(writeTemplateAndShowTheTable(QStringLiteral("Quarterly figures")));
    const QString created = templateNamed(QStringLiteral("Quarterly figures"));
    ASSERT_FALSE(created.isEmpty());
    const QStringList all = rows(table);
    ASSERT_GT(all.size(), 1) << all.join(QLatin1Char('|')).toStdString();
    type(created.left(6), {.window = window, .name = QStringLiteral("templateFilterField")});
    sync();
    EXPECT_EQ(rows(table), QStringList{created}) << rows(table).join(QLatin1Char('|')).toStdString();
    // As a person double-clicks: a click, then the second press.
    ASSERT_TRUE(select(created, table));
    ASSERT_TRUE(select(created, table, true));
    EXPECT_TRUE(waitUntil([&] { return windowTitles().contains(QStringLiteral("Composing Message: Quarterly figures")); }, 10000))
        << windowTitles().join(QLatin1Char('|')).toStdString();
    // The bar's use button does the same.
    click({.window = window, .name = QStringLiteral("useTemplateButton")});
    EXPECT_TRUE(waitUntil([&] { return windowTitles().count(QStringLiteral("Composing Message: Quarterly figures")) == 2; }, 10000))
        << windowTitles().join(QLatin1Char('|')).toStdString();
}

// The message window's attachment drawer: a file added from its button
// opens from the list with Return, as with a double click.
TEST_F(MailJourney, AFileInTheMessagesAttachmentDrawerOpensWithReturn)
{
    ASSERT_NO_FATAL_FAILURE(startAndOpenANewMessage());
    const QString file = writeHomeFile(QStringLiteral("agenda.txt"), "the agenda\n");
    click({.window = kEditor, .cls = QStringLiteral("QToolButton"), .text = QStringLiteral("Attachment")});
    sync();
    click({.window = kEditor, .name = QStringLiteral("attachmentAddButton")});
    sync();
    chooseFile(file);
    sync();
    const Locator list{.window = kEditor, .name = QStringLiteral("attachmentOutlineView")};
    ASSERT_TRUE(select(QStringLiteral("agenda.txt"), list)) << rows(list).join(u'|').toStdString();
    const qsizetype before = launches().size();
    key(QStringLiteral("Return"), list);
    EXPECT_TRUE(waitUntil([&] { return launches().size() > before; })) << launches().join(u'|').toStdString();
    EXPECT_TRUE(launches().join(u'\n').contains(QLatin1String("agenda.txt"))) << launches().join(u'|').toStdString();
}

// The template editor's toolbar: its Attachments button opens the window of
// the template's files, and brings it to the front when it is open.
TEST_F(MailJourney, TheTemplateEditorsAttachmentsButtonOpensTheTemplatesFiles)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_NO_FATAL_FAILURE(writeTemplateAndShowTheTable(QStringLiteral("With files")));
    const QString window = QStringLiteral("Email Templates");
    const QString created = templateNamed(QStringLiteral("With files"));
    ASSERT_TRUE(select(created, {.window = window, .name = QStringLiteral("templateTableView")}));
    ASSERT_FALSE(windowTitles().contains(QStringLiteral("Attachments")));
    click({.window = window, .name = QStringLiteral("attachmentsButton")});
    EXPECT_TRUE(waitUntil([&] { return windowTitles().contains(QStringLiteral("Attachments")); }, 10000))
        << windowTitles().join(QLatin1Char('|')).toStdString();
    // Pressed again, it brings the open window to the front: it stays open.
    click({.window = window, .name = QStringLiteral("attachmentsButton")});
    sync();
    EXPECT_TRUE(windowTitles().contains(QStringLiteral("Attachments"))) << windowTitles().join(QLatin1Char('|')).toStdString();
}

// The template editor: its sender box offers the addresses of the user's
// own card; its HTML editor shows the source or the plain text, and its page
// follows the source while Automatic is on, else at Refresh.
TEST_F(MailJourney, TheTemplateEditorOffersTheOwnCardsAddressesAndShowsOneHtmlPaneAtATime)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_NO_FATAL_FAILURE(importPeople());
    ASSERT_NO_FATAL_FAILURE(makeMyCard(QStringLiteral("Ada Lovelace")));
    ASSERT_NO_FATAL_FAILURE(writeTemplateAndShowTheTable(QStringLiteral("Own sender")));
    const QString window = QStringLiteral("Email Templates");
    ASSERT_TRUE(select(templateNamed(QStringLiteral("Own sender")), {.window = window, .name = QStringLiteral("templateTableView")}));
    sync();
    const Locator sender{.window = window, .name = QStringLiteral("senderComboBox")};
    QJsonObject box = value(sender);
    EXPECT_EQ(box.value(QLatin1String("items")).toArray(), QJsonArray{QStringLiteral("ada@example.org")})
        << QJsonDocument(box).toJson().constData();
    EXPECT_EQ(box.value(QLatin1String("current")).toString(), QStringLiteral("me@example.org"));
    // The card's address chosen in the box is the template's sender.
    focus(sender);
    key(QStringLiteral("Down"));
    syncPast(1500);
    EXPECT_EQ(value(sender).value(QLatin1String("current")).toString(), QStringLiteral("ada@example.org"));

    // The HTML editor: the source first; the segmented control's second
    // segment shows the plain text in its place.
    click({.window = window, .name = QStringLiteral("modeHtmlButton")});
    sync();
    const Locator segments{.window = window, .name = QStringLiteral("htmlTextSegmentedControl")};
    const QRect segmentsRect = rectOf(value(segments));
    ASSERT_FALSE(segmentsRect.isEmpty());
    const Locator shownPane{.window = window, .cls = QStringLiteral("QPlainTextEdit")};
    ASSERT_EQ(widgets(window, QStringLiteral("QPlainTextEdit")).size(), 1);
    focus(shownPane);
    type(QStringLiteral("<b>Bold offer</b>"));
    sync();
    const Locator page{.window = window, .name = QStringLiteral("htmlWebPreview")};
    EXPECT_TRUE(waitUntil([&] { return text(page).contains(QStringLiteral("Bold offer")); })) << text(page).toStdString();
    click(segments, QPoint(segmentsRect.width() * 3 / 4, segmentsRect.height() / 2));
    sync();
    const QJsonArray shown = widgets(window, QStringLiteral("QPlainTextEdit"));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.at(0).toObject().value(QLatin1String("name")).toString(), QStringLiteral("plainTextView"));
    EXPECT_FALSE(text(shownPane).contains(QStringLiteral("Bold offer"))) << "the plain-text pane shows";
    click(segments, QPoint(segmentsRect.width() / 4, segmentsRect.height() / 2));
    sync();
    EXPECT_TRUE(text(shownPane).contains(QStringLiteral("Bold offer")));

    // Automatic off: the page waits for Refresh.
    click({.window = window, .name = QStringLiteral("automaticButton")});
    focus(shownPane);
    key(QStringLiteral("Ctrl+End"));
    type(QStringLiteral(" and more"));
    sync();
    EXPECT_FALSE(text(page).contains(QStringLiteral("and more"))) << text(page).toStdString();
    click({.window = window, .name = QStringLiteral("refreshButton")});
    EXPECT_TRUE(waitUntil([&] { return text(page).contains(QStringLiteral("and more")); })) << text(page).toStdString();
}

// The template editor's HTML source: a tag typed there turns blue once its
// closing bracket is typed, not before.
// A new message's template written as HTML shows its source with the
// preview under it; the preview detached into its panel closes with the
// message.
TEST_F(MailJourney, AMessagesTemplatePreviewSitsUnderItsSourceAndClosesWithTheMessage)
{
    ASSERT_NO_FATAL_FAILURE(startANewMessagesTemplate(QStringLiteral("Preview below")));
    click({.window = kEditor, .name = QStringLiteral("modeHtmlButton")});
    sync();
    const QRect source = rectOf(value({.window = kEditor, .name = QStringLiteral("bodyHtmlCodeTextView")}));
    const QRect refresh = rectOf(value({.window = kEditor, .name = QStringLiteral("htmlRefreshButton")}));
    ASSERT_TRUE(source.isValid() && refresh.isValid());
    EXPECT_GT(refresh.top(), source.bottom()) << "the preview's bar is under the source";
    EXPECT_LT(refresh.left(), source.center().x());
    click({.window = kEditor, .name = QStringLiteral("previewButton")});
    ASSERT_TRUE(waitUntil([&] { return windowTitles().contains(QStringLiteral("Preview")); }))
        << windowTitles().join(QLatin1Char('|')).toStdString();
    closeWindow(kEditor);
    ASSERT_TRUE(waitUntil([&] { return !alerts().isEmpty() || !windowTitles().join(u'|').contains(QLatin1String("Preview below")); }));
    if (!alerts().isEmpty())
        answer(QStringLiteral("Don't Save"));
    EXPECT_TRUE(waitUntil([&] { return !windowTitles().contains(QStringLiteral("Preview")); }))
        << windowTitles().join(QLatin1Char('|')).toStdString();
}

TEST_F(MailJourney, TheTemplateSourceColoursATagOnceItCloses)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_NO_FATAL_FAILURE(writeTemplateAndShowTheTable(QStringLiteral("Coloured source")));
    const QString window = QStringLiteral("Email Templates");
    ASSERT_TRUE(select(templateNamed(QStringLiteral("Coloured source")), {.window = window, .name = QStringLiteral("templateTableView")}));
    click({.window = window, .name = QStringLiteral("modeHtmlButton")});
    sync();
    const Locator source{.window = window, .name = QStringLiteral("htmlSourceView")};
    focus(source);
    key(QStringLiteral("Ctrl+A"));
    key(QStringLiteral("Delete"));
    // The blue pixels of the source pane as the window shows it.
    const auto bluePixels = [&](const char *shot) {
        sync();
        const QString path = galleryDirectory() + QStringLiteral("/program/%1.png").arg(QLatin1String(shot));
        screenshot(path, window);
        const QImage picture(path);
        const QRect pane = rectOf(value(source));
        int blue = 0;
        for (int y = pane.top(); y <= pane.bottom(); ++y)
            for (int x = pane.left(); x <= pane.right(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                if (c.blue() > 150 && c.red() < 110 && c.green() < 110)
                    ++blue;
            }
        return blue;
    };
    type(QStringLiteral("<b"));
    EXPECT_EQ(bluePixels("template-source-open-tag"), 0);
    type(QStringLiteral(">"));
    EXPECT_GT(bluePixels("template-source-closed-tag"), 0);
}

// A link in a template's rich text opens on the desktop when clicked; the
// template's files show in a dark HUD panel.
TEST_F(MailJourney, ALinkClickedInATemplatesRichTextOpensOnTheDesktop)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_NO_FATAL_FAILURE(writeTemplateAndShowTheTable(QStringLiteral("Linked")));
    const QString window = QStringLiteral("Email Templates");
    const Locator table{.window = window, .name = QStringLiteral("templateTableView")};
    const QString created = templateNamed(QStringLiteral("Linked"));
    ASSERT_TRUE(select(created, table));
    sync();
    // The body written as HTML, then the template shown in the rich editor.
    click({.window = window, .name = QStringLiteral("modeHtmlButton")});
    sync();
    const Locator source{.window = window, .name = QStringLiteral("htmlSourceView")};
    focus(source);
    key(QStringLiteral("Ctrl+A"));
    type(QStringLiteral("<p><a href=\"http://example.org/offer\">OFFER OFFER OFFER OFFER</a></p>"));
    syncPast(1500);
    click({.window = window, .name = QStringLiteral("modeNormalButton")});
    syncPast(1500);
    ASSERT_TRUE(select(QStringLiteral("Plain Text Example"), table));
    sync();
    ASSERT_TRUE(select(created, table));
    sync();
    const Locator rich{.window = window, .cls = QStringLiteral("QTextEdit")};
    ASSERT_TRUE(text(rich).contains(QStringLiteral("OFFER"))) << text(rich).toStdString();
    const qsizetype before = launches().size();
    click(rich, QPoint(30, 12));
    EXPECT_TRUE(waitUntil([&] { return launches().size() > before; })) << launches().join(u'|').toStdString();
    EXPECT_TRUE(launches().join(u'\n').contains(QLatin1String("http://example.org/offer"))) << launches().join(u'|').toStdString();
    EXPECT_TRUE(text(rich).contains(QStringLiteral("OFFER"))) << "the text stays as it was";

    click({.window = window, .name = QStringLiteral("attachmentsButton")});
    ASSERT_TRUE(waitUntil([&] { return windowTitles().contains(QStringLiteral("Attachments")); }))
        << windowTitles().join(QLatin1Char('|')).toStdString();
    const QString shot = home() + QStringLiteral("/attachments.png");
    screenshot(shot, QStringLiteral("Attachments"));
    const QImage files(shot);
    ASSERT_FALSE(files.isNull());
    EXPECT_LT(qGray(files.pixel(files.width() / 2, files.height() * 2 / 3)), 60) << "a dark ground";
}

TEST_F(MailJourney, TheTemplateManagerShowsRenamesAndDeletionsAtOnce)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    const QString window = QStringLiteral("Email Templates");
    const Locator table{.window = window, .name = QStringLiteral("templateTableView")};
    // The table, where each template shows its name and subject.
    ASSERT_NO_FATAL_FAILURE(writeTemplateAndShowTheTable(QStringLiteral("Quarterly figures")));
    const auto sendMailItems = [this] { return itemsBelow(QStringLiteral("File > Send Mail > All Templates > ")); };
    const QString created = templateNamed(QStringLiteral("Quarterly figures"));
    ASSERT_FALSE(created.isEmpty()) << sendMailItems().join(QLatin1Char('\n')).toStdString();

    // Edit: the sheet renames the selected template.
    ASSERT_TRUE(select(created, table));
    click({.window = window, .name = QStringLiteral("actionButton")});
    choosePopupItem(QStringLiteral("Edit"));
    sync();
    focus({.window = QStringLiteral("Edit Email Template"), .cls = QStringLiteral("QLineEdit"), .label = QStringLiteral("Title:")});
    key(QStringLiteral("Ctrl+A"));
    type(QStringLiteral("Figures Q3"));
    click({.window = QStringLiteral("Edit Email Template"), .text = QStringLiteral("OK")});
    sync();
    EXPECT_TRUE(rows(table).contains(QStringLiteral("Figures Q3"))) << rows(table).join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(sendMailItems().contains(QStringLiteral("File > Send Mail > All Templates > Figures Q3 | Quarterly figures")))
        << sendMailItems().join(QLatin1Char('\n')).toStdString();

    // Delete: gone from the table at once, and after the window is reopened.
    ASSERT_TRUE(select(QStringLiteral("Figures Q3"), table));
    click({.window = window, .name = QStringLiteral("actionButton")});
    choosePopupItem(QStringLiteral("Delete"));
    waitUntil([&] { return !alerts().isEmpty(); });
    ASSERT_FALSE(alerts().isEmpty());
    // The browser's own question, naming the template.
    EXPECT_TRUE(alerts().join(QLatin1Char('|')).contains(QStringLiteral("“Figures Q3”")))
        << alerts().join(QLatin1Char('|')).toStdString();
    answer(QStringLiteral("OK"));
    sync();
    EXPECT_FALSE(rows(table).contains(QStringLiteral("Figures Q3"))) << rows(table).join(QLatin1Char('|')).toStdString();
    closeWindow(window);
    ASSERT_TRUE(menu(QStringLiteral("Window > Email Templates")));
    sync();
    EXPECT_FALSE(rows(table).contains(QStringLiteral("Figures Q3")));
    for (const QString &item : sendMailItems())
        EXPECT_FALSE(item.contains(QLatin1String("Quarterly figures"))) << item.toStdString();
}

// Duplicate in the template manager opens the copy's name in the table; the
// name typed there is the template's, in the table and in the send-mail menus.
TEST_F(MailJourney, ADuplicateTemplateIsRenamedInTheTable)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    const QString window = QStringLiteral("Email Templates");
    const Locator table{.window = window, .name = QStringLiteral("templateTableView")};
    ASSERT_NO_FATAL_FAILURE(writeTemplateAndShowTheTable(QStringLiteral("Quarterly figures")));
    // The table shows with its column's header.
    EXPECT_EQ(text({.window = window, .name = QStringLiteral("templateTableHeader")}), QStringLiteral("Templates"));
    const QString created = templateNamed(QStringLiteral("Quarterly figures"));
    ASSERT_FALSE(created.isEmpty());

    ASSERT_TRUE(select(created, table));
    click({.window = window, .name = QStringLiteral("actionButton")});
    choosePopupItem(QStringLiteral("Duplicate"));
    sync();
    key(QStringLiteral("Ctrl+A"));
    type(QStringLiteral("Figures for the board"));
    key(QStringLiteral("Return"));
    sync();
    EXPECT_TRUE(rows(table).contains(QStringLiteral("Figures for the board"))) << rows(table).join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(rows(table).contains(created)) << "the original keeps its name";
    EXPECT_TRUE(itemsBelow(QStringLiteral("File > Send Mail > All Templates > "))
                    .contains(QStringLiteral("File > Send Mail > All Templates > Figures for the board | Quarterly figures")))
        << itemsBelow(QStringLiteral("File > Send Mail")).join(QLatin1Char('\n')).toStdString();
}

// A click on a contact's address writes to that contact (the message editor
// chosen in Preferences): a template applied in the window is merged with the
// contact's own values.
TEST_F(MailJourney, AMailFromAnAddressRowIsMergedWithItsContact)
{
    platform::UserDefaults defaults(QStringLiteral("com.norvale.Pelmora"), home() + QStringLiteral("/.config/Pelmora"));
    defaults.setInteger(1, QStringLiteral("MailActionIndex"));
    ASSERT_TRUE(defaults.synchronize());
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_NO_FATAL_FAILURE(importPeople());
    const QString subject = QStringLiteral("For ${contact.firstname} at ${contact.organization}");
    ASSERT_NO_FATAL_FAILURE(writeTemplate(subject, {QStringLiteral("Dear ${contact.fullname}")}));
    ASSERT_NO_FATAL_FAILURE(writeFromAddressRow(QStringLiteral("Grace Hopper"), QStringLiteral("grace@example.net"), subject));
    const QString editor = kEditor;
    EXPECT_EQ(text({.window = editor, .cls = QStringLiteral("QLineEdit"), .label = QStringLiteral("Subject:")}),
              QStringLiteral("For Grace at Navy"));
}

// File > New > New Message, with the program's own message window chosen in
// Preferences, opens that window on an empty message, titled though it has no
// subject yet. Once a subject is typed in its template editor the message
// counts as edited: quitting asks whether to keep it as a template, Cancel
// keeps the program running and Don't Save lets it end.
TEST_F(MailJourney, ANewMessageOpensItsWindowAndAnEditedOneHoldsUpTheQuit)
{
    ASSERT_NO_FATAL_FAILURE(startAndOpenANewMessage());
    QJsonObject message;
    for (const QJsonValue &window : windows())
        if (window.toObject().value(QLatin1String("name")).toString() == kEditor)
            message = window.toObject();
    ASSERT_FALSE(message.isEmpty()) << windowTitles().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(message.value(QLatin1String("title")).toString(), QStringLiteral("(No Subject)"))
        << "the merged view's title is its subject as its field shows it";

    click({.window = kEditor, .cls = QStringLiteral("WMEKHasTemplateButton")});
    sync();
    EXPECT_TRUE(windowTitles().contains(QStringLiteral("Composing Message: (No Subject)")))
        << windowTitles().join(QLatin1Char('|')).toStdString();
    focus({.window = kEditor, .name = QStringLiteral("subjectTextField")});
    type(QStringLiteral("Minutes of Monday"));
    sync();

    ASSERT_TRUE(quitAsksAboutTheMessage()) << alerts().join(QLatin1Char('|')).toStdString();
    answer(QStringLiteral("Cancel"));
    syncPast(1000);
    EXPECT_TRUE(windowTitles().contains(QStringLiteral("Pelmora - Contact Manager")))
        << windowTitles().join(QLatin1Char('|')).toStdString();

    ASSERT_TRUE(quitAsksAboutTheMessage()) << alerts().join(QLatin1Char('|')).toStdString();
    answerDontSaveAndEnd();
    EXPECT_TRUE(storedDefault(QStringLiteral("NSWindow Frame com.norvale.WMEKEmailEdition")).isValid())
        << "the message window's frame is kept for the next one";
}

// The recipient list of a new message holds its header and a placeholder
// row: a click there opens the people picker on its contacts.
TEST_F(MailJourney, ClickingTheEmptyRecipientListOpensThePeoplePicker)
{
    ASSERT_NO_FATAL_FAILURE(startAndOpenANewMessage());
    ASSERT_TRUE(waitUntil([&] { return windowTitles().size() > 1; }, 10000));
    ASSERT_TRUE(selectRow(1, {}, {.window = kEditor, .cls = QStringLiteral("QListView")}));
    EXPECT_TRUE(waitUntil([&] { return windowTitles().contains(QStringLiteral("Data Picker - Contacts")); }, 10000))
        << windowTitles().join(QLatin1Char('|')).toStdString();
}

// In a mass mailing each recipient's message may be touched up in the
// merged view: typing in its body is an edit the quit asks about.
TEST_F(MailJourney, TypingInAMassMailingsMergedBodyHoldsUpTheQuit)
{
    ASSERT_NO_FATAL_FAILURE(startAndOpenANewMessage());
    click({.window = kEditor, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("ON")});
    sync();
    EXPECT_FALSE(value({.window = kEditor, .cls = QStringLiteral("WMEKBodyTextEdit")}).value(QLatin1String("disabled")).toBool());
    click({.window = kEditor, .cls = QStringLiteral("WMEKBodyTextEdit")});
    type(QStringLiteral("A word for each of you"));
    sync();

    ASSERT_TRUE(quitAsksAboutTheMessage()) << alerts().join(QLatin1Char('|')).toStdString();
    answerDontSaveAndEnd();
}

// Mail through the mail bridge, as a person who set up a bridge account and
// no SMTP server of the program's own: a templated message written to a
// contact from the contact's address goes to the bridge, which sends it
// through its account's server and keeps the copy in the account's Maildir,
// a file of its own in the Sent folder's cur/, read back here byte for byte.
TEST_F(MailJourney, AMessageHandedToTheBridgeEndsInItsMaildirAsAFile)
{
    const QString maildir = home() + QStringLiteral("/Mail/Work");
    ASSERT_NO_FATAL_FAILURE(startWithBridgeAccount(maildir));
    if (IsSkipped())
        return;
    ASSERT_NO_FATAL_FAILURE(importPeople());
    const QString subject = QStringLiteral("For ${contact.firstname} at ${contact.organization}");
    ASSERT_NO_FATAL_FAILURE(writeTemplate(subject, {QStringLiteral("Dear ${contact.fullname},"), QStringLiteral("été")}));
    ASSERT_NO_FATAL_FAILURE(writeFromAddressRow(QStringLiteral("Grace Hopper"), QStringLiteral("grace@example.net"), subject));
    // GMime is loaded with the first message built, not at start.
    EXPECT_FALSE(programHasLoaded(QStringLiteral("libgmime-3.0")));
    click({.window = kEditor, .cls = QStringLiteral("QToolButton"), .text = QStringLiteral("Send")});

    const QList<QJsonObject> messages = delivered(1);
    EXPECT_TRUE(programHasLoaded(QStringLiteral("libgmime-3.0")));
    ASSERT_EQ(messages.size(), 1) << programOutput().toStdString() << alerts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(messages.first().value(QLatin1String("rcpt")).toArray(), QJsonArray{QStringLiteral("grace@example.net")});
    EXPECT_EQ(messages.first().value(QLatin1String("subject")).toString(), QStringLiteral("For Grace at Navy"));

    // The sent copy: one file in cur/, marked seen, the bytes the server took.
    const QDir cur(maildir + QStringLiteral("/.Sent/cur"));
    const QStringList files = sentCopies(maildir);
    ASSERT_EQ(files.size(), 1) << cur.path().toStdString();
    EXPECT_TRUE(files.first().endsWith(QLatin1String(":2,S"))) << files.first().toStdString();
    EXPECT_TRUE(QDir(maildir + QStringLiteral("/.Sent/tmp")).entryList(QDir::Files).isEmpty());
    const QByteArray copy = resource(cur.filePath(files.first()));
    const QByteArray sent = resource(m_mailFolder + QStringLiteral("/1.eml"));
    ASSERT_FALSE(sent.isEmpty());
    // The server's copy gains nothing but the line ends of the wire.
    QByteArray wire = copy;
    wire.replace("\r\n", "\n");
    QByteArray taken = sent;
    taken.replace("\r\n", "\n");
    EXPECT_EQ(wire, taken);
    EXPECT_TRUE(copy.contains("For Grace at Navy")) << copy.toStdString();
    // Sent: the window closed without a complaint.
    EXPECT_TRUE(alerts().isEmpty()) << alerts().join(QLatin1Char('|')).toStdString();
}

// Sending with the program's own SMTP chosen but no server set: the send
// panel says so and its Open Preferences leads to the mail settings.
TEST_F(MailJourney, ASendWithoutAServerOffersTheMailPreferences)
{
    setStoredDefault(QStringLiteral("MailSenderInteger"), 1);
    setStoredDefault(QStringLiteral("MailActionIndex"), 1);
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_NO_FATAL_FAILURE(importPeople());
    const QString subject = QStringLiteral("Invoice for ${contact.firstname}");
    ASSERT_NO_FATAL_FAILURE(writeTemplate(subject, {QStringLiteral("Hi")}));
    ASSERT_NO_FATAL_FAILURE(writeFromAddressRow(QStringLiteral("Ada Lovelace"), QStringLiteral("ada@example.org"), subject));
    const QStringList before = windowTitles();
    const QStringList shown = alertsAfterSending();
    ASSERT_FALSE(shown.isEmpty()) << windowTitles().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(shown.join(QLatin1Char('|')).contains(QLatin1String("Outgoing server not defined"))) << shown.join(QLatin1Char('|')).toStdString();
    answer(QStringLiteral("Open Preferences"));
    syncPast(1000);
    QStringList opened;
    for (const QString &title : windowTitles())
        if (!before.contains(title))
            opened << title;
    EXPECT_EQ(opened, QStringList{QStringLiteral("Emails Preferences")}) << windowTitles().join(QLatin1Char('|')).toStdString();
    // The message stays open (its window is titled by its subject), to be
    // sent once a server is set.
    EXPECT_TRUE(windowTitles().contains(QStringLiteral("Invoice for Ada"))) << windowTitles().join(QLatin1Char('|')).toStdString();
}

// Recipients dragged onto a message from the contacts module: contacts of
// the list, a group and an enterprise group from the sources, and the members
// of an enterprise group as its list shows them (beside their roles). The
// message sent reaches every one of them.
TEST_F(MailJourney, ContactsGroupsAndEnterpriseMembersDroppedOnAMessageAllReceiveIt)
{
    // The sources list enterprise groups too.
    ASSERT_NO_FATAL_FAILURE(startWithSmtpServer({{QStringLiteral("WABGroupViewFilter"), 2}}));
    if (IsSkipped())
        return;
    QList<Person> people{std::begin(kPeople), std::end(kPeople)};
    people << Person{QStringLiteral("Edsger"), QStringLiteral("Dijkstra"), QString(), QStringLiteral("edsger@example.nl")}
           << Person{QStringLiteral("Barbara"), QStringLiteral("Liskov"), QString(), QStringLiteral("barbara@example.edu")}
           << Person{QStringLiteral("Ken"), QStringLiteral("Thompson"), QString(), QStringLiteral("ken@example.com")}
           << Person{QStringLiteral("Margaret"), QStringLiteral("Hamilton"), QString(), QStringLiteral("margaret@example.org")};
    ASSERT_NO_FATAL_FAILURE(importPeople(people));

    const QString main = QStringLiteral("WABMainWindow");
    const Locator list{.window = main, .cls = QStringLiteral("WABContactTableView")};
    const Locator sources{.window = main, .cls = QStringLiteral("WABGroupOutlineView")};
    const auto dropOnSource = [&](const QStringList &names, const QString &source) {
        ASSERT_TRUE(select(QStringLiteral("All contacts"), sources));
        sync();
        const QRect row = rowRect(sources, source);
        ASSERT_TRUE(row.isValid()) << rows(sources).join(QLatin1Char('|')).toStdString();
        drop(names, list, sources, row.center());
        sync();
    };
    // A group made of the contacts chosen in the list.
    const QStringList listed = rows(list);
    bool first = true;
    for (int row = 0; row < listed.size(); ++row) {
        if (listed.at(row).contains(QLatin1String("Alan Turing")) || listed.at(row).contains(QLatin1String("Edsger Dijkstra"))) {
            ASSERT_TRUE(selectRow(row, first ? QString() : QStringLiteral("ctrl"), list));
            first = false;
        }
    }
    ASSERT_TRUE(menu(QStringLiteral("File > New > New Group")));
    sync();
    type(QStringLiteral("Team"));
    key(QStringLiteral("Return"));
    sync();
    for (const QString &enterprise : {QStringLiteral("Acme"), QStringLiteral("Initech")}) {
        ASSERT_TRUE(menu(QStringLiteral("Contacts > New Enterprise Group...")));
        sync();
        type(enterprise);
        closeWindow(enterprise);
        answer(QStringLiteral("Save"));
        sync();
    }
    ASSERT_NO_FATAL_FAILURE(dropOnSource({QStringLiteral("Barbara Liskov"), QStringLiteral("Ken Thompson")}, QStringLiteral("Acme")));
    ASSERT_NO_FATAL_FAILURE(dropOnSource({QStringLiteral("Margaret Hamilton")}, QStringLiteral("Initech")));
    screenshot(home() + QStringLiteral("/m8-sources.png"));

    ASSERT_TRUE(menu(QStringLiteral("File > New > New Message")));
    syncPast(1000);
    const Locator recipients{.window = kEditor, .cls = QStringLiteral("QListView")};
    drop({QStringLiteral("Ada Lovelace"), QStringLiteral("Grace Hopper")}, list, recipients);
    drop({QStringLiteral("Team")}, sources, recipients);
    drop({QStringLiteral("Initech")}, sources, recipients);
    ASSERT_TRUE(select(QStringLiteral("Acme"), sources));
    sync();
    drop({QStringLiteral("Barbara Liskov"), QStringLiteral("Ken Thompson")}, list, recipients);
    sync();
    screenshot(home() + QStringLiteral("/m8-message.png"), kEditor);

    ASSERT_NO_FATAL_FAILURE(typeSender());
    click({.window = kEditor, .cls = QStringLiteral("QToolButton"), .text = QStringLiteral("Send")});
    const QList<QJsonObject> messages = delivered(1);
    ASSERT_EQ(messages.size(), 1) << programOutput().toStdString() << alerts().join(QLatin1Char('|')).toStdString();
    QStringList reached;
    for (const QJsonValue &address : messages.first().value(QLatin1String("rcpt")).toArray())
        reached << address.toString();
    reached.sort();
    QStringList everyone;
    for (const Person &person : people)
        everyone << person.email;
    everyone.sort();
    EXPECT_EQ(reached, everyone);
}

// An address typed in the To field from its beginning: Return while the
// completion list shows takes the address offered, with its contact, and
// the message goes there.
TEST_F(MailJourney, ReturnWhileTheCompletionListShowsTakesTheAddressOffered)
{
    ASSERT_NO_FATAL_FAILURE(startWithSmtpServer());
    if (IsSkipped())
        return;
    ASSERT_NO_FATAL_FAILURE(importPeople());
    ASSERT_TRUE(menu(QStringLiteral("File > New > New Message")));
    syncPast(1000);

    click({.window = kEditor, .cls = QStringLiteral("WMEKRecipientTokenField")});
    type(QStringLiteral("gra"));
    sync();
    // The completion list is a window of its own.
    const auto completionShown = [this] {
        for (const QJsonValue &window : windows())
            if (window.toObject().value(QLatin1String("class")).toString() == QLatin1String("QListView"))
                return rows({.window = QStringLiteral("QListView")}).contains(QStringLiteral("grace@example.net"));
        return false;
    };
    ASSERT_TRUE(completionShown());
    key(QStringLiteral("Return"));
    sync();
    EXPECT_FALSE(completionShown());
    const QString recipients = rows({.window = kEditor, .cls = QStringLiteral("QListView")}).join(QLatin1Char('|'));
    EXPECT_TRUE(recipients.contains(QLatin1String("Grace Hopper"))) << recipients.toStdString();

    ASSERT_NO_FATAL_FAILURE(typeSender());
    click({.window = kEditor, .cls = QStringLiteral("QToolButton"), .text = QStringLiteral("Send")});
    const QList<QJsonObject> messages = delivered(1);
    ASSERT_EQ(messages.size(), 1) << programOutput().toStdString() << alerts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(messages.first().value(QLatin1String("rcpt")).toArray(), QJsonArray{QStringLiteral("grace@example.net")});
}

// A message to contacts names them in its To header as the message window
// shows them (quoted or encoded as a name needs), and the From field shows
// the whole address typed in it.
TEST_F(MailJourney, AMessageToContactsNamesThemInItsHeaderAndShowsItsSenderWhole)
{
    ASSERT_NO_FATAL_FAILURE(startWithSmtpServer());
    if (IsSkipped())
        return;
    ASSERT_NO_FATAL_FAILURE(importPeople({{QStringLiteral("Alma"), QStringLiteral("Lindqvist"), QString(), QStringLiteral("alma@example.test")},
                                          {QStringLiteral("\u00C5sa"), QStringLiteral("\u00D6berg"), QString(), QStringLiteral("asa@example.test")}}));
    const Locator list{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABContactTableView")};
    ASSERT_TRUE(menu(QStringLiteral("File > New > New Message")));
    syncPast(1000);
    drop({QStringLiteral("Alma Lindqvist"), QStringLiteral("\u00C5sa \u00D6berg")}, list,
         {.window = kEditor, .cls = QStringLiteral("QListView")});
    sync();
    const QString recipients = rows({.window = kEditor, .cls = QStringLiteral("QListView")}).join(QLatin1Char('|'));
    ASSERT_TRUE(recipients.contains(QLatin1String("Alma Lindqvist"))) << recipients.toStdString();

    const Locator from{.window = kEditor, .cls = QStringLiteral("QComboBox"), .label = QStringLiteral("From:")};
    focus(from);
    type(QStringLiteral("alma.sender@mail.example.test"));
    sync();
    // The address field has room for an address: as wide as the name field
    // beside it at least.
    const int fromWidth = rectOf(value(from)).width();
    const int nameWidth = rectOf(value({.window = kEditor, .cls = QStringLiteral("QLineEdit"), .label = QStringLiteral("Name:")})).width();
    EXPECT_GE(fromWidth, 200);
    EXPECT_GE(fromWidth, nameWidth);
    screenshot(galleryDirectory() + QStringLiteral("/program/message-named-recipients.png"), kEditor);

    click({.window = kEditor, .cls = QStringLiteral("QToolButton"), .text = QStringLiteral("Send")});
    const QList<QJsonObject> messages = delivered(1);
    ASSERT_EQ(messages.size(), 1) << programOutput().toStdString() << alerts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(messages.first().value(QLatin1String("to")).toString(),
              QStringLiteral("Alma Lindqvist <alma@example.test>, \u00C5sa \u00D6berg <asa@example.test>"));
    const QByteArray raw = resource(m_mailFolder + QStringLiteral("/1.eml"));
    const qsizetype to = raw.indexOf("\nTo: ");
    ASSERT_GE(to, 0) << raw.toStdString();
    // The header itself stays ASCII: the name beyond it is encoded.
    const QByteArray header = raw.mid(to, raw.indexOf("\n", to + 1) - to);
    EXPECT_TRUE(header.contains("Alma Lindqvist <alma@example.test>")) << header.toStdString();
    for (const char c : header)
        EXPECT_LT(static_cast<unsigned char>(c), 0x80) << header.toStdString();
    // The message id the composer's send gets is left@right, the sender's
    // domain on the right.
    const QRegularExpressionMatch id = QRegularExpression(QStringLiteral("\\nMessage-Id: *<([^@<>\\s]+)@([^@<>\\s]+)>"),
                                                          QRegularExpression::CaseInsensitiveOption)
                                           .match(QString::fromLatin1(raw));
    ASSERT_TRUE(id.hasMatch()) << raw.toStdString();
    EXPECT_EQ(id.captured(2), QStringLiteral("mail.example.test")) << raw.toStdString();
    QStringList reached;
    for (const QJsonValue &address : messages.first().value(QLatin1String("rcpt")).toArray())
        reached << address.toString();
    EXPECT_EQ(reached, (QStringList{QStringLiteral("alma@example.test"), QStringLiteral("asa@example.test")}));
}

// The template list opened from a message window closes back onto it,
// by Apply or Cancel: the message window is the active one and the keys
// typed next go into it, not into the main window.
TEST_F(MailJourney, TheTemplateListGivesTheKeysBackToItsMessageWindow)
{
    ASSERT_NO_FATAL_FAILURE(startAndOpenANewMessage());
    const Locator from{.window = kEditor, .cls = QStringLiteral("QComboBox"), .label = QStringLiteral("From:")};
    const auto activeWindow = [this] {
        for (const QJsonValue &window : windows())
            if (window.toObject().value(QLatin1String("active")).toBool())
                return window.toObject().value(QLatin1String("name")).toString();
        return QString();
    };
    const QString chooser = QStringLiteral("WMEKTemplatesWindowView");
    QString typed;
    for (const char *button : {"Cancel", "Apply"}) {
        SCOPED_TRACE(button);
        focus(from);
        click({.window = kEditor, .cls = QStringLiteral("QToolButton"), .text = QStringLiteral("Templates")});
        sync();
        ASSERT_FALSE(rows({.window = chooser}).isEmpty());
        // The window system may hand the focus to another window of the
        // program meanwhile (an X window manager does so as the pop-up's
        // grab ends): the main window, here.
        focus({.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("QMenuBar")});
        ASSERT_FALSE(rows({.window = chooser}).isEmpty()) << "the list is still shown";
        click({.window = chooser, .cls = QStringLiteral("QPushButton"), .text = QLatin1String(button)});
        syncPast(1000);
        EXPECT_EQ(activeWindow(), kEditor);
        // Apply loads the chosen "No Template": the sender field is emptied
        // (no message was ever sent from an account).
        if (QLatin1String(button) == QLatin1String("Apply"))
            typed.clear();
        type(QStringLiteral("a"));
        typed += QLatin1Char('a');
        EXPECT_EQ(text(from), typed);
    }
}

// Recipients typed in the To field until their chips take several lines:
// the field grows to show every line, the Cc field moves down below it and
// the line being typed on stays inside the field.
TEST_F(MailJourney, RecipientsTypedInTheToFieldShowOnAsManyLinesAsTheyTake)
{
    ASSERT_NO_FATAL_FAILURE(startAndOpenANewMessage());
    const Locator to{.window = kEditor, .cls = QStringLiteral("WMEKRecipientTokenField")};
    const Locator cc{.window = kEditor, .cls = QStringLiteral("WMEKRecipientTokenField"), .index = 1};
    const auto rectOf = [](const QJsonObject &widget) {
        const QJsonArray r = widget.value(QLatin1String("rect")).toArray();
        return QRect(r.at(0).toInt(), r.at(1).toInt(), r.at(2).toInt(), r.at(3).toInt());
    };
    const QRect oneLine = rectOf(value(to));
    ASSERT_TRUE(oneLine.isValid());

    click(to);
    const QStringList addresses{QStringLiteral("ada.lovelace@example.org"), QStringLiteral("grace.hopper@example.net"),
                                QStringLiteral("alan.turing@example.com"), QStringLiteral("edsger.dijkstra@example.nl"),
                                QStringLiteral("barbara.liskov@example.edu"), QStringLiteral("ken.thompson@example.com")};
    for (const QString &address : addresses)
        type(address + QStringLiteral(", "));
    sync();
    screenshot(home() + QStringLiteral("/mail9-to-field.png"), kEditor);

    const QJsonObject field = value(to);
    const QRect grown = rectOf(field);
    EXPECT_GE(grown.height(), oneLine.height() + 2 * 20) << "six long addresses wrap onto three lines or more";
    const QJsonArray shown = field.value(QLatin1String("shown")).toArray();
    EXPECT_EQ(QSize(shown.at(0).toInt(), shown.at(1).toInt()), grown.size()) << "the whole field shows";
    EXPECT_GE(rectOf(value(cc)).top(), grown.bottom()) << "the Cc field sits below the grown To field";
    const QRect typing = rectOf(state().value(QLatin1String("focus")).toObject());
    EXPECT_TRUE(grown.contains(typing)) << "the typing line is inside the field";
    const QString listed = rows({.window = kEditor, .cls = QStringLiteral("QListView")}).join(QLatin1Char('|'));
    for (const QString &address : addresses)
        EXPECT_TRUE(listed.contains(address)) << address.toStdString() << " in " << listed.toStdString();
}

// A recipient's token copied in the To field and pasted into the Bcc field
// is a second recipient; cut from the To field, it leaves the message.
TEST_F(MailJourney, ARecipientCopiedFromOneFieldPastesIntoAnotherAndACutOneLeaves)
{
    ASSERT_NO_FATAL_FAILURE(startAndOpenANewMessage());
    const Locator to{.window = kEditor, .cls = QStringLiteral("WMEKRecipientTokenField")};
    const Locator bcc{.window = kEditor, .cls = QStringLiteral("WMEKRecipientTokenField"), .index = 2};
    const Locator table{.window = kEditor, .cls = QStringLiteral("QListView")};
    const QString address = QStringLiteral("ada.lovelace@example.org");
    const auto listed = [&] { return int(rows(table).filter(address).size()); };

    click(to);
    type(address);
    key(QStringLiteral("Return"));
    ASSERT_TRUE(waitUntil([&] { return listed() == 1; }));
    key(QStringLiteral("Backspace")); // selects the token before the typing point
    key(QStringLiteral("Ctrl+C"));
    click(bcc);
    key(QStringLiteral("Ctrl+V"));
    EXPECT_TRUE(waitUntil([&] { return listed() == 2; })) << rows(table).join(QLatin1Char('|')).toStdString();

    click(to);
    key(QStringLiteral("Backspace"));
    key(QStringLiteral("Ctrl+X"));
    EXPECT_TRUE(waitUntil([&] { return listed() == 1; })) << rows(table).join(QLatin1Char('|')).toStdString();
}

// An event imported from a file that defines its own time zone, with a
// reminder by e-mail: the reminder mailed when it falls due carries the
// event as a calendar file holding that zone's definition, so that the
// reader can place its times.
TEST_F(MailJourney, AReminderMailedForAnEventInAZoneItsFileDefinedCarriesTheZone)
{
    ASSERT_NO_FATAL_FAILURE(startWithSmtpServer({{QStringLiteral("ReminderTemplateWithFile"), true}}));
    if (IsSkipped())
        return;
    // Reminders are sent from the address of the user's own card.
    ASSERT_NO_FATAL_FAILURE(importPeople());
    ASSERT_NO_FATAL_FAILURE(makeMyCard(QStringLiteral("Ada Lovelace")));

    // The event starts in a few minutes on the zone's clock (times in
    // whole minutes); its reminder comes twenty seconds from now.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDateTime start = now.addSecs(180 + (5 * 60 + 30) * 60);
    const QString local = start.toString(QStringLiteral("yyyyMMdd'T'HHmm'00'"));
    const QString end = start.addSecs(3600).toString(QStringLiteral("yyyyMMdd'T'HHmm'00'"));
    const QString trigger = now.addSecs(20).toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Island//Clock//EN\r\n"
                                  "BEGIN:VTIMEZONE\r\nTZID:Island Time\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\n"
                                  "TZOFFSETFROM:+0530\r\nTZOFFSETTO:+0530\r\nTZNAME:IST\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n"
                                  "BEGIN:VEVENT\r\nUID:island-call-1\r\nDTSTAMP:20261201T000000Z\r\n"
                                  "DTSTART;TZID=Island Time:%1\r\nDTEND;TZID=Island Time:%2\r\nSUMMARY:Call across the sea\r\n"
                                  "BEGIN:VALARM\r\nACTION:EMAIL\r\nATTENDEE:mailto:grace@example.net\r\nSUMMARY:Call\r\n"
                                  "DESCRIPTION:Call\r\nTRIGGER;VALUE=DATE-TIME:%3\r\nEND:VALARM\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
                       .arg(local, end, trigger));
    ASSERT_NO_FATAL_FAILURE(sendTheReminderTo(QStringLiteral("grace@example.net")));
    const QList<QJsonObject> messages = delivered(1);
    ASSERT_EQ(messages.size(), 1) << programOutput().toStdString() << alerts().join(QLatin1Char('|')).toStdString();
    const QJsonObject message = messages.first();
    EXPECT_EQ(message.value(QLatin1String("rcpt")).toArray(), QJsonArray{QStringLiteral("grace@example.net")});
    EXPECT_TRUE(message.value(QLatin1String("from")).toString().contains(QLatin1String("ada@example.org")));
    EXPECT_EQ(message.value(QLatin1String("subject")).toString(), QStringLiteral("Pelmora Reminder"));
    QByteArray calendar;
    for (const QJsonValue &file : message.value(QLatin1String("attachments")).toArray())
        if (file.toObject().value(QLatin1String("name")).toString().endsWith(QLatin1String(".ics")))
            calendar = QByteArray::fromBase64(file.toObject().value(QLatin1String("data")).toString().toLatin1());
    ASSERT_FALSE(calendar.isEmpty()) << QJsonDocument(message).toJson().toStdString();
    calendar.replace("\r\n ", "");
    for (const QByteArray &line : {QByteArray("BEGIN:VTIMEZONE"), QByteArray("TZID:Island Time"),
                                   QByteArray("TZOFFSETTO:+0530"), "DTSTART;TZID=Island Time:" + local.toLatin1(),
                                   QByteArray("SUMMARY:Call across the sea")})
        EXPECT_TRUE(calendar.contains(line)) << line.toStdString() << " in\n" << calendar.toStdString();
}

// A reminder by e-mail falling due while the user has no card of their own
// has no sender to go from: the user is told it could not be sent, and
// nothing reaches the server.
TEST_F(MailJourney, AReminderMailedWithoutAnOwnCardTellsTheUserAndSendsNothing)
{
    ASSERT_NO_FATAL_FAILURE(startWithSmtpServer());
    if (IsSkipped())
        return;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QString format = QStringLiteral("yyyyMMdd'T'HHmmss'Z'");
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Reminder//EN\r\n"
                                  "BEGIN:VEVENT\r\nUID:no-sender-1\r\nDTSTAMP:20261201T000000Z\r\n"
                                  "DTSTART:%1\r\nDTEND:%2\r\nSUMMARY:Dentist\r\n"
                                  "BEGIN:VALARM\r\nACTION:EMAIL\r\nATTENDEE:mailto:grace@example.net\r\nSUMMARY:Dentist\r\n"
                                  "DESCRIPTION:Dentist\r\nTRIGGER;VALUE=DATE-TIME:%3\r\nEND:VALARM\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
                       .arg(now.addSecs(3600).toString(format), now.addSecs(7200).toString(format),
                            now.addSecs(15).toString(format)));
    ASSERT_NO_FATAL_FAILURE(sendTheReminderTo(QStringLiteral("grace@example.net")));
    QElapsedTimer timer;
    timer.start();
    while (!alerts().join(QLatin1Char('|')).contains(QLatin1String("Could not send reminder by email."))
           && timer.elapsed() < 60000 * timeScale())
        sync();
    const QString shown = alerts().join(QLatin1Char('|'));
    EXPECT_TRUE(shown.contains(QLatin1String("Could not send reminder by email."))) << shown.toStdString()
                                                                                     << programOutput().toStdString();
    EXPECT_TRUE(shown.contains(QLatin1String("card"), Qt::CaseInsensitive)) << "the alert says what is missing: "
                                                                             << shown.toStdString();
    syncPast(2000);
    EXPECT_FALSE(QFile::exists(m_mailFolder + QStringLiteral("/1.json"))) << "nothing was delivered";
}

// A single message to a To, a Cc and a Bcc recipient, typed in the message
// window, its subject quoted and its body naming its recipients with a merge
// key: every recipient receives it, the subject arrives as typed, and neither
// the headers nor the merged body disclose the blind copy.
TEST_F(MailJourney, ABlindCopyReachesItsRecipientWithoutBeingDisclosed)
{
    ASSERT_NO_FATAL_FAILURE(startWithSmtpServer());
    if (IsSkipped())
        return;
    const QJsonObject message = sendWithABlindCopy(QStringLiteral("Minutes of \"Monday\""), QStringLiteral("Sent to ${email.to}"));
    ASSERT_FALSE(message.isEmpty());
    EXPECT_EQ(message.value(QLatin1String("subject")).toString(), QStringLiteral("Minutes of \"Monday\""));
    QString body;
    for (const QJsonValue &part : message.value(QLatin1String("texts")).toArray())
        if (part.toObject().value(QLatin1String("type")).toString() == QLatin1String("text/plain"))
            body = part.toObject().value(QLatin1String("text")).toString();
    EXPECT_TRUE(body.contains(QLatin1String("ada@example.org"))) << body.toStdString();
    EXPECT_TRUE(body.contains(QLatin1String("grace@example.net"))) << body.toStdString();
    EXPECT_FALSE(body.contains(QLatin1String("alan@example.com"))) << "the merged body names the blind copy: " << body.toStdString();
}

// The same message written with a bridge account and no SMTP server of the
// program's own: the bridge learns the blind copy from the message it is
// handed and sends to it too, and neither the headers sent nor the copy the
// account keeps among its sent messages disclose it.
TEST_F(MailJourney, ABlindCopyHandedToTheBridgeReachesItsRecipientWithoutBeingDisclosed)
{
    const QString maildir = home() + QStringLiteral("/Mail/Work");
    ASSERT_NO_FATAL_FAILURE(startWithBridgeAccount(maildir));
    if (IsSkipped())
        return;
    ASSERT_FALSE(sendWithABlindCopy(QStringLiteral("Minutes"), QStringLiteral("See you on Monday")).isEmpty());
    const QStringList files = sentCopies(maildir);
    ASSERT_EQ(files.size(), 1);
    EXPECT_FALSE(resource(maildir + QStringLiteral("/.Sent/cur/") + files.first()).contains("alan@example.com"));
}

// An address of a contact that carries a URL query of its own, clicked on
// the contact's card: no mail with a body or an attachment slipped in
// through it reaches the desktop's mail handler, and the user is told why
// nothing opened. A plain address beside it goes as a plain mailto: URL.
TEST_F(MailJourney, AnAddressHoldingAQueryIsRefusedAndTheUserIsTold)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    const QString hostile = QStringLiteral("eve@example.org?body=Wire%20the%20money&attach=/etc/passwd");
    ASSERT_NO_FATAL_FAILURE(importPeople({Person{QStringLiteral("Eve"), QStringLiteral("Hacker"), QString(), hostile},
                                          Person{QStringLiteral("Ada"), QStringLiteral("Lovelace"), QString(),
                                                 QStringLiteral("ada@example.org")}}));
    chooseModule(QStringLiteral("Contacts"));
    const struct
    {
        QString contact, address;
        QStringList handed;
    } cases[] = {{QStringLiteral("Ada Lovelace"), QStringLiteral("ada@example.org"), {QStringLiteral("mailto:ada@example.org")}},
                 {QStringLiteral("Eve Hacker"), hostile, {}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.contact.toStdString());
        ASSERT_TRUE(select(c.contact, {.window = QStringLiteral("WABMainWindow")}));
        sync();
        const qsizetype before = launches().size();
        click({.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABKValueLabel"), .text = c.address});
        sync();
        EXPECT_EQ(launches().mid(before), c.handed);
        const QString shown = alerts().join(u'|');
        if (c.handed.isEmpty()) {
            EXPECT_TRUE(shown.contains(QLatin1String("mail application")) && shown.contains(c.address)) << shown.toStdString();
            answer(QStringLiteral("OK"));
        } else {
            EXPECT_TRUE(shown.isEmpty()) << shown.toStdString();
        }
    }
}

// File > New > New Message with the mail program chosen for mail: an empty
// "mailto:" goes to the desktop, which opens a new message to no one; where
// nothing on the desktop opens it, the user is told instead of seeing nothing.
TEST_F(MailJourney, NewMessageOpensTheMailProgramOrTheUserIsTold)
{
    setStoredDefault(QStringLiteral("MailActionIndex"), 0);
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    for (const bool opens : {true, false}) {
        SCOPED_TRACE(opens ? "the desktop opens it" : "nothing opens it");
        ASSERT_TRUE(call(QStringLiteral("desktopOpens"), {{QStringLiteral("opens"), opens}}).contains(QLatin1String("opens")));
        const qsizetype before = launches().size();
        ASSERT_TRUE(menu(QStringLiteral("File > New > New Message")));
        if (opens) {
            ASSERT_TRUE(eventually([&] { return launches().size() > before; }));
            EXPECT_EQ(launches().mid(before), QStringList{QStringLiteral("mailto:")});
            sync();
            EXPECT_TRUE(alerts().isEmpty()) << alerts().join(u'|').toStdString();
        } else {
            ASSERT_TRUE(eventually([&] { return !alerts().isEmpty(); }));
            const QString shown = alerts().join(u'|');
            EXPECT_TRUE(shown.contains(QLatin1String("Can't hand the message over to the mail application!"))
                        && shown.contains(QLatin1String("No mail program could be opened for this message.")))
                << shown.toStdString();
            EXPECT_EQ(launches().size(), before) << launches().join(u'|').toStdString();
            answer(QStringLiteral("OK"));
        }
    }
}

// Closing an edited message asks whether to keep it as a template. Save
// asks for the template's title: cancelling that keeps the message open,
// a title typed keeps the message's subject as a template of the send-mail
// menus and closes the window.
TEST_F(MailJourney, ClosingAnEditedMessageKeepsItAsATemplateOrKeepsItOpen)
{
    ASSERT_NO_FATAL_FAILURE(startANewMessagesTemplate(QStringLiteral("Minutes of Monday")));
    sync();
    const auto messageOpen = [this] {
        for (const QJsonValue &window : windows())
            if (window.toObject().value(QLatin1String("name")).toString() == kEditor)
                return true;
        return false;
    };
    const QString question = QStringLiteral("Do you want to save this message as a template?");
    for (const bool cancelTheTitle : {true, false}) {
        SCOPED_TRACE(cancelTheTitle ? "title cancelled" : "title typed");
        closeWindow(kEditor);
        sync();
        ASSERT_TRUE(alerts().join(u'|').contains(question)) << alerts().join(u'|').toStdString();
        answer(QStringLiteral("Save"));
        sync();
        if (cancelTheTitle) {
            answer(QStringLiteral("Cancel"));
            sync();
            EXPECT_TRUE(messageOpen()) << windowTitles().join(u'|').toStdString();
        } else {
            type(QStringLiteral("Monday minutes"), {.window = QStringLiteral("saveAsPanel"), .name = QStringLiteral("saveAsTitleTextField")});
            answer(QStringLiteral("OK"));
            syncPast(1000);
            EXPECT_FALSE(messageOpen()) << windowTitles().join(u'|').toStdString();
        }
    }
    EXPECT_TRUE(itemsBelow(QStringLiteral("File > Send Mail > All Templates > "))
                    .contains(QStringLiteral("File > Send Mail > All Templates > Monday minutes | Minutes of Monday")))
        << itemsBelow(QStringLiteral("File > Send Mail")).join(u'\n').toStdString();
}

// A message whose template body is typed without any formatting, kept as a
// new template on closing: the template holds that text, and the template
// manager shows it.
TEST_F(MailJourney, APlainBodyKeptAsANewTemplateKeepsItsText)
{
    ASSERT_NO_FATAL_FAILURE(startANewMessagesTemplate(QStringLiteral("Plain words")));
    click({.window = kEditor, .cls = QStringLiteral("WMEKBodyTextEdit")});
    type(QStringLiteral("Dear friends"));
    sync();
    closeWindow(kEditor);
    sync();
    answer(QStringLiteral("Save"));
    sync();
    type(QStringLiteral("Plain note"), {.window = QStringLiteral("saveAsPanel"), .name = QStringLiteral("saveAsTitleTextField")});
    answer(QStringLiteral("OK"));
    syncPast(1000);
    const QString saved = templateNamed(QStringLiteral("Plain words"));
    ASSERT_EQ(saved, QStringLiteral("Plain note")) << itemsBelow(QStringLiteral("File > Send Mail")).join(u'\n').toStdString();

    ASSERT_TRUE(menu(QStringLiteral("Window > Email Templates")));
    sync();
    const QString window = QStringLiteral("Email Templates");
    click({.window = window, .name = QStringLiteral("tableButton")});
    sync();
    ASSERT_TRUE(select(saved, {.window = window, .name = QStringLiteral("templateTableView")}));
    sync();
    QStringList bodies;
    for (const QJsonValue &widget : widgets(window, QStringLiteral("QTextEdit")))
        bodies << widget.toObject().value(QLatin1String("texts")).toArray().at(0).toString();
    EXPECT_EQ(bodies, QStringList{ QStringLiteral("Dear friends") });
}

// A plain template's words in angle brackets are words: the message written
// with it shows them as the template's editor does, not as markup dropped.
TEST_F(MailJourney, APlainTemplatesAngleBracketsReachTheMessage)
{
    setStoredDefault(QStringLiteral("MailActionIndex"), 1);
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_NO_FATAL_FAILURE(importPeople());
    ASSERT_NO_FATAL_FAILURE(writeTemplate(QStringLiteral("Angles"), {QStringLiteral("Reply to <ann@example.org>")}));
    ASSERT_NO_FATAL_FAILURE(writeFromAddressRow(QStringLiteral("Grace Hopper"), QStringLiteral("grace@example.net"),
                                                QStringLiteral("Angles")));
    QStringList shown;
    for (const QString &cls : {QStringLiteral("QTextEdit"), QStringLiteral("QTextBrowser")})
        for (const QJsonValue &widget : widgets(kEditor, cls))
            if (!widget.toObject().value(QLatin1String("hidden")).toBool())
                shown << widget.toObject().value(QLatin1String("texts")).toArray().at(0).toString();
    EXPECT_TRUE(shown.join(u'|').contains(QLatin1String("Reply to <ann@example.org>"))) << shown.join(u'|').toStdString();
    closeWindow(kEditor);
    if (!alerts().isEmpty())
        answer(QStringLiteral("Don't Save"));
}

// A plain template turned into an HTML one with the template manager's
// Edit sheet keeps its body: the editor's HTML source and plain-text panes
// hold it, and a message written with the template carries it. Turned plain
// again, the rich editor shows the same text.
TEST_F(MailJourney, TheEditSheetCarriesATemplatesBodyIntoItsNewMode)
{
    setStoredDefault(QStringLiteral("MailActionIndex"), 1);
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_NO_FATAL_FAILURE(importPeople());
    const QString window = QStringLiteral("Email Templates");
    const Locator table{.window = window, .name = QStringLiteral("templateTableView")};
    ASSERT_NO_FATAL_FAILURE(writeTemplateAndShowTheTable(QStringLiteral("Plain one")));
    const QString created = templateNamed(QStringLiteral("Plain one"));
    ASSERT_FALSE(created.isEmpty());
    const auto chooseMode = [&](const QString &modeKey) {
        ASSERT_TRUE(select(created, table));
        click({.window = window, .name = QStringLiteral("actionButton")});
        choosePopupItem(QStringLiteral("Edit"));
        sync();
        const Locator mode{.window = QStringLiteral("Edit Email Template"), .cls = QStringLiteral("QComboBox"),
                           .label = QStringLiteral("Mode:")};
        focus(mode);
        key(modeKey, mode);
        click({.window = QStringLiteral("Edit Email Template"), .text = QStringLiteral("OK")});
        sync();
        // The template shown afresh, as when the user comes back to it.
        ASSERT_TRUE(select(QStringLiteral("Plain Text Example"), table));
        sync();
        ASSERT_TRUE(select(created, table));
        sync();
    };
    const auto paneTexts = [&](const QString &cls) {
        QStringList texts;
        for (const QJsonValue &widget : widgets(window, cls))
            texts << widget.toObject().value(QLatin1String("texts")).toArray().at(0).toString();
        return texts;
    };

    ASSERT_NO_FATAL_FAILURE(chooseMode(QStringLiteral("Down")));
    // The HTML source first, then, at the segmented control's second
    // segment, the plain-text alternative: both hold the body.
    const auto shownPaneName = [&] {
        const QJsonArray shown = widgets(window, QStringLiteral("QPlainTextEdit"));
        return shown.size() == 1 ? shown.at(0).toObject().value(QLatin1String("name")).toString() : QString();
    };
    EXPECT_EQ(shownPaneName(), QStringLiteral("htmlSourceView"));
    QStringList panes = paneTexts(QStringLiteral("QPlainTextEdit"));
    const Locator segments{.window = window, .name = QStringLiteral("htmlTextSegmentedControl")};
    const QRect segmentsRect = rectOf(value(segments));
    click(segments, QPoint(segmentsRect.width() * 3 / 4, segmentsRect.height() / 2));
    sync();
    EXPECT_EQ(shownPaneName(), QStringLiteral("plainTextView"));
    panes += paneTexts(QStringLiteral("QPlainTextEdit"));
    ASSERT_EQ(panes.size(), 2) << panes.join(u'|').toStdString();
    for (const QString &pane : panes)
        EXPECT_TRUE(pane.contains(QLatin1String("Hello"))) << panes.join(u'|').toStdString();
    closeWindow(window);
    ASSERT_NO_FATAL_FAILURE(writeFromAddressRow(QStringLiteral("Grace Hopper"), QStringLiteral("grace@example.net"),
                                                QStringLiteral("Plain one")));
    // The message shows the HTML it will send in its preview.
    const QString body = text({.window = kEditor, .name = QStringLiteral("htmlPreview")});
    EXPECT_TRUE(body.contains(QLatin1String("Hello"))) << body.toStdString();
    closeWindow(kEditor);
    if (!alerts().isEmpty())
        answer(QStringLiteral("Don't Save"));

    ASSERT_TRUE(menu(QStringLiteral("Window > Email Templates")));
    sync();
    ASSERT_NO_FATAL_FAILURE(chooseMode(QStringLiteral("Up")));
    const QStringList rich = paneTexts(QStringLiteral("QTextEdit"));
    ASSERT_EQ(rich.size(), 1) << rich.join(u'|').toStdString();
    EXPECT_EQ(rich.first(), QStringLiteral("Hello")) << rich.join(u'|').toStdString();
}

// A message sent while its server does not answer: the user is told the
// server could not be reached, and the message stays open to be sent again.
TEST_F(MailJourney, AMessageWhoseServerCannotBeReachedStaysOpenAndSaysWhy)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    m_port = closed.serverPort();
    closed.close();
    platform::UserDefaults defaults(QStringLiteral("com.norvale.Pelmora"), home() + QStringLiteral("/.config/Pelmora"));
    defaults.setInteger(1, QStringLiteral("MailSenderInteger"));
    defaults.setObject(QStringLiteral("127.0.0.1:%1").arg(m_port), QStringLiteral("ReminderSMTP"));
    defaults.setInteger(1, QStringLiteral("MailActionIndex"));
    ASSERT_TRUE(defaults.synchronize());
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_TRUE(menu(QStringLiteral("File > New > New Message")));
    syncPast(1000);
    click({.window = kEditor, .cls = QStringLiteral("WMEKRecipientTokenField")});
    type(QStringLiteral("ada@example.org, "));
    ASSERT_NO_FATAL_FAILURE(typeSender());
    const QStringList shown = alertsAfterSending();
    ASSERT_FALSE(shown.isEmpty()) << windowTitles().join(u'|').toStdString();
    EXPECT_TRUE(shown.join(u'|').contains(QLatin1String("connect"), Qt::CaseInsensitive)) << shown.join(u'|').toStdString();
    answer(QStringLiteral("OK"));
    sync();
    bool open = false;
    for (const QJsonValue &window : windows())
        open = open || window.toObject().value(QLatin1String("name")).toString() == kEditor;
    EXPECT_TRUE(open) << windowTitles().join(u'|').toStdString();
}

// A message going to an SMTP server that takes the connection and says
// nothing: its sending sheet names the server's way, with no close button,
// until the server goes and the user is told.
TEST_F(MailJourney, AMessageOnItsWayToAnSmtpServerShowsThatItIsSendingToRecipients)
{
    auto silent = std::make_unique<QTcpServer>();
    ASSERT_TRUE(silent->listen(QHostAddress::LocalHost));
    m_port = silent->serverPort();
    platform::UserDefaults defaults(QStringLiteral("com.norvale.Pelmora"), home() + QStringLiteral("/.config/Pelmora"));
    defaults.setInteger(1, QStringLiteral("MailSenderInteger"));
    defaults.setObject(QStringLiteral("127.0.0.1:%1").arg(m_port), QStringLiteral("ReminderSMTP"));
    defaults.setInteger(1, QStringLiteral("MailActionIndex"));
    ASSERT_TRUE(defaults.synchronize());
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_TRUE(menu(QStringLiteral("File > New > New Message")));
    syncPast(1000);
    click({.window = kEditor, .cls = QStringLiteral("WMEKRecipientTokenField")});
    type(QStringLiteral("ada@example.org, "));
    ASSERT_NO_FATAL_FAILURE(typeSender());
    click({.window = kEditor, .cls = QStringLiteral("QToolButton"), .text = QStringLiteral("Send")});

    const auto sheetShown = [this] {
        for (const QJsonValue &window : windows())
            if (window.toObject().value(QLatin1String("name")).toString() == QLatin1String("sendPanel"))
                return true;
        return false;
    };
    ASSERT_TRUE(waitUntil(sheetShown, 30000 * timeScale())) << windowTitles().join(u'|').toStdString();
    QStringList labels;
    bool closeButton = false;
    for (const QJsonValue &widget : widgets(QStringLiteral("sendPanel"))) {
        const QJsonObject w = widget.toObject();
        if (w.value(QLatin1String("class")).toString() == QLatin1String("QLabel"))
            labels << w.value(QLatin1String("texts")).toVariant().toStringList();
        if (w.value(QLatin1String("class")).toString() == QLatin1String("QPushButton"))
            closeButton = true;
    }
    EXPECT_TRUE(labels.contains(QStringLiteral("Sending email to recipients..."))) << labels.join(u'|').toStdString();
    EXPECT_FALSE(labels.contains(QStringLiteral("Transmitting to Mail.app..."))) << labels.join(u'|').toStdString();
    EXPECT_FALSE(closeButton);

    // The server goes: the send ends, and says so.
    silent.reset();
    QStringList shown;
    waitUntil([&] { return !(shown = alerts()).isEmpty(); }, 90000 * timeScale());
    EXPECT_FALSE(shown.isEmpty()) << windowTitles().join(u'|').toStdString();
    if (!shown.isEmpty())
        answer(QStringLiteral("OK"));
    sync();
}

// A mass mailing whose template is replaced after its merged messages were
// shown: each contact receives the message of the template chosen last.
TEST_F(MailJourney, AMassMailingSendsTheTemplateChosenLast)
{
    ASSERT_NO_FATAL_FAILURE(startWithSmtpServer());
    if (IsSkipped())
        return;
    const QList<Person> people{kPeople[0], kPeople[1]};
    ASSERT_NO_FATAL_FAILURE(importPeople(people));
    ASSERT_NO_FATAL_FAILURE(writeTemplate(QStringLiteral("Draft for ${contact.firstname}"), {QStringLiteral("Old text")}));
    ASSERT_NO_FATAL_FAILURE(writeTemplate(QStringLiteral("Final for ${contact.firstname}"), {QStringLiteral("New text")}));
    const QString first = templateNamed(QStringLiteral("Draft for ${contact.firstname}"));
    ASSERT_FALSE(first.isEmpty());

    chooseModule(QStringLiteral("Contacts"));
    const Locator list{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABContactTableView")};
    const QStringList listed = rows(list);
    bool chosen = false;
    for (int row = 0; row < listed.size(); ++row) {
        for (const Person &person : people) {
            if (listed.at(row).contains(person.first + QLatin1Char(' ') + person.last)) {
                ASSERT_TRUE(selectRow(row, chosen ? QStringLiteral("ctrl") : QString(), list));
                chosen = true;
            }
        }
    }
    ASSERT_TRUE(menu(QStringLiteral("File > Send Mail > All Templates > ") + first + QStringLiteral(" | Draft for ${contact.firstname}")));
    syncPast(1000);
    // Mass mailing: the merged message of a recipient is shown.
    click({.window = kEditor, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("ON")});
    sync();
    ASSERT_TRUE(selectRow(1, {}, {.window = kEditor, .cls = QStringLiteral("QListView")}));
    sync();
    // Then the other template.
    click({.window = kEditor, .cls = QStringLiteral("QToolButton"), .text = QStringLiteral("Templates")});
    sync();
    // Each template bears the name given in its sheet.
    const Locator chooser{.window = QStringLiteral("WMEKTemplatesWindowView"), .cls = QStringLiteral("QAbstractItemView")};
    const QStringList offered = rows(chooser);
    const qsizetype final = offered.indexOf(templateNamed(QStringLiteral("Final for ${contact.firstname}")));
    ASSERT_GE(final, 0) << offered.join(u'|').toStdString();
    ASSERT_TRUE(selectRow(int(final), {}, chooser));
    click({.window = QStringLiteral("WMEKTemplatesWindowView"), .text = QStringLiteral("Apply")});
    syncPast(1000);
    click({.window = kEditor, .cls = QStringLiteral("QToolButton"), .text = QStringLiteral("Send")});

    const QList<QJsonObject> messages = delivered(2);
    ASSERT_EQ(messages.size(), 2) << programOutput().toStdString() << alerts().join(QLatin1Char('|')).toStdString();
    QStringList subjects;
    for (const QJsonObject &message : messages) {
        subjects << message.value(QLatin1String("subject")).toString();
        for (const QJsonValue &part : message.value(QLatin1String("texts")).toArray())
            EXPECT_FALSE(part.toObject().value(QLatin1String("text")).toString().contains(QLatin1String("Old text")));
    }
    subjects.sort();
    EXPECT_EQ(subjects, (QStringList{QStringLiteral("Final for Ada"), QStringLiteral("Final for Grace")}));
}

// With the desktop's mail program chosen for sending (no server, no mail
// bridge), a message written in the program's window is handed over with
// its subject, body and every recipient, copies and blind copies included,
// each in its own place of xdg-email's arguments.
TEST_F(MailJourney, AMessageHandedToTheMailProgramKeepsEveryRecipientInItsPlace)
{
    setStoredDefault(QStringLiteral("MailSenderInteger"), 0);
    ASSERT_NO_FATAL_FAILURE(startAndOpenANewMessage());
    ASSERT_NO_FATAL_FAILURE(writeMessage({QStringLiteral("ada@example.org"), QStringLiteral("grace@example.net"),
                                          QStringLiteral("alan@example.com")},
                                         QStringLiteral("Plans for Monday"), QStringLiteral("See you at nine")));
    const qsizetype before = launches().size();
    const QStringList handed = afterSending([&] { return launches().mid(before); });
    ASSERT_EQ(handed.size(), 1) << launches().join(u'|').toStdString() << alerts().join(u'|').toStdString();
    const QString command = handed.first();
    EXPECT_TRUE(command.startsWith(QLatin1String("xdg-email"))) << command.toStdString();
    for (const char *part : {"--to ada@example.org", "--cc grace@example.net", "--bcc alan@example.com",
                             "--subject Plans for Monday", "See you at nine"})
        EXPECT_TRUE(command.contains(QLatin1String(part))) << part << " in " << command.toStdString();
}

// The template manager's grid, as a person sees it: a template's picture is
// its message on a sheet (dark text on it, not a blank sheet), and after its
// body is written longer the picture the grid shows is redrawn.
TEST_F(MailJourney, TheTemplateGridShowsEachTemplatesMessageAndRedrawsItWhenItsBodyChanges)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_NO_FATAL_FAILURE(writeTemplate(QStringLiteral("Preview probe"),
                                          {QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"),
                                           QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW")}));
    const QString window = QStringLiteral("Email Templates");
    ASSERT_TRUE(menu(QStringLiteral("Window > Email Templates")));
    sync();
    click({.window = window, .name = QStringLiteral("listButton")});
    const QString name = templateNamed(QStringLiteral("Preview probe"));
    ASSERT_FALSE(name.isEmpty());
    const Locator grid{.window = window, .cls = QStringLiteral("CWTemplateImageBrowserView")};
    ASSERT_TRUE(select(name, grid));

    // The grid's picture of the template, as the screen shows it.
    const auto picture = [&](const QString &file) {
        sync();
        const QString path = home() + QLatin1Char('/') + file;
        screenshot(path, window);
        const QJsonArray shown = widgets(window, QStringLiteral("CWTemplateImageBrowserView"));
        const QRect cell = rowRect(grid, name);
        QImage image(path);
        if (shown.isEmpty() || !cell.isValid())
            return QImage();
        const QRect browser = rectOf(shown.first().toObject());
        return image.copy(cell.translated(browser.topLeft()));
    };
    // Pixels of text on the sheet, whether or not the selection tints the
    // picture: the sheet is the cell's most common light colour, and text is
    // what is clearly darker on it. Only the columns under the sheet's
    // straight top edge count (its folded corner is shaded, not written on),
    // and only the rows down to the sheet's foot, followed along the last of
    // those columns (the text starts at the left margin, a point from the
    // edge at the grid's size; the name under the sheet is not text of the
    // message).
    const auto textOnTheSheet = [](const QImage &image) {
        QHash<QRgb, int> light;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) >= 160)
                    ++light[image.pixel(x, y)];
        if (light.isEmpty())
            return 0;
        const QRgb sheet = std::max_element(light.keyValueBegin(), light.keyValueEnd(),
                                            [](const auto &a, const auto &b) { return a.second < b.second; })
                               ->first;
        const auto onSheet = [sheet](QRgb pixel) {
            return qAbs(qRed(pixel) - qRed(sheet)) <= 8 && qAbs(qGreen(pixel) - qGreen(sheet)) <= 8
                && qAbs(qBlue(pixel) - qBlue(sheet)) <= 8;
        };
        int top = 0;
        QList<int> columns;
        for (; top < image.height(); ++top) {
            for (int x = 0; x < image.width(); ++x)
                if (onSheet(image.pixel(x, top)))
                    columns << x;
            if (!columns.isEmpty())
                break;
        }
        int text = 0;
        for (int y = top; !columns.isEmpty() && y < image.height() && onSheet(image.pixel(columns.last(), y)); ++y)
            for (const int x : columns)
                text += qGray(image.pixel(x, y)) < qGray(sheet) - 20;
        return text;
    };
    // The grid's pictures are drawn on the side: each is waited for.
    QImage before;
    waitUntil([&] {
        before = picture(QStringLiteral("grid-before.png"));
        return !before.isNull() && textOnTheSheet(before) > 0;
    });
    ASSERT_FALSE(before.isNull());
    EXPECT_GT(textOnTheSheet(before), 0);

    click({.window = window, .cls = QStringLiteral("QTextEdit")});
    key(QStringLiteral("Ctrl+End"));
    for (int line = 0; line < 12; ++line) {
        key(QStringLiteral("Return"));
        type(QStringLiteral("MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM"));
    }
    QImage after;
    waitUntil([&] {
        after = picture(QStringLiteral("grid-after.png"));
        return !after.isNull() && textOnTheSheet(after) > 2 * textOnTheSheet(before);
    });
    ASSERT_FALSE(after.isNull());
    EXPECT_GT(textOnTheSheet(after), 2 * textOnTheSheet(before));
}

// The message window's recipient column, its switches and its HTML panes as
// a person meets them in a new message. The column is on the list's
// mail-like colour and keeps between 100 and 250 points, whether its divider
// or the grip beside the add button is dragged. The mass-mailing switch
// stays at hand while the message's template is edited, and using it leaves
// the template's edition. In the template's HTML mode the Text pane shows
// the plain-text alternative alone, the HTML pane the source with its preview.
TEST_F(MailJourney, TheMessageWindowsColumnSwitchesAndHtmlPanes)
{
    ASSERT_NO_FATAL_FAILURE(startAndOpenANewMessage());
    ASSERT_TRUE(waitUntil([&] { return windowTitles().size() > 1; }, 10000));
    const auto rectOf = [&](const QString &cls, const QString &name = {}) {
        for (const QJsonValue &w : widgets(kEditor, cls)) {
            const QJsonObject o = w.toObject();
            if (!name.isEmpty() && o.value(QLatin1String("name")).toString() != name)
                continue;
            const QJsonArray r = o.value(QLatin1String("rect")).toArray();
            return QRect(r.at(0).toInt(), r.at(1).toInt(), r.at(2).toInt(), r.at(3).toInt());
        }
        return QRect();
    };
    const QRect list = rectOf(QStringLiteral("QListView"));
    ASSERT_TRUE(list.isValid());
    const QString shot = galleryDirectory() + QStringLiteral("/program/message-window-column.png");
    screenshot(shot, kEditor);
    QImage window;
    ASSERT_TRUE(waitUntil([&] { return window.load(shot); }, 10000));
    int windowWidth = 1;
    for (const QJsonValue &w : windows())
        if (w.toObject().value(QLatin1String("name")).toString() == kEditor)
            windowWidth = w.toObject().value(QLatin1String("rect")).toArray().at(2).toInt(1);
    const qreal scale = qreal(window.width()) / windowWidth;
    const QPoint empty = (list.bottomLeft() + QPoint(list.width() / 2, -10)) * scale;
    EXPECT_EQ(window.pixelColor(empty), QColor(214, 221, 229)) << "the list below its rows";

    // The grip drags the divider, within the column's limits.
    const QRect grip = rectOf(QStringLiteral("WTKSplitViewHandler"));
    ASSERT_TRUE(grip.isValid());
    const Locator gripAt{.window = kEditor, .cls = QStringLiteral("WTKSplitViewHandler")};
    const QPoint middle(grip.width() / 2, grip.height() / 2);
    drag(gripAt, middle, middle + QPoint(400, 0), {}, {middle + QPoint(100, 0), middle + QPoint(300, 0)});
    EXPECT_EVENTUALLY_EQ(rectOf(QStringLiteral("QListView")).width(), 250);
    drag(gripAt, middle, middle - QPoint(400, 0), {}, {middle - QPoint(100, 0), middle - QPoint(300, 0)});
    EXPECT_EVENTUALLY_EQ(rectOf(QStringLiteral("QListView")).width(), 100);

    // The switch is off while the template is edited and on again in the
    // merged view.
    click({.window = kEditor, .cls = QStringLiteral("WMEKHasTemplateButton")});
    sync();
    ASSERT_TRUE(windowTitles().contains(QStringLiteral("Composing Message: (No Subject)")))
        << windowTitles().join(QLatin1Char('|')).toStdString();
    const Locator on{.window = kEditor, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("ON")};
    EXPECT_TRUE(value(on).value(QLatin1String("disabled")).toBool()) << "off while the template is edited";
    click({.window = kEditor, .cls = QStringLiteral("WMEKHasTemplateButton")});
    sync();
    EXPECT_FALSE(windowTitles().contains(QStringLiteral("Composing Message: (No Subject)")))
        << "the template button leaves the template's edition";
    EXPECT_FALSE(value(on).value(QLatin1String("disabled")).toBool());
    click(on);
    sync();
    EXPECT_TRUE(rectOf(QStringLiteral("QCheckBox")).isValid()) << "the mass mailing's Bcc box shows";

    // The template's HTML panes.
    click({.window = kEditor, .cls = QStringLiteral("WMEKHasTemplateButton")});
    sync();
    click({.window = kEditor, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("</>")});
    sync();
    EXPECT_TRUE(rectOf(QStringLiteral("QPlainTextEdit"), QStringLiteral("bodyHtmlCodeTextView")).isValid());
    EXPECT_TRUE(rectOf(QStringLiteral("WMEKHtmlPreviewPane")).isValid());
    chooseTab(QStringLiteral("Text"), kEditor);
    EXPECT_TRUE(rectOf(QStringLiteral("QPlainTextEdit"), QStringLiteral("bodyHtmlTextView")).isValid());
    EXPECT_FALSE(rectOf(QStringLiteral("QPlainTextEdit"), QStringLiteral("bodyHtmlCodeTextView")).isValid());
    EXPECT_FALSE(rectOf(QStringLiteral("WMEKHtmlPreviewPane")).isValid()) << "the plain text alone";
    chooseTab(QStringLiteral("HTML"), kEditor);
    EXPECT_TRUE(rectOf(QStringLiteral("WMEKHtmlPreviewPane")).isValid());
    EXPECT_FALSE(rectOf(QStringLiteral("QPlainTextEdit"), QStringLiteral("bodyHtmlTextView")).isValid());
}

// The message window's toolbar is customised from its context menu: the
// dialog lists the items under their palette names, an item unticked leaves
// the bar, and the next message window opens with the same bar.
TEST_F(MailJourney, TheMessageToolbarIsCustomisedOnceForEveryMessageWindow)
{
    ASSERT_NO_FATAL_FAILURE(startAndOpenANewMessage());
    ASSERT_TRUE(waitUntil([&] { return windowTitles().size() > 1; }, 10000));
    const auto toolButtons = [&] {
        QStringList texts;
        for (const QJsonValue &w : widgets(kEditor, QStringLiteral("QToolButton")))
            texts << w.toObject().value(QLatin1String("texts")).toArray().at(0).toString();
        return texts;
    };
    ASSERT_TRUE(toolButtons().contains(QStringLiteral("Attachment"))) << toolButtons().join(u'|').toStdString();
    // The mass-mailing switch has its label under it, like the items' pictures.
    const auto rectOf = [](const QJsonObject &o) {
        const QJsonArray r = o.value(QLatin1String("rect")).toArray();
        return QRect(r.at(0).toInt(), r.at(1).toInt(), r.at(2).toInt(), r.at(3).toInt());
    };
    QRect massLabel, onSwitch;
    for (const QJsonValue &w : widgets(kEditor, QStringLiteral("QLabel")))
        if (w.toObject().value(QLatin1String("texts")).toArray().contains(QStringLiteral("Mass Mailing")))
            massLabel = rectOf(w.toObject());
    for (const QJsonValue &w : widgets(kEditor, QStringLiteral("QPushButton")))
        if (w.toObject().value(QLatin1String("texts")).toArray().contains(QStringLiteral("ON")))
            onSwitch = rectOf(w.toObject());
    ASSERT_TRUE(massLabel.isValid());
    ASSERT_TRUE(onSwitch.isValid());
    EXPECT_GE(massLabel.top(), onSwitch.bottom()) << "under the switch";
    EXPECT_LT(massLabel.left(), onSwitch.center().x());
    EXPECT_GT(massLabel.right(), onSwitch.left());

    rightClick({.window = kEditor, .cls = QStringLiteral("QToolBar")}, QPoint(300, 10));
    QStringList offered;
    for (const QJsonValue &item : popupItems())
        offered << item.toObject().value(QLatin1String("text")).toString();
    // The driver writes the ellipsis as three dots.
    ASSERT_TRUE(offered.contains(QStringLiteral("Customize Toolbar..."))) << offered.join(u'|').toStdString();
    choosePopupItem(QStringLiteral("Customize Toolbar..."));
    ASSERT_TRUE(waitUntil([&] { return windowTitles().contains(QStringLiteral("Customize Toolbar")); }, 10000))
        << windowTitles().join(u'|').toStdString();
    const Locator rows{.window = QStringLiteral("Customize Toolbar"), .cls = QStringLiteral("QListWidget")};
    const QStringList listed = this->rows(rows);
    EXPECT_TRUE(listed.contains(QStringLiteral("Files attachment"))) << listed.join(u'|').toStdString();
    EXPECT_TRUE(listed.contains(QStringLiteral("Mass Mailing")));
    // The row chosen, its tick taken off with the space bar.
    ASSERT_TRUE(select(QStringLiteral("Files attachment"), rows));
    key(QStringLiteral("Space"), rows);
    EXPECT_FALSE(checkedRows(rows).contains(QStringLiteral("Files attachment"))) << checkedRows(rows).join(u'|').toStdString();
    click({.window = QStringLiteral("Customize Toolbar"), .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("OK")});
    EXPECT_TRUE(waitUntil([&] { return !toolButtons().contains(QStringLiteral("Attachment")); }, 10000))
        << toolButtons().join(u'|').toStdString() << windowTitles().join(u'|').toStdString();
    EXPECT_TRUE(toolButtons().contains(QStringLiteral("Send")));

    closeWindow(kEditor);
    ASSERT_TRUE(menu(QStringLiteral("File > New > New Message")));
    ASSERT_TRUE(waitUntil([&] { return toolButtons().contains(QStringLiteral("Send")); }, 10000));
    EXPECT_FALSE(toolButtons().contains(QStringLiteral("Attachment"))) << "the bar as it was customised";
}

// A fresh message window names its header rows and shows its placeholders;
// the mass-mailing switch trades the To, Cc and Bcc rows for the box that
// hides each recipient's address, and back.
TEST_F(MailJourney, AFreshMessageNamesItsHeaderAndMassMailingTradesTheAddressRowsForTheBccBox)
{
    ASSERT_NO_FATAL_FAILURE(startAndOpenANewMessage());
    ASSERT_TRUE(waitUntil([&] { return windowTitles().size() > 1; }, 10000));
    const auto shownTexts = [&] {
        QStringList texts;
        for (const QJsonValue &w : widgets(kEditor))
            for (const QJsonValue &t : w.toObject().value(QLatin1String("texts")).toArray())
                texts << t.toString();
        return texts;
    };
    const QString useBcc = QStringLiteral("Hide recipient email address (use Bcc)");
    // The driver reads a label without its closing colon ("To:" is "To").
    const QStringList addressRows = {QStringLiteral("To"), QStringLiteral("Cc"), QStringLiteral("Bcc")};
    QStringList texts = shownTexts();
    for (const QString &expected : {QStringLiteral("MESSAGE"), QStringLiteral("From"), QStringLiteral("Name"),
                                    QStringLiteral("Subject"), QStringLiteral("(No Subject)"),
                                    QStringLiteral("(No Email Account)"), QStringLiteral("(No Sender Name)")})
        EXPECT_TRUE(texts.contains(expected)) << expected.toStdString() << " in " << texts.join(u'|').toStdString();
    for (const QString &row : addressRows)
        EXPECT_TRUE(texts.contains(row)) << row.toStdString();
    EXPECT_FALSE(texts.contains(useBcc)) << "the box belongs to a mass mailing";

    click({.window = kEditor, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("ON")});
    ASSERT_TRUE(waitUntil([&] { return shownTexts().contains(useBcc); }, 10000)) << shownTexts().join(u'|').toStdString();
    texts = shownTexts();
    for (const QString &row : addressRows)
        EXPECT_FALSE(texts.contains(row)) << row.toStdString() << " in a mass mailing";
    EXPECT_TRUE(texts.contains(QStringLiteral("Subject")));

    click({.window = kEditor, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("OFF")});
    ASSERT_TRUE(waitUntil([&] { return !shownTexts().contains(useBcc); }, 10000)) << shownTexts().join(u'|').toStdString();
    texts = shownTexts();
    for (const QString &row : addressRows)
        EXPECT_TRUE(texts.contains(row)) << row.toStdString() << " back in a single message";
}

} // namespace
} // namespace programtest
