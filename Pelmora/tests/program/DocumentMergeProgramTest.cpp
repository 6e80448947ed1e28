// A document merged for a contact in the running program: the contact list's
// Merge Document…, one of the default letters chosen in the merge panel, and
// the letter written with the contact's name in place of its merge keys.

#include "ProgramFixture.h"

#include "platform/foundation/PropertyList.h"
#include "platform/zip/ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QUrl>

namespace programtest {
namespace {

class DocumentMergeJourney : public ProgramFixture
{
protected:
    // The merge sheet for the contacts of those names, selected together in
    // the contacts list and asked for through its context menu.
    void openMergeFor(const QStringList &names)
    {
        chooseModule(QStringLiteral("Contacts"));
        const Locator list{.window = QStringLiteral("WABMainWindow")};
        ASSERT_TRUE(select(names.first(), list));
        const QStringList shown = rows(list);
        int last = -1;
        for (const QString &name : names) {
            int row = -1;
            for (qsizetype i = 0; i < shown.size() && row < 0; ++i)
                if (shown.at(i).contains(name))
                    row = int(i);
            ASSERT_GE(row, 0) << name.toStdString() << " in " << shown.join(QLatin1Char('|')).toStdString();
            if (name != names.first())
                ASSERT_TRUE(selectRow(row, QStringLiteral("ctrl"), list));
            last = row;
        }
        ASSERT_TRUE(rightClickRow(last, list));
        choosePopupItem(QStringLiteral("Merge Document..."));
        sync();
        ASSERT_TRUE(windowTitles().contains(kSheet)) << windowTitles().join(QLatin1Char('|')).toStdString();
    }

    void chooseTemplate(const QString &name)
    {
        const Locator popUp{.window = kSheet, .cls = QStringLiteral("QComboBox")};
        focus(popUp);
        key(QStringLiteral("Home"), popUp);
        for (int step = 0; step < 30 && value(popUp).value(QLatin1String("text")).toString() != name; ++step)
            key(QStringLiteral("Down"), popUp);
        ASSERT_EQ(value(popUp).value(QLatin1String("text")).toString(), name);
    }

    // The texts the labels of a window show (the merge sheet, "mergePanel",
    // or the report of a run, "mergingPanel").
    QString labels(const QString &window)
    {
        QStringList texts;
        for (const QJsonValue &widget : widgets(window, QStringLiteral("QLabel")))
            for (const QJsonValue &text : widget.toObject().value(QLatin1String("texts")).toArray())
                texts << text.toString();
        return texts.join(QLatin1Char('|'));
    }

    // Whether a window of that object name is shown.
    bool shows(const QString &name)
    {
        for (const QJsonValue &window : windows())
            if (window.toObject().value(QLatin1String("name")).toString() == name)
                return true;
        return false;
    }

    // Whether the merge sheet shows a label of that object name.
    bool sheetShows(const QString &name)
    {
        for (const QJsonValue &widget : widgets(QStringLiteral("mergePanel"), QStringLiteral("QLabel")))
            if (widget.toObject().value(QLatin1String("name")).toString() == name)
                return true;
        return false;
    }

    // Adds the file as a template in the open Merge pane of the preferences.
    void addTemplate(const QString &file)
    {
        const QString prefs = QStringLiteral("Preferences");
        click({.window = prefs, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("Add…")});
        sync();
        click({.window = QStringLiteral("Add a Template"), .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("Choose…")});
        chooseFile(file);
        sync();
        click({.window = QStringLiteral("Add a Template"), .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("OK")});
        sync();
    }

    // Adds the file as a template in the Merge preferences, saves them, and
    // opens the merge sheet on it for the contacts of those names.
    void mergeWithNewTemplate(const QString &file, const QStringList &names)
    {
        ASSERT_NO_FATAL_FAILURE(openPreferencePane(QStringLiteral("Merge")));
        addTemplate(file);
        click({.window = QStringLiteral("Preferences"), .text = QStringLiteral("Apply")});
        sync();
        dismissWindows();
        ASSERT_NO_FATAL_FAILURE(openMergeFor(names));
        ASSERT_NO_FATAL_FAILURE(chooseTemplate(QStringLiteral("Unnamed template")));
    }

