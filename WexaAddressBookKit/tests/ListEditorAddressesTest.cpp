// The addresses editor: the country layouts of its sheet, autofill, and
// adding, validating and cancelling addresses.

#include "WABKAddressEditLayouts.h"
#include "WABKContactMultiAddress.h"
#include "WABKCountryCodes.h"

#include "WABKStreetTextEdit.h"
#include "WABKStrings.h"
#include "WCKEditableCopyPerson.h"
#include "WTKTableView.h"
#include "platform/addressbook/ABAddressBook.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ResponderChain.h"
#include "platform/testmain/GalleryHelper.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTest>

#include <array>

#include <gtest/gtest.h>

using namespace platform;
using F = WABKAddressEditField;

TEST(AddressEditLayouts, EveryFormatPlacesEveryFieldItShowsWithoutOverlap)
{
    const QStringList formats = wabkAddressEditFormats();
    EXPECT_EQ(formats.size(), 32); // the 23 layouts' format texts
    QSet<QString> identifiers;
    for (const QString &format : formats) {
        const auto layout = wabkAddressEditLayout(format);
        ASSERT_TRUE(layout) << qPrintable(format);
        identifiers << layout->identifier;
        const auto shown = wabkAddressFieldsShown(format);
        QList<QRect> placed;
        for (int i = 0; i < WABKAddressEditFieldCount; ++i) {
            const auto &frame = layout->frames[i];
            EXPECT_EQ(frame.has_value(), shown[i]) << qPrintable(format + " " + wabkAddressFieldWord(F(i)));
            if (!frame)
                continue;
            EXPECT_GE(frame->x(), 20);
            EXPECT_LE(frame->x() + frame->width(), 360) << qPrintable(format);
            EXPECT_GE(frame->y(), 0);
            for (const QRect &other : placed)
                EXPECT_FALSE(frame->intersects(other)) << qPrintable(format + " " + wabkAddressFieldWord(F(i)));
            placed << *frame;
        }
        EXPECT_EQ(layout->keyLoop.size(), placed.size()) << qPrintable(format);
    }
    EXPECT_EQ(identifiers.size(), 23);
    EXPECT_FALSE(wabkAddressEditLayout(QStringLiteral("Street\nNowhere")));
}

