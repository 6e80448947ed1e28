// The Events preference pane: the boxes and their user defaults, the
// default time zone, restoring the defaults, and the template editor.

#include "PaneTestSupport.h"
#include "WABCalendarCustomTypeModel.h"
#include "WABEventController.h"
#include "WABEventPreferencePane.h"
#include "WABEventTemplateEditor.h"
#include "WABEventTemplates.h"
#include "WABMergeKeyField.h"

#include "WBRKTypeTokens.h"

#include "WCLKTimeZoneSelector.h"
#include "WFKCalendar.h"
#include "WFKTimeZoneArchive.h"
#include "WPKIconbarPrefItem.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/testmain/GalleryHelper.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QStringList boxKeys{QStringLiteral("EventStripped"),
                          QStringLiteral("3.8_EventCancelledStriked"),
                          QStringLiteral("3_QuickDayInspector"),
                          QStringLiteral("3.2_ShowCurrentTimeWeekView"),
                          QStringLiteral("WCLKShowTimeInMonthView"),
                          WABEventPreferencePane::invitationsKey,
                          WABEventPreferencePane::birthdayKey,
                          WABEventPreferencePane::timeZoneSupportKey,
                          WABEventPreferencePane::askTimeZoneKey};

class EventsPreferencePane : public testing::Test
{
protected:
    void SetUp() override
    {
        for (const QString &key : boxKeys + QStringList{WABEventPreferencePane::localTimeZoneKey,
                                                        WABEventPreferencePane::birthdayColorKey,
                                                        WABEventPreferencePane::desktopFileKey,
                                                        WABEventTemplates::dictionaryKey})
            defaults().removeObjectForKey(key);
        WFKCalendar::setDefaultTimeZone(QTimeZone());
        standIns.add(QStringLiteral("WABEventLocalController"));
        platform::Alert::setResponder([this](const platform::AlertRequest &request) {
            alerts.append(request.messageText);
            return platform::AlertAnswer{answer, false};
        });
        templates = WABEventTemplates::defaultDictionary();
    }
    void TearDown() override
    {
        platform::Alert::setResponder({});
        WFKCalendar::setDefaultTimeZone(QTimeZone());
    }
    static platform::UserDefaults &defaults() { return platform::UserDefaults::standardUserDefaults(); }

    std::unique_ptr<WABEventPreferencePane> makePane()
    {
        return std::make_unique<WABEventPreferencePane>(
            [this] { return templates; }, [this](const QVariantMap &t) { templates = t; },
            [this] { templates = WABEventTemplates::defaultDictionary(); });
    }

    // Gives a template of the dictionary that alarm.
    void setTemplateAlarm(const QString &key, const QVariantMap &alarm)
    {
        QVariantMap entry = templates.value(key).toMap();
        entry.insert(QStringLiteral("alarm"), alarm);
        templates.insert(key, entry);
    }
    // An e-mail alarm without address, some hours before or after.
    static QVariantMap emailAlarm(const QString &hours, const QString &position)
    {
        return {{QStringLiteral("mode"), 10003},
                {QStringLiteral("duration"), hours},
                {QStringLiteral("unit"), QStringLiteral("H")},
                {QStringLiteral("position"), position}};
    }

    PaneStandIns standIns;
    QVariantMap templates;
    QStringList alerts;
    int answer = 0;
};

TEST_F(EventsPreferencePane, BoxesShowAndStoreTheirDefaults)
{
    // Every box shows what is stored ("ask" included) and stores what it
    // shows, on and off alike (the birthday box too, with no scanner).
    for (bool stored : {true, false}) {
        SCOPED_TRACE(stored);
        for (const QString &key : boxKeys)
            defaults().setBool(stored, key);
        defaults().setInteger(1, WABEventPreferencePane::desktopFileKey);
        auto pane = makePane();
        EXPECT_FALSE(pane->savePreferences()); // nothing before the first display
        pane->preferencesWillDisplay();
        for (const QString &key : boxKeys)
            EXPECT_EQ(pane->checkBox(key)->isChecked(), stored) << key.toStdString();
        EXPECT_TRUE(pane->desktopFileButton(1)->isChecked());
        EXPECT_EQ(pane->birthdayColorWell()->isEnabled(), stored);
        EXPECT_EQ(pane->timeZoneSelector()->isEnabled(), stored);
        EXPECT_EQ(pane->checkBox(WABEventPreferencePane::askTimeZoneKey)->isEnabled(), stored);

        for (const QString &key : boxKeys)
            pane->checkBox(key)->setChecked(!stored);
        pane->desktopFileButton(0)->setChecked(true);
        pane->savePreferences();
        for (const QString &key : boxKeys)
            EXPECT_EQ(defaults().boolForKey(key), !stored) << key.toStdString();
        EXPECT_EQ(defaults().integerForKey(WABEventPreferencePane::desktopFileKey), 0);
        EXPECT_EQ(defaults().objectForKey(WABEventTemplates::dictionaryKey).toMap(), templates);
    }
    // No colour stored: red, written as its code.
    EXPECT_EQ(defaults().stringForKey(WABEventPreferencePane::birthdayColorKey), QStringLiteral("#FF0000"));
}

