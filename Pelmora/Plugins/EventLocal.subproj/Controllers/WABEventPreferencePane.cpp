#include "WABEventPreferencePane.h"

#include "platform/ui/ColorPanel.h"

#include "WABEventTemplateEditor.h"
#include "WABEventTemplates.h"
#include "WABEventsString.h"
#include "WABPaneSupport.h"
#include "WABServices.h"

#include "WCKAddressBook.h"
#include "WCKGlobals.h"
#include "WCLKTimeZoneSelector.h"
#include "WFKCalendar.h"
#include "WFKColorAdditions.h"
#include "WFKTimeZoneArchive.h"
#include "WPKIconbarPrefItem.h"

#include "platform/addressbook/ABMultiValue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Alert.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

using platform::defaults;

// The plain boxes of the pane, by user default, in the order they show.
struct Box
{
    const char *key;
    const char *title;
    int tab;
};
constexpr Box boxes[] = {
    {"EventStripped", "Strike out past events", 0},
    {"3.8_EventCancelledStriked", "Strike out cancelled events", 0},
    {"3_QuickDayInspector", "Show the quick day inspector", 0},
    {"3.2_ShowCurrentTimeWeekView", "Show the current time in the week view", 0},
    {"WCLKShowTimeInMonthView", "Show event times in the month view", 0},
    {"3.8_AutomaticallyRetrieveInvitationsFromMail", "Retrieve invitations from mail automatically", 0},
    {"3.8_EnableAutomaticBirthday", "Add the birthdays of contacts automatically", 0},
    {"3_EventTimeZoneSupport", "Turn on time zone support", 1},
    {"AskWhenSystemAndDefaultTimeZoneAreDifferents", "Ask when the computer's time zone changes", 1},
};

// Every e-mail address of the user's own card, in the card's order.
QStringList meEmailAddresses()
{
    QStringList addresses;
    const WCKPersonPtr me = WCKAddressBook::sharedAddressBook()->me();
    if (!me)
        return addresses;
    if (const auto values = platform::ABMultiValue::fromVariant(me->valueForProperty(kWCKEmailProperty)))
        for (int i = 0; i < values->count(); ++i)
            addresses << values->valueAtIndex(i).toString();
    return addresses;
}

QIcon swatch(const QColor &color)
{
    QPixmap pixmap(28, 14);
    pixmap.fill(color);
    QPainter painter(&pixmap);
    painter.setPen(QColor(0, 0, 0, 120));
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}

// The birthday subscription plug-in, when one is installed, scans the
// contacts' birthdays exactly while the box is on.
void followBirthdayBox(bool wanted)
{
    QObject *birthdays = WABServices::find(QStringLiteral("WABBirthdaySubscribeController"));
    if (!birthdays || WABServices::ask<bool>(birthdays, "isSubscribedToBirthdays") == wanted)
        return;
    WABServices::send(birthdays, wanted ? "startScanningContactBirthdays" : "stopScanningContactBirthdays");
}

} // namespace

WABEventPreferencePane::WABEventPreferencePane(std::function<QVariantMap()> templates,
                                               std::function<void(const QVariantMap &)> setTemplates,
                                               std::function<void()> resetTemplates, QObject *parent)
    : QObject(parent)
    , m_templates(std::move(templates))
    , m_setTemplates(std::move(setTemplates))
    , m_resetTemplates(std::move(resetTemplates))
{
}

WABEventPreferencePane::~WABEventPreferencePane()
{
    delete m_view;
}

WPKIconbarPrefItem *WABEventPreferencePane::iconbarPrefItem()
{
    if (!m_item)
        m_item.reset(WABPaneSupport::makeIconItem(
            QStringLiteral("EventsId"), QCoreApplication::translate("NV4Strings", "Tasks & Events"),
            WABEventsString("Events"), WABPaneSupport::paneImage(QStringLiteral("E"), QColor(70, 130, 90))));
    return m_item.get();
}

QWidget *WABEventPreferencePane::view()
{
    if (!m_view)
        buildView();
    return m_view;
}

QCheckBox *WABEventPreferencePane::checkBox(const QString &key) const { return m_boxes.value(key); }

QAbstractButton *WABEventPreferencePane::desktopFileButton(int column) const
{
    return m_desktopFile ? m_desktopFile->button(column) : nullptr;
}