    // The one RTF letter merged on the desktop, once the run reports it complete.
    QByteArray mergedLetter()
    {
        click({.window = kSheet, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("Merge")});
        EXPECT_TRUE(eventually([this] { return labels(QStringLiteral("mergingPanel")).contains(QLatin1String("Merge Complete")); }))
            << labels(QStringLiteral("mergingPanel")).toStdString();
        const QDir desktop(home() + QStringLiteral("/Desktop"));
        const QStringList merged = desktop.entryList({QStringLiteral("*.rtf")}, QDir::Files);
        EXPECT_EQ(merged.size(), 1) << desktop.entryList().join(QLatin1Char('|')).toStdString();
        QFile letter(merged.isEmpty() ? QString() : desktop.filePath(merged.first()));
        return letter.open(QIODevice::ReadOnly) ? letter.readAll() : QByteArray();
    }

    static inline const QString kSheet = QStringLiteral("Merge");
};

TEST_F(DocumentMergeJourney, ALetterMergedForAContactCarriesItsName)
{
    skipAssistant();
    // The merge panel saves on the desktop by default.
    QDir().mkpath(home() + QStringLiteral("/Desktop"));
    ASSERT_TRUE(startAndDismissQuestions());
    makeSampleRecords({QStringLiteral("Annabel")}, 0);
    chooseModule(QStringLiteral("Contacts"));
    ASSERT_TRUE(select(QStringLiteral("Annabel"), {.window = QStringLiteral("WABMainWindow")}));
    const QStringList shown = rows();
    qsizetype row = -1;
    for (qsizetype i = 0; i < shown.size() && row < 0; ++i)
        if (shown.at(i).contains(QLatin1String("Annabel")))
            row = i;
    ASSERT_GE(row, 0) << shown.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(rightClickRow(int(row)));
    choosePopupItem(QStringLiteral("Merge Document..."));
    sync();
    ASSERT_TRUE(windowTitles().contains(QStringLiteral("Merge")))
        << windowTitles().join(QLatin1Char('|')).toStdString() << " / " << alerts().join(QLatin1Char('|')).toStdString();

    // The default letters come in three forms each: the third is the first
    // letter as RTF, which reads back as text.
    focus({.window = QStringLiteral("Merge"), .cls = QStringLiteral("QComboBox")});
    key(QStringLiteral("Down"));
    key(QStringLiteral("Down"));
    EXPECT_TRUE(value({.window = QStringLiteral("Merge"), .cls = QStringLiteral("QComboBox")})
                    .value(QLatin1String("text"))
                    .toString()
                    .contains(QLatin1String("rtf")));
    click({.window = QStringLiteral("Merge"), .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("Merge")});
    waitUntil([&] { return !QDir(home() + QStringLiteral("/Desktop")).entryList({QStringLiteral("*.rtf")}, QDir::Files).isEmpty(); });

    const QDir desktop(home() + QStringLiteral("/Desktop"));
    const QStringList merged = desktop.entryList({QStringLiteral("*.rtf")}, QDir::Files);
    ASSERT_EQ(merged.size(), 1) << desktop.entryList().join(QLatin1Char('|')).toStdString() << " / "
                                << windowTitles().join(QLatin1Char('|')).toStdString();
    QFile letter(desktop.filePath(merged.first()));
    ASSERT_TRUE(letter.open(QIODevice::ReadOnly));
    const QByteArray text = letter.readAll();
    EXPECT_TRUE(text.contains("Dear Annabel,")) << text.left(600).constData();
    EXPECT_FALSE(text.contains("${contact.")) << text.left(600).constData();
}

// Two contacts merged at once into an RTF letter under a name of the user's
// choice, each letter recorded as a Document sent to its contact and
// attached to it; the report offers the files, which Show Files opens.
TEST_F(DocumentMergeJourney, LettersForSeveralContactsAreNamedRecordedAndAttached)
{
    skipAssistant();
    QDir().mkpath(home() + QStringLiteral("/Desktop"));
    const QString letters = home() + QStringLiteral("/Letters");
    QDir().mkpath(letters);
    ASSERT_TRUE(startAndDismissQuestions());
    makeSampleRecords({QStringLiteral("Annabel"), QStringLiteral("Bertrand")}, 0);
    ASSERT_NO_FATAL_FAILURE(openMergeFor({QStringLiteral("Annabel"), QStringLiteral("Bertrand")}));

    EXPECT_TRUE(labels(QStringLiteral("mergePanel")).contains(QLatin1String("Merge letters for 2 contacts"))) << labels(QStringLiteral("mergePanel")).toStdString();
    // The folder chosen with the folder button.
    const Locator saveIn{.window = kSheet, .cls = QStringLiteral("QLineEdit"), .label = QStringLiteral("Save in:")};
    EXPECT_EQ(text(saveIn), home() + QStringLiteral("/Desktop"));
    click({.window = kSheet, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("Choose...")});
    chooseFile(letters);
    sync();
    EXPECT_EQ(text(saveIn), letters);
    ASSERT_NO_FATAL_FAILURE(chooseTemplate(QStringLiteral("Thank you letter (rtf)")));
    type(QStringLiteral("Offer letter"), {.window = kSheet, .cls = QStringLiteral("QLineEdit"), .label = QStringLiteral("File name:")});
    const Locator record{.window = kSheet, .cls = QStringLiteral("QCheckBox"), .name = QStringLiteral("mergeCreateCommunicationButton")};
    ASSERT_FALSE(value(record).value(QLatin1String("checked")).toBool());
    click(record, QPoint(8, 10));
    click({.window = kSheet, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("Merge")});

    ASSERT_TRUE(eventually([this] { return labels(QStringLiteral("mergingPanel")).contains(QLatin1String("Merge Complete")); })) << labels(QStringLiteral("mergingPanel")).toStdString();
    EXPECT_TRUE(labels(QStringLiteral("mergingPanel")).contains(QLatin1String("The merge was successful."))) << labels(QStringLiteral("mergingPanel")).toStdString();

    // One letter per contact, under the chosen name; the second of the same
    // minute is numbered.
    const QDir folder(letters);
    const QStringList merged = folder.entryList({QStringLiteral("*.rtf")}, QDir::Files, QDir::Name);
    ASSERT_EQ(merged.size(), 2) << folder.entryList().join(QLatin1Char('|')).toStdString();
    QStringList paths;
    QByteArray bodies;
    for (const QString &name : merged) {
        EXPECT_TRUE(name.startsWith(QLatin1String("Offer letter-"))) << name.toStdString();
        paths << folder.filePath(name);
        QFile file(paths.last());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        bodies += file.readAll();
    }
    EXPECT_TRUE(bodies.contains("Dear Annabel,"));
    EXPECT_TRUE(bodies.contains("Dear Bertrand,"));

    // Each letter is a Document sent to its contact, pointing at its file.
    QStringList subjects;
    for (const QVariantList &row : storeRows(Store::Communications,
                                             QStringLiteral("SELECT a_subject FROM t_CoreRecord WHERE ent = ? ORDER BY a_subject"),
                                             {QStringLiteral("Document")}))
        subjects << row.value(0).toString();
    EXPECT_EQ(subjects, (QStringList{QStringLiteral("Thank you letter (rtf) sent to Annabel"),
                                     QStringLiteral("Thank you letter (rtf) sent to Bertrand")}));
    EXPECT_TRUE(storesHold(paths.first()));
    EXPECT_TRUE(storesHold(paths.last()));

    // Both letters are attached to their contacts.
    QFile attachments(dataFolder() + QStringLiteral("/AttachedPathes.plist"));
    ASSERT_TRUE(attachments.open(QIODevice::ReadOnly));
    const QByteArray attached = attachments.readAll();
    for (const QString &path : paths)
        EXPECT_TRUE(attached.contains(path.toUtf8())) << attached.constData();

    // Show Files opens both letters and closes the report.
    const qsizetype before = launches().size();
    click({.window = QStringLiteral("mergingPanel"), .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("Show Files")});
    sync();
    const QString opened = launches().mid(before).join(QLatin1Char('\n'));
    for (const QString &path : paths)
        EXPECT_TRUE(opened.contains(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded))
                    || opened.contains(path))
            << opened.toStdString();
    EXPECT_FALSE(shows(QStringLiteral("mergingPanel")));