TEST(AddressEditLayouts, FormatsOfOneRowShareItsLayout)
{
    struct Case {
        QString a, b;
    } cases[] = {
        {"Street\nZIP City\n\nState\nCountry", "Street\nZIP City\nState\nCountry"},
        {"Street\nCity State  ZIP\nCountry", "Street\nCity State ZIP\nCountry"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(wabkAddressEditLayout(c.a)->identifier, wabkAddressEditLayout(c.b)->identifier);

    const auto us = wabkAddressEditLayout(QStringLiteral("Street\nCity State ZIP\nCountry"));
    EXPECT_EQ(us->keyLoop, (QList<F>{F::Street, F::City, F::ZIP, F::State, F::Country}));
    EXPECT_EQ(us->frames[int(F::Street)], QRect(20, 132, 340, 40));
    const auto region = wabkAddressEditLayout(QStringLiteral("Region\nState\nStreet\nCity ZIP\nCountry"));
    EXPECT_EQ(region->keyLoop.first(), F::Region);
    EXPECT_EQ(region->frames[int(F::Region)]->y(), region->frames[int(F::State)]->y());
}

// The two layouts that leave fields to place: the fields they do place stand
// where they say, the others on the free lines; each loop closes on the field
// its layout names.
TEST(AddressEditLayouts, LayoutsWithFieldsLeftOpenKeepTheFramesTheyGive)
{
    struct Case {
        QString format;
        QList<std::pair<F, QRect>> frames;
        QList<F> loop;
        F loopBack;
    } cases[] = {
        {"ZIP\nCountry\nState City\nStreet",
         {{F::Street, {20, 122, 340, 40}}, {F::City, {20, 92, 340, 20}}, {F::Country, {20, 62, 340, 20}}},
         {F::Street, F::City, F::Country, F::State, F::ZIP}, F::Street},
        {"Street\nCity State\nRegion\nCountry\nZIP",
         {{F::Street, {20, 122, 340, 40}}, {F::State, {20, 92, 340, 20}}, {F::ZIP, {210, 32, 100, 20}}},
         {F::Street, F::State, F::City, F::Region, F::ZIP, F::Country}, F::Street},
        {"Region\nState\nStreet\nCity ZIP\nCountry",
         {{F::Street, {20, 112, 340, 20}}, {F::Country, {20, 52, 340, 20}}},
         {F::Region, F::State, F::Street, F::City, F::ZIP, F::Country}, F::City},
        {"Street\nCity State ZIP\nCountry", {{F::Country, {20, 72, 340, 20}}},
         {F::Street, F::City, F::ZIP, F::State, F::Country}, F::Street},
    };
    for (const Case &c : cases) {
        const auto layout = wabkAddressEditLayout(c.format);
        ASSERT_TRUE(layout) << qPrintable(c.format);
        for (const auto &[field, frame] : c.frames)
            EXPECT_EQ(layout->frames[int(field)], frame) << qPrintable(c.format + " " + wabkAddressFieldWord(field));
        EXPECT_EQ(layout->keyLoop, c.loop) << qPrintable(c.format);
        EXPECT_EQ(layout->loopBack, c.loopBack) << qPrintable(c.format);
    }
}

TEST(AddressAutofill, CandidatesBeginWithTheTextInItsCase)
{
    const QStringList cities{"Marseille", "madrid", "Ma", "Malaga", "Marseille", ""};
    EXPECT_EQ(wabkAutofillCandidates(cities, QStringLiteral("Ma")), (QStringList{"Malaga", "Marseille"}));
    EXPECT_TRUE(wabkAutofillCandidates(cities, QStringLiteral("Z")).isEmpty());
}

namespace {

WCKEditableCopyPersonPtr contactWithAddress()
{
    auto person = WCKEditableCopyPerson::personWithDictionary({{kABUIDProperty, QStringLiteral("A1:ABPerson")}});
    ABMutableMultiValue addresses;
    addresses.addValue(QVariantMap{{kABAddressStreetKey, QStringLiteral("12 Rue Haute")},
                                   {kABAddressZIPKey, QStringLiteral("75001")},
                                   {kABAddressCityKey, QStringLiteral("Paris")},
                                   {kABAddressCountryKey, QStringLiteral("France")},
                                   {kABAddressCountryCodeKey, QStringLiteral("fr")}},
                       kABWorkLabel);
    addresses.addValue(QVariantMap{{kABAddressCityKey, QStringLiteral("Nowhere")},
                                   {kABAddressCountryCodeKey, QStringLiteral("zz")}},
                       QStringLiteral("A"));
    addresses.addValue(QVariantMap{{kABAddressCityKey, QStringLiteral("Elsewhere")}}, QStringLiteral("B"));
    person->setValueForProperty(addresses.toVariant(), kABAddressProperty);
    return person;
}

// An editor with no label filter, loaded with that contact.
struct UnfilteredEditor
{
    WCKEditableCopyPersonPtr contact = contactWithAddress();
    WABKContactMultiAddress editor;
    UnfilteredEditor()
    {
        editor.setFilterLabel(QString());
        editor.loadFromContact(*contact);
    }
};

// Contacts of the book with one home address in each city, and the
// "Autofill" default on, while it lives.
struct BookCities
{
    ABAddressBook *book = ABAddressBook::sharedAddressBook();
    QList<ABPersonPtr> added;
    explicit BookCities(std::initializer_list<const char *> cities)
    {
        for (const char *city : cities) {
            ABPersonPtr person = ABPerson::create();
            ABMutableMultiValue addresses;
            addresses.addValue(QVariantMap{{kABAddressCityKey, QString::fromUtf8(city)}}, kABHomeLabel);
            person->setValueForProperty(addresses.toVariant(), kABAddressProperty);
            if (book->addRecord(person))
                added << person;
        }
        UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("Autofill"));
    }
    ~BookCities()
    {
        for (const ABPersonPtr &person : added)
            book->removeRecord(person);
        UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("Autofill"));
    }
};

} // namespace

