// The file merge engines on documents the test makes: OpenDocument text and
// spreadsheets, Word .docx with a key split over three runs, RTF.

#include "WABFusion.h"
#include "WABMergeXml.h"

#include "WCKEditableCopyPerson.h"
#include "WCKPerson.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/zip/ZipArchive.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QTemporaryDir>

#include <zip.h>

namespace {

// A zip package as office suites write it: "mimetype" first and stored.
void makePackage(const QString &path, const QByteArray &mimetype, const QList<std::pair<QString, QByteArray>> &members)
{
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(archive, nullptr);
    QList<std::pair<QString, QByteArray>> all{{QStringLiteral("mimetype"), mimetype}};
    all += members;
    for (const auto &[name, data] : all) {
        zip_source_t *source = zip_source_buffer(archive, data.constData(), zip_uint64_t(data.size()), 0);
        const zip_int64_t index = zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(index, 0);
        if (name == QLatin1String("mimetype"))
            zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    ASSERT_EQ(zip_close(archive), 0);
}

// A card outside any address book, as the merge tests of the contact kit make them.
WCKPersonPtr card(const QVariantMap &values)
{
    QVariantMap dictionary = values;
    dictionary.insert(platform::kABUIDProperty, platform::abNewUniqueString() + QStringLiteral(":ABPerson"));
    return WCKEditableCopyPerson::personWithDictionary(dictionary);
}

WCKPersonPtr contact()
{
    return card({{platform::kABFirstNameProperty, QStringLiteral("Tom & <Jerry>")},
                 {platform::kABLastNameProperty, QStringLiteral("O'Neil")},
                 {platform::kABNoteProperty, QStringLiteral("first line\nsecond line")}});
}

class MergeEngines : public testing::Test
{
protected:
    QString path(const QString &name) const { return dir.filePath(name); }
    // The RTF engine's document for the person from that template text.
    QByteArray mergeRtf(RTFFusion &engine, const QByteArray &templ, const WCKPerson &person)
    {
        QFile rtf(path("letter.rtf"));
        if (!rtf.open(QIODevice::WriteOnly) || rtf.write(templ) != templ.size())
            return "template not written";
        rtf.close();
        engine.setFilePath(path("letter.rtf"));
        engine.setSelectedPath(path("out.rtf"));
        QString error;
        if (!engine.fusionForContact(&person, &error))
            return error.toUtf8();
        QFile out(path("out.rtf"));
        return out.open(QIODevice::ReadOnly) ? out.readAll() : QByteArray("no document");
    }
    // "t.odt" and "t.rtf": a letter greeting the contact by first name.
    void makeLetters()
    {
        makePackage(path("t.odt"), "application/vnd.oasis.opendocument.text",
                    {{QStringLiteral("content.xml"), "<text:p>Dear ${contact.firstname}</text:p>"}});
        QFile rtf(path("t.rtf"));
        ASSERT_TRUE(rtf.open(QIODevice::WriteOnly));
        rtf.write("{\\rtf1 Dear ${contact.firstname}}");
    }
    QTemporaryDir dir;
};

const QByteArray styles = "<office:document-styles>unchanged \xc3\xa9</office:document-styles>";

TEST_F(MergeEngines, OpenDocumentTextKeepsEverythingButTheFilledKeys)
{
    const QByteArray content =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content><office:body><office:text>"
        "<text:p text:style-name=\"P1\">Dear ${contact.firstname} <text:span text:style-name=\"T1\">${contact.last"
        "</text:span>name},</text:p><text:p>${contact.note}</text:p><text:p>${unknown.key} stays</text:p>"
        "</office:text></office:body></office:document-content>";
    makePackage(path("letter.odt"), "application/vnd.oasis.opendocument.text",
                {{QStringLiteral("content.xml"), content}, {QStringLiteral("styles.xml"), styles}});
    PagesFusion engine;
    engine.setFilePath(path("letter.odt"));
    engine.setSelectedPath(path("out.odt"));
    QString error;
    ASSERT_TRUE(engine.fusionForContact(contact().get(), &error)) << error.toStdString();

    const auto names = platform::zip::memberNames(path("out.odt"));
    ASSERT_TRUE(names);
    EXPECT_EQ(*names, (QStringList{"mimetype", "content.xml", "styles.xml"}));
    // "mimetype" is still stored, so the package is recognised by its first bytes.
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(path("out.odt")).constData(), ZIP_RDONLY, &code);
    ASSERT_NE(archive, nullptr);
    zip_stat_t stat;
    ASSERT_EQ(zip_stat_index(archive, 0, 0, &stat), 0);
    EXPECT_EQ(stat.comp_method, ZIP_CM_STORE);
    zip_discard(archive);
    EXPECT_EQ(platform::zip::readMember(path("out.odt"), QStringLiteral("styles.xml")), styles);

    const QString merged = QString::fromUtf8(*platform::zip::readMember(path("out.odt"), QStringLiteral("content.xml")));
    EXPECT_TRUE(merged.contains(QStringLiteral(
        "Dear Tom &amp; &lt;Jerry&gt; <text:span text:style-name=\"T1\">O'Neil</text:span>,</text:p>")))
        << merged.toStdString();
    EXPECT_TRUE(merged.contains(QStringLiteral("<text:p>first line<text:line-break/>second line</text:p>")));
    EXPECT_TRUE(merged.contains(QStringLiteral("${unknown.key} stays")));
    // The template itself is untouched.
    EXPECT_TRUE(platform::zip::readMember(path("letter.odt"), QStringLiteral("content.xml"))->contains("${contact.firstname}"));

    // A document already there is replaced whole, readable by all as before,
    // and nothing else is left in its folder.
    const auto other = card({{platform::kABFirstNameProperty, QStringLiteral("Ada")}});
    ASSERT_TRUE(engine.fusionForContact(other.get(), &error)) << error.toStdString();
    EXPECT_TRUE(platform::zip::readMember(path("out.odt"), QStringLiteral("content.xml"))->contains("Dear Ada "));
    EXPECT_EQ(QFile::permissions(path("out.odt")),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup
                  | QFile::ReadOther);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("letter.odt"), QStringLiteral("out.odt")}));
}

