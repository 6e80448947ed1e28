// Filling the template store: an earlier release's template list converted,
// the invitation templates' conversion and sender, imported files.

#include "EmailTemplateFixture.h"

#include "WABEmailTemplateSeeding.h"

#include "WCMKConstants.h"
#include "WCMKEmail.h"

#include "platform/foundation/PropertyList.h"

#include <algorithm>

using namespace platform;

namespace {

QString writeEmail(const QString &path, const QVariantMap &properties)
{
    QVariantMap d = properties;
    d.insert(QStringLiteral("UID"), QStringLiteral("UID-") + QFileInfo(path).baseName());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(PropertyList::write(d, PlistFormat::Xml));
    return path;
}

} // namespace

TEST_F(EmailTemplateFixture, AnEarlierReleaseListBecomesTheTemplatesOfANewStore)
{
    const QString folder = supportFolder() + QStringLiteral("/Email Templates");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString body = QStringLiteral("${Title} ${Name}, ${Today} ${Email} <${Organization}>");
    const QString html = writeEmail(folder + QStringLiteral("/news.nv4email"),
        { { kWCMKEmailTitleProperty, QStringLiteral("News for ${Firstname}") },
          { kWCMKEmailTextBodyProperty, body },
          { kWCMKEmailHtmlBodyProperty, QStringLiteral("<p>${Fullname}</p>") },
          { kWCMKEmailEditionTextModeProperty, 2 }, { kWCMKEmailSendModeProperty, 2 },
          { kWCMKEmailTextFormatProperty, 4 }, { kWCMKEmailSenderProperty, QStringLiteral("me@example.org") } });
    const QString plain = writeEmail(folder + QStringLiteral("/plain.nv4email"),
        { { kWCMKEmailTitleProperty, QStringLiteral("Plain") },
          { kWCMKEmailHtmlBodyProperty, QStringLiteral("<p>not taken</p>") } });
    const QVariantMap list{
        { html, QVariantList{ QStringLiteral("News"), QStringLiteral("x"), 2 } },
        { plain, QVariantList{ QStringLiteral("Plain one"), 1 } },
        { folder + QStringLiteral("/missing.nv4email"), QVariantList{ QStringLiteral("Gone"), 2 } },
    };
    QFile listFile(WABEmailTemplateSeeding::earlierTemplateListPath());
    ASSERT_TRUE(listFile.open(QIODevice::WriteOnly));
    listFile.write(PropertyList::write(list, PlistFormat::Xml));
    listFile.close();

    WABAddressBookMailTemplates *controller = WABAddressBookMailTemplates::sharedInstance();
    EXPECT_EQ(controller->templateDictionary().size(), 3);
    WABAddressBookMailTemplates::resetSharedInstance();
    WABEmailTemplateModel model(storePath());
    QMap<QString, CWTemplate *> ordinary;
    int invitations = 0;
    for (CWTemplate *t : templatesIn(model))
        t->invitation() == 0 ? void(ordinary.insert(t->name(), t)) : void(++invitations);
    EXPECT_EQ(ordinary.keys(), (QStringList{ "News", "Plain one" })) << "no examples, the unreadable file skipped";
    EXPECT_EQ(invitations, 6);
    CWTemplate *news = ordinary.value(QStringLiteral("News"));
    ASSERT_TRUE(news);
    EXPECT_EQ(news->subject(), QStringLiteral("News for ${Firstname}")) << "the subject is copied as it is";
    EXPECT_EQ(news->textBody(), QStringLiteral("${contact.title} ${contact.lastname}, ${Today} ${email.to} <${contact.organization}>"));
    EXPECT_EQ(news->htmlBody(), QStringLiteral("<p>${contact.fullname}</p>"));
    EXPECT_EQ(news->mode(), 2);
    EXPECT_EQ(news->valueForKey(QStringLiteral("sendMode")).toInt(), 2);
    EXPECT_EQ(news->from(), QStringLiteral("me@example.org"));
    EXPECT_TRUE(ordinary.value(QStringLiteral("Plain one"))->htmlBody().isEmpty())
        << "an HTML body only for entries marked 2";
}

TEST_F(EmailTemplateFixture, AnEarlierReleaseListWithoutEntriesBringsNoExamples)
{
    // The user of the earlier release had no templates: the new store gets
    // only what every store needs, not the examples meant for a new user.
    ASSERT_TRUE(QDir().mkpath(supportFolder() + QStringLiteral("/Email Templates")));
    QFile listFile(WABEmailTemplateSeeding::earlierTemplateListPath());
    ASSERT_TRUE(listFile.open(QIODevice::WriteOnly));
    listFile.write(PropertyList::write(QVariantMap(), PlistFormat::Xml));
    listFile.close();

    WABAddressBookMailTemplates::sharedInstance();
    WABAddressBookMailTemplates::resetSharedInstance();
    WABEmailTemplateModel model(storePath());
    QList<int> kinds;
    for (CWTemplate *t : templatesIn(model))
        kinds << t->invitation();
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, (QList<int>{ 1, 2, 3, 4, 5, 6 }));
    EXPECT_EQ(model.managedObjectContext()->executeFetchRequest(FetchRequest(QStringLiteral("TemplateGroup"))).size(), 2);
}

