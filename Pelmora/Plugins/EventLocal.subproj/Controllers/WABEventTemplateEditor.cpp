#include "WABEventTemplateEditor.h"

#include "WABEventFlagImages.h"
#include "WABEventTemplates.h"
#include "WABEventsString.h"
#include "WABMergeKeyField.h"
#include "WABTypeMenu.h"

#include "WBRKCalendarConstants.h"
#include "WCLKEventIcons.h"
#include "WCLKTypeImages.h"

#include "platform/sound/Sound.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const QString voice = QStringLiteral("<!--VOICE-->");
const QString modeKey = QStringLiteral("mode");
const QString soundKey = QStringLiteral("sound");
const QString emailKey = QStringLiteral("email");
const QString fileKey = QStringLiteral("file");
const QString durationKey = QStringLiteral("duration");
const QString unitKey = QStringLiteral("unit");
const QString positionKey = QStringLiteral("position");
const QString alarmKey = QStringLiteral("alarm");

constexpr int statuses[] = {WBRKStatusNone, WBRKStatusTentative, WBRKStatusCancelled, WBRKStatusConfirmed};
const char *const rules[] = {"FREQ=NONE", "FREQ=DAILY", "FREQ=WEEKLY", "FREQ=MONTHLY", "FREQ=YEARLY"};
const char *const units[] = {"M", "H", "D"};

// The sounds the alarm can play: the user's own sounds first, then the
// system's, each folder walked with its subfolders, by path within it.
QList<std::pair<QString, QString>> alarmSounds()
{
    QList<std::pair<QString, QString>> sounds;
    const QStringList folders = QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("sounds"),
                                                          QStandardPaths::LocateDirectory);
    for (const QString &folder : folders) {
        QDirIterator walk(folder,
                          {QStringLiteral("*.aiff"), QStringLiteral("*.aif"), QStringLiteral("*.oga"),
                           QStringLiteral("*.ogg"), QStringLiteral("*.wav")},
                          QDir::Files, QDirIterator::Subdirectories);
        QStringList paths;
        while (walk.hasNext())
            paths.append(walk.next());
        paths.sort();
        for (const QString &path : std::as_const(paths))
            sounds.append({QFileInfo(path).completeBaseName(), path});
    }
    return sounds;
}

// A pop-up that refreshes its items each time it opens.
class RefreshingPopUp : public QComboBox
{
public:
    RefreshingPopUp(std::function<void()> refresh, QWidget *parent) : QComboBox(parent), m_refresh(std::move(refresh)) {}
    void showPopup() override
    {
        m_refresh();
        QComboBox::showPopup();
    }

private:
    std::function<void()> m_refresh;
};

QComboBox *popUp(QWidget *parent, const QStringList &titles)
{
    auto *box = new QComboBox(parent);
    box->addItems(titles);
    return box;
}

} // namespace

