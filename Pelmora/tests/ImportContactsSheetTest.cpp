// The contact import sheet driven over small files: reading, mapping
// columns, excluding lines, validating, the read-failure alert and the
// import dialog's choices.

#include "WABContactCustomLabelModel.h"
#include "WABCsvImportController.h"
#include "WABImportDialogController.h"
#include "WABEncodingAndCharacterOpenPanel.h"
#include "WABModuleRegistration.h"

#include "WexaContactKit/tests/WCKTestBook.h"

#include "WABKDetailsView.h"
#include "WTKScrollView.h"
#include "WCKGlobals.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/ui/Alert.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace platform;

namespace {

class CsvImportSheet : public wcktest::SeededStore
{
protected:
    void SetUp() override
    {
        wcktest::SeededStore::SetUp();
        if (HasFatalFailure())
            return;
        Alert::setResponder([this](const AlertRequest &request) {
            alerts.append(request);
            return AlertAnswer{answer, false};
        });
        WABContactCustomLabelModel::setSharedInstance(
            std::make_unique<WABContactCustomLabelModel>(dir.filePath(QStringLiteral("Labels.coredata"))));
        sheet = WABCsvImportController::sharedInstance();
        sheet->setImportSink([this](const QList<WCKPersonPtr> &people) { imported.append(people); });
        sheet->setEncoding(std::optional<int>());
        sheet->setSeparatedCharacter(QStringLiteral(","));
    }
    void TearDown() override
    {
        sheet->cancel();
        sheet->setImportSink({});
        WABContactCustomLabelModel::setSharedInstance(nullptr);
        Alert::setResponder({});
        wcktest::SeededStore::TearDown();
    }

    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir dir;
    WABCsvImportController *sheet = nullptr;
    QList<WCKPersonPtr> imported;
    QList<AlertRequest> alerts;
    int answer = 0;
};

// Type-ahead in a pop-up: the title typed, case aside, before the first
// that begins with it; separators never.
TEST(CsvContactColumns, TypeAheadPicksTheTitleTypedBeforeOneBeginningWithIt)
{
    const QStringList titles{QStringLiteral("Do not import"), QString(), QStringLiteral("Phonetic First Name"),
                             QStringLiteral("Phone"), QStringLiteral("Photo")};
    EXPECT_EQ(WABCsvSheet::typeAheadMatch(titles, QStringLiteral("phone")), 3);
    EXPECT_EQ(WABCsvSheet::typeAheadMatch(titles, QStringLiteral("Pho")), 2);
    EXPECT_EQ(WABCsvSheet::typeAheadMatch(titles, QStringLiteral("x")), -1);
    EXPECT_EQ(WABCsvSheet::typeAheadMatch(titles, QString()), -1);
}

TEST_F(CsvImportSheet, MapsColumnsAndImportsLinesNotExcluded)
{
    const QString path = write(QStringLiteral("people.csv"),
                               "First,Last,Phone,Birthday\r\n"
                               "Ada,Lovelace,555-1,12/10/15\r\n"
                               "\"Grace\",\"Hopper, Rear Admiral\",555-2\r\n");
    ASSERT_TRUE(sheet->displayPanelWithFilenames({path}));
    EXPECT_TRUE(sheet->panel()->isVisible());
    EXPECT_EQ(sheet->rows().size(), 3);
    EXPECT_EQ(sheet->countOfRows(), 4);
    EXPECT_EQ(sheet->tableView()->rowCount(), 4);
    EXPECT_EQ(sheet->tableView()->item(0, 0)->text(), QStringLiteral("First"));
    // No line is taken for titles, not even one that names the fields:
    // every column starts as "Do not import" and no line is left out.
    for (const auto &column : sheet->columns())
        EXPECT_EQ(column.position, 0);
    for (int line = 0; line < sheet->rows().size(); ++line)
        EXPECT_FALSE(sheet->isExcluded(line)) << line;

    sheet->chooseProperty(0, 2);  // first name
    sheet->chooseProperty(1, 4);  // last name
    sheet->chooseProperty(2, 23); // phone, home
    sheet->chooseLabelOrFormat(2, kABWorkLabel);
    sheet->chooseProperty(3, 13); // birthday, default format
    EXPECT_EQ(sheet->columns().at(3).text, QStringLiteral("%m/%d/%y"));
    auto *formatPopUp = qobject_cast<QComboBox *>(sheet->tableView()->cellWidget(2, 2));
    ASSERT_TRUE(formatPopUp);
    EXPECT_TRUE(formatPopUp->isEnabled());
    EXPECT_EQ(formatPopUp->currentData().toString(), kABWorkLabel);
    EXPECT_FALSE(qobject_cast<QComboBox *>(sheet->tableView()->cellWidget(0, 2))->isEnabled());

    // The title line is left out with the check box.
    sheet->showLine(0);
    sheet->setShownLineExcluded(true);
    sheet->showLine(1);
    EXPECT_EQ(sheet->tableView()->item(0, 0)->text(), QStringLiteral("Ada"));
    EXPECT_EQ(sheet->contactDictionaryAtIndex(1).value(kABBirthdayProperty).toDate(), QDate(2015, 12, 10));

    const QImage image = galleryGrab(*sheet->panel());
    saveGalleryImage(QStringLiteral("ImportContactsSheet"), image);
    // The preview shows the contact: the details view is not one blank colour.
    const QRect preview = sheet->previewDetailsView()->geometry();
    QSet<QRgb> colours;
    for (int y = preview.top(); y < preview.bottom(); y += 3)
        for (int x = preview.left(); x < preview.right(); x += 3)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 4);