TEST(AddressEditor, CancelledNewAddressLeavesNothingAndValidatedOneIsStored)
{
    auto contact = contactWithAddress();
    WABKContactMultiAddress editor;
    editor.setFilterLabel(QString());
    editor.loadFromContact(*contact);
    EXPECT_FALSE(editor.pulsesTableView());
    // Custom labels are offered last one first.
    EXPECT_EQ(editor.labelTitles().mid(3), (QStringList{"B", "A"}));
    const ABMultiValue before = *editor.workingValues();
    int posted = 0;
    QObject context;
    NotificationCenter::defaultCenter().addObserver(&context, QStringLiteral("WABKContactAddressHasChangedNotification"),
                                                    &editor, [&](const Notification &) { ++posted; });
    editor.add();
    EXPECT_EQ(editor.rowCount(), 4);
    EXPECT_EQ(editor.labelAtRow(3), kABWorkLabel);
    editor.cancelEdition();
    EXPECT_EQ(*editor.workingValues(), before);
    EXPECT_EQ(posted, 0);

    // An unknown code opens with the default country; validating stores the chosen code.
    editor.tableView()->selectRow(1);
    editor.editAddress();
    EXPECT_EQ(editor.countryPopUp()->currentText(), editor.defaultCountryTitle());
    const QString title = WABKCountryCodes::titleForCode(QStringLiteral("fr"));
    editor.countryPopUp()->setCurrentIndex(editor.countryPopUp()->findText(title));
    editor.applyCountryTitle(title);
    editor.setFieldText(F::City, QStringLiteral("Lyon"));
    editor.validateEdition();
    const QVariantMap stored = editor.workingValues()->valueAtIndex(1).toMap();
    EXPECT_EQ(stored.value(kABAddressCityKey).toString(), QStringLiteral("Lyon"));
    EXPECT_EQ(stored.value(kABAddressCountryCodeKey).toString(), WABKCountryCodes::codeForTitle(title));
    EXPECT_FALSE(stored.contains(QStringLiteral("Region")));
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(editor.rowCount(), 3);
}

// The default country is read when the contact loads: an address without
// a country code opens in it, and a new address carries it. Saving keeps
// the selected row; disabling turns off the sheet's fields but the region
// and its country pop-up.
TEST(AddressEditor, TheDefaultCountryIsReadOnLoadAndSavingKeepsTheSelection)
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    defaults.setObject(QStringLiteral("de"), QStringLiteral("DefaultAddressCountryCode"));
    const auto reset = qScopeGuard([&defaults] { defaults.removeObjectForKey(QStringLiteral("DefaultAddressCountryCode")); });
    const QString germany = WABKCountryCodes::titleForCode(QStringLiteral("de"));
    ASSERT_FALSE(germany.isEmpty());
    const auto newAddress = [](WABKContactMultiAddress &editor) {
        editor.add();
        const QVariantMap address = editor.workingValues()->valueAtIndex(editor.workingValues()->count() - 1).toMap();
        editor.cancelEdition();
        return address;
    };
    auto contact = contactWithAddress();
    WABKContactMultiAddress editor;
    editor.setFilterLabel(QString());
    // Before a load only the pop-up's default is known: a new address has
    // its code but no country name, and there is nothing to prefill.
    const QVariantMap unloaded = newAddress(editor);
    EXPECT_EQ(unloaded.value(kABAddressCountryCodeKey).toString(), QStringLiteral("us"));
    EXPECT_EQ(unloaded.value(kABAddressCountryKey).toString(), QString());
    editor.loadFields();
    EXPECT_EQ(editor.fieldText(F::Country), QString());

    editor.loadFromContact(*contact);
    EXPECT_EQ(editor.defaultCountryTitle(), germany);
    const QVariantMap loaded = newAddress(editor);
    EXPECT_EQ(loaded.value(kABAddressCountryCodeKey).toString(), QStringLiteral("de"));
    EXPECT_EQ(loaded.value(kABAddressCountryKey).toString(), germany);
    editor.tableView()->selectRow(2); // "Elsewhere", no country code
    editor.editAddress();
    EXPECT_EQ(editor.countryPopUp()->currentText(), germany);
    editor.cancelEdition();

    editor.saveToContact(*contact);
    ASSERT_EQ(editor.tableView()->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(editor.tableView()->selectionModel()->selectedRows().first().row(), 2);

    editor.setEnabled(false);
    for (F field : {F::Street, F::City, F::ZIP, F::State, F::Country})
        EXPECT_FALSE(editor.field(field)->isEnabled()) << qPrintable(wabkAddressFieldWord(field));
    EXPECT_TRUE(editor.field(F::Region)->isEnabled());
    EXPECT_FALSE(editor.countryPopUp()->isEnabled());
    editor.setEnabled(true);
    EXPECT_TRUE(editor.countryPopUp()->isEnabled());
    editor.setFieldText(F::Country, QString());
    editor.loadFields();
    EXPECT_EQ(editor.fieldText(F::Country), germany);
}

