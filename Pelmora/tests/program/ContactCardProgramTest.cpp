// A contact's card window in the assembled program: its action menu and
// panes, the preview of a file from its Activities, and what closing an
// edited card asks and keeps.

#include "ProgramFixture.h"

#include "WABContactOverviewCell.h"

#include "WFKDateFormatter.h"

#include "platform/addressbook/ABMultiValue.h"
#include "platform/addressbook/ABValueCodec.h"
#include "platform/testmain/EventuallyChecks.h"
#include "platform/testmain/GalleryHelper.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace programtest {
namespace {

const QString ada = QStringLiteral("Ada Lovelace");

class ContactCardProgram : public StartedProgramFixture
{
protected:
    void SetUp() override
    {
        StartedProgramFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        showImportedCards(QStringLiteral("ada.vcf"),
                          "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lovelace;Ada;;;\r\nFN:Ada Lovelace\r\n"
                          "TEL;TYPE=WORK:+44 20 7946 0000\r\nEND:VCARD\r\n");
    }

    // A double click on the contact's row opens its card, ready to edit.
    void openCard(const QString &name = ada)
    {
        const Locator list{.window = QStringLiteral("WABMainWindow")};
        ASSERT_TRUE(select(name, list));
        ASSERT_TRUE(select(name, list, true));
        sync();
        ASSERT_TRUE(cardShown(name)) << windowTitles().join(QLatin1Char('|')).toStdString();
    }

