// Writes the seed corpora of the harnesses with the project's own writers, so
// the seeds are the forms the program itself produces:
//   fuzz_seeds <folder>   ->   <folder>/<harness>/<name>

#include "../WexaComKit/tests/TranscriptWriters.h"
#include "WABProject.h"
#include "WABProjectCustomField.h"
#include "WABProjectManagedObjectContext.h"
#include "WABProjectManager.h"
#include "WABProjectProcess.h"
#include "WABProjectResource.h"
#include "WABProjectStep.h"
#include "WCKRemoteAddressBook.h"
#include "WCMKCall.h"
#include "WCMKChat.h"
#include "WCMKConstants.h"
#include "WCMKDocument.h"
#include "WCMKEmail.h"
#include "WCMKFax.h"
#include "WCMKMeeting.h"
#include "WDOPKFrameCodec.h"
#include "WDOPKMessageSchema.h"
#include "WDOPKPeerMetadata.h"
#include "WFKHashNode.h"
#include "WFKNode.h"
#include "WFKNode2.h"
#include "WFKXMLEntities.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/addressbook/ABPerson.h"
#include "platform/addressbook/ABVCard.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/Predicate.h"
#include "platform/foundation/PropertyList.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace platform;

namespace {

QDir g_root;
int g_failures = 0;

void seed(const char *harness, const QString &name, const QByteArray &bytes)
{
    if (bytes.isEmpty()) {
        std::fprintf(stderr, "%s/%s: nothing written\n", harness, qPrintable(name));
        ++g_failures;
        return;
    }
    g_root.mkpath(QString::fromLatin1(harness));
    QFile file(g_root.filePath(QString::fromLatin1(harness) + QLatin1Char('/') + name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(file.fileName()), qPrintable(file.errorString()));
        ++g_failures;
    }
}

QVariantMap samplePlist()
{
    return QVariantMap {
        { QStringLiteral("name"), QStringLiteral("Zoë & <Ann>") },
        { QStringLiteral("count"), qint64(-42) },
        { QStringLiteral("big"), QVariant::fromValue(quint64(18446744073709551615ULL)) },
        { QStringLiteral("ratio"), 0.1 },
        { QStringLiteral("flag"), true },
        { QStringLiteral("when"), QDateTime(QDate(2024, 2, 29), QTime(13, 5, 7, 250), Qt::UTC) },
        { QStringLiteral("bytes"), QByteArray("\x00\x01\xfe\xff", 4) },
        { QStringLiteral("list"),
            QVariantList { 1, QStringLiteral("two"), QVariantList {}, QVariantMap {} } },
        { QStringLiteral("uid"), QVariant::fromValue(PlistUid { 7 }) },
    };
}

WFKNodePtr sampleTree()
{
    auto root
        = WFKNode::treeNodeWithData(QVariantMap { { QStringLiteral("title"), QStringLiteral("Projects") } });
    auto first = root->appendChildWithData(QStringLiteral("first"));
    first->appendChildWithData(qint64(3));
    root->appendChildWithData(QVariantList { 1.5, QStringLiteral("x") });
    return root;
}

WFKHashNodePtr sampleHashTree()
{
    auto root = std::make_shared<WFKHashNode>(QStringLiteral("root"));
    auto a = root->addChildWithData(QVariantMap { { QStringLiteral("k"), 1 } }, QStringLiteral("a"));
    a->addChildWithData(QStringLiteral("leaf"), QStringLiteral("b"));
    root->addChildWithData(QVariant(), QStringLiteral("empty"));
    return root;
}

void plistSeeds()
{
    const QVariant values[]
        = { samplePlist(), QVariantList { QStringLiteral("a"), 1, 2.5 }, QStringLiteral("text") };
    int i = 0;
    for (const QVariant &value : values) {
        seed("plist", QStringLiteral("value%1.xml").arg(i), PropertyList::write(value, PlistFormat::Xml));
        seed("plist", QStringLiteral("value%1.bplist").arg(i),
            PropertyList::write(value, PlistFormat::Binary));
        ++i;
    }
}

void keyedArchiveSeeds()
{
    const WFKNodePtr tree = sampleTree();
    seed("keyed_archive", QStringLiteral("node.bplist"),
        KeyedArchiver::archivedDataWithRootObject(tree.get()));
    seed("keyed_archive", QStringLiteral("node.xml"),
        KeyedArchiver::archivedDataWithRootObject(tree.get(), PlistFormat::Xml));
    auto node2 = WFKNode2::treeNodeWithData(QStringLiteral("two"));
    node2->appendChild(WFKNode2::treeNodeWithData(qint64(5)));
    seed("keyed_archive", QStringLiteral("node2.bplist"),
        KeyedArchiver::archivedDataWithRootObject(node2.get()));
    const WFKHashNodePtr hashTree = sampleHashTree();
    seed("keyed_archive", QStringLiteral("hashnode.bplist"),
        KeyedArchiver::archivedDataWithRootObject(hashTree.get()));
    seed("keyed_archive", QStringLiteral("hashnode.xml"),
        KeyedArchiver::archivedDataWithRootObject(hashTree.get(), PlistFormat::Xml));
    seed("keyed_archive", QStringLiteral("plain.bplist"),
        KeyedArchiver::archivedDataWithRootObject(QVariant(samplePlist().value(QStringLiteral("list")))));
}

void predicateSeeds()
{
    const char *formats[] = {
        "name == %@",
        "%K BEGINSWITH[cd] 'an'",
        "%@ != name AND %K BEGINSWITH 'a' AND age > %d AND score <= %f",
        "ANY tags IN {'a', 'c'} OR NOT (name LIKE[c] '*mile')",
        "children.@count == 1 && SUBQUERY(children, $c, $c.age < 5).@count > 0",
        "when < CAST(730000000, \"NSDate\") || name MATCHES '^A.*'",
        "age BETWEEN {40, 50} AND $limit == nil",
        "TRUEPREDICATE",
        "ALL children.name CONTAINS 'x' AND NONE tags ENDSWITH[d] 'z'",
        "tags == %@ AND now() > when",
    };
    const QVariantList arguments { QStringLiteral("Ann"), QStringLiteral("name"), 7, 1.5,
        QVariantList { 1, QStringLiteral("b") } };
    int i = 0;
    for (const char *format : formats) {
        // The format as written, and the form the parser gives it.
        seed("predicate", QStringLiteral("format%1").arg(i), QByteArray(format));
        const Predicate predicate = Predicate::predicateWithFormat(QString::fromLatin1(format), arguments);
        seed("predicate", QStringLiteral("written%1").arg(i), predicate.predicateFormat().toUtf8());
        ++i;
    }
}

void vcardSeeds()
{
    ABPersonPtr person = ABPerson::create();
    person->setValueForProperty(QStringLiteral("Émile"), kABFirstNameProperty);
    person->setValueForProperty(QStringLiteral("Zola; Jr."), kABLastNameProperty);
    person->setValueForProperty(QStringLiteral("Acme, Inc."), kABOrganizationProperty);
    person->setValueForProperty(QStringLiteral("line one\nline two"), kABNoteProperty);
    person->setValueForProperty(QDate(1840, 4, 2), kABBirthdayProperty);
    ABMutableMultiValue phones;
    phones.addValue(QStringLiteral("+33 1 23 45 67 89"), kABPhoneMobileLabel);
    phones.addValue(QStringLiteral("555-0100"), QStringLiteral("boat"));
    person->setValueForProperty(phones.toVariant(), kABPhoneProperty);
    ABMutableMultiValue addresses;
    addresses.addValue(QVariantMap { { kABAddressStreetKey, QStringLiteral("1 Rue X\nBât 2") },
                           { kABAddressCityKey, QStringLiteral("Paris") },
                           { kABAddressCountryCodeKey, QStringLiteral("fr") } },
        kABHomeLabel);
    person->setValueForProperty(addresses.toVariant(), kABAddressProperty);
    person->setImageData(QByteArray("\x89PNG\r\n\x1a\nfake", 12));
    seed("vcard", QStringLiteral("person.vcf"), ABVCard::write(*person, true));

    ABPersonPtr company = ABPerson::create();
    company->setValueForProperty(QStringLiteral("Wexa"), kABOrganizationProperty);
    company->setValueForProperty(kABShowAsCompany, kABPersonFlags);
    ABMutableMultiValue emails;
    emails.addValue(QStringLiteral("a@example.org"), kABWorkLabel);
    emails.addValue(QStringLiteral("b@example.org"), kABHomeLabel);
    emails.setPrimaryIdentifier(emails.identifierAtIndex(1));
    company->setValueForProperty(emails.toVariant(), kABEmailProperty);
    seed("vcard", QStringLiteral("company.vcf"), ABVCard::write(*company, true));

    // Other programs' styles, which the reader takes too.
    seed("vcard", QStringLiteral("v21.vcf"),
        "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:M=FCller;J=\r\n="
        "F6rg\r\n"
        "TEL;CELL;PREF:123\r\nitem1.EMAIL;type=INTERNET:x@y.z\r\nitem1.X-ABLabel:_$!<Other>!$_\r\n"
        "PHOTO;ENCODING=BASE64;TYPE=GIF:R0lGODlh\r\nEND:VCARD\r\n");
}

void nodeDictionarySeeds()
{
    seed("node_dictionary", QStringLiteral("node.xml"),
        PropertyList::write(sampleTree()->WFKNodeToDictionary(), PlistFormat::Xml));
    seed("node_dictionary", QStringLiteral("node.bplist"),
        PropertyList::write(sampleTree()->WFKNodeToDictionary(), PlistFormat::Binary));
    seed("node_dictionary", QStringLiteral("hashnode.xml"),
        PropertyList::write(sampleHashTree()->dictionaryRepresentation(), PlistFormat::Xml));
}

void textSeeds()
{
    // The first byte picks the decoder (see text_decoding.cpp).
    auto text = [](char selector, const QByteArray &body) { return QByteArray(1, selector) + body; };
    seed("text_decoding", QStringLiteral("qp-utf8"), text(0, "Caf=C3=A9 au lait=\r\nsoft=3D_x"));
    seed("text_decoding", QStringLiteral("qp-latin1"), text(6, "Caf=E9 =\nnext"));
    seed("text_decoding", QStringLiteral("entities"),
        text(1,
            WFKXMLEntities::stringByEncodingXMLEntities(QStringLiteral("a < b & \"c\" 'd' é")).toUtf8()
                + " &eacute;&#233;&#xE9;&#x1F600;&bogus;&#;"));
    seed("text_decoding", QStringLiteral("enriched"),
        text(2, "<bold>Hi</bold> <param>x</param><color><param>red</param>there</color>\n\n<<not>"));
    seed("text_decoding", QStringLiteral("richtext"),
        text(3, "<bold>Hi</bold><nl><lt>tag<comment>c</comment>"));
    seed("text_decoding", QStringLiteral("flatten"), text(4, "<p>one</p><br/>two <b>three"));
    seed("text_decoding", QStringLiteral("hex"), text(5, "FFFE4100420043"));
}

void dateSeeds()
{
    // The first byte picks the formatter (see date_parsing.cpp).
    auto text = [](char selector, const QByteArray &body) { return QByteArray(1, selector) + body; };
    seed("date_parsing", QStringLiteral("iso-day"), text(0, "2024-02-29"));
    seed("date_parsing", QStringLiteral("slashes"), text(1, "31/12/1999"));
    seed("date_parsing", QStringLiteral("compact"), text(2, "202402291305"));
    seed("date_parsing", QStringLiteral("time"), text(3, "23:59"));
    seed("date_parsing", QStringLiteral("email"), text(4, "Thu, 29 Feb 2024 13:05:07 +0100"));
    seed("date_parsing", QStringLiteral("iso-full"), text(5, "2024-02-29T13:05:07.250+01:00"));
    seed("date_parsing", QStringLiteral("pattern"), text(char(0xF0), "d MMM y HH:mm\n5 Mar 2021 08:00"));
}

// The first byte picks the kind (see com_record.cpp): call, chat, document,
// e-mail, fax, meeting.
void comRecordSeeds()
{
    WCMKCall call;
    call.setValueForProperty(qint64(3725), kWCMKCallDurationProperty);
    WCMKChat chat;
    chat.setValueForProperty(qint64(2), kWCMKChatTypeProperty);
    WCMKDocument document;
    document.setValueForProperty(QVariantMap { { QStringLiteral("A:ABPerson"), QStringLiteral("a@x.org") } },
        kWCMKDocumentRecipientsProperty);
    WCMKEmail email;
    email.setValueForProperty(QStringList { QStringLiteral("a@x.org") }, kWCMKEmailRecipientsProperty);
    WCMKFax fax;
    fax.setValueForProperty(QStringLiteral("Modem"), kWCMKFaxDeviceNameProperty);
    WCMKMeeting meeting;
    meeting.setValueForProperty(QStringLiteral("Room 4"), kWCMKMeetingLocationProperty);
    WCMKRecord *const records[] = { &call, &chat, &document, &email, &fax, &meeting };
    QTemporaryDir dir;
    char kind = 0;
    for (WCMKRecord *record : records) {
        record->setValueForProperty(QStringLiteral("Subject é"), kWCMKSubjectProperty);
        record->setValueForProperty(QStringList { QStringLiteral("7") }, kWCMKCategoryProperty);
        for (const PlistFormat format : { PlistFormat::Binary, PlistFormat::Xml }) {
            record->writeToFile(dir.path(), QStringLiteral("record"), format);
            QFile file(record->filePath(dir.path(), QStringLiteral("record")));
            file.open(QIODevice::ReadOnly);
            seed("com_record",
                QStringLiteral("%1.%2").arg(record->fileExtension(),
                    format == PlistFormat::Binary ? QStringLiteral("bplist") : QStringLiteral("xml")),
                QByteArray(1, kind) + file.readAll());
        }
        ++kind;
    }
}

void chatTranscriptSeeds()
{
    const QDateTime start(QDate(2024, 5, 1), QTime(9, 0), Qt::UTC);
    for (const QString &service : { QStringLiteral("AIM"), QStringLiteral("Jabber") }) {
        auto me = std::make_shared<FixturePresentity>(service, QStringLiteral("myself"));
        auto bob = std::make_shared<FixturePresentity>(service, QStringLiteral("bobby"));
        const QVariantList messages {
            QVariant::fromValue<CodingPtr>(std::make_shared<FixtureMessage>(me, start, QStringLiteral("hi"))),
            QVariant::fromValue<CodingPtr>(std::make_shared<FixtureMessage>(
                bob, start.addSecs(600), QStringLiteral("hello <b>you</b>"))),
        };
        const QVariantList root { service, messages, QVariantList { QVariant::fromValue<CodingPtr>(bob) } };
        seed("chat_transcript", service + QStringLiteral(".ichat"),
            KeyedArchiver::archivedDataWithRootObject(root));
        seed("chat_transcript", service + QStringLiteral(".xml"),
            KeyedArchiver::archivedDataWithRootObject(root, PlistFormat::Xml));
    }
}

// The first byte picks the file name (see mail_message.cpp): 0 a Maildir
// name with flags, 3 an .emlx name.
void mailSeeds()
{
    const QByteArray plain
        = "From: Ann <ann@example.org>\r\nTo: bob@example.org, \"Zoe, Z\" <z@example.org>\r\n"
          "Cc: =?UTF-8?Q?=C3=89mile?= <e@example.org>\r\nSubject: =?UTF-8?B?Q2Fmw6k=?=\r\n"
          "Date: Thu, 29 Feb 2024 13:05:07 +0100\r\nMessage-ID: <1@example.org>\r\n\r\n"
          "Hello.\r\n";
    const QByteArray mixed = "From: ann@example.org\nTo: bob@example.org\nSubject: Invitation\n"
                             "MIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=\"b1\"\n\n"
                             "--b1\nContent-Type: multipart/alternative; boundary=\"b2\"\n\n"
                             "--b2\nContent-Type: text/plain; charset=iso-8859-1\n"
                             "Content-Transfer-Encoding: quoted-printable\n\nCaf=E9=\n au lait\n"
                             "--b2\nContent-Type: text/html\n\n<p>Caf&eacute;</p>\n--b2--\n"
                             "--b1\nContent-Type: text/calendar; method=REQUEST; name=\"invite.ics\"\n"
                             "Content-Transfer-Encoding: base64\n\n"
        + QByteArray("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:1\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n").toBase64()
        + "\n--b1\nContent-Type: application/pdf\nContent-Disposition: attachment; "
          "filename=\"a.pdf\"\n\nJVBERi0=\n--b1--\n";
    seed("mail_message", QStringLiteral("plain"), QByteArray(1, 0) + plain);
    seed("mail_message", QStringLiteral("mixed"), QByteArray(1, 0) + mixed);
    seed("mail_message", QStringLiteral("emlx"),
        QByteArray(1, 3) + QByteArray::number(mixed.size()) + "\n" + mixed
            + PropertyList::write(
                QVariantMap { { QStringLiteral("flags"), 8590195713LL } }, PlistFormat::Xml));
}

void projectFormSeeds()
{
    const auto manager = WABProjectManager::create();
    platform::ManagedObjectContext *context = manager->managedObjectContext();
    auto *project = context->insertNewObject<WABProject>(QStringLiteral("Project"));
    project->beginTransaction();
    project->setSummary(QStringLiteral("Spring launch"));
    project->setObjective(QStringLiteral("Ship it"));
    project->setPriority(3);
    project->setPercentComplete(25);
    project->setDtstart(QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC));
    WABProjectProcess *process = project->process();
    process->setName(QStringLiteral("Launch"));
    WABProjectStep *previous = nullptr;
    for (const char *name : { "Plan", "Build", "Ship" }) {
        auto *step = context->insertNewObject<WABProjectStep>(QStringLiteral("Step"));
        step->setSummary(QString::fromLatin1(name));
        step->setPercent(30);
        process->addStepsObject(step);
        step->setPrevious(previous);
        previous = step;
    }
    auto *task = context->insertNewObject<WABProjectResource>(QStringLiteral("Task"));
    task->setUniqueId(QStringLiteral("T-1"));
    task->setObjectForKey(previous, QStringLiteral("step"));
    previous->addAsResource(QStringLiteral("/home/ann/plan.odt"));
    auto *field = context->insertNewObject<WABProjectCustomField>(QStringLiteral("CustomField"));
    field->setLabel(QStringLiteral("Budget"));
    field->setValue(QStringLiteral("1200"));
    project->addCustomField(field);
    project->endTransaction();
    const QVariantMap form = project->dictionaryRepresentation();
    seed("project_form", QStringLiteral("project.bplist"), PropertyList::write(form, PlistFormat::Binary));
    seed("project_form", QStringLiteral("project.xml"), PropertyList::write(form, PlistFormat::Xml));
}

