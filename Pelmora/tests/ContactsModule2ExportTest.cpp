// Writing contacts out: export files compared byte for byte with fixtures,
// the names of dragged vCard files, and the clipboard.

#include "ContactsModuleFixture.h"

#include "WCKContactExport.h"
#include "WABExportPanel.h"
#include <QFileInfo>
#include "WCKGroup.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/testmain/TestPaths.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QRegularExpression>
#include <QTemporaryDir>

class ContactsModule2ExportTest : public ContactsModuleTest
{
protected:
    void SetUp() override
    {
        ContactsModuleTest::SetUp();
        if (HasFatalFailure())
            return;
        ann = addPerson(QStringLiteral("Ann"), QStringLiteral("Smith, Jr."), [](WCKPerson &p) {
            p.setValueForProperty(QStringLiteral("Says \"hello\"\nthen leaves"), platform::kABNoteProperty);
            p.setValueForProperty(QStringLiteral("Acme, Inc."), platform::kABOrganizationProperty);
        });
        formula = addPerson(QStringLiteral("=1+1"), QStringLiteral("O'Neil"));
    }
    void TearDown() override
    {
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("ExportNotes"));
        ContactsModuleTest::TearDown();
    }

    // The file with the contacts' ids and revision stamps made fixed.
    QByteArray normalized(const QString &path) const
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QString text = QString::fromUtf8(file.readAll());
        text.replace(ann->uniqueId(), QStringLiteral("ANN-ID"));
        text.replace(formula->uniqueId(), QStringLiteral("FORMULA-ID"));
        text.remove(QRegularExpression(QStringLiteral("^REV:[^\\n]*\\n"), QRegularExpression::MultilineOption));
        return text.toUtf8();
    }

    // Compares with the fixture; a missing or different fixture leaves the
    // output in the gallery to look at.
    void expectFixture(const QString &written, const QString &fixture)
    {
        const QByteArray actual = normalized(written);
        ASSERT_FALSE(actual.isEmpty());
        QFile expected(testsupport::sourcePath(QStringLiteral("Pelmora/tests/fixtures/ContactsModule2Export/") + fixture));
        const QByteArray wanted = expected.open(QIODevice::ReadOnly) ? expected.readAll() : QByteArray();
        if (actual != wanted) {
            QDir().mkpath(galleryDirectory());
            QFile out(galleryDirectory() + QStringLiteral("/") + fixture);
            if (out.open(QIODevice::WriteOnly))
                out.write(actual);
        }
        EXPECT_EQ(QString::fromUtf8(actual), QString::fromUtf8(wanted)) << fixture.toStdString();
    }

    WCKPersonPtr ann, formula;
    QTemporaryDir out;
};