    const QList<WCKPersonPtr> people = sheet->importContacts();
    EXPECT_FALSE(sheet->panel()->isVisible());
    ASSERT_EQ(people.size(), 2);
    EXPECT_EQ(imported.size(), 2);
    EXPECT_EQ(people.at(0)->valueForProperty(kABFirstNameProperty).toString(), QStringLiteral("Ada"));
    EXPECT_EQ(people.at(1)->valueForProperty(kABLastNameProperty).toString(), QStringLiteral("Hopper, Rear Admiral"));
    const auto phones = ABMultiValue::fromVariant(people.at(1)->valueForProperty(kABPhoneProperty));
    ASSERT_TRUE(phones);
    EXPECT_EQ(phones->labelAtIndex(0), kABWorkLabel);
    EXPECT_NE(people.at(0)->uniqueId(), people.at(1)->uniqueId());
    EXPECT_TRUE(people.at(0)->uniqueId().endsWith(QStringLiteral(":ABPerson")));
}

TEST_F(CsvImportSheet, CustomFieldsAreCreatedOnceAndUnnamedColumnsKeepTheirValues)
{
    const QString path = write(QStringLiteral("c.csv"), "42,7\n");
    ASSERT_TRUE(sheet->displayPanelWithFilenames({path}));
    sheet->chooseProperty(0, 46);
    sheet->chooseProperty(1, 46);
    // Columns whose field was never named keep their values under the
    // placeholder text.
    const auto unnamed = ABMultiValue::fromVariant(sheet->contactDictionaryAtIndex(0).value(kWCKCustomFieldProperty));
    ASSERT_TRUE(unnamed);
    EXPECT_EQ(unnamed->values(), (QVariantList{QStringLiteral("42"), QStringLiteral("7")}));
    EXPECT_EQ(unnamed->labels(), QStringList(2, WABCsvContactMapping::chooseCustomFieldText()));
    sheet->createCustomField(0, QStringLiteral("Shoe size"));
    EXPECT_EQ(sheet->columns().at(0).text, QStringLiteral("Shoe size"));
    EXPECT_EQ(WABContactCustomLabelModel::sharedInstance()->labelsForProperty(kWCKCustomFieldProperty),
              QStringList{QStringLiteral("Shoe size")});
    // A name that exists already leaves the column as it is.
    sheet->createCustomField(1, QStringLiteral("Shoe size"));
    EXPECT_EQ(sheet->columns().at(1).text, WABCsvContactMapping::chooseCustomFieldText());
    auto *popUp = qobject_cast<QComboBox *>(sheet->tableView()->cellWidget(1, 2));
    EXPECT_GE(popUp->findData(QStringLiteral("Shoe size")), 0);

    const auto custom = ABMultiValue::fromVariant(sheet->contactDictionaryAtIndex(0).value(kWCKCustomFieldProperty));
    ASSERT_TRUE(custom);
    EXPECT_EQ(custom->values(), (QVariantList{QStringLiteral("42"), QStringLiteral("7")}));
    EXPECT_EQ(custom->labels(), (QStringList{QStringLiteral("Shoe size"), WABCsvContactMapping::chooseCustomFieldText()}));
}