// A peer's messages as the connection writes them: each framed alone, and
// the handshake's frames one after another as they arrive on a connection.
void peerFrameSeeds()
{
    WDOPKMessageSchema schema = WDOPKMessageSchema::peerProtocol();
    WDOPKPeerMetadata metadata;
    metadata.setUniqueId(QStringLiteral("4F1C2A7E-peer"));
    metadata.setPortNumber(50123);
    metadata.setIpAddress(QStringLiteral("192.168.1.20"));
    metadata.setStatus(1);
    schema.setMetadataRules(metadata.archiveRules());
    namespace T = WDOPKMessageType;
    const QString id = QStringLiteral("uniqueId");
    const QVariantMap archived = metadata.archive();
    const struct {
        const char *name;
        QString type;
        QVariantMap fields;
    } messages[] = {
        {"hello", T::hello, {{id, QStringLiteral("4F1C2A7E-peer")}, {QStringLiteral("nonce"), QByteArray(32, '\x5a')}}},
        {"proof", T::proof, {{QStringLiteral("mac"), QByteArray(32, '\x17')}}},
        {"acknowledgement", T::acknowledgement, {}},
        {"ping", T::ping, {{id, QStringLiteral("4F1C2A7E-peer")}}},
        {"reply", T::reply, {{QStringLiteral("re"), 3}, {QStringLiteral("metadata"), archived}}},
        {"connect", T::connectToPeer, {{QStringLiteral("metadata"), archived}}},
        {"disconnect", T::disconnectFromPeer,
         {{QStringLiteral("metadata"), archived}, {QStringLiteral("reason"), QStringLiteral("quit")}}},
    };
    QByteArray stream;
    WDOPKFrameWriter streamWriter;
    for (const auto &m : messages) {
        const QByteArray payload = schema.encode(m.type, m.fields);
        WDOPKFrameWriter alone;
        seed("peer_frames", QString::fromLatin1(m.name), alone.frame(payload));
        stream += streamWriter.frame(payload);
    }
    seed("peer_frames", QStringLiteral("handshake-and-calls"), stream);
}