    // A file written in the home folder and attached to Ada through the File
    // Attachments tab below the contact list.
    void attachHomeFileToAda(const QString &name, const QByteArray &content)
    {
        const QString file = writeHomeFile(name, content);
        const Locator list{.window = QStringLiteral("WABMainWindow")};
        ASSERT_TRUE(select(ada, list));
        // The File Attachments tab below the list, then its add pull-down.
        const QJsonArray bars = widgets(QStringLiteral("WABMainWindow"), QStringLiteral("WTKNMNavigationBar"));
        ASSERT_FALSE(bars.isEmpty());
        const int barWidth = bars.first().toObject().value(QLatin1String("rect")).toArray().at(2).toInt();
        click({.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WTKNMNavigationBar")},
              QPoint(barWidth * 7 / 10, 10));
        click({.window = QStringLiteral("WABMainWindow"), .text = QStringLiteral("Add File Attachment")});
        choosePopupItem(popupTexts().value(0));
        sync();
        chooseFile(file);
        sync();
    }

    // That file attached to Ada, then her card opened on its Activities pane.
    void showAdasActivitiesWithFile(const QString &name, const QByteArray &content)
    {
        ASSERT_NO_FATAL_FAILURE(attachHomeFileToAda(name, content));
        ASSERT_NO_FATAL_FAILURE(openCard());
        toggleEditing();
        ASSERT_NO_FATAL_FAILURE(chooseInBar(1, 3));
    }
    const Locator activitiesOutline{.window = ada, .cls = QStringLiteral("WABKActivitiesOutlineView")};

    // The card of that contact opened from the list and put in edit mode
    // through its "Edit Contact" button.
    void openEditedCard(const QString &name)
    {
        const Locator list{.window = QStringLiteral("WABMainWindow")};
        ASSERT_TRUE(select(name, list));
        ASSERT_TRUE(select(name, list, true));
        sync();
        click({.window = name, .text = QStringLiteral("Edit Contact")});
        sync();
    }

    // The details beside the list are in a quick edit: they offer the label
    // pop-ups of the entries.
    bool quickEditing()
    {
        for (const QJsonValue &widget : widgets(QStringLiteral("WABMainWindow"), QStringLiteral("WTKDetailsPopUpButton")))
            if (widget.toObject().value(QLatin1String("name")).toString() == QLatin1String("entryLabelPopUp"))
                return true;
        return false;
    }

    // The texts the widgets of a class show in a window.
    QStringList shownTexts(const QString &window, const QString &cls)
    {
        QStringList texts;
        for (const QJsonValue &w : widgets(window, cls))
            texts << w.toObject().value(QLatin1String("texts")).toVariant().toStringList();
        return texts;
    }

    // Cleo Vidal in the details beside the list, with one work address in
    // Berlin on the street given (vCard-escaped).
    void showCleoAt(const char *street)
    {
        const QByteArray card = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Vidal;Cleo;;;\r\nFN:Cleo Vidal\r\nADR;TYPE=WORK:;;"
            + QByteArray(street) + ";Berlin;;10115;\r\nEND:VCARD\r\n";
        ASSERT_NO_FATAL_FAILURE(showInDetails(QStringLiteral("cleo.vcf"), card, QStringLiteral("Cleo Vidal")));
    }

    // A new enterprise group of that name, saved from its window.
    void makeEnterpriseGroup(const QString &name)
    {
        ASSERT_TRUE(menu(QStringLiteral("Contacts > New Enterprise Group...")));
        sync();
        type(name);
        // The window takes the name typed as its title.
        click({.window = name, .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Edit Enterprise Group")});
        closeWindow(name);
        if (!alerts().isEmpty())
            answer(QStringLiteral("Save"));
        sync();
    }

    // A point in the first row of the Relations page's table of enterprise
    // groups, that many points left of its right edge (the Member column is
    // 60 wide, before the Role column of 150).
    QPoint enterpriseCell(int fromRight)
    {
        const QJsonArray table = widgets(ada, QStringLiteral("WABKMessageTableView"));
        const int width = table.isEmpty() ? 0 : table.first().toObject().value(QLatin1String("rect")).toArray().at(2).toInt() - 2;
        return QPoint(width - fromRight, 10);
    }

    // A new enterprise group "Acme Corp", and Ada's card on its Relations
    // page with her ticked as the group's member.
    void openCardOnANewGroupsMember()
    {
        ASSERT_NO_FATAL_FAILURE(makeEnterpriseGroup(QStringLiteral("Acme Corp")));
        ASSERT_NO_FATAL_FAILURE(openCard());
        ASSERT_NO_FATAL_FAILURE(chooseInBar(6, 9));
        const Locator groups{.window = ada, .cls = QStringLiteral("WABKMessageTableView")};
        ASSERT_EQ(rows(groups).size(), 1);
        click(groups, enterpriseCell(150 + 60 - 10));
        sync();
    }

    // Ada's card on its Relations page, with a name just added there by
    // "Add a name" and its cell being typed in.
    const Locator relatedNames{.window = ada, .cls = QStringLiteral("WABTableView")};
    void addRelatedNameToAdasCard()
    {
        ASSERT_NO_FATAL_FAILURE(openCard());
        ASSERT_NO_FATAL_FAILURE(chooseInBar(6, 9)); // Relations
        click({.window = ada, .text = QStringLiteral("Add a name")});
        sync();
        ASSERT_EQ(rows(relatedNames).size(), 1);
    }

    // The Relations page's role pop-up: the combo that offers the roles.
    Locator rolePopUp()
    {
        const QJsonArray combos = widgets(ada, QStringLiteral("QComboBox"));
        for (qsizetype i = 0; i < combos.size(); ++i) {
            const Locator combo{.window = ada, .cls = QStringLiteral("QComboBox"), .index = int(i)};
            if (itemsOf(value(combo)).contains(QStringLiteral("Sales")))
                return combo;
        }
        ADD_FAILURE() << "no role pop-up";
        return {};
    }

    // The list shown on the card's current page (phones, e-mails, dates ...).
    const Locator cardList{.window = ada, .cls = QStringLiteral("WTKTableView")};

    // The rows of that list whose primary box (the last column) is ticked.
    QList<int> primaryRows()
    {
        QList<int> ticked;
        const QJsonArray shown = call(QStringLiteral("rows"), {{QLatin1String("view"), cardList.toJson()}})
                                     .value(QLatin1String("rows"))
                                     .toArray();
        for (qsizetype i = 0; i < shown.size(); ++i)
            if (shown.at(i).toObject().value(QLatin1String("tickedColumns")).toArray().contains(2))
                ticked << int(i);
        return ticked;
    }

    // A click on the primary box of the list's first row, which selects it.
    void clickPrimaryBox()
    {
        const QJsonArray table = widgets(ada, cardList.cls);
        ASSERT_FALSE(table.isEmpty());
        // The check box column is the last one, 24 points wide.
        click(cardList, QPoint(rectOf(table.first().toObject()).width() - 14, 10));
        sync();
    }

    // The card out of its editor closed, with nothing left to ask, and
    // opened again on that page of its editor.
    void closeUnaskedAndReopenOnPage(int page)
    {
        closeWindow(ada);
        sync();
        EXPECT_TRUE(alerts().isEmpty()) << alerts().join(u'|').toStdString();
        ASSERT_FALSE(cardShown());
        ASSERT_NO_FATAL_FAILURE(openCard());
        ASSERT_NO_FATAL_FAILURE(chooseInBar(page, 9));
    }

    // The card saved as it closes, opened again on that page of its editor.
    void saveAndReopenOnPage(int page)
    {
        closeWindow(ada);
        answer(QStringLiteral("Save"));
        sync();
        ASSERT_FALSE(cardShown());
        ASSERT_NO_FATAL_FAILURE(openCard());
        ASSERT_NO_FATAL_FAILURE(chooseInBar(page, 9));
    }

    // The card in its editor, and the identity page's Category pop-up's
    // last item: the sheet of categories.
    const QString sheet = QStringLiteral("Assign categories...");
    const Locator table{.window = sheet, .cls = QStringLiteral("QTableWidget")};
    void openCategorySheet()
    {
        ASSERT_NO_FATAL_FAILURE(openCard());
        focus({.window = ada, .cls = QStringLiteral("QComboBox"), .text = QStringLiteral("No Category")});
        key(QStringLiteral("End"));
        sync();
        ASSERT_TRUE(windowTitles().contains(sheet)) << windowTitles().join(QLatin1Char('|')).toStdString();
    }

    // A card whose one work address has no country, opened on its addresses
    // page with Germany as the default country (and, when asked, completion
    // lists that open while typing); window is the card's title.
    void openAddressesOfACardWithoutCountry(QString *window, bool autofill = false)
    {
        const QString cleo = QStringLiteral("Cleo Vidal");
        showImportedCards(QStringLiteral("cleo.vcf"),
                          "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Vidal;Cleo;;;\r\nFN:Cleo Vidal\r\n"
                          "ADR;TYPE=WORK:;;Hauptstrasse 1;Berlin;;10115;\r\nEND:VCARD\r\n");
        ASSERT_EQ(quit(), 0);
        setStoredDefault(QStringLiteral("DefaultAddressCountryCode"), QStringLiteral("de"));
        if (autofill)
            setStoredDefault(QStringLiteral("Autofill"), true);
        ASSERT_TRUE(startAndDismissQuestions());
        chooseModule(QStringLiteral("Contacts"));
        const Locator list{.window = QStringLiteral("WABMainWindow")};
        ASSERT_TRUE(select(cleo, list));
        ASSERT_TRUE(select(cleo, list, true));
        sync();
        for (const QString &title : windowTitles())
            if (title.contains(QLatin1String("Cleo")) && title.contains(QLatin1String("Vidal")))
                *window = title;
        ASSERT_FALSE(window->isEmpty()) << windowTitles().join(QLatin1Char('|')).toStdString();
        ASSERT_NO_FATAL_FAILURE(chooseInBar(3, 9, *window)); // Addresses
    }

    // Types `typed` over what the field holds; then, in the completion list
    // that opens, the arrow keys highlight its second item and Tab takes it.
    void typeAndTakeSecondCompletion(const Locator &field, const QString &typed)
    {
        focus(field);
        key(QStringLiteral("Ctrl+A"));
        type(typed);
        sync();
        key(QStringLiteral("Down"));
        key(QStringLiteral("Down"));
        key(QStringLiteral("Tab"));
        sync();
    }

    // The texts of the labels a window shows.
    QStringList labelTexts(const QString &window)
    {
        QStringList texts;
        for (const QJsonValue &label : widgets(window, QStringLiteral("QLabel")))
            for (const QJsonValue &text : label.toObject().value(QLatin1String("texts")).toArray())
                texts << text.toString();
        return texts;
    }

    // Closes an edited card and answers Save to the question it asks.
    void closeAndSave(const QString &window)
    {
        closeWindow(window);
        sync();
        ASSERT_TRUE(alerts().contains(QStringLiteral("Do you want to save the changes you made to the contact?\n"
                                                     "Your changes will be lost if you don't save them.")))
            << alerts().join(QLatin1Char('|')).toStdString();
        answer(QStringLiteral("Save"));
        sync();
    }

    // Ada's card opened, a new date added on its editor's Dates tab (the
    // sixth of nine), then the card's window closed.
    void addDateOnCardAndClose()
    {
        ASSERT_NO_FATAL_FAILURE(openCard());
        ASSERT_NO_FATAL_FAILURE(chooseInBar(5, 9));
        click({.window = ada, .text = QStringLiteral("+")});
        ASSERT_EQ(rows({.window = ada}).size(), 1);
        closeWindow(ada);
        sync();
    }

    // The other dates the details beside the list show for Ada.
    int adasDatesInDetails()
    {
        EXPECT_TRUE(select(ada, {.window = QStringLiteral("WABMainWindow")}));
        sync();
        return int(widgets(QStringLiteral("WABMainWindow"), QStringLiteral("WABKRolloverLabelDateRowView")).size());
    }

    bool cardShown(const QString &name = ada)
    {
        const QStringList titles = windowTitles();
        return std::any_of(titles.begin(), titles.end(),
                           [&name](const QString &title) { return title.startsWith(name); });
    }

    // Imports the cards and selects the named contact in the main list, so
    // the details beside the list show it.
    void showInDetails(const QString &file, const QByteArray &cards, const QString &name)
    {
        showImportedCards(file, cards);
        ASSERT_TRUE(select(name, {.window = QStringLiteral("WABMainWindow")}));
        sync();
    }

    // Imports "Bo Fields" with those custom fields and shows the contact in
    // the details beside the list.
    // The items a pop-up offers: a click on its title opens its menu,
    // Escape closes it again.
    QStringList itemsOffered(const Locator &popUp, QPoint at)
    {
        click(popUp, at);
        sync();
        QStringList items;
        for (const QJsonValue &item : popupItems())
            items << item.toObject().value(QLatin1String("text")).toString();
        key(QStringLiteral("Escape"));
        sync();
        return items;
    }

    void showCustomFields(const platform::ABMultiValue &fields)
    {
        const QByteArray encoded = platform::ABValueCodec::encode(fields.toVariant()).toCbor().toBase64();
        showInDetails(QStringLiteral("fields.vcf"),
                      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Fields;Bo;;;\r\nFN:Bo Fields\r\n"
                      "X-PELMORA-PROPERTY;X-NAME=kWCKCustomFieldProperty;ENCODING=b:"
                          + encoded + "\r\nEND:VCARD\r\n",
                      QStringLiteral("Bo Fields"));
    }

    // The items of Contacts > Categories shown ticked.
    QStringList tickedContactCategories()
    {
        QStringList ticked;
        for (const QJsonValue &top : menus()) {
            if (top.toObject().value(QLatin1String("text")).toString() != QLatin1String("Contacts"))
                continue;
            for (const QJsonValue &item : top.toObject().value(QLatin1String("items")).toArray()) {
                if (item.toObject().value(QLatin1String("text")).toString() != QLatin1String("Categories"))
                    continue;
                for (const QJsonValue &category : item.toObject().value(QLatin1String("items")).toArray())
                    if (category.toObject().value(QLatin1String("checked")).toBool())
                        ticked << category.toObject().value(QLatin1String("text")).toString();
            }
        }
        return ticked;
    }

    // The edit button of the card's bottom bar: in and out of the editor.
    void toggleEditing(const QString &window = ada)
    {
        click({.window = window, .text = QStringLiteral("Edit Contact")});
        sync();
    }

    // The n-th of the buttons of a navigation bar of the card that shares
    // its width among `count` buttons.
    void chooseInBar(int index, int count, const QString &window = ada)
    {
        const Locator bar{.window = window, .cls = QStringLiteral("WTKTRNavigationBar")};
        const QJsonArray shown = widgets(window, bar.cls);
        ASSERT_FALSE(shown.isEmpty());
        const QJsonArray rect = shown.first().toObject().value(QLatin1String("rect")).toArray();
        click(bar, QPoint(rect.at(2).toInt() * (2 * index + 1) / (2 * count), rect.at(3).toInt() / 2));
        sync();
    }

    // The label pop-up of the first row of a list in the editor, opened by
    // a double click on the row's label (the first column).
    QJsonObject openLabelPopUp(const QString &window)
    {
        doubleClick({.window = window, .cls = QStringLiteral("WTKTableView")}, QPoint(40, 8));
        sync();
        // The pop-up the double click opened is the one with the focus.
        const QJsonArray popUps = widgets(window, QStringLiteral("QComboBox"));
        for (qsizetype i = 0; i < popUps.size(); ++i)
            if (popUps.at(i).toObject().value(QLatin1String("focus")).toBool())
                return value({.window = window, .cls = QStringLiteral("QComboBox"), .index = int(i)});
        return {};
    }

    static QStringList itemsOf(const QJsonObject &popUp)
    {
        QStringList items;
        for (const QJsonValue &item : popUp.value(QLatin1String("items")).toArray())
            items << item.toString();
        return items;
    }

    QStringList popupTexts()
    {
        QStringList texts;
        for (const QJsonValue &item : popupItems())
            texts << item.toObject().value(QLatin1String("text")).toString();
        return texts;
    }
};

// The action pull-down offers the card's two commands; Print Contact...
// opens the print window, and the card still closes as usual afterwards.
// The card's bottom bar holds the metal on/off edit button, on while the
// card edits, and the actions pull-down, 48 and 78 points from its right
// edge and 3 above its lower edge.
TEST_F(ContactCardProgram, TheBottomBarHoldsTheMetalEditButtonAndActionsPullDown)
{
    ASSERT_NO_FATAL_FAILURE(openCard());
    const Locator edit{.window = ada, .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Edit Contact")};
    const Locator actions{.window = ada, .cls = QStringLiteral("WTKPopUpButton"), .text = QStringLiteral("Actions")};
    const QRect window = rectOf(value({.window = ada}));
    const QRect editRect = rectOf(value(edit));
    const QRect actionsRect = rectOf(value(actions));
    ASSERT_FALSE(editRect.isEmpty());
    ASSERT_FALSE(actionsRect.isEmpty());
    ASSERT_FALSE(window.isEmpty());
    EXPECT_EQ(window.x() + window.width() - editRect.x(), 48);
    EXPECT_EQ(window.x() + window.width() - actionsRect.x(), 78);
    EXPECT_EQ(window.y() + window.height() - (editRect.y() + editRect.height()), 3);
    // Opened from the list ready to edit: on, then off out of the editor.
    EXPECT_TRUE(value(edit).value(QLatin1String("checked")).toBool());
    toggleEditing();
    EXPECT_FALSE(value(edit).value(QLatin1String("checked")).toBool());
    toggleEditing();
    EXPECT_TRUE(value(edit).value(QLatin1String("checked")).toBool());
}

TEST_F(ContactCardProgram, TheActionMenuPrintsTheContactAndTheCardStillCloses)
{
    ASSERT_NO_FATAL_FAILURE(openCard());
    toggleEditing();
    click({.window = ada, .cls = QStringLiteral("WTKPopUpButton"), .text = QStringLiteral("Actions")});
    EXPECT_EQ(popupTexts(), (QStringList{QStringLiteral("Call Contact..."), QStringLiteral("Print Contact...")}));
    choosePopupItem(QStringLiteral("Print Contact..."));
    sync();
    const QStringList titles = windowTitles();
    EXPECT_TRUE(std::any_of(titles.begin(), titles.end(),
                            [](const QString &title) { return title.contains(QLatin1String("Print")); }))
        << titles.join(QLatin1Char('|')).toStdString();
    dismissWindows();

    ASSERT_NO_FATAL_FAILURE(openCard());
    toggleEditing();
    // The menu shown, then left with Escape: closing the card then is safe.
    click({.window = ada, .cls = QStringLiteral("WTKPopUpButton"), .text = QStringLiteral("Actions")});
    key(QStringLiteral("Escape"));
    closeWindow(ada);
    sync();
    EXPECT_TRUE(isRunning()) << programOutput().toStdString();
    EXPECT_FALSE(cardShown());
}

// "Call Contact..." of the card's action menu opens the phone host's call
// panel on the card's contact, in edit mode (the edited copy) and out of it.
TEST_F(ContactCardProgram, CallContactOfTheActionMenuOpensTheCallPanel)
{
    const QString panel = QStringLiteral("Call Ada Lovelace");
    ASSERT_NO_FATAL_FAILURE(openCard());
    for (const bool editing : {true, false}) {
        SCOPED_TRACE(editing ? "in edit mode" : "out of edit mode");
        if (!editing)
            toggleEditing();
        click({.window = ada, .cls = QStringLiteral("WTKPopUpButton"), .text = QStringLiteral("Actions")});
        choosePopupItem(QStringLiteral("Call Contact..."));
        sync();
        ASSERT_TRUE(windowTitles().contains(panel)) << windowTitles().join(u'|').toStdString();
        const QJsonObject numbers = value({.window = panel, .name = QStringLiteral("numbers")});
        EXPECT_TRUE(numbers.value(QLatin1String("current")).toString().contains(QLatin1String("+44 20 7946 0000")))
            << QJsonDocument(numbers).toJson().toStdString();
        closeWindow(panel);
        sync();
    }
}

// While a card is active the program's menus are validated by its contact,
// not by the list's selection: mail needs an e-mail of the card's contact.
TEST_F(ContactCardProgram, TheActiveCardValidatesTheProgramsMenus)
{
    const QString mary = QStringLiteral("Mary Somerville");
    showImportedCards(QStringLiteral("mary.vcf"),
                      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Somerville;Mary;;;\r\nFN:Mary Somerville\r\n"
                      "EMAIL;TYPE=WORK:mary@example.org\r\nEND:VCARD\r\n");
    const Locator list{.window = QStringLiteral("WABMainWindow")};
    const QString sendMail = QStringLiteral("File > Send Mail > Without Template");
    struct Case
    {
        QString card, selected;
        bool mail;
    };
    for (const Case &c : {Case{ada, mary, false}, Case{mary, ada, true}}) {
        SCOPED_TRACE(c.card.toStdString());
        ASSERT_NO_FATAL_FAILURE(openCard(c.card));
        toggleEditing(c.card);
        ASSERT_TRUE(select(c.selected, list));
        // The card is the active window again.
        click({.window = c.card, .cls = QStringLiteral("WTKTRNavigationBar")});
        sync();
        EXPECT_EQ(menuEnabled(sendMail), c.mail);
        closeWindow(c.card);
        sync();
    }
}

// The card's birthday: its label offers the birthday menu; a plain click on
// the date does what "DateActionIndex" names (3: copy the long date), and a
// negative index remembers the birthday as a repeating event at once.
TEST_F(ContactCardProgram, TheCardsBirthdayMenuAndItsPlainClick)
{
    const QString byron = QStringLiteral("Annabella Byron");
    showImportedCards(QStringLiteral("byron.vcf"),
                      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Byron;Annabella;;;\r\nFN:Annabella Byron\r\n"
                      "BDAY:1792-05-17\r\nEND:VCARD\r\n");
    const auto birthdayEvents = [this] {
        return storeRows(Store::Events,
                         QStringLiteral("SELECT a_summary FROM t_CalendarElement WHERE a_isBirthday = 1")).size();
    };
    const auto birthday = [this, &byron]() -> Locator {
        for (const QJsonValue &button : widgets(byron, QStringLiteral("WTKRolloverValueButton")))
            for (const QJsonValue &shown : button.toObject().value(QLatin1String("texts")).toArray())
                if (shown.toString().contains(QLatin1String("years old")))
                    return {.window = byron, .cls = QStringLiteral("WTKRolloverValueButton"), .text = shown.toString()};
        return {};
    };
    const QString longDate =
        WFKDateFormatter::noTimeAndLongDateFormatter()->stringFromDate(QDateTime(QDate(1792, 5, 17), QTime(12, 0)));
    for (const qint64 index : {qint64(3), qint64(-1)}) {
        SCOPED_TRACE(index);
        ASSERT_EQ(quit(), 0);
        setStoredDefault(QStringLiteral("DateActionIndex"), index);
        ASSERT_TRUE(startAndDismissQuestions());
        ASSERT_NO_FATAL_FAILURE(openCard(byron));
        toggleEditing(byron);
        const Locator date = birthday();
        ASSERT_FALSE(date.text.isEmpty()) << "no birthday shown";
        if (index == 3) {
            rightClick(date);
            EXPECT_EQ(popupTexts(), (QStringList{QStringLiteral("Remember as Repeating Event"),
                                                 QStringLiteral("Large Type"),
                                                 QStringLiteral("Copy Date into Clipboard")}));
            key(QStringLiteral("Escape"));
            sync();
        }
        const qsizetype before = birthdayEvents();
        click(date);
        sync();
        if (index == 3) {
            EXPECT_EVENTUALLY(state().value(QLatin1String("clipboardText")).toString().contains(longDate))
                << longDate.toStdString() << " / "
                << state().value(QLatin1String("clipboardText")).toString().toStdString();
            EXPECT_EQ(birthdayEvents(), before);
        } else {
            EXPECT_EVENTUALLY(birthdayEvents() == before + 1) << birthdayEvents();
        }
        closeWindow(byron);
        sync();
    }
}

// While a card is the active window the program's menus act on its
// contact, not on the list's selection: File > Send Mail writes to the
// card's contact, a category of Contacts > Categories is saved at once
// outside edit mode and only with the edit in edit mode, the menu ticks the
// card's categories, and File > Print... prints the card.
TEST_F(ContactCardProgram, TheProgramsMenusActOnTheActiveCard)
{
    const QString mary = QStringLiteral("Mary Somerville");
    showImportedCards(QStringLiteral("mary.vcf"),
                      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Somerville;Mary;;;\r\nFN:Mary Somerville\r\n"
                      "EMAIL;TYPE=WORK:mary@example.org\r\nEND:VCARD\r\n");
    ASSERT_NO_FATAL_FAILURE(openCard(mary));
    toggleEditing(mary);
    // The list's selection goes to a contact without e-mail; the card stays
    // the active window.
    const Locator list{.window = QStringLiteral("WABMainWindow")};
    ASSERT_TRUE(select(ada, list));
    click({.window = mary, .cls = QStringLiteral("WABKValueLabel"), .text = QStringLiteral("mary@example.org")});
    key(QStringLiteral("Escape"));
    sync();

    const qsizetype before = launches().size();
    ASSERT_TRUE(menu(QStringLiteral("File > Send Mail > Without Template")));
    sync();
    const QStringList sent = launches().mid(before);
    ASSERT_EQ(sent.size(), 1) << launches().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(sent.first().startsWith(QLatin1String("mailto:"))) << sent.first().toStdString();
    EXPECT_TRUE(sent.first().contains(QLatin1String("mary@example.org"))) << sent.first().toStdString();

    const auto marysRow = [this, &list, &mary] {
        for (const QString &text : rows(list))
            if (text.contains(mary))
                return text.split(QLatin1Char('\t'));
        return QStringList();
    };
    ASSERT_TRUE(menu(QStringLiteral("Contacts > Categories > Work")));
    sync();
    EXPECT_TRUE(marysRow().contains(QStringLiteral("Work"))) << marysRow().join(u'|').toStdString();
    EXPECT_TRUE(tickedContactCategories().contains(QStringLiteral("Work")))
        << tickedContactCategories().join(u'|').toStdString();

    toggleEditing(mary);
    ASSERT_TRUE(menu(QStringLiteral("Contacts > Categories > Family")));
    sync();
    EXPECT_FALSE(marysRow().contains(QStringLiteral("Family"))) << "saved before the edit ended";
    toggleEditing(mary);
    EXPECT_TRUE(marysRow().contains(QStringLiteral("Family"))) << marysRow().join(u'|').toStdString();

    ASSERT_TRUE(menu(QStringLiteral("File > Print...")));
    sync();
    const QStringList titles = windowTitles();
    EXPECT_TRUE(std::any_of(titles.begin(), titles.end(),
                            [](const QString &title) { return title.contains(QLatin1String("Print")); }))
        << titles.join(QLatin1Char('|')).toStdString();
    dismissWindows();
}

// A file attached to the contact is listed in its card's Activities; the
// space bar on it shows its preview, and again hides it.
TEST_F(ContactCardProgram, TheSpaceBarPreviewsAFileOfTheActivities)
{
    ASSERT_NO_FATAL_FAILURE(showAdasActivitiesWithFile(QStringLiteral("minutes.txt"), "Minutes of the engine meeting\n"));
    const Locator outline = activitiesOutline;
    ASSERT_TRUE(select(QStringLiteral("minutes.txt"), outline)) << rows(outline).join(QLatin1Char('|')).toStdString();
    key(QStringLiteral("Space"));
    sync();
    ASSERT_TRUE(windowTitles().contains(QStringLiteral("minutes.txt"))) << windowTitles().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(text({.window = QStringLiteral("minutes.txt"), .cls = QStringLiteral("QTextEdit")}).trimmed(),
              QStringLiteral("Minutes of the engine meeting"));
    // The card kept the keys: the space bar there closes the preview again.
    key(QStringLiteral("Space"));
    sync();
    EXPECT_FALSE(windowTitles().contains(QStringLiteral("minutes.txt")));
}

// The arrow at the right end of an item row of the card's Activities opens
// the row's record, as a double click does: an attached file goes to the
// desktop. A click beside the arrow only selects the row.
TEST_F(ContactCardProgram, TheArrowOfAnActivitiesRowOpensItsRecord)
{
    ASSERT_NO_FATAL_FAILURE(showAdasActivitiesWithFile(QStringLiteral("agenda.txt"), "Agenda\n"));
    const Locator outline = activitiesOutline;
    ASSERT_TRUE(waitUntil([&] { return rowRect(outline, QStringLiteral("agenda.txt")).isValid(); }))
        << rows(outline).join(QLatin1Char('|')).toStdString();
    const QRect row = rowRect(outline, QStringLiteral("agenda.txt"));
    const auto opened = [this] {
        const QStringList shown = launches();
        return std::any_of(shown.begin(), shown.end(),
                           [](const QString &line) { return line.contains(QLatin1String("agenda.txt")); });
    };

    click(outline, QPoint(row.left() + 40, row.center().y()));
    sync();
    EXPECT_FALSE(opened()) << launches().join(QLatin1Char('|')).toStdString();

    click(outline, WABContactOverviewCell::arrowRect(row).center());
    EXPECT_EVENTUALLY(opened()) << launches().join(QLatin1Char('|')).toStdString();
    screenshot(galleryDirectory() + QStringLiteral("/program/contact-card-activities-arrow.png"), ada);
}

// A date added in the card's editor, then the card closed: the question
// asked, and each answer's outcome in the details beside the list, and in
// the store after a restart.
TEST_F(ContactCardProgram, ClosingAnEditedCardAsksWhetherToSave)
{
    struct Case
    {
        const char *answer;
        bool stillOpen, kept;
    };
    const Case cases[] = {
        {"Cancel", true, false},
        {"Don't Save", false, false},
        {"Save", false, true},
    };
    const QString question = QStringLiteral("Do you want to save the changes you made to the contact?\n"
                                            "Your changes will be lost if you don't save them.");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        ASSERT_NO_FATAL_FAILURE(addDateOnCardAndClose());
        ASSERT_TRUE(alerts().contains(question)) << windowTitles().join(QLatin1Char('|')).toStdString();
        answer(QString::fromLatin1(c.answer));
        sync();
        EXPECT_EQ(cardShown(), c.stillOpen);
        if (c.stillOpen) {
            // Still in the editor, with the new date; closed without it.
            EXPECT_EQ(rows({.window = ada}).size(), 1);
            closeWindow(ada);
            sync();
            ASSERT_TRUE(alerts().contains(question)) << windowTitles().join(QLatin1Char('|')).toStdString();
            answer(QStringLiteral("Don't Save"));
            sync();
            ASSERT_FALSE(cardShown());
        }
        EXPECT_EQ(adasDatesInDetails(), c.kept ? 1 : 0);
    }
    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    chooseModule(QStringLiteral("Contacts"));
    EXPECT_EQ(adasDatesInDetails(), 1);
}

// "Don't warn me again and always save changes." ticked with "Don't Save":
// that close keeps nothing, and from then on an edited card closes without
// asking and keeps what was added.
TEST_F(ContactCardProgram, DontSaveWithTheBoxTickedDropsThisEditAndLaterClosesSave)
{
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first ? "first close" : "second close");
        ASSERT_NO_FATAL_FAILURE(addDateOnCardAndClose());
        if (first) {
            ASSERT_EQ(alerts().size(), 1) << windowTitles().join(QLatin1Char('|')).toStdString();
            click({.window = QStringLiteral("QMessageBox"), .cls = QStringLiteral("QCheckBox")});
            answer(QStringLiteral("Don't Save"));
            sync();
        } else {
            EXPECT_TRUE(alerts().isEmpty()) << alerts().join(QLatin1Char('|')).toStdString();
        }
        EXPECT_FALSE(cardShown());
        EXPECT_EQ(adasDatesInDetails(), first ? 0 : 1);
    }
}

// A quit waits on a contact card being edited: Cancel in its save question
// keeps the program and the card, and closing the card later quits
// nothing; Save in the question of the next quit lets the quit go on.
TEST_F(ContactCardProgram, AQuitWaitsOnAnEditedCardAndACancelledOneEndsNothingLater)
{
    const QString question = QStringLiteral("Do you want to save the changes you made to the contact?\n"
                                            "Your changes will be lost if you don't save them.");
    const auto editWithANewDate = [&] {
        ASSERT_NO_FATAL_FAILURE(openCard());
        ASSERT_NO_FATAL_FAILURE(chooseInBar(5, 9)); // Dates
        click({.window = ada, .text = QStringLiteral("+")});
        sync();
    };
    const auto quitAsks = [&] {
        call(QStringLiteral("menu"), {{QLatin1String("path"), QStringLiteral("Pelmora > Quit Pelmora")}});
        return waitUntil([&] { return alerts().contains(question); });
    };

    ASSERT_NO_FATAL_FAILURE(editWithANewDate());
    ASSERT_TRUE(quitAsks()) << alerts().join(u'|').toStdString();
    answer(QStringLiteral("Cancel"));
    sync();
    ASSERT_TRUE(isRunning());
    EXPECT_TRUE(cardShown());
    closeWindow(ada);
    sync();
    ASSERT_TRUE(alerts().contains(question)) << alerts().join(u'|').toStdString();
    answer(QStringLiteral("Don't Save"));
    sync();
    EXPECT_TRUE(isRunning()) << "closing the card after a cancelled quit ended the program";
    EXPECT_FALSE(cardShown());

    ASSERT_NO_FATAL_FAILURE(editWithANewDate());
    ASSERT_TRUE(quitAsks()) << alerts().join(u'|').toStdString();
    // The answer ends the program: no waiting on it afterwards.
    call(QStringLiteral("answer"), {{QLatin1String("button"), QStringLiteral("Save")}});
    EXPECT_EQ(waitForExit(30000), 0);
}

// Categories ticked in the editor's Assign categories... sheet, one of them
// made primary: the list shows the primary, and the contact keeps every
// one ticked after a restart.
TEST_F(ContactCardProgram, CategoriesAssignedInTheEditorsSheetAreKeptWithTheirPrimary)
{
    ASSERT_NO_FATAL_FAILURE(openCategorySheet());
    for (const QString &category : {QStringLiteral("Family"), QStringLiteral("Work")})
        ASSERT_TRUE(tickRow(category, table));
    ASSERT_TRUE(select(QStringLiteral("Work"), table));
    click({.window = sheet, .text = QStringLiteral("Set As Primary")});
    click({.window = sheet, .text = QStringLiteral("OK")});
    closeWindow(ada);
    answer(QStringLiteral("Save"));
    sync();

    const Locator list{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABContactTableView")};
    const auto adasRow = [this, &list] {
        const QStringList shown = rows(list);
        const auto row = std::find_if(shown.begin(), shown.end(),
                                      [](const QString &text) { return text.contains(ada); });
        return row == shown.end() ? QString() : *row;
    };
    EXPECT_TRUE(adasRow().split(QLatin1Char('\t')).contains(QStringLiteral("Work"))) << adasRow().toStdString();

    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    chooseModule(QStringLiteral("Contacts"));
    ASSERT_TRUE(select(ada, list));
    sync();
    EXPECT_TRUE(adasRow().split(QLatin1Char('\t')).contains(QStringLiteral("Work"))) << adasRow().toStdString();
    // The Contacts menu ticks the contact's categories.
    EXPECT_EQ(tickedContactCategories(), (QStringList{QStringLiteral("Family"), QStringLiteral("Work")}));
}

// The sheet's tick boxes are drawn in their category's colour; "No
// Category", which has none, keeps a plain light box.
TEST_F(ContactCardProgram, TheAssignCategoriesSheetTicksInEachCategorysColour)
{
    ASSERT_NO_FATAL_FAILURE(openCategorySheet());
    ASSERT_TRUE(call(QStringLiteral("select"), {{QLatin1String("view"), table.toJson()},
                                                {QLatin1String("title"), QStringLiteral("Work")},
                                                {QLatin1String("column"), 0}})
                    .value(QLatin1String("queued"))
                    .toBool());
    sync();
    const QString path = galleryDirectory() + QStringLiteral("/program/contact-assign-categories.png");
    screenshot(path, sheet);
    const QImage picture(path);
    ASSERT_FALSE(picture.isNull()) << path.toStdString();
    // The most saturated pixel of a row's tick box (its first cell, in the
    // table's viewport, one frame point inside the table).
    const QPoint origin = rectOf(value(table)).topLeft() + QPoint(1, 1);
    const auto boxSaturation = [&](const QString &category) {
        for (const QJsonValue &row : call(QStringLiteral("rows"), {{QLatin1String("view"), table.toJson()}})
                                         .value(QLatin1String("rows"))
                                         .toArray()) {
            if (!row.toObject().value(QLatin1String("text")).toString().contains(category))
                continue;
            const QJsonArray r = row.toObject().value(QLatin1String("rect")).toArray();
            const QRect cell = QRect(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt()).translated(origin);
            int most = 0;
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                for (int x = cell.left(); x <= cell.right(); ++x)
                    most = std::max(most, picture.pixelColor(x, y).hsvSaturation());
            return most;
        }
        ADD_FAILURE() << "no row of " << category.toStdString();
        return -1;
    };
    EXPECT_GT(boxSaturation(QStringLiteral("Work")), 100);
    EXPECT_GT(boxSaturation(QStringLiteral("Family")), 100);
    EXPECT_LT(boxSaturation(QStringLiteral("No Category")), 40);
    click({.window = sheet, .text = QStringLiteral("OK")});
}

// In the Assign categories... sheet the primary category's name lies on a
// rounded band of its colour; another category's name is written in its
// colour on the plain row.
TEST_F(ContactCardProgram, ThePrimaryCategoryOfTheSheetLiesOnARoundedBandOfItsColour)
{
    ASSERT_NO_FATAL_FAILURE(openCategorySheet());
    // Work ticked first: it is the primary category.
    ASSERT_TRUE(call(QStringLiteral("select"), {{QLatin1String("view"), table.toJson()},
                                                {QLatin1String("title"), QStringLiteral("Work")},
                                                {QLatin1String("column"), 0}})
                    .value(QLatin1String("queued"))
                    .toBool());
    sync();
    // The selection's own colour would hide the row's: "No Category" selected.
    ASSERT_TRUE(select(QStringLiteral("No Category"), table));
    const QString path = galleryDirectory() + QStringLiteral("/program/contact-assign-categories-primary.png");
    screenshot(path, sheet);
    const QImage picture(path);
    ASSERT_FALSE(picture.isNull()) << path.toStdString();
    const QPoint origin = rectOf(value(table)).topLeft() + QPoint(1, 1);
    const int tableRight = rectOf(value(table)).right() - 2;
    // The name cell of a row: right of its tick box, to the table's edge.
    const auto nameCell = [&](const QString &category) {
        for (const QJsonValue &row : call(QStringLiteral("rows"), {{QLatin1String("view"), table.toJson()}})
                                         .value(QLatin1String("rows"))
                                         .toArray()) {
            if (!row.toObject().value(QLatin1String("text")).toString().contains(category))
                continue;
            const QJsonArray r = row.toObject().value(QLatin1String("rect")).toArray();
            const QRect box = QRect(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt()).translated(origin);
            return QRect(QPoint(box.right() + 1, box.top()), QPoint(tableRight, box.bottom()));
        }
        ADD_FAILURE() << "no row of " << category.toStdString();
        return QRect();
    };
    const QRect work = nameCell(QStringLiteral("Work"));
    ASSERT_TRUE(work.isValid());
    // The band fills the middle of the cell's far end, not its corners.
    const QPoint middle(work.right() - work.height(), work.center().y());
    EXPECT_GT(picture.pixelColor(middle).hsvSaturation(), 100);
    EXPECT_LT(picture.pixelColor(work.topRight() + QPoint(-1, 1)).hsvSaturation(), 40);
    EXPECT_LT(picture.pixelColor(work.bottomRight() + QPoint(-1, -1)).hsvSaturation(), 40);
    // Family: no band, its name in its colour.
    const QRect family = nameCell(QStringLiteral("Family"));
    ASSERT_TRUE(family.isValid());
    EXPECT_LT(picture.pixelColor(family.right() - family.height(), family.center().y()).hsvSaturation(), 40);
    int most = 0;
    for (int y = family.top(); y <= family.bottom(); ++y)
        for (int x = family.left(); x <= family.right(); ++x)
            most = std::max(most, picture.pixelColor(x, y).hsvSaturation());
    EXPECT_GT(most, 100);
    click({.window = sheet, .text = QStringLiteral("OK")});
}

// The contact made a member of an enterprise group in the editor's
// relations page: the group lists it once the card is saved, after a
// restart too. Unticked again on a card opened from that group's list, the
// list no longer holds it and the outline still shows the group.
TEST_F(ContactCardProgram, AMembershipTickedInTheRelationsPageIsTheEnterpriseGroups)
{
    ASSERT_NO_FATAL_FAILURE(makeEnterpriseGroup(QStringLiteral("Acme Corp")));

    ASSERT_NO_FATAL_FAILURE(openCard());
    // The Relations page (the seventh of nine): its table of enterprise
    // groups, whose Member column (60 wide) is before the Role column (150).
    ASSERT_NO_FATAL_FAILURE(chooseInBar(6, 9));
    const Locator groups{.window = ada, .cls = QStringLiteral("WABKMessageTableView")};
    const auto toggleMembership = [&] {
        ASSERT_EQ(rows(groups).size(), 1) << rows(groups).join(QLatin1Char('|')).toStdString();
        click(groups, enterpriseCell(150 + 60 - 10));
        closeWindow(ada);
        answer(QStringLiteral("Save"));
        sync();
    };
    ASSERT_NO_FATAL_FAILURE(toggleMembership());

    // The outline lists enterprise groups; the group lists its members.
    ASSERT_EQ(quit(), 0);
    setStoredDefault(QStringLiteral("WABGroupViewFilter"), 2);
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Contacts"));
    ASSERT_TRUE(select(QStringLiteral("Acme Corp"), {.cls = QStringLiteral("WABGroupOutlineView")}));
    sync();
    const Locator list{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABContactTableView")};
    const QStringList members = rows(list);
    ASSERT_EQ(members.size(), 1) << members.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(members.first().contains(ada));

    ASSERT_NO_FATAL_FAILURE(openCard());
    ASSERT_NO_FATAL_FAILURE(chooseInBar(6, 9));
    ASSERT_NO_FATAL_FAILURE(toggleMembership());
    EXPECT_TRUE(waitUntil([&] { return rows(list).isEmpty(); })) << rows(list).join(QLatin1Char('|')).toStdString();
    const Locator outline{.cls = QStringLiteral("WABGroupOutlineView")};
    const QList<int> chosen = selectedRows(outline);
    const QStringList shown = rows(outline);
    ASSERT_EQ(chosen.size(), 1);
    ASSERT_LT(chosen.first(), shown.size());
    EXPECT_TRUE(shown.at(chosen.first()).contains(QStringLiteral("Acme Corp"))) << shown.at(chosen.first()).toStdString();
}

// The role of a member chosen in the Relations page's role pop-up, which
// offers "None", the roles by title and "Custom...": the group keeps it,
// and the card opened again shows it.
TEST_F(ContactCardProgram, ARoleChosenInTheRelationsPageIsTheMembersInTheGroup)
{
    ASSERT_NO_FATAL_FAILURE(openCardOnANewGroupsMember());
    const Locator popUp = rolePopUp();
    const QStringList offered = itemsOf(value(popUp));
    ASSERT_FALSE(offered.isEmpty());
    EXPECT_EQ(offered.first(), QStringLiteral("None"));
    EXPECT_EQ(offered.last(), QStringLiteral("Custom..."));
    EXPECT_EQ(value(popUp).value(QLatin1String("current")).toString(), QStringLiteral("None"));
    // Typed on the pop-up, a title chooses its role.
    focus(popUp);
    type(QStringLiteral("Sales"), popUp);
    sync();
    ASSERT_EQ(value(popUp).value(QLatin1String("current")).toString(), QStringLiteral("Sales"));
    closeWindow(ada);
    answer(QStringLiteral("Save"));
    sync();

    ASSERT_NO_FATAL_FAILURE(openCard());
    ASSERT_NO_FATAL_FAILURE(chooseInBar(6, 9));
    EXPECT_EQ(value(rolePopUp()).value(QLatin1String("current")).toString(), QStringLiteral("Sales"));
    closeWindow(ada);
}

// A role of the user's own, asked for with "Custom..." in the Relations
// page's role pop-up: the "Custom Role" sheet takes no blank role, Cancel
// leaves the role as it was, and a role typed and validated is the
// member's; saved, the group's role pop-up offers it again among the
// built-in roles, by title.
TEST_F(ContactCardProgram, ACustomRoleTypedInTheRelationsPageIsOfferedAgainByTitle)
{
    const QString sheet = QStringLiteral("Custom Role");
    ASSERT_NO_FATAL_FAILURE(openCardOnANewGroupsMember());
    const auto current = [&] { return value(rolePopUp()).value(QLatin1String("current")).toString(); };
    // "Custom..." is the pop-up's last item.
    const auto askCustom = [&] {
        focus(rolePopUp());
        key(QStringLiteral("End"));
        sync();
        ASSERT_TRUE(windowTitles().contains(sheet)) << windowTitles().join(QLatin1Char('|')).toStdString();
    };
    focus(rolePopUp());
    type(QStringLiteral("Sales"), rolePopUp());
    sync();
    ASSERT_EQ(current(), QStringLiteral("Sales"));

    ASSERT_NO_FATAL_FAILURE(askCustom());
    const Locator field{.window = sheet, .cls = QStringLiteral("QLineEdit")};
    const Locator ok{.window = sheet, .text = QStringLiteral("OK")};
    EXPECT_FALSE(value(ok).value(QLatin1String("enabled")).toBool()) << "nothing typed yet";
    type(QStringLiteral("   "), field);
    EXPECT_FALSE(value(ok).value(QLatin1String("enabled")).toBool()) << "a blank role is no role";
    click({.window = sheet, .text = QStringLiteral("Cancel")});
    sync();
    EXPECT_FALSE(windowTitles().contains(sheet));
    EXPECT_EQ(current(), QStringLiteral("Sales"));

    ASSERT_NO_FATAL_FAILURE(askCustom());
    EXPECT_TRUE(value(field).value(QLatin1String("texts")).toVariant().toStringList().join(QString()).trimmed().isEmpty())
        << "the sheet opens empty";
    type(QStringLiteral("Liaison"), field);
    ASSERT_TRUE(value(ok).value(QLatin1String("enabled")).toBool());
    screenshot(galleryDirectory() + QStringLiteral("/program/contact-edition-custom-role.png"), sheet);
    click(ok);
    sync();
    EXPECT_FALSE(windowTitles().contains(sheet));
    EXPECT_EQ(current(), QStringLiteral("Liaison"));
    // Closing asks to save: the typed role is a change of the card.
    closeWindow(ada);
    ASSERT_FALSE(alerts().isEmpty()) << "the typed role marks the card edited";
    answer(QStringLiteral("Save"));
    sync();

    ASSERT_NO_FATAL_FAILURE(openCard());
    ASSERT_NO_FATAL_FAILURE(chooseInBar(6, 9));
    EXPECT_EQ(current(), QStringLiteral("Liaison"));
    const QStringList offered = itemsOf(value(rolePopUp()));
    const qsizetype liaison = offered.indexOf(QStringLiteral("Liaison"));
    ASSERT_GT(liaison, 0) << offered.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(offered.count(QStringLiteral("Liaison")), 1);
    EXPECT_EQ(offered.value(liaison - 1), QStringLiteral("IT")) << offered.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(offered.value(liaison + 1), QStringLiteral("Marketing")) << offered.join(QLatin1Char('|')).toStdString();
    closeWindow(ada);
}

// A custom role may be called "custom": in the role pop-up it is a role like
// the others, and choosing it again sets it rather than asking for a new one.
TEST_F(ContactCardProgram, ARoleCalledCustomIsChosenLikeAnyOtherRole)
{
    const QString sheet = QStringLiteral("Custom Role");
    ASSERT_NO_FATAL_FAILURE(openCardOnANewGroupsMember());
    const auto current = [&] { return value(rolePopUp()).value(QLatin1String("current")).toString(); };
    // Typing finds "Custom...", the only item that begins so.
    focus(rolePopUp());
    type(QStringLiteral("Custom"), rolePopUp());
    sync();
    ASSERT_TRUE(windowTitles().contains(sheet)) << windowTitles().join(QLatin1Char('|')).toStdString();
    const Locator ok{.window = sheet, .text = QStringLiteral("OK")};
    type(QStringLiteral("custom"), {.window = sheet, .cls = QStringLiteral("QLineEdit")});
    click(ok);
    sync();
    ASSERT_EQ(current(), QStringLiteral("custom"));
    // Saved, the role is one of the group's: the pop-up keeps offering it
    // when another role is chosen.
    closeWindow(ada);
    answer(QStringLiteral("Save"));
    sync();
    ASSERT_NO_FATAL_FAILURE(openCard());
    ASSERT_NO_FATAL_FAILURE(chooseInBar(6, 9));
    ASSERT_EQ(current(), QStringLiteral("custom"));

    // Away to the next role, and back up to "custom".
    focus(rolePopUp());
    key(QStringLiteral("Down"));
    sync();
    ASSERT_NE(current(), QStringLiteral("custom"));
    key(QStringLiteral("Up"));
    sync();
    EXPECT_FALSE(windowTitles().contains(sheet)) << "the role, not the command, was chosen";
    EXPECT_EQ(current(), QStringLiteral("custom"));
    const QStringList offered = itemsOf(value(rolePopUp()));
    EXPECT_EQ(offered.count(QStringLiteral("custom")), 1) << offered.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(offered.count(QStringLiteral("Custom...")), 1) << offered.join(QLatin1Char('|')).toStdString();
    if (windowTitles().contains(sheet))
        click({.window = sheet, .text = QStringLiteral("Cancel")});
    closeWindow(ada);
    answer(QStringLiteral("Don't Save"));
    sync();
}

// A contact in no enterprise group: the Relations page's table of
// enterprise groups has no row and shows, across its middle, the grey
// "No Enterprise Group" on a background that darkens downwards.
TEST_F(ContactCardProgram, TheEmptyEnterpriseTableSaysSoAcrossItsMiddle)
{
    ASSERT_NO_FATAL_FAILURE(openCard());
    ASSERT_NO_FATAL_FAILURE(chooseInBar(6, 9));
    const Locator groups{.window = ada, .cls = QStringLiteral("WABKMessageTableView")};
    ASSERT_TRUE(rows(groups).isEmpty()) << rows(groups).join(QLatin1Char('|')).toStdString();
    const QJsonArray tables = widgets(ada, groups.cls);
    ASSERT_FALSE(tables.isEmpty());
    const QRect table = rectOf(tables.first().toObject());
    ASSERT_GT(table.height(), 100 + 30) << "tall enough for the message below its header";
    const QString path = galleryDirectory() + QStringLiteral("/program/contact-edition-no-enterprise-group.png");
    screenshot(path, ada);
    const QImage picture(path);
    ASSERT_FALSE(picture.isNull()) << path.toStdString();
    const auto at = [&](int x, int y) { return picture.pixelColor(x, y); };
    // The text's grey pixels, by band of the table's height: all in the band
    // around the middle.
    const auto inkBetween = [&](int top, int bottom) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = table.left() + 6; x < table.right() - 6; ++x)
                n += qGray(at(x, y).rgb()) < 190;
        return n;
    };
    const int middle = table.top() + table.height() / 2;
    EXPECT_GT(inkBetween(middle - 15, middle + 20), 20);
    EXPECT_EQ(inkBetween(middle + 25, table.bottom() - 2), 0);
    const QColor upper = at(table.left() + 8, middle - 20), lower = at(table.left() + 8, table.bottom() - 3);
    EXPECT_GT(upper.lightness(), lower.lightness()) << "light above, darker below";
    closeWindow(ada);
}

// A contact dragged from the list onto the related names of the card's
// Relations page: a row of its name, the hint saying it will be linked
// back, and once saved the other contact names this one; the enterprise
// groups' table offers the related names' context menu. On the other
// card a double click below the rows adds a name, and Delete removes the
// selected one; the remove button waits for a selected row.
TEST_F(ContactCardProgram, AContactDroppedOnTheRelatedNamesIsLinkedBackWhenSaved)
{
    const QString grace = QStringLiteral("Grace Hopper");
    showImportedCards(QStringLiteral("grace.vcf"),
                      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Hopper;Grace;;;\r\nFN:Grace Hopper\r\nEND:VCARD\r\n");
    ASSERT_NO_FATAL_FAILURE(openCard());
    // The Relations page (the seventh of nine).
    ASSERT_NO_FATAL_FAILURE(chooseInBar(6, 9));
    const Locator names{.window = ada, .cls = QStringLiteral("WABTableView")};
    const Locator remove{.window = ada, .text = QStringLiteral("Remove a name")};
    EXPECT_TRUE(labelTexts(ada).contains(QStringLiteral("Drag and drop contacts to automatically back link them.")));
    EXPECT_FALSE(value(remove).value(QLatin1String("enabled")).toBool());
    EXPECT_TRUE(value({.window = ada, .text = QStringLiteral("Add a name")}).value(QLatin1String("enabled")).toBool());

    drop({grace}, {.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABContactTableView")}, names);
    ASSERT_EQ(rows(names).size(), 1);
    EXPECT_TRUE(rows(names).first().contains(grace)) << rows(names).first().toStdString();
    const QStringList hint = labelTexts(ada);
    EXPECT_TRUE(hint.contains(grace + QStringLiteral(" will be linked back too when saved.")))
        << hint.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(hint.contains(QStringLiteral("Drag and drop contacts to automatically back link them.")));
    ASSERT_TRUE(selectRow(0, {}, names));
    EXPECT_TRUE(value(remove).value(QLatin1String("enabled")).toBool());
    // The enterprise groups' table offers the same menu of the contacts the
    // selected related names match.
    rightClick({.window = ada, .cls = QStringLiteral("WABKMessageTableView")}, QPoint(40, 20));
    sync();
    EXPECT_TRUE(popupTexts().contains(grace)) << popupTexts().join(QLatin1Char('|')).toStdString();
    key(QStringLiteral("Escape"));
    sync();
    closeWindow(ada);
    answer(QStringLiteral("Save"));
    sync();
    ASSERT_FALSE(cardShown());

    // Grace's card names Ada, labelled "Not defined yet".
    ASSERT_NO_FATAL_FAILURE(openCard(grace));
    ASSERT_NO_FATAL_FAILURE(chooseInBar(6, 9, grace));
    const Locator theirs{.window = grace, .cls = QStringLiteral("WABTableView")};
    ASSERT_EQ(rows(theirs).size(), 1);
    EXPECT_TRUE(rows(theirs).first().contains(ada)) << rows(theirs).first().toStdString();
    const QJsonArray table = widgets(grace, theirs.cls);
    ASSERT_FALSE(table.isEmpty());
    const QRect shown = rectOf(table.first().toObject());
    doubleClick(theirs, QPoint(shown.width() / 2, shown.height() - 8));
    type(QStringLiteral("Alan Turing"));
    key(QStringLiteral("Return"));
    sync();
    EXPECT_EVENTUALLY_EQ(rows(theirs).size(), 2);
    ASSERT_TRUE(selectRow(0, {}, theirs));
    ASSERT_TRUE(rows(theirs).first().contains(ada)) << rows(theirs).join(QLatin1Char('|')).toStdString();
    key(QStringLiteral("Delete"), theirs);
    sync();
    ASSERT_EQ(rows(theirs).size(), 1);
    EXPECT_TRUE(rows(theirs).first().contains(QStringLiteral("Alan Turing")))
        << rows(theirs).first().toStdString();
    closeWindow(grace);
    answer(QStringLiteral("Save"));
    sync();
    ASSERT_NO_FATAL_FAILURE(openCard(grace));
    ASSERT_NO_FATAL_FAILURE(chooseInBar(6, 9, grace));
    EXPECT_EQ(rows(theirs), QStringList{rows(theirs).value(0)});
    EXPECT_TRUE(rows(theirs).value(0).contains(QStringLiteral("Alan Turing")));
    closeWindow(grace);
}

// A related name still being typed when the edit button (which takes no
// focus) ends the edition is saved with the card, as if Return had ended
// the cell first; the reopened page shows it with no row chosen.
TEST_F(ContactCardProgram, ARelatedNameBeingTypedIsSavedWhenTheEditButtonEndsTheEdition)
{
    ASSERT_NO_FATAL_FAILURE(addRelatedNameToAdasCard());
    const Locator names = relatedNames;
    type(QStringLiteral("Alan Turing"));
    toggleEditing();
    EXPECT_FALSE(value({.window = ada, .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Edit Contact")})
                     .value(QLatin1String("checked"))
                     .toBool());
    ASSERT_NO_FATAL_FAILURE(closeUnaskedAndReopenOnPage(6));
    ASSERT_EQ(rows(names).size(), 1);
    EXPECT_TRUE(rows(names).first().contains(QStringLiteral("Alan Turing"))) << rows(names).first().toStdString();
    // Nothing is chosen yet: there is nothing to remove.
    EXPECT_FALSE(value({.window = ada, .text = QStringLiteral("Remove a name")}).value(QLatin1String("enabled")).toBool());
    closeWindow(ada);
}

// The chat accounts of the card's editor: a double click below the rows
// adds an ICQ account being named (nothing to remove meanwhile); the add
// button adds nothing while rows are selected, one or several; Delete
// removes the selected account, and beeps away with none selected.
TEST_F(ContactCardProgram, ChatAccountsAreAddedByADoubleClickAndRemovedByDelete)
{
    ASSERT_NO_FATAL_FAILURE(openCard());
    // The chat and web page (the fifth of nine).
    ASSERT_NO_FATAL_FAILURE(chooseInBar(4, 9));
    const Locator accounts{.window = ada, .cls = QStringLiteral("WABTableView")};
    const Locator remove{.window = ada, .text = QStringLiteral("Remove chat account")};
    ASSERT_TRUE(rows(accounts).isEmpty());
    const QJsonArray table = widgets(ada, accounts.cls);
    ASSERT_FALSE(table.isEmpty());
    const QRect shown = rectOf(table.first().toObject());
    doubleClick(accounts, QPoint(shown.width() / 2, shown.height() - 8));
    ASSERT_EQ(rows(accounts).size(), 1);
    EXPECT_FALSE(value(remove).value(QLatin1String("enabled")).toBool());
    type(QStringLiteral("ada.lovelace"));
    key(QStringLiteral("Return"));
    sync();
    EXPECT_EVENTUALLY(rows(accounts).value(0).contains(QStringLiteral("ada.lovelace")));
    doubleClick(accounts, QPoint(shown.width() / 2, shown.height() - 8));
    type(QStringLiteral("countess"));
    key(QStringLiteral("Return"));
    sync();
    EXPECT_EVENTUALLY(rows(accounts).size() == 2);
    const Locator add{.window = ada, .text = QStringLiteral("Add chat account")};
    ASSERT_TRUE(selectRow(0, {}, accounts));
    key(QStringLiteral("Shift+Down"), accounts);
    ASSERT_EQ(selectedRows(accounts).size(), 2);
    click(add);
    sync();
    EXPECT_EQ(rows(accounts).size(), 2);
    ASSERT_TRUE(selectRow(1, {}, accounts));
    key(QStringLiteral("Delete"), accounts);
    sync();
    ASSERT_EQ(rows(accounts).size(), 1);
    // Delete with nothing selected (a click below the rows) removes nothing.
    click(accounts, QPoint(shown.width() / 2, shown.height() - 8));
    ASSERT_TRUE(selectedRows(accounts).isEmpty());
    EXPECT_FALSE(value(remove).value(QLatin1String("enabled")).toBool());
    key(QStringLiteral("Delete"), accounts);
    sync();
    ASSERT_EQ(rows(accounts).size(), 1);
    ASSERT_TRUE(selectRow(0, {}, accounts));
    EXPECT_TRUE(value(remove).value(QLatin1String("enabled")).toBool());
    key(QStringLiteral("Delete"), accounts);
    sync();
    EXPECT_TRUE(rows(accounts).isEmpty());
    closeWindow(ada);
    answer(QStringLiteral("Don't Save"));
    sync();
}

// A chat account still being typed when the edit button ends the edition is
// saved with the card. A new account is no service's primary one, and stays
// so once saved; ticked it is saved as the primary account, and unticked it
// is saved with none. The page opens with no account chosen.
TEST_F(ContactCardProgram, ChatAccountsKeepTheNameBeingTypedAndThePrimaryBoxAsLeft)
{
    const Locator accounts{.window = ada, .cls = QStringLiteral("WABTableView")};
    // The primary boxes of the rows, in row order (on the chat page only the
    // table holds check boxes).
    const auto primaryBoxes = [this] {
        QList<bool> ticked;
        const QJsonArray boxes = widgets(ada, QStringLiteral("QCheckBox"));
        for (qsizetype i = 0; i < boxes.size(); ++i)
            ticked << value({.window = ada, .cls = QStringLiteral("QCheckBox"), .index = int(i)})
                          .value(QLatin1String("checked"))
                          .toBool();
        return ticked;
    };
    ASSERT_NO_FATAL_FAILURE(openCard());
    ASSERT_NO_FATAL_FAILURE(chooseInBar(4, 9));
    const QRect shown = rectOf(widgets(ada, accounts.cls).first().toObject());
    doubleClick(accounts, QPoint(shown.width() / 2, shown.height() - 8));
    ASSERT_EQ(rows(accounts).size(), 1);
    type(QStringLiteral("ada.lovelace"));
    toggleEditing();
    ASSERT_NO_FATAL_FAILURE(closeUnaskedAndReopenOnPage(4));
    ASSERT_EQ(rows(accounts).size(), 1);
    EXPECT_TRUE(rows(accounts).first().contains(QStringLiteral("ada.lovelace"))) << rows(accounts).first().toStdString();
    EXPECT_EQ(primaryBoxes(), QList<bool>{false});

    click({.window = ada, .cls = QStringLiteral("QCheckBox")});
    sync();
    EXPECT_EQ(primaryBoxes(), QList<bool>{true});
    ASSERT_NO_FATAL_FAILURE(saveAndReopenOnPage(4));
    EXPECT_EQ(primaryBoxes(), QList<bool>{true});

    click({.window = ada, .cls = QStringLiteral("QCheckBox")});
    sync();
    ASSERT_NO_FATAL_FAILURE(saveAndReopenOnPage(4));
    EXPECT_EQ(primaryBoxes(), QList<bool>{false});
    // The page opens with no account chosen, so the add button adds one.
    EXPECT_TRUE(selectedRows(accounts).isEmpty());
    EXPECT_FALSE(value({.window = ada, .text = QStringLiteral("Remove chat account")}).value(QLatin1String("enabled")).toBool());
    screenshot(galleryDirectory() + QStringLiteral("/program/contact-card-chat-accounts.png"), ada);
    click({.window = ada, .text = QStringLiteral("Add chat account")});
    sync();
    EXPECT_EQ(rows(accounts).size(), 2);
    closeWindow(ada);
    answer(QStringLiteral("Don't Save"));
    sync();
}

// A new chat account, once named, moves to its place by name and stays
// chosen. A location of the user's own, typed in the custom label sheet
// with "Save this label" ticked: the account shows it, every row's pop-up
// offers it, the card keeps it, and another contact's chat accounts are
// offered it too.
TEST_F(ContactCardProgram, AChatLocationTypedInTheSheetIsOfferedToEveryAccountAndKept)
{
    const QString grace = QStringLiteral("Grace Hopper");
    const QString sheet = QStringLiteral("Custom Label");
    showImportedCards(QStringLiteral("grace.vcf"),
                      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Hopper;Grace;;;\r\nFN:Grace Hopper\r\nEND:VCARD\r\n");
    const auto accountsOf = [](const QString &window) {
        return Locator{.window = window, .cls = QStringLiteral("WABTableView")};
    };
    // The location pop-ups of the chat rows, in row order: the pop-ups
    // ending in "Custom..." (the service pop-ups end in "Skype").
    const auto locationPopUps = [this](const QString &window) {
        QList<QJsonObject> found;
        const QJsonArray combos = widgets(window, QStringLiteral("QComboBox"));
        for (qsizetype i = 0; i < combos.size(); ++i) {
            const QJsonObject combo = value({.window = window, .cls = QStringLiteral("QComboBox"), .index = int(i)});
            if (itemsOf(combo).value(itemsOf(combo).size() - 1) == QLatin1String("Custom..."))
                found << combo;
        }
        return found;
    };
    const auto addAccount = [this, &accountsOf](const QString &window, const QString &name) {
        const QRect shown = rectOf(widgets(window, accountsOf(window).cls).first().toObject());
        doubleClick(accountsOf(window), QPoint(shown.width() / 2, shown.height() - 8));
        type(name);
        key(QStringLiteral("Return"));
        sync();
    };

    ASSERT_NO_FATAL_FAILURE(openCard());
    ASSERT_NO_FATAL_FAILURE(chooseInBar(4, 9));
    addAccount(ada, QStringLiteral("countess"));
    addAccount(ada, QStringLiteral("Ada.Lovelace"));
    // Named, the new account moves to its place by name, whatever the case,
    // and stays chosen.
    ASSERT_EQ(rows(accountsOf(ada)).size(), 2);
    EXPECT_TRUE(rows(accountsOf(ada)).value(0).contains(QStringLiteral("Ada.Lovelace")))
        << rows(accountsOf(ada)).join(u'|').toStdString();
    EXPECT_EQ(selectedRows(accountsOf(ada)), QList<int>{0});
    QList<QJsonObject> popUps = locationPopUps(ada);
    ASSERT_EQ(popUps.size(), 2);
    EXPECT_EQ(itemsOf(popUps.first()), (QStringList{QStringLiteral("home"), QStringLiteral("work"), QStringLiteral("other"),
                                                    QString(), QStringLiteral("Custom...")}));
    // The first row's location pop-up, opened by a click: its last item.
    click({.window = ada, .cls = QStringLiteral("QComboBox"), .text = QStringLiteral("home")});
    sync();
    key(QStringLiteral("End"));
    key(QStringLiteral("Return"));
    sync();
    ASSERT_TRUE(windowTitles().contains(sheet)) << windowTitles().join(u'|').toStdString();
    type(QStringLiteral("Gaming"), {.window = sheet, .cls = QStringLiteral("QLineEdit")});
    click({.window = sheet, .text = QStringLiteral("Save this label")});
    click({.window = sheet, .text = QStringLiteral("OK")});
    sync();
    popUps = locationPopUps(ada);
    ASSERT_EQ(popUps.size(), 2);
    EXPECT_EQ(popUps.at(0).value(QLatin1String("current")).toString(), QStringLiteral("Gaming"));
    EXPECT_EQ(popUps.at(1).value(QLatin1String("current")).toString(), QStringLiteral("home"));
    EXPECT_TRUE(itemsOf(popUps.at(1)).contains(QStringLiteral("Gaming")));

    ASSERT_NO_FATAL_FAILURE(saveAndReopenOnPage(4));
    popUps = locationPopUps(ada);
    ASSERT_EQ(popUps.size(), 2);
    EXPECT_EQ(popUps.at(0).value(QLatin1String("current")).toString(), QStringLiteral("Gaming"));
    EXPECT_TRUE(rows(accountsOf(ada)).value(0).contains(QStringLiteral("Ada.Lovelace")))
        << rows(accountsOf(ada)).join(u'|').toStdString();
    closeWindow(ada);
    sync();

    ASSERT_NO_FATAL_FAILURE(openCard(grace));
    ASSERT_NO_FATAL_FAILURE(chooseInBar(4, 9, grace));
    addAccount(grace, QStringLiteral("amazing.grace"));
    popUps = locationPopUps(grace);
    ASSERT_EQ(popUps.size(), 1);
    EXPECT_TRUE(itemsOf(popUps.first()).contains(QStringLiteral("Gaming")))
        << itemsOf(popUps.first()).join(u'|').toStdString();
    closeWindow(grace);
    answer(QStringLiteral("Don't Save"));
    sync();
}

// The dates of the card's editor: the buttons say what they do; a new date
// is selected and can be removed at once; the Edit menu copies no dates; a
// date is never typed (a double click on it opens no text field); a label
// typed in the custom label sheet names the date.
TEST_F(ContactCardProgram, ANewDateCanBeRemovedAtOnceAndTakesATypedLabel)
{
    const QString sheet = QStringLiteral("Custom Label");
    ASSERT_NO_FATAL_FAILURE(openCard());
    // The Dates tab (the sixth of nine).
    ASSERT_NO_FATAL_FAILURE(chooseInBar(5, 9));
    const Locator remove{.window = ada, .text = QStringLiteral("Remove a date")};
    EXPECT_FALSE(value(remove).value(QLatin1String("enabled")).toBool());
    click({.window = ada, .text = QStringLiteral("Add a date")});
    sync();
    const Locator dates{.window = ada, .cls = QStringLiteral("WTKTableView")};
    ASSERT_EQ(rows(dates).size(), 1);
    EXPECT_EQ(selectedRows(dates), QList<int>{0});
    EXPECT_TRUE(value(remove).value(QLatin1String("enabled")).toBool());
    focus(dates);
    EXPECT_FALSE(menuEnabled(QStringLiteral("Edit > Copy")));
    // The date's cell, past the label's 110 points.
    const QString shownDate = rows(dates).value(0);
    const qsizetype textFields = widgets(ada, QStringLiteral("QLineEdit")).size();
    doubleClick(dates, QPoint(160, 8));
    sync();
    EXPECT_EQ(widgets(ada, QStringLiteral("QLineEdit")).size(), textFields);
    type(QStringLiteral("tomorrow"));
    key(QStringLiteral("Return"));
    sync();
    EXPECT_EQ(rows(dates).value(0), shownDate);

    const QJsonObject popUp = openLabelPopUp(ada);
    ASSERT_EQ(itemsOf(popUp).last(), QStringLiteral("Custom..."));
    EXPECT_EQ(itemsOf(popUp).count(QStringLiteral("anniversary")), 1);
    key(QStringLiteral("End"));
    sync();
    ASSERT_TRUE(windowTitles().contains(sheet)) << windowTitles().join(QLatin1Char('|')).toStdString();
    type(QStringLiteral("anniversary"), {.window = sheet, .cls = QStringLiteral("QLineEdit")});
    click({.window = sheet, .text = QStringLiteral("OK")});
    sync();
    ASSERT_TRUE(rows(dates).value(0).startsWith(QStringLiteral("anniversary"))) << rows(dates).value(0).toStdString();
    // The typed label reads like the built-in one yet is the user's own: the
    // pop-up offers both, the built-in first.
    focus(dates);
    const QStringList offered = itemsOf(openLabelPopUp(ada));
    EXPECT_EQ(offered.count(QStringLiteral("anniversary")), 2) << offered.join(QLatin1Char('|')).toStdString();
    key(QStringLiteral("Escape"));
    sync();
    closeWindow(ada);
    answer(QStringLiteral("Don't Save"));
    sync();
}

// A web page added in the card's editor (the button says what it does) is
// kept; one whose text is being retyped when the card closes is a change
// the card asks about, and saving keeps the new text.
TEST_F(ContactCardProgram, AWebPageBeingRetypedWhenTheCardClosesIsKept)
{
    const QString question = QStringLiteral("Do you want to save the changes you made to the contact?\n"
                                            "Your changes will be lost if you don't save them.");
    const Locator pages{.window = ada, .cls = QStringLiteral("WTKTableView")};
    ASSERT_NO_FATAL_FAILURE(openCard());
    // The chat and web page (the fifth of nine).
    ASSERT_NO_FATAL_FAILURE(chooseInBar(4, 9));
    click({.window = ada, .text = QStringLiteral("Add an URL")});
    type(QStringLiteral("https://ada.example/"));
    key(QStringLiteral("Return"));
    sync();
    ASSERT_EQ(rows(pages).size(), 1);
    closeWindow(ada);
    sync();
    ASSERT_TRUE(alerts().contains(question));
    answer(QStringLiteral("Save"));
    sync();

    ASSERT_NO_FATAL_FAILURE(openCard());
    ASSERT_NO_FATAL_FAILURE(chooseInBar(4, 9));
    ASSERT_EQ(rows(pages).size(), 1);
    ASSERT_TRUE(rows(pages).first().contains(QStringLiteral("https://ada.example/")))
        << rows(pages).first().toStdString();
    // The address cell, past the label's: typing in it, then the card closed.
    doubleClick(pages, QPoint(160, 8));
    sync();
    type(QStringLiteral("https://lovelace.example/"));
    closeWindow(ada);
    sync();
    ASSERT_TRUE(alerts().contains(question)) << windowTitles().join(QLatin1Char('|')).toStdString();
    answer(QStringLiteral("Save"));
    sync();

    ASSERT_NO_FATAL_FAILURE(openCard());
    ASSERT_NO_FATAL_FAILURE(chooseInBar(4, 9));
    EXPECT_TRUE(rows(pages).value(0).contains(QStringLiteral("https://lovelace.example/")))
        << rows(pages).join(QLatin1Char('|')).toStdString();
    closeWindow(ada);
    sync();
}

// Edit > Delete removes the selected web page of the card's editor, and
// only with one selected; the remove button is off while a cell is typed in.
TEST_F(ContactCardProgram, EditDeleteRemovesTheSelectedWebPage)
{
    const Locator pages{.window = ada, .cls = QStringLiteral("WTKTableView")};
    const Locator remove{.window = ada, .text = QStringLiteral("Remove an URL")};
    ASSERT_NO_FATAL_FAILURE(openCard());
    ASSERT_NO_FATAL_FAILURE(chooseInBar(4, 9));
    click({.window = ada, .text = QStringLiteral("Add an URL")});
    sync();
    EXPECT_FALSE(value(remove).value(QLatin1String("enabled")).toBool()) << "a cell is being typed in";
    type(QStringLiteral("https://ada.example/"));
    key(QStringLiteral("Return"));
    sync();
    ASSERT_EQ(rows(pages).size(), 1);
    EXPECT_TRUE(value(remove).value(QLatin1String("enabled")).toBool());
    focus(pages);
    EXPECT_FALSE(menuEnabled(QStringLiteral("Edit > Copy")));
    ASSERT_TRUE(menuEnabled(QStringLiteral("Edit > Delete")));
    ASSERT_TRUE(menu(QStringLiteral("Edit > Delete")));
    sync();
    EXPECT_TRUE(rows(pages).isEmpty());
    EXPECT_FALSE(menuEnabled(QStringLiteral("Edit > Delete"))) << "nothing left to delete";
    closeWindow(ada);
    answer(QStringLiteral("Don't Save"));
    sync();
}

// The primary web page of a contact that had none is the first one added;
// the mark stays on its address when a row above it is removed, is kept by
// saving, and once unticked the saved card has no primary web page, also
// after another page is added.
TEST_F(ContactCardProgram, TheWebPagesPrimaryMarkFollowsItsAddressAndUntickingClearsIt)
{
    const Locator pages{.window = ada, .cls = QStringLiteral("WTKTableView")};
    // The addresses of the rows whose primary box (the last column) is ticked.
    const auto primaryAddresses = [&] {
        QStringList ticked;
        const QJsonArray shown = call(QStringLiteral("rows"), {{QLatin1String("view"), pages.toJson()}})
                                     .value(QLatin1String("rows"))
                                     .toArray();
        for (const QJsonValue &row : shown)
            if (row.toObject().value(QLatin1String("tickedColumns")).toArray().contains(2))
                ticked << row.toObject().value(QLatin1String("text")).toString().section(QLatin1Char('\t'), 1, 1);
        return ticked;
    };
    const auto reopen = [&] {
        ASSERT_NO_FATAL_FAILURE(closeAndSave(ada));
        ASSERT_NO_FATAL_FAILURE(openCard());
        ASSERT_NO_FATAL_FAILURE(chooseInBar(4, 9));
    };
    ASSERT_NO_FATAL_FAILURE(openCard());
    ASSERT_NO_FATAL_FAILURE(chooseInBar(4, 9));
    const QStringList addresses{QStringLiteral("https://one.example/"), QStringLiteral("https://two.example/"),
                                QStringLiteral("https://three.example/")};
    for (const QString &address : addresses) {
        click({.window = ada, .text = QStringLiteral("Add an URL")});
        type(address);
        key(QStringLiteral("Return"));
        sync();
    }
    ASSERT_EQ(rows(pages).size(), 3) << rows(pages).join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(primaryAddresses(), QStringList{addresses.at(0)});

    ASSERT_TRUE(tickRow(addresses.at(2), pages, 2));
    sync();
    EXPECT_EVENTUALLY(primaryAddresses() == QStringList{addresses.at(2)}) << primaryAddresses().join(u'|').toStdString();
    ASSERT_TRUE(selectRow(0, {}, pages));
    click({.window = ada, .text = QStringLiteral("Remove an URL")});
    sync();
    ASSERT_EQ(rows(pages).size(), 2) << rows(pages).join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(primaryAddresses(), QStringList{addresses.at(2)});

    ASSERT_NO_FATAL_FAILURE(reopen());
    ASSERT_EQ(rows(pages).size(), 2) << rows(pages).join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(primaryAddresses(), QStringList{addresses.at(2)});

    // Unticked: no primary, also once saved.
    ASSERT_TRUE(tickRow(addresses.at(2), pages, 2));
    sync();
    EXPECT_EVENTUALLY(primaryAddresses().isEmpty()) << primaryAddresses().join(u'|').toStdString();
    ASSERT_NO_FATAL_FAILURE(reopen());
    EXPECT_EQ(rows(pages).size(), 2);
    EXPECT_TRUE(primaryAddresses().isEmpty()) << primaryAddresses().join(u'|').toStdString();

    // A page added while none is primary is not made primary either.
    click({.window = ada, .text = QStringLiteral("Add an URL")});
    type(QStringLiteral("https://four.example/"));
    key(QStringLiteral("Return"));
    sync();
    ASSERT_EQ(rows(pages).size(), 3) << rows(pages).join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(primaryAddresses().isEmpty()) << primaryAddresses().join(u'|').toStdString();
    ASSERT_NO_FATAL_FAILURE(reopen());
    EXPECT_EQ(rows(pages).size(), 3);
    EXPECT_TRUE(primaryAddresses().isEmpty()) << primaryAddresses().join(u'|').toStdString();
    closeWindow(ada);
    sync();
}

// "Custom..." in a web page's label pop-up: the row keeps its label while
// the sheet is open; the label typed is kept as typed, is offered by the
// other row's pop-up and is saved with the card.
TEST_F(ContactCardProgram, AWebPagesTypedLabelNamesItsRowAndIsOfferedToTheOthers)
{
    const QString sheet = QStringLiteral("Custom Label");
    const Locator pages{.window = ada, .cls = QStringLiteral("WTKTableView")};
    ASSERT_NO_FATAL_FAILURE(openCard());
    ASSERT_NO_FATAL_FAILURE(chooseInBar(4, 9));
    for (const char *address : {"https://blog.example/", "https://shop.example/"}) {
        click({.window = ada, .text = QStringLiteral("Add an URL")});
        type(QString::fromLatin1(address));
        key(QStringLiteral("Return"));
        sync();
    }
    ASSERT_EQ(rows(pages).size(), 2) << rows(pages).join(u'|').toStdString();
    const QString before = rows(pages).value(0);

    const QJsonObject popUp = openLabelPopUp(ada);
    ASSERT_EQ(itemsOf(popUp).value(itemsOf(popUp).size() - 1), QStringLiteral("Custom..."));
    key(QStringLiteral("End"));
    sync();
    ASSERT_TRUE(windowTitles().contains(sheet)) << windowTitles().join(u'|').toStdString();
    EXPECT_EQ(rows(pages).value(0), before) << "the label changes only when the sheet is validated";
    type(QStringLiteral("Work Blog"), {.window = sheet, .cls = QStringLiteral("QLineEdit")});
    click({.window = sheet, .text = QStringLiteral("OK")});
    sync();
    EXPECT_EVENTUALLY(rows(pages).value(0).startsWith(QStringLiteral("Work Blog\t"))) << rows(pages).value(0).toStdString();

    // The second row's pop-up, opened on its label.
    const QJsonArray shown = call(QStringLiteral("rows"), {{QLatin1String("view"), pages.toJson()}})
                                 .value(QLatin1String("rows"))
                                 .toArray();
    ASSERT_EQ(shown.size(), 2);
    const QJsonArray second = shown.at(1).toObject().value(QLatin1String("rect")).toArray();
    ASSERT_EQ(second.size(), 4);
    doubleClick(pages, QPoint(40, second.at(1).toInt() + second.at(3).toInt() / 2));
    sync();
    // The one pop-up shown is that row's cell editor.
    ASSERT_EQ(widgets(ada, QStringLiteral("QComboBox")).size(), 1);
    const QStringList offered = itemsOf(value({.window = ada, .cls = QStringLiteral("QComboBox")}));
    EXPECT_TRUE(offered.contains(QStringLiteral("Work Blog"))) << offered.join(u'|').toStdString();
    key(QStringLiteral("Escape"));
    sync();

    ASSERT_NO_FATAL_FAILURE(closeAndSave(ada));
    ASSERT_NO_FATAL_FAILURE(openCard());
    ASSERT_NO_FATAL_FAILURE(chooseInBar(4, 9));
    EXPECT_TRUE(rows(pages).value(0).startsWith(QStringLiteral("Work Blog\t"))) << rows(pages).join(u'|').toStdString();
    closeWindow(ada);
    sync();
}

// The phones and e-mails of the card's editor: a phone given another label
// stays selected; unticking the primary phone clears its box only, so the number saved is still the primary one and is
// ticked again when the card is edited next; an e-mail address is kept as
// typed, even one that is no address.
TEST_F(ContactCardProgram, AnUntickedPrimaryPhoneStaysPrimaryAndEmailsAreKeptAsTyped)
{
    const Locator list = cardList;
    ASSERT_NO_FATAL_FAILURE(openCard());
    ASSERT_NO_FATAL_FAILURE(chooseInBar(2, 9)); // Phones
    ASSERT_EQ(rows(list).size(), 1);
    // Another label from the row's pop-up: the row stays selected.
    const QString before = rows(list).value(0);
    ASSERT_FALSE(openLabelPopUp(ada).isEmpty());
    key(QStringLiteral("Up"));
    sync();
    EXPECT_EVENTUALLY(rows(list).value(0) != before);
    EXPECT_EQ(selectedRows(list), QList<int>{0}) << rows(list).join(QLatin1Char('|')).toStdString();
    if (primaryRows().isEmpty())
        ASSERT_NO_FATAL_FAILURE(clickPrimaryBox());
    ASSERT_EQ(primaryRows(), QList<int>{0});
    ASSERT_NO_FATAL_FAILURE(clickPrimaryBox());
    EXPECT_TRUE(primaryRows().isEmpty());

    ASSERT_NO_FATAL_FAILURE(chooseInBar(1, 9)); // E-mails
    ASSERT_TRUE(rows(list).isEmpty()) << rows(list).join(QLatin1Char('|')).toStdString();
    const QRect shown = rectOf(widgets(ada, list.cls).first().toObject());
    doubleClick(list, QPoint(shown.width() / 2, shown.height() - 8));
    sync();
    ASSERT_EQ(rows(list).size(), 1);
    type(QStringLiteral("ada at the office"));
    key(QStringLiteral("Return"));
    sync();
    EXPECT_EVENTUALLY(rows(list).value(0).contains(QStringLiteral("ada at the office")));
    ASSERT_NO_FATAL_FAILURE(saveAndReopenOnPage(1));
    EXPECT_TRUE(rows(list).value(0).contains(QStringLiteral("ada at the office")))
        << rows(list).join(QLatin1Char('|')).toStdString();
    ASSERT_NO_FATAL_FAILURE(chooseInBar(2, 9));
    EXPECT_EQ(primaryRows(), QList<int>{0});
    closeWindow(ada);
    sync();
}

// The card's dates: a new date is not made primary, and removing the
// primary date leaves the others without a primary one, in the list and
// once saved (no other date takes the mark).
TEST_F(ContactCardProgram, NewDatesAreNotPrimaryAndRemovingThePrimaryDateLeavesNone)
{
    ASSERT_NO_FATAL_FAILURE(openCard());
    ASSERT_NO_FATAL_FAILURE(chooseInBar(5, 9)); // Dates
    const Locator remove{.window = ada, .text = QStringLiteral("Remove a date")};
    for (int i = 0; i < 2; ++i) {
        click({.window = ada, .text = QStringLiteral("Add a date")});
        sync();
    }
    ASSERT_EQ(rows(cardList).size(), 2) << rows(cardList).join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(primaryRows().isEmpty()) << "a new date is made primary";
    // Both show today under the anniversary label: the first row is ticked.
    ASSERT_TRUE(tickRow(rows(cardList).value(0).section(QLatin1Char('\t'), 0, 0), cardList, 2));
    sync();
    ASSERT_EQ(primaryRows(), QList<int>{0});
    ASSERT_TRUE(selectRow(0, {}, cardList));
    click(remove);
    sync();
    ASSERT_EQ(rows(cardList).size(), 1);
    EXPECT_TRUE(primaryRows().isEmpty()) << "the other date became primary";
    EXPECT_EQ(selectedRows(cardList), QList<int>{0});
    ASSERT_NO_FATAL_FAILURE(saveAndReopenOnPage(5));
    ASSERT_EQ(rows(cardList).size(), 1);
    EXPECT_TRUE(primaryRows().isEmpty()) << "saved with a primary date";
    closeWindow(ada);
    sync();
}

// Remember as Task on a date of the card: a task due that day, with the
// contact as attendee, listed in the tasks module and beside the contact.
TEST_F(ContactCardProgram, RememberAsTaskOnADateMakesTheContactsTask)
{
    ASSERT_NO_FATAL_FAILURE(openCard());
    // A new date (today) in the Dates page, kept on leaving the editor.
    ASSERT_NO_FATAL_FAILURE(chooseInBar(5, 9));
    click({.window = ada, .text = QStringLiteral("+")});
    toggleEditing();
    // The date's value: the value label inside the date's row.
    const QJsonArray dateRows = widgets(ada, QStringLiteral("WABKRolloverLabelDateRowView"));
    ASSERT_EQ(dateRows.size(), 1);
    const QJsonArray row = dateRows.first().toObject().value(QLatin1String("rect")).toArray();
    QString date;
    for (const QJsonValue &label : widgets(ada, QStringLiteral("WABKValueLabel"))) {
        const QJsonArray at = label.toObject().value(QLatin1String("rect")).toArray();
        if (at.at(1).toInt() >= row.at(1).toInt() && at.at(1).toInt() < row.at(1).toInt() + row.at(3).toInt())
            date = label.toObject().value(QLatin1String("texts")).toArray().at(0).toString();
    }
    ASSERT_FALSE(date.isEmpty());
    rightClick({.window = ada, .text = date});
    const QStringList items = popupTexts();
    ASSERT_TRUE(items.contains(QStringLiteral("Remember as Task"))) << items.join(QLatin1Char('|')).toStdString();
    choosePopupItem(QStringLiteral("Remember as Task"));
    sync();
    closeWindow(ada);
    sync();

    const QString title = QStringLiteral("anniversary (Ada Lovelace)");
    const auto listed = [&title](const QStringList &shown) {
        return std::any_of(shown.begin(), shown.end(), [&title](const QString &row) { return row.contains(title); });
    };
    chooseModule(QStringLiteral("Tasks"));
    sync();
    EXPECT_TRUE(listed(rows({.window = QStringLiteral("WABMainWindow")})))
        << rows({.window = QStringLiteral("WABMainWindow")}).join(QLatin1Char('|')).toStdString();
    // The contact's Tasks tab below the contact list lists it too.
    chooseModule(QStringLiteral("Contacts"));
    ASSERT_TRUE(select(ada, {.window = QStringLiteral("WABMainWindow")}));
    sync();
    const QStringList below =
        rows({.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("contactRecordsTable")});
    EXPECT_TRUE(listed(below)) << below.join(QLatin1Char('|')).toStdString();
}

// The action menus of a contact's chat accounts: an AIM account's three
// conversation items carry their pictures, an MSN account's chat menu has
// none.
TEST_F(ContactCardProgram, AnAimAccountsConversationItemsCarryTheirPictures)
{
    showImportedCards(QStringLiteral("grace.vcf"),
                      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Hopper;Grace;;;\r\nFN:Grace Hopper\r\n"
                      "X-AIM;TYPE=WORK:gracehopper\r\nX-MSN;TYPE=HOME:grace.msn\r\nEND:VCARD\r\n");
    const QString grace = QStringLiteral("Grace Hopper");
    openEditedCard(grace);

    // Each item of the pop-up that carries a picture.
    const auto pictured = [this](const QString &account) {
        rightClick({.window = QStringLiteral("Grace Hopper"), .cls = QStringLiteral("WABKValueLabel"), .text = account});
        QStringList texts;
        for (const QJsonValue &item : popupItems())
            if (item.toObject().value(QLatin1String("icon")).toBool())
                texts << item.toObject().value(QLatin1String("text")).toString();
        key(QStringLiteral("Escape"));
        sync();
        return texts;
    };
    EXPECT_EQ(pictured(QStringLiteral("gracehopper")),
              (QStringList{QStringLiteral("Start Conversation"), QStringLiteral("Start Audio Conference"),
                           QStringLiteral("Start Video Conference")}));
    EXPECT_EQ(pictured(QStringLiteral("grace.msn")), QStringList());
}

// An address in a quick edit of the details beside the list: its fields
// hold the stored parts; a ZIP typed over is stored when its editing ends,
// and the address reads with it once the quick edit ends.
TEST_F(ContactCardProgram, AQuickEditOfAnAddressStoresTheZipWhenItsEditingEnds)
{
    ASSERT_NO_FATAL_FAILURE(showCleoAt("Hauptstrasse 1"));
    const QString main = QStringLiteral("WABMainWindow");
    const auto shownTexts = [&](const QString &cls) {
        QStringList texts;
        for (const QJsonValue &w : widgets(main, cls))
            if (w.toObject().value(QLatin1String("visible")).toBool(true))
                texts << w.toObject().value(QLatin1String("texts")).toVariant().toStringList();
        return texts;
    };
    const auto addressRead = [&] { return shownTexts(QStringLiteral("WABKValueLabel")).join(u'|'); };
    ASSERT_TRUE(addressRead().contains(QLatin1String("10115"))) << addressRead().toStdString();

    click({.window = main, .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Quick Edit Contact")});
    sync();
    const QStringList fields = shownTexts(QStringLiteral("QLineEdit")) + shownTexts(QStringLiteral("WABKStreetTextEdit"));
    EXPECT_TRUE(fields.contains(QStringLiteral("Hauptstrasse 1"))) << fields.join(u'|').toStdString();
    EXPECT_TRUE(fields.contains(QStringLiteral("Berlin"))) << fields.join(u'|').toStdString();
    const Locator zip{.window = main, .cls = QStringLiteral("QLineEdit"), .text = QStringLiteral("10115")};
    focus(zip);
    key(QStringLiteral("Ctrl+A"), zip);
    type(QStringLiteral("10117"), zip);
    key(QStringLiteral("Tab"));
    sync();
    click({.window = main, .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Quick Edit Contact")});
    sync();
    EXPECT_TRUE(addressRead().contains(QLatin1String("10117"))) << addressRead().toStdString();
    EXPECT_FALSE(addressRead().contains(QLatin1String("10115"))) << addressRead().toStdString();
}

// While the details beside the list quick-edit a contact, its card does not
// edit the same contact too: the card's Edit Contact stays off until the
// quick edit ends, and then edits.
TEST_F(ContactCardProgram, AContactQuickEditedBesideTheListIsNotEditedInItsCardToo)
{
    const QString main = QStringLiteral("WABMainWindow");
    const Locator table{.window = main, .cls = QStringLiteral("WABContactTableView")};
    ASSERT_TRUE(select(ada, table));
    sync();
    const Locator quickEdit{.window = main, .cls = QStringLiteral("WABMetalOnOffButton"),
                            .text = QStringLiteral("Quick Edit Contact")};
    click(quickEdit);
    sync();
    ASSERT_TRUE(quickEditing());
    ASSERT_TRUE(rightClickRow(0, table));
    choosePopupItem(QStringLiteral("Open in Separate Window"));
    sync();
    ASSERT_TRUE(cardShown()) << windowTitles().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(quickEditing());
    const Locator edit{.window = ada, .text = QStringLiteral("Edit Contact")};
    ASSERT_FALSE(value(edit).value(QLatin1String("checked")).toBool());
    toggleEditing();
    EXPECT_FALSE(value(edit).value(QLatin1String("checked")).toBool()) << "the details beside the list edit Ada";

    click(quickEdit);
    sync();
    ASSERT_FALSE(quickEditing());
    toggleEditing();
    EXPECT_TRUE(value(edit).value(QLatin1String("checked")).toBool());
    toggleEditing();
}

// A quick edit of the details beside the list: the only address, a city
// without a street, offers no second address until a street is typed in.
TEST_F(ContactCardProgram, AQuickEditedAddressOffersAnotherOnceItHasAStreet)
{
    ASSERT_NO_FATAL_FAILURE(showCleoAt(""));
    const QString main = QStringLiteral("WABMainWindow");
    const auto addShown = [&] { return shownTexts(main, QStringLiteral("QToolButton")).contains(QStringLiteral("Add Address")); };
    click({.window = main, .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Quick Edit Contact")});
    sync();
    const QStringList fields = shownTexts(main, QStringLiteral("QLineEdit"));
    ASSERT_TRUE(fields.contains(QStringLiteral("Berlin"))) << fields.join(u'|').toStdString();
    EXPECT_FALSE(addShown()) << "no street yet";
    const Locator street{.window = main, .cls = QStringLiteral("WABKStreetTextEdit"), .text = QStringLiteral("Street")};
    focus(street);
    type(QStringLiteral("Hauptstrasse 1"), street);
    sync();
    EXPECT_TRUE(addShown());
    click({.window = main, .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Quick Edit Contact")});
    sync();
}

// A quick edit of an address whose street has two lines: the street field
// shows both, as high as two lines and higher than the city beside it;
// Return in it starts a third line, and the address reads with all three
// once the quick edit ends.
TEST_F(ContactCardProgram, AQuickEditedStreetShowsAndKeepsAllItsLines)
{
    ASSERT_NO_FATAL_FAILURE(showCleoAt("Hauptstrasse 1\\nHinterhaus"));
    const QString main = QStringLiteral("WABMainWindow");
    const auto addressRead = [&] { return shownTexts(main, QStringLiteral("WABKValueLabel")).join(u'|'); };
    click({.window = main, .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Quick Edit Contact")});
    sync();
    const auto heightOf = [&](const QString &cls, const QString &text) {
        for (const QJsonValue &w : widgets(main, cls)) {
            const QJsonObject o = w.toObject();
            if (o.value(QLatin1String("visible")).toBool(true)
                && o.value(QLatin1String("texts")).toVariant().toStringList().contains(text))
                return o.value(QLatin1String("rect")).toArray().at(3).toInt();
        }
        return -1;
    };
    const QString twoLines = QStringLiteral("Hauptstrasse 1\nHinterhaus");
    const int city = heightOf(QStringLiteral("QLineEdit"), QStringLiteral("Berlin"));
    const int twoHigh = heightOf(QStringLiteral("WABKStreetTextEdit"), twoLines);
    ASSERT_GT(city, 0);
    EXPECT_GT(twoHigh, city) << "the street shows its two lines";

    const Locator street{.window = main, .cls = QStringLiteral("WABKStreetTextEdit"), .text = twoLines};
    focus(street);
    key(QStringLiteral("Ctrl+End"), street);
    key(QStringLiteral("Return"), street);
    type(QStringLiteral("Aufgang B"), street);
    sync();
    const QString threeLines = twoLines + QStringLiteral("\nAufgang B");
    EXPECT_GT(heightOf(QStringLiteral("WABKStreetTextEdit"), threeLines), twoHigh);
    key(QStringLiteral("Tab"));
    sync();
    click({.window = main, .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Quick Edit Contact")});
    sync();
    EXPECT_TRUE(addressRead().contains(QLatin1String("Hinterhaus\nAufgang B"))) << addressRead().toStdString();
}

// A label of an e-mail address in a quick edit of the details beside the
// list: "Custom..." opens the label sheet; Cancel leaves the label as it
// was; a label typed and validated (not saved for later) names the address,
// is offered by the other address's pop-up too, and is the address's label
// once the quick edit ends.
TEST_F(ContactCardProgram, AQuickEditsCustomLabelNamesTheAddressAndCancelLeavesIt)
{
    ASSERT_NO_FATAL_FAILURE(showInDetails(QStringLiteral("cleo.vcf"),
                                          "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Vidal;Cleo;;;\r\nFN:Cleo Vidal\r\n"
                                          "EMAIL;TYPE=INTERNET;TYPE=WORK:cleo@work.example\r\n"
                                          "EMAIL;TYPE=INTERNET;TYPE=HOME:cleo@home.example\r\nEND:VCARD\r\n",
                                          QStringLiteral("Cleo Vidal")));
    const QString main = QStringLiteral("WABMainWindow");
    const QString sheet = QStringLiteral("Custom Label");
    const auto quickEdit = [&] {
        click({.window = main, .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Quick Edit Contact")});
        sync();
    };
    // The label pop-ups of the entries shown, by the label they show.
    const auto labelPopUps = [&] {
        QHash<QString, Locator> found;
        for (const QJsonValue &widget : widgets(main, QStringLiteral("WTKDetailsPopUpButton"))) {
            const QJsonObject popUp = widget.toObject();
            if (popUp.value(QLatin1String("name")).toString() != QLatin1String("entryLabelPopUp"))
                continue;
            const QString shown = popUp.value(QLatin1String("texts")).toArray().at(0).toString();
            found.insert(shown, {.window = main, .name = QStringLiteral("entryLabelPopUp"), .text = shown});
        }
        return found;
    };
    const auto chooseCustom = [&](const Locator &popUp) {
        click(popUp, QPoint(8, 8));
        sync();
        choosePopupItem(QStringLiteral("Custom..."));
        sync();
    };
    quickEdit();
    QHash<QString, Locator> popUps = labelPopUps();
    ASSERT_TRUE(popUps.contains(QStringLiteral("work")) && popUps.contains(QStringLiteral("home")))
        << QStringList(popUps.keys()).join(u'|').toStdString();

    chooseCustom(popUps.value(QStringLiteral("work")));
    ASSERT_TRUE(windowTitles().contains(sheet)) << windowTitles().join(u'|').toStdString();
    click({.window = sheet, .text = QStringLiteral("Cancel")});
    sync();
    EXPECT_FALSE(windowTitles().contains(sheet));
    popUps = labelPopUps();
    EXPECT_TRUE(popUps.contains(QStringLiteral("work"))) << QStringList(popUps.keys()).join(u'|').toStdString();

    chooseCustom(popUps.value(QStringLiteral("work")));
    ASSERT_TRUE(windowTitles().contains(sheet)) << windowTitles().join(u'|').toStdString();
    const Locator ok{.window = sheet, .text = QStringLiteral("OK")};
    EXPECT_FALSE(value(ok).value(QLatin1String("enabled")).toBool()) << "nothing typed yet";
    EXPECT_FALSE(value({.window = sheet, .text = QStringLiteral("Save this label")}).value(QLatin1String("checked")).toBool());
    type(QStringLiteral("boat"), {.window = sheet, .cls = QStringLiteral("QLineEdit")});
    EXPECT_TRUE(value(ok).value(QLatin1String("enabled")).toBool());
    click(ok);
    sync();
    popUps = labelPopUps();
    ASSERT_TRUE(popUps.contains(QStringLiteral("boat")) && popUps.contains(QStringLiteral("home")))
        << QStringList(popUps.keys()).join(u'|').toStdString();
    const QStringList offered = itemsOffered(popUps.value(QStringLiteral("home")), QPoint(8, 8));
    EXPECT_TRUE(offered.contains(QStringLiteral("boat"))) << offered.join(u'|').toStdString();
    EXPECT_EQ(offered.value(offered.size() - 1), QStringLiteral("Custom..."));

    quickEdit();
    quickEdit();
    popUps = labelPopUps();
    EXPECT_TRUE(popUps.contains(QStringLiteral("boat")) && popUps.contains(QStringLiteral("home")))
        << QStringList(popUps.keys()).join(u'|').toStdString();
    quickEdit();
}

// The primary AIM account turned into a Skype one in a quick edit is
// stored as Skype's primary; its menu's "Start Video Conference" goes
// through the Skype bridge, which, with no Skype client answering, opens the
// video call address.
TEST_F(ContactCardProgram, AnAccountMadeSkypeStartsItsVideoConferenceThroughTheSkypeBridge)
{
    ASSERT_NO_FATAL_FAILURE(showInDetails(QStringLiteral("grace.vcf"),
                                          "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Hopper;Grace;;;\r\nFN:Grace Hopper\r\n"
                                          "X-AIM;TYPE=WORK,pref:gracehopper\r\nEND:VCARD\r\n",
                                          QStringLiteral("Grace Hopper")));
    const QString main = QStringLiteral("WABMainWindow");
    const Locator primary{.window = main, .cls = QStringLiteral("QRadioButton")};
    const Locator quickEdit{.window = main, .cls = QStringLiteral("WABMetalOnOffButton"),
                            .text = QStringLiteral("Quick Edit Contact")};
    click(quickEdit);
    sync();
    const Locator service{.window = main, .cls = QStringLiteral("WTKDetailsPopUpButton"), .text = QStringLiteral("AIM")};
    ASSERT_TRUE(value(primary).value(QLatin1String("checked")).toBool());
    click(service, QPoint(8, 8));
    sync();
    choosePopupItem(QStringLiteral("Skype"));
    sync();
    EXPECT_TRUE(value(primary).value(QLatin1String("checked")).toBool());
    click(quickEdit);
    sync();
    EXPECT_EVENTUALLY(shownTexts(main, QStringLiteral("WTKDetailsPopUpButton")).contains(QStringLiteral("(Skype)")));
    // Stored as Skype's primary: the next quick edit shows it primary.
    click(quickEdit);
    sync();
    EXPECT_TRUE(value(primary).value(QLatin1String("checked")).toBool());
    click(quickEdit);
    sync();
    rightClick({.window = main, .cls = QStringLiteral("WABKValueLabel"), .text = QStringLiteral("gracehopper")});
    choosePopupItem(QStringLiteral("Start Video Conference"));
    sync();
    EXPECT_EVENTUALLY(launches().join(u'\n').contains(QLatin1String("skype:gracehopper?call&video=true")));
}

// An MSN account in the details beside the list: its pop-up is the chat
// menu, whose copy item copies the account; a plain click follows
// "ChatActionIndex": a negative value opens the account's "msn" address, 2
// (the separator's place) does nothing.
TEST_F(ContactCardProgram, AnMsnAccountsClickFollowsTheChatActionIndex)
{
    const QString main = QStringLiteral("WABMainWindow");
    const QString grace = QStringLiteral("Grace Hopper");
    ASSERT_NO_FATAL_FAILURE(showInDetails(QStringLiteral("grace.vcf"),
                                          "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Hopper;Grace;;;\r\nFN:Grace Hopper\r\n"
                                          "X-MSN;TYPE=HOME:grace.msn\r\nEND:VCARD\r\n",
                                          grace));
    const Locator account{.window = main, .cls = QStringLiteral("WABKValueLabel"), .text = QStringLiteral("grace.msn")};
    rightClick(account);
    EXPECT_EQ(popupTexts(), (QStringList{QStringLiteral("Start chat"), QStringLiteral("Large Type"),
                                         QStringLiteral("Copy Account into Clipboard")}));
    choosePopupItem(QStringLiteral("Copy Account into Clipboard"));
    const auto copied = [this] { return state().value(QLatin1String("clipboardText")).toString(); };
    EXPECT_EVENTUALLY(copied().contains(QLatin1String("grace.msn"))) << copied().toStdString();

    struct Case { qint64 index; bool opens; };
    const Case cases[] = {{-1, true}, {2, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        ASSERT_EQ(quit(), 0);
        setStoredDefault(QStringLiteral("ChatActionIndex"), c.index);
        ASSERT_TRUE(startAndDismissQuestions());
        ASSERT_TRUE(select(grace, {.window = main}));
        sync();
        const qsizetype before = launches().size();
        const auto sent = [&] { return launches().mid(before).join(u'|'); };
        click(account);
        sync();
        if (c.opens)
            EXPECT_EVENTUALLY(sent() == QLatin1String("msn://grace.msn")) << sent().toStdString();
        else
            EXPECT_EQ(sent(), QString()) << sent().toStdString();
    }
}

// A chat account in the details beside the list: read, its service in
// parentheses flush with the row's right edge; in a quick edit, a pop-up of
// the bare service name at most 70 points wide and 16 high, 38 points from
// the row's right edge (the row's buttons at its right).
TEST_F(ContactCardProgram, AChatAccountsServiceSitsAtTheRightOfItsRow)
{
    ASSERT_NO_FATAL_FAILURE(showInDetails(QStringLiteral("grace.vcf"),
                                          "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Hopper;Grace;;;\r\nFN:Grace Hopper\r\n"
                                          "X-AIM;TYPE=WORK:gracehopper\r\nEND:VCARD\r\n",
                                          QStringLiteral("Grace Hopper")));
    const QString main = QStringLiteral("WABMainWindow");
    // The account's row and, among the widgets inside it, the one of a class
    // that shows that text.
    const auto chatRow = [&] {
        const QJsonArray rows = widgets(main, QStringLiteral("WABKRolloverIMLabelEditableRowView"));
        return rows.isEmpty() ? QRect() : rectOf(rows.first().toObject());
    };
    const auto inRow = [&](const QString &cls, const QString &shown) {
        const QRect row = chatRow();
        for (const QJsonValue &widget : widgets(main, cls)) {
            const QJsonObject found = widget.toObject();
            if (found.value(QLatin1String("texts")).toArray().contains(shown) && row.contains(rectOf(found)))
                return rectOf(found);
        }
        return QRect();
    };
    const QRect row = chatRow();
    ASSERT_FALSE(row.isEmpty());
    const QRect service = inRow(QStringLiteral("WTKDetailsPopUpButton"), QStringLiteral("(AIM)"));
    ASSERT_FALSE(service.isEmpty());
    EXPECT_EQ(service.x() + service.width(), row.x() + row.width());

    click({.window = main, .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Quick Edit Contact")});
    sync();
    const QRect edited = chatRow();
    const QRect popUp = inRow(QStringLiteral("WTKDetailsPopUpButton"), QStringLiteral("AIM"));
    ASSERT_FALSE(popUp.isEmpty());
    EXPECT_LE(popUp.width(), 70);
    EXPECT_EQ(popUp.height(), 16);
    EXPECT_EQ(popUp.x() + popUp.width(), edited.x() + edited.width() - 38);
    click({.window = main, .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Quick Edit Contact")});
}

// The card's dates in read mode: the birthday with the contact's age, the
// other dates in the long style of the user's dates.
TEST_F(ContactCardProgram, TheCardShowsTheBirthdayWithTheAgeAndTheOtherDatesInLongStyle)
{
    showImportedCards(QStringLiteral("grace.vcf"),
                      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Hopper;Grace;;;\r\nFN:Grace Hopper\r\n"
                      "BDAY:1906-12-09\r\nX-ABDATE;TYPE=pref:2015-06-20\r\nEND:VCARD\r\n");
    const QString grace = QStringLiteral("Grace Hopper");
    openEditedCard(grace);
    const auto shown = [&](const QString &cls) { return shownTexts(grace, cls); };
    const QDate born(1906, 12, 9);
    const QDate today = QDate::currentDate();
    const int age = today.year() - born.year() - (QDate(today.year(), born.month(), born.day()) > today ? 1 : 0);
    const QString birthday
        = WFKDateFormatter::noTimeAndShortDateFormatter()->stringFromDate(QDateTime(born, QTime(12, 0)))
        + QStringLiteral(" - %1 years old").arg(age);
    EXPECT_TRUE(shown(QStringLiteral("WTKRolloverValueButton")).contains(birthday))
        << birthday.toStdString() << " in " << shown(QStringLiteral("WTKRolloverValueButton")).join(u'|').toStdString();
    const QString anniversary
        = WFKDateFormatter::noTimeAndLongDateFormatter()->stringFromDate(QDateTime(QDate(2015, 6, 20), QTime(12, 0)));
    EXPECT_TRUE(shown(QStringLiteral("WABKValueLabel")).contains(anniversary))
        << anniversary.toStdString() << " in " << shown(QStringLiteral("WABKValueLabel")).join(u'|').toStdString();
    // The long style is the date alone: no weekday before it.
    EXPECT_FALSE(anniversary.contains(QLocale::c().dayName(6))) << anniversary.toStdString();
}

// The small calendar beside the editor's dates: it shows the selected
// date's month and year, and a day clicked in it becomes that date.
TEST_F(ContactCardProgram, TheDatesCalendarShowsTheSelectedDateAndTakesAClickedDay)
{
    const QString grace = QStringLiteral("Grace Hopper");
    showImportedCards(QStringLiteral("grace.vcf"),
                      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Hopper;Grace;;;\r\nFN:Grace Hopper\r\n"
                      "X-ABDATE;TYPE=pref:2015-06-20\r\nEND:VCARD\r\n");
    ASSERT_NO_FATAL_FAILURE(openCard(grace));
    // The Dates tab (the sixth of nine).
    ASSERT_NO_FATAL_FAILURE(chooseInBar(5, 9, grace));
    const Locator dates{.window = grace, .cls = QStringLiteral("WTKTableView")};
    ASSERT_EQ(rows(dates).size(), 1);
    ASSERT_TRUE(selectRow(0, {}, dates));
    sync();

    // Month and year above the grid, the month named as the date formatters
    // name it.
    WFKDateFormatter month;
    month.setDateFormat(QStringLiteral("MMM"));
    const QStringList labels = shownTexts(grace, QStringLiteral("QLabel"));
    const QDateTime june(QDate(2015, 6, 20), QTime(12, 0));
    EXPECT_TRUE(labels.contains(month.stringFromDate(june))) << labels.join(u'|').toStdString();
    EXPECT_TRUE(labels.contains(QStringLiteral("2015"))) << labels.join(u'|').toStdString();

    // June 2015 starts on a Monday: with weeks from Sunday the 25th is the
    // fifth cell of the fourth row (cells 21 × 18, rows 19 apart).
    click({.window = grace, .cls = QStringLiteral("WTKCalendarMatrix")}, QPoint(4 * 21 + 10, 3 * 19 + 9));
    const QString picked
        = WFKDateFormatter::noTimeAndLongDateFormatter()->stringFromDate(QDateTime(QDate(2015, 6, 25), QTime(12, 0)));
    EXPECT_TRUE(waitUntil([&] { return rows(dates).value(0).contains(picked); }))
        << picked.toStdString() << " in " << rows(dates).join(u'|').toStdString();
    closeWindow(grace);
    if (!alerts().isEmpty())
        answer(QStringLiteral("Don't Save"));
    sync();
}

// A birthday entered ahead of today (less than a year ahead) reads as 0
// years old, not -1.
TEST_F(ContactCardProgram, ABirthdayAheadOfTodayReadsZeroYearsOld)
{
    const QDate born = QDate::currentDate().addDays(100);
    showImportedCards(QStringLiteral("ahead.vcf"),
                      QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Ahead;Baby;;;\r\nFN:Baby Ahead\r\n"
                                     "BDAY:%1\r\nEND:VCARD\r\n")
                          .arg(born.toString(Qt::ISODate))
                          .toUtf8());
    const QString baby = QStringLiteral("Baby Ahead");
    openEditedCard(baby);
    const QStringList texts = shownTexts(baby, QStringLiteral("WTKRolloverValueButton"));
    const QString birthday
        = WFKDateFormatter::noTimeAndShortDateFormatter()->stringFromDate(QDateTime(born, QTime(12, 0)))
        + QStringLiteral(" - 0 years old");
    EXPECT_TRUE(texts.contains(birthday)) << birthday.toStdString() << " in " << texts.join(u'|').toStdString();
}

// The card's title is the contact's name: a name changed in the editor
// retitles the card once it is saved.
// The card shows the contact's rating outside edit mode when the template
// admits it (the first-run template admits every row), unrated or not, and
// its last update under the property's display name.
TEST_F(ContactCardProgram, TheCardShowsTheRatingAndTheLastUpdateOutsideEditMode)
{
    ASSERT_NO_FATAL_FAILURE(openCard());
    // Out of the editor the card's own rows come back.
    toggleEditing();
    EXPECT_EVENTUALLY(!widgets(ada, QStringLiteral("WABKDetailsView")).isEmpty());
    EXPECT_FALSE(widgets(ada, QStringLiteral("WTKStarSlider")).isEmpty());
    QStringList labels;
    for (const QJsonValue &label : widgets(ada, QStringLiteral("QLabel")))
        for (const QJsonValue &text : label.toObject().value(QLatin1String("texts")).toArray())
            labels << text.toString();
    EXPECT_TRUE(labels.contains(QStringLiteral("Modification Date"))) << labels.join(QLatin1Char('|')).toStdString();
}

// A template that leaves the middle name out (the Template preferences'
// "None") leaves it out of the identity strip over the card's Activities.
TEST_F(ContactCardProgram, TheActivitiesIdentityStripFollowsTheContactTemplate)
{
    showImportedCards(QStringLiteral("grace.vcf"), "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Hopper;Grace;Brewster;;\r\n"
                                                   "FN:Grace Brewster Hopper\r\nEND:VCARD\r\n");
    ASSERT_NO_FATAL_FAILURE(openPreferencePane(QStringLiteral("Template")));
    const QString preferences = QStringLiteral("Preferences");
    click({.window = preferences, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("None")});
    closeWindow(preferences);
    sync();

    const QString grace = QStringLiteral("Grace Brewster Hopper");
    ASSERT_NO_FATAL_FAILURE(openCard(grace));
    QString card;
    for (const QString &title : windowTitles())
        if (title.startsWith(grace))
            card = title;
    ASSERT_FALSE(card.isEmpty());
    toggleEditing(card);
    const auto shownMiddleNames = [&] {
        int count = 0;
        for (const QJsonValue &field : widgets(card, QStringLiteral("QLineEdit")))
            count += field.toObject().value(QLatin1String("texts")).toArray().contains(QStringLiteral("Brewster"));
        return count;
    };
    // Out of the editor, then on the Activities pane.
    EXPECT_EVENTUALLY(!widgets(card, QStringLiteral("WABKDetailsView")).isEmpty());
    ASSERT_NO_FATAL_FAILURE(chooseInBar(1, 3, card));
    EXPECT_EVENTUALLY(!widgets(card, QStringLiteral("QTreeView")).isEmpty());
    EXPECT_EQ(shownMiddleNames(), 0);
    // The names the template does not govern are there.
    bool first = false;
    for (const QJsonValue &field : widgets(card, QStringLiteral("QLineEdit")))
        first = first || field.toObject().value(QLatin1String("texts")).toArray().contains(QStringLiteral("Grace"));
    EXPECT_TRUE(first);
}

TEST_F(ContactCardProgram, TheCardIsRetitledWhenItsContactIsRenamed)
{
    ASSERT_NO_FATAL_FAILURE(openCard());
    focus({.window = ada, .name = QStringLiteral("First")});
    key(QStringLiteral("Ctrl+A"));
    type(QStringLiteral("Augusta"));
    key(QStringLiteral("Tab"));
    sync();
    const QString renamed = QStringLiteral("Augusta Lovelace");
    const auto titled = [&] {
        const QStringList titles = windowTitles();
        return std::any_of(titles.begin(), titles.end(), [&](const QString &t) { return t.startsWith(renamed); });
    };
    EXPECT_TRUE(titled()) << windowTitles().join(u'|').toStdString();
    // Saved on leaving the editor, the card keeps the new name.
    click({.window = renamed, .text = QStringLiteral("Edit Contact")});
    sync();
    EXPECT_TRUE(titled()) << windowTitles().join(u'|').toStdString();
    closeWindow(renamed);
    sync();
    EXPECT_TRUE(alerts().isEmpty()) << alerts().join(u'|').toStdString();
    EXPECT_TRUE(select(renamed, {.window = QStringLiteral("WABMainWindow")}));
}

// A related name on the card offers the contacts of that name, each with a
// picture, and opens the chosen one's card.
TEST_F(ContactCardProgram, ARelatedNameOffersTheMatchingContactsWithTheirPictures)
{
    showImportedCards(QStringLiteral("relations.vcf"),
                      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Hopper;Grace;;;\r\nFN:Grace Hopper\r\nEND:VCARD\r\n"
                      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Byron;Annabella;;;\r\nFN:Annabella Byron\r\n"
                      "item1.X-ABRELATEDNAMES:Grace Hopper\r\nitem1.X-ABLabel:_$!<Friend>!$_\r\nEND:VCARD\r\n");
    const QString annabella = QStringLiteral("Annabella Byron");
    openEditedCard(annabella);
    click({.window = annabella, .cls = QStringLiteral("WABKValueLabel"), .text = QStringLiteral("Grace Hopper")});
    const QJsonArray items = popupItems();
    ASSERT_EQ(items.size(), 1) << QJsonDocument(items).toJson().toStdString();
    const QJsonObject grace = items.first().toObject();
    EXPECT_EQ(grace.value(QLatin1String("text")).toString(), QStringLiteral("Grace Hopper"));
    EXPECT_TRUE(grace.value(QLatin1String("icon")).toBool());
    choosePopupItem(QStringLiteral("Grace Hopper"));
    sync();
    const QStringList titles = windowTitles();
    EXPECT_TRUE(std::any_of(titles.begin(), titles.end(), [](const QString &t) { return t.startsWith(QLatin1String("Grace Hopper")); }))
        << titles.join(u'|').toStdString();
}

// In the card's editor: the context menu of the selected related names
// lists, name after name, every contact each matches (one contact matched
// by two names shows twice); the other dates read as the card's long date.
TEST_F(ContactCardProgram, EachSelectedRelatedNameListsItsMatchesAndDatesReadLong)
{
    showImportedCards(QStringLiteral("relations.vcf"),
                      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Hopper;Grace;;;\r\nFN:Grace Hopper\r\nEND:VCARD\r\n"
                      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Byron;Annabella;;;\r\nFN:Annabella Byron\r\n"
                      "item1.X-ABRELATEDNAMES:Grace Hopper\r\nitem1.X-ABLabel:_$!<Friend>!$_\r\n"
                      "item2.X-ABRELATEDNAMES:Hopper\r\nitem2.X-ABLabel:_$!<Friend>!$_\r\n"
                      "X-ABDATE;TYPE=pref:2015-06-20\r\nEND:VCARD\r\n");
    const QString annabella = QStringLiteral("Annabella Byron");
    const QString grace = QStringLiteral("Grace Hopper");
    ASSERT_NO_FATAL_FAILURE(openCard(annabella));
    ASSERT_NO_FATAL_FAILURE(chooseInBar(6, 9, annabella)); // Relations
    const Locator names{.window = annabella, .cls = QStringLiteral("WABTableView")};
    ASSERT_EQ(rows(names).size(), 2) << rows(names).join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(selectRow(0, {}, names));
    key(QStringLiteral("Shift+Down"), names);
    sync();
    ASSERT_EQ(selectedRows(names), (QList<int>{0, 1}));
    const QRect row = rowRect(names, rows(names).value(1));
    rightClick(names, row.center());
    sync();
    EXPECT_EQ(selectedRows(names), (QList<int>{0, 1})) << "a right click on a selected row keeps the selection";
    EXPECT_EQ(popupTexts().count(grace), 2) << popupTexts().join(QLatin1Char('|')).toStdString();
    key(QStringLiteral("Escape"));
    sync();

    ASSERT_NO_FATAL_FAILURE(chooseInBar(5, 9, annabella)); // Dates
    const QString anniversary
        = WFKDateFormatter::noTimeAndLongDateFormatter()->stringFromDate(QDateTime(QDate(2015, 6, 20), QTime(12, 0)));
    const Locator dates{.window = annabella, .cls = QStringLiteral("WTKTableView")};
    EXPECT_TRUE(rows(dates).value(0).contains(anniversary))
        << anniversary.toStdString() << " in " << rows(dates).join(QLatin1Char('|')).toStdString();

    // A contact chosen in the menu opens in a card of its own.
    ASSERT_NO_FATAL_FAILURE(chooseInBar(6, 9, annabella));
    ASSERT_TRUE(selectRow(0, {}, names));
    rightClick(names, rowRect(names, rows(names).value(0)).center());
    sync();
    ASSERT_TRUE(popupTexts().contains(grace)) << popupTexts().join(QLatin1Char('|')).toStdString();
    choosePopupItem(grace);
    sync();
    EXPECT_TRUE(cardShown(grace)) << windowTitles().join(u'|').toStdString();
    closeWindow(annabella);
    sync();
}

// The details of a contact show its related names with the primary one
// first, then by name; two names that differ only in case keep the card's
// order.
TEST_F(ContactCardProgram, RelatedNamesShowThePrimaryFirstThenByNameEqualNamesInTheCardsOrder)
{
    showImportedCards(QStringLiteral("names.vcf"),
                      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Byron;Annabella;;;\r\nFN:Annabella Byron\r\n"
                      "item1.X-ABRELATEDNAMES:Cy Orr\r\nitem1.X-ABLabel:_$!<Friend>!$_\r\n"
                      "item2.X-ABRELATEDNAMES:ann lee\r\nitem2.X-ABLabel:_$!<Friend>!$_\r\n"
                      "item3.X-ABRELATEDNAMES:Ann Lee\r\nitem3.X-ABLabel:_$!<Friend>!$_\r\n"
                      "item4.X-ABRELATEDNAMES:Bob Ray\r\nitem4.X-ABLabel:_$!<Friend>!$_\r\nEND:VCARD\r\n");
    ASSERT_TRUE(select(QStringLiteral("Annabella Byron"), {.window = QStringLiteral("WABMainWindow")}));
    sync();
    QList<std::pair<int, QString>> shown;
    for (const QJsonValue &label : widgets(QStringLiteral("WABMainWindow"), QStringLiteral("WABKValueLabel"))) {
        const QString text = label.toObject().value(QLatin1String("texts")).toArray().at(0).toString();
        if (text.endsWith(QLatin1String(" lee"), Qt::CaseInsensitive) || text == QLatin1String("Bob Ray")
            || text == QLatin1String("Cy Orr"))
            shown.append({rectOf(label.toObject()).y(), text});
    }
    std::stable_sort(shown.begin(), shown.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList order;
    for (const auto &[y, text] : shown)
        order << text;
    // The card's first name is its primary one.
    EXPECT_EQ(order, (QStringList{"Cy Orr", "ann lee", "Ann Lee", "Bob Ray"})) << order.join(u'|').toStdString();
}

// A label of the user's own, asked for with "Custom..." in a phone's label
// pop-up and saved there, is the phone's label after a restart, and the
// phone pop-up of another contact's editor offers it.
TEST_F(ContactCardProgram, ACustomLabelSavedInTheEditorIsKeptAndOfferedAgain)
{
    const QString label = QStringLiteral("Boat phone");
    const QString sheet = QStringLiteral("Custom Label");
    ASSERT_NO_FATAL_FAILURE(openCard());
    ASSERT_NO_FATAL_FAILURE(chooseInBar(2, 9)); // Phones
    const QJsonObject popUp = openLabelPopUp(ada);
    ASSERT_EQ(popUp.value(QLatin1String("current")).toString(), QStringLiteral("work"));
    ASSERT_EQ(itemsOf(popUp).last(), QStringLiteral("Custom..."));
    key(QStringLiteral("End"));
    sync();
    ASSERT_TRUE(windowTitles().contains(sheet)) << windowTitles().join(QLatin1Char('|')).toStdString();
    type(label, {.window = sheet, .cls = QStringLiteral("QLineEdit")});
    click({.window = sheet, .text = QStringLiteral("Save this label")}, QPoint(8, 10));
    click({.window = sheet, .text = QStringLiteral("OK")});
    sync();
    EXPECT_TRUE(rows({.window = ada, .cls = QStringLiteral("WTKTableView")}).first().startsWith(label));
    // Asked for again (from the row selected again), the sheet keeps the
    // save box as it was left; Cancel leaves the label.
    click({.window = ada, .cls = QStringLiteral("WTKTableView")}, QPoint(200, 8));
    sync();
    doubleClick({.window = ada, .cls = QStringLiteral("WTKTableView")}, QPoint(40, 8));
    sync();
    const Locator labelPopUp{.window = ada, .cls = QStringLiteral("QComboBox")};
    const QStringList again = itemsOf(value(labelPopUp));
    ASSERT_FALSE(again.isEmpty());
    ASSERT_EQ(again.last(), QStringLiteral("Custom..."));
    focus(labelPopUp);
    key(QStringLiteral("End"));
    sync();
    ASSERT_TRUE(windowTitles().contains(sheet)) << windowTitles().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(value({.window = sheet, .text = QStringLiteral("Save this label")})
                    .value(QLatin1String("checked"))
                    .toBool());
    click({.window = sheet, .text = QStringLiteral("Cancel")});
    sync();
    EXPECT_TRUE(rows({.window = ada, .cls = QStringLiteral("WTKTableView")}).first().startsWith(label));
    toggleEditing();
    closeWindow(ada);
    sync();

    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    chooseModule(QStringLiteral("Contacts"));
    ASSERT_NO_FATAL_FAILURE(openCard());
    ASSERT_NO_FATAL_FAILURE(chooseInBar(2, 9));
    const QStringList phones = rows({.window = ada, .cls = QStringLiteral("WTKTableView")});
    ASSERT_FALSE(phones.isEmpty());
    EXPECT_TRUE(phones.first().startsWith(label)) << phones.first().toStdString();
    closeWindow(ada);
    sync();

    // A new contact's first phone: the saved label among the choices.
    const QString editor = QStringLiteral("WTKIconWindow");
    ASSERT_TRUE(menu(QStringLiteral("File > New > New Contact")));
    sync();
    ASSERT_NO_FATAL_FAILURE(chooseInBar(2, 9, editor));
    click({.window = editor, .text = QStringLiteral("+")});
    key(QStringLiteral("Escape"));
    sync();
    const QStringList offered = itemsOf(openLabelPopUp(editor));
    EXPECT_TRUE(offered.contains(label)) << offered.join(QLatin1Char('|')).toStdString();
    dismissWindows();
}

// A date of the card (its anniversary) reads as the program's long date
// without time, as the birthday and printed cards write dates.
TEST_F(ContactCardProgram, ADateOnTheCardReadsAsTheLongDate)
{
    const QString cleo = QStringLiteral("Cleo Vidal");
    showImportedCards(QStringLiteral("cleo.vcf"),
                      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Vidal;Cleo;;;\r\nFN:Cleo Vidal\r\n"
                      "item1.X-ABDATE:2015-06-20\r\nitem1.X-ABLabel:_$!<Anniversary>!$_\r\nEND:VCARD\r\n");
    const Locator list{.window = QStringLiteral("WABMainWindow")};
    ASSERT_TRUE(select(cleo, list));
    ASSERT_TRUE(select(cleo, list, true));
    sync();
    // The card's window, whichever order its title gives the names in.
    QString window;
    for (const QString &title : windowTitles())
        if (title.contains(QLatin1String("Cleo")) && title.contains(QLatin1String("Vidal")))
            window = title;
    ASSERT_FALSE(window.isEmpty()) << windowTitles().join(QLatin1Char('|')).toStdString();
    // The card opens ready to edit: out of the editor it shows its rows.
    click({.window = window, .text = QStringLiteral("Edit Contact")});
    sync();
    const QString expected =
        WFKDateFormatter::noTimeAndLongDateFormatter()->stringFromDate(QDateTime(QDate(2015, 6, 20), QTime(12, 0)));
    QStringList shown;
    for (const QJsonValue &label : widgets(window, QStringLiteral("WABKValueLabel")))
        shown << label.toObject().value(QLatin1String("texts")).toArray().at(0).toString();
    EXPECT_TRUE(shown.contains(expected)) << expected.toStdString() << " among " << shown.join(QLatin1Char('|')).toStdString();
    closeWindow(window);
    if (!alerts().isEmpty())
        answer(QStringLiteral("Don't Save"));
    sync();
}

// An address stored without a country opens, in the editor's address
// sheet, in the user's default country as the program knew it at start.
TEST_F(ContactCardProgram, AnAddressWithoutCountryOpensInTheDefaultCountry)
{
    QString window;
    ASSERT_NO_FATAL_FAILURE(openAddressesOfACardWithoutCountry(&window));
    doubleClick({.window = window, .cls = QStringLiteral("WTKTableView")}, QPoint(200, 8));
    sync();
    const QString sheet = QStringLiteral("Address");
    ASSERT_TRUE(windowTitles().contains(sheet)) << windowTitles().join(QLatin1Char('|')).toStdString();
    const QJsonObject country = value({.window = sheet, .cls = QStringLiteral("QComboBox")});
    EXPECT_EQ(country.value(QLatin1String("current")).toString(), QStringLiteral("Germany"));
    click({.window = sheet, .text = QStringLiteral("Cancel")});
    sync();
    dismissWindows();
}

// A new address, in the default country, is nothing until its sheet is
// validated: cancelled, the card closes without a question; validated, its
// row is selected, can be removed at once, and the card asks whether to save.
TEST_F(ContactCardProgram, ANewAddressCountsOnceItsSheetIsValidated)
{
    QString window;
    ASSERT_NO_FATAL_FAILURE(openAddressesOfACardWithoutCountry(&window));
    const Locator table{.window = window, .cls = QStringLiteral("WTKTableView")};
    const Locator remove{.window = window, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("-")};
    const QString sheet = QStringLiteral("Address");
    doubleClick(table, QPoint(200, 60)); // below the one row
    sync();
    ASSERT_TRUE(windowTitles().contains(sheet)) << windowTitles().join(QLatin1Char('|')).toStdString();
    click({.window = sheet, .text = QStringLiteral("Cancel")});
    sync();
    EXPECT_EQ(rows(table).size(), 1);
    closeWindow(window);
    sync();
    EXPECT_TRUE(alerts().isEmpty()) << "nothing was changed";
    if (!alerts().isEmpty())
        answer(QStringLiteral("Don't Save"));
    sync();

    const Locator list{.window = QStringLiteral("WABMainWindow")};
    ASSERT_TRUE(select(QStringLiteral("Cleo Vidal"), list, true));
    sync();
    ASSERT_NO_FATAL_FAILURE(chooseInBar(3, 9, window));
    doubleClick(table, QPoint(200, 60));
    sync();
    ASSERT_TRUE(windowTitles().contains(sheet)) << windowTitles().join(QLatin1Char('|')).toStdString();
    // The new address is in the default country the card's load read.
    EXPECT_EQ(text({.window = sheet, .name = QStringLiteral("Country")}), QStringLiteral("Germany"));
    focus({.window = sheet, .name = QStringLiteral("City")});
    type(QStringLiteral("Hamburg"));
    click({.window = sheet, .text = QStringLiteral("OK")});
    sync();
    ASSERT_EQ(rows(table).size(), 2);
    EXPECT_TRUE(value(remove).value(QLatin1String("enabled")).toBool()) << "the new row is selected";
    closeWindow(window);
    sync();
    EXPECT_FALSE(alerts().isEmpty()) << "the card was changed";
    if (!alerts().isEmpty())
        answer(QStringLiteral("Don't Save"));
    sync();
}

// In the address sheet the city completes from every contact's addresses:
// the list opens while typing, and Tab takes the city highlighted in it
// before moving on to the next field.
TEST_F(ContactCardProgram, TabInTheAddressSheetTakesTheHighlightedCity)
{
    showImportedCards(QStringLiteral("bea.vcf"),
                      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Roth;Bea;;;\r\nFN:Bea Roth\r\n"
                      "ADR;TYPE=HOME:;;Am Markt 2;Bernau;;16321;\r\nEND:VCARD\r\n");
    QString window;
    ASSERT_NO_FATAL_FAILURE(openAddressesOfACardWithoutCountry(&window, true));
    doubleClick({.window = window, .cls = QStringLiteral("WTKTableView")}, QPoint(200, 8));
    sync();
    const QString sheet = QStringLiteral("Address");
    ASSERT_TRUE(windowTitles().contains(sheet)) << windowTitles().join(QLatin1Char('|')).toStdString();
    const Locator city{.window = sheet, .name = QStringLiteral("City")};
    typeAndTakeSecondCompletion(city, QStringLiteral("Ber")); // Bernau, after Berlin
    EXPECT_EQ(text(city), QStringLiteral("Bernau"));
    // Germany's format is "Street\nZIP City\nCountry": the country follows the city.
    EXPECT_EQ(state().value(QLatin1String("focus")).toObject().value(QLatin1String("name")).toString(),
              QStringLiteral("Country"));
    click({.window = sheet, .text = QStringLiteral("Cancel")});
    sync();
    dismissWindows();
}

// The identity page's name fields complete from the names other contacts
// use: typing opens the list, and Tab takes the name highlighted in it
// before the focus moves on.
TEST_F(ContactCardProgram, TabInAFirstNameFieldTakesTheHighlightedName)
{
    showImportedCards(QStringLiteral("roths.vcf"),
                      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Roth;Beatrix;;;\r\nFN:Beatrix Roth\r\nEND:VCARD\r\n"
                      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Roth;Benedikt;;;\r\nFN:Benedikt Roth\r\nEND:VCARD\r\n");
    ASSERT_EQ(quit(), 0);
    setStoredDefault(QStringLiteral("Autofill"), true);
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Contacts"));
    ASSERT_NO_FATAL_FAILURE(openCard());
    const Locator first{.window = ada, .name = QStringLiteral("First")};
    typeAndTakeSecondCompletion(first, QStringLiteral("Be")); // Benedikt, after Beatrix
    const QString renamed = QStringLiteral("Benedikt Lovelace");
    ASSERT_TRUE(waitUntil([&] { return windowTitles().join(QLatin1Char('|')).contains(renamed); }))
        << windowTitles().join(QLatin1Char('|')).toStdString();
    const Locator taken{.window = renamed, .name = QStringLiteral("First")};
    EXPECT_EQ(text(taken), QStringLiteral("Benedikt"));
    EXPECT_EQ(state().value(QLatin1String("focus")).toObject().value(QLatin1String("name")).toString(),
              QStringLiteral("Middle"))
        << "Tab still moves the focus on";
    closeWindow(renamed);
    sync();
    if (!alerts().isEmpty())
        answer(QStringLiteral("Don't Save"));
    sync();
}

// The identity page: typing a first name retitles the card and its name
// line as the user types; an organization typed and cleared again reads
// "No Organization"; the new name is saved with the card.
TEST_F(ContactCardProgram, TheIdentityPageRetitlesTheCardWhileTyping)
{
    ASSERT_NO_FATAL_FAILURE(openCard());
    const Locator first{.window = ada, .name = QStringLiteral("First")};
    focus(first);
    key(QStringLiteral("Ctrl+A"));
    type(QStringLiteral("Augusta"));
    const QString renamed = QStringLiteral("Augusta Lovelace");
    ASSERT_TRUE(waitUntil([&] { return windowTitles().join(QLatin1Char('|')).contains(renamed); }))
        << windowTitles().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(labelTexts(renamed).contains(renamed)) << labelTexts(renamed).join(QLatin1Char('|')).toStdString();

    const Locator organization{.window = renamed, .name = QStringLiteral("Organization")};
    focus(organization);
    type(QStringLiteral("X"));
    key(QStringLiteral("Backspace"));
    EXPECT_TRUE(labelTexts(renamed).contains(QStringLiteral("No Organization")))
        << labelTexts(renamed).join(QLatin1Char('|')).toStdString();

    ASSERT_NO_FATAL_FAILURE(closeAndSave(renamed));
    const Locator list{.window = QStringLiteral("WABMainWindow")};
    EXPECT_TRUE(waitUntil([&] { return rows(list).join(QLatin1Char('|')).contains(QLatin1String("Augusta")); }))
        << rows(list).join(QLatin1Char('|')).toStdString();
}

// The prefix field completes what is typed from the prefixes offered; a
// Backspace takes the completion back, and the prefix typed is the one saved.
TEST_F(ContactCardProgram, APrefixCompletionTakenBackWithBackspaceStaysBack)
{
    ASSERT_NO_FATAL_FAILURE(openCard());
    const Locator prefix{.window = ada, .name = QStringLiteral("Title")};
    focus(prefix);
    type(QStringLiteral("Mis"));
    EXPECT_EQ(text(prefix), QStringLiteral("Miss"));
    key(QStringLiteral("Backspace"));
    EXPECT_EQ(text(prefix), QStringLiteral("Mis"));
    key(QStringLiteral("Backspace"));
    EXPECT_EQ(text(prefix), QStringLiteral("Mi"));
    type(QStringLiteral("ste"));
    EXPECT_EQ(text(prefix), QStringLiteral("Mister"));
    key(QStringLiteral("Backspace"));
    ASSERT_NO_FATAL_FAILURE(closeAndSave(ada));

    ASSERT_NO_FATAL_FAILURE(openCard());
    EXPECT_EQ(text(prefix), QStringLiteral("Miste"));
    closeWindow(ada);
    sync();
}

// The note page (the ninth button): the time-stamp button offers the date
// alone in two styles and with the time in three; the one chosen goes into
// the note at the cursor with a space after it, and the note is saved with
// the card.
TEST_F(ContactCardProgram, ATimeStampChosenOnTheNotePageIsSavedInTheNote)
{
    const Locator note{.window = ada, .name = QStringLiteral("noteTextView")};
    ASSERT_NO_FATAL_FAILURE(openCard());
    ASSERT_NO_FATAL_FAILURE(chooseInBar(8, 9));
    focus(note);
    type(QStringLiteral("Met at the fair "));
    click({.window = ada, .name = QStringLiteral("stampPopupButton")});
    sync();
    const QJsonArray items = popupItems();
    ASSERT_EQ(items.size(), 5) << QJsonDocument(items).toJson().toStdString();
    const QString stamp = items.at(1).toObject().value(QLatin1String("text")).toString();
    ASSERT_FALSE(stamp.isEmpty());
    choosePopupItem(stamp);
    sync();
    type(QStringLiteral("again"));
    const QString expected = QStringLiteral("Met at the fair ") + stamp + QStringLiteral(" again");
    EXPECT_EQ(text(note), expected);
    ASSERT_NO_FATAL_FAILURE(closeAndSave(ada));

    ASSERT_NO_FATAL_FAILURE(openCard());
    ASSERT_NO_FATAL_FAILURE(chooseInBar(8, 9));
    EXPECT_EQ(text(note), expected);
    closeWindow(ada);
    sync();
}

// The addresses page shows each address on one line, its format's lines
// joined by spaces; in the address sheet Tab from the last field of the
// country's layout goes back to its first field.
TEST_F(ContactCardProgram, AddressRowsReadOnOneLineAndTheSheetLoopsItsFields)
{
    QString window;
    ASSERT_NO_FATAL_FAILURE(openAddressesOfACardWithoutCountry(&window));
    const Locator table{.window = window, .cls = QStringLiteral("WTKTableView")};
    const QStringList shown = rows(table);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().contains(QLatin1String("Hauptstrasse 1 10115 Berlin"))) << shown.first().toStdString();
    EXPECT_FALSE(shown.first().contains(QLatin1Char(','))) << shown.first().toStdString();

    doubleClick(table, QPoint(200, 8));
    sync();
    const QString sheet = QStringLiteral("Address");
    ASSERT_TRUE(windowTitles().contains(sheet)) << windowTitles().join(QLatin1Char('|')).toStdString();
    const auto focusName = [this] {
        return state().value(QLatin1String("focus")).toObject().value(QLatin1String("name")).toString();
    };
    // Germany's format is "Street\nZIP City\nCountry": the loop ends at the country.
    focus({.window = sheet, .name = QStringLiteral("Country")});
    ASSERT_EQ(focusName(), QStringLiteral("Country"));
    key(QStringLiteral("Tab"));
    EXPECT_EQ(focusName(), QStringLiteral("Street"));
    key(QStringLiteral("Tab"));
    EXPECT_EQ(focusName(), QStringLiteral("ZIP"));
    click({.window = sheet, .text = QStringLiteral("Cancel")});
    sync();
    dismissWindows();
}

// A contact's custom fields beside the main list: the primary field on top,
// the others by name; a click on a field's text shows it in large type (the
// action unset), and its menu copies it as plain text.
TEST_F(ContactCardProgram, CustomFieldsShowThePrimaryFirstAndAClickShowsTheTextLarge)
{
    platform::ABMutableMultiValue fields;
    fields.addValue(QStringLiteral("bee"), QStringLiteral("b"));
    fields.addValue(QStringLiteral("ant"), QStringLiteral("A"));
    const QString primary = fields.addValue(QStringLiteral("cat"), QStringLiteral("c"));
    fields.setPrimaryIdentifier(primary);
    ASSERT_NO_FATAL_FAILURE(showCustomFields(fields));
    const QString main = QStringLiteral("WABMainWindow");
    const auto shownTop = [&] {
        const QStringList fieldTexts{QStringLiteral("bee"), QStringLiteral("ant"), QStringLiteral("cat")};
        QStringList texts = textsFromTop(main, QStringLiteral("WABKValueLabel"));
        texts.removeIf([&](const QString &text) { return !fieldTexts.contains(text); });
        return texts;
    };
    EXPECT_EVENTUALLY_EQ(shownTop(), (QStringList{QStringLiteral("cat"), QStringLiteral("ant"), QStringLiteral("bee")}));

    const auto bigTypeShows = [this](const QString &text) {
        for (const QJsonValue &window : windows())
            if (window.toObject().value(QLatin1String("class")).toString() == QLatin1String("WTKBigStringStatusWindow")
                && window.toObject().value(QLatin1String("texts")).toArray().contains(text))
                return true;
        return false;
    };
    click({.window = main, .cls = QStringLiteral("WABKValueLabel"), .text = QStringLiteral("ant")});
    EXPECT_EVENTUALLY(bigTypeShows(QStringLiteral("ant"))) << windows().size();
    click({.window = QStringLiteral("WTKBigStringStatusWindow"), .cls = QStringLiteral("WTKBigStringStatusWindow")});
    sync();

    rightClick({.window = main, .cls = QStringLiteral("WABKValueLabel"), .text = QStringLiteral("bee")});
    sync();
    QStringList items;
    for (const QJsonValue &item : popupItems())
        items << item.toObject().value(QLatin1String("text")).toString();
    EXPECT_EQ(items, (QStringList{QStringLiteral("Large Type"), QStringLiteral("Copy Value into Clipboard")}));
    choosePopupItem(QStringLiteral("Copy Value into Clipboard"));
    EXPECT_EVENTUALLY(state().value(QLatin1String("clipboardText")).toString().contains(QLatin1String("bee")))
        << state().value(QLatin1String("clipboardText")).toString().toStdString();
    dismissWindows();
}

// In edit mode a field's name pop-up offers the two default names, then
// the names in use in the order the section reads them (descending, the
// primary's last), whatever order the card stores them in.
TEST_F(ContactCardProgram, AFieldsNameMenuListsTheNamesInUseInTheSectionsOrder)
{
    platform::ABMutableMultiValue fields;
    fields.setPrimaryIdentifier(fields.addValue(QStringLiteral("cat"), QStringLiteral("c")));
    fields.addValue(QStringLiteral("ant"), QStringLiteral("A"));
    fields.addValue(QStringLiteral("bee"), QStringLiteral("b"));
    ASSERT_NO_FATAL_FAILURE(showCustomFields(fields));
    const QString main = QStringLiteral("WABMainWindow");
    EXPECT_EVENTUALLY(shownTexts(main, QStringLiteral("WABKValueLabel")).contains(QStringLiteral("ant")));
    click({.window = main, .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Quick Edit Contact")});
    sync();
    // The short title sits at the pop-up's right end.
    const QStringList items =
        itemsOffered({.window = main, .name = QStringLiteral("entryLabelPopUp"), .text = QStringLiteral("A")},
                     QPoint(84, 8));
    EXPECT_EQ(items, (QStringList{QStringLiteral("pet"), QStringLiteral("zodiac sign"), QStringLiteral("b"),
                                  QStringLiteral("A"), QStringLiteral("c"), QStringLiteral("Custom...")}));
    dismissWindows();
}

// The card's editor lists the custom fields in the order of the details
// beside the list, fields of the same name included; a field whose text is
// still being typed when the edit ends is saved with that text.
TEST_F(ContactCardProgram, CustomFieldsEditInTheDetailsOrderAndKeepTheTextBeingTyped)
{
    const QStringList texts{QStringLiteral("Rex"), QStringLiteral("Tom"), QStringLiteral("Kit"),
                            QStringLiteral("Leo"), QStringLiteral("ant"), QStringLiteral("Fido")};
    platform::ABMutableMultiValue fields;
    for (const QString &pet : {QStringLiteral("Rex"), QStringLiteral("Tom"), QStringLiteral("Kit")})
        fields.addValue(pet, QStringLiteral("pet"));
    fields.addValue(QStringLiteral("ant"), QStringLiteral("Insect"));
    fields.setPrimaryIdentifier(fields.addValue(QStringLiteral("Leo"), QStringLiteral("zodiac sign")));
    const QString bo = QStringLiteral("Bo Fields");
    ASSERT_NO_FATAL_FAILURE(showCustomFields(fields));
    const auto fieldsIn = [&](const QStringList &shown) {
        QStringList found;
        for (const QString &text : shown)
            for (const QString &field : texts)
                if (text.contains(field))
                    found << field;
        return found;
    };
    const auto inDetails = [&] { return fieldsIn(textsFromTop(QStringLiteral("WABMainWindow"), QStringLiteral("WABKValueLabel"))); };
    EXPECT_EVENTUALLY_EQ(inDetails().size(), 5);
    const QStringList details = inDetails();
    ASSERT_EQ(details.value(0), QStringLiteral("Leo"));
    EXPECT_EQ(details.value(1), QStringLiteral("ant"));

    ASSERT_NO_FATAL_FAILURE(openCard(bo));
    // The custom fields (the eighth of nine).
    ASSERT_NO_FATAL_FAILURE(chooseInBar(7, 9, bo));
    const Locator table{.window = bo, .cls = QStringLiteral("WTKTableView")};
    EXPECT_EQ(fieldsIn(rows(table)), details);

    // A new field, its text typed and the edit ended before Return.
    click({.window = bo, .text = QStringLiteral("Add a Custom Value")});
    sync();
    type(QStringLiteral("Fido"));
    toggleEditing(bo);
    EXPECT_EVENTUALLY(fieldsIn(shownTexts(bo, QStringLiteral("WABKValueLabel"))).contains(QStringLiteral("Fido")))
        << shownTexts(bo, QStringLiteral("WABKValueLabel")).join(u'|').toStdString();
    closeWindow(bo);
    sync();
}

// In the card's custom fields, Tab ends the text being typed and goes on
// in the next field's text, from the last field round to the first;
// Shift-Tab goes back round to the last; Return keeps the text and leaves
// the table focused with no text being edited.
TEST_F(ContactCardProgram, TabShiftTabAndReturnWalkAndEndTheCustomFieldTexts)
{
    platform::ABMutableMultiValue fields;
    fields.addValue(QStringLiteral("Rex"), QStringLiteral("pet"));
    fields.addValue(QStringLiteral("ant"), QStringLiteral("Insect"));
    fields.setPrimaryIdentifier(fields.addValue(QStringLiteral("Leo"), QStringLiteral("zodiac sign")));
    const QString bo = QStringLiteral("Bo Fields");
    ASSERT_NO_FATAL_FAILURE(showCustomFields(fields));
    ASSERT_NO_FATAL_FAILURE(openCard(bo));
    ASSERT_NO_FATAL_FAILURE(chooseInBar(7, 9, bo));
    const Locator table{.window = bo, .cls = QStringLiteral("WTKTableView")};
    const QStringList shown = rows(table);
    ASSERT_EQ(shown.size(), 3) << shown.join(u'|').toStdString();
    // The primary field first, then the others by name.
    ASSERT_TRUE(shown.at(0).contains(QLatin1String("Leo")) && shown.at(2).contains(QLatin1String("Rex")))
        << shown.join(u'|').toStdString();
    const auto focused = [this] { return state().value(QLatin1String("focus")).toObject(); };
    const auto focusedText = [&] { return focused().value(QLatin1String("texts")).toArray().first().toString(); };
    // A field's text being typed in: the table's line editor has the focus.
    const auto typingAText = [&] { return focused().value(QLatin1String("class")).toString().endsWith(QLatin1String("LineEdit")); };

    const QRect last = rowRect(table, shown.at(2));
    ASSERT_TRUE(last.isValid());
    doubleClick(table, QPoint(200, last.center().y()));
    sync();
    ASSERT_TRUE(typingAText()) << focused().value(QLatin1String("class")).toString().toStdString();
    key(QStringLiteral("Ctrl+A"));
    type(QStringLiteral("Max"));
    key(QStringLiteral("Tab"));
    sync();
    EXPECT_TRUE(typingAText());
    EXPECT_EQ(focusedText(), QStringLiteral("Leo")) << "Tab after the last field goes on in the first";
    EXPECT_TRUE(rows(table).at(2).contains(QLatin1String("Max"))) << rows(table).join(u'|').toStdString();

    key(QStringLiteral("Shift+Tab"));
    sync();
    EXPECT_EQ(focusedText(), QStringLiteral("Max")) << "Shift-Tab in the first field goes back to the last";
    key(QStringLiteral("Ctrl+A"));
    type(QStringLiteral("Rocky"));
    key(QStringLiteral("Return"));
    sync();
    EXPECT_EQ(focused().value(QLatin1String("class")).toString(), QStringLiteral("WTKTableView"));
    EXPECT_TRUE(rows(table).at(2).contains(QLatin1String("Rocky"))) << rows(table).join(u'|').toStdString();

    toggleEditing(bo);
    EXPECT_EVENTUALLY(shownTexts(bo, QStringLiteral("WABKValueLabel")).contains(QStringLiteral("Rocky")))
        << shownTexts(bo, QStringLiteral("WABKValueLabel")).join(u'|').toStdString();
    closeWindow(bo);
    sync();
}

// A web page's menu copies the address as the card holds it, not the
// address a click would open.
TEST_F(ContactCardProgram, AWebPageIsCopiedAsTyped)
{
    const QString bo = QStringLiteral("Bo Pages");
    ASSERT_NO_FATAL_FAILURE(showInDetails(QStringLiteral("pages.vcf"),
                                          "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Pages;Bo;;;\r\nFN:Bo Pages\r\n"
                                          "URL;TYPE=HOME:www.bo.example/plan\r\nEND:VCARD\r\n",
                                          bo));
    const QString main = QStringLiteral("WABMainWindow");
    rightClick({.window = main, .cls = QStringLiteral("WABKValueLabel"), .text = QStringLiteral("www.bo.example/plan")});
    sync();
    choosePopupItem(QStringLiteral("Copy URL into Clipboard"));
    const auto copied = [this] { return state().value(QLatin1String("clipboardText")).toString(); };
    EXPECT_EVENTUALLY(copied().contains(QLatin1String("www.bo.example/plan"))) << copied().toStdString();
    EXPECT_FALSE(copied().contains(QLatin1String("http://"))) << copied().toStdString();
    dismissWindows();
}


// A number typed into a new phone row and not yet ended with Return is the
// number the card saves when its editing ends with the edit button.
TEST_F(ContactCardProgram, ANumberStillBeingTypedWhenEditingEndsIsSaved)
{
    const Locator list{.window = ada, .cls = QStringLiteral("WTKTableView")};
    ASSERT_NO_FATAL_FAILURE(openCard());
    ASSERT_NO_FATAL_FAILURE(chooseInBar(2, 9)); // Phones
    click({.window = ada, .text = QStringLiteral("+")});
    sync();
    type(QStringLiteral("555-1234"));
    toggleEditing();
    closeWindow(ada);
    sync();
    EXPECT_TRUE(alerts().isEmpty()) << alerts().join(QLatin1Char('|')).toStdString();

    ASSERT_NO_FATAL_FAILURE(openCard());
    ASSERT_NO_FATAL_FAILURE(chooseInBar(2, 9));
    const QStringList phones = rows(list);
    ASSERT_EQ(phones.size(), 2) << phones.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(phones.at(1).contains(QStringLiteral("555-1234"))) << phones.at(1).toStdString();
    closeWindow(ada);
    sync();
}

// The contact list of an enterprise group has a "Role in Enterprise" column
// whose cell opens the group's role menu: "None", the roles by title, then
// "Custom...". A role typed through "Custom..." is the member's in the group
// (her card shows it) and is offered in the menu from then on. The whole
// book's list has no such column.
TEST_F(ContactCardProgram, TheRoleColumnsMenuTakesAndOffersACustomRole)
{
    ASSERT_NO_FATAL_FAILURE(openCardOnANewGroupsMember());
    closeWindow(ada);
    answer(QStringLiteral("Save"));
    sync();
    ASSERT_EQ(quit(), 0);
    setStoredDefault(QStringLiteral("WABGroupViewFilter"), 2);
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Contacts"));
    const Locator outline{.cls = QStringLiteral("WABGroupOutlineView")};
    const Locator list{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABContactTableView")};
    const QString title = QStringLiteral("Role in Enterprise");
    const auto titles = [&] {
        QStringList shown;
        for (const TableColumn &column : tableColumns(list))
            shown << column.title;
        return shown;
    };
    ASSERT_TRUE(select(QStringLiteral("Acme Corp"), outline));
    sync();
    ASSERT_TRUE(waitUntil([&] { return rows(list).size() == 1; })) << rows(list).join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(titles().contains(title)) << titles().join(QLatin1Char('|')).toStdString();
    // A click on Ada's role cell opens the menu on it, her role marked.
    QStringList marked;
    const auto openRoleMenu = [&]() -> QStringList {
        QPoint at(-1, -1);
        for (const TableColumn &column : tableColumns(list))
            if (column.title == title)
                at.setX(column.left + column.width / 2);
        const QRect row = rowRect(list, rows(list).value(0));
        at.setY(row.center().y());
        EXPECT_GE(at.x(), 0);
        EXPECT_TRUE(row.isValid());
        click(list, at);
        sync();
        QStringList items;
        marked.clear();
        for (const QJsonValue &item : popupItems()) {
            const QJsonObject entry = item.toObject();
            items << entry.value(QLatin1String("text")).toString();
            if (entry.value(QLatin1String("checked")).toBool())
                marked << items.last();
        }
        return items;
    };
    QStringList items = openRoleMenu();
    ASSERT_FALSE(items.isEmpty());
    EXPECT_EQ(items.first(), QStringLiteral("None"));
    EXPECT_EQ(marked, QStringList{QStringLiteral("None")}) << "a member without a role";
    EXPECT_EQ(items.last(), QStringLiteral("Custom..."));
    EXPECT_TRUE(items.contains(QStringLiteral("Sales")));
    EXPECT_LT(items.indexOf(QStringLiteral("Engineering")), items.indexOf(QStringLiteral("Sales"))) << "by title";
    // "Custom..." (the click chose Ada's row): the role typed is hers and
    // joins the menu.
    choosePopupItem(QStringLiteral("Custom..."));
    sync();
    ASSERT_TRUE(waitUntil([&] { return windowTitles().contains(title); })) << windowTitles().join(QLatin1Char('|')).toStdString();
    type(QStringLiteral("Harbour pilot"), {.window = title, .cls = QStringLiteral("QLineEdit")});
    click({.window = title, .text = QStringLiteral("OK")});
    sync();
    EXPECT_FALSE(windowTitles().contains(title));
    items = openRoleMenu();
    EXPECT_TRUE(items.contains(QStringLiteral("Harbour pilot"))) << items.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(marked, QStringList{QStringLiteral("Harbour pilot")});
    key(QStringLiteral("Escape"));
    sync();
    ASSERT_NO_FATAL_FAILURE(openCard());
    ASSERT_NO_FATAL_FAILURE(chooseInBar(6, 9));
    EXPECT_EQ(value(rolePopUp()).value(QLatin1String("current")).toString(), QStringLiteral("Harbour pilot"));
    closeWindow(ada);
    if (!alerts().isEmpty())
        answer(QStringLiteral("Don't Save"));
    sync();

    // The whole book is no enterprise group: no role column.
    ASSERT_TRUE(select(QStringLiteral("All contacts"), outline)) << rows(outline).join(QLatin1Char('|')).toStdString();
    sync();
    EXPECT_FALSE(titles().contains(title)) << titles().join(QLatin1Char('|')).toStdString();
}


// A name typed after "Add a name" takes the place of the new row's
// placeholder, which starts selected; the Edit menu's list commands take
// nothing from the related names (their table has no copy or delete of
// its own: a selected name is removed by the Delete key or the button).
TEST_F(ContactCardProgram, ATypedRelatedNameReplacesThePlaceholderAndTheEditMenuLeavesThemAlone)
{
    ASSERT_NO_FATAL_FAILURE(addRelatedNameToAdasCard());
    const Locator names = relatedNames;
    type(QStringLiteral("Alan Turing"));
    key(QStringLiteral("Return"));
    sync();
    ASSERT_EQ(rows(names).size(), 1);
    EXPECT_EQ(rows(names).first().trimmed(), QStringLiteral("Alan Turing"));
    ASSERT_TRUE(selectRow(0, {}, names));
    focus(names);
    for (const char *command : {"Edit > Copy", "Edit > Cut", "Edit > Paste", "Edit > Delete"})
        EXPECT_FALSE(menuEnabled(QString::fromLatin1(command))) << command;
    EXPECT_TRUE(menuEnabled(QStringLiteral("Edit > Select All")));
    EXPECT_TRUE(value({.window = ada, .text = QStringLiteral("Remove a name")}).value(QLatin1String("enabled")).toBool());
    closeWindow(ada);
    answer(QStringLiteral("Don't Save"));
    sync();
    EXPECT_FALSE(cardShown());
}
} // namespace
} // namespace programtest