TEST_F(EventsPreferencePane, AnInstalledBirthdayScannerFollowsTheBox)
{
    PaneStandIn *scanner = standIns.add(QStringLiteral("WABBirthdaySubscribeController"));
    auto pane = makePane();
    pane->preferencesWillDisplay();
    QCheckBox *box = pane->checkBox(WABEventPreferencePane::birthdayKey);
    // Each save asks the scanner only when it is not doing what the box says.
    const struct
    {
        bool checked;
        const char *asked; // the call made, or none
    } saves[] = {{true, "startScanningContactBirthdays"}, {true, nullptr}, {false, "stopScanningContactBirthdays"},
                 {false, nullptr}};
    for (const auto &save : saves) {
        SCOPED_TRACE(save.checked);
        standIns.log.clear();
        box->setChecked(save.checked);
        pane->savePreferences();
        const QStringList expected =
            save.asked ? QStringList{QStringLiteral("WABBirthdaySubscribeController.") + QLatin1String(save.asked)}
                       : QStringList{};
        QStringList asked;
        for (const QString &call : std::as_const(standIns.log))
            if (call.startsWith(QLatin1String("WABBirthdaySubscribeController.")))
                asked << call;
        EXPECT_EQ(asked, expected);
        EXPECT_EQ(scanner->subscribed, save.checked);
        EXPECT_EQ(defaults().boolForKey(WABEventPreferencePane::birthdayKey), save.checked);
    }
}

TEST_F(EventsPreferencePane, TimeZoneSupportChoosesTheDefaultZone)
{
    auto pane = makePane();
    pane->preferencesWillDisplay();
    QCheckBox *support = pane->checkBox(WABEventPreferencePane::timeZoneSupportKey);
    support->setChecked(true);
    pane->timeZoneSupportActivated();
    pane->timeZoneSelector()->setSelectedTimeZone(QTimeZone("Asia/Tokyo"));
    EXPECT_TRUE(pane->savePreferences());
    EXPECT_EQ(WFKCalendar::defaultTimeZone().id(), QByteArray("Asia/Tokyo"));
    // Kept as a keyed archive, which the next start reads back.
    const QVariant stored = defaults().objectForKey(WABEventPreferencePane::localTimeZoneKey);
    EXPECT_EQ(stored.typeId(), QMetaType::QByteArray);
    EXPECT_EQ(WFKTimeZoneArchive::unarchivedTimeZone(stored).id(), QByteArray("Asia/Tokyo"));

    // The zone that is already the default changes nothing on screen.
    pane->preferencesDidDisplay();
    EXPECT_FALSE(pane->savePreferences());

    // Support off: the computer's zone is the default, the stored one goes.
    support->setChecked(false);
    pane->timeZoneSupportActivated();
    EXPECT_FALSE(pane->timeZoneSelector()->isEnabled());
    EXPECT_TRUE(pane->savePreferences());
    EXPECT_EQ(WFKCalendar::defaultTimeZone().id(), QTimeZone::systemTimeZone().id());
    EXPECT_FALSE(defaults().objectForKey(WABEventPreferencePane::localTimeZoneKey).isValid());
    EXPECT_EQ(standIns.log, (QStringList{QStringLiteral("WABEventLocalController.shouldApplyEventsPreferences(YES)"),
                                         QStringLiteral("WABEventLocalController.shouldApplyEventsPreferences(NO)"),
                                         QStringLiteral("WABEventLocalController.shouldApplyEventsPreferences(YES)")}));
}

