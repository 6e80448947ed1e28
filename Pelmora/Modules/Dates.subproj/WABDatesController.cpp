#include "WABDatesController.h"

#include "WABPaneSupport.h"
#include "WABServices.h"

#include "WPKIconbarPrefItem.h"

#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/UserDefaults.h"
#include "Pelmora/Controllers/WABStringTables.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QTime>
#include <QVBoxLayout>

namespace {

QString events(const char *key)
{
    return platform::localizedString(key, QStringLiteral("EventsStrings"));
}

using platform::defaults;

QString hourTitle(int hour)
{
    // The short time of the user's locale, without seconds.
    QString format = QLocale().timeFormat(QLocale::ShortFormat);
    format.remove(QStringLiteral(":ss"));
    return QLocale().toString(QTime(hour, 0), format);
}

// The pane defaults: plain numbering, Sunday, the second interval item,
// 8:00 and 18:00.
constexpr int defaultIntervalItem = 1;
constexpr int defaultStartItem = 8;
constexpr int defaultEndItem = 6;

// Selects the item bearing the tag; false when none does.
bool selectTag(QComboBox *popUp, qint64 tag)
{
    const int index = popUp->findData(int(tag));
    if (index < 0)
        return false;
    popUp->setCurrentIndex(index);
    return true;
}

bool selectIndex(QComboBox *popUp, qint64 index)
{
    if (index < 0 || index >= popUp->count())
        return false;
    popUp->setCurrentIndex(int(index));
    return true;
}

} // namespace

WABDatesController *WABDatesController::sharedInstance()
{
    static WABDatesController *instance = new WABDatesController;
    return instance;
}

WABDatesController::WABDatesController() = default;

WABDatesController::~WABDatesController()
{
    delete m_view;
}

QStringList WABDatesController::startHourTitles()
{
    QStringList titles{nv4("Midnight")};
    for (int hour = 1; hour <= 11; ++hour)
        titles << hourTitle(hour);
    titles << nv4("Noon");
    return titles;
}

QStringList WABDatesController::endHourTitles()
{
    QStringList titles{nv4("Noon")};
    for (int hour = 13; hour <= 23; ++hour)
        titles << hourTitle(hour);
    titles << nv4("Midnight");
    return titles;
}

void WABDatesController::setupPreferences()
{
    if (m_view)
        return;
    buildView();
    m_item.reset(WABPaneSupport::makeIconItem(QStringLiteral("DatesId"), nv4("Tasks & Events"), nv4("Dates"),
                                              WABPaneSupport::paneImage(QStringLiteral("D"), QColor(200, 90, 60))));
    // A fresh installation shows the pane defaults until the first save. The
    // numbering's registered default does not count: only a stored choice.
    platform::UserDefaults &store = defaults();
    if (!store.persistentDomainForName(store.applicationDomain()).contains(weekNumberModeKey))
        defaultsActivated(nullptr);
    else
        loadPreferences();
}

void WABDatesController::buildView()
{
    m_view = new QWidget;
    m_view->setObjectName(QStringLiteral("prefView"));
    m_view->resize(520, 260);
    auto *layout = new QVBoxLayout(m_view);
    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);

    m_firstDay = new QComboBox(m_view);
    m_firstDay->setObjectName(QStringLiteral("firstDayPopUpButton"));
    // Index 0 is Sunday, then the following days.
    for (int day = 0; day < 7; ++day)
        m_firstDay->addItem(QLocale().dayName(day == 0 ? 7 : day));
    form->addRow(events("First day of the week:"), m_firstDay);

    m_weekNumber = new QComboBox(m_view);
    m_weekNumber->setObjectName(QStringLiteral("weekNumberPopUpButton"));
    m_weekNumber->addItem(events("Plain week numbers"), 0);
    m_weekNumber->addItem(events("ISO 8601 week numbers"), isoWeekNumbers);
    form->addRow(events("Week numbers:"), m_weekNumber);

    auto *alert = new QLabel(events("With ISO 8601 week numbers, weeks begin on Monday."), m_view);
    alert->setObjectName(QStringLiteral("weekNumberAlertView"));
    alert->setWordWrap(true);
    m_weekNumberAlert = alert;
    form->addRow(QString(), alert);

    m_timeInterval = new QComboBox(m_view);
    m_timeInterval->setObjectName(QStringLiteral("timeIntervalPopUpButton"));
    for (int minutes : {5, 15, 30, 60})
        m_timeInterval->addItem(events("%1 minutes").arg(minutes), minutes);
    form->addRow(events("Time interval:"), m_timeInterval);

    m_startHour = new QComboBox(m_view);
    m_startHour->setObjectName(QStringLiteral("startHourPopUpButton"));
    m_startHour->addItems(startHourTitles());
    form->addRow(events("Day starts at:"), m_startHour);

    m_endHour = new QComboBox(m_view);
    m_endHour->setObjectName(QStringLiteral("endHourPopUpButton"));
    m_endHour->addItems(endHourTitles());
    form->addRow(events("Day ends at:"), m_endHour);

    layout->addLayout(form);
    layout->addStretch();
    connect(m_weekNumber, &QComboBox::activated, this, [this] { weekNumberActivated(); });
}