// The Edit menu over the addresses: Copy, Cut and Delete only with a
// selected row, Paste always.
TEST(AddressEditor, CopyCutAndDeleteWantASelectedRow)
{
    auto contact = contactWithAddress();
    WABKContactMultiAddress editor;
    editor.setFilterLabel(QString());
    editor.loadFromContact(*contact);
    struct Command { QByteArray selector; bool needsSelection; };
    const QList<Command> commands{{"copy:", true}, {"cut:", true}, {"delete:", true}, {"paste:", false}};
    for (bool selected : {false, true}) {
        editor.tableView()->clearSelection();
        if (selected)
            editor.tableView()->selectRow(1);
        for (const Command &c : commands) {
            QAction item;
            platform::ResponderChain::bindAction(&item, c.selector);
            EXPECT_EQ(editor.validateMenuItem(&item), selected || !c.needsSelection)
                << c.selector.constData() << (selected ? " with a row" : " without");
        }
    }
    QAction copy;
    platform::ResponderChain::bindAction(&copy, "copy:");
    editor.tableView()->clearSelection();
    EXPECT_FALSE(editor.tableView()->validateMenuItem(&copy)) << "the table asks its data source";
}

TEST(AddressEditor, SheetFollowsTheCountryAndIsDrawn)
{
    auto contact = contactWithAddress();
    WABKContactMultiAddress editor;
    editor.setFilterLabel(QString());
    editor.loadFromContact(*contact);
    editor.view()->resize(420, 200);
    editor.view()->show();
    for (const QString &code : {QStringLiteral("us"), QStringLiteral("fr")}) {
        const QString title = WABKCountryCodes::titleForCode(code);
        ASSERT_FALSE(title.isEmpty()) << qPrintable(code);
        editor.tableView()->selectRow(0);
        editor.editAddress();
        editor.countryPopUp()->setCurrentIndex(editor.countryPopUp()->findText(title));
        editor.applyCountryTitle(title);
        const auto layout = wabkAddressEditLayout(WABKCountryCodes::formatForCode(code));
        ASSERT_TRUE(layout);
        EXPECT_EQ(editor.appliedLayout(), layout->identifier);
        QCoreApplication::processEvents();
        const QImage image = editor.editionPanel()->grab().toImage();
        saveGalleryImage(QStringLiteral("address-sheet-%1").arg(code), image);
        // The street field is drawn where the layout puts it: its frame holds
        // the field's own background, not the dialog's.
        QWidget *street = editor.field(F::Street);
        ASSERT_TRUE(street->isVisible());
        const QPoint inside = street->mapTo(editor.editionPanel(), QPoint(street->width() - 4, street->height() / 2));
        const QPoint outside = street->mapTo(editor.editionPanel(), QPoint(street->width() + 6, street->height() / 2));
        EXPECT_NE(image.pixelColor(inside * image.devicePixelRatio()),
                  image.pixelColor(outside * image.devicePixelRatio()));
        editor.cancelEdition();
    }
}