TEST_F(MergeEngines, SpreadsheetCellsAreFilled)
{
    const QByteArray content = "<office:document-content><table:table-cell><text:p>${contact.lastname}</text:p>"
                               "</table:table-cell></office:document-content>";
    makePackage(path("invoice.ods"), "application/vnd.oasis.opendocument.spreadsheet",
                {{QStringLiteral("content.xml"), content}});
    NumbersFusion engine;
    engine.setFilePath(path("invoice.ods"));
    engine.setSelectedPath(path("out.ods"));
    ASSERT_TRUE(engine.fusionForContact(contact().get(), nullptr));
    EXPECT_TRUE(platform::zip::readMember(path("out.ods"), QStringLiteral("content.xml"))->contains("<text:p>O'Neil</text:p>"));
}

TEST_F(MergeEngines, WordKeySplitOverThreeRunsAndHeaders)
{
    const QByteArray document =
        "<w:document><w:body><w:p><w:r><w:t>Hello ${contact.</w:t></w:r><w:r><w:rPr><w:b/></w:rPr>"
        "<w:t>first</w:t></w:r><w:r><w:t>name}!</w:t></w:r></w:p>"
        "<w:p><w:r><w:instrText>${contact.firstname}</w:instrText></w:r><w:r><w:t>${contact.note}</w:t></w:r></w:p>"
        "</w:body></w:document>";
    const QByteArray header = "<w:hdr><w:p><w:r><w:t>${contact.lastname}</w:t></w:r></w:p></w:hdr>";
    makePackage(path("letter.docx"), "x",
                {{QStringLiteral("word/document.xml"), document}, {QStringLiteral("word/header1.xml"), header}});
    WordDOCXFusion engine;
    engine.setFilePath(path("letter.docx"));
    engine.setSelectedPath(path("out.docx"));
    ASSERT_TRUE(engine.fusionForContact(contact().get(), nullptr));
    const QString merged = QString::fromUtf8(*platform::zip::readMember(path("out.docx"), QStringLiteral("word/document.xml")));
    EXPECT_TRUE(merged.contains(QStringLiteral(
        "<w:r><w:t xml:space=\"preserve\">Hello Tom &amp; &lt;Jerry&gt;</w:t></w:r><w:r><w:rPr><w:b/></w:rPr>"
        "<w:t xml:space=\"preserve\"></w:t></w:r><w:r><w:t xml:space=\"preserve\">!</w:t></w:r>")))
        << merged.toStdString();
    // Field codes are no text; a line break becomes Word's break element.
    EXPECT_TRUE(merged.contains(QStringLiteral("<w:instrText>${contact.firstname}</w:instrText>")));
    EXPECT_TRUE(merged.contains(
        QStringLiteral("first line</w:t><w:br/><w:t xml:space=\"preserve\">second line</w:t>")));
    // Headers only when asked.
    EXPECT_EQ(platform::zip::readMember(path("out.docx"), QStringLiteral("word/header1.xml")), header);
    engine.setReplaceInHeadersAndFooters(true);
    ASSERT_TRUE(engine.fusionForContact(contact().get(), nullptr));
    EXPECT_TRUE(platform::zip::readMember(path("out.docx"), QStringLiteral("word/header1.xml"))->contains("O'Neil"));
}

