// A communication's card window in the assembled program, as a person logs a
// call: the new call typed in its edition view, a close that asks before
// losing the edits (Cancel keeps the window in edition, Save stores it), the
// stored call opened again read-only with what was typed, edited once more
// without losing its comment or its length, and a task and an event made from
// it through the card's action menu, each linked to the call.

#include "ProgramFixture.h"

#include "WABNamedPictures.h"
#include "WFKDateFormatter.h"
#include "WTKButtonCellBase.h"

#include "platform/testmain/GalleryHelper.h"

#include <QCryptographicHash>
#include <QIcon>
#include <QJsonDocument>
#include <QPixmap>
#include <QTemporaryDir>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QRegularExpression>
#include <QtMath>
#include <QJsonDocument>

#include <algorithm>

namespace programtest {
namespace {

const QString kCard = QStringLiteral("WTKIconWindow");

class CommunicationCardJourney : public StartedProgramFixture
{
protected:
    // What the store holds of its calls: subject, number, length in seconds, comment.
    QList<QVariantList> storedCalls() const
    {
        return storeRows(Store::Communications,
                         QStringLiteral("SELECT a_subject, a_phoneNumber, a_duration, a_comment FROM t_CoreRecord "
                                        "WHERE ent = ? ORDER BY pk"),
                         {QStringLiteral("Call")});
    }

    // The texts the card window shows, joined.
    QString shownTexts()
    {
        QStringList texts;
        for (const QJsonValue &widget : widgets(kCard))
            for (const QJsonValue &text : widget.toObject().value(QLatin1String("texts")).toArray())
                texts << text.toString();
        return texts.join(u'|');
    }

    QString kindLabel()
    {
        for (const QJsonValue &widget : widgets(kCard, QStringLiteral("QLabel"))) {
            const QJsonObject label = widget.toObject();
            const QJsonArray r = label.value(QLatin1String("rect")).toArray();
            // The label at the bottom left of the window's bottom bar.
            if (r.at(0).toInt() == 5 && r.at(2).toInt() == 290)
                return label.value(QLatin1String("texts")).toArray().at(0).toString();
        }
        return {};
    }

    // A new record of the Communications module by its File > New command,
    // its subject typed, then one of its edition's tabs shown.
    void newRecordOnTab(const QString &command, const QString &subject, const QString &tab)
    {
        chooseModule(QStringLiteral("Communications"));
        ASSERT_TRUE(menu(command));
        sync();
        // The subject has the keyboard first.
        type(subject);
        chooseTab(tab, kCard);
        sync();
    }

    // The digest the driver gives of a row's picture ("itemPictureDigests")
    // for the program's named picture of that name.
    static QString namedPictureDigest(const QString &name)
    {
        const QImage image = QIcon(QPixmap::fromImage(WABNamedPictures::image(name))).pixmap(16, 16).toImage();
        return QString::fromLatin1(
            QCryptographicHash::hash(QByteArrayView(image.constBits(), image.sizeInBytes()), QCryptographicHash::Md5)
                .toHex());
    }

    // The digest of the card window's title-bar picture.
    QString cardIconDigest()
    {
        for (const QJsonValue &window : windows())
            if (window.toObject().value(QLatin1String("class")).toString() == kCard)
                return window.toObject().value(QLatin1String("iconDigest")).toString();
        return {};
    }

    // Each row of a list of the card with the digest of its picture, by the
    // row's text.
    QHash<QString, QString> rowPictures(const Locator &list)
    {
        const QStringList shown = rows(list);
        const QJsonArray digests = value(list).value(QLatin1String("itemPictureDigests")).toArray();
        QHash<QString, QString> pictures;
        for (int row = 0; row < shown.size(); ++row)
            pictures.insert(shown.at(row), digests.at(row).toString());
        return pictures;
    }

    // The stored communication of that subject opened in its card window
    // from the Communications module's list.
    void openCommunication(const QString &subject)
    {
        chooseModule(QStringLiteral("Communications"));
        const Locator results{.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("WABComCenterResultTable")};
        const QStringList listed = rows(results);
        const auto row = std::find_if(listed.begin(), listed.end(), [&](const QString &r) { return r.contains(subject); });
        ASSERT_NE(row, listed.end()) << listed.join(u'|').toStdString();
        ASSERT_TRUE(selectRow(int(row - listed.begin()), {}, results));
        ASSERT_TRUE(rightClickRow(int(row - listed.begin()), results));
        choosePopupItem(QStringLiteral("Open in Separate Window"));
        sync();
    }