TEST_F(EventsPreferencePane, RestoringDefaultsAsksFirst)
{
    for (const QString &key : boxKeys)
        defaults().setBool(true, key);
    defaults().setObject(QStringLiteral("#0000FF"), WABEventPreferencePane::birthdayColorKey);
    // A scanner already at work, since the birthday box was on.
    PaneStandIn *scanner = standIns.add(QStringLiteral("WABBirthdaySubscribeController"));
    scanner->subscribed = true;
    auto pane = makePane();
    pane->preferencesWillDisplay();
    ASSERT_EQ(pane->birthdayColor(), QColor(Qt::blue));
    QVariantMap edited = templates;
    edited.insert(WABEventTemplates::standard, QVariantMap{{QStringLiteral("summary"), QStringLiteral("Mine")}});
    templates = edited;

    answer = 1; // Cancel
    pane->defaultsActivated(nullptr);
    QCoreApplication::processEvents(); // the question is answered on the event loop
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(pane->checkBox(QStringLiteral("EventStripped"))->isChecked());
    EXPECT_EQ(templates, edited);
    EXPECT_TRUE(scanner->subscribed);

    answer = 0; // OK
    pane->defaultsActivated(nullptr);
    QCoreApplication::processEvents();
    const QStringList on{QStringLiteral("3_QuickDayInspector"), QStringLiteral("3.2_ShowCurrentTimeWeekView"),
                         WABEventPreferencePane::invitationsKey,
                         WABEventPreferencePane::askTimeZoneKey}; // "ask" keeps its state
    for (const QString &key : boxKeys)
        EXPECT_EQ(defaults().boolForKey(key), on.contains(key)) << key.toStdString();
    EXPECT_EQ(templates, WABEventTemplates::defaultDictionary());
    // Birthdays off: the well is red and disabled, the scanner stops.
    EXPECT_EQ(pane->birthdayColor(), QColor(Qt::red));
    EXPECT_FALSE(pane->birthdayColorWell()->isEnabled());
    EXPECT_EQ(defaults().stringForKey(WABEventPreferencePane::birthdayColorKey), QStringLiteral("#FF0000"));
    EXPECT_FALSE(scanner->subscribed);
    // Time zones off: the selector is disabled and the stored zone goes.
    EXPECT_FALSE(pane->timeZoneSelector()->isEnabled());
    EXPECT_FALSE(defaults().objectForKey(WABEventPreferencePane::localTimeZoneKey).isValid());
    EXPECT_EQ(pane->templateEditor()->summaryField()->text(),
              WABEventTemplates::defaultDictionary().value(WABEventTemplates::standard).toMap().value(
                  QStringLiteral("summary")).toString());
}