TEST_F(MergeEngines, RtfValuesAreEscapedAndAPlainTextTemplateBecomesRtf)
{
    WCKPersonPtr person = card({{platform::kABFirstNameProperty, QStringLiteral("{\\b0 Ren\u00e9}")}});
    RTFFusion engine;
    const QByteArray merged = mergeRtf(engine, "{\\rtf1\\ansi {\\b Dear} $\\{contact.firstname\\},\\par}", *person);
    EXPECT_TRUE(merged.startsWith("{\\rtf1\\ansi {\\b Dear} \\{\\\\b0 Ren\\u233?\\},\\par}")) << merged.toStdString();
    // A plain text template: an RTF document of its lines, its text escaped.
    EXPECT_EQ(mergeRtf(engine, "Caf\xc3\xa9 {x}\r\nDear ${contact.firstname}", *person),
              QByteArray("{\\rtf1\\ansi\\deff0 Caf\\u233? \\{x\\}\\par\nDear \\{\\\\b0 Ren\\u233?\\}}"));
}

// A category store as the program's answers: categories by unique id, each
// with its name.
class MergeCategoryStandIn : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE QObject *categoryObjectForUniqueId(const QString &id) const { return findChild<QObject *>(id); }
    void add(const QString &id, const QString &name)
    {
        auto *category = new QObject(this);
        category->setObjectName(id);
        category->setProperty("name", name);
    }
};

TEST_F(MergeEngines, RtfNamesTheContactsCategoriesFromTheCategoryStore)
{
    WCKPersonPtr person = card({{platform::kABFirstNameProperty, QStringLiteral("Ann")}});
    person->addCategoriesIds({QStringLiteral("c1"), QStringLiteral("c2")});
    MergeCategoryStandIn categories;
    categories.add(QStringLiteral("c1"), QStringLiteral("Clients"));
    categories.add(QStringLiteral("c2"), QStringLiteral("Golf"));
    RTFFusion engine;
    engine.setCategoryController(&categories);
    EXPECT_EQ(mergeRtf(engine, "{\\rtf1 In ${contact.categories}.}", *person), QByteArray("{\\rtf1 In Clients, Golf.}"));
}