    // The stored communication of that subject opened in its card window
    // and put in edition on one of its edition's tabs.
    void editCommunicationOnTab(const QString &subject, const QString &tab)
    {
        ASSERT_NO_FATAL_FAILURE(openCommunication(subject));
        click({.window = kCard, .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Edit Communication")});
        sync();
        chooseTab(tab, kCard);
        sync();
    }

    // The Maildir's messages taken into the log, the one of that subject
    // stored and listed by the Communications module; answers its row.
    QString listTakenInMessage(const QString &subject)
    {
        const QStringList listed = observeMaildir();
        EXPECT_FALSE(listed.isEmpty());
        EXPECT_TRUE(eventually([&] { return storesHold(subject); }))
            << listed.join(u'|').toStdString() << programOutput().toStdString();
        dismissWindows();
        chooseModule(QStringLiteral("Communications"));
        const Locator results{.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("WABComCenterResultTable")};
        QString row;
        EXPECT_TRUE(eventually([&] {
            for (const QString &shown : rows(results))
                if (shown.contains(subject))
                    row = shown;
            return !row.isEmpty();
        })) << rows(results).join(u'|').toStdString();
        return row;
    }

    // The Maildir's message of that subject taken into the log and opened
    // in its card window.
    void openTakenInMessage(const QString &subject)
    {
        ASSERT_FALSE(listTakenInMessage(subject).isEmpty());
        openCommunication(subject);
    }

    // An item of the card's action menu (the cog at the bottom right).
    void chooseAction(const QString &item)
    {
        click({.window = kCard, .cls = QStringLiteral("WTKPopUpButton"), .text = QStringLiteral("Actions")});
        sync();
        choosePopupItem(item);
        sync();
    }

    // Window > Data Picker on its communications page, listing one kind.
    void showPickerCommunications(const QString &kind)
    {
        ASSERT_TRUE(menu(QStringLiteral("Window > Data Picker")));
        sync();
        showDataPickerPage(QStringLiteral("Data Picker - Communications"));
        sync();
        const Locator kinds{.window = QStringLiteral("Data Picker"), .cls = QStringLiteral("QComboBox")};
        focus(kinds);
        type(kind, kinds);
        sync();
    }

    // A new call in edition; answers its page strip's frame (x, y, width, height).
    QJsonArray newCallWithPageStrip()
    {
        chooseModule(QStringLiteral("Communications"));
        EXPECT_TRUE(menu(QStringLiteral("File > New > New Phone Call")));
        sync();
        const QJsonArray strips = widgets(kCard, QStringLiteral("WTKTRNavigationBar"));
        EXPECT_EQ(strips.size(), 1);
        return strips.isEmpty() ? QJsonArray() : strips.first().toObject().value(QLatin1String("rect")).toArray();
    }

    // Delete in a list of the card being edited: with no row selected it
    // removes nothing and leaves the card (titled title) unedited; with the
    // first row selected that row goes and the card is edited.
    void deleteNeedsASelection(const Locator &list, const QString &title)
    {
        const auto edited = [&] { return windowTitles().contains(title + QStringLiteral("[*]")); };
        const qsizetype before = rows(list).size();
        ASSERT_FALSE(edited()) << windowTitles().join(u'|').toStdString();
        focus(list);
        key(QStringLiteral("Delete"), list);
        sync();
        EXPECT_EQ(rows(list).size(), before);
        EXPECT_FALSE(edited()) << windowTitles().join(u'|').toStdString();
        ASSERT_TRUE(selectRow(0, {}, list));
        key(QStringLiteral("Delete"), list);
        sync();
        EXPECT_EQ(rows(list).size(), before - 1);
        EXPECT_TRUE(edited()) << windowTitles().join(u'|').toStdString();
    }

    // Clicks the strip at eighths/8 of its width (four buttons: 1, 3, 5, 7).
    void clickPageStrip(const QJsonArray &rect, int eighths)
    {
        click({.window = kCard, .name = QStringLiteral("comTRNavigBarEditionView")},
              QPoint(rect.at(2).toInt() * eighths / 8, rect.at(3).toInt() / 2));
        sync();
    }
};

TEST_F(CommunicationCardJourney, ACallIsLoggedReopenedEditedAndGivesATaskAndAnEvent)
{
    chooseModule(QStringLiteral("Communications"));
    ASSERT_TRUE(menu(QStringLiteral("File > New > New Phone Call")));
    sync();
    EXPECT_EQ(kindLabel(), QStringLiteral("New Call"));
    // The kind is written in the 11-point system font.
    EXPECT_EQ(value({.window = kCard, .cls = QStringLiteral("QLabel"), .text = QStringLiteral("New Call")})
                  .value(QLatin1String("fontPixels"))
                  .toInt(),
              QFontInfo(WTKButtonCellBase::systemFont(11)).pixelSize());
    // The title bar shows the program's picture of a call, as its menu item does.
    EXPECT_EQ(cardIconDigest(), namedPictureDigest(QStringLiteral("ComCenterPhone")));
    // The subject has the keyboard first.
    type(QStringLiteral("Budget call"));
    click({.window = kCard, .cls = QStringLiteral("WTKCompleteTextField"), .label = QStringLiteral("Phone Number")});
    type(QStringLiteral("0612345678"));
    // One hour long: the hours of the Duration field (the toolkit's time
    // control) stepped up once with the arrow key.
    const Locator duration{.window = kCard, .cls = QStringLiteral("WTKTimeDigitTextField"), .label = QStringLiteral("Duration")};
    click(duration);
    key(QStringLiteral("Up"));
    chooseTab(QStringLiteral("Comments"), kCard);
    type(QStringLiteral("Call back on Friday"));
    sync();
    // The form on its Comments page, for the gallery.
    screenshot(galleryDirectory() + QStringLiteral("/program/call-edition-comments.png"), kCard);

    // Closing asks; Cancel keeps the window and its edition.
    closeWindow(kCard);
    sync();
    ASSERT_EQ(alerts().size(), 1) << windowTitles().join(u'|').toStdString();
    EXPECT_TRUE(alerts().first().contains(QLatin1String("Do you want to save the changes"))) << alerts().first().toStdString();
    answer(QStringLiteral("Cancel"));
    sync();
    ASSERT_TRUE(windowTitles().contains(QStringLiteral("Budget call[*]"))) << windowTitles().join(u'|').toStdString();
    EXPECT_EQ(kindLabel(), QStringLiteral("New Call"));
    EXPECT_TRUE(storedCalls().isEmpty());

    // Save stores the call once, with everything typed.
    closeWindow(kCard);
    sync();
    answer(QStringLiteral("Save"));
    sync();
    EXPECT_FALSE(windowTitles().join(u'|').contains(QLatin1String("Budget call"))) << windowTitles().join(u'|').toStdString();
    const QVariantList typed{QStringLiteral("Budget call"), QStringLiteral("0612345678"), 3600, QStringLiteral("Call back on Friday")};
    ASSERT_EQ(storedCalls().size(), 1);
    EXPECT_EQ(storedCalls().first(), typed);

    // Opened again: read-only, showing what was stored.
    const Locator results{.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("WABComCenterResultTable")};
    const QStringList listed = rows(results);
    const auto row = std::find_if(listed.begin(), listed.end(), [](const QString &r) { return r.contains(QLatin1String("Budget call")); });
    ASSERT_NE(row, listed.end()) << listed.join(u'|').toStdString();
    ASSERT_TRUE(selectRow(int(row - listed.begin()), {}, results));
    ASSERT_TRUE(rightClickRow(int(row - listed.begin()), results));
    choosePopupItem(QStringLiteral("Open in Separate Window"));
    sync();
    ASSERT_TRUE(windowTitles().contains(QStringLiteral("Budget call"))) << windowTitles().join(u'|').toStdString();
    EXPECT_EQ(kindLabel(), QStringLiteral("Call"));
    // Shown only: no field of the card has the keyboard, the window does.
    EXPECT_EQ(state().value(QLatin1String("focus")).toObject().value(QLatin1String("class")).toString(), kCard);
    const QString shown = shownTexts();
    for (const char *expected : {"0612345678", "Call back on Friday", "Duration"})
        EXPECT_TRUE(shown.contains(QLatin1String(expected))) << expected << " in " << shown.toStdString();

    // A second edition that changes the subject only keeps the comment and
    // the length, and stores no second call.
    click({.window = kCard, .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Edit Communication")});
    sync();
    EXPECT_EQ(kindLabel(), QStringLiteral("Call Edition"));
    focus({.window = kCard, .cls = QStringLiteral("QComboBox"), .label = QStringLiteral("Subject")});
    key(QStringLiteral("Ctrl+A"));
    type(QStringLiteral("Budget call moved"));
    click({.window = kCard, .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Edit Communication")});
    sync();
    EXPECT_EQ(kindLabel(), QStringLiteral("Call"));
    QVariantList moved = typed;
    moved[0] = QStringLiteral("Budget call moved");
    ASSERT_EQ(storedCalls().size(), 1);
    EXPECT_EQ(storedCalls().first(), moved);
    // Back to reading, the card shows the new subject and still the comment.
    EXPECT_TRUE(eventually([&] {
        const QString texts = shownTexts();
        return texts.contains(QLatin1String("Budget call moved")) && texts.contains(QLatin1String("Call back on Friday"));
    })) << shownTexts().toStdString();
    // The window is titled by the new subject.
    EXPECT_TRUE(windowTitles().join(u'|').contains(QLatin1String("Budget call moved"))) << windowTitles().join(u'|').toStdString();

    // A task and an event from the action menu, linked to the call; the event
    // starts at the next full hour and lasts one.
    chooseAction(QStringLiteral("Create Task"));
    EXPECT_TRUE(storesHold(QStringLiteral("New task from phone call communication")));
    dismissWindows();
    chooseModule(QStringLiteral("Communications"));
    ASSERT_TRUE(selectRow(int(row - listed.begin()), {}, results));
    ASSERT_TRUE(rightClickRow(int(row - listed.begin()), results));
    choosePopupItem(QStringLiteral("Open in Separate Window"));
    sync();
    const QDateTime asked = QDateTime::currentDateTime();
    chooseAction(QStringLiteral("Create Event"));
    dismissWindows();
    const QList<QVariantList> events = storeRows(Store::Events, QStringLiteral("SELECT a_dtstart, a_dtend FROM t_CalendarElement WHERE a_summary = ?"),
                                             {QStringLiteral("New appointment from phone call communication")});
    ASSERT_EQ(events.size(), 1);
    QDateTime hour = asked.addSecs(3600);
    hour.setTime(QTime(hour.time().hour(), 0));
    EXPECT_EQ(events.first().at(1).toLongLong() - events.first().at(0).toLongLong(), 3600 * 1000);
    EXPECT_LE(std::abs(events.first().at(0).toLongLong() - hour.toMSecsSinceEpoch()), 60 * 60 * 1000 - 1)
        << QDateTime::fromMSecsSinceEpoch(events.first().at(0).toLongLong()).toString(Qt::ISODate).toStdString();
    // The call is linked to both.
    const QList<QVariantList> links = storeRows(Store::Links, QStringLiteral("SELECT count(*) FROM j_LinkedObject_linkedObjects"));
    EXPECT_GE(links.value(0).value(0).toInt(), 2);
}

// Each kind's row on the picker's communications page is titled with its
// kind's first line: the subject of a call, a chat or a text message, and
// for a fax the number of the other side before its subject, a missing
// number showing its placeholder.
// The number field of a call completes from the contacts' phone numbers:
// what is typed completes inline, and the field's list holds each number
// that begins with it once, sorted.
TEST_F(CommunicationCardJourney, ACallsNumberCompletesFromTheContactsPhoneNumbers)
{
    showImportedCards(QStringLiteral("phones.vcf"),
                      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lovelace;Ada;;;\r\nFN:Ada Lovelace\r\n"
                      "TEL;TYPE=CELL:0613\r\nTEL;TYPE=WORK:0612\r\nEND:VCARD\r\n"
                      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Turing;Alan;;;\r\nFN:Alan Turing\r\n"
                      "TEL;TYPE=HOME:0612\r\nEND:VCARD\r\n");
    chooseModule(QStringLiteral("Communications"));
    ASSERT_TRUE(menu(QStringLiteral("File > New > New Phone Call")));
    sync();
    const Locator number{.window = kCard, .cls = QStringLiteral("WTKCompleteTextField"), .label = QStringLiteral("Phone Number")};
    click(number);
    type(QStringLiteral("06"));
    sync();
    const QJsonObject field = value(number);
    EXPECT_EQ(field.value(QLatin1String("items")).toArray(), (QJsonArray{QStringLiteral("0612"), QStringLiteral("0613")}));
    EXPECT_EQ(field.value(QLatin1String("current")).toString(), QStringLiteral("0612")) << "completed inline";
    // Typing on over the completion gives the whole number, and nothing is
    // left to offer.
    type(QStringLiteral("12"));
    sync();
    EXPECT_EQ(value(number).value(QLatin1String("current")).toString(), QStringLiteral("0612"));
    EXPECT_TRUE(value(number).value(QLatin1String("items")).toArray().isEmpty());
}

TEST_F(CommunicationCardJourney, ThePickerRowOfEachKindIsTitledWithItsFirstLine)
{
    chooseModule(QStringLiteral("Communications"));
    const struct
    {
        const char *command, *subject, *kind, *title;
    } cases[] = {
        {"File > New > New Phone Call", "Quayside call", "Calls", "Quayside call"},
        {"File > New > New Chat", "Quayside chat", "Chats", "Quayside chat"},
        {"File > New > SMS", "Quayside text", "SMS", "Quayside text"},
        {"File > New > New Fax", "Quayside fax", "Faxes", "No Number - Quayside fax"},
    };
    for (const auto &c : cases)
        ASSERT_NO_FATAL_FAILURE(logCommunication(QLatin1String(c.command), QLatin1String(c.subject))) << c.command;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_NO_FATAL_FAILURE(showPickerCommunications(QLatin1String(c.kind)));
        const Locator list{.window = QStringLiteral("Data Picker"), .cls = QStringLiteral("QListView")};
        ASSERT_TRUE(waitUntil([&] { return rows(list).size() == 1; })) << rows(list).join(u'|').toStdString();
        EXPECT_EQ(rows(list).first(), QLatin1String(c.title));
    }
}

// The data picker's communications page: the kind chosen lists that kind
// only, newest first, and its search finds a subject whatever the case and
// accents typed; cleared, it lists the kind again.
TEST_F(CommunicationCardJourney, ThePickerListsAKindNewestFirstAndSearchesWithoutCaseOrAccents)
{
    chooseModule(QStringLiteral("Communications"));
    ASSERT_NO_FATAL_FAILURE(logCommunication(QStringLiteral("File > New > New Phone Call"), QStringLiteral("Été à Paris")));
    // The next one is dated later: a second of the clock has passed.
    const qint64 firstLogged = QDateTime::currentSecsSinceEpoch();
    ASSERT_TRUE(waitUntil([&] { return QDateTime::currentSecsSinceEpoch() > firstLogged; }));
    ASSERT_NO_FATAL_FAILURE(logCommunication(QStringLiteral("File > New > New Phone Call"), QStringLiteral("Budget review")));
    ASSERT_NO_FATAL_FAILURE(logCommunication(QStringLiteral("File > New > SMS"), QStringLiteral("Ete message")));
    ASSERT_NO_FATAL_FAILURE(showPickerCommunications(QStringLiteral("Calls")));
    const QString picker = QStringLiteral("Data Picker");
    const auto listed = [&] {
        QStringList subjects;
        for (const QString &row : rows({.window = picker}))
            for (const QString &subject : {QStringLiteral("Été à Paris"), QStringLiteral("Budget review"), QStringLiteral("Ete message")})
                if (row.contains(subject))
                    subjects << subject;
        return subjects;
    };
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("Budget review"), QStringLiteral("Été à Paris")}))
        << rows({.window = picker}).join(u'|').toStdString();
    // The list draws no background of its own: below its rows the panel's
    // dark grey shows through.
    const QString shotPath = galleryDirectory() + QStringLiteral("/program/data-picker-communications.png");
    screenshot(shotPath, picker);
    const QImage shot(shotPath);
    const QJsonArray list = value({.window = picker, .cls = QStringLiteral("QListView")}).value(QLatin1String("rect")).toArray();
    ASSERT_EQ(list.size(), 4);
    const QPoint belowRows(list.at(0).toInt() + 20, list.at(1).toInt() + list.at(3).toInt() - 10);
    EXPECT_EQ(shot.pixelColor(belowRows).name(), QColor(40, 40, 40).name());
    const Locator search{.window = picker, .cls = QStringLiteral("QLineEdit")};
    click(search);
    type(QStringLiteral("ETE A"), search);
    sync();
    EXPECT_EQ(listed(), QStringList{QStringLiteral("Été à Paris")}) << rows({.window = picker}).join(u'|').toStdString();
    key(QStringLiteral("Ctrl+A"), search);
    key(QStringLiteral("Backspace"), search);
    sync();
    EXPECT_EQ(listed().size(), 2) << rows({.window = picker}).join(u'|').toStdString();

    // The search stays when another kind is chosen: it narrows that kind's list.
    click(search);
    type(QStringLiteral("ETE"), search);
    sync();
    EXPECT_EQ(listed(), QStringList{QStringLiteral("Été à Paris")}) << rows({.window = picker}).join(u'|').toStdString();
    const Locator kinds{.window = picker, .cls = QStringLiteral("QComboBox")};
    focus(kinds);
    type(QStringLiteral("SMS"), kinds);
    sync();
    EXPECT_EQ(listed(), QStringList{QStringLiteral("Ete message")}) << rows({.window = picker}).join(u'|').toStdString();
    EXPECT_TRUE(value(search).value(QLatin1String("texts")).toArray().contains(QStringLiteral("ETE")))
        << QJsonDocument(value(search)).toJson().toStdString();
    focus(kinds);
    type(QStringLiteral("Calls"), kinds);
    sync();
    EXPECT_EQ(listed(), QStringList{QStringLiteral("Été à Paris")}) << rows({.window = picker}).join(u'|').toStdString();
}

// A communication of the data picker's communications page opens in its card
// window by a double click on its row, and by the arrow at the row's end; a
// press on the row's text only selects it.
TEST_F(CommunicationCardJourney, ThePickersRowsOpenTheirCommunication)
{
    chooseModule(QStringLiteral("Communications"));
    ASSERT_NO_FATAL_FAILURE(logCommunication(QStringLiteral("File > New > New Phone Call"), QStringLiteral("Roof quote")));
    ASSERT_NO_FATAL_FAILURE(showPickerCommunications(QStringLiteral("Calls")));
    const QString picker = QStringLiteral("Data Picker");
    const Locator list{.window = picker, .cls = QStringLiteral("QListView")};
    ASSERT_TRUE(waitUntil([&] { return rows(list).size() == 1; })) << rows(list).join(u'|').toStdString();
    const QRect row = rowRect(list, rows(list).first());
    ASSERT_FALSE(row.isEmpty());
    const auto cardShown = [&] {
        for (const QJsonValue &window : windows())
            if (window.toObject().value(QLatin1String("class")).toString() == kCard)
                return true;
        return false;
    };
    ASSERT_FALSE(cardShown());
    // Away from where the double click comes, so that the two presses are
    // never read as one double click.
    click(list, QPoint(row.left() + 90, row.center().y()));
    sync();
    EXPECT_FALSE(cardShown()) << "the row's text only selects";
    doubleClick(list, QPoint(row.left() + 30, row.center().y()));
    ASSERT_TRUE(waitUntil(cardShown)) << windowTitles().join(u'|').toStdString();
    EXPECT_TRUE(shownTexts().contains(QStringLiteral("Roof quote"))) << shownTexts().toStdString();
    closeWindow(QStringLiteral("Roof quote"));
    ASSERT_TRUE(waitUntil([&] { return !cardShown(); })) << windowTitles().join(u'|').toStdString();

    ASSERT_TRUE(menu(QStringLiteral("Window > Data Picker")));
    sync();
    showDataPickerPage(QStringLiteral("Data Picker - Communications"));
    sync();
    ASSERT_TRUE(waitUntil([&] { return rows(list).size() == 1; })) << rows(list).join(u'|').toStdString();
    const QRect again = rowRect(list, rows(list).first());
    click(list, QPoint(again.right() - 7, again.center().y()));
    EXPECT_TRUE(waitUntil(cardShown)) << windowTitles().join(u'|').toStdString();
}

// The people of an incoming call chosen in its People tab: the search
// narrows the contacts offered, the person taken first is the sender, and
// the sender stays who was chosen, not whoever sorts first by name, through
// a save, a reopening and a second save.
TEST_F(CommunicationCardJourney, TheSenderOfACallStaysThePersonChosen)
{
    makeSampleRecords({QStringLiteral("Ada"), QStringLiteral("Grace"), QStringLiteral("Alan")}, 0);
    ASSERT_NO_FATAL_FAILURE(newRecordOnTab(QStringLiteral("File > New > New Phone Call"), QStringLiteral("Who called"),
                                           QStringLiteral("People")));
    const Locator search{.window = kCard, .cls = QStringLiteral("QLineEdit"), .text = QStringLiteral("Search")};
    const Locator offered{.window = kCard, .cls = QStringLiteral("QListWidget")};
    const Locator concerned{.window = kCard, .cls = QStringLiteral("QListWidget"), .index = 1};
    const Locator take{.window = kCard, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("→")};
    click(search);
    type(QStringLiteral("gr"), search);
    sync();
    EXPECT_EQ(rows(offered), QStringList{QStringLiteral("Grace")});
    ASSERT_TRUE(selectRow(0, {}, offered));
    click(take);
    key(QStringLiteral("Ctrl+A"), search);
    key(QStringLiteral("Backspace"), search);
    sync();
    EXPECT_EQ(rows(offered), (QStringList{QStringLiteral("Ada"), QStringLiteral("Alan")}));
    ASSERT_TRUE(selectRow(0, {}, offered));
    click(take);
    sync();
    const QStringList chosen{QStringLiteral("Ada"), QStringLiteral("Grace — Sender")};
    EXPECT_EQ(rows(concerned), chosen);
    click({.window = kCard, .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Edit Communication")});
    sync();
    const auto storedSender = [this] {
        return storeRows(Store::Communications, QStringLiteral("SELECT r_sender FROM t_CoreRecord WHERE ent = ?"),
                         {QStringLiteral("Call")})
            .value(0)
            .value(0);
    };
    const QVariant sender = storedSender();
    ASSERT_FALSE(sender.isNull());
    EXPECT_EQ(storeRows(Store::Communications, QStringLiteral("SELECT count(*) FROM j_Call_recipients")).value(0).value(0).toInt(), 1);

    // Edited again: the People tab shows the same sender, and a save that
    // changes the subject keeps it.
    click({.window = kCard, .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Edit Communication")});
    sync();
    chooseTab(QStringLiteral("People"), kCard);
    sync();
    EXPECT_EQ(rows(concerned), chosen);
    focus({.window = kCard, .cls = QStringLiteral("QComboBox"), .label = QStringLiteral("Subject")});
    key(QStringLiteral("Ctrl+A"));
    type(QStringLiteral("Who called back"));
    click({.window = kCard, .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Edit Communication")});
    sync();
    EXPECT_EQ(storedSender(), sender);
    EXPECT_EQ(storeRows(Store::Communications, QStringLiteral("SELECT count(*) FROM j_Call_recipients")).value(0).value(0).toInt(), 1);
}

// A new call's people chosen while it is outgoing name no sender; turned
// incoming, the first person chosen shows as the sender and is stored so.
TEST_F(CommunicationCardJourney, TheSendersMarkFollowsTheDirectionOfANewCall)
{
    makeSampleRecords({QStringLiteral("Ada"), QStringLiteral("Grace")}, 0);
    ASSERT_NO_FATAL_FAILURE(newRecordOnTab(QStringLiteral("File > New > New Phone Call"), QStringLiteral("Who called"),
                                           QStringLiteral("People")));
    const Locator offered{.window = kCard, .cls = QStringLiteral("QListWidget")};
    const Locator concerned{.window = kCard, .cls = QStringLiteral("QListWidget"), .index = 1};
    const Locator take{.window = kCard, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("→")};
    const auto chooseDirection = [this](const QString &shown, const char *move) {
        click({.window = kCard, .cls = QStringLiteral("QComboBox"), .text = shown});
        sync();
        key(QString::fromLatin1(move));
        key(QStringLiteral("Return"));
        sync();
    };
    chooseDirection(QStringLiteral("Incoming"), "Down");
    sync();
    ASSERT_EQ(rows(offered), (QStringList{QStringLiteral("Ada"), QStringLiteral("Grace")}));
    ASSERT_TRUE(selectRow(1, {}, offered));
    click(take);
    sync();
    ASSERT_TRUE(selectRow(0, {}, offered));
    click(take);
    sync();
    EXPECT_EQ(rows(concerned), (QStringList{QStringLiteral("Ada"), QStringLiteral("Grace")}));
    chooseDirection(QStringLiteral("Outgoing"), "Up");
    EXPECT_EQ(rows(concerned), (QStringList{QStringLiteral("Ada"), QStringLiteral("Grace — Sender")}));
    click({.window = kCard, .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Edit Communication")});
    sync();
    EXPECT_FALSE(storeRows(Store::Communications, QStringLiteral("SELECT r_sender FROM t_CoreRecord WHERE ent = ?"),
                           {QStringLiteral("Call")})
                     .value(0)
                     .value(0)
                     .isNull());
    EXPECT_EQ(storeRows(Store::Communications, QStringLiteral("SELECT count(*) FROM j_Call_recipients")).value(0).value(0).toInt(), 1);
}

// The People tab's search looks through the whole card (its company, its
// numbers), not the name and e-mail addresses alone, and a person is listed
// with their company; each arrow button works on its list's selection and
// is enabled only while there is one.
TEST_F(CommunicationCardJourney, ThePeopleSearchLooksThroughTheWholeCardAndTheArrowsFollowTheSelection)
{
    showImportedCards(QStringLiteral("people.vcf"),
                      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lovelace;Ada;;;\r\nFN:Ada Lovelace\r\n"
                      "ORG:Analytical Engines\r\nTEL;TYPE=WORK:+44 20 7946 0001\r\nEND:VCARD\r\n"
                      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Hopper;Grace;;;\r\nFN:Grace Hopper\r\n"
                      "ORG:Navy\r\nEMAIL:grace@example.org\r\nEND:VCARD\r\n");
    ASSERT_NO_FATAL_FAILURE(newRecordOnTab(QStringLiteral("File > New > New Phone Call"), QStringLiteral("Who called"),
                                           QStringLiteral("People")));
    const Locator search{.window = kCard, .cls = QStringLiteral("QLineEdit"), .text = QStringLiteral("Search")};
    const Locator offered{.window = kCard, .cls = QStringLiteral("QListWidget")};
    const Locator concerned{.window = kCard, .cls = QStringLiteral("QListWidget"), .index = 1};
    const Locator take{.window = kCard, .name = QStringLiteral("comAddContactButton")};
    const Locator giveBack{.window = kCard, .name = QStringLiteral("comRemoveContactButton")};
    const auto enabled = [this](const Locator &button) { return value(button).value(QLatin1String("enabled")).toBool(); };
    EXPECT_FALSE(enabled(take));
    EXPECT_FALSE(enabled(giveBack));

    const struct
    {
        const char *text;
        QStringList found;
    } searches[] = {
        {"analytical", {QStringLiteral("Ada Lovelace - Analytical Engines")}},
        {"7946", {QStringLiteral("Ada Lovelace - Analytical Engines")}},
        {"navy", {QStringLiteral("Grace Hopper - Navy")}},
        {"grace@", {QStringLiteral("Grace Hopper - Navy")}},
        {"nowhere", {}},
    };
    click(search);
    for (const auto &c : searches) {
        SCOPED_TRACE(c.text);
        key(QStringLiteral("Ctrl+A"), search);
        key(QStringLiteral("Backspace"), search);
        type(QString::fromLatin1(c.text), search);
        sync();
        EXPECT_EQ(rows(offered), c.found);
    }
    key(QStringLiteral("Ctrl+A"), search);
    key(QStringLiteral("Backspace"), search);
    type(QStringLiteral("analytical"), search);
    sync();
    ASSERT_TRUE(selectRow(0, {}, offered));
    EXPECT_TRUE(enabled(take));
    click(take);
    sync();
    EXPECT_EQ(rows(concerned).size(), 1) << rows(concerned).join(u'|').toStdString();
    EXPECT_FALSE(enabled(take)) << "the taken contact left the list, and the selection with it";
    // The taken contact is selected among the people concerned, and given
    // back it is selected among the contacts offered again.
    EXPECT_EQ(selectedRows(concerned), QList<int>{0});
    EXPECT_TRUE(enabled(giveBack));
    click(giveBack);
    sync();
    EXPECT_TRUE(rows(concerned).isEmpty());
    EXPECT_FALSE(enabled(giveBack));
    EXPECT_EQ(selectedRows(offered).size(), 1);
    EXPECT_TRUE(rows(offered).value(selectedRows(offered).value(0)).startsWith(QLatin1String("Ada Lovelace")))
        << rows(offered).join(u'|').toStdString();
    EXPECT_TRUE(enabled(take));
}

// A mailing's person concerned shows the address chosen for them in the
// address pop-up at once, as it is saved; Delete with no person concerned
// selected leaves the card unedited, with one selected it gives them back.
TEST_F(CommunicationCardJourney, AMailingsPersonShowsTheAddressChosenAndDeleteNeedsASelection)
{
    showImportedCards(QStringLiteral("people.vcf"),
                      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lovelace;Ada;;;\r\nFN:Ada Lovelace\r\n"
                      "ADR;TYPE=HOME:;;1 Mill Lane;Marlow;;SL7 1AA;\r\n"
                      "ADR;TYPE=WORK:;;2 Dock Row;Leeds;;LS1 4AP;\r\nEND:VCARD\r\n");
    ASSERT_NO_FATAL_FAILURE(newRecordOnTab(QStringLiteral("File > New > New Mailing"), QStringLiteral("Letter to Ada"),
                                           QStringLiteral("People")));
    const Locator offered{.window = kCard, .name = QStringLiteral("comPanelAllContactsTableView")};
    const Locator concerned{.window = kCard, .name = QStringLiteral("comPanelRelatedPeopleTableView")};
    const Locator addresses{.window = kCard, .name = QStringLiteral("relatedPeopleAddressPopUp")};
    const int ada = int(rows(offered).indexOf(QRegularExpression(QStringLiteral("Ada Lovelace.*"))));
    ASSERT_GE(ada, 0) << rows(offered).join(u'|').toStdString();
    ASSERT_TRUE(selectRow(ada, {}, offered));
    click({.window = kCard, .name = QStringLiteral("comAddContactButton")});
    sync();
    // A new mailing gives its people no address until one is chosen.
    ASSERT_EQ(rows(concerned).size(), 1) << rows(concerned).join(u'|').toStdString();
    EXPECT_FALSE(rows(concerned).first().contains(QLatin1String("Dock Row"))) << rows(concerned).first().toStdString();
    ASSERT_TRUE(selectRow(0, {}, concerned));
    sync();
    focus(addresses);
    type(QStringLiteral("2 Dock"), addresses);
    sync();
    ASSERT_TRUE(text(addresses).startsWith(QLatin1String("2 Dock Row"))) << text(addresses).toStdString();
    EXPECT_TRUE(waitUntil([&] { return rows(concerned).value(0).contains(QLatin1String("2 Dock Row")); }))
        << rows(concerned).join(u'|').toStdString();
    EXPECT_EQ(rows(concerned).size(), 1);
    EXPECT_EQ(selectedRows(concerned), QList<int>{0}) << "choosing an address keeps the person selected";
    click({.window = kCard, .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Edit Communication")});
    sync();
    const QList<QVariantList> stored
        = storeRows(Store::Communications, QStringLiteral("SELECT a_address FROM t_Address"));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_TRUE(stored.first().value(0).toString().startsWith(QLatin1String("2 Dock Row")))
        << stored.first().value(0).toString().toStdString();

    dismissWindows();
    ASSERT_NO_FATAL_FAILURE(editCommunicationOnTab(QStringLiteral("Letter to Ada"), QStringLiteral("People")));
    ASSERT_EQ(rows(concerned).size(), 1);
    EXPECT_TRUE(rows(concerned).first().contains(QLatin1String("2 Dock Row"))) << rows(concerned).first().toStdString();
    deleteNeedsASelection(concerned, QStringLiteral("Letter to Ada"));
}

// A mailing's files: added from its Attachments tab through the open panel
// (the same file twice listed once), stored with the mailing, listed by its
// card as saved and when opened again, and opened from their rows.
TEST_F(CommunicationCardJourney, AMailingKeepsTheFilesAttachedToIt)
{
    const QString report = writeHomeFile(QStringLiteral("report.pdf"), QByteArray(2048, 'x'));
    const QString letter = writeHomeFile(QStringLiteral("letter.txt"), "Dear sir");
    ASSERT_NO_FATAL_FAILURE(newRecordOnTab(QStringLiteral("File > New > New Mailing"), QStringLiteral("Signed contract"),
                                           QStringLiteral("Attachments")));
    const QJsonArray buttons = widgets(kCard, QStringLiteral("QPushButton"));
    QString add;
    for (const QJsonValue &button : buttons)
        for (const QJsonValue &text : button.toObject().value(QLatin1String("texts")).toArray())
            if (text.toString() == QLatin1String("+") || text.toString().startsWith(QLatin1String("Add")))
                add = text.toString();
    ASSERT_FALSE(add.isEmpty()) << QJsonDocument(buttons).toJson().toStdString();
    for (const QString &file : {report, letter, report}) {
        click({.window = kCard, .cls = QStringLiteral("QPushButton"), .text = add});
        sync();
        chooseFile(file);
        sync();
    }
    const Locator files{.window = kCard, .cls = QStringLiteral("QAbstractItemView")};
    // Each file once, by its name (its size is the row's second part).
    EXPECT_EQ(rows(files), (QStringList{QStringLiteral("report.pdf"), QStringLiteral("letter.txt")}));
    click({.window = kCard, .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Edit Communication")});
    sync();
    QStringList stored;
    for (const QVariantList &row : storeRows(Store::Communications, QStringLiteral("SELECT a_path FROM t_File ORDER BY a_path")))
        stored << row.value(0).toString();
    EXPECT_EQ(stored, (QStringList{letter, report}));
    // The card lists the files, as saved and when opened again.
    EXPECT_TRUE(shownTexts().contains(QLatin1String("report.pdf|2|letter.txt"))) << shownTexts().toStdString();
    closeWindow(kCard);
    sync();
    const Locator results{.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("WABComCenterResultTable")};
    ASSERT_TRUE(selectRow(0, {}, results));
    ASSERT_TRUE(rightClickRow(0, results));
    choosePopupItem(QStringLiteral("Open in Separate Window"));
    sync();
    EXPECT_TRUE(shownTexts().contains(QLatin1String("report.pdf|2|letter.txt"))) << shownTexts().toStdString();
    // A file's row opens the file with the desktop.
    const qsizetype before = launches().size();
    click({.window = kCard, .cls = QStringLiteral("WTKRolloverValueButton"), .text = QStringLiteral("report.pdf")});
    sync();
    choosePopupItem(QStringLiteral("Open File"));
    sync();
    const QStringList opened = launches().mid(before);
    ASSERT_EQ(opened.size(), 1) << launches().join(u'|').toStdString();
    EXPECT_TRUE(opened.first().endsWith(QLatin1String("/report.pdf"))) << opened.first().toStdString();
}

// A new chat's transcript is chosen from its "Choose..." button in a panel
// that says what it asks for; a plain text file is attached without a
// question, shown by its name, and saved as the chat's transcript.
TEST_F(CommunicationCardJourney, AChatsTranscriptIsChosenInAPanelThatSaysWhatItIsFor)
{
    const QString notes = writeHomeFile(QStringLiteral("notes.txt"), "Lunch at noon");
    ASSERT_NO_FATAL_FAILURE(newRecordOnTab(QStringLiteral("File > New > New Chat"), QStringLiteral("Lunch plans"),
                                           QStringLiteral("Chat")));
    click({.window = kCard, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("Choose...")});
    sync();
    EXPECT_TRUE(windowTitles().contains(QStringLiteral("Chat Log Path"))) << windowTitles().join(u'|').toStdString();
    QStringList panelTexts;
    for (const QJsonValue &widget : widgets(QStringLiteral("WCMKChatLogPanel")))
        for (const QJsonValue &text : widget.toObject().value(QLatin1String("texts")).toArray())
            panelTexts << text.toString();
    EXPECT_TRUE(panelTexts.contains(QStringLiteral("Select a chat log file"))) << panelTexts.join(u'|').toStdString();
    chooseFile(notes);
    EXPECT_TRUE(alerts().isEmpty()) << alerts().join(u'|').toStdString();
    EXPECT_TRUE(shownTexts().contains(QLatin1String("notes.txt"))) << shownTexts().toStdString();
    click({.window = kCard, .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Edit Communication")});
    sync();
    const QList<QVariantList> files = storeRows(Store::Communications, QStringLiteral("SELECT a_path FROM t_File"));
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files.first().value(0).toString(), notes);
}

// "Don't warn me again" ticked in a card's close question with Save: the
// next edited card closes without asking and keeps what was typed.
TEST_F(CommunicationCardJourney, AfterDontWarnAgainAnEditedCardClosesSaving)
{
    const QStringList subjects{QStringLiteral("First call"), QStringLiteral("Second call")};
    for (const QString &subject : subjects) {
        SCOPED_TRACE(subject.toStdString());
        ASSERT_NO_FATAL_FAILURE(newRecordOnTab(QStringLiteral("File > New > New Phone Call"), subject, QStringLiteral("Call")));
        closeWindow(kCard);
        sync();
        if (subject == subjects.first()) {
            ASSERT_EQ(alerts().size(), 1);
            click({.window = QStringLiteral("QMessageBox"), .cls = QStringLiteral("QCheckBox")});
            answer(QStringLiteral("Save"));
            sync();
        } else {
            EXPECT_TRUE(alerts().isEmpty()) << alerts().join(u'|').toStdString();
        }
        EXPECT_FALSE(windowTitles().join(u'|').contains(subject)) << windowTitles().join(u'|').toStdString();
    }
    QStringList stored;
    for (const QVariantList &call : storedCalls())
        stored << call.value(0).toString();
    EXPECT_EQ(stored, subjects);
}

// A message of the user's Maildir, taken into the log by ticking its mailbox
// in Preferences > Emails and opened in its own window: the message reads
// with the quoted line in the colour of its level (not the plain text's), the
// web address as a link and the attached files under their names and sizes,
// a long name cut in the middle.
TEST_F(CommunicationCardJourney, AnEmailOpensInItsWindowWithQuotesColouredLinksLiveAndFilesNamed)
{
    writeMaildirMessage(QStringLiteral("cur/1700000000.M1P1.probe:2,S"),
                        QByteArray("From: Ada Lovelace <ada@example.org>\r\n"
                             "To: me@example.org\r\n"
                             "Subject: Engine figures\r\n"
                             "Date: Tue, 14 Nov 2023 10:00:00 +0000\r\n"
                             "Message-ID: <figures@example.org>\r\n"
                             "MIME-Version: 1.0\r\n"
                             "Content-Type: multipart/mixed; boundary=\"B\"\r\n"
                             "\r\n"
                             "--B\r\n"
                             "Content-Type: text/plain; charset=utf-8\r\n"
                             "\r\n"
                             "Plain answer line\r\n"
                             "> Quoted question line\r\n"
                             "> > Older question line\r\n"
                             "The table is at https://example.org/engine today.\r\n"
                             "--B\r\n"
                             "Content-Type: text/csv; name=\"figures.csv\"\r\n"
                             "Content-Disposition: attachment; filename=\"figures.csv\"\r\n"
                             "\r\n"
                             "cogs,12\r\n"
                             "--B\r\n"
                             "Content-Type: application/pdf\r\n"
                             "Content-Disposition: attachment; filename=\"quarterly-engine-figures-for-the-northern-region.pdf\"\r\n"
                             "Content-Transfer-Encoding: base64\r\n"
                             "\r\n"
                             "JVBERi0x\r\n"
                             "--B--\r\n"));

    ASSERT_NO_FATAL_FAILURE(openTakenInMessage(QStringLiteral("Engine figures")));
    screenshot(galleryDirectory() + QStringLiteral("/program/email-card.png"), kCard);

    const QJsonObject body = value({.window = kCard, .name = QStringLiteral("WCMKEmailBody")});
    const QString shown = body.value(QLatin1String("text")).toString();
    for (const char *expected : {"Plain answer line", "Quoted question line", "https://example.org/engine"})
        EXPECT_TRUE(shown.contains(QLatin1String(expected))) << expected << " in " << shown.toStdString();
    const QString html = body.value(QLatin1String("html")).toString();
    // The colour each line is written in: the quoted one has its own.
    const auto colourOf = [&html](const QString &line) {
        const qsizetype at = html.indexOf(line);
        const qsizetype span = at < 0 ? -1 : html.lastIndexOf(QLatin1String("<span"), at);
        const qsizetype close = span < 0 ? -1 : html.indexOf(QLatin1Char('>'), span);
        const QString style = span < 0 || close > at ? QString() : html.mid(span, close - span);
        const QRegularExpressionMatch colour = QRegularExpression(QStringLiteral("[^-]color:(#[0-9a-f]{6})")).match(style);
        return colour.hasMatch() ? colour.captured(1) : QStringLiteral("none");
    };
    EXPECT_EQ(colourOf(QStringLiteral("Quoted question line")), QStringLiteral("#0000ff")) << html.toStdString();
    EXPECT_EQ(colourOf(QStringLiteral("Older question line")), QStringLiteral("#ff0000")) << "the second level";
    EXPECT_NE(colourOf(QStringLiteral("Plain answer line")), colourOf(QStringLiteral("Quoted question line")));
    EXPECT_TRUE(html.contains(QLatin1String("<a href=\"https://example.org/engine\""))) << html.toStdString();
    // Each file is a picture whose cell draws its caption under it: the
    // caption is the picture's, whole (the cell cuts a long one as it draws
    // it), and no line of the text.
    EXPECT_TRUE(html.contains(QRegularExpression(QStringLiteral("<img [^>]*alt=\"figures\\.csv \\(\\d+ bytes\\)\"")))) << html.toStdString();
    EXPECT_TRUE(html.contains(QRegularExpression(
        QStringLiteral("<img [^>]*alt=\"quarterly-engine-figures-for-the-northern-region\\.pdf \\(\\d+ bytes\\)\""))))
        << html.toStdString();
    EXPECT_FALSE(shown.contains(QLatin1String("figures.csv"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QLatin1String("quarterly"))) << shown.toStdString();
}

// A message whose files are a Latin-1 text, one named but missing and one
// that cannot be read: the text file counts its UTF-8 bytes, the missing one
// shows with no bytes, and the unreadable part says so in its place.
TEST_F(CommunicationCardJourney, AnEmailsTextFileMissingFileAndUnreadablePartEachShowAsSuch)
{
    writeMaildirMessage(QStringLiteral("cur/1700000100.M2P1.probe:2,S"),
                        QByteArray("From: Ada Lovelace <ada@example.org>\r\n"
                                   "To: me@example.org\r\n"
                                   "Subject: Cafe notes\r\n"
                                   "Date: Tue, 14 Nov 2023 11:00:00 +0000\r\n"
                                   "Message-ID: <notes@example.org>\r\n"
                                   "MIME-Version: 1.0\r\n"
                                   "Content-Type: multipart/mixed; boundary=\"B\"\r\n"
                                   "\r\n"
                                   "--B\r\n"
                                   "Content-Type: text/plain; charset=utf-8\r\n"
                                   "\r\n"
                                   "The notes follow.\r\n"
                                   "--B\r\n"
                                   "Content-Type: text/plain; charset=iso-8859-1\r\n"
                                   "Content-Disposition: attachment; filename=\"notes.txt\"\r\n"
                                   "Content-Transfer-Encoding: quoted-printable\r\n"
                                   "\r\n"
                                   "Caf=E9\r\n"
                                   "--B\r\n"
                                   "Content-Type: application/pdf\r\n"
                                   "Content-Disposition: attachment; filename=\"gone.pdf\"\r\n"
                                   "--B\r\n"
                                   "Content-Type: application/pdf\r\n"
                                   "Content-Disposition: Attachment; filename=\"other.pdf\"\r\n"
                                   "--B--\r\n"));
    ASSERT_NO_FATAL_FAILURE(openTakenInMessage(QStringLiteral("Cafe notes")));
    const QJsonObject body = value({.window = kCard, .name = QStringLiteral("WCMKEmailBody")});
    const QString shown = body.value(QLatin1String("text")).toString();
    for (const char *expected : {"The notes follow.", "[This part of the message cannot be read]"})
        EXPECT_TRUE(shown.contains(QLatin1String(expected))) << expected << " in " << shown.toStdString();
    // Each file's caption, drawn under its picture.
    const QString html = body.value(QLatin1String("html")).toString();
    for (const char *expected : {"alt=\"notes.txt (5 bytes)\"", "alt=\"gone.pdf (0 bytes)\""})
        EXPECT_TRUE(html.contains(QLatin1String(expected))) << expected << " in " << html.toStdString();
    EXPECT_FALSE(html.contains(QLatin1String("other.pdf"))) << html.toStdString();
    // The card draws the first file's caption in red under its picture,
    // within the cell's 100 points (nothing else of this message is red).
    const QString shotPath = galleryDirectory() + QStringLiteral("/program/email-card-files.png");
    screenshot(shotPath, kCard);
    const QImage shot(shotPath);
    const QJsonArray rect = body.value(QLatin1String("rect")).toArray();
    ASSERT_EQ(rect.size(), 4);
    QRect red;
    for (int y = rect.at(1).toInt(); y < rect.at(1).toInt() + rect.at(3).toInt() && y < shot.height(); ++y)
        for (int x = rect.at(0).toInt(); x < rect.at(0).toInt() + rect.at(2).toInt() && x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (c.red() > 180 && c.green() < 90 && c.blue() < 90)
                red |= QRect(x, y, 1, 1);
        }
    ASSERT_FALSE(red.isEmpty()) << "no caption drawn in the card";
    const QFontInfo ten([] { QFont f; f.setPointSize(10); return f; }());
    EXPECT_LE(red.width(), qCeil(100 * ten.pixelSize() / ten.pointSizeF()) + 1);
}

// A taken-in e-mail deleted from the list together with a call goes with it
// once the user agrees: both leave the store, and the message leaves its
// mailbox for the trash.
TEST_F(CommunicationCardJourney, AnEmailDeletedWithACallLeavesTheLogAndItsMailbox)
{
    const QString message = writeMaildirMessage(QStringLiteral("cur/1700000400.M4P1.probe:2,S"),
                                                QByteArray("From: Ada Lovelace <ada@example.org>\r\n"
                                                           "To: me@example.org\r\n"
                                                           "Subject: Boiler invoice\r\n"
                                                           "Date: Tue, 14 Nov 2023 12:00:00 +0000\r\n"
                                                           "Message-ID: <invoice@example.org>\r\n"
                                                           "\r\n"
                                                           "The invoice follows.\r\n"));
    const QString email = QStringLiteral("Boiler invoice");
    ASSERT_FALSE(listTakenInMessage(email).isEmpty());
    const QString call = QStringLiteral("Call about the boiler");
    ASSERT_NO_FATAL_FAILURE(logCommunication(QStringLiteral("File > New > New Phone Call"), call));
    chooseModule(QStringLiteral("Communications"));
    const Locator sources{.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("WABComPluginOutlineView")};
    const Locator results{.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("WABComCenterResultTable")};
    ASSERT_TRUE(select(QStringLiteral("All Communications"), sources));
    sync();
    const auto rowOf = [&](const QString &subject) {
        const QStringList shown = rows(results);
        for (int row = 0; row < shown.size(); ++row)
            if (shown.at(row).contains(subject))
                return row;
        return -1;
    };
    ASSERT_TRUE(eventually([&] { return rowOf(email) >= 0 && rowOf(call) >= 0; }))
        << rows(results).join(u'|').toStdString();
    ASSERT_TRUE(selectRow(rowOf(email), {}, results));
    ASSERT_TRUE(selectRow(rowOf(call), QStringLiteral("Ctrl"), results));
    key(QStringLiteral("Delete"), results);
    sync();
    ASSERT_FALSE(alerts().isEmpty()) << "deleting asks first";
    answer(QStringLiteral("Delete"));
    sync();
    EXPECT_EVENTUALLY(rowOf(email) < 0 && rowOf(call) < 0) << rows(results).join(u'|').toStdString();
    EXPECT_FALSE(storesHold(email));
    EXPECT_FALSE(storesHold(call));
    EXPECT_FALSE(QFileInfo::exists(message)) << "the message stayed in its mailbox";
}

// The pointer over the sender of an e-mail's card lights the sender's row up.
TEST_F(CommunicationCardJourney, TheSendersRowOfAnEmailsCardLightsUpUnderThePointer)
{
    writeMaildirMessage(QStringLiteral("cur/1700000300.M3P1.probe:2,S"),
                        QByteArray("From: Ada Lovelace <ada@example.org>\r\n"
                                   "To: me@example.org\r\n"
                                   "Subject: Loom cards\r\n"
                                   "Date: Tue, 14 Nov 2023 12:00:00 +0000\r\n"
                                   "Message-ID: <loom@example.org>\r\n"
                                   "\r\n"
                                   "The cards are punched.\r\n"));
    ASSERT_NO_FATAL_FAILURE(openTakenInMessage(QStringLiteral("Loom cards")));
    QTemporaryDir shots;
    ASSERT_TRUE(shots.isValid());
    const QString before = shots.filePath(QStringLiteral("before.png"));
    const QString after = galleryDirectory() + QStringLiteral("/program/email-card-sender-under-pointer.png");
    screenshot(before, kCard);
    hover({.window = kCard, .cls = QStringLiteral("WTKRolloverValueButton")});
    screenshot(after, kCard);
    const QImage still(before);
    const QImage lit(after);
    ASSERT_FALSE(still.isNull());
    ASSERT_EQ(still.size(), lit.size());
    EXPECT_NE(still, lit) << "the row under the pointer draws its highlight" << programOutput().toStdString();
}

// "Show Message" of an e-mail's card hands the message to the desktop and
// leaves the card open; clicked with Alt held, it also closes the card.
TEST_F(CommunicationCardJourney, ShowMessageOpensTheMessageAndWithAltAlsoClosesTheCard)
{
    writeMaildirMessage(QStringLiteral("cur/1700000300.M3P1.probe:2,S"),
                        QByteArray("From: Ada Lovelace <ada@example.org>\r\n"
                                   "To: me@example.org\r\n"
                                   "Subject: Gear ratios\r\n"
                                   "Date: Tue, 14 Nov 2023 11:00:00 +0000\r\n"
                                   "Message-ID: <gears@example.org>\r\n"
                                   "Content-Type: text/plain; charset=utf-8\r\n"
                                   "\r\n"
                                   "Forty teeth to twelve.\r\n"));
    ASSERT_NO_FATAL_FAILURE(openTakenInMessage(QStringLiteral("Gear ratios")));
    ASSERT_TRUE(windowTitles().contains(QStringLiteral("Gear ratios"))) << windowTitles().join(u'|').toStdString();
    EXPECT_EQ(cardIconDigest(), namedPictureDigest(QStringLiteral("ComCenterEmail")));
    // An e-mail is read, never edited, in its card.
    EXPECT_FALSE(value({.window = kCard, .cls = QStringLiteral("WABMetalOnOffButton"),
                        .text = QStringLiteral("Edit Communication")})
                     .value(QLatin1String("enabled"))
                     .toBool(true));

    const Locator show{.window = kCard, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("Show Message")};
    const auto messagesOpened = [this] {
        return int(launches().filter(QStringLiteral("1700000300.M3P1")).size());
    };
    click(show);
    EXPECT_TRUE(eventually([&] { return messagesOpened() == 1; })) << launches().join(u'|').toStdString();
    EXPECT_TRUE(windowTitles().contains(QStringLiteral("Gear ratios")));

    click(show, QPoint(-1, -1), QStringLiteral("alt"));
    EXPECT_TRUE(eventually([&] { return messagesOpened() == 2; })) << launches().join(u'|').toStdString();
    EXPECT_TRUE(eventually([&] { return !windowTitles().contains(QStringLiteral("Gear ratios")); }))
        << windowTitles().join(u'|').toStdString();
}

// The communications list names the people of an e-mail by their cards:
// the sender whose address is on a card by the card's name, a recipient no
// card has by the address.
TEST_F(CommunicationCardJourney, AnEmailsSenderIsListedUnderTheNameOfTheirCard)
{
    showImportedCards(QStringLiteral("grace.vcf"),
                      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Hopper;Grace;;;\r\nFN:Grace Hopper\r\n"
                      "EMAIL;TYPE=INTERNET:Grace@Example.org\r\nEND:VCARD\r\n");
    writeMaildirMessage(QStringLiteral("cur/1700000200.M2P1.probe:2,S"),
                        QByteArray("From: Amazing G <grace@example.org>\r\n"
                                   "To: stranger@example.net\r\n"
                                   "Subject: Compiler notes\r\n"
                                   "Date: Tue, 14 Nov 2023 11:00:00 +0000\r\n"
                                   "Message-ID: <notes@example.org>\r\n"
                                   "\r\n"
                                   "See the notes.\r\n"));
    const QString row = listTakenInMessage(QStringLiteral("Compiler notes"));
    ASSERT_FALSE(row.isEmpty());
    const QStringList cells = row.split(u'\t');
    EXPECT_TRUE(cells.contains(QStringLiteral("Grace Hopper"))) << row.toStdString();
    EXPECT_TRUE(cells.contains(QStringLiteral("stranger@example.net"))) << row.toStdString();
    EXPECT_FALSE(cells.contains(QStringLiteral("grace@example.org"))) << row.toStdString();
}

// The People tab's rows show the picture of what they list: the user's own
// card, a company's card and any other person's each their own, in the list
// of contacts and in that of the people concerned; a smart group and a plain
// group theirs in the list of groups. The Links tab shows a linked task and
// a linked event with the program's pictures of a task and of an event.
TEST_F(CommunicationCardJourney, ThePeopleAndLinkRowsShowThePicturesOfWhatTheyList)
{
    showImportedCards(QStringLiteral("people.vcf"),
                      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lovelace;Ada;;;\r\nFN:Ada Lovelace\r\nEND:VCARD\r\n"
                      "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Acme\r\nORG:Acme\r\nX-ABShowAs:COMPANY\r\nEND:VCARD\r\n"
                      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Hopper;Grace;;;\r\nFN:Grace Hopper\r\nEND:VCARD\r\n");
    const Locator cards{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABContactTableView")};
    const int ada = int(rows(cards).indexOf(QRegularExpression(QStringLiteral(".*Ada Lovelace.*"))));
    ASSERT_GE(ada, 0) << rows(cards).join(u'|').toStdString();
    ASSERT_TRUE(selectRow(ada, {}, cards));
    ASSERT_TRUE(rightClickRow(ada, cards));
    choosePopupItem(QStringLiteral("Make This My Card"));
    sync();
    ASSERT_TRUE(menu(QStringLiteral("File > New > New Group")));
    sync();
    type(QStringLiteral("Analysts"));
    key(QStringLiteral("Return"));
    sync();
    const QString smartEditor = QStringLiteral("Smart List");
    ASSERT_TRUE(menu(QStringLiteral("Contacts > New Smart Group...")));
    sync();
    type(QStringLiteral("Hoppers"), {.window = smartEditor, .cls = QStringLiteral("QLineEdit")});
    type(QStringLiteral("Hopper"), {.window = smartEditor, .cls = QStringLiteral("QLineEdit"), .index = 1});
    answer(QStringLiteral("OK"));
    sync();

    ASSERT_NO_FATAL_FAILURE(newRecordOnTab(QStringLiteral("File > New > New Phone Call"), QStringLiteral("Who called"),
                                           QStringLiteral("People")));
    const Locator offered{.window = kCard, .name = QStringLiteral("comPanelAllContactsTableView")};
    const Locator concerned{.window = kCard, .name = QStringLiteral("comPanelRelatedPeopleTableView")};
    const QHash<QString, QString> people{{QStringLiteral("Ada Lovelace"), namedPictureDigest(QStringLiteral("Me16"))},
                                         {QStringLiteral("Acme"), namedPictureDigest(QStringLiteral("Company16"))},
                                         {QStringLiteral("Grace Hopper"), namedPictureDigest(QStringLiteral("Person16"))}};
    ASSERT_EQ(QSet<QString>(people.cbegin(), people.cend()).size(), 3) << "three different pictures";
    EXPECT_EQ(rowPictures(offered), people);

    // Taken among the people concerned, they keep their pictures.
    ASSERT_TRUE(selectRow(0, {}, offered));
    ASSERT_TRUE(selectRow(2, QStringLiteral("shift"), offered));
    click({.window = kCard, .name = QStringLiteral("comAddContactButton")});
    sync();
    QHash<QString, QString> shownConcerned;
    for (auto [text, digest] : rowPictures(concerned).asKeyValueRange())
        shownConcerned.insert(text.section(QStringLiteral(" — "), 0, 0), digest); // the sender's mark aside
    EXPECT_EQ(shownConcerned, people);
    screenshot(galleryDirectory() + QStringLiteral("/program/call-edition-people.png"), kCard);

    // The groups: a smart group's picture and a plain group's.
    const Locator contactsOrGroups{.window = kCard, .name = QStringLiteral("comContactPopUpButton")};
    focus(contactsOrGroups);
    type(QStringLiteral("All G"), contactsOrGroups);
    sync();
    QHash<QString, QString> groups;
    for (auto [text, digest] : rowPictures(offered).asKeyValueRange())
        groups.insert(text.section(QStringLiteral("  "), 0, 0), digest); // the member count aside
    const QHash<QString, QString> expectedGroups{
        {QStringLiteral("Analysts"), namedPictureDigest(QStringLiteral("Group16"))},
        {QStringLiteral("Hoppers"), namedPictureDigest(QStringLiteral("SmartGroup16"))}};
    EXPECT_NE(expectedGroups.value(QStringLiteral("Analysts")), expectedGroups.value(QStringLiteral("Hoppers")));
    EXPECT_EQ(groups, expectedGroups);

    // A task and an event made from the stored call are listed on its Links
    // tab with their pictures.
    click({.window = kCard, .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Edit Communication")});
    sync();
    dismissWindows();
    for (const char *action : {"Create Task", "Create Event"}) {
        ASSERT_NO_FATAL_FAILURE(openCommunication(QStringLiteral("Who called")));
        chooseAction(QLatin1String(action));
        dismissWindows();
    }
    ASSERT_NO_FATAL_FAILURE(editCommunicationOnTab(QStringLiteral("Who called"), QStringLiteral("Links")));
    screenshot(galleryDirectory() + QStringLiteral("/program/call-edition-links.png"), kCard);
    const QHash<QString, QString> links = rowPictures({.window = kCard, .name = QStringLiteral("comLinkTableView")});
    // Each listed under its title.
    QStringList titles = links.keys();
    titles.sort();
    ASSERT_EQ(titles, (QStringList{QStringLiteral("New appointment from phone call communication"),
                                   QStringLiteral("New task from phone call communication")}));
    EXPECT_EQ(links.value(titles.at(0)), namedPictureDigest(QStringLiteral("oneevent")));
    EXPECT_EQ(links.value(titles.at(1)), namedPictureDigest(QStringLiteral("onetask")));
    EXPECT_NE(namedPictureDigest(QStringLiteral("onetask")), namedPictureDigest(QStringLiteral("oneevent")));

    // The arrow at the right end of a link row opens the linked record.
    const Locator linkTable{.window = kCard, .name = QStringLiteral("comLinkTableView")};
    const QJsonArray listed = call(QStringLiteral("rows"), {{QLatin1String("view"), linkTable.toJson()}})
                                  .value(QLatin1String("rows"))
                                  .toArray();
    QRect taskRow;
    for (const QJsonValue &row : listed)
        if (row.toObject().value(QLatin1String("text")).toString() == titles.at(1)) {
            const QJsonArray r = row.toObject().value(QLatin1String("rect")).toArray();
            taskRow = QRect(r.at(0).toInt(), r.at(1).toInt(), r.at(2).toInt(), r.at(3).toInt());
        }
    ASSERT_TRUE(taskRow.isValid());
    const QString task = titles.at(1);
    EXPECT_FALSE(windowTitles().contains(task)) << windowTitles().join(u'|').toStdString();
    click(linkTable, QPoint(taskRow.right() - 7, taskRow.center().y()));
    sync();
    EXPECT_TRUE(waitUntil([&] { return windowTitles().join(u'|').contains(task); }))
        << windowTitles().join(u'|').toStdString();
}

// A group deleted in the Contacts module while a card lists the groups
// leaves the card's list and its count at once.
TEST_F(CommunicationCardJourney, AGroupDeletedWhileTheCardListsGroupsLeavesItsList)
{
    showImportedCards(QStringLiteral("people.vcf"),
                      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lovelace;Ada;;;\r\nFN:Ada Lovelace\r\nEND:VCARD\r\n");
    const Locator groupOutline{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABGroupOutlineView")};
    for (const char *name : {"Analysts", "Builders"}) {
        ASSERT_TRUE(select(QStringLiteral("All contacts"), groupOutline)); // not a subgroup of the one before
        ASSERT_TRUE(menu(QStringLiteral("File > New > New Group")));
        sync();
        type(QLatin1String(name));
        key(QStringLiteral("Return"));
        sync();
    }
    ASSERT_TRUE(rows(groupOutline).contains(QStringLiteral("Builders"))) << rows(groupOutline).join(u'|').toStdString();

    ASSERT_NO_FATAL_FAILURE(newRecordOnTab(QStringLiteral("File > New > New Phone Call"), QStringLiteral("Who called"),
                                           QStringLiteral("People")));
    const Locator offered{.window = kCard, .name = QStringLiteral("comPanelAllContactsTableView")};
    const Locator contactsOrGroups{.window = kCard, .name = QStringLiteral("comContactPopUpButton")};
    focus(contactsOrGroups);
    type(QStringLiteral("All G"), contactsOrGroups);
    sync();
    const auto listedGroups = [&] {
        QStringList names;
        for (const QString &row : rows(offered))
            names << row.section(QStringLiteral("  "), 0, 0); // the member count aside
        return names;
    };
    ASSERT_EQ(listedGroups(), (QStringList{QStringLiteral("Analysts"), QStringLiteral("Builders")}));

    chooseModule(QStringLiteral("Contacts"));
    ASSERT_TRUE(select(QStringLiteral("Analysts"), groupOutline));
    focus(groupOutline); // the card had the keyboard
    key(QStringLiteral("Delete"));
    sync();
    answer(QStringLiteral("Delete Group"));
    sync();
    ASSERT_FALSE(rows(groupOutline).contains(QStringLiteral("Analysts"))) << rows(groupOutline).join(u'|').toStdString();
    EXPECT_TRUE(eventually([&] { return listedGroups() == QStringList{QStringLiteral("Builders")}; }))
        << listedGroups().join(u'|').toStdString();
    EXPECT_EQ(text(contactsOrGroups), QStringLiteral("All Groups (1)"));
}

// The edition of a communication offers the project steps: the step ticked
// there holds the call once the card saves, shows ticked when the call is
// edited again, and cleared there lets the call go.
TEST_F(CommunicationCardJourney, AStepTickedInTheCardsProjectsPopUpHoldsTheCommunication)
{
    ASSERT_NO_FATAL_FAILURE(makeProjectWithSteps(QStringLiteral("Launch"), {{QStringLiteral("Design"), 50},
                                                                            {QStringLiteral("Build"), 50}}));
    const Locator popUp{.window = kCard, .name = QStringLiteral("comProjectPopUpButton")};
    const auto heldByDesign = [this] { return recordsHeldByStep(QStringLiteral("Design")); };
    const auto toggleDesign = [&] { toggleStepInPopUp(popUp, QStringLiteral("Design")); };
    const auto finish = [&] {
        click({.window = kCard, .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Edit Communication")});
        sync();
    };

    chooseModule(QStringLiteral("Communications"));
    ASSERT_TRUE(menu(QStringLiteral("File > New > New Phone Call")));
    sync();
    type(QStringLiteral("Kick-off call"));
    EXPECT_EQ(text(popUp), QStringLiteral("No Project/Step"));
    toggleDesign();
    EXPECT_EQ(text(popUp), QStringLiteral("Design"));
    EXPECT_TRUE(windowTitles().contains(QStringLiteral("Kick-off call[*]"))) << windowTitles().join(u'|').toStdString();
    finish();
    EXPECT_EQ(heldByDesign(), 1);
    dismissWindows();

    // Edited again, the step the call belongs to is the one chosen; cleared,
    // it no longer holds the call.
    ASSERT_NO_FATAL_FAILURE(openCommunication(QStringLiteral("Kick-off call")));
    finish();
    EXPECT_EQ(text(popUp), QStringLiteral("Design"));
    toggleDesign();
    EXPECT_EQ(text(popUp), QStringLiteral("No Project/Step"));
    finish();
    EXPECT_EQ(heldByDesign(), 0);
}

// The Links tab of a new communication shows the link picture over its
// empty table; once records are linked, the rows take its place.
TEST_F(CommunicationCardJourney, TheLinkTableShowsItsDropPictureOnlyWhileEmpty)
{
    const auto dropViewShown = [this] {
        for (const QJsonValue &widget : widgets(kCard, QStringLiteral("WTKDropIndicatorView")))
            if (widget.toObject().value(QLatin1String("name")).toString() == QLatin1String("comLinkDropView"))
                return true;
        return false;
    };
    ASSERT_NO_FATAL_FAILURE(newRecordOnTab(QStringLiteral("File > New > New Phone Call"), QStringLiteral("Linked call"),
                                           QStringLiteral("Links")));
    EXPECT_TRUE(dropViewShown());
    screenshot(galleryDirectory() + QStringLiteral("/program/call-edition-links-empty.png"), kCard);
    click({.window = kCard, .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Edit Communication")});
    sync();
    dismissWindows();
    ASSERT_NO_FATAL_FAILURE(openCommunication(QStringLiteral("Linked call")));
    chooseAction(QStringLiteral("Create Task"));
    dismissWindows();
    ASSERT_NO_FATAL_FAILURE(editCommunicationOnTab(QStringLiteral("Linked call"), QStringLiteral("Links")));
    const Locator linkTable{.window = kCard, .name = QStringLiteral("comLinkTableView")};
    ASSERT_EQ(rows(linkTable).size(), 1);
    EXPECT_FALSE(dropViewShown());

    // Delete needs a selected link; once the link goes, the picture is back.
    deleteNeedsASelection(linkTable, QStringLiteral("Linked call"));
    EXPECT_TRUE(rows(linkTable).isEmpty());
    EXPECT_TRUE(dropViewShown());
}

// The edition's pages are switched by the Leopard button strip above them,
// one button per page (a call: its own page, People, Links, Comments); no
// tab bar of its own is shown. The comments page has the time-stamp button.
TEST_F(CommunicationCardJourney, TheEditionsPagesAreSwitchedByItsButtonStrip)
{
    const QJsonArray rect = newCallWithPageStrip();
    ASSERT_EQ(rect.size(), 4);
    EXPECT_TRUE(widgets(kCard, QStringLiteral("QTabBar")).isEmpty());
    const auto stampShown = [this] {
        const QJsonArray buttons = widgets(kCard, QStringLiteral("QToolButton"));
        return std::any_of(buttons.begin(), buttons.end(), [](const QJsonValue &w) {
            return w.toObject().value(QLatin1String("name")).toString() == QLatin1String("stampPopUpButton");
        });
    };
    EXPECT_FALSE(stampShown());
    // The fourth of four buttons: the comments.
    clickPageStrip(rect, 7);
    EXPECT_TRUE(stampShown());
    screenshot(galleryDirectory() + QStringLiteral("/program/call-edition-strip-comments.png"), kCard);
    // The second button: the people concerned.
    clickPageStrip(rect, 3);
    EXPECT_FALSE(stampShown());
    EXPECT_FALSE(widgets(kCard, QStringLiteral("QListWidget")).isEmpty());
}

// The comments page's time-stamp button offers the moment in the program's
// own date formats, two dates alone then three with the time; the one chosen
// goes into the comments at the cursor with a space after it.
TEST_F(CommunicationCardJourney, ATimeStampGoesIntoTheCommentsInTheProgramsDateFormats)
{
    const QJsonArray rect = newCallWithPageStrip();
    ASSERT_EQ(rect.size(), 4);
    clickPageStrip(rect, 7);
    const Locator comments{.window = kCard, .name = QStringLiteral("comments")};
    focus(comments);
    type(QStringLiteral("Called "));
    // The stamp is taken while the menu opens: either day around the click.
    const QDateTime before = QDateTime::currentDateTime();
    click({.window = kCard, .name = QStringLiteral("stampPopUpButton")});
    sync();
    const QDateTime after = QDateTime::currentDateTime();
    const QJsonArray items = popupItems();
    ASSERT_EQ(items.size(), 5) << QJsonDocument(items).toJson().toStdString();
    const QString stamp = items.at(1).toObject().value(QLatin1String("text")).toString();
    const QStringList longDates{inProgramLocale(WFKDateFormatter::noTimeAndLongDateFormatter(), before),
                                inProgramLocale(WFKDateFormatter::noTimeAndLongDateFormatter(), after)};
    EXPECT_TRUE(longDates.contains(stamp)) << stamp.toStdString() << " / " << longDates.join(u'|').toStdString();
    choosePopupItem(stamp);
    sync();
    type(QStringLiteral("back"));
    EXPECT_EQ(text(comments), QStringLiteral("Called ") + stamp + QStringLiteral(" back"));
}

// A quit waits on a card being edited, whose save prompt the user answers
// Cancel: the program stays, and closing that card later (without saving)
// does not quit it after all.
TEST_F(CommunicationCardJourney, ACancelledSavePromptOfAQuitKeepsTheProgramAndLaterClosesQuitNothing)
{
    ASSERT_NO_FATAL_FAILURE(newRecordOnTab(QStringLiteral("File > New > New Phone Call"), QStringLiteral("Unsaved call"),
                                           QStringLiteral("Call")));
    const QString question = QStringLiteral("Do you want to save the changes you made to the communication?");
    call(QStringLiteral("menu"), {{QLatin1String("path"), QStringLiteral("Pelmora > Quit Pelmora")}});
    ASSERT_TRUE(waitUntil([&] { return alerts().join(u'|').contains(question); })) << alerts().join(u'|').toStdString();
    answer(QStringLiteral("Cancel"));
    sync();
    ASSERT_TRUE(isRunning());
    EXPECT_TRUE(windowTitles().join(u'|').contains(QLatin1String("Unsaved call"))) << windowTitles().join(u'|').toStdString();

    closeWindow(kCard);
    sync();
    ASSERT_TRUE(alerts().join(u'|').contains(question)) << alerts().join(u'|').toStdString();
    answer(QStringLiteral("Don't Save"));
    sync();
    EXPECT_TRUE(isRunning());
    EXPECT_FALSE(windowTitles().join(u'|').contains(QLatin1String("Unsaved call"))) << windowTitles().join(u'|').toStdString();
    EXPECT_TRUE(storedCalls().isEmpty());
}

// A stored text message edited again: its day field is the toolkit's date
// combo box; opening the edition leaves the card unmarked, a day typed into
// the field ("tomorrow") marks it, and the saved message moves to that day
// at the time of day it was logged.
TEST_F(CommunicationCardJourney, ATextMessageMovedToAnotherDayKeepsItsTimeOfDay)
{
    chooseModule(QStringLiteral("Communications"));
    ASSERT_NO_FATAL_FAILURE(logCommunication(QStringLiteral("File > New > SMS"), QStringLiteral("Dinner at eight")));
    const auto storedDate = [this] {
        return storeRows(Store::Communications, QStringLiteral("SELECT a_date FROM t_CoreRecord WHERE a_subject = ?"),
                         {QStringLiteral("Dinner at eight")})
            .value(0)
            .value(0);
    };
    const auto asMoment = [](const QVariant &stored) {
        return QDateTime::fromMSecsSinceEpoch(stored.toLongLong());
    };
    const QDateTime logged = asMoment(storedDate());
    ASSERT_TRUE(logged.isValid()) << storedDate().toString().toStdString();
    const auto modified = [this] {
        for (const QJsonValue &shown : windows())
            if (shown.toObject().value(QLatin1String("title")).toString().startsWith(QLatin1String("Dinner at eight")))
                return shown.toObject().value(QLatin1String("modified")).toBool();
        return false;
    };

    ASSERT_NO_FATAL_FAILURE(editCommunicationOnTab(QStringLiteral("Dinner at eight"), QStringLiteral("SMS")));
    const Locator day{.window = kCard, .cls = QStringLiteral("WTKCalendarComboBox")};
    const QString shownDay = text(day);
    EXPECT_FALSE(shownDay.isEmpty());
    EXPECT_FALSE(modified()) << "opening the edition marks nothing";
    screenshot(galleryDirectory() + QStringLiteral("/program/sms-edition-day.png"), kCard);

    const QDate before = QDate::currentDate();
    focus(day);
    key(QStringLiteral("Ctrl+A"));
    type(QStringLiteral("tomorrow"));
    key(QStringLiteral("Return"));
    sync();
    const QDate after = QDate::currentDate();
    EXPECT_NE(text(day), shownDay);
    EXPECT_TRUE(modified()) << windowTitles().join(u'|').toStdString();

    click({.window = kCard, .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Edit Communication")});
    sync();
    const QDateTime moved = asMoment(storedDate());
    EXPECT_TRUE(moved.date() == before.addDays(1) || moved.date() == after.addDays(1))
        << moved.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(moved.time().toString(QStringLiteral("HH:mm:ss")), logged.time().toString(QStringLiteral("HH:mm:ss")));
}

// The people a stored call concerns are listed on its card, numbered from
// the top; a person's row offers "Show Card", which opens that person's card
// in a window of its own.
TEST_F(CommunicationCardJourney, ThePeopleOfAStoredCallAreNumberedAndOpenTheirCards)
{
    showImportedCards(QStringLiteral("people.vcf"),
                      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lovelace;Ada;;;\r\nFN:Ada Lovelace\r\nEND:VCARD\r\n"
                      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Hopper;Grace;;;\r\nFN:Grace Hopper\r\nEND:VCARD\r\n");
    ASSERT_NO_FATAL_FAILURE(newRecordOnTab(QStringLiteral("File > New > New Phone Call"), QStringLiteral("Who called back"),
                                           QStringLiteral("People")));
    const Locator offered{.window = kCard, .name = QStringLiteral("comPanelAllContactsTableView")};
    ASSERT_TRUE(selectRow(0, {}, offered));
    ASSERT_TRUE(selectRow(1, QStringLiteral("shift"), offered));
    click({.window = kCard, .name = QStringLiteral("comAddContactButton")});
    sync();
    click({.window = kCard, .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Edit Communication")});
    sync();

    const QString shown = shownTexts();
    const QRegularExpression numbered(QStringLiteral("(?:^|\\|)1\\|(Ada Lovelace|Grace Hopper)\\|2\\|(Ada Lovelace|Grace Hopper)(?:\\||$)"));
    const QRegularExpressionMatch match = numbered.match(shown);
    ASSERT_TRUE(match.hasMatch()) << shown.toStdString();
    EXPECT_NE(match.captured(1), match.captured(2)) << shown.toStdString();
    screenshot(galleryDirectory() + QStringLiteral("/program/call-card-people.png"), kCard);

    // The section's title folds the group away, saying how many it holds,
    // and opens it again.
    click({.window = kCard, .cls = QStringLiteral("WTKRolloverLabelButton"), .text = QStringLiteral("People")});
    sync();
    EXPECT_TRUE(shownTexts().contains(QLatin1String("|People (2)|"))) << shownTexts().toStdString();
    click({.window = kCard, .cls = QStringLiteral("WTKRolloverLabelButton"), .text = QStringLiteral("People (2)")});
    sync();
    EXPECT_TRUE(numbered.match(shownTexts()).hasMatch()) << shownTexts().toStdString();
    EXPECT_FALSE(shownTexts().contains(QLatin1String("People (2)"))) << shownTexts().toStdString();

    click({.window = kCard, .cls = QStringLiteral("WTKRolloverValueButton"), .text = QStringLiteral("Grace Hopper")});
    sync();
    choosePopupItem(QStringLiteral("Show Card"));
    sync();
    EXPECT_TRUE(eventually([&] {
        const QStringList titles = windowTitles();
        return std::any_of(titles.cbegin(), titles.cend(),
                           [](const QString &title) { return title.contains(QLatin1String("Grace Hopper")); });
    })) << windowTitles().join(u'|').toStdString();
}


// A call made in its card and left by the card's own Edit button is shown
// read-only in the same card as an opened call is: its rows bound to it and
// its category pop-up filled, the same texts as when it is opened again.
TEST_F(CommunicationCardJourney, ACallMadeInItsCardShowsAsWhenOpenedOnceSaved)
{
    chooseModule(QStringLiteral("Communications"));
    ASSERT_TRUE(menu(QStringLiteral("File > New > New Phone Call")));
    sync();
    type(QStringLiteral("Call from the printer shop"));
    click({.window = kCard, .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Edit Communication")});
    sync();
    ASSERT_EQ(kindLabel(), QStringLiteral("Call"));
    const auto popUps = [&] {
        QStringList shown;
        for (const QJsonValue &popUp : widgets(kCard, QStringLiteral("WTKDetailsPopUpButton")))
            shown << popUp.toObject().value(QLatin1String("texts")).toArray().at(0).toString();
        return shown;
    };
    const QStringList saved = popUps();
    EXPECT_TRUE(saved.contains(QStringLiteral("No Category"))) << saved.join(u'|').toStdString();
    EXPECT_TRUE(shownTexts().contains(QLatin1String("|Call from the printer shop|"))) << shownTexts().toStdString();
    screenshot(galleryDirectory() + QStringLiteral("/program/call-card-first-saved.png"), kCard);

    closeWindow(kCard);
    sync();
    ASSERT_NO_FATAL_FAILURE(openCommunication(QStringLiteral("Call from the printer shop")));
    EXPECT_EQ(popUps(), saved);
}

} // namespace
} // namespace programtest
