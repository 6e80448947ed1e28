// The results of a search: narrowing, sorting, export files, drags, the
// "More results" link, and the result area with its details pane.

#include "ControllerTestSupport.h"
#include "NeighbourStandIns.h"

#include "PJHistoryManagedObject.h"
#include "WABFilterRowArtwork.h"
#include "WABKPeoplePicker.h"
#include "WTKColumnsManagement.h"
#include "WTKTableHeaderCell.h"
#include "WTKTableHeaderView.h"
#include "WTKTableView.h"
#include "WTKURLButton.h"
#include "WABKContactPrintController.h"
#include "WABKDetailsView.h"
#include "WABNMGroupView.h"
#include "WABPJDetailsViewController.h"
#include "WABPJGroupController.h"
#include "WABPJResultArea.h"
#include "WABPJResultLogic.h"

#include "WCKGlobals.h"
#include "WCKRemotePerson.h"

#include "platform/addressbook/ABMultiValue.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/testmain/TestPaths.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QLabel>
#include <QTest>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QHeaderView>
#include <QTableView>

namespace {

QVariant multi(const QString &label, const QVariant &value)
{
    platform::ABMutableMultiValue list;
    list.addValue(value, label);
    return list.toVariant();
}

WCKPersonPtr contact(const QString &first, const QString &last, const QString &street = {},
                     const QString &organization = {}, bool company = false, const QString &phone = {})
{
    QVariantMap values{{kWCKFirstNameProperty, first}, {kWCKLastNameProperty, last},
                       {kWCKPersonFlags, company ? 1 : 0}};
    if (!organization.isEmpty())
        values.insert(kWCKOrganizationProperty, organization);
    if (!street.isEmpty())
        values.insert(kWCKAddressProperty,
                      multi(kWCKHomeLabel, QVariantMap{{kWCKAddressStreetKey, street}, {kWCKAddressCityKey, QStringLiteral("Springfield")}}));
    if (!phone.isEmpty())
        values.insert(kWCKPhoneProperty, multi(kWCKHomeLabel, phone));
    return WCKRemotePerson::personFromDictionary(values);
}

QStringList lastNames(const QList<WCKPersonPtr> &people)
{
    QStringList out;
    for (const WCKPersonPtr &p : people)
        out.append(p->valueForProperty(kWCKLastNameProperty).toString());
    return out;
}

TEST(ResultLogicTest, Narrowing)
{
    const QList<WCKPersonPtr> all{contact(QStringLiteral("Anne"), QStringLiteral("Léger")),
                                  contact(QStringLiteral("Annabel"), QStringLiteral("Smith")),
                                  contact(QStringLiteral("Bob"), QStringLiteral("Anders")),
                                  contact(QStringLiteral("Mary Jane"), QStringLiteral("Watson"))};
    struct Case
    {
        const char *name;
        QString previous;
        QList<WCKPersonPtr> displayed;
        QString text;
        bool allWords;
        QStringList expected;
        QString stored;
    };
    const QList<Case> cases{
        {"empty text shows everything", QStringLiteral("ann"), {all.at(0)}, QStringLiteral("   "), true,
         {QStringLiteral("Léger"), QStringLiteral("Smith"), QStringLiteral("Anders"), QStringLiteral("Watson")}, QString()},
        {"diacritics and case ignored", QString(), all, QStringLiteral("LEGER"), true, {QStringLiteral("Léger")},
         QStringLiteral("LEGER")},
        {"continuing the previous text narrows what is shown", QStringLiteral("ann"), {all.at(1)}, QStringLiteral("anna"),
         true, {QStringLiteral("Smith")}, QStringLiteral("anna")},
        {"any word with an added word searches everything again", QStringLiteral("bob"), {all.at(2)},
         QStringLiteral("bob smith"), false, {QStringLiteral("Smith"), QStringLiteral("Anders")},
         QStringLiteral("bob smith")},
        {"a previous text that differs in case is no part to take off: any word searches everything again",
         QStringLiteral("ann s"), {all.at(1)}, QStringLiteral("Ann smith"), false,
         {QStringLiteral("Léger"), QStringLiteral("Smith")}, QStringLiteral("Ann smith")},
        {"runs of spaces make no empty word", QString(), all, QStringLiteral("ann      smith"), true,
         {QStringLiteral("Smith")}, QStringLiteral("ann smith")},
        {"quoted text is one term", QString(), all, QStringLiteral("\"mary jane\""), true, {QStringLiteral("Watson")},
         QStringLiteral("mary jane")},
        {"an opening quote alone only drops the quote", QString(), all, QStringLiteral("\"bob"), true,
         {QStringLiteral("Anders")}, QStringLiteral("bob")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = WABPJResultLogic::narrow({all, c.displayed, c.previous, c.text, c.allWords, false});
        EXPECT_EQ(lastNames(result.displayed), c.expected);
        EXPECT_EQ(result.storedSearch, c.stored);
    }
}

TEST(ResultLogicTest, SortingByAddressPutsContactsWithoutOneLast)
{
    QList<WCKPersonPtr> people{contact(QStringLiteral("A"), QStringLiteral("None")),
                               contact(QStringLiteral("B"), QStringLiteral("Zed"), QStringLiteral("9 zed street")),
                               contact(QStringLiteral("C"), QStringLiteral("Alpha"), QStringLiteral("1 Alpha Road"))};
    WABPJResultLogic::sortContacts(people, kWCKAddressProperty, false);
    EXPECT_EQ(lastNames(people), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Zed"), QStringLiteral("None")}));
    WABPJResultLogic::sortContacts(people, kWCKLastNameProperty, true);
    EXPECT_EQ(lastNames(people), (QStringList{QStringLiteral("Zed"), QStringLiteral("None"), QStringLiteral("Alpha")}));
    EXPECT_EQ(WABPJResultLogic::WABPJPersonCompareABAddressProperty(*people.at(0), *people.at(1), kWCKLastNameProperty), 0);
    // The kept order comes back as it was saved.
    for (bool descending : {true, false})
        EXPECT_EQ(WABPJResultLogic::descendingFromStoredOrder(WABPJResultLogic::storedOrderName(descending)), descending);
}

TEST(ResultLogicTest, DragFileNames)
{
    const QList<WCKPersonPtr> people{contact(QString(), QString(), {}, QStringLiteral("Smith/Jones & Co"), true),
                                     contact(QStringLiteral("Ann"), QStringLiteral("Lee")),
                                     contact(QString(), QString(), {}, QStringLiteral("SMITH/JONES & CO"), true),
                                     contact(QString(), QString(), {}, QStringLiteral("../etc"), true)};
    const QStringList names = WABPJResultLogic::dragFileNames(people);
    ASSERT_EQ(names.size(), 4);
    EXPECT_EQ(names.at(0), QStringLiteral("smith-jones   co"));
    EXPECT_EQ(names.at(1), people.at(1)->displayFullName().toLower());
    EXPECT_EQ(names.at(2), QStringLiteral("smith-jones   co_1"));
    EXPECT_FALSE(names.at(3).contains(QLatin1Char('/')));
    EXPECT_FALSE(names.at(3).startsWith(QLatin1Char('.')));
}

class ResultAreaTest : public ControllerFixture
{
protected:
    void SetUp() override
    {
        ControllerFixture::SetUp();
        entry = store->insertSearch();
        entry->setSearchtype(0);
        entry->setText(QStringLiteral("lastname"), QStringLiteral("Lee"));
        entry->setText(QStringLiteral("city"), QStringLiteral("Springfield"));
        entry->setText(QStringLiteral("country"), QStringLiteral("us"));
        entry->setSearchdate(QDateTime(QDate(2026, 12, 1), QTime(9, 30)));
        entry->setNumberresults(3);
        entry->setContacts({contact(QStringLiteral("Ann"), QStringLiteral("Lee"), QStringLiteral("1 Elm St"), {}, false,
                                    QStringLiteral("555-0101")),
                            contact(QStringLiteral("Bo"), QStringLiteral("Lee"), QStringLiteral("2 Oak Ave")),
                            contact(QString(), QString(), QStringLiteral("3 Main St"), QStringLiteral("Lee & Sons"), true)});
        store->save();
        controller->historyList()->selectEntry(entry);
        area = controller->resultArea();
    }
    QString read(const QString &path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromUtf8(file.readAll());
    }
    static QString golden(const QString &name)
    {
        QFile file(testsupport::sourcePath(QStringLiteral(LISTFINDER_FIXTURES "/") + name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        return QString::fromUtf8(file.readAll());
    }
    PJHistoryManagedObject *entry = nullptr;
    WABPJResultArea *area = nullptr;
};

// The result list takes the contact lists' stored appearance when it is
// built: the alternate-row colour (or none) and the row size.
class ResultAppearanceTest : public ControllerFixture
{
protected:
    void TearDown() override
    {
        for (const char *key : {"ContactAlternateRowButtonState", "ContactAlternateRowColor", "ContactFontSizeIndex"})
            platform::UserDefaults::standardUserDefaults().removeObjectForKey(QLatin1String(key));
        ControllerFixture::TearDown();
    }
    QTableView *builtTable()
    {
        controller = std::make_unique<WABPJController>(store.get());
        return controller->resultArea()->tableView();
    }
};

TEST_F(ResultAppearanceTest, StoredAlternateColourAndRowSize)
{
    platform::UserDefaults &settings = platform::UserDefaults::standardUserDefaults();
    struct Case
    {
        const char *name;
        qint64 alternate;
        QString sizeIndex;
        bool alternating;
        int rowHeight;
    };
    const QList<Case> cases{
        {"alternating rows of the stored colour, middle size", 1, QStringLiteral("1"), true, 20},
        {"no alternating rows, small size", 0, QStringLiteral("0"), false, 18},
        {"the large size", 0, QStringLiteral("2"), false, 24},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        settings.setInteger(c.alternate, QStringLiteral("ContactAlternateRowButtonState"));
        settings.setObject(QVariantList{QStringLiteral("0.5"), QStringLiteral("0.25"), QStringLiteral("0.75"),
                                        QStringLiteral("1")},
                           QStringLiteral("ContactAlternateRowColor"));
        settings.setObject(c.sizeIndex, QStringLiteral("ContactFontSizeIndex"));
        QTableView *table = builtTable();
        EXPECT_EQ(table->alternatingRowColors(), c.alternating);
        if (c.alternating)
            EXPECT_EQ(table->palette().color(QPalette::AlternateBase), QColor::fromRgbF(0.5f, 0.25f, 0.75f, 1.0f));
        EXPECT_EQ(table->verticalHeader()->defaultSectionSize(), c.rowHeight);
    }
}

TEST_F(ResultAreaTest, ExportsWriteTheChosenContacts)
{
    area->selectRows({0, 2});
    const QString vcf = dir.filePath(QStringLiteral("out.vcf"));
    ASSERT_TRUE(area->exportToFile(WABPJResultArea::SelectedRows, WABPJResultArea::ExportType::VCard, vcf));
    // The results are outside the address book: each vCard gets a fresh id.
    QString exported = read(vcf);
    exported.remove(QRegularExpression(QStringLiteral("X-ABUID:[^\r]*\r\n")));
    EXPECT_EQ(exported.toStdString(), golden(QStringLiteral("export.vcf")).toStdString());

    const QString tsv = dir.filePath(QStringLiteral("out.tsv"));
    ASSERT_TRUE(area->exportToFile(WABPJResultArea::AllResults, WABPJResultArea::ExportType::Tabulated, tsv));
    EXPECT_EQ(read(tsv).toStdString(), golden(QStringLiteral("export.tsv")).toStdString());

    const QString csv = dir.filePath(QStringLiteral("out.csv"));
    ASSERT_TRUE(area->exportToFile(WABPJResultArea::HistorySearch, WABPJResultArea::ExportType::CommaSeparated, csv));
    EXPECT_EQ(read(csv).toStdString(), golden(QStringLiteral("export.csv")).toStdString());

    // A file that cannot be written is reported, not claimed written.
    EXPECT_FALSE(area->exportToFile(WABPJResultArea::AllResults, WABPJResultArea::ExportType::VCard,
                                    dir.filePath(QStringLiteral("missing/folder/out.vcf"))));
    EXPECT_EQ(alerts.size(), 1);
}

TEST_F(ResultAreaTest, DragsWriteVCardsIntoThePrivateFolder)
{
    for (int singleFile : {1, 0}) {
        SCOPED_TRACE(singleFile);
        platform::UserDefaults::standardUserDefaults().setInteger(singleFile, QStringLiteral("DesktopSingleFile"));
        area->selectRows({0});
        std::unique_ptr<QMimeData> data(area->dragData({1, 2}));
        EXPECT_EQ(data->data(QStringLiteral("application/x-WABPJUIDPerson")), QByteArray("WABPJController"));
        EXPECT_EQ(lastNames(area->draggedContacts()), (QStringList{QStringLiteral("Lee"), QString()}));
        // Dragged rows outside the selection become the selection; a drag of
        // part of the selection keeps the whole selection.
        EXPECT_EQ(area->selectedContacts().size(), 2);
        area->selectRows({0, 1, 2});
        std::unique_ptr<QMimeData> part(area->dragData({1}));
        EXPECT_EQ(area->selectedContacts().size(), 3);
        data.reset(area->dragData({1, 2}));
        const QString folder = platform::paths::privateTemporaryFolder() + QStringLiteral("/Pelmora/");
        QStringList files;
        for (const QUrl &url : data->urls())
            files.append(url.toLocalFile());
        if (singleFile) {
            const QString bo = area->displayedContacts().at(1)->displayFullName().toLower();
            EXPECT_EQ(files, (QStringList{folder + bo + QStringLiteral(".vcf"), folder + QStringLiteral("lee   sons.vcf")}));
            EXPECT_TRUE(read(files.at(0)).contains(QStringLiteral("FN:Bo Lee")));
            EXPECT_EQ(read(files.at(0)).count(QStringLiteral("BEGIN:VCARD")), 1);
        } else {
            ASSERT_EQ(files, QStringList{folder + QStringLiteral("vcards.vcf")});
            EXPECT_EQ(read(files.at(0)).count(QStringLiteral("BEGIN:VCARD")), 2);
        }
    }
}

// "ExportNotes" decides whether the vCards a result leaves in carry its
// note: the export file and a drag's file alike.
TEST_F(ResultAreaTest, VCardsCarryTheNoteOnlyWithExportNotes)
{
    area->displayedContacts().at(0)->setValueForProperty(QStringLiteral("Opens at nine"), kWCKNoteProperty);
    platform::UserDefaults::standardUserDefaults().setInteger(0, QStringLiteral("DesktopSingleFile"));
    for (bool withNotes : {false, true}) {
        SCOPED_TRACE(withNotes);
        platform::UserDefaults::standardUserDefaults().setBool(withNotes, QStringLiteral("ExportNotes"));
        area->selectRows({0, 1});
        const QString path = dir.filePath(QStringLiteral("notes-%1.vcf").arg(withNotes));
        ASSERT_TRUE(area->exportToFile(WABPJResultArea::SelectedRows, WABPJResultArea::ExportType::VCard, path));
        std::unique_ptr<QMimeData> data(area->dragData({0, 1}));
        ASSERT_EQ(data->urls().size(), 1);
        for (const QString &written : {path, data->urls().at(0).toLocalFile()}) {
            const QString text = read(written);
            EXPECT_EQ(text.count(QStringLiteral("BEGIN:VCARD")), 2) << written.toStdString();
            EXPECT_EQ(text.contains(QStringLiteral("Opens at nine")), withNotes) << written.toStdString();
        }
    }
}

// Printing lays the results out with the program's print model as its
// template source; without it the window opens all the same, with no
// template to choose. The selection is printed, or every shown result when
// none is chosen.
TEST_F(ResultAreaTest, PrintingTakesTheProgramsPrintModelWhenThere)
{
    const auto printWindows = [this] { return area->findChildren<WABKContactPrintController *>(); };
    area->print();
    {
        const QList<WABKContactPrintController *> bare = printWindows();
        ASSERT_EQ(bare.size(), 1);
        EXPECT_EQ(bare.first()->dataSource(), nullptr);
        EXPECT_FALSE(bare.first()->templatesEnabled());
        EXPECT_EQ(bare.first()->contactsArray().size(), 3);
        qDeleteAll(bare);
    }

    QObject model;
    platform::ClassRegistry::registerClass(QStringLiteral("WABContactPrintModel"), [&model] { return &model; });
    const auto unregister = qScopeGuard([] { platform::ClassRegistry::unregisterClass(QStringLiteral("WABContactPrintModel")); });
    area->selectRows({1});
    area->print();
    area->selectRows({});
    area->print();
    const QList<WABKContactPrintController *> windows = printWindows();
    ASSERT_EQ(windows.size(), 2);
    EXPECT_EQ(lastNames(windows.at(0)->contactsArray()), QStringList{QStringLiteral("Lee")});
    EXPECT_EQ(windows.at(1)->contactsArray().size(), 3);
    EXPECT_EQ(windows.at(1)->dataSource(), &model);
    qDeleteAll(windows);
}

// A whole search written as tabulated text is what the list shows (the
// export empties the main window's search first); of a search of no type,
// every result. As vCards, a search of no type gives nothing.
TEST_F(ResultAreaTest, AWholeSearchAsTextIsWhatTheListShows)
{
    using Type = WABPJResultArea::ExportType;
    controller->searchActivated(QStringLiteral("oak"));
    ASSERT_EQ(area->displayedContacts().size(), 1);
    EXPECT_EQ(area->contactsForContext(WABPJResultArea::HistorySearch, Type::Tabulated).size(), 1);
    EXPECT_EQ(area->contactsForContext(WABPJResultArea::HistorySearch, Type::VCard).size(), 3);
    entry->setSearchtype(-1);
    EXPECT_EQ(area->contactsForContext(WABPJResultArea::HistorySearch, Type::Tabulated).size(), 3);
    EXPECT_TRUE(area->contactsForContext(WABPJResultArea::HistorySearch, Type::VCard).isEmpty());
    entry->setSearchtype(0);
    controller->searchActivated(QString());
}

// A drag whose vCard file cannot be written tells the user, once the drag
// has started, and offers no file.
TEST_F(ResultAreaTest, ADragFileThatCannotBeWrittenIsTold)
{
    platform::UserDefaults::standardUserDefaults().setInteger(0, QStringLiteral("DesktopSingleFile"));
    const QString blocker = platform::paths::privateTemporaryFolder() + QStringLiteral("/Pelmora/vcards.vcf");
    QFile::remove(blocker);
    ASSERT_TRUE(QDir().mkpath(blocker)); // a folder where the file should go
    const auto cleanUp = qScopeGuard([&] { QDir(blocker).removeRecursively(); });
    std::unique_ptr<QMimeData> data(area->dragData({0}));
    EXPECT_TRUE(data->urls().isEmpty());
    EXPECT_TRUE(alerts.isEmpty()) << "not while the drag starts";
    QCoreApplication::processEvents();
    EXPECT_EQ(alerts.size(), 1);
}

// Large Type and Dial on the context menu reach the program's phone
// controller as it takes them: the one chosen result's primary number in
// the contacts module's big-type window (the phone controller shows none
// itself), the result itself to dial.
TEST_F(ResultAreaTest, ThePhoneCommandsReachThePhoneControllerAndTheBigTypeWindow)
{
    StandInPhone phone;
    StandInContactsModule contacts;
    platform::ClassRegistry::registerClass(QStringLiteral("WABPhoneController"), [&phone] { return &phone; });
    platform::ClassRegistry::registerClass(QStringLiteral("WABContactController"), [&contacts] { return &contacts; });
    const auto unregister = qScopeGuard([] {
        platform::ClassRegistry::unregisterClass(QStringLiteral("WABPhoneController"));
        platform::ClassRegistry::unregisterClass(QStringLiteral("WABContactController"));
    });
    const auto command = [this](const char *title) {
        for (QAction *action : area->contextMenu()->actions())
            if (action->text() == QLatin1String(title))
                return action;
        ADD_FAILURE() << title;
        return static_cast<QAction *>(nullptr);
    };
    area->selectRows({0});
    command("Large Type")->trigger();
    command("Dial...")->trigger();
    EXPECT_EQ(contacts.shown, QStringList{QStringLiteral("555-0101")});
    ASSERT_EQ(phone.dialled.size(), 1);
    EXPECT_EQ(phone.dialled.first(), area->displayedContacts().first());

    // Two chosen results: neither command does anything.
    area->selectRows({0, 1});
    command("Large Type")->trigger();
    command("Dial...")->trigger();
    EXPECT_EQ(contacts.shown.size(), 1);
    EXPECT_EQ(phone.dialled.size(), 1);
}

TEST_F(ResultAreaTest, NarrowingKeepsTheEntrySearchAndSelectsALoneResult)
{
    controller->searchActivated(QStringLiteral("oak"));
    ASSERT_EQ(area->displayedContacts().size(), 1);
    EXPECT_EQ(area->selectedContacts().size(), 1);
    EXPECT_EQ(entry->search(), QStringLiteral("oak"));
    EXPECT_EQ(area->detailsViewController()->currentPageIdentifier(), QStringLiteral("details"));
    controller->searchActivated(QString());
    EXPECT_EQ(area->displayedContacts().size(), 3);
}

// The type column shows the contact lists' own pictures: a building for a
// company, a person for anyone else.
TEST_F(ResultAreaTest, TheTypeColumnShowsTheContactListsPersonAndCompanyPictures)
{
    const int typeColumn = int(WABPJResultLogic::columnIdentifiers().indexOf(kWCKPersonFlags));
    const auto pictureOf = [&](int row) {
        return area->model()->data(area->model()->index(row, typeColumn), Qt::DecorationRole).value<QPixmap>().toImage();
    };
    const QImage person = WABFilterRowArtwork::image(QStringLiteral("Person16"));
    const QImage company = WABFilterRowArtwork::image(QStringLiteral("Company16"));
    ASSERT_NE(person, company);
    EXPECT_EQ(pictureOf(0).convertToFormat(person.format()), person);
    EXPECT_EQ(pictureOf(2).convertToFormat(company.format()), company);
}

TEST_F(ResultAreaTest, SortingTheSameColumnTwiceReverses)
{
    const int lastNameColumn = int(WABPJResultLogic::columnIdentifiers().indexOf(kWCKFirstNameProperty));
    area->sortByColumn(lastNameColumn);
    const QStringList once = lastNames(area->displayedContacts());
    area->sortByColumn(lastNameColumn);
    QStringList twice = lastNames(area->displayedContacts());
    std::reverse(twice.begin(), twice.end());
    EXPECT_EQ(once, twice);
    EXPECT_EQ(lastNames(entry->contacts()), lastNames(area->displayedContacts()));
}

TEST_F(ResultAreaTest, MoreResultsOpensOnlyWebAddressesAndShowsWhereItLeads)
{
    EXPECT_TRUE(WABPJResultArea::isOpenableMoreResultsUrl(QUrl(QStringLiteral("https://dir.example.org/more"))));
    EXPECT_FALSE(WABPJResultArea::isOpenableMoreResultsUrl(QUrl(QStringLiteral("file:///etc/passwd"))));
    EXPECT_FALSE(WABPJResultArea::isOpenableMoreResultsUrl(QUrl(QStringLiteral("javascript:alert(1)"))));
    entry->setMoreresultsurl(QStringLiteral("https://dir.example.org/more"));
    controller->updateDisplayViewWithItem(entry);
    EXPECT_FALSE(area->moreResultsButton()->isHidden());
    EXPECT_EQ(area->moreResultsButton()->text(), QStringLiteral("More results"));
    EXPECT_EQ(area->moreResultsButton()->buttonURL(), QUrl(QStringLiteral("https://dir.example.org/more")));
    EXPECT_TRUE(area->moreResultsButton()->toolTip().contains(QStringLiteral("dir.example.org")));
    // Directly right of the subtitle, as high as its line, one point higher.
    QWidget *view = controller->displayView();
    view->resize(600, 400);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    const QLabel *subtitle = area->subtitleLabel();
    const QRect textLine = subtitle->contentsRect().translated(subtitle->pos());
    const QRect link = area->moreResultsButton()->geometry();
    EXPECT_EQ(link.width(), 100);
    EXPECT_GT(link.left(), subtitle->geometry().right());
    EXPECT_LE(link.left() - subtitle->geometry().right(), 12);
    EXPECT_EQ(link.top(), textLine.top() - 1);
    EXPECT_EQ(link.height(), subtitle->fontMetrics().height());
    saveGalleryImage(QStringLiteral("Listfinder_more_results"), view->grab().toImage());
    entry->setMoreresultsurl(QStringLiteral("file:///etc/passwd"));
    controller->updateDisplayViewWithItem(entry);
    EXPECT_TRUE(area->moreResultsButton()->isHidden());
    EXPECT_TRUE(area->moreResultsButton()->buttonURL().isEmpty()) << "a refused address is not kept to open";
}

TEST_F(ResultAreaTest, ResultAreaRendering)
{
    QWidget *view = controller->displayView();
    view->resize(860, 420);
    area->selectRows({0});
    EXPECT_EQ(area->titleLabel()->text(), QStringLiteral("Search of  Lee, Springfield, United States"));
    EXPECT_TRUE(area->subtitleLabel()->text().endsWith(QStringLiteral(" - 3 contact(s) found(s)")));
    EXPECT_TRUE(area->importButton()->isEnabled());
    EXPECT_EQ(area->detailsViewController()->currentPageIdentifier(), QStringLiteral("details"));
    // The type column's header shows its picture, its title on hovering.
    EXPECT_FALSE(area->model()->headerData(0, Qt::Horizontal, Qt::DecorationRole).value<QPixmap>().isNull());
    EXPECT_EQ(area->model()->headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString(), QStringLiteral("Type"));
    // ...drawn by its header cell, which shows pictures in place of titles.
    auto *managed = qobject_cast<WTKTableView *>(area->tableView());
    ASSERT_TRUE(managed && managed->tableHeaderView() && managed->tableHeaderView()->headerCell(0));
    EXPECT_FALSE(managed->tableHeaderView()->headerCell(0)->headerImage().isNull());
    // The header strip and the table sit in a pane titled "Contacts".
    WABNMGroupView *resultsPane = nullptr;
    for (QWidget *w = area->tableView()->parentWidget(); w && !resultsPane; w = w->parentWidget())
        resultsPane = qobject_cast<WABNMGroupView *>(w);
    ASSERT_TRUE(resultsPane);
    EXPECT_EQ(resultsPane->title(), QStringLiteral("Contacts"));
    EXPECT_TRUE(resultsPane->headerView() && resultsPane->headerView()->isAncestorOf(area->titleLabel()));
    const QImage image = view->grab().toImage();
    saveGalleryImage(QStringLiteral("Listfinder_results"), image);
    // The selected row is drawn on the list's blue selection band, the others not.
    QTableView *table = area->tableView();
    const QPoint tableOrigin = table->viewport()->mapTo(view, QPoint(0, 0));
    const QRect row0 = table->visualRect(area->model()->index(0, 2)).translated(tableOrigin);
    const QRect row1 = table->visualRect(area->model()->index(1, 2)).translated(tableOrigin);
    const QColor band = image.pixelColor(row0.right() - 2, row0.center().y());
    EXPECT_GT(band.blue(), band.red() + 60) << band.name().toStdString();
    EXPECT_NE(image.pixelColor(row1.right() - 2, row1.center().y()), band);
    // The details pane sits right of the table.
    QWidget *pane = area->detailsViewController()->contactView();
    EXPECT_GT(pane->mapTo(view, QPoint(0, 0)).x(), area->tableView()->mapTo(view, QPoint(0, 0)).x());
    area->selectRows({0, 1});
    EXPECT_EQ(area->detailsViewController()->currentPageIdentifier(), QStringLiteral("multi"));
    area->selectRows({});
    EXPECT_EQ(area->detailsViewController()->currentPageIdentifier(), QStringLiteral("none"));
    EXPECT_FALSE(area->importButton()->isEnabled());
}

TEST_F(ResultAreaTest, TheCardOfAResultShowsNoRatingOrCategoriesRow)
{
    QWidget *view = controller->displayView();
    view->resize(860, 420);
    area->selectRows({0});
    WABKDetailsView *card = area->detailsViewController()->contactDetailsView();
    ASSERT_TRUE(card);
    // The card lays itself out again (a resize, a new binding): still hidden.
    for (int layout = 0; layout < 2; ++layout) {
        for (const QString &key : {kWCKRatingProperty, kWCKLabelProperty}) {
            QWidget *row = card->rowForKey(key);
            ASSERT_TRUE(row) << key.toStdString();
            EXPECT_TRUE(row->isHidden()) << key.toStdString() << " layout " << layout;
        }
        EXPECT_FALSE(card->rowForKey(kWCKPhoneProperty)->isHidden());
        card->contactDetailsView()->adjustSubviews();
    }
    area->selectRows({1});
    EXPECT_TRUE(card->rowForKey(kWCKLabelProperty)->isHidden());
}

} // namespace

#include "WABPJMenuRules.h"

namespace {

TEST(MenuRulesTest, ResultCommands)
{
    struct Case
    {
        const char *action;
        int selected;
        bool phone, email, enabled;
    };
    const QList<Case> cases{
        {"newCardMenuItemActivated:", 1, true, true, false},
        {"export:", 0, false, false, false},
        {"print:", 0, false, false, false},
        {"exportAll:", 0, false, false, true},
        {"_largeTypeActivated:", 1, false, true, false},
        {"dial:", 1, true, false, true},
        {"_sendEmailActivated:", 1, true, false, false},
        {"_sendEmailActivated:", 1, false, true, true},
        {"dial:", 2, true, true, false},
        {"copy:", 2, false, false, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WABPJMenuRules::resultCommandEnabled(c.action, c.selected, c.phone, c.email), c.enabled)
            << c.action << " with " << c.selected;
}

TEST(MenuRulesTest, HistoryCommands)
{
    using State = WABPJMenuRules::HistoryState;
    struct Case
    {
        const char *action;
        State state;
        bool enabled;
    };
    const State finished{true, false, true, true};
    const QList<Case> cases{
        {"editGroup:", finished, false},
        {"exportGroup:", finished, true},
        {"exportGroup:", State{false, false, true, true}, false},
        {"copyContact:", State{true, true, true, true}, false},
        {"removeButtonActivated:", State{true, false, true, false}, true},
        {"copyContact:", State{true, false, true, false}, false},
        {"refreshButtonActivated:", State{true, false, false, true}, false},
        {"refreshButtonActivated:", State{true, true, true, false}, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WABPJMenuRules::historyCommandEnabled(c.action, c.state), c.enabled) << c.action;
}

} // namespace

namespace {

// The result list is the toolkit's table: lines between the columns, the
// vertical scroller always shown, the contact card under dragged rows, and
// the header's corner menu that shows and hides the columns, the names and
// the person flags staying shown.
TEST_F(ResultAreaTest, TheCornerMenuShowsAndHidesTheColumnsTheNamesStaying)
{
    auto *table = qobject_cast<WTKTableView *>(area->tableView());
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->drawsVerticalSeparators());
    EXPECT_EQ(table->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(table->dragImage(), WABKPeoplePicker::dragImageForTag(WABKPeoplePicker::AllContacts));
    ASSERT_NE(table->tableHeaderView(), nullptr);
    ASSERT_NE(table->tableHeaderView()->headerCell(1), nullptr);
    EXPECT_EQ(table->tableHeaderView()->headerCell(1)->headerStyle(), WTKTableHeaderStyleTopLine);

    WTKColumnsManagement &columns = table->columnsManagement();
    ASSERT_NE(columns.cornerButton(), nullptr);
    QMenu *menu = columns.popupMenu();
    ASSERT_NE(menu, nullptr);
    columns.menuNeedsUpdate(menu, Qt::NoModifier);
    const QStringList identifiers = WABPJResultLogic::columnIdentifiers();
    const auto item = [&](const QString &identifier) -> QAction * {
        for (QAction *action : menu->actions())
            if (action->data().isValid() && action->data().toInt() == identifiers.indexOf(identifier))
                return action;
        return nullptr;
    };
    for (const QString &kept : {kWCKFirstNameProperty, kWCKLastNameProperty, kWCKPersonFlags}) {
        QAction *action = item(kept);
        ASSERT_NE(action, nullptr) << kept.toStdString();
        EXPECT_FALSE(action->isEnabled()) << kept.toStdString();
        EXPECT_TRUE(action->isChecked()) << kept.toStdString();
    }
    QAction *email = item(kWCKEmailProperty);
    ASSERT_NE(email, nullptr);
    ASSERT_TRUE(email->isEnabled());
    EXPECT_TRUE(email->isChecked());
    email->trigger();
    EXPECT_FALSE(area->columnsInTableOrder().contains(kWCKEmailProperty));
    columns.menuNeedsUpdate(menu, Qt::NoModifier);
    EXPECT_FALSE(item(kWCKEmailProperty)->isChecked());
}

TEST_F(ResultAreaTest, RemovedColumnsStayRemovedAfterARestart)
{
    area->setColumnHidden(kWCKEmailProperty, true);
    area->setColumnHidden(kWCKLastNameProperty, true); // cannot be removed
    area->tableView()->horizontalHeader()->moveSection(6, 1); // the phone column after the type
    controller->applicationIsTerminating();
    const QStringList kept = area->columnsInTableOrder();
    EXPECT_EQ(kept, (QStringList{kWCKPersonFlags, kWCKPhoneProperty, kWCKFirstNameProperty, kWCKLastNameProperty,
                                 kWCKOrganizationProperty, kWCKAddressProperty}));

    controller = std::make_unique<WABPJController>(store.get());
    EXPECT_EQ(controller->resultArea()->columnsInTableOrder(), kept);
}

// The text columns stop at 90 points whether dragged or restored narrower;
// the type column keeps its 24.
TEST_F(ResultAreaTest, TextColumnsStopAtTheirMinimumWidth)
{
    QTableView *table = area->tableView();
    const int organization = int(WABPJResultLogic::columnIdentifiers().indexOf(kWCKOrganizationProperty));
    table->horizontalHeader()->resizeSection(organization, 40);
    EXPECT_EQ(table->columnWidth(organization), 90);
    table->horizontalHeader()->resizeSection(organization, 130);
    EXPECT_EQ(table->columnWidth(organization), 130);
    EXPECT_EQ(table->columnWidth(0), 24);

    controller->applicationIsTerminating();
    QVariantList widths = platform::defaults().arrayForKey(QStringLiteral("YPContactTableViewColumnsSize"));
    ASSERT_GT(widths.size(), 3);
    widths[3] = 30; // the organization column, fourth in table order
    platform::defaults().setObject(widths, QStringLiteral("YPContactTableViewColumnsSize"));
    controller = std::make_unique<WABPJController>(store.get());
    EXPECT_EQ(controller->resultArea()->tableView()->columnWidth(organization), 90);
    EXPECT_EQ(controller->resultArea()->tableView()->columnWidth(0), 24);
}

} // namespace
