#include "WABEmailTemplateSeeding.h"

#include "WABEmailTemplateModel.h"
#include "WABEmailTemplateStrings.h"

#include "CWTemplate.h"
#include "CWTemplateEntities.h"
#include "WCKMultiValue.h"
#include "WCMKConstants.h"
#include "WCMKEmail.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"
#include "platform/objectstore/ManagedObjectContext.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <utility>

namespace WABEmailTemplateSeeding {

namespace {

using Pair = std::pair<const char *, const char *>;

// Rows 6 to 13 of the legacy placeholders; rows 1 to 5 come before them in
// the general conversion.
constexpr Pair kEmailAndDateKeys[] = {
    { "${Email}", "${email.to}" },       { "${FromAddress}", "${email.from}" },
    { "${FromName}", "${email.fromname}" }, { "${Subject}", "${email.subject}" },
    { "${Date}", "${date.long}" },       { "${ShortDate}", "${date.short}" },
    { "${Time}", "${time.long}" },       { "${ShortTime}", "${time.short}" },
};
constexpr Pair kContactKeys[] = {
    { "${Title}", "${contact.title}" },
    { "${Firstname}", "${contact.firstname}" },
    { "${Name}", "${contact.lastname}" },
    { "${Fullname}", "${contact.fullname}" },
    { "${Organization}", "${contact.organization}" },
};

void replace(QString &text, const char *from, const char *to)
{
    text.replace(QLatin1String(from), QLatin1String(to));
}

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

bool isTaskKind(int kind)
{
    return kind >= 1 && kind <= 3;
}

struct InvitationFile
{
    int kind;
    const char *file;
    const char *name;
};

constexpr InvitationFile kInvitationFiles[] = {
    { 1, "SendTaskInvitation", "Task Invitation" },
    { 2, "SendTaskUpdate", "Task Invitation Update" },
    { 3, "SendTaskStatus", "Pelmora Attendee Task Reply" },
    { 4, "SendEventInvitation", "Event Invitation" },
    { 5, "SendEventUpdate", "Event Invitation Update" },
    { 6, "SendEventStatus", "Pelmora Attendee Event Reply" },
};

int number(const WCMKEmail &email, const QString &property)
{
    return email.valueForProperty(property).toInt();
}

QString text(const WCMKEmail &email, const QString &property)
{
    return email.valueForProperty(property).toString();
}

std::unique_ptr<WCMKEmail> readEmail(const QString &path)
{
    return WCMKRecord::fromFile<WCMKEmail>(path);
}

void copyModes(CWTemplate *t, const WCMKEmail &email)
{
    t->setMode(number(email, kWCMKEmailEditionTextModeProperty));
    t->setValueForKey(number(email, kWCMKEmailTextFormatProperty), QStringLiteral("encoding"));
    t->setValueForKey(number(email, kWCMKEmailSendModeProperty), QStringLiteral("sendMode"));
}

} // namespace

QString generalConversion(QString text)
{
    for (const Pair &p : kContactKeys)
        replace(text, p.first, p.second);
    for (const Pair &p : kEmailAndDateKeys)
        replace(text, p.first, p.second);
    return text;
}

QString invitationConversion(QString text, int kind, bool subjectOnly)
{
    const bool task = isTaskKind(kind);
    replace(text, task ? "${TaskTitle}" : "${EventTitle}", task ? "${task.title}" : "${event.title}");
    if (subjectOnly)
        return text;
    if (task) {
        replace(text, "${TaskStartDate}", "${task.startdate}");
        if (kind == 1 || kind == 2)
            replace(text, "${TaskDueDate}", "${task.duedate}");
    } else {
        replace(text, "${EventStartDate}", "${event.startdate}");
        replace(text, "${EventEndDate}", "${event.enddate}");
    }
    if (kind == 3)
        replace(text, "${StatusAction}", "${task.me.attendee.status}");
    else if (kind == 6)
        replace(text, "${StatusAction}", "${event.me.attendee.status}");
    replace(text, "${Fullname}", "${contact.fullname}");
    for (const Pair &p : kEmailAndDateKeys)
        replace(text, p.first, p.second);
    return text;
}

QString builtInFile(const QString &name)
{
    return QStringLiteral(":/EmailTemplates/") + name + QStringLiteral(".nv4email");
}

QString earlierTemplateListPath()
{
    return platform::paths::applicationSupportFolder()
        + QStringLiteral("/Email Templates/emailPropertiesTemplates_v3.plist");
}

CWTemplate *insertTemplateFromEmail(WABEmailTemplateModel &model, const WCMKEmail &email, const QString &name,
                                    bool convertBodies, bool withHtmlBody)
{
    platform::ManagedObjectContext *context = model.managedObjectContext();
    if (!context)
        return nullptr;
    auto *t = context->insertNewObject<CWTemplate>(QStringLiteral("Template"));
    t->setUniqueId(newId());
    t->setName(name);
    t->setSubject(text(email, kWCMKEmailTitleProperty));
    copyModes(t, email);
    const auto body = [&](const QString &property) {
        const QString value = text(email, property);
        return convertBodies ? generalConversion(value) : value;
    };
    if (email.valueForProperty(kWCMKEmailTextBodyProperty).isValid())
        t->setTextBody(body(kWCMKEmailTextBodyProperty));
    if (withHtmlBody && email.valueForProperty(kWCMKEmailHtmlBodyProperty).isValid())
        t->setHtmlBody(body(kWCMKEmailHtmlBodyProperty));
    t->setFrom(text(email, kWCMKEmailSenderProperty));
    t->setFromName(text(email, kWCMKEmailSenderNameProperty));
    return t;
}

CWTemplate *createInvitationTemplate(WABEmailTemplateModel &model, int kind, const WCKPersonPtr &me)
{
    platform::ManagedObjectContext *context = model.managedObjectContext();
    const InvitationFile *entry = nullptr;
    for (const InvitationFile &f : kInvitationFiles)
        if (f.kind == kind)
            entry = &f;
    if (!context || !entry)
        return nullptr;
    // A built-in file that cannot be read gives a template with empty fields.
    const std::unique_ptr<WCMKEmail> read = readEmail(builtInFile(QLatin1String(entry->file)));
    const WCMKEmail empty;
    const WCMKEmail &email = read ? *read : empty;
    auto *t = context->insertNewObject<CWTemplate>(QStringLiteral("Template"));
    t->setUniqueId(newId());
    t->setName(emailTemplateString(QString::fromUtf8(entry->name)));
    t->setInvitation(kind);
    copyModes(t, email);
    t->setSubject(invitationConversion(text(email, kWCMKEmailTitleProperty), kind, true));
    t->setHtmlBody(invitationConversion(text(email, kWCMKEmailHtmlBodyProperty), kind));
    if (me) {
        t->setFromName(me->displayName());
        const auto addresses = WCKMultiValue::fromVariant(me->valueForProperty(platform::kABEmailProperty));
        t->setFrom(addresses ? WCKMultiValue::primaryValue(*addresses).toString() : QString());
    } else {
        t->setFrom(text(email, kWCMKEmailSenderProperty));
        t->setFromName(text(email, kWCMKEmailSenderNameProperty));
    }
    return t;
}

QVariantMap seedStore(WABEmailTemplateModel &model, bool storeExisted, const WCKPersonPtr &me,
                      const QString &earlierListPath)
{
    QVariantMap earlierList;
    platform::ManagedObjectContext *context = model.managedObjectContext();
    // A store that could not be opened (or migrated) is left alone.
    if (!context || !model.primaryStore())
        return earlierList;

    if (storeExisted) {
        for (int kind : { 6, 3, 5, 1, 2, 4 })
            if (!model.findTemplateOfKind(kind))
                createInvitationTemplate(model, kind, me);
        return earlierList;
    }

    // An earlier release's list, once it exists, stands for the user's own
    // templates, also when it lists none: the examples are only for a user
    // who never had templates.
    if (QFileInfo(earlierListPath).isFile()) {
        earlierList = platform::PropertyList::readFile(earlierListPath).toMap();
        for (auto it = earlierList.cbegin(); it != earlierList.cend(); ++it) {
            const std::unique_ptr<WCMKEmail> email = readEmail(it.key());
            if (!email)
                continue;
            const QVariantList entry = it.value().toList();
            const QString name = entry.isEmpty() ? QString() : entry.first().toString();
            const bool html = !entry.isEmpty() && entry.last().toInt() == 2;
            insertTemplateFromEmail(model, *email, name, true, html);
        }
    } else {
        const std::pair<const char *, const char *> examples[] = {
            { "PlainTextTemplate", "Plain Text Example" },
            { "RichTextTemplate", "Rich Text Example" },
            { "HtmlTextTemplate", "Html Text Example" },
        };
        for (const auto &[file, name] : examples) {
            const std::unique_ptr<WCMKEmail> read = readEmail(builtInFile(QLatin1String(file)));
            const WCMKEmail empty;
            const bool html = QLatin1String(file) == QLatin1String("HtmlTextTemplate");
            insertTemplateFromEmail(model, read ? *read : empty, emailTemplateString(QString::fromUtf8(name)), false, html);
        }
    }
    for (int kind : { 1, 2, 4, 5, 3, 6 })
        createInvitationTemplate(model, kind, me);
    for (const char *name : { "Sales", "Marketing" }) {
        auto *group = context->insertNewObject<CWTemplateGroup>(QStringLiteral("TemplateGroup"));
        group->setName(emailTemplateString(QString::fromUtf8(name)));
        group->setUniqueId(newId());
    }
    model.save();
    return earlierList;
}

CWTemplate *importTemplateFile(WABEmailTemplateModel &model, const QString &path)
{
    const std::unique_ptr<WCMKEmail> email = readEmail(path);
    if (!email)
        return nullptr;
    return insertTemplateFromEmail(model, *email, emailTemplateString(QStringLiteral("Imported Template")), true, true);
}

} // namespace WABEmailTemplateSeeding
