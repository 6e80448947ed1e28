// The Events preference pane: the boxes and their user defaults, the
// default time zone, restoring the defaults, and the template editor.

#include "PaneTestSupport.h"
#include "WABEventController.h"
#include "WABEventPreferencePane.h"
#include "WABEventTemplateEditor.h"
#include "WABEventTemplates.h"

#include "WCLKTimeZoneSelector.h"
#include "WFKCalendar.h"
#include "WPKIconbarPrefItem.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/testmain/GalleryHelper.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>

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
    EXPECT_EQ(defaults().stringForKey(WABEventPreferencePane::localTimeZoneKey), QStringLiteral("Asia/Tokyo"));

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
    auto pane = makePane();
    pane->preferencesWillDisplay();
    QVariantMap edited = templates;
    edited.insert(WABEventTemplates::standard, QVariantMap{{QStringLiteral("summary"), QStringLiteral("Mine")}});
    templates = edited;

    answer = 1; // Cancel
    pane->defaultsActivated(nullptr);
    QCoreApplication::processEvents(); // the question is answered on the event loop
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(pane->checkBox(QStringLiteral("EventStripped"))->isChecked());
    EXPECT_EQ(templates, edited);

    answer = 0; // OK
    pane->defaultsActivated(nullptr);
    QCoreApplication::processEvents();
    const QStringList on{QStringLiteral("3_QuickDayInspector"), QStringLiteral("3.2_ShowCurrentTimeWeekView"),
                         WABEventPreferencePane::invitationsKey,
                         WABEventPreferencePane::askTimeZoneKey}; // "ask" keeps its state
    for (const QString &key : boxKeys)
        EXPECT_EQ(defaults().boolForKey(key), on.contains(key)) << key.toStdString();
    EXPECT_EQ(templates, WABEventTemplates::defaultDictionary());
    EXPECT_EQ(pane->templateEditor()->summaryField()->text(),
              WABEventTemplates::defaultDictionary().value(WABEventTemplates::standard).toMap().value(
                  QStringLiteral("summary")).toString());
}

TEST_F(EventsPreferencePane, TemplateEditorEditsTheChosenTemplate)
{
    QVariantMap meeting = templates.value(WABEventTemplates::meeting).toMap();
    meeting.insert(QStringLiteral("alarm"), QVariantMap{{QStringLiteral("mode"), 10003},
                                                        {QStringLiteral("duration"), QStringLiteral("2")},
                                                        {QStringLiteral("unit"), QStringLiteral("H")},
                                                        {QStringLiteral("position"), QStringLiteral("A")}});
    templates.insert(WABEventTemplates::meeting, meeting);
    auto pane = makePane();
    pane->preferencesWillDisplay();
    WABEventTemplateEditor *editor = pane->templateEditor();
    pane->displayPreferencesTab(2);
    saveGalleryImage(QStringLiteral("EventsPreferencesTemplates"), galleryGrab(*pane->view()));

    // Switching templates shows each alarm as it is and changes neither.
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
    EXPECT_EQ(editor->templates(), templates);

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
    editor->alarmButton()->setChecked(false);
    editor->alarmToggled();
    EXPECT_FALSE(editor->templates().value(WABEventTemplates::standard).toMap().contains(QStringLiteral("alarm")));
    EXPECT_FALSE(editor->durationField()->isEnabled());

    // The pane stores the edited templates.
    pane->savePreferences();
    EXPECT_EQ(templates, editor->templates());
    EXPECT_EQ(defaults().objectForKey(WABEventTemplates::dictionaryKey).toMap(), editor->templates());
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