// The names already made are offered from the last to the first, whatever
// their case, before the item that makes another.
TEST_F(CsvImportSheet, CustomFieldNamesAreOfferedFromTheLastToTheFirstCaseAside)
{
    for (const char *name : {"banana", "Cherry", "apple", "Date"})
        WABContactCustomLabelModel::sharedInstance()->addLabel(QString::fromLatin1(name), kWCKCustomFieldProperty);
    ASSERT_TRUE(sheet->displayPanelWithFilenames({write(QStringLiteral("c.csv"), "42\n")}));
    sheet->chooseProperty(0, 46);
    auto *popUp = qobject_cast<QComboBox *>(sheet->tableView()->cellWidget(0, 2));
    ASSERT_TRUE(popUp);
    QStringList titles;
    for (int item = 0; item < popUp->count(); ++item)
        titles << popUp->itemText(item);
    EXPECT_EQ(titles, (QStringList{WABCsvContactMapping::chooseCustomFieldText(), QStringLiteral("Date"),
                                   QStringLiteral("Cherry"), QStringLiteral("banana"), QStringLiteral("apple"),
                                   QString(), QStringLiteral("Create Custom Field...")}));
}

// The preview sits in a bordered view and shows every contact from its top:
// a line stepped to or a column changed does not leave it scrolled down.
TEST_F(CsvImportSheet, ThePreviewShowsEachContactFromItsTop)
{
    QByteArray line;
    for (int phone = 0; phone < 40; ++phone)
        line += (phone ? "," : "") + QByteArray::number(5550100 + phone);
    ASSERT_TRUE(sheet->displayPanelWithFilenames({write(QStringLiteral("phones.csv"), line + "\n" + line + "\n")}));
    for (int column = 0; column < 40; ++column)
        sheet->chooseProperty(column, 23);
    QCoreApplication::processEvents();
    WTKScrollView *scroll = sheet->previewDetailsView()->scrollView();
    EXPECT_NE(scroll->frameShape(), QFrame::NoFrame);
    QScrollBar *bar = scroll->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "forty phones fill more than the preview";

    bar->setValue(bar->maximum());
    sheet->showLine(1);
    EXPECT_EQ(bar->value(), 0);
    bar->setValue(bar->maximum());
    sheet->chooseLabelOrFormat(0, kABWorkLabel);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_FALSE(sheet->previewDetailsView()->isEdited());
}

TEST_F(CsvImportSheet, UnreadableFileAlertsAndShowsNoSheet)
{
    answer = 0;
    EXPECT_FALSE(sheet->displayPanelWithFilenames({dir.filePath(QStringLiteral("missing.csv"))}));
    EXPECT_FALSE(sheet->panel()->isVisible());
    QCoreApplication::processEvents();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first().messageText, QStringLiteral("Cannot read data from file"));
    EXPECT_TRUE(alerts.first().informativeText.contains(dir.filePath(QStringLiteral("missing.csv"))));
    EXPECT_EQ(alerts.first().buttons.size(), 2);

    const QString empty = write(QStringLiteral("empty.csv"), "\n\n");
    EXPECT_FALSE(sheet->displayPanelWithFilenames({empty}));
    QCoreApplication::processEvents();
    EXPECT_EQ(alerts.size(), 2);
    sheet->importContacts();
    EXPECT_TRUE(imported.isEmpty());
}

// A separated file that gives nothing, answered with "Choose Another...",
// opens the chooser that offers a separator, whatever kind was chosen.
TEST_F(CsvImportSheet, ChoosingAnotherFileAfterAReadFailureOpensTheSeparatorChooser)
{
    WABModuleRegistration::runAll(); // the sheet reaches the dialog by name, as in the program
    answer = 1;
    WABImportDialogController *dialog = WABImportDialogController::sharedInstance();
    sheet->setSeparatedCharacter(QStringLiteral("\t"));
    EXPECT_FALSE(sheet->displayPanelWithFilenames({write(QStringLiteral("empty.tsv"), "\n")}));
    QCoreApplication::processEvents();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first().buttons.value(1), QStringLiteral("Choose Another..."));
    auto *chooser = qobject_cast<WABEncodingAndCharacterOpenPanel *>(dialog->openPanel());
    ASSERT_TRUE(chooser);
    EXPECT_TRUE(chooser->isVisible());
    EXPECT_EQ(chooser->characterString(), QStringLiteral(","));
    chooser->reject();
}

