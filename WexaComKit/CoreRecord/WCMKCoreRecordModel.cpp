#include "WCMKCoreRecordModel.h"

#include "WCMKCoreCall.h"
#include "WCMKCoreChat.h"
#include "WCMKCoreDocument.h"
#include "WCMKCoreEmail.h"
#include "WCMKCoreEmailPerson.h"
#include "WCMKCoreFax.h"
#include "WCMKCorePerson.h"
#include "WCMKCoreSms.h"

#include "platform/objectstore/ManagedObjectModel.h"

#include <QtGlobal>

using platform::AttributeType;

namespace {

platform::AttributeDescription text(const char *name, bool indexed = false)
{
    return {.name = QString::fromLatin1(name), .type = AttributeType::String, .indexed = indexed};
}
platform::AttributeDescription date(const char *name)
{
    return {.name = QString::fromLatin1(name), .type = AttributeType::Date};
}
platform::AttributeDescription integer(const char *name, qint64 defaultValue = 0)
{
    return {.name = QString::fromLatin1(name), .type = AttributeType::Integer32, .defaultValue = defaultValue};
}
platform::AttributeDescription real(const char *name, double defaultValue = 0)
{
    return {.name = QString::fromLatin1(name), .type = AttributeType::Double, .defaultValue = defaultValue};
}
platform::RelationshipDescription toOne(const char *name, const char *destination, const char *inverse)
{
    return {.name = QString::fromLatin1(name), .destination = QString::fromLatin1(destination),
            .inverse = QString::fromLatin1(inverse)};
}
platform::RelationshipDescription toMany(const char *name, const char *destination, const char *inverse)
{
    return {.name = QString::fromLatin1(name), .destination = QString::fromLatin1(destination),
            .inverse = QString::fromLatin1(inverse), .toMany = true};
}

std::shared_ptr<const platform::ManagedObjectModel> buildModel()
{
    auto model = std::make_shared<platform::ManagedObjectModel>();
    model->addEntity(QStringLiteral("CoreRecord"), {}, true)
        .addAttribute(text("uniqueId", true))
        .addAttribute(text("subject"))
        .addAttribute(text("comment"))
        .addAttribute(date("date"))
        .addAttribute(date("creationDate"))
        .addAttribute(date("modificationDate"))
        .addAttribute(integer("direction"))
        .addAttribute(real("duration"))
        .addAttribute(real("formatVersion", 3.0))
        .addAttribute(text("representedFilePath"))
        .addAttribute(text("primaryCategoryId"))
        .addRelationship(toMany("categories", "Category", "records"))
        .addRelationship(toMany("projects", "Project", "records"));

    model->addEntity(QStringLiteral("Email"), QStringLiteral("CoreRecord"))
        .addAttribute(text("accountPath"))
        .addAttribute(date("sendingDate"))
        .addAttribute(date("receptionDate"))
        .addAttribute(text("invitStatus"))
        .addRelationship(toOne("sender", "EmailPerson", "outEmails"))
        .addRelationship(toMany("recipients", "EmailPerson", "inEmails"))
        .addRelationship(toOne("mailbox", "Mailbox", "emails"))
        .addRelationship(toMany("files", "File", "emails"));
    model->addEntity(QStringLiteral("Call"), QStringLiteral("CoreRecord"))
        .addAttribute(text("phoneNumber"))
        .addAttribute(text("deviceName"))
        .addAttribute(integer("deviceType"))
        .addAttribute(integer("mode"))
        .addRelationship(toOne("sender", "Person", "outCalls"))
        .addRelationship(toMany("recipients", "Person", "inCalls"));
    model->addEntity(QStringLiteral("Chat"), QStringLiteral("CoreRecord"))
        .addAttribute(integer("type"))
        .addRelationship(toOne("logFile", "File", "chat"))
        .addRelationship(toOne("sender", "Person", "outChats"))
        .addRelationship(toMany("recipients", "Person", "inChats"));
    model->addEntity(QStringLiteral("Document"), QStringLiteral("CoreRecord"))
        .addAttribute(text("title"))
        .addAttribute(text("sendingLocation"))
        .addAttribute(date("sendingDate"))
        .addAttribute(date("receptionDate"))
        .addAttribute(integer("privacy"))
        .addAttribute(integer("revision"))
        .addAttribute(integer("registered"))
        .addRelationship(toMany("files", "File", "documents"))
        .addRelationship(toMany("recipientAddresses", "Address", "documents"))
        .addRelationship(toOne("sender", "Person", "outDocuments"))
        .addRelationship(toMany("recipients", "Person", "inDocuments"));
    model->addEntity(QStringLiteral("Fax"), QStringLiteral("CoreRecord"))
        .addAttribute(text("title"))
        .addAttribute(text("sendingLocation"))
        .addAttribute(date("sendingDate"))
        .addAttribute(date("receptionDate"))
        .addAttribute(text("sendingPhoneNumber"))
        .addAttribute(text("receptionPhoneNumber"))
        .addAttribute(text("deviceName"))
        .addAttribute(integer("type"))
        .addRelationship(toMany("files", "File", "faxes"))
        .addRelationship(toOne("sender", "Person", "outFaxes"))
        .addRelationship(toMany("recipients", "Person", "inFaxes"));
    model->addEntity(QStringLiteral("Sms"), QStringLiteral("CoreRecord"))
        .addAttribute(text("content"))
        .addAttribute(text("phoneNumber"))
        .addAttribute(text("deviceName"))
        .addAttribute(integer("deviceType"))
        .addAttribute(integer("type"))
        .addRelationship(toOne("sender", "Person", "outSms"))
        .addRelationship(toMany("recipients", "Person", "inSms"));

    auto person = model->addEntity(QStringLiteral("Person"));
    person.addAttribute(text("uniqueId", true));
    for (const char *kind : {"Calls", "Chats", "Documents", "Faxes", "Sms"}) {
        const QByteArray k(kind);
        const char *entity = k == "Calls" ? "Call" : k == "Chats" ? "Chat" : k == "Documents" ? "Document"
                                                   : k == "Faxes" ? "Fax" : "Sms";
        person.addAttribute(integer(QByteArray("in" + k + "Count").constData()))
            .addAttribute(integer(QByteArray("out" + k + "Count").constData()))
            .addRelationship(toMany(QByteArray("in" + k).constData(), entity, "recipients"))
            .addRelationship(toMany(QByteArray("out" + k).constData(), entity, "sender"));
    }
    person.addRelationship(toMany("addresses", "Address", "persons"));

    model->addEntity(QStringLiteral("EmailPerson"))
        .addAttribute(text("address", true))
        .addAttribute(integer("inEmailsCount"))
        .addAttribute(integer("outEmailsCount"))
        .addRelationship(toMany("inEmails", "Email", "recipients"))
        .addRelationship(toMany("outEmails", "Email", "sender"))
        .addRelationship(toMany("mailboxes", "Mailbox", "persons"));
    model->addEntity(QStringLiteral("Mailbox"))
        .addAttribute(text("path", true))
        .addRelationship(toMany("emails", "Email", "mailbox"))
        .addRelationship(toMany("persons", "EmailPerson", "mailboxes"));
    model->addEntity(QStringLiteral("File"))
        .addAttribute(text("path", true))
        .addRelationship(toOne("chat", "Chat", "logFile"))
        .addRelationship(toMany("documents", "Document", "files"))
        .addRelationship(toMany("faxes", "Fax", "files"))
        .addRelationship(toMany("emails", "Email", "files"));
    model->addEntity(QStringLiteral("Address"))
        .addAttribute(text("address", true))
        .addRelationship(toMany("persons", "Person", "addresses"))
        .addRelationship(toMany("documents", "Document", "recipientAddresses"));
    model->addEntity(QStringLiteral("Category"))
        .addAttribute(text("uniqueId", true))
        .addRelationship(toMany("records", "CoreRecord", "categories"));
    model->addEntity(QStringLiteral("Project"))
        .addAttribute(text("uniqueId", true))
        .addRelationship(toMany("records", "CoreRecord", "projects"));

    model->registerClass<WCMKCoreEmail>(QStringLiteral("Email"));
    model->registerClass<WCMKCoreCall>(QStringLiteral("Call"));
    model->registerClass<WCMKCoreChat>(QStringLiteral("Chat"));
    model->registerClass<WCMKCoreDocument>(QStringLiteral("Document"));
    model->registerClass<WCMKCoreFax>(QStringLiteral("Fax"));
    model->registerClass<WCMKCoreSms>(QStringLiteral("Sms"));
    model->registerClass<WCMKCorePerson>(QStringLiteral("Person"));
    model->registerClass<WCMKCoreEmailPerson>(QStringLiteral("EmailPerson"));

    QString problem;
    if (!model->finish(&problem))
        qFatal("WexaCoreRecord model: %s", qPrintable(problem));
    return model;
}

} // namespace

std::shared_ptr<const platform::ManagedObjectModel> WCMKCoreRecordModel::model()
{
    static const std::shared_ptr<const platform::ManagedObjectModel> shared = buildModel();
    return shared;
}