// Tab in the last field of the sheet's loop goes back into the loop, not on
// to the buttons; choosing a country marks the sheet edited even when its
// format has no layout.
TEST(AddressEditor, TabFromTheLastFieldGoesBackIntoTheLoop)
{
    UnfilteredEditor loaded;
    WABKContactMultiAddress &editor = loaded.editor;
    editor.view()->show();
    editor.tableView()->selectRow(0);
    editor.editAddress();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.editionPanel()));
    const QString title = WABKCountryCodes::titleForCode(QStringLiteral("us"));
    editor.countryPopUp()->setCurrentIndex(editor.countryPopUp()->findText(title));
    editor.applyCountryTitle(title);
    const auto layout = wabkAddressEditLayout(WABKCountryCodes::formatForCode(QStringLiteral("us")));
    ASSERT_TRUE(layout);
    QWidget *last = editor.field(layout->keyLoop.last());
    last->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == last; }));
    QTest::keyClick(last, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), editor.field(layout->loopBack));
    // Along the loop Tab goes on to the next field.
    QWidget *first = editor.field(layout->keyLoop.at(1));
    first->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == first; }));
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), editor.field(layout->keyLoop.at(2)));

    // A title with no format hides the fields, applies no layout, and still
    // counts as a choice made in the sheet.
    editor.setDocumentEdited(false);
    editor.applyCountryTitle(QString());
    EXPECT_TRUE(editor.isDocumentEdited());
    EXPECT_FALSE(editor.field(F::Street)->isVisible());
    EXPECT_EQ(editor.appliedLayout(), layout->identifier);
    editor.cancelEdition();
}

// Every country the pop-up offers: its choice shows exactly the fields its
// format names, writes its own name over whatever the country field held,
// and applies the layout of its format; a format no layout lists leaves
// each field where the last layout put it.
TEST(AddressEditor, EveryCountryOfThePopUpShowsItsFieldsAndName)
{
    UnfilteredEditor loaded;
    WABKContactMultiAddress &editor = loaded.editor;
    editor.tableView()->selectRow(0);
    editor.editAddress();
    const QStringList titles = WABKCountryCodes::orderedTitles();
    ASSERT_FALSE(titles.isEmpty());
    for (const QString &title : titles) {
        const QString code = WABKCountryCodes::codeForTitle(title);
        ASSERT_FALSE(code.isEmpty()) << qPrintable(title);
        const QVariantMap entry = WABKCountryCodes::representationForCode(code);
        ASSERT_FALSE(entry.isEmpty()) << qPrintable(code) << " has no address format";
        const QString format = entry.value(QStringLiteral("FORMAT")).toString();
        std::array<QRect, WABKAddressEditFieldCount> before;
        for (int i = 0; i < WABKAddressEditFieldCount; ++i)
            before[i] = editor.field(F(i))->geometry();

        editor.setFieldText(F::Country, QStringLiteral("Typed by hand"));
        editor.countryPopUp()->setCurrentIndex(editor.countryPopUp()->findText(title));
        editor.applyCountryTitle(title);

        EXPECT_EQ(editor.fieldText(F::Country),
                  WABKCountryCodes::localizedAddressLabel(entry.value(QStringLiteral("COUNTRY")).toString()))
            << qPrintable(code);
        for (int i = 0; i < WABKAddressEditFieldCount; ++i) {
            const QString word = wabkAddressFieldWord(F(i));
            EXPECT_EQ(editor.field(F(i))->isHidden(), !format.contains(word)) << qPrintable(code + " " + word);
        }
        const auto layout = wabkAddressEditLayout(format);
        if (layout) {
            EXPECT_EQ(editor.appliedLayout(), layout->identifier) << qPrintable(code);
            // A placed field stands where its frame says, y counted upwards.
            const QRect &street = *layout->frames[int(F::Street)];
            EXPECT_EQ(editor.field(F::Street)->width(), street.width()) << qPrintable(code);
            EXPECT_EQ(editor.field(F::Street)->height(), street.height()) << qPrintable(code);
        } else {
            for (int i = 0; i < WABKAddressEditFieldCount; ++i)
                EXPECT_EQ(editor.field(F(i))->geometry(), before[i]) << qPrintable(code);
        }
    }
    editor.cancelEdition();
}