// Each engine writes its own kind of document: an output name without that
// extension gets it, added or in place of another; a document already there
// is replaced, never numbered.
TEST_F(MergeEngines, TheOutputTakesTheEnginesExtensionAndReplacesAnOldDocument)
{
    ASSERT_NO_FATAL_FAILURE(makeLetters());
    QDir().mkpath(path("out.d"));
    PagesFusion text;
    NumbersFusion sheet;
    RTFFusion rtf;
    struct Case
    {
        WABFusion *engine;
        const char *templ, *given, *written;
    };
    const QList<Case> cases{
        {&text, "t.odt", "out.d/letter.txt", "out.d/letter.odt"},
        {&text, "t.odt", "out.d/letter", "out.d/letter.odt"},
        {&text, "t.odt", "out.d/letter.odt", "out.d/letter.odt"},
        {&sheet, "t.odt", "out.d/letter.odt", "out.d/letter.ods"},
        {&rtf, "t.rtf", "out.d/letter", "out.d/letter.rtf"},
        {&rtf, "t.rtf", "out.d/letter.txt", "out.d/letter.rtf"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.given);
        QFile old(path(c.written));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        old.write("an older document");
        old.close();
        c.engine->setFilePath(path(c.templ));
        c.engine->setSelectedPath(path(c.given));
        QString error;
        ASSERT_TRUE(c.engine->fusionForContact(contact().get(), &error)) << error.toStdString();
        EXPECT_EQ(c.engine->selectedPath(), path(c.written));
        QFile written(path(c.written));
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_NE(written.readAll(), QByteArray("an older document"));
        EXPECT_EQ(QDir(path("out.d")).entryList(QDir::Files | QDir::Hidden).size(),
                  qsizetype(QDir(path("out.d")).entryList(QDir::Files).size()))
            << "no work file left beside";
        QFile::remove(path(c.written));
    }
    EXPECT_TRUE(QDir(path("out.d")).isEmpty());
}