TEST_F(EventsPreferencePane, TemplateEditorEditsTheChosenTemplate)
{
    setTemplateAlarm(WABEventTemplates::meeting, emailAlarm(QStringLiteral("2"), QStringLiteral("A")));
    auto pane = makePane();
    pane->preferencesWillDisplay();
    WABEventTemplateEditor *editor = pane->templateEditor();
    pane->displayPreferencesTab(2);
    saveGalleryImage(QStringLiteral("EventsPreferencesTemplates"), galleryGrab(*pane->view()));

    // Switching templates shows each alarm as it is; each keeps what it
    // means (the shown values are written back: "B" is stored as "-P").
    const auto meaning = [](const QVariantMap &all, const QString &key) {
        const QVariantMap alarm = all.value(key).toMap().value(QStringLiteral("alarm")).toMap();
        return std::make_pair(WABEventTemplates::alarmTrigger(alarm), WABEventTemplates::alarmMode(alarm));
    };
    editor->showTemplate(2); // birthday: a message with sound one day before
    EXPECT_TRUE(editor->alarmButton()->isChecked());
    EXPECT_EQ(editor->alarmModePopUp()->currentIndex(), 0);
    EXPECT_TRUE(editor->soundButton()->isChecked());
    EXPECT_EQ(editor->unitPopUp()->currentIndex(), 2);
    EXPECT_EQ(editor->positionPopUp()->currentIndex(), 0);
    editor->showTemplate(3); // meeting: an e-mail two hours after, no address
    EXPECT_EQ(editor->alarmModePopUp()->currentIndex(), 1);
    EXPECT_EQ(editor->emailComboBox()->currentText(), QStringLiteral("invalid:email"));
    EXPECT_EQ(editor->durationField()->value(), 2);
    EXPECT_EQ(editor->positionPopUp()->currentIndex(), 1);
    for (const QString &key : {WABEventTemplates::birthday, WABEventTemplates::meeting})
        EXPECT_EQ(meaning(editor->templates(), key), meaning(templates, key)) << key.toStdString();
    EXPECT_EQ(meaning(editor->templates(), WABEventTemplates::birthday), std::make_pair(QStringLiteral("-P1D"), 10001));
    EXPECT_EQ(meaning(editor->templates(), WABEventTemplates::meeting), std::make_pair(QStringLiteral("PT2H"), 10003));
    // The stand-in of the missing address is not stored.
    EXPECT_FALSE(editor->templates().value(WABEventTemplates::meeting).toMap().value(QStringLiteral("alarm"))
                     .toMap().contains(QStringLiteral("email")));

    // Edits land in the chosen template only.
    editor->summaryField()->setText(QStringLiteral("Talk with $ATTENDEES$"));
    editor->summaryEdited();
    editor->repeatPopUp()->setCurrentIndex(2);
    editor->repeatChosen();
    editor->statusPopUp()->setCurrentIndex(3);
    editor->statusChosen();
    const QVariantMap edited = editor->templates().value(WABEventTemplates::meeting).toMap();
    EXPECT_EQ(edited.value(QStringLiteral("summary")), QStringLiteral("Talk with $ATTENDEES$"));
    EXPECT_EQ(edited.value(QStringLiteral("recurrence")), QStringLiteral("FREQ=WEEKLY"));
    EXPECT_EQ(edited.value(QStringLiteral("status")).toInt(), 10030);

    // A file alarm keeps its own file per template.
    editor->setFileChooser([] { return QStringLiteral("/home/user/agenda.pdf"); });
    editor->alarmModePopUp()->setCurrentIndex(2);
    editor->modeChosen();
    editor->chooseFile();
    EXPECT_EQ(editor->fileNameField()->text(), QStringLiteral("agenda.pdf"));
    const QVariantMap fileAlarm = editor->templates().value(WABEventTemplates::meeting).toMap()
                                      .value(QStringLiteral("alarm")).toMap();
    EXPECT_EQ(fileAlarm.value(QStringLiteral("mode")).toInt(), 10004);
    EXPECT_EQ(fileAlarm.value(QStringLiteral("file")), QStringLiteral("/home/user/agenda.pdf"));
    EXPECT_FALSE(editor->templates().value(WABEventTemplates::birthday).toMap().value(QStringLiteral("alarm"))
                     .toMap().contains(QStringLiteral("file")));

    // Off and on again: a fresh message 15 minutes before.
    editor->showTemplate(0);
    editor->alarmButton()->setChecked(true);
    editor->alarmToggled();
    EXPECT_EQ(editor->templates().value(WABEventTemplates::standard).toMap().value(QStringLiteral("alarm")).toMap(),
              WABEventTemplateEditor::defaultAlarm());
    EXPECT_EQ(WABEventTemplates::alarmTrigger(WABEventTemplateEditor::defaultAlarm()), QStringLiteral("-PT15M"));
    // The sound box turned on: a message with sound, the sounds next in line.
    pane->view()->show();
    editor->soundButton()->setChecked(true);
    editor->soundToggled();
    EXPECT_EQ(editor->templates().value(WABEventTemplates::standard).toMap().value(QStringLiteral("alarm")).toMap()
                  .value(QStringLiteral("mode")).toInt(),
              10001);
    EXPECT_TRUE(editor->soundPopUp()->isEnabled());
    EXPECT_EQ(editor->window()->focusWidget(), editor->soundPopUp());
    pane->view()->hide();
    editor->alarmButton()->setChecked(false);
    editor->alarmToggled();
    EXPECT_FALSE(editor->templates().value(WABEventTemplates::standard).toMap().contains(QStringLiteral("alarm")));
    EXPECT_FALSE(editor->durationField()->isEnabled());

    // The pane stores the edited templates.
    pane->savePreferences();
    EXPECT_EQ(templates, editor->templates());
    EXPECT_EQ(defaults().objectForKey(WABEventTemplates::dictionaryKey).toMap(), editor->templates());
}