WPKIconbarPrefItem *WABDatesController::iconbarPrefItem()
{
    setupPreferences();
    return m_item.get();
}

QWidget *WABDatesController::preferencesClientView()
{
    setupPreferences();
    return m_view;
}

void WABDatesController::defaultsActivated(QObject *)
{
    if (!m_view)
        return;
    m_weekNumber->setCurrentIndex(0);
    m_firstDay->setCurrentIndex(0);
    weekNumberActivated();
    m_timeInterval->setCurrentIndex(defaultIntervalItem);
    m_startHour->setCurrentIndex(defaultStartItem);
    m_endHour->setCurrentIndex(defaultEndItem);
}

void WABDatesController::loadPreferences()
{
    if (!m_view)
        return;
    // A stored value no item bears leaves the control on the pane default.
    if (!selectTag(m_weekNumber, defaults().integerForKey(weekNumberModeKey)))
        m_weekNumber->setCurrentIndex(0);
    if (!selectIndex(m_firstDay, defaults().integerForKey(firstDayKey)))
        m_firstDay->setCurrentIndex(0);
    weekNumberActivated();
    if (!selectTag(m_timeInterval, defaults().integerForKey(timeIntervalKey)))
        m_timeInterval->setCurrentIndex(defaultIntervalItem);
    if (!selectIndex(m_startHour, defaults().integerForKey(startHourKey)))
        m_startHour->setCurrentIndex(defaultStartItem);
    if (!selectIndex(m_endHour, defaults().integerForKey(endHourKey) - 12))
        m_endHour->setCurrentIndex(defaultEndItem);
}

void WABDatesController::weekNumberActivated()
{
    const int mode = m_weekNumber->currentData().toInt();
    m_weekNumberAlert->setVisible(mode != 0);
    if (mode == isoWeekNumbers)
        m_firstDay->setCurrentIndex(1);
    m_firstDay->setEnabled(mode == 0);
}

void WABDatesController::savePreferences()
{
    if (!m_view)
        return;
    platform::UserDefaults &store = defaults();
    const qint64 storedMode = store.integerForKey(weekNumberModeKey);
    const qint64 storedFirstDay = store.integerForKey(firstDayKey);
    const int mode = m_weekNumber->currentData().toInt();
    const int firstDay = m_firstDay->currentIndex();
    store.setInteger(mode, weekNumberModeKey);
    store.setInteger(firstDay, firstDayKey);
    store.setInteger(m_timeInterval->currentData().toInt(), timeIntervalKey);
    store.setInteger(m_startHour->currentIndex(), startHourKey);
    store.setInteger(m_endHour->currentIndex() + 12, endHourKey);
    store.synchronize();

    // Only the first day and the numbering change the calendars' periods.
    const bool changed = firstDay != storedFirstDay || mode != storedMode;
    for (const char *browser : {"WABTaskLocalController", "WABMosswickController", "WABEventLocalController",
                                "WABHalvernController", "WABComCenterController"})
        WABServices::send(QString::fromLatin1(browser), "shouldApplyDatesPreferences", Q_ARG(bool, changed));
}