TEST_F(MergeEngines, BrokenTemplatesFailWithAReason)
{
    struct Case
    {
        const char *name;
        std::function<void()> make;
        bool noText = true; // the text could not be had from the template
        const char *reason = ""; // the line under the report's sentence begins so
    };
    const QList<Case> cases{
        {"missing", [] {}},
        {"not a zip", [this] {
             QFile f(path("t.odt"));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("plain text");
         }},
        {"no body part", [this] { makePackage(path("t.odt"), "x", {{QStringLiteral("styles.xml"), styles}}); },
         true, "No archive in file\n"},
        {"document type", [this] {
             makePackage(path("t.odt"), "x",
                         {{QStringLiteral("content.xml"),
                           "<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><text:p>&e;</text:p>"}});
         }, false},
    };
    for (const Case &c : cases) {
        QFile::remove(path("t.odt"));
        c.make();
        PagesFusion engine;
        engine.setFilePath(path("t.odt"));
        engine.setSelectedPath(path("o.odt"));
        QString error;
        EXPECT_FALSE(engine.fusionForContact(contact().get(), &error)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
        EXPECT_EQ(error.startsWith(QLatin1String("Result of file uncompression is nil\n")), c.noText)
            << c.name << ": " << error.toStdString();
        if (*c.reason)
            EXPECT_TRUE(error.section(QLatin1Char('\n'), 1).startsWith(QLatin1String(c.reason)))
                << c.name << ": " << error.toStdString();
        EXPECT_FALSE(QFile::exists(path("o.odt"))) << c.name;
    }

    // RTF: a template that is neither RTF nor text, and a document that cannot be written.
    QFile plain(path("t.rtf"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write(QByteArray("PK\x03\x04\0\0binary", 12));
    plain.close();
    RTFFusion rtf;
    rtf.setFilePath(path("t.rtf"));
    rtf.setSelectedPath(path("o.rtf"));
    QString error;
    EXPECT_FALSE(rtf.fusionForContact(contact().get(), &error));
    EXPECT_TRUE(error.startsWith(QLatin1String("Result of file copy is nil\n"))) << error.toStdString();
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly | QIODevice::Truncate));
    plain.write("{\\rtf1 Dear ${contact.firstname}}");
    plain.close();
    const QString unwritable = path("gone/o.rtf");
    rtf.setSelectedPath(unwritable);
    EXPECT_FALSE(rtf.fusionForContact(contact().get(), &error));
    EXPECT_EQ(error, QStringLiteral("Can't write RTF data to path:") + unwritable);

    // A package whose copy cannot be put at its place.
    makePackage(path("t.odt"), "x", {{QStringLiteral("content.xml"), "<text:p>${contact.firstname}</text:p>"}});
    PagesFusion text;
    text.setFilePath(path("t.odt"));
    text.setSelectedPath(path("gone/o.odt"));
    EXPECT_FALSE(text.fusionForContact(contact().get(), &error));
    EXPECT_EQ(error, QStringLiteral("Impossible to duplicate file at path\n") + path("gone/o.odt"));
}

TEST_F(MergeEngines, TheWholeListGivesEachContactItsDocumentOfTheEnginesKind)
{
    ASSERT_NO_FATAL_FAILURE(makeLetters());
    const QList<WCKPersonPtr> contacts{card({{platform::kABFirstNameProperty, QStringLiteral("Ann")}}),
                                       card({{platform::kABFirstNameProperty, QStringLiteral("Bob")}})};
    PagesFusion text;
    NumbersFusion sheet;
    RTFFusion rtf;
    struct Case
    {
        WABFusion *engine;
        const char *templ, *extension;
    };
    for (const Case &c : QList<Case>{{&text, "t.odt", ".odt"}, {&sheet, "t.odt", ".ods"}, {&rtf, "t.rtf", ".rtf"}}) {
        SCOPED_TRACE(c.extension);
        const QString out = path(QStringLiteral("out") + QLatin1String(c.extension));
        ASSERT_TRUE(QDir().mkpath(out));
        QProgressBar bar;
        // The chosen file name is not the whole-list operation's to read.
        const QVariantMap options{{QStringLiteral("filename"), QStringLiteral("chosen")}};
        const qint64 result = c.engine->createMergedFilesForTemplateMenuItem(
            {QStringLiteral("Letter"), path(c.templ)}, contacts, out, &bar, options);
        ASSERT_EQ(result, WABFusion::ListMerged) << c.engine->lastError().toStdString();
        const QStringList files = c.engine->createdFiles();
        ASSERT_EQ(files.size(), 2);
        for (qsizetype i = 0; i < files.size(); ++i) {
            EXPECT_TRUE(files.at(i).startsWith(out + QStringLiteral("/merged_Contact-"))) << files.at(i).toStdString();
            EXPECT_TRUE(files.at(i).endsWith(QLatin1String(c.extension))) << files.at(i).toStdString();
            const QString name = contacts.at(i)->valueForProperty(platform::kABFirstNameProperty).toString();
            const QByteArray body = c.engine == &rtf
                ? [&] { QFile f(files.at(i)); return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray(); }()
                : platform::zip::readMember(files.at(i), QStringLiteral("content.xml")).value_or(QByteArray());
            EXPECT_TRUE(body.contains("Dear " + name.toUtf8())) << body.toStdString();
        }
        EXPECT_NE(files.at(0), files.at(1));
        EXPECT_EQ(bar.maximum(), 4);
        EXPECT_EQ(bar.value(), 4);
    }

    // A template gone: nothing done. A folder that is gone: the run stops at
    // the first contact, which is not counted as written.
    EXPECT_EQ(rtf.createMergedFilesForTemplateMenuItem({QStringLiteral("Letter"), path("none.rtf")}, contacts,
                                                       path("out.rtf"), nullptr, {}),
              WABFusion::ListTemplateMissing);
    EXPECT_EQ(rtf.createMergedFilesForTemplateMenuItem({QStringLiteral("Letter"), path("t.rtf")}, contacts,
                                                       path("gone"), nullptr, {}),
              WABFusion::ListWriteFailed);
    EXPECT_TRUE(rtf.createdFiles().isEmpty());
    EXPECT_TRUE(rtf.lastError().startsWith(QLatin1String("Can't write RTF data to path:"))) << rtf.lastError().toStdString();
}

// The body part's text as the engines hand it over: which text holds a key,
// what becomes of references and of the texts a key spread over, and where
// no key is looked for.
TEST(MergeXml, KeysInBodyText)
{
    using WABMergeXml::Flavor;
    const auto value = [](const QString &key) -> std::optional<QString> {
        if (key == QLatin1String("${name}"))
            return QStringLiteral("Ada & <Co>");
        if (key == QLatin1String("${lines}"))
            return QStringLiteral("one\r\ntwo\rthree\nfour");
        if (key == QLatin1String("${empty}"))
            return QString();
        if (key.startsWith(QLatin1String("${aaa")))
            return QStringLiteral("long");
        if (key == QString::fromUtf8("${\xf0\x9f\x98\x80}"))
            return QStringLiteral("smile");
        return std::nullopt;
    };
    const QByteArray longest(200, 'a');
    struct Case
    {
        const char *name;
        Flavor flavor;
        QByteArray xml;
        QByteArray merged;
    };
    const QList<Case> cases{
        {"a filled text is written from its decoded text", Flavor::OpenDocument,
         "<text:p>&quot;x&quot; ${name} &#65;</text:p><text:p>&quot;${unknown}&quot;</text:p>",
         "<text:p>\"x\" Ada &amp; &lt;Co&gt; A</text:p><text:p>&quot;${unknown}&quot;</text:p>"},
        {"a key over spans leaves the texts it spread over", Flavor::OpenDocument,
         "<text:p>${na<text:span>&#xZZ;</text:span>me}!</text:p>",
         "<text:p>Ada &amp; &lt;Co&gt;<text:span></text:span>!</text:p>"},
        {"a paragraph inside another", Flavor::OpenDocument,
         "<text:p>a<text:note><text:p>${name}</text:p></text:note>${lines}</text:p>",
         "<text:p>a<text:note><text:p>Ada &amp; &lt;Co&gt;</text:p></text:note>one<text:line-break/>two"
         "<text:line-break/>three<text:line-break/>four</text:p>"},
        {"keys side by side, outside paragraphs, in a heading", Flavor::OpenDocument,
         "<text:p>${name}${name}</text:p><text:p/>${name}<text:h>$${empty}}</text:h>",
         "<text:p>Ada &amp; &lt;Co&gt;Ada &amp; &lt;Co&gt;</text:p><text:p/>${name}<text:h>$}</text:h>"},
        {"keys of 200 characters at most", Flavor::OpenDocument,
         "<text:p>${" + longest + "} ${a" + longest + "}</text:p>", "<text:p>long ${a" + longest + "}</text:p>"},
        {"a character out of the basic plane counts once", Flavor::OpenDocument,
         "<text:p>${\xf0\x9f\x98\x80}</text:p>", "<text:p>smile</text:p>"},
        {"no key in a text with a lone surrogate", Flavor::OpenDocument, "<text:p>&#xD800;${name}</text:p>",
         "<text:p>&#xD800;${name}</text:p>"},
        {"comments and character data are no text", Flavor::OpenDocument,
         "<text:p><!-- ${name} --><![CDATA[${name}]]>${name}</text:p>",
         "<text:p><!-- ${name} --><![CDATA[${name}]]>Ada &amp; &lt;Co&gt;</text:p>"},
        {"Word run texts keep their spaces", Flavor::WordML,
         "<w:p><w:r><w:t>${na</w:t></w:r><w:r><w:t xml:space=\"preserve\">me} </w:t></w:r></w:p>"
         "<w:p><w:t>${lines}</w:t></w:p>",
         "<w:p><w:r><w:t xml:space=\"preserve\">Ada &amp; &lt;Co&gt;</w:t></w:r><w:r><w:t xml:space=\"preserve\"> "
         "</w:t></w:r></w:p><w:p><w:t xml:space=\"preserve\">one</w:t><w:br/><w:t xml:space=\"preserve\">two</w:t>"
         "<w:br/><w:t xml:space=\"preserve\">three</w:t><w:br/><w:t xml:space=\"preserve\">four</w:t></w:p>"},
        {"Word text outside run texts stays", Flavor::WordML,
         "<w:p><w:t>${name}<!--c-->${name}</w:t><w:t/>${name}</w:p>",
         "<w:p><w:t xml:space=\"preserve\">Ada &amp; &lt;Co&gt;<!--c-->Ada &amp; &lt;Co&gt;</w:t><w:t/>${name}</w:p>"},
    };
    for (const Case &c : cases) {
        QString error;
        EXPECT_EQ(WABMergeXml::merge(c.xml, c.flavor, value, &error), c.merged) << c.name;
        EXPECT_TRUE(error.isEmpty()) << c.name;
    }
}

} // namespace

#include "DocumentMergeEnginesTest.moc"