    // The communications module lists the new Documents at once.
    chooseModule(QStringLiteral("Communications"));
    sync();
    const QString listed =
        rows({.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("WABComCenterResultTable")}).join(QLatin1Char('|'));
    EXPECT_TRUE(listed.contains(QLatin1String("Thank you letter (rtf) sent to Annabel"))
                && listed.contains(QLatin1String("Thank you letter (rtf) sent to Bertrand")))
        << listed.toStdString();

    ASSERT_EQ(quit(), 0);
    EXPECT_TRUE(storedDefault(QStringLiteral("CreateCommunicationAfterMerge")).toBool());
    EXPECT_EQ(storedDefault(QStringLiteral("MergeFolderPath")).toString(), letters);
}

// A Word, an OpenDocument letter and the spreadsheet invoice merged for one
// contact: each document carries the contact's name where its keys were; a
// template whose file went away after the sheet opened is refused with an
// alert and the sheet stays for another choice.
TEST_F(DocumentMergeJourney, EachKindOfDocumentIsFilledAndAVanishedTemplateIsRefused)
{
    skipAssistant();
    QDir().mkpath(home() + QStringLiteral("/Desktop"));
    // A folder remembered from an earlier merge that is gone since.
    setStoredDefault(QStringLiteral("MergeFolderPath"), home() + QStringLiteral("/Gone"));
    ASSERT_TRUE(startAndDismissQuestions());
    makeSampleRecords({QStringLiteral("Annabel")}, 0);
    ASSERT_NO_FATAL_FAILURE(openMergeFor({QStringLiteral("Annabel")}));
    EXPECT_TRUE(labels(QStringLiteral("mergePanel")).contains(QLatin1String("Merge a letter for 1 Contact"))) << labels(QStringLiteral("mergePanel")).toStdString();
    EXPECT_EQ(text({.window = kSheet, .cls = QStringLiteral("QLineEdit"), .label = QStringLiteral("Save in:")}),
              home() + QStringLiteral("/Desktop"));
    // A default document of each kind, with the part of it that holds its text.
    const struct
    {
        const char *templateName;
        const char *extension;
        const char *part;
        const char *filled;
    } kinds[] = {
        {"Thank you letter (Word)", "docx", "word/document.xml", "Dear Annabel,"},
        {"Thank you letter (OpenDocument)", "odt", "content.xml", "Dear Annabel,"},
        {"Invoice", "ods", "content.xml", "Annabel"},
    };
    const QDir desktop(home() + QStringLiteral("/Desktop"));
    const char *mergedLast = nullptr;
    for (const auto &kind : kinds) {
        SCOPED_TRACE(kind.templateName);
        if (!shows(QStringLiteral("mergePanel")))
            ASSERT_NO_FATAL_FAILURE(openMergeFor({QStringLiteral("Annabel")}));
        // The sheet opens again on the template merged last.
        if (mergedLast)
            EXPECT_EQ(value({.window = kSheet, .cls = QStringLiteral("QComboBox")}).value(QLatin1String("text")).toString(),
                      QLatin1String(mergedLast));
        mergedLast = kind.templateName;
        ASSERT_NO_FATAL_FAILURE(chooseTemplate(QLatin1String(kind.templateName)));
        // A Word template shows its notice beside the attention image; the others neither.
        const bool word = QLatin1String(kind.extension) == QLatin1String("docx");
        EXPECT_EQ(sheetShows(QStringLiteral("mergeAttentionBubble")), word);
        EXPECT_EQ(sheetShows(QStringLiteral("mergeWordAttentionTextField")), word);
        click({.window = kSheet, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("Merge")});
        ASSERT_TRUE(eventually([this] { return labels(QStringLiteral("mergingPanel")).contains(QLatin1String("Merge Complete")); }))
            << labels(QStringLiteral("mergingPanel")).toStdString();
        const QStringList merged = desktop.entryList({QStringLiteral("*.") + QLatin1String(kind.extension)}, QDir::Files);
        ASSERT_EQ(merged.size(), 1) << desktop.entryList().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(merged.first().startsWith(QLatin1String("merged_Contact-"))) << merged.first().toStdString();
        const auto body = platform::zip::readMember(desktop.filePath(merged.first()), QLatin1String(kind.part));
        ASSERT_TRUE(body.has_value());
        EXPECT_TRUE(body->contains(kind.filled)) << body->left(800).constData();
        EXPECT_FALSE(body->contains("${contact.")) << body->left(800).constData();
        click({.window = QStringLiteral("mergingPanel"), .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("OK")});
        sync();
    }

    // The template's file removed while the sheet is open.
    ASSERT_NO_FATAL_FAILURE(openMergeFor({QStringLiteral("Annabel")}));
    ASSERT_NO_FATAL_FAILURE(chooseTemplate(QStringLiteral("Blank letter (rtf)")));
    const QString blank = dataFolder() + QStringLiteral("/Document Merge Templates/Blank letter.rtf");
    ASSERT_TRUE(QFile::remove(blank)) << blank.toStdString();
    const QStringList before = QDir(home() + QStringLiteral("/Desktop")).entryList(QDir::Files);
    click({.window = kSheet, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("Merge")});
    sync();
    EXPECT_TRUE(alerts().join(QLatin1Char('|')).contains(QLatin1String("Template File does not exist")))
        << alerts().join(QLatin1Char('|')).toStdString();
    answer(QStringLiteral("OK"));
    sync();
    EXPECT_TRUE(shows(QStringLiteral("mergePanel")));
    EXPECT_FALSE(shows(QStringLiteral("mergingPanel")));
    EXPECT_EQ(QDir(home() + QStringLiteral("/Desktop")).entryList(QDir::Files), before);
}

// The Merge pane of the preferences: the default set listed at a first
// start (the list file is written at the first save only), a template
// added without a name listed as "Unnamed template", saved with Apply and
// offered at once by the merge sheet, which fills it for the contact.
TEST_F(DocumentMergeJourney, ATemplateAddedInThePreferencesIsSavedAndMerged)
{
    skipAssistant();
    QDir().mkpath(home() + QStringLiteral("/Desktop"));
    const QString offer = writeHomeFile(QStringLiteral("Offer.rtf"),
                                        "{\\rtf1\\ansi Hello ${contact.firstname}, here is our offer. (${contact.categories})}");
    ASSERT_TRUE(startAndDismissQuestions());
    makeSampleRecords({QStringLiteral("Annabel")}, 0);
    // Annabel is in the "Work" category, which the letter names.
    chooseModule(QStringLiteral("Contacts"));
    ASSERT_TRUE(select(QStringLiteral("Annabel"), {.window = QStringLiteral("WABMainWindow")}));
    focus({.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABContactTableView")});
    ASSERT_TRUE(tickInCategoriesPanel(QStringLiteral("Work")));
    closeWindow(QStringLiteral("Categories"));

    const QString prefs = QStringLiteral("Preferences");
    ASSERT_NO_FATAL_FAILURE(openPreferencePane(QStringLiteral("Merge")));
    const Locator list{.window = prefs, .cls = QStringLiteral("QListView")};
    const QStringList defaults = rows(list);
    ASSERT_EQ(defaults.size(), 19) << defaults.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(defaults.first().startsWith(QLatin1String("Apologize letter (Word)"))) << defaults.first().toStdString();
    EXPECT_TRUE(defaults.last().startsWith(QLatin1String("Invoice"))) << defaults.last().toStdString();
    const QString listFile = dataFolder() + QStringLiteral("/mergeTemplatesPath.plist");
    EXPECT_FALSE(QFile::exists(listFile));
    // Edit needs one template chosen.
    const Locator edit{.window = prefs, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("Edit…")};
    EXPECT_TRUE(value(edit).value(QLatin1String("disabled")).toBool());

    addTemplate(offer);
    const QStringList added = rows(list);
    ASSERT_EQ(added.size(), 20) << added.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(added.last().startsWith(QLatin1String("Unnamed template"))) << added.last().toStdString();
    // The added template is the one chosen: Edit can change it at once.
    EXPECT_FALSE(value(edit).value(QLatin1String("disabled")).toBool());
    click({.window = prefs, .text = QStringLiteral("Apply")});
    sync();
    QFile saved(listFile);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray stored = saved.readAll();
    EXPECT_TRUE(stored.contains("Unnamed template")) << stored.right(400).constData();
    EXPECT_TRUE(stored.contains(offer.toUtf8())) << stored.right(400).constData();
    dismissWindows();

    ASSERT_NO_FATAL_FAILURE(openMergeFor({QStringLiteral("Annabel")}));
    ASSERT_NO_FATAL_FAILURE(chooseTemplate(QStringLiteral("Unnamed template")));
    const QByteArray written = mergedLetter();
    EXPECT_TRUE(written.contains("Hello Annabel, here is our offer. (Work)")) << written.constData();
}

// A letter of label-indexed keys merged for an imported card: each takes the
// phone of its own label; a kind written in other capitals is filled only
// beside the key written as listed, with that key's value, and else stays.
TEST_F(DocumentMergeJourney, LabelIndexedKeysInOtherCapitalsFollowTheKeyWrittenAsListed)
{
    skipAssistant();
    QDir().mkpath(home() + QStringLiteral("/Desktop"));
    const QString letter = writeHomeFile(QStringLiteral("Phones.rtf"),
                                         "{\\rtf1\\ansi Car ${contact.phone.label[Car]}; CAR ${contact.phone.label[CAR]}; "
                                         "beside ${contact.PHONE.label[car]}; alone ${contact.EMAIL.label[Home]}.}");
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Contacts"));
    importContacts(QStringLiteral("A vCard file"),
                   writeHomeFile(QStringLiteral("phones.vcf"),
                                 "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lind;Annabel;;;\r\nFN:Annabel Lind\r\n"
                                 "item1.TEL:555-0102\r\nitem1.X-ABLabel:Car\r\n"
                                 "item2.TEL:555-0107\r\nitem2.X-ABLabel:CAR\r\n"
                                 "item3.EMAIL:ann@example.org\r\nitem3.X-ABLabel:Home\r\nEND:VCARD\r\n"));
    answer(QStringLiteral("OK"));
    sync();
    ASSERT_NO_FATAL_FAILURE(mergeWithNewTemplate(letter, {QStringLiteral("Annabel Lind")}));
    const QByteArray written = mergedLetter();
    EXPECT_TRUE(written.contains("Car 555-0102; CAR 555-0107; beside 555-0102; alone ${contact.EMAIL.label[Home]}."))
        << written.constData();
}

// An OpenDocument template that lacks its text part: the merge
// reports the engine's error under the line of the contact it was making,
// with OK and no Show Files, and no document is left.
TEST_F(DocumentMergeJourney, ATemplateWithoutItsTextPartEndsInTheEnginesError)
{
    skipAssistant();
    QDir().mkpath(home() + QStringLiteral("/Desktop"));
    const QString broken = home() + QStringLiteral("/Broken.odt");
    ASSERT_TRUE(platform::zip::createArchive(
        broken, {{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.text"},
                 {QStringLiteral("styles.xml"), "<office:document-styles/>"}}));
    ASSERT_TRUE(startAndDismissQuestions());
    makeSampleRecords({QStringLiteral("Annabel")}, 0);
    ASSERT_NO_FATAL_FAILURE(mergeWithNewTemplate(broken, {QStringLiteral("Annabel")}));
    click({.window = kSheet, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("Merge")});
    ASSERT_TRUE(eventually([this] {
        return labels(QStringLiteral("mergingPanel")).contains(QLatin1String("An Error Occured During the Merge"));
    })) << labels(QStringLiteral("mergingPanel")).toStdString();
    const QString report = labels(QStringLiteral("mergingPanel"));
    EXPECT_TRUE(report.contains(QLatin1String("Creating for Annabel (1/1)"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QLatin1String("Result of file uncompression is nil\nNo archive in file")))
        << report.toStdString();
    QStringList buttons;
    for (const QJsonValue &button : widgets(QStringLiteral("mergingPanel"), QStringLiteral("QPushButton")))
        for (const QJsonValue &text : button.toObject().value(QLatin1String("texts")).toArray())
            buttons << text.toString();
    EXPECT_EQ(buttons, QStringList{QStringLiteral("OK")});
    EXPECT_TRUE(QDir(home() + QStringLiteral("/Desktop")).entryList({QStringLiteral("*.odt")}, QDir::Files).isEmpty());
    click({.window = QStringLiteral("mergingPanel"), .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("OK")});
    sync();
    EXPECT_FALSE(shows(QStringLiteral("mergingPanel")));
}

// The template pop-up's last item, "Add Template...", opens the Merge pane of
// the preferences; the sheet keeps its first template.
TEST_F(DocumentMergeJourney, AddTemplateInThePopUpOpensTheMergePreferences)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    makeSampleRecords({QStringLiteral("Annabel")}, 0);
    ASSERT_NO_FATAL_FAILURE(openMergeFor({QStringLiteral("Annabel")}));
    const Locator popUp{.window = kSheet, .cls = QStringLiteral("QComboBox")};
    const QString first = value(popUp).value(QLatin1String("text")).toString();
    focus(popUp);
    key(QStringLiteral("End"), popUp);
    EXPECT_TRUE(eventually([this] { return windowTitles().contains(QStringLiteral("Merge Preferences")); }))
        << windowTitles().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(value(popUp).value(QLatin1String("text")).toString(), first);
}


// The Merge pane as the user keeps it: two templates dragged together to a
// later place land there in their order and stay selected; a double click
// opens a template; Restore Defaults, once confirmed, lists the default set
// a second time after the list and keeps a default document the user
// changed; Apply stores the list in that order.
TEST_F(DocumentMergeJourney, TheMergePaneReordersOpensAndAddsTheDefaultsAgain)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    const QString prefs = QStringLiteral("Preferences");
    ASSERT_NO_FATAL_FAILURE(openPreferencePane(QStringLiteral("Merge")));
    const Locator list{.window = prefs, .cls = QStringLiteral("QListView")};
    auto names = [&] {
        QStringList shown;
        for (const QVariant &entry : platform::PropertyList::readFile(dataFolder() + QStringLiteral("/mergeTemplatesPath.plist")).toList())
            shown << entry.toMap().value(QStringLiteral("templateName")).toString();
        return shown;
    };
    ASSERT_EQ(rows(list).size(), 19);

    // Rows 0 and 2 dropped above row 4.
    const QRect fifth = rowRect(list, QStringLiteral("Backorder letter (OpenDocument)"));
    ASSERT_TRUE(fifth.isValid());
    drop({QStringLiteral("Apologize letter (Word)"), QStringLiteral("Apologize letter (rtf)")}, list, list,
         fifth.topLeft() + QPoint(20, 2));
    const QStringList moved = rows(list);
    ASSERT_EQ(moved.size(), 19);
    const QStringList expected{QStringLiteral("Apologize letter (OpenDocument)"), QStringLiteral("Backorder letter (Word)"),
                               QStringLiteral("Apologize letter (Word)"), QStringLiteral("Apologize letter (rtf)"),
                               QStringLiteral("Backorder letter (OpenDocument)")};
    for (int row = 0; row < expected.size(); ++row)
        EXPECT_TRUE(moved.at(row).startsWith(expected.at(row))) << row << ": " << moved.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(selectedRows(list), (QList<int>{2, 3}));
    const Locator edit{.window = prefs, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("Edit…")};
    EXPECT_TRUE(value(edit).value(QLatin1String("disabled")).toBool()) << "two templates chosen";

    // A double click opens the template's document.
    const QString folder = dataFolder() + QStringLiteral("/Document Merge Templates");
    const QString blank = folder + QStringLiteral("/Blank letter.rtf");
    auto opened = [&] {
        const QString all = launches().join(QLatin1Char('\n'));
        return all.contains(QUrl::fromLocalFile(blank).toString(QUrl::FullyEncoded)) || all.contains(blank);
    };
    ASSERT_FALSE(opened());
    // The double click's first press, then its second.
    ASSERT_TRUE(select(QStringLiteral("Blank letter (rtf)"), list));
    ASSERT_TRUE(select(QStringLiteral("Blank letter (rtf)"), list, true));
    EXPECT_TRUE(eventually(opened)) << launches().join(QLatin1Char('|')).toStdString();

    // A default letter the user changed.
    const QString changed = folder + QStringLiteral("/Thank you letter.rtf");
    {
        QFile file(changed);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("{\\rtf1 mine}");
    }
    const QString question = QStringLiteral("Are you sure you want to add the default merge documents?");
    click({.window = prefs, .text = QStringLiteral("Restore Defaults")});
    ASSERT_TRUE(eventually([&] { return alerts().join(QLatin1Char('|')).contains(question); }))
        << alerts().join(QLatin1Char('|')).toStdString();
    answer(QStringLiteral("Cancel"));
    sync();
    EXPECT_EQ(rows(list).size(), 19) << "cancelled: nothing added";
    click({.window = prefs, .text = QStringLiteral("Restore Defaults")});
    ASSERT_TRUE(eventually([&] { return alerts().join(QLatin1Char('|')).contains(question); }))
        << alerts().join(QLatin1Char('|')).toStdString();
    answer(QStringLiteral("OK"));
    sync();
    const QStringList twice = rows(list);
    ASSERT_EQ(twice.size(), 38);
    EXPECT_TRUE(twice.at(19).startsWith(QLatin1String("Apologize letter (Word)"))) << twice.at(19).toStdString();
    EXPECT_TRUE(twice.last().startsWith(QLatin1String("Invoice"))) << twice.last().toStdString();
    QFile kept(changed);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("{\\rtf1 mine}"));

    EXPECT_FALSE(QFile::exists(dataFolder() + QStringLiteral("/mergeTemplatesPath.plist"))) << "stored only when applied";
    click({.window = prefs, .text = QStringLiteral("Apply")});
    sync();
    const QStringList stored = names();
    ASSERT_EQ(stored.size(), 38);
    EXPECT_EQ(stored.mid(0, 5), expected);
    EXPECT_EQ(stored.at(19), QStringLiteral("Apologize letter (Word)"));
}

} // namespace
} // namespace programtest