TEST(AddressEditor, CityCompletesFromTheBookAndReturnBreaksOnlyTheStreet)
{
    BookCities book{"Marseille", "madrid", "Malaga", "Marseille"};
    ASSERT_EQ(book.added.size(), 4);
    auto contact = contactWithAddress();
    WABKContactMultiAddress editor;
    editor.setFilterLabel(QString());
    editor.loadFromContact(*contact);
    editor.view()->show();
    editor.add();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.editionPanel()));

    QLineEdit *city = editor.lineField(F::City);
    city->setFocus();
    QTest::keyClicks(city, QStringLiteral("Ma"));
    EXPECT_EQ(editor.completionList(F::City), (QStringList{"Malaga", "Marseille"}));
    EXPECT_TRUE(editor.completionListIsOpen(F::City));
    QTest::keyClicks(city, QStringLiteral("l"));
    EXPECT_EQ(editor.completionList(F::City), QStringList{"Malaga"});
    EXPECT_FALSE(editor.completionListIsOpen(F::City)) << "one candidate keeps the list closed";
    // A city of the book changed since the last keystroke is offered as it is now.
    ABMutableMultiValue moved;
    moved.addValue(QVariantMap{{kABAddressCityKey, QStringLiteral("Maldon")}}, kABHomeLabel);
    book.added.first()->setValueForProperty(moved.toVariant(), kABAddressProperty);
    city->setText(QStringLiteral("Ma"));
    QTest::keyClicks(city, QStringLiteral("l"));
    EXPECT_EQ(editor.completionList(F::City), (QStringList{"Malaga", "Maldon"}));
    QTest::keyClicks(city, QStringLiteral("d"));
    EXPECT_FALSE(editor.completionListIsOpen(F::City));

    // Return starts a new line of the street and leaves the sheet open.
    WABKStreetTextEdit *street = editor.streetField();
    street->setFocus();
    QTest::keyClicks(street, QStringLiteral("12 Rue Haute"));
    QTest::keyClick(street, Qt::Key_Return);
    QTest::keyClicks(street, QStringLiteral("Bat. B"));
    EXPECT_EQ(editor.fieldText(F::Street), QStringLiteral("12 Rue Haute\nBat. B"));
    EXPECT_TRUE(editor.editionPanel()->isVisible());
    EXPECT_TRUE(editor.completionList(F::Street).isEmpty());
    // Tab moves on to the next field instead of typing a tab.
    QTest::keyClick(street, Qt::Key_Tab);
    EXPECT_FALSE(editor.fieldText(F::Street).contains(QLatin1Char('\t')));
    EXPECT_NE(QApplication::focusWidget(), street);

    // Return in the city field ends the sheet with the address stored.
    city->setFocus();
    city->setText(QStringLiteral("Lyon"));
    QTest::keyClick(city, Qt::Key_Return);
    EXPECT_FALSE(editor.editionPanel()->isVisible());
    const QVariantMap stored = editor.workingValues()->valueAtIndex(editor.rowCount() - 1).toMap();
    EXPECT_EQ(stored.value(kABAddressStreetKey).toString(), QStringLiteral("12 Rue Haute\nBat. B"));
    EXPECT_EQ(stored.value(kABAddressCityKey).toString(), QStringLiteral("Lyon"));
}

// An address is edited in its sheet only: the edit key on a row, like a
// double click, never types over the address in its cell.
TEST(AddressEditor, TheEditKeyOpensTheSheetAndNeverEditsTheRowInPlace)
{
    UnfilteredEditor loaded;
    WABKContactMultiAddress &editor = loaded.editor;
    editor.view()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.view()));
    const ABMultiValue before = *editor.workingValues();
    WTKTableView *table = editor.tableView();
    table->selectRow(0);
    table->setFocus();
    for (int column = 0; column < table->model()->columnCount(); ++column) {
        const QModelIndex index = table->model()->index(0, column);
        table->setCurrentIndex(index);
        QTest::keyClick(table, Qt::Key_F2);
        QCoreApplication::processEvents();
        if (QLineEdit *inPlace = table->findChild<QLineEdit *>()) {
            if (inPlace->isVisible()) {
                ADD_FAILURE() << "an editor opened in the cell of column " << column;
                inPlace->setText(QStringLiteral("typed over"));
                QTest::keyClick(inPlace, Qt::Key_Return);
            }
        }
        QCoreApplication::processEvents();
        if (editor.editionPanel()->isVisible())
            editor.cancelEdition();
        EXPECT_EQ(editor.workingValues()->valueAtIndex(0).typeId(), QMetaType::QVariantMap) << "column " << column;
    }
    EXPECT_EQ(*editor.workingValues(), before);
}

