// The Word merge: the Word key table over a fixture contact, and the two Word
// engines merging a list of contacts into .docx templates the test makes.

#include "WABWordFusion.h"
#include "WABWordMergeKeys.h"

#include "WABKMergeResources.h"
#include "WCKEditableCopyPerson.h"
#include "WCKPersonMergeKeys.h"
#include "WFKDateFormatter.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/zip/ZipArchive.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>

#include <zip.h>

using namespace platform;

namespace {

QVariant multi(const QList<std::pair<QVariant, QString>> &entries)
{
    ABMutableMultiValue values;
    for (const auto &[value, label] : entries)
        values.addValue(value, label);
    return values.toVariant();
}

WCKPersonPtr card(const QVariantMap &values)
{
    QVariantMap dictionary = values;
    dictionary.insert(kABUIDProperty, abNewUniqueString() + QStringLiteral(":ABPerson"));
    return WCKEditableCopyPerson::personWithDictionary(dictionary);
}

const QString longNote = QString(300, QLatin1Char('n'));

WCKPersonPtr fixtureContact()
{
    WCKPersonPtr person = card({{kABFirstNameProperty, QStringLiteral("Ada")},
                                {kABLastNameProperty, QStringLiteral("Lovelace")},
                                {kABNoteProperty, longNote},
                                {QStringLiteral("kWCKRatingProperty"), 7}});
    // The only e-mail carries neither the work nor the home label.
    person->setValueForProperty(multi({{QStringLiteral("ada@example.org"), QStringLiteral("_$!<Other>!$_")}}),
                                kABEmailProperty);
    person->setValueForProperty(multi({{QStringLiteral("+44 20 1234"), kABPhoneHomeLabel}}), kABPhoneProperty);
    person->setValueForProperty(multi({{QStringLiteral("42"), QStringLiteral("Shoe size")},
                                       {QStringLiteral("B-7"), QStringLiteral("Badge")},
                                       {QStringLiteral("B-8"), QStringLiteral("Badge")}}),
                                QStringLiteral("kWCKCustomFieldProperty"));
    person->setValueForProperty(multi({{QStringLiteral("William"), kABSpouseLabel}}), kABRelatedNamesProperty);
    person->setValueForProperty(
        multi({{QVariantMap{{kABAddressStreetKey, QStringLiteral("12 St James's Square")},
                            {kABAddressCityKey, QStringLiteral("London")},
                            {kABAddressZIPKey, QStringLiteral("SW1Y 4JH")},
                            {kABAddressCountryKey, QStringLiteral("United Kingdom")}},
                kABHomeLabel}}),
        kABAddressProperty);
    return person;
}

QString valueOf(const WABWordMergeKeys::KeyValues &keys, const QString &key)
{
    for (const auto &[k, v] : keys)
        if (k == key)
            return v;
    return QStringLiteral("<absent>");
}

class WordMergeKeys : public testing::Test
{
protected:
    void SetUp() override
    {
        WCKPersonMerge::setClock([] { return QDateTime(QDate(2026, 1, 15), QTime(9, 30)); });
    }
    void TearDown() override { WCKPersonMerge::setClock({}); }
};

TEST_F(WordMergeKeys, KeyTableOverAFixtureContact)
{
    const WABWordMergeKeys::KeyValues keys = WABWordMergeKeys::keysForContact(fixtureContact().get(), nullptr, true);
    const QString rating = [](int n) { return WABKMergeResources::localized(QStringLiteral("RATING_%1").arg(n)); }(5);
    // Month names are the running locale's.
    const auto monthOf = [](int year, int month) {
        return WFKDateFormatter::fullMonthDateFormatter()->stringFromDate(QDateTime(QDate(year, month, 15), QTime(12, 0)));
    };
    const QList<std::pair<const char *, QString>> cases{
        {"${contact.firstname}", "Ada"},
        {"${contact.name}", "Ada Lovelace"},
        // The whole note: nothing is cut.
        {"${contact.note}", longNote},
        // A rating above 5 counts as 5.
        {"${contact.rating}", rating},
        {"${contact.name_and_spouse}", "Ada" + WABKMergeResources::localized(QStringLiteral(" and ")) + "William"},
        {"${contact.email.primary}", "ada@example.org"},
        {"${contact.email.work}", ""},
        {"${contact.email.home}", ""},
        {"${contact.phone.primary}", "+44 20 1234"},
        {"${contact.phone.home}", "+44 20 1234"},
        {"${contact.phone.voice.home}", "+44 20 1234"},
        {"${contact.phone.mobile.home}", ""},
        {"${contact.phone.work}", ""},
        {"${contact.phone.main.work}", ""},
        {"${contact.customfield.primary}", "42"},
        {"${contact.customfield.#1}", "42"},
        {"${contact.customfield.#3}", "B-8"},
        {"${contact.customfield.#4}", ""},
        // A name used twice gives its first field.
        {"${contact.customfield.label[Badge]}", "B-7"},
        {"${contact.customfield.label[Shoe size]}", "42"},
        {"${contact.address.city.home}", "London"},
        {"${contact.address.postal.home}", "SW1Y 4JH"},
        {"${contact.address.city.primary}", "London"},
        {"${contact.address.city.work}", ""},
        {"${contact.address.fulladdress.work}", ""},
        {"${contact.relatedname.spouse}", "William"},
        {"${contact.relatedname.mother}", ""},
        {"${contact.date.short.birthday}", ""},
        {"${date.thisyear}", "2026"},
        {"${date.previousmonth}", monthOf(2025, 12)},
        {"${date.nextmonth}", monthOf(2026, 2)},
        // Without an own card, its keys are empty and its rating is rating 0.
        {"${me.firstname}", ""},
        {"${me.address.city.home}", ""},
        {"${me.rating}", WABKMergeResources::localized(QStringLiteral("RATING_0"))},
    };
    for (const auto &[key, expected] : cases)
        EXPECT_EQ(valueOf(keys, QString::fromLatin1(key)), expected) << key;

    // The address without its country, laid out on several lines.
    const QString noCountry = valueOf(keys, QStringLiteral("${contact.address.formattedaddressnocountry.home}"));
    EXPECT_TRUE(noCountry.contains(QStringLiteral("London")));
    EXPECT_FALSE(noCountry.contains(QStringLiteral("United Kingdom")));
    EXPECT_TRUE(valueOf(keys, QStringLiteral("${contact.address.formattedaddress.home}"))
                    .contains(QStringLiteral("United Kingdom")));

    // Order of issue: contact keys, date keys, own-card keys; one key per
    // custom field, duplicates included.
    qsizetype firstDate = -1, firstMe = -1, labelled = 0;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (firstDate < 0 && keys.at(i).first.startsWith(QLatin1String("${date.")))
            firstDate = i;
        if (firstMe < 0 && keys.at(i).first.startsWith(QLatin1String("${me.")))
            firstMe = i;
        labelled += WABWordMergeKeys::isLabelledCustomFieldKey(keys.at(i).first);
    }
    EXPECT_EQ(keys.first().first, QStringLiteral("${contact.firstname}"));
    EXPECT_LT(firstDate, firstMe);
    EXPECT_EQ(labelled, 3);
    EXPECT_FALSE(WABWordMergeKeys::keysForContact(fixtureContact().get(), nullptr, false)
                     .contains(std::pair<QString, QString>{QStringLiteral("${contact.customfield.label[Badge]}"),
                                                           QStringLiteral("B-7")}));