TEST_F(ContactsModule2ExportTest, ExportsMatchTheirFixtures)
{
    struct Case { const char *type; bool notes; const char *fixture; };
    const Case cases[] = {
        {"vcf", false, "plain.vcf"},
        {"vcf", true, "notes.vcf"},
        {"tsv", false, "contacts.tsv"},
        {"txt", false, "contacts.tsv"},
        {"csv", false, "contacts.csv"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fixture);
        platform::UserDefaults::standardUserDefaults().setBool(c.notes, QStringLiteral("ExportNotes"));
        const QString path = out.filePath(QString::fromUtf8(c.fixture));
        QString error;
        ASSERT_TRUE(WCKContactExport::writeExport({ann, formula}, QString::fromUtf8(c.type), path, &error))
            << error.toStdString();
        expectFixture(path, QString::fromUtf8(c.fixture));
    }
    QString error;
    EXPECT_FALSE(WCKContactExport::writeExport({ann}, QStringLiteral("doc"), out.filePath("x.doc"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(out.filePath("x.doc")));
}

TEST_F(ContactsModule2ExportTest, CsvCellsReadBackAsWritten)
{
    const QString path = out.filePath(QStringLiteral("c.csv"));
    ASSERT_TRUE(WCKContactExport::writeExport({ann, formula}, QStringLiteral("csv"), path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // A comma inside a cell is quoted; a cell starting with "=" is not a formula.
    EXPECT_TRUE(text.contains(QStringLiteral("\"Smith, Jr.\"")));
    EXPECT_FALSE(text.contains(QStringLiteral(",=1+1")));
    EXPECT_FALSE(text.startsWith(QStringLiteral("=1+1")));
}

TEST_F(ContactsModule2ExportTest, DragFileNames)
{
    const WCKPersonPtr smith1 = addPerson(QStringLiteral("John"), QStringLiteral("Smith"));
    const WCKPersonPtr smith2 = addPerson(QStringLiteral("John"), QStringLiteral("Smith"));
    const WCKPersonPtr slash = addPerson(QStringLiteral("A/B"), QStringLiteral("C"));
    const WCKPersonPtr company = addPerson(QStringLiteral("Zed"), QStringLiteral("Boss"), [](WCKPerson &p) {
        p.setValueForProperty(QStringLiteral("Acme/Labs"), platform::kABOrganizationProperty);
        p.setValueForProperty(1, platform::kABPersonFlags);
    });
    struct Case { const char *name; QList<WCKPersonPtr> people; bool oneFile; QStringList names; };
    const Case cases[] = {
        {"one contact", {smith1}, true, {"John Smith.vcf"}},
        {"one file", {smith1, slash}, true, {"vcards.vcf"}},
        {"one each, namesakes numbered", {smith1, smith2, slash}, false,
         {"john smith.vcf", "john smith_1.vcf", "a-b c.vcf"}},
        {"company by its organisation", {company}, false, {"acme-labs.vcf"}},
        {"company alone", {company}, true, {"Acme-Labs.vcf"}},
        {"nobody", {}, true, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WCKContactExport::dragFileNames(c.people, c.oneFile), c.names);
    }
    const QStringList written = WCKContactExport::writeDragFiles({smith1, smith2}, false, out.path(), false);
    ASSERT_EQ(written.size(), 2);
    for (const QString &path : written) {
        EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(out.path()).absolutePath());
        EXPECT_EQ(WCKPerson::peopleFromVCardData(normalized(path)).size(), 1);
    }
}

TEST_F(ContactsModule2ExportTest, CopyAndPasteGoThroughVCardText)
{
    startList();
    list->selectContacts({ann});
    ASSERT_TRUE(list->copySelection());
    const QMimeData *data = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->text().startsWith(QStringLiteral("Ann Smith, Jr.")));
    EXPECT_TRUE(data->data(QStringLiteral("text/vcard")).contains("BEGIN:VCARD"));
    EXPECT_FALSE(data->hasFormat(QStringLiteral("application/x-WCKPersonPboardType")));

    const QList<WCKPersonPtr> pasted = list->paste();
    ASSERT_EQ(pasted.size(), 1);
    EXPECT_NE(pasted.first()->uniqueId(), ann->uniqueId());
    EXPECT_EQ(pasted.first()->valueForProperty(platform::kABLastNameProperty).toString(), "Smith, Jr.");
    EXPECT_EQ(list->groups()->importNode() != nullptr, true);

    // Nothing selected: nothing copied.
    list->selectContacts({});
    EXPECT_FALSE(list->copySelection());
}

TEST_F(ContactsModule2ExportTest, TheExportPanelWritesTheChosenFormatForItsScope)
{
    startList();
    ASSERT_TRUE(out.isValid());
    list->selectContacts({});
    list->export_(nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "nothing selected: no panel";

    list->selectContacts({ann});
    WABExportPanel *panel = list->exportPanel(0, QString());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->requiredFileType(), "vcf");
    ASSERT_EQ(panel->formatPopUpButton()->count(), 3);
    panel->formatPopUpButton()->setCurrentIndex(2);
    Q_EMIT panel->formatPopUpButton()->activated(2);
    EXPECT_EQ(panel->requiredFileType(), "csv");
    const QString path = out.filePath(QStringLiteral("chosen.csv"));
    Q_EMIT panel->fileSelected(path);
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray csv = written.readAll();
    EXPECT_TRUE(csv.contains("Smith, Jr.")) << csv.constData();
    EXPECT_FALSE(csv.contains("O'Neil")) << "only the selected contact";
    panel->close();

    // The whole book as vCard.
    WABExportPanel *all = list->exportPanel(2, QString());
    const QString vcf = out.filePath(QStringLiteral("all.vcf"));
    Q_EMIT all->fileSelected(vcf);
    QFile book(vcf);
    ASSERT_TRUE(book.open(QIODevice::ReadOnly));
    EXPECT_EQ(book.readAll().count("BEGIN:VCARD"), store->people().size());
    all->close();

    // A group's export is named after it, up to the first " (".
    const auto team = std::dynamic_pointer_cast<WCKGroup>(store->recordForUniqueId(work->uniqueId()));
    ASSERT_TRUE(team);
    team->setValueForProperty(QStringLiteral("Team (North)"), platform::kABGroupNameProperty);
    list->groups()->buildNodes();
    list->groups()->selectNode(list->groups()->findNodeForUid(work->uniqueId()), true);
    list->exportGroup(nullptr);
    // The newest panel (the closed ones go later).
    const QList<WABExportPanel *> panels = list->contactTableView()->window()->findChildren<WABExportPanel *>();
    ASSERT_FALSE(panels.isEmpty());
    WABExportPanel *groupPanel = panels.last();
    EXPECT_EQ(QFileInfo(groupPanel->selectedFiles().value(0)).completeBaseName(), "Team");
    groupPanel->close();
}