WABEventTemplateEditor::WABEventTemplateEditor(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("eventTemplateEditor"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_template = popUp(this, {WABEventsString("Appointment"), WABEventsString("All-Day Event"),
                              WABEventsString("Birthday"), WABEventsString("Meeting")});
    for (int item = 0; item < 4; ++item)
        m_template->setItemIcon(item, QIcon(QPixmap::fromImage(templateImage(item))));
    form->addRow(WABEventsString("Template:"), m_template);
    m_summary = new WABMergeKeyField(this);
    form->addRow(WABEventsString("Title:"), m_summary);
    auto *helpRow = new QHBoxLayout;
    m_helpImage = new QLabel(this);
    m_helpImage->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
    m_helpImage->setAlignment(Qt::AlignTop);
    helpRow->addWidget(m_helpImage);
    m_help = new QLabel(this);
    m_help->setWordWrap(true);
    helpRow->addWidget(m_help, 1);
    form->addRow(QString(), helpRow);
    // Custom types added meanwhile show the next time the menu opens.
    m_type = new RefreshingPopUp([this] { rebuildTypeMenu(); }, this);
    form->addRow(WABEventsString("Type:"), m_type);
    m_status = popUp(this, {WABEventsString("None"), WABEventsString("Tentative"), WABEventsString("Cancelled"),
                            WABEventsString("Confirmed")});
    form->addRow(WABEventsString("Status:"), m_status);
    m_repeat = popUp(this, {WABEventsString("None"), WABEventsString("Every Day"), WABEventsString("Every Week"),
                            WABEventsString("Every Month"), WABEventsString("Every Year")});
    form->addRow(WABEventsString("Repeat:"), m_repeat);
    layout->addLayout(form);

    auto *alarmBox = new QGroupBox(this);
    auto *alarmLayout = new QVBoxLayout(alarmBox);
    m_alarm = new QCheckBox(WABEventsString("Default alarm"), alarmBox);
    alarmLayout->addWidget(m_alarm);
    auto *modeRow = new QHBoxLayout;
    m_mode = popUp(alarmBox, {WABEventsString("Message"), WABEventsString("Email"), WABEventsString("Open file")});
    modeRow->addWidget(m_mode);
    m_withSound = new QCheckBox(WABEventsString("with sound"), alarmBox);
    modeRow->addWidget(m_withSound);
    m_sound = new QComboBox(alarmBox);
    for (const auto &[title, path] : alarmSounds())
        m_sound->addItem(title, path);
    m_sound->insertSeparator(m_sound->count());
    m_sound->addItem(WABEventsString("Voice"), voice);
    modeRow->addWidget(m_sound, 1);
    m_email = new QComboBox(alarmBox);
    m_email->setEditable(true);
    modeRow->addWidget(m_email, 1);
    m_fileButton = new QPushButton(WABEventsString("Choose..."), alarmBox);
    modeRow->addWidget(m_fileButton);
    m_fileName = new QLabel(alarmBox);
    modeRow->addWidget(m_fileName, 1);
    alarmLayout->addLayout(modeRow);
    auto *triggerRow = new QHBoxLayout;
    m_duration = new QSpinBox(alarmBox);
    m_duration->setRange(0, 9999);
    triggerRow->addWidget(m_duration);
    m_unit = popUp(alarmBox, {WABEventsString("minutes"), WABEventsString("hours"), WABEventsString("days")});
    triggerRow->addWidget(m_unit);
    m_position = popUp(alarmBox, {WABEventsString("before"), WABEventsString("after")});
    triggerRow->addWidget(m_position);
    triggerRow->addStretch();
    alarmLayout->addLayout(triggerRow);
    layout->addWidget(alarmBox);
    layout->addStretch();

    rebuildTypeMenu();
    connect(m_template, &QComboBox::activated, this, [this](int item) { showTemplate(item); });
    connect(m_summary, &WABMergeKeyField::textEdited, this, [this] { summaryEdited(); });
    connect(m_type, &QComboBox::activated, this, [this] { typeChosen(); });
    connect(m_status, &QComboBox::activated, this, [this] { statusChosen(); });
    connect(m_repeat, &QComboBox::activated, this, [this] { repeatChosen(); });
    connect(m_alarm, &QCheckBox::clicked, this, [this] { alarmToggled(); });
    connect(m_mode, &QComboBox::activated, this, [this] { modeChosen(); });
    connect(m_withSound, &QCheckBox::clicked, this, [this] { soundToggled(); });
    connect(m_sound, &QComboBox::activated, this, [this] { soundChosen(); });
    connect(m_fileButton, &QPushButton::clicked, this, [this] { chooseFile(); });
    connect(m_email, &QComboBox::editTextChanged, this, [this] { emailEdited(); });
    connect(m_duration, &QSpinBox::valueChanged, this, [this] { triggerEdited(); });
    connect(m_unit, &QComboBox::activated, this, [this] { triggerEdited(); });
    connect(m_position, &QComboBox::activated, this, [this] { triggerEdited(); });
}

WABEventTemplateEditor::~WABEventTemplateEditor() = default;

QString WABEventTemplateEditor::templateKey(int item)
{
    switch (item) {
    case 1: return WABEventTemplates::allDay;
    case 2: return WABEventTemplates::birthday;
    case 3: return WABEventTemplates::meeting;
    default: return WABEventTemplates::standard;
    }
}

int WABEventTemplateEditor::statusItem(int status)
{
    for (int i = 0; i < 4; ++i)
        if (statuses[i] == status)
            return i;
    return -1;
}

int WABEventTemplateEditor::statusOfItem(int item)
{
    return item >= 0 && item < 4 ? statuses[item] : int(WBRKStatusNone);
}

QString WABEventTemplateEditor::repeatRule(int item)
{
    return QString::fromLatin1(rules[item >= 0 && item < 5 ? item : 0]);
}

int WABEventTemplateEditor::repeatItem(const QString &rule)
{
    for (int i = 1; i < 5; ++i)
        if (rule == QLatin1String(rules[i]))
            return i;
    return 0;
}

QVariantMap WABEventTemplateEditor::defaultAlarm()
{
    return {{modeKey, int(WBRKAlarmModeDisplay)}, {durationKey, QStringLiteral("15")}, {unitKey, QStringLiteral("M")},
            {positionKey, QStringLiteral("-P")}};
}

void WABEventTemplateEditor::setTemplates(const QVariantMap &templates)
{
    m_templates = templates;
    showTemplate(m_template->currentIndex());
}

void WABEventTemplateEditor::setEmailAddresses(const QStringList &addresses)
{
    m_showing = true;
    m_email->clear();
    m_email->addItems(addresses);
    m_email->setCurrentIndex(addresses.isEmpty() ? -1 : 0);
    m_showing = false;
    showTemplate(m_template->currentIndex());
}

QString WABEventTemplateEditor::chosenKey() const { return templateKey(m_template->currentIndex()); }
QVariantMap WABEventTemplateEditor::chosen() const { return m_templates.value(chosenKey()).toMap(); }

void WABEventTemplateEditor::setChosen(const QVariantMap &entry)
{
    m_templates.insert(chosenKey(), entry);
    emit templatesChanged();
}

QVariantMap WABEventTemplateEditor::alarm() const { return chosen().value(alarmKey).toMap(); }

void WABEventTemplateEditor::setAlarm(const QVariantMap &alarm)
{
    QVariantMap entry = chosen();
    entry.insert(alarmKey, alarm);
    setChosen(entry);
}

QList<std::pair<QString, QString>> WABEventTemplateEditor::mergeKeys(const QString &templateKey)
{
    if (templateKey == WABEventTemplates::meeting)
        return {{QStringLiteral("ATTENDEES"), WABEventsString("Attendee Names")}};
    if (templateKey == WABEventTemplates::birthday)
        return {{QStringLiteral("CONTACT"), WABEventsString("Contact")}};
    return {};
}

QImage WABEventTemplateEditor::templateImage(int item)
{
    switch (item) {
    case 1: return WABEventFlagImages::eventImage();
    case 2: return WCLKEventIcons::image(QStringLiteral("eventWithBirthday"));
    case 3: return WCLKEventIcons::image(QStringLiteral("eventWithAttendees"));
    default: return WABEventFlagImages::appointmentImage();
    }
}

void WABEventTemplateEditor::rebuildTypeMenu()
{
    // The details panes' type menu without its "Add Custom Type..." end:
    // seven types, a separator, then the user's own labels in the order of
    // their types, each stored as the type's token followed by the label.
    // The item chosen stays chosen.
    const QString chosenType = m_type->currentData().toString();
    m_type->clear();
    QList<WABTypeMenuItem> items = WABTypeMenuItems();
    while (!items.isEmpty() && items.last().kind != WABTypeMenuItem::Kind::Type)
        items.removeLast();
    bool separated = false;
    for (const WABTypeMenuItem &item : std::as_const(items)) {
        if (item.kind == WABTypeMenuItem::Kind::Separator) {
            m_type->insertSeparator(m_type->count());
            separated = true;
            continue;
        }
        m_type->addItem(QIcon(QPixmap::fromImage(WCLKTypeImages::image(item.imageName))), item.title, item.type);
    }
    if (!separated)
        m_type->insertSeparator(m_type->count());
    m_type->setCurrentIndex(qMax(0, chosenType.isEmpty() ? 0 : m_type->findData(chosenType)));
}

void WABEventTemplateEditor::showTemplate(int item)
{
    m_showing = true;
    if (m_template->currentIndex() != item)
        m_template->setCurrentIndex(item);
    const QString key = chosenKey();
    const QVariantMap entry = chosen();
    if (key == WABEventTemplates::meeting)
        m_help->setText(WABEventsString("You can add $ATTENDEES$ as merge key to get attendees names"));
    else if (key == WABEventTemplates::birthday)
        m_help->setText(WABEventsString("You can add $CONTACT$ as merge key to get contact name"));
    else
        m_help->clear();
    m_help->setVisible(!m_help->text().isEmpty());
    m_helpImage->setVisible(!m_help->text().isEmpty());
    m_summary->setMergeKeys(mergeKeys(key));
    m_summary->setText(entry.value(QStringLiteral("summary")).toString());
    if (const int status = statusItem(entry.value(QStringLiteral("status")).toInt()); status >= 0)
        m_status->setCurrentIndex(status);
    rebuildTypeMenu();
    m_type->setCurrentIndex(qMax(0, m_type->findData(entry.value(QStringLiteral("type")).toString())));
    m_repeat->setCurrentIndex(repeatItem(entry.value(QStringLiteral("recurrence")).toString()));

    const bool hasAlarm = entry.contains(alarmKey);
    const QVariantMap shown = entry.value(alarmKey).toMap();
    m_alarm->setChecked(hasAlarm);
    const int mode = WABEventTemplates::alarmMode(shown);
    m_mode->setCurrentIndex(mode == WBRKAlarmModeProcedure ? 2 : mode == WBRKAlarmModeEmail ? 1 : 0);
    // Only an e-mail alarm shows its address; otherwise the field keeps what
    // it shows (at first the user's first address), which a switch to an
    // e-mail alarm then takes.
    if (mode == WBRKAlarmModeEmail)
        m_email->setEditText(shown.value(emailKey, QStringLiteral("invalid:email")).toString());
    m_fileName->setText(QFileInfo(shown.value(fileKey).toString()).fileName());
    const QString sound = shown.value(soundKey).toString();
    // A message whose sound was turned off keeps the sound it had, for the
    // day it is turned on again; it still shows, and stays, without sound.
    m_withSound->setChecked(hasAlarm && !sound.isEmpty() && mode != WBRKAlarmModeDisplay);
    if (!sound.isEmpty()) {
        int index = m_sound->findData(sound);
        if (index < 0) {
            // A sound kept from elsewhere stays the template's choice.
            m_sound->insertItem(0, QFileInfo(sound).completeBaseName(), sound);
            index = 0;
        }
        m_sound->setCurrentIndex(index);
    }
    m_duration->setValue(shown.value(durationKey).toString().toInt());
    const QString unit = shown.value(unitKey).toString();
    for (int i = 0; i < 3; ++i)
        if (unit == QLatin1String(units[i]))
            m_unit->setCurrentIndex(i);
    const QString position = shown.value(positionKey).toString();
    if (position == QLatin1String("-P") || position == QLatin1String("B"))
        m_position->setCurrentIndex(0);
    else if (position == QLatin1String("P") || position == QLatin1String("A"))
        m_position->setCurrentIndex(1);
    showModeControls(m_mode->currentIndex());
    enableAlarmControls();
    m_showing = false;
    // The alarm then holds what the controls show: a template alarm that
    // lacks a unit or a position gets the one shown, so that new events do
    // get the alarm the editor shows.
    if (hasAlarm) {
        QVariantMap written = shown;
        writeMode(written);
        writeTrigger(written);
        if (written != shown)
            setAlarm(written);
    }
}

void WABEventTemplateEditor::writeMode(QVariantMap &alarm) const
{
    switch (m_mode->currentIndex()) {
    case 1: {
        alarm.insert(modeKey, int(WBRKAlarmModeEmail));
        // The stand-in of a missing address is no address.
        const QString address = m_email->currentText().trimmed();
        if (address.isEmpty() || address == QLatin1String("invalid:email"))
            alarm.remove(emailKey);
        else
            alarm.insert(emailKey, address);
        break;
    }
    case 2:
        alarm.insert(modeKey, int(WBRKAlarmModeProcedure));
        break;
    default:
        alarm.insert(modeKey, int(m_withSound->isChecked() ? WBRKAlarmModeSound : WBRKAlarmModeDisplay));
        break;
    }
}

void WABEventTemplateEditor::writeTrigger(QVariantMap &alarm) const
{
    alarm.insert(durationKey, QString::number(m_duration->value()));
    alarm.insert(unitKey, QString::fromLatin1(units[qBound(0, m_unit->currentIndex(), 2)]));
    alarm.insert(positionKey, m_position->currentIndex() == 1 ? QStringLiteral("P") : QStringLiteral("-P"));
}

void WABEventTemplateEditor::showModeControls(int mode)
{
    m_email->setVisible(mode == 1);
    m_fileButton->setVisible(mode == 2);
    m_fileName->setVisible(mode == 2);
    m_withSound->setVisible(mode == 0);
    m_sound->setVisible(mode == 0);
}

void WABEventTemplateEditor::enableAlarmControls()
{
    const bool on = m_alarm->isChecked();
    for (QWidget *control : std::initializer_list<QWidget *>{m_mode, m_withSound, m_email, m_fileButton, m_fileName,
                                                             m_duration, m_unit, m_position})
        control->setEnabled(on);
    m_sound->setEnabled(on && m_withSound->isChecked());
}

void WABEventTemplateEditor::summaryEdited()
{
    QVariantMap entry = chosen();
    entry.insert(QStringLiteral("summary"), m_summary->text());
    setChosen(entry);
}

void WABEventTemplateEditor::typeChosen()
{
    // An item without a value (a separator) is never stored as a type.
    const QString type = m_type->currentData().toString();
    if (type.isEmpty())
        return;
    QVariantMap entry = chosen();
    entry.insert(QStringLiteral("type"), type);
    setChosen(entry);
}

void WABEventTemplateEditor::statusChosen()
{
    QVariantMap entry = chosen();
    entry.insert(QStringLiteral("status"), statusOfItem(m_status->currentIndex()));
    setChosen(entry);
}

void WABEventTemplateEditor::repeatChosen()
{
    QVariantMap entry = chosen();
    entry.insert(QStringLiteral("recurrence"), repeatRule(m_repeat->currentIndex()));
    setChosen(entry);
}

void WABEventTemplateEditor::alarmToggled()
{
    QVariantMap entry = chosen();
    if (!m_alarm->isChecked()) {
        entry.remove(alarmKey);
        setChosen(entry);
        enableAlarmControls();
        return;
    }
    if (!entry.contains(alarmKey)) {
        // A fresh alarm starts from the first sound, not the one last shown.
        m_sound->setCurrentIndex(0);
        entry.insert(alarmKey, defaultAlarm());
        setChosen(entry);
    }
    showTemplate(m_template->currentIndex());
}

void WABEventTemplateEditor::modeChosen()
{
    if (m_showing)
        return;
    QVariantMap shown = alarm();
    writeMode(shown);
    showModeControls(m_mode->currentIndex());
    setAlarm(shown);
}

void WABEventTemplateEditor::soundToggled()
{
    QVariantMap shown = alarm();
    if (m_mode->currentIndex() == 0)
        shown.insert(modeKey, int(m_withSound->isChecked() ? WBRKAlarmModeSound : WBRKAlarmModeDisplay));
    if (m_withSound->isChecked() && !shown.contains(soundKey) && m_sound->currentIndex() >= 0)
        shown.insert(soundKey, m_sound->currentData().toString());
    enableAlarmControls();
    // Turned on, the sound is chosen next.
    if (m_withSound->isChecked())
        m_sound->setFocus(Qt::OtherFocusReason);
    setAlarm(shown);
}

void WABEventTemplateEditor::soundChosen()
{
    const QString sound = m_sound->currentData().toString();
    if (sound.isEmpty())
        return;
    if (sound == voice)
        platform::Speech::speak(WABEventsString("Reminder using a voice !!!"));
    else
        platform::Sound::playFile(sound);
    QVariantMap shown = alarm();
    shown.insert(soundKey, sound);
    setAlarm(shown);
}

void WABEventTemplateEditor::chooseFile()
{
    const QString path = m_fileChooser ? m_fileChooser()
                                       : QFileDialog::getOpenFileName(window(), QString(), QDir::homePath());
    if (path.isEmpty())
        return;
    m_fileName->setText(QFileInfo(path).fileName());
    QVariantMap shown = alarm();
    shown.insert(fileKey, path);
    setAlarm(shown);
}

void WABEventTemplateEditor::emailEdited()
{
    if (m_showing || m_mode->currentIndex() != 1)
        return;
    QVariantMap shown = alarm();
    const QString address = m_email->currentText().trimmed();
    if (address.isEmpty())
        shown.remove(emailKey);
    else
        shown.insert(emailKey, address);
    setAlarm(shown);
}

void WABEventTemplateEditor::triggerEdited()
{
    if (m_showing || !m_alarm->isChecked())
        return;
    QVariantMap shown = alarm();
    writeTrigger(shown);
    setAlarm(shown);
}