// The alarm's e-mail field offers the user's own addresses, the first shown:
// a message alarm turned into an e-mail one is sent there; an e-mail alarm
// without address shows the stand-in, which is not stored.
TEST_F(EventsPreferencePane, AnAlarmTurnedIntoAnEmailGoesToTheUsersFirstAddress)
{
    setTemplateAlarm(WABEventTemplates::standard, WABEventTemplateEditor::defaultAlarm());
    setTemplateAlarm(WABEventTemplates::meeting, emailAlarm(QStringLiteral("1"), QStringLiteral("-P")));
    WABEventTemplateEditor editor;
    editor.setEmailAddresses({QStringLiteral("me@example.org"), QStringLiteral("home@example.org")});
    editor.setTemplates(templates);
    const auto alarmOf = [&editor](const QString &key) {
        return editor.templates().value(key).toMap().value(QStringLiteral("alarm")).toMap();
    };

    editor.alarmModePopUp()->setCurrentIndex(1);
    editor.modeChosen();
    EXPECT_EQ(alarmOf(WABEventTemplates::standard).value(QStringLiteral("email")), QStringLiteral("me@example.org"));
    EXPECT_EQ(alarmOf(WABEventTemplates::standard).value(QStringLiteral("mode")).toInt(), 10003);

    editor.showTemplate(3);
    EXPECT_EQ(editor.emailComboBox()->currentText(), QStringLiteral("invalid:email"));
    EXPECT_FALSE(alarmOf(WABEventTemplates::meeting).contains(QStringLiteral("email")));
    editor.showTemplate(0);
    EXPECT_EQ(editor.emailComboBox()->currentText(), QStringLiteral("me@example.org"));
}

// A message alarm whose sound is turned off stays silent when its template
// is shown again, and keeps the sound for when it is turned back on.
TEST_F(EventsPreferencePane, AMessageAlarmTurnedSilentStaysSilentWhenShownAgain)
{
    WABEventTemplateEditor editor;
    editor.setTemplates(templates);
    const auto alarmOf = [&editor](const QString &key) {
        return editor.templates().value(key).toMap().value(QStringLiteral("alarm")).toMap();
    };
    const QString basso = QStringLiteral("/System/Library/Sounds/Basso.aiff");

    editor.showTemplate(2);
    ASSERT_TRUE(editor.soundButton()->isChecked());
    editor.soundButton()->setChecked(false);
    editor.soundToggled();
    EXPECT_EQ(alarmOf(WABEventTemplates::birthday).value(QStringLiteral("mode")).toInt(), 10002);

    editor.showTemplate(0);
    editor.showTemplate(2);
    EXPECT_FALSE(editor.soundButton()->isChecked());
    EXPECT_FALSE(editor.soundPopUp()->isEnabled());
    EXPECT_EQ(alarmOf(WABEventTemplates::birthday).value(QStringLiteral("mode")).toInt(), 10002);
    EXPECT_EQ(WABEventTemplates::alarmMode(alarmOf(WABEventTemplates::birthday)), 10002);

    editor.soundButton()->setChecked(true);
    editor.soundToggled();
    EXPECT_EQ(alarmOf(WABEventTemplates::birthday).value(QStringLiteral("mode")).toInt(), 10001);
    EXPECT_EQ(alarmOf(WABEventTemplates::birthday).value(QStringLiteral("sound")), basso);
    EXPECT_EQ(editor.soundPopUp()->currentData().toString(), basso);
}

TEST_F(EventsPreferencePane, TemplateTitleShowsItsMergeKeyAsAToken)
{
    // Each template's own key becomes a token named for the reader; any
    // other text, dollar signs included, stays as it is and comes back
    // unchanged.
    struct Case
    {
        int item;
        const char *summary;
        const char *shown;
        int tokens;
    };
    const Case cases[] = {
        {3, "Meeting with $ATTENDEES$", "Meeting with [Attendee Names]", 1},
        {2, "$CONTACT$'s Birthday", "[Contact]'s Birthday", 1},
        {3, "$ATTENDEES$ and $ATTENDEES$", "[Attendee Names] and [Attendee Names]", 2},
        {3, "Lunch with $CONTACT$", "Lunch with $CONTACT$", 0},  // not the meeting's key
        {0, "Meeting with $ATTENDEES$", "Meeting with $ATTENDEES$", 0},
        {2, "Pay $5 to $CONTACT", "Pay $5 to $CONTACT", 0},
    };
    auto pane = makePane();
    pane->preferencesWillDisplay();
    WABEventTemplateEditor *editor = pane->templateEditor();
    for (const Case &c : cases) {
        QVariantMap entry = templates.value(WABEventTemplateEditor::templateKey(c.item)).toMap();
        entry.insert(QStringLiteral("summary"), QString::fromUtf8(c.summary));
        templates.insert(WABEventTemplateEditor::templateKey(c.item), entry);
        editor->setTemplates(templates);
        editor->showTemplate(c.item);
        EXPECT_EQ(editor->summaryField()->displayText(), QString::fromUtf8(c.shown)) << c.summary;
        EXPECT_EQ(editor->summaryField()->tokenCount(), c.tokens) << c.summary;
        EXPECT_EQ(editor->summaryField()->text(), QString::fromUtf8(c.summary));
    }
    editor->showTemplate(3);
    editor->summaryField()->setText(QStringLiteral("Meeting with $ATTENDEES$ about it"));
    pane->displayPreferencesTab(2);
    saveGalleryImage(QStringLiteral("EventsPreferencesTemplateMergeKey"), galleryGrab(*pane->view()));
    EXPECT_TRUE(editor->helpField()->isVisibleTo(editor));
    EXPECT_FALSE(editor->helpImage()->pixmap().isNull());
    editor->showTemplate(0);
    EXPECT_FALSE(editor->helpImage()->isVisibleTo(editor));
}