void WABEventPreferencePane::buildView()
{
    m_view = new QWidget;
    m_view->setObjectName(QStringLiteral("eventPrefView"));
    m_view->resize(560, 440);
    auto *layout = new QVBoxLayout(m_view);
    m_tabs = new QTabWidget(m_view);
    layout->addWidget(m_tabs);

    QWidget *pages[] = {new QWidget, new QWidget};
    QVBoxLayout *pageLayouts[] = {new QVBoxLayout(pages[0]), new QVBoxLayout(pages[1])};
    for (const Box &box : boxes) {
        auto *check = new QCheckBox(WABEventsString(box.title), pages[box.tab]);
        check->setObjectName(QString::fromLatin1(box.key));
        pageLayouts[box.tab]->addWidget(check);
        m_boxes.insert(QString::fromLatin1(box.key), check);
    }
    auto *colorRow = new QHBoxLayout;
    colorRow->addSpacing(20);
    colorRow->addWidget(new QLabel(WABEventsString("Birthday calendar colour:"), pages[0]));
    auto *well = new QPushButton(pages[0]);
    well->setObjectName(QStringLiteral("birthdayColorWell"));
    m_colorWell = well;
    colorRow->addWidget(well);
    colorRow->addStretch();
    pageLayouts[0]->addLayout(colorRow);
    auto *reason = new QLabel(WABEventsString("Invitations are read from the messages the mail import brings in."),
                              pages[0]);
    reason->setObjectName(QStringLiteral("retrieveInvitReasonTF"));
    reason->setWordWrap(true);
    pageLayouts[0]->addWidget(reason);

    auto *files = new QGroupBox(WABEventsString("Events dragged to the desktop make"), pages[0]);
    auto *filesLayout = new QHBoxLayout(files);
    m_desktopFile = new QButtonGroup(files);
    const char *const fileTitles[] = {"one file for all events", "one file for each event"};
    for (int column = 0; column < 2; ++column) {
        auto *cell = new QRadioButton(WABEventsString(fileTitles[column]), files);
        m_desktopFile->addButton(cell, column);
        filesLayout->addWidget(cell);
    }
    pageLayouts[0]->addWidget(files);
    pageLayouts[0]->addStretch();
    m_tabs->addTab(pages[0], WABEventsString("General"));

    m_zonePlace = new QWidget(pages[1]);
    m_zonePlace->setObjectName(QStringLiteral("eventTimeZoneView"));
    pageLayouts[1]->insertWidget(1, m_zonePlace);
    pageLayouts[1]->addStretch();
    m_tabs->addTab(pages[1], WABEventsString("Time Zone"));

    m_editor = new WABEventTemplateEditor;
    m_tabs->addTab(m_editor, WABEventsString("Templates"));

    connect(m_boxes.value(timeZoneSupportKey), &QCheckBox::clicked, this, [this] { timeZoneSupportActivated(); });
    connect(m_boxes.value(birthdayKey), &QCheckBox::clicked, this, [this] { birthdayActivated(); });
    connect(well, &QPushButton::clicked, this, [this] {
        const QColor chosen = platform::colorpanel::getColor(m_birthdayColor, m_view);
        if (chosen.isValid())
            setBirthdayColor(chosen);
    });
    setBirthdayColor(m_birthdayColor);
}

void WABEventPreferencePane::setBirthdayColor(const QColor &color)
{
    m_birthdayColor = color;
    if (m_colorWell)
        m_colorWell->setIcon(swatch(color));
}

void WABEventPreferencePane::preferencesWillDisplay()
{
    view();
    if (!m_zones) {
        m_zones = std::make_unique<WCLKTimeZoneSelector>();
        m_zones->setDrawBackground(false);
        QWidget *zoneView = m_zones->timeZoneView();
        zoneView->setObjectName(QStringLiteral("tzController"));
        delete m_zonePlace->parentWidget()->layout()->replaceWidget(m_zonePlace, zoneView);
        m_zonePlace->hide();
        loadPreferences();
    }
    if (m_editor->templates().isEmpty()) {
        m_editor->setEmailAddresses(meEmailAddresses());
        m_editor->setTemplates(m_templates());
    }
}

void WABEventPreferencePane::preferencesDidDisplay() { resetTimeZone(); }

void WABEventPreferencePane::resetTimeZone()
{
    if (m_zones)
        m_zones->setSelectedTimeZone(WFKCalendar::defaultTimeZone());
}

void WABEventPreferencePane::loadPreferences()
{
    view();
    platform::UserDefaults &store = defaults();
    if (QAbstractButton *cell = m_desktopFile->button(int(store.integerForKey(desktopFileKey)) == 1 ? 1 : 0))
        cell->setChecked(true);
    // Every box shows what was stored (the "ask" box too).
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        it.value()->setChecked(store.boolForKey(it.key()));
    const QVariant color = store.objectForKey(birthdayColorKey);
    setBirthdayColor(color.isValid() ? WFKColorAdditions::colorWithHexadecimalCode(color.toString()) : QColor(Qt::red));
    birthdayActivated();
    timeZoneSupportActivated();
    m_loaded = true;
}