    // The own card's keys follow the same rules.
    const WABWordMergeKeys::KeyValues withMe
        = WABWordMergeKeys::keysForContact(fixtureContact().get(), fixtureContact().get(), true);
    EXPECT_EQ(valueOf(withMe, QStringLiteral("${me.customfield.label[Badge]}")), QStringLiteral("B-7"));
    EXPECT_EQ(valueOf(withMe, QStringLiteral("${me.lastname}")), QStringLiteral("Lovelace"));
}

TEST_F(WordMergeKeys, SpouseWithoutFirstNameAndNoSpouse)
{
    WCKPersonPtr noFirst = card({{kABLastNameProperty, QStringLiteral("Byron")}});
    noFirst->setValueForProperty(multi({{QStringLiteral("Anne"), kABSpouseLabel}}), kABRelatedNamesProperty);
    EXPECT_EQ(valueOf(WABWordMergeKeys::keysForContact(noFirst.get(), nullptr, true),
                      QStringLiteral("${contact.name_and_spouse}")),
              WABKMergeResources::localized(QStringLiteral(" and ")) + QStringLiteral("Anne"));
    WCKPersonPtr single = card({{kABFirstNameProperty, QStringLiteral("Mary")}});
    EXPECT_EQ(valueOf(WABWordMergeKeys::keysForContact(single.get(), nullptr, true),
                      QStringLiteral("${contact.name_and_spouse}")),
              QStringLiteral("Mary"));
}