void contactSnapshotSeeds()
{
    auto snapshot = WCKRemoteAddressBook::create();
    auto ann = WCKRemotePerson::personFromDictionary({ { kABUIDProperty, QStringLiteral("ann:ABPerson") },
        { kABFirstNameProperty, QStringLiteral("Ann") }, { kABLastNameProperty, QStringLiteral("Martin") } });
    ABMutableMultiValue emails;
    emails.addValue(QStringLiteral("ann@example.org"), kABHomeLabel);
    ann->setValueForProperty(emails.toVariant(), kABEmailProperty);
    ann->setImageData(QByteArray("\x89PNG\r\n\x1a\nfake", 12));
    auto bob = WCKRemotePerson::personFromDictionary({ { kABUIDProperty, QStringLiteral("bob:ABPerson") },
        { kABOrganizationProperty, QStringLiteral("Acme") } });
    snapshot->addRecord(ann);
    snapshot->addRecord(bob);
    auto group = [&](const char *id, const char *name) {
        auto g = WCKRemoteGroup::create();
        g->setValueForProperty(QString::fromLatin1(id), kABUIDProperty);
        g->setValueForProperty(QString::fromLatin1(name), kABGroupNameProperty);
        snapshot->addRecord(g);
        return g;
    };
    auto everyone = group("everyone:ABGroup", "Everyone");
    auto friends = group("friends:ABGroup", "Friends");
    everyone->addSubgroup(friends);
    friends->addMember(*ann);
    everyone->addMember(*bob);
    seed("contact_snapshot", QStringLiteral("sequential"), snapshot->archivedData(true));
    seed("contact_snapshot", QStringLiteral("keyed"), snapshot->archivedData(false));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    g_root = QDir(QString::fromLocal8Bit(argv[1]));
    plistSeeds();
    keyedArchiveSeeds();
    predicateSeeds();
    vcardSeeds();
    nodeDictionarySeeds();
    textSeeds();
    dateSeeds();
    comRecordSeeds();
    chatTranscriptSeeds();
    mailSeeds();
    projectFormSeeds();
    contactSnapshotSeeds();
    peerFrameSeeds();
    return g_failures == 0 ? 0 : 1;
}