TEST(WABEmailTemplateSeeding, InvitationConversionFollowsTheKind)
{
    using WABEmailTemplateSeeding::invitationConversion;
    const QString task = QStringLiteral("${TaskTitle}|${TaskStartDate}|${TaskDueDate}|${StatusAction}|${Fullname}|${FromName}|${ShortTime}");
    const QString event = QStringLiteral("${EventTitle}|${EventStartDate}|${EventEndDate}|${StatusAction}|${Email}");
    const struct
    {
        int kind;
        QString text;
        bool subjectOnly;
        QString expected;
    } cases[] = {
        { 1, task, false, "${task.title}|${task.startdate}|${task.duedate}|${StatusAction}|${contact.fullname}|${email.fromname}|${time.short}" },
        { 3, task, false, "${task.title}|${task.startdate}|${TaskDueDate}|${task.me.attendee.status}|${contact.fullname}|${email.fromname}|${time.short}" },
        { 1, task, true, "${task.title}|${TaskStartDate}|${TaskDueDate}|${StatusAction}|${Fullname}|${FromName}|${ShortTime}" },
        { 4, event, false, "${event.title}|${event.startdate}|${event.enddate}|${StatusAction}|${email.to}" },
        { 6, event, false, "${event.title}|${event.startdate}|${event.enddate}|${event.me.attendee.status}|${email.to}" },
        { 4, task, false, "${TaskTitle}|${TaskStartDate}|${TaskDueDate}|${StatusAction}|${contact.fullname}|${email.fromname}|${time.short}" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(invitationConversion(c.text, c.kind, c.subjectOnly), c.expected) << c.kind << " " << c.subjectOnly;
}

TEST_F(EmailTemplateFixture, InvitationTemplatesTakeTheSenderOfTheMeCard)
{
    WABEmailTemplateModel model(storePath());
    CWTemplate *withMe = WABEmailTemplateSeeding::createInvitationTemplate(model, 3, person(alice));
    ASSERT_TRUE(withMe);
    EXPECT_EQ(withMe->fromName(), person(alice)->displayName());
    EXPECT_EQ(withMe->from(), QStringLiteral("alice@work.example"));
    EXPECT_TRUE(withMe->htmlBody().contains(QLatin1String("${task.me.attendee.status}")));
    EXPECT_FALSE(withMe->htmlBody().contains(QLatin1String("${StatusAction}")));
    EXPECT_TRUE(withMe->subject().contains(QLatin1String("${task.title}")));

    CWTemplate *withoutMe = WABEmailTemplateSeeding::createInvitationTemplate(model, 1, nullptr);
    EXPECT_TRUE(withoutMe->from().isEmpty()) << "the built-in file's sender, which is empty";
    EXPECT_TRUE(withoutMe->htmlBody().contains(QLatin1String("${task.duedate}")));
    EXPECT_EQ(withoutMe->name(), QStringLiteral("Task Invitation"));
}

TEST_F(EmailTemplateFixture, AnOpenedLegacyFileBecomesAnImportedTemplate)
{
    WABAddressBookMailTemplates *controller = WABAddressBookMailTemplates::sharedInstance();
    const qsizetype before = controller->templates().size();
    const QString path = writeEmail(supportFolder() + QStringLiteral("/letter.nv4email"),
        { { kWCMKEmailTitleProperty, QStringLiteral("${Subject}") },
          { kWCMKEmailTextBodyProperty, QStringLiteral("Dear ${Firstname}, ${Date}") } });
    QMetaObject::invokeMethod(controller, "addTemplateWithFilename", Q_ARG(QString, path));
    CWTemplate *imported = nullptr;
    for (CWTemplate *t : controller->templates())
        if (t->name() == QLatin1String("Imported Template"))
            imported = t;
    ASSERT_TRUE(imported);
    EXPECT_EQ(imported->subject(), QStringLiteral("${Subject}"));
    EXPECT_EQ(imported->textBody(), QStringLiteral("Dear ${contact.firstname}, ${date.long}"));
    EXPECT_TRUE(imported->isInserted()) << "saved with the next save";
    controller->addTemplateWithFilename(supportFolder() + QStringLiteral("/none.nv4email"));
    EXPECT_EQ(controller->templates().size(), before + 1) << "a file that cannot be read adds nothing";
}