// A .docx package as word processors write it.
void makeDocx(const QString &path, const QList<std::pair<QString, QByteArray>> &members)
{
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(archive, nullptr);
    for (const auto &[name, data] : members) {
        zip_source_t *source = zip_source_buffer(archive, data.constData(), zip_uint64_t(data.size()), 0);
        ASSERT_GE(zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8), 0);
    }
    ASSERT_EQ(zip_close(archive), 0);
}

const QByteArray types = "<Types>unchanged</Types>";
const QByteArray header = "<w:hdr><w:p><w:r><w:t>${contact.lastname}</w:t></w:r></w:p></w:hdr>";

class WordEngines : public testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(dir.filePath("out"));
        // The first name's key is split over three runs.
        const QByteArray body
            = "<w:document><w:body>"
              "<w:p><w:r><w:t>Dear ${con</w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>tact.first</w:t></w:r>"
              "<w:r><w:t>name},</w:t></w:r></w:p>"
              "<w:p><w:r><w:t>${contact.note}</w:t></w:r></w:p>"
              "<w:p><w:r><w:t>[${contact.customfield.label[Badge]}][${contact.customfield.label[Nope]}]</w:t></w:r></w:p>"
              "<w:p><w:r><w:t>${contact.unknown} stays</w:t></w:r></w:p>"
              "</w:body></w:document>";
        makeDocx(dir.filePath("letter.docx"), {{QStringLiteral("[Content_Types].xml"), types},
                                               {QStringLiteral("word/document.xml"), body},
                                               {QStringLiteral("word/header1.xml"), header}});
        for (const char *name : {"Tom & <Jerry>", "Grace", "Edsger"}) {
            WCKPersonPtr person = card({{kABFirstNameProperty, QString::fromUtf8(name)},
                                        {kABLastNameProperty, QStringLiteral("Hopper")},
                                        {kABNoteProperty, QStringLiteral("first line\nsecond line")}});
            person->setValueForProperty(multi({{QStringLiteral("B-7"), QStringLiteral("Badge")}}),
                                        QStringLiteral("kWCKCustomFieldProperty"));
            contacts << person;
        }
        for (WABWordFusion *engine : std::initializer_list<WABWordFusion *>{Word2008Fusion::sharedInstance(),
                                                                             Word2004Fusion::sharedInstance()})
            engine->setMeProvider([] { return WCKPersonPtr(); });
    }

    QString member(const QString &file, const char *name) const
    {
        const auto data = platform::zip::readMember(file, QString::fromLatin1(name));
        return data ? QString::fromUtf8(*data) : QString();
    }

    QTemporaryDir dir;
    QList<WCKPersonPtr> contacts;
    QProgressBar bar;
    QLabel field;
};

TEST_F(WordEngines, Word2008MergesEveryContactIntoItsOwnDocx)
{
    Word2008Fusion *engine = Word2008Fusion::sharedInstance();
    const qint64 result = engine->createMergedFilesForTemplateMenuItem(
        {QStringLiteral("Letter"), dir.filePath("letter.docx")}, contacts, dir.filePath("out"), &bar, &field,
        {{QStringLiteral("shouldReplaceInWordHeadersAndFooters"), true}});
    ASSERT_EQ(result, WABWordFusion::Merged) << engine->lastError().toStdString();
    EXPECT_EQ(bar.maximum(), 5);
    EXPECT_EQ(bar.value(), 5);
    EXPECT_TRUE(field.text().contains(QStringLiteral("Edsger"))) << field.text().toStdString();
    EXPECT_TRUE(field.text().endsWith(QStringLiteral("(3/3)")));

    // One name for the run, numbered from its base, the template's extension kept.
    const QStringList files = engine->createdFiles();
    ASSERT_EQ(files.size(), 3);
    const QString base = QFileInfo(files.at(0)).completeBaseName();
    EXPECT_TRUE(base.startsWith(QStringLiteral("merged_Contact-")));
    EXPECT_EQ(QFileInfo(files.at(0)).suffix(), QStringLiteral("docx"));
    EXPECT_EQ(QFileInfo(files.at(1)).fileName(), base + QStringLiteral("-1.docx"));
    EXPECT_EQ(QFileInfo(files.at(2)).fileName(), base + QStringLiteral("-2.docx"));

    const QString body = member(files.at(0), "word/document.xml");
    EXPECT_TRUE(body.contains(QStringLiteral("Dear Tom &amp; &lt;Jerry&gt;</w:t>"))) << body.toStdString();
    EXPECT_FALSE(body.contains(QStringLiteral("tact.first")));
    // A line break in a value is the document's own line break.
    EXPECT_TRUE(body.contains(QStringLiteral("first line</w:t><w:br/><w:t xml:space=\"preserve\">second line")));
    // The contact's labelled field is filled, a label it lacks leaves nothing.
    EXPECT_TRUE(body.contains(QStringLiteral("[B-7][]")));
    EXPECT_TRUE(body.contains(QStringLiteral("${contact.unknown} stays")));
    EXPECT_TRUE(member(files.at(0), "word/header1.xml").contains(QStringLiteral(">Hopper</w:t>")));
    EXPECT_EQ(member(files.at(0), "[Content_Types].xml"), QString::fromUtf8(types));
    EXPECT_TRUE(member(files.at(2), "word/document.xml").contains(QStringLiteral("Dear Edsger</w:t>")));
}