// The custom item switch of the addresses only decides whether "Custom..."
// ends the pop-up: the titles stay and no "Tool-Free" item is offered.
TEST(AddressEditor, TheCustomItemSwitchOnlyDecidesTheCustomItem)
{
    UnfilteredEditor loaded;
    WABKContactMultiAddress &editor = loaded.editor;
    const QStringList titles = editor.labelTitles();
    editor.setHasCustomMenuItem(false);
    EXPECT_EQ(editor.labelTitles(), titles);
    EXPECT_EQ(editor.popupItems(), titles);
    editor.setHasCustomMenuItem(true);
    EXPECT_EQ(editor.labelTitles(), titles);
    EXPECT_EQ(editor.popupItems().last(), WABKLocalized(QStringLiteral("Custom...")));
    EXPECT_TRUE(editor.labelsForProperty(kABAddressProperty).isEmpty());
}

// A row shows its address on one line, spaces between the lines of its
// country's format; copying puts each address on its own lines, each ending
// with a line feed, and pasting adds them with the filter's label.
TEST(AddressEditor, RowsShowOneLineAndCopiesCarryTheFormattedLines)
{
    UnfilteredEditor loaded;
    WABKContactMultiAddress &editor = loaded.editor;
    EXPECT_EQ(editor.textAtRow(0), QStringLiteral("12 Rue Haute 75001 Paris France"));
    EXPECT_EQ(editor.textAtRow(2), QStringLiteral("Elsewhere"));
    editor.view()->resize(540, 160);
    saveGalleryImage(QStringLiteral("address-editor-rows"), editor.view()->grab().toImage());

    QApplication::clipboard()->clear();
    editor.tableView()->selectRow(0);
    editor.copy();
    const QString text = QApplication::clipboard()->text();
    EXPECT_EQ(text, QStringLiteral("12 Rue Haute\n75001 Paris\nFrance\n"));

    auto other = WCKEditableCopyPerson::personWithDictionary({{kABUIDProperty, QStringLiteral("A2:ABPerson")}});
    WABKContactMultiAddress target;
    target.setFilterLabel(kABHomeLabel);
    target.loadFromContact(*other);
    target.paste();
    ASSERT_EQ(target.rowCount(), 1);
    EXPECT_EQ(target.labelAtRow(0), kABHomeLabel);
    EXPECT_EQ(target.workingValues()->valueAtIndex(0).toMap().value(kABAddressCityKey).toString(),
              QStringLiteral("Paris"));
}

// Tab in a field whose completion list is open takes the list's highlighted
// city into the field, then moves on along the sheet's loop as usual.
TEST(AddressEditor, TabTakesTheHighlightedCompletionAndMovesOn)
{
    BookCities book{"Marseille", "Malaga"};
    ASSERT_EQ(book.added.size(), 2);
    UnfilteredEditor loaded;
    WABKContactMultiAddress &editor = loaded.editor;
    editor.view()->show();
    editor.tableView()->selectRow(0); // France: "Street\nZIP City\nCountry"
    editor.editAddress();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.editionPanel()));
    const auto layout = wabkAddressEditLayout(WABKCountryCodes::formatForCode(QStringLiteral("fr")));
    ASSERT_TRUE(layout);
    const int at = int(layout->keyLoop.indexOf(F::City));
    ASSERT_GE(at, 0);
    QLineEdit *city = editor.lineField(F::City);
    city->setFocus();
    city->clear();
    QTest::keyClicks(city, QStringLiteral("Ma"));
    ASSERT_TRUE(editor.completionListIsOpen(F::City));
    QWidget *popup = QApplication::activePopupWidget();
    ASSERT_TRUE(popup);
    QTest::keyClick(popup, Qt::Key_Down); // the first of the sorted list: Malaga
    QTest::keyClick(popup, Qt::Key_Tab);
    EXPECT_EQ(editor.fieldText(F::City), QStringLiteral("Malaga"));
    EXPECT_FALSE(editor.completionListIsOpen(F::City));
    const F next = at + 1 < layout->keyLoop.size() ? layout->keyLoop.at(at + 1) : layout->loopBack;
    EXPECT_EQ(QApplication::focusWidget(), editor.field(next));

    // With nothing highlighted Tab keeps the text typed.
    city->setFocus();
    city->clear();
    QTest::keyClicks(city, QStringLiteral("Ma"));
    ASSERT_TRUE(editor.completionListIsOpen(F::City));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Tab);
    EXPECT_EQ(editor.fieldText(F::City), QStringLiteral("Ma"));
    EXPECT_EQ(QApplication::focusWidget(), editor.field(next));
    editor.cancelEdition();
}