void WABEventPreferencePane::timeZoneSupportActivated()
{
    const bool on = m_boxes.value(timeZoneSupportKey)->isChecked();
    if (m_zones)
        m_zones->setEnabled(on);
    m_boxes.value(askTimeZoneKey)->setEnabled(on);
}

void WABEventPreferencePane::birthdayActivated()
{
    m_colorWell->setEnabled(m_boxes.value(birthdayKey)->isChecked());
}

bool WABEventPreferencePane::savePreferences()
{
    if (!m_loaded)
        return false;
    platform::UserDefaults &store = defaults();
    if (m_editor && !m_editor->templates().isEmpty())
        m_setTemplates(m_editor->templates());
    store.setObject(m_templates(), WABEventTemplates::dictionaryKey);
    store.setInteger(qMax(0, m_desktopFile->checkedId()), desktopFileKey);

    // The boxes whose change redraws the events panes.
    const QStringList redrawing{timeZoneSupportKey, QStringLiteral("3.2_ShowCurrentTimeWeekView"),
                                QStringLiteral("WCLKShowTimeInMonthView"), QStringLiteral("3_QuickDayInspector")};
    bool displayChanged = false;
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it) {
        const bool shown = it.value()->isChecked();
        if (redrawing.contains(it.key()) && shown != store.boolForKey(it.key()))
            displayChanged = true;
        store.setBool(shown, it.key());
    }
    store.setObject(WFKColorAdditions::hexadecimalCode(m_birthdayColor), birthdayColorKey);

    if (!m_boxes.value(timeZoneSupportKey)->isChecked()) {
        // Without time zones the computer's zone is the default.
        WFKCalendar::setDefaultTimeZone(QTimeZone());
        store.removeObjectForKey(localTimeZoneKey);
    } else {
        const std::optional<QTimeZone> chosen = m_zones ? m_zones->selectedTimeZone() : std::nullopt;
        if (chosen && chosen->isValid() && chosen->id() != WFKCalendar::defaultTimeZone().id()) {
            WFKCalendar::setDefaultTimeZone(*chosen);
            displayChanged = true;
        }
        const QByteArray archive = WFKTimeZoneArchive::archivedTimeZone(WFKCalendar::defaultTimeZone());
        if (archive.isEmpty())
            platform::log(QStringLiteral("%1 - can't archive [NSTimeZone defaultTimeZone]!")
                              .arg(QLatin1String(Q_FUNC_INFO)));
        else
            store.setObject(archive, localTimeZoneKey);
    }
    store.synchronize();
    for (const char *pane : {"WABEventLocalController", "WABHalvernController"})
        WABServices::send(QString::fromLatin1(pane), "shouldApplyEventsPreferences", Q_ARG(bool, displayChanged));
    // Once the panes have redrawn, a birthday scanner follows the box.
    followBirthdayBox(m_boxes.value(birthdayKey)->isChecked());
    return displayChanged;
}

void WABEventPreferencePane::defaultsActivated(QObject *sender)
{
    platform::AlertRequest request;
    request.messageText = WABEventsString("Are you sure you want to reset your templates with default values?");
    request.informativeText = WABEventsString("This action cannot be undone.");
    request.buttons = {WABEventsString("OK"), WABEventsString("Cancel")};
    platform::Alert::show(request, WABPaneSupport::windowOf(sender), [this](const platform::AlertAnswer &answer) {
        if (answer.button != 0)
            return;
        preferencesWillDisplay();
        const QStringList on{QStringLiteral("3_QuickDayInspector"), QStringLiteral("3.2_ShowCurrentTimeWeekView"),
                             invitationsKey};
        // The desktop-file choice and the "ask" box keep their state.
        for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
            if (it.key() != askTimeZoneKey)
                it.value()->setChecked(on.contains(it.key()));
        setBirthdayColor(Qt::red);
        birthdayActivated();
        timeZoneSupportActivated();
        m_resetTemplates();
        m_editor->setTemplates(m_templates());
        m_editor->showTemplate(0);
        savePreferences();
    });
}

void WABEventPreferencePane::displayPreferencesTab(int index)
{
    view();
    if (index >= 0 && index < m_tabs->count())
        m_tabs->setCurrentIndex(index);
}