TEST_F(WordEngines, Word2004LeavesLabelledKeysAndHeaders)
{
    Word2004Fusion *engine = Word2004Fusion::sharedInstance();
    ASSERT_EQ(engine->createMergedFilesForTemplateMenuItem(
                  {QStringLiteral("Letter"), dir.filePath("letter.docx")}, {contacts.at(1)}, dir.filePath("out"),
                  nullptr, nullptr,
                  {{QStringLiteral("shouldReplaceInWordHeadersAndFooters"), true},
                   {QStringLiteral("filename"), QStringLiteral("Thank you")}}),
              WABWordFusion::Merged);
    ASSERT_EQ(engine->createdFiles().size(), 1);
    const QString file = engine->createdFiles().first();
    EXPECT_TRUE(QFileInfo(file).fileName().startsWith(QStringLiteral("Thank you-")));
    const QString body = member(file, "word/document.xml");
    EXPECT_TRUE(body.contains(QStringLiteral("Dear Grace</w:t>")));
    EXPECT_TRUE(body.contains(QStringLiteral("[${contact.customfield.label[Badge]}][${contact.customfield.label[Nope]}]")));
    EXPECT_EQ(member(file, "word/header1.xml"), QString::fromUtf8(header));
}

// The full engine merges headers and footers only when the run asks for it
// (the plain engine never does: see above).
TEST_F(WordEngines, HeadersAndFootersOnlyWhenTheFullEngineIsAsked)
{
    const struct
    {
        const char *name;
        WABWordFusion *engine;
        bool asked;
        bool merged;
    } cases[] = {
        {"full engine, asked", Word2008Fusion::sharedInstance(), true, true},
        {"full engine, not asked", Word2008Fusion::sharedInstance(), false, false},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(c.engine->createMergedFilesForTemplateMenuItem(
                      {QStringLiteral("Letter"), dir.filePath("letter.docx")}, {contacts.at(1)}, dir.filePath("out"),
                      nullptr, nullptr, {{QStringLiteral("shouldReplaceInWordHeadersAndFooters"), c.asked}}),
                  WABWordFusion::Merged)
            << c.name;
        ASSERT_EQ(c.engine->createdFiles().size(), 1) << c.name;
        const QString file = c.engine->createdFiles().first();
        const QString merged = member(file, "word/header1.xml");
        EXPECT_EQ(merged.contains(QStringLiteral(">Hopper</w:t>")), c.merged) << c.name;
        EXPECT_EQ(merged == QString::fromUtf8(header), !c.merged) << c.name;
        EXPECT_TRUE(member(file, "word/document.xml").contains(QStringLiteral("Dear Grace</w:t>"))) << c.name;
    }
}