// A file chooser cancelled hands nothing to the sheet: it keeps the
// separator it had, whichever chooser was cancelled and whatever separator
// that chooser showed.
TEST_F(CsvImportSheet, CancellingAFileChooserKeepsTheSheetsSeparator)
{
    WABImportDialogController *dialog = WABImportDialogController::sharedInstance();
    const struct
    {
        const char *what;
        void (WABImportDialogController::*open)();
    } choosers[] = {{"tab-separated", &WABImportDialogController::_importTsv},
                    {"comma-separated", &WABImportDialogController::_importCsv}};
    const QString path = write(QStringLiteral("semicolons.txt"), "Ada;Lovelace\n");
    for (const auto &c : choosers) {
        SCOPED_TRACE(c.what);
        sheet->setSeparatedCharacter(QStringLiteral(";"));
        (dialog->*c.open)();
        QFileDialog *chooser = dialog->openPanel();
        ASSERT_TRUE(chooser);
        if (auto *separated = qobject_cast<WABEncodingAndCharacterOpenPanel *>(chooser))
            separated->characterComboBox()->setEditText(QStringLiteral(","));
        chooser->selectFile(path);
        chooser->reject();
        QCoreApplication::processEvents();
        EXPECT_FALSE(sheet->panel()->isVisible()) << "nothing is imported";
        // The sheet still splits at the semicolon.
        ASSERT_TRUE(sheet->displayPanelWithFilenames({path}));
        EXPECT_EQ(sheet->countOfRows(), 2) << "two columns";
        EXPECT_EQ(sheet->rows().value(0), (QStringList{QStringLiteral("Ada"), QStringLiteral("Lovelace")}));
        sheet->cancel();
    }
    EXPECT_TRUE(imported.isEmpty());
}

TEST_F(CsvImportSheet, CountryOfTheShownLineGoesToItsAddresses)
{
    auto &settings = platform::UserDefaults::standardUserDefaults();
    settings.setObject(QStringLiteral("de"), QStringLiteral("DefaultAddressCountryCode"));
    const QString path = write(QStringLiteral("a.tsv"), "1 Main St\tx\n2 Rue\ty\n");
    sheet->setSeparatedCharacter(QStringLiteral("\t"));
    ASSERT_TRUE(sheet->displayPanelWithFilenames({path}));
    sheet->chooseProperty(0, 27);
    sheet->showLine(1);
    sheet->setShownLineCountryCode(QStringLiteral("fr"));
    const auto line0 = ABMultiValue::fromVariant(sheet->contactDictionaryAtIndex(0).value(kABAddressProperty));
    const auto line1 = ABMultiValue::fromVariant(sheet->contactDictionaryAtIndex(1).value(kABAddressProperty));
    ASSERT_TRUE(line0 && line1);
    EXPECT_EQ(line0->valueAtIndex(0).toMap().value(kABAddressCountryCodeKey), QStringLiteral("de"));
    EXPECT_EQ(line1->valueAtIndex(0).toMap().value(kABAddressCountryCodeKey), QStringLiteral("fr"));
    settings.removeObjectForKey(QStringLiteral("DefaultAddressCountryCode"));
}

TEST(ImportDialog, OpensOnVCardAndOffersThreeKinds)
{
    WABImportDialogController *dialog = WABImportDialogController::sharedInstance();
    dialog->choiceButton(WABImportDialogController::Csv)->setChecked(true);
    dialog->showDialogPanel();
    EXPECT_TRUE(dialog->dialogPanel()->isVisible());
    EXPECT_TRUE(dialog->choiceButton(WABImportDialogController::VCard)->isChecked());
    saveGalleryImage(QStringLiteral("ImportContactsDialog"), galleryGrab(*dialog->dialogPanel()));

    dialog->choiceButton(WABImportDialogController::Tsv)->setChecked(true);
    dialog->validImportDialogActivated();
    EXPECT_FALSE(dialog->dialogPanel()->isVisible());
    ASSERT_TRUE(dialog->openPanel());
    EXPECT_TRUE(dialog->openPanel()->isVisible());
    dialog->openPanel()->reject();
}

} // namespace