TEST_F(EventsPreferencePane, TypingAMergeKeyMakesATokenRemovedAsAWhole)
{
    auto pane = makePane();
    pane->preferencesWillDisplay();
    WABEventTemplateEditor *editor = pane->templateEditor();
    editor->showTemplate(3);
    WABMergeKeyField *field = editor->summaryField();
    field->setText(QString());
    QTest::keyClicks(field, QStringLiteral("Talk $ATTENDEES$ now"));
    EXPECT_EQ(field->tokenCount(), 1);
    EXPECT_EQ(field->displayText(), QStringLiteral("Talk [Attendee Names] now"));
    const auto summary = [this] {
        return templates.value(WABEventTemplates::meeting).toMap().value(QStringLiteral("summary")).toString();
    };
    pane->savePreferences();
    EXPECT_EQ(summary(), QStringLiteral("Talk $ATTENDEES$ now"));

    // Text typed after the token is plain text, and one Backspace takes the
    // whole key away.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(field->text(), QStringLiteral("Talk $ATTENDEES$"));
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(field->text(), QStringLiteral("Talk "));
    EXPECT_EQ(field->tokenCount(), 0);
    // Return belongs to the window: the title stays on one line.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(field->document()->blockCount(), 1);
    pane->savePreferences();
    EXPECT_EQ(summary(), QStringLiteral("Talk "));
}

TEST_F(EventsPreferencePane, TypeMenuShowsTypePicturesAndTheUsersLabels)
{
    QTemporaryDir dir;
    WABCalendarCustomTypeModel customTypes(dir.filePath(QStringLiteral("CalendarCustomType.coredata")));
    customTypes.addLabel(QStringLiteral("Board"), kWBRKTypeMeeting);
    customTypes.addLabel(QStringLiteral("Apéro"), kWBRKTypeNoneStar);
    platform::ClassRegistry::registerClass(QStringLiteral("WABCalendarCustomTypeModel"),
                                           [&customTypes] { return &customTypes; });
    auto pane = makePane();
    pane->preferencesWillDisplay();
    WABEventTemplateEditor *editor = pane->templateEditor();
    editor->showTemplate(3);
    QComboBox *types = editor->typePopUp();

    // Seven types with their pictures, a separator, then the labels in the
    // order of their types (not of their names), each under its type's
    // picture and valued with the token followed by the label.
    ASSERT_GT(types->count(), 8);
    for (int i = 0; i < 7; ++i)
        EXPECT_FALSE(types->itemIcon(i).isNull()) << i;
    EXPECT_EQ(types->itemData(6).toString(), kWBRKTypeMeeting);
    EXPECT_TRUE(types->itemData(7).toString().isEmpty()); // the separator
    const int star = types->findData(kWBRKTypeNoneStar + QStringLiteral("Apéro"));
    const int board = types->findData(kWBRKTypeMeeting + QStringLiteral("Board"));
    ASSERT_GT(star, 7);
    ASSERT_GT(board, star);
    EXPECT_EQ(types->itemText(board), QStringLiteral("Board"));
    EXPECT_EQ(types->itemIcon(board).pixmap(16).toImage(), types->itemIcon(6).pixmap(16).toImage());
    EXPECT_EQ(types->findText(QStringLiteral("Add Custom Type...")), -1);

    types->setCurrentIndex(board);
    editor->typeChosen();
    EXPECT_EQ(editor->templates().value(WABEventTemplates::meeting).toMap().value(QStringLiteral("type")),
              kWBRKTypeMeeting + QStringLiteral("Board"));
    editor->showTemplate(0);
    editor->showTemplate(3);
    EXPECT_EQ(types->currentIndex(), board);

    pane->displayPreferencesTab(2);
    pane->view()->show();
    types->showPopup();
    saveGalleryImage(QStringLiteral("EventsPreferencesTemplateTypeMenu"), galleryGrab(*types->view()->window()));
    types->hidePopup();
    editor->templatePopUp()->showPopup();
    saveGalleryImage(QStringLiteral("EventsPreferencesTemplateChooser"),
                     galleryGrab(*editor->templatePopUp()->view()->window()));
    editor->templatePopUp()->hidePopup();

    // The four templates each have their picture.
    for (int item = 0; item < 4; ++item)
        EXPECT_FALSE(editor->templatePopUp()->itemIcon(item).isNull()) << item;

    // A label added while the pane is open is listed when the menu opens
    // next, the choice kept.
    customTypes.addLabel(QStringLiteral("Client"), kWBRKTypePhoneCall);
    EXPECT_EQ(types->findData(kWBRKTypePhoneCall + QStringLiteral("Client")), -1);
    types->showPopup();
    const int client = types->findData(kWBRKTypePhoneCall + QStringLiteral("Client"));
    EXPECT_GT(client, star);
    EXPECT_LT(client, board);
    EXPECT_EQ(types->currentData().toString(), kWBRKTypeMeeting + QStringLiteral("Board"));
    types->hidePopup();
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABCalendarCustomTypeModel"));
}

