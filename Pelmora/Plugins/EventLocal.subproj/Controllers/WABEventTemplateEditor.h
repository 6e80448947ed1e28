#pragma once

#include <QImage>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <utility>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class WABMergeKeyField;

// The editor of the event templates in the Events preference pane: a
// template chooser (standard, all day, birthday, meeting) and, for the
// chosen template, its title (where the template's merge key shows as a
// token), type, status, repeat and default alarm (a
// message with or without sound, an e-mail or a file to open, some minutes,
// hours or days before or after the start). Edits change the dictionary in
// memory; the pane stores it.
class WABEventTemplateEditor : public QWidget
{
    Q_OBJECT

public:
    explicit WABEventTemplateEditor(QWidget *parent = nullptr);
    ~WABEventTemplateEditor() override;

    // The template dictionary ("eventStandard", "eventAllDay",
    // "eventBirthday", "eventMeeting").
    void setTemplates(const QVariantMap &templates);
    QVariantMap templates() const { return m_templates; }
    // Shows the template of the chooser's item (0 to 3).
    void showTemplate(int item);
    QString chosenKey() const;

    // The addresses the e-mail alarm offers (the user's own card's).
    void setEmailAddresses(const QStringList &addresses);
    // Asks for the file of a file alarm (tests answer without a dialog).
    void setFileChooser(std::function<QString()> chooser) { m_fileChooser = std::move(chooser); }

    // The template entry of a chooser item, and the fixed item values.
    static QString templateKey(int item);
    static int statusItem(int status);   // -1 for a status no item bears
    static int statusOfItem(int item);
    static QString repeatRule(int item); // "FREQ=NONE" ... "FREQ=YEARLY"
    static int repeatItem(const QString &rule);
    // The alarm a template gets when its alarm box is turned on: a message
    // 15 minutes before.
    static QVariantMap defaultAlarm();
    // The merge keys of a template's title and the names their tokens show:
    // "ATTENDEES" in the meeting template, "CONTACT" in the birthday one.
    static QList<std::pair<QString, QString>> mergeKeys(const QString &templateKey);
    // The picture of a chooser item: the appointment flag, the all-day
    // event flag, the birthday cake, the attendees.
    static QImage templateImage(int item);

    // The controls (tests).
    QComboBox *templatePopUp() const { return m_template; }
    WABMergeKeyField *summaryField() const { return m_summary; }
    QLabel *helpField() const { return m_help; }
    QLabel *helpImage() const { return m_helpImage; }
    QComboBox *typePopUp() const { return m_type; }
    QComboBox *statusPopUp() const { return m_status; }
    QComboBox *repeatPopUp() const { return m_repeat; }
    QCheckBox *alarmButton() const { return m_alarm; }
    QComboBox *alarmModePopUp() const { return m_mode; }
    QCheckBox *soundButton() const { return m_withSound; }
    QComboBox *soundPopUp() const { return m_sound; }
    QComboBox *emailComboBox() const { return m_email; }
    QPushButton *fileButton() const { return m_fileButton; }
    QLabel *fileNameField() const { return m_fileName; }
    QSpinBox *durationField() const { return m_duration; }
    QComboBox *unitPopUp() const { return m_unit; }
    QComboBox *positionPopUp() const { return m_position; }

    // Field handlers (also the controls' actions).
    void summaryEdited();
    void typeChosen();
    void statusChosen();
    void repeatChosen();
    void alarmToggled();
    void modeChosen();
    void soundToggled();
    void soundChosen();
    void chooseFile();
    void emailEdited();
    void triggerEdited();

Q_SIGNALS:
    void templatesChanged();

private:
    QVariantMap chosen() const;
    void setChosen(const QVariantMap &entry);
    QVariantMap alarm() const;
    void setAlarm(const QVariantMap &alarm);
    void rebuildTypeMenu();
    void showModeControls(int mode);
    // Write into the alarm the mode and the trigger the controls show.
    void writeMode(QVariantMap &alarm) const;
    void writeTrigger(QVariantMap &alarm) const;
    void enableAlarmControls();

    QVariantMap m_templates;
    bool m_showing = false;
    std::function<QString()> m_fileChooser;
    QComboBox *m_template = nullptr;
    QLabel *m_help = nullptr;
    QLabel *m_helpImage = nullptr;
    WABMergeKeyField *m_summary = nullptr;
    QComboBox *m_type = nullptr;
    QComboBox *m_status = nullptr;
    QComboBox *m_repeat = nullptr;
    QCheckBox *m_alarm = nullptr;
    QComboBox *m_mode = nullptr;
    QCheckBox *m_withSound = nullptr;
    QComboBox *m_sound = nullptr;
    QComboBox *m_email = nullptr;
    QPushButton *m_fileButton = nullptr;
    QLabel *m_fileName = nullptr;
    QSpinBox *m_duration = nullptr;
    QComboBox *m_unit = nullptr;
    QComboBox *m_position = nullptr;
};