// A chosen name taken by the run's earlier documents is numbered from the
// chosen name itself, -1, -2, ..., so long runs never grow a name past what
// the file system takes.
TEST_F(WordEngines, AChosenNameIsNumberedFromItsBase)
{
    Word2008Fusion *engine = Word2008Fusion::sharedInstance();
    QList<WCKPersonPtr> many;
    for (int i = 0; i < 4; ++i)
        many << contacts.at(i % contacts.size());
    ASSERT_EQ(engine->createMergedFilesForTemplateMenuItem({QStringLiteral("Letter"), dir.filePath("letter.docx")},
                                                           many, dir.filePath("out"), nullptr, nullptr,
                                                           {{QStringLiteral("filename"), QStringLiteral("Offer letter")}}),
              WABWordFusion::Merged);
    const QStringList files = engine->createdFiles();
    ASSERT_EQ(files.size(), 4);
    const QString base = QFileInfo(files.at(0)).completeBaseName();
    EXPECT_TRUE(base.startsWith(QStringLiteral("Offer letter-"))) << base.toStdString();
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(QFileInfo(files.at(i)).fileName(), base + QStringLiteral("-%1.docx").arg(i));
    for (const QString &file : files)
        EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
}

// The sheet's line names the contact in hand as the lists show it (a
// company by its organization) with its place in the run; a name holding
// the line's own placeholders is shown as written.
TEST_F(WordEngines, TheMergingLineNamesTheContactInHand)
{
    WCKPersonPtr company = card({{kABOrganizationProperty, QStringLiteral("Acme %d/%d %@ Ltd")},
                                 {kABFirstNameProperty, QStringLiteral("Wile")},
                                 {kABPersonFlags, int(kABShowAsCompany)}});
    const struct
    {
        const char *name;
        QList<WCKPersonPtr> list;
        QString expected;
    } cases[] = {
        // In the name order the lists use.
        {"person", {contacts.at(1)}, contacts.at(1)->displayFullName() + QStringLiteral(" (1/1)")},
        {"company, last of two", {contacts.at(1), company}, QStringLiteral("Acme %d/%d %@ Ltd (2/2)")},
    };
    for (const auto &c : cases) {
        field.clear();
        ASSERT_EQ(Word2008Fusion::sharedInstance()->createMergedFilesForTemplateMenuItem(
                      {QStringLiteral("Letter"), dir.filePath("letter.docx")}, c.list, dir.filePath("out"), nullptr,
                      &field, {}),
                  WABWordFusion::Merged)
            << c.name;
        EXPECT_TRUE(field.text().endsWith(QStringLiteral(" ") + c.expected)) << c.name << ": " << field.text().toStdString();
    }
}

TEST_F(WordEngines, FailuresAnswerTheirCodesAndWriteNothing)
{
    QFile broken(dir.filePath("broken.docx"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a zip");
    broken.close();
    makeDocx(dir.filePath("unbalanced.docx"), {{QStringLiteral("word/document.xml"), "<w:document><w:p"}});
    struct Case
    {
        const char *name;
        QString templ;
        QString folder;
        qint64 result;
        int barAtEnd; // a missing template leaves the bar as it was set up
    };
    const QList<Case> cases{
        {"missing template", dir.filePath("gone.docx"), dir.filePath("out"), WABWordFusion::TemplateMissing, 0},
        {"not a zip", dir.filePath("broken.docx"), dir.filePath("out"), WABWordFusion::TemplateUnreadable, 5},
        {"unbalanced body", dir.filePath("unbalanced.docx"), dir.filePath("out"), WABWordFusion::TemplateUnreadable, 5},
        {"missing folder", dir.filePath("letter.docx"), dir.filePath("gone"), WABWordFusion::WriteFailed, 5},
    };
    Word2008Fusion *engine = Word2008Fusion::sharedInstance();
    for (const Case &c : cases) {
        EXPECT_EQ(engine->createMergedFilesForTemplateMenuItem({QStringLiteral("T"), c.templ}, contacts, c.folder,
                                                               &bar, nullptr, {}),
                  c.result)
            << c.name;
        EXPECT_EQ(bar.maximum(), 5) << c.name;
        EXPECT_EQ(bar.value(), c.barAtEnd) << c.name;
        EXPECT_TRUE(engine->createdFiles().isEmpty()) << c.name;
        EXPECT_FALSE(engine->lastError().isEmpty()) << c.name;
    }
    EXPECT_TRUE(QDir(dir.filePath("out")).isEmpty());

    // An empty list merges nothing and succeeds.
    EXPECT_EQ(engine->createMergedFilesForTemplateMenuItem({QStringLiteral("T"), dir.filePath("letter.docx")}, {},
                                                           dir.filePath("out"), &bar, nullptr, {}),
              WABWordFusion::Merged);
    EXPECT_EQ(bar.value(), 2);
}

} // namespace