// The alarm sounds: the user's own sounds first, then the system's, each
// folder in the order of its paths, a separator and "Voice" last.
TEST_F(EventsPreferencePane, SoundsListTheUsersFoldersFirst)
{
    QTemporaryDir user, system;
    const auto put = [](const QTemporaryDir &dir, const QString &path) {
        const QString full = dir.filePath(QStringLiteral("sounds/") + path);
        QDir().mkpath(QFileInfo(full).path());
        QFile file(full);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    };
    put(user, QStringLiteral("Zinc.oga"));
    put(user, QStringLiteral("theme/Anvil.aiff"));
    put(user, QStringLiteral("notes.txt"));
    put(system, QStringLiteral("Bell.aif"));
    const QByteArray home = qgetenv("XDG_DATA_HOME"), dirs = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_HOME", QFile::encodeName(user.path()));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(system.path()));
    WABEventTemplateEditor editor;
    qputenv("XDG_DATA_HOME", home);
    if (dirs.isNull())
        qunsetenv("XDG_DATA_DIRS");
    else
        qputenv("XDG_DATA_DIRS", dirs);

    QStringList titles;
    for (int i = 0; i < editor.soundPopUp()->count(); ++i)
        titles << editor.soundPopUp()->itemText(i);
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Zinc"), QStringLiteral("Anvil"), QStringLiteral("Bell"), QString(),
                                   QStringLiteral("Voice")}));
    EXPECT_EQ(editor.soundPopUp()->itemData(1).toString(), user.filePath(QStringLiteral("sounds/theme/Anvil.aiff")));
    EXPECT_EQ(editor.soundPopUp()->itemData(4).toString(), QStringLiteral("<!--VOICE-->"));
}

TEST_F(EventsPreferencePane, ModuleControllerIsThePreferencesClient)
{
    WABEventController controller;
    EXPECT_EQ(controller.iconbarPrefItem()->identifier(), QStringLiteral("EventsId"));
    controller.preferencesWillDisplayPreferencesClient(&controller);
    controller.displayPreferencesTab(1);
    EXPECT_EQ(controller.preferencePane()->tabView()->currentIndex(), 1);
    saveGalleryImage(QStringLiteral("EventsPreferencesTimeZone"), galleryGrab(*controller.preferencesClientView()));
    controller.displayPreferencesTab(0);
    saveGalleryImage(QStringLiteral("EventsPreferencesGeneral"), galleryGrab(*controller.preferencesClientView()));
    controller.savePreferences();
    EXPECT_EQ(defaults().objectForKey(WABEventTemplates::dictionaryKey).toMap(),
              controller.templateEventDictionary());
}

} // namespace
