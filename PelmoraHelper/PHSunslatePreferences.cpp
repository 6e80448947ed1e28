#include "PHSunslatePreferences.h"

#include "PHDebugLog.h"
#include "PHKeyComboField.h"

#include "PHStrings.h"
#include "PHSunslateController.h"
#include "PHTimeZoneMenu.h"
#include "WTKCheckButton.h"
#include "WTKScroller.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>

namespace hk = platform::hotkeys;
using Action = PHHotKeyCenter::Action;

namespace {

// A small grey note. Its font is set directly, not through a style sheet, so
// that the layout measures the wrapped text in the font it is drawn in.
void setNoticeLook(QLabel *label)
{
    label->setObjectName(QStringLiteral("notice"));
    QFont font = label->font();
    font.setPixelSize(11);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::gray);
    label->setPalette(palette);
}

} // namespace

PHSunslatePreferences::PHSunslatePreferences(PHHotKeyCenter &hotKeys, platform::UserDefaults &defaults, QWidget *parent)
    : QWidget(parent)
    , m_hotKeys(hotKeys)
    , m_defaults(defaults)
    , m_completed(new WTKCheckButton(PHLocalized("Show completed tasks")))
    , m_cancelled(new WTKCheckButton(PHLocalized("Show cancelled tasks")))
    , m_highPriority(new WTKCheckButton(PHLocalized("Only tasks of the highest priority")))
    , m_clockSize(new QComboBox)
    , m_timeZone(new QComboBox)
    , m_temperature(new QComboBox)
    , m_city(new QComboBox)
    , m_cityNotice(new QLabel)
    , m_searching(new QProgressBar)
    , m_searchDelay(new QTimer(this))
{
    auto *keys = new QGroupBox(PHLocalized("Hot Keys"));
    auto *keyForm = new QFormLayout(keys);
    const char *const labels[] = {"Sunslate:", "Task Quick Entry:", "Event Quick Entry:"};
    for (int i = 0; i < PHHotKeyCenter::actionCount; ++i) {
        auto *field = new PHKeyComboField;
        m_fields[i] = field;
        keyForm->addRow(PHLocalized(labels[i]), field);
        connect(field, &PHKeyComboField::comboTyped, this,
                [this, i](const hk::KeyCombo &combo) { typed(Action(i), combo); });
        connect(field, &PHKeyComboField::clearRequested, this,
                [this, i] { m_fields[i]->setCombo(hk::KeyCombo::clear()); });
    }
    auto *bindings = new QLabel(PHLocalized("The desktop runs these keys: bind \"PelmoraHelper --toggle-sunslate\", "
                                     "\"--new-task\" and \"--new-event\" in its keyboard settings if it does not "
                                     "do so by itself.",
                                     "The desktop runs these keys: bind \"PelmoraHelper --toggle-sunslate\", "
                                     "\"--new-task\" and \"--new-event\" in its keyboard settings if it does not "
                                     "do so by itself."));
    bindings->setWordWrap(true);
    setNoticeLook(bindings);
    keyForm->addRow(bindings);

    // HUD check boxes, their titles white on the dark tab.
    for (WTKCheckButton *box : {m_completed, m_cancelled, m_highPriority})
        box->setColoredButtonMode(WTKCheckButtonCell::HUDMode);
    auto *board = new QGroupBox(PHLocalized("Sunslate"));
    auto *boardForm = new QFormLayout(board);
    boardForm->addRow(m_completed);
    boardForm->addRow(m_cancelled);
    boardForm->addRow(m_highPriority);
    m_clockSize->addItems({PHLocalized("Large clock"), PHLocalized("Small clock")});
    m_temperature->addItems({PHLocalized("Celsius"), PHLocalized("Fahrenheit")});
    boardForm->addRow(PHLocalized("Clock:"), m_clockSize);
    // The regions' headers name no zone: they cannot be chosen.
    auto *zones = new QStandardItemModel(m_timeZone);
    for (const PHTimeZoneMenu::Item &item : PHTimeZoneMenu::items()) {
        auto *row = new QStandardItem(item.title);
        row->setData(item.zone, Qt::UserRole);
        if (item.zone.isEmpty())
            row->setFlags(Qt::NoItemFlags);
        zones->appendRow(row);
    }
    m_timeZone->setModel(zones);
    boardForm->addRow(PHLocalized("Time zone:"), m_timeZone);
    boardForm->addRow(PHLocalized("Temperature:"), m_temperature);
    m_city->setEditable(true);
    m_city->setInsertPolicy(QComboBox::NoInsert);
    // No city chosen yet: the field says what the board's title says.
    m_city->lineEdit()->setPlaceholderText(PHLocalized("DEFAULT_CITY_NAME", "Choose your city"));
    // The city field with the indicator that runs while it is looked up.
    m_searching->setRange(0, 0);
    m_searching->setTextVisible(false);
    m_searching->setFixedSize(16, 10);
    m_searching->hide();
    auto *cityRow = new QHBoxLayout;
    cityRow->setContentsMargins(0, 0, 0, 0);
    cityRow->setSpacing(4);
    cityRow->addWidget(m_city, 1);
    cityRow->addWidget(m_searching);
    boardForm->addRow(PHLocalized("City:"), cityRow);
    m_cityNotice->setText(PHLocalized("The city you type is sent to the weather service to look it up, and the city chosen "
                               "to fetch its weather.",
                               "The city you type is sent to the weather service to look it up, and the city "
                               "chosen to fetch its weather."));
    m_cityNotice->setWordWrap(true);
    setNoticeLook(m_cityNotice);
    boardForm->addRow(m_cityNotice);

    // Light texts on the tab's dark gradient; the rows scroll when the tab
    // is shorter than they are.
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(QStringLiteral("QComboBox,QGroupBox > QLabel{font-size:11px;}"
                                 "QGroupBox{color:#e6e6e6;font:bold 11px 'Helvetica Neue';border:1px solid rgba(255,255,255,40);"
                                 "border-radius:4px;margin-top:12px;padding-top:0px;}"
                                 "QGroupBox::title{subcontrol-origin:margin;left:6px;}"
                                 "QGroupBox > QLabel{color:#e6e6e6;}"
                                 "QGroupBox > QLabel#notice{color:#9a9a9a;}"));
    for (QFormLayout *form : {keyForm, boardForm}) {
        form->setVerticalSpacing(3);
        form->setContentsMargins(6, 2, 6, 4);
    }
    auto *rows = new QWidget;
    rows->setAttribute(Qt::WA_TranslucentBackground);
    auto *rowsLayout = new QVBoxLayout(rows);
    rowsLayout->setContentsMargins(6, 0, 6, 4);
    rowsLayout->setSpacing(2);
    rowsLayout->addWidget(keys);
    rowsLayout->addWidget(board);
    rowsLayout->addStretch();
    auto *scroll = new QScrollArea;
    scroll->setWidget(rows);
    // The scroll area makes its widget fill its background; these rows stand
    // on the tab's gradient, which must then be painted under them.
    rows->setAutoFillBackground(false);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *scroller = new WTKScroller;
    scroller->setScrollStyle(WTKScrollStyleHUD);
    scroll->setVerticalScrollBar(scroller);
    scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
    scroll->viewport()->setAutoFillBackground(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

    // The lookup runs 3 seconds after the last key, or at once on Return.
    m_searchDelay->setSingleShot(true);
    m_searchDelay->setInterval(3000);
    connect(m_searchDelay, &QTimer::timeout, this, &PHSunslatePreferences::searchNow);
    connect(m_city->lineEdit(), &QLineEdit::textEdited, this, [this] {
        m_lastSearched.clear();
        m_searchDelay->start();
    });
    // Tab looks up at once too, and stays in the field.
    m_city->lineEdit()->installEventFilter(this);
    connect(m_city->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        m_searchDelay->stop();
        // One Return may reach the field twice (through the box): one lookup.
        if (m_city->currentText() != m_lastSearched)
            searchNow();
    });
    connect(m_city, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        if (index < 0 || index >= m_cities.size()) {
            platform::log(QStringLiteral("*** City validation failed, no index found %1 ***").arg(index));
            return;
        }
        // A row without location code cannot bring any weather: nothing is kept.
        if (m_cities[index].postal.isEmpty()) {
            QStringList names;
            for (const PHWeather::City &city : std::as_const(m_cities))
                names << city.city;
            platform::log(QStringLiteral("*** City cannot be found in the cityNodesArray (%1) at index %2 ***")
                              .arg(names.join(QStringLiteral(", ")))
                              .arg(index));
            return;
        }
        m_defaults.setObject(m_cities[index].postal, QStringLiteral("3.2_SunslateCityZip"));
        m_defaults.setObject(m_cities[index].city, QStringLiteral("3.2_SunslateCityName"));
        PHDebugLog(QStringLiteral("*** City is %1 ***").arg(m_cities[index].city));
    });
}

PHSunslatePreferences::~PHSunslatePreferences()
{
    if (m_open)
        m_hotKeys.enableHandling();
}

void PHSunslatePreferences::searchNow()
{
    const QString typedText = m_city->currentText();
    if (!m_search || typedText.trimmed().isEmpty())
        return;
    m_lastSearched = typedText;
    if (m_search(typedText))
        m_searching->show();
}

void PHSunslatePreferences::citySearchEnded()
{
    m_searching->hide();
}

bool PHSunslatePreferences::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_city->lineEdit() && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Tab) {
        m_searchDelay->stop();
        if (m_city->currentText() != m_lastSearched)
            searchNow();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void PHSunslatePreferences::refreshContents()
{
    for (int i = 0; i < PHHotKeyCenter::actionCount; ++i)
        m_fields[i]->setCombo(m_hotKeys.combo(Action(i)));
    const auto state = [](bool on) { return on ? WTKOnState : WTKOffState; };
    m_completed->setState(state(!m_defaults.objectForKey(QStringLiteral("3.2_FetchCompleted")).isValid()
                                || m_defaults.boolForKey(QStringLiteral("3.2_FetchCompleted"))));
    m_cancelled->setState(state(m_defaults.boolForKey(QStringLiteral("3.2_FetchCancelled"))));
    m_highPriority->setState(state(m_defaults.boolForKey(QStringLiteral("3.2_FetchHighPriority"))));
    m_clockSize->setCurrentIndex(PHSunslateController::clockSize(m_defaults) == 0 ? 0 : 1);
    m_temperature->setCurrentIndex(m_defaults.integerForKey(QStringLiteral("3.2_SunslateTempIndex")) == 0 ? 0 : 1);
    const QString zone = m_defaults.stringForKey(QString::fromLatin1(PHTimeZoneMenu::defaultsKey));
    m_timeZone->setCurrentIndex(
        std::max(0, m_timeZone->findData(zone.isEmpty() ? QString::fromLatin1(PHTimeZoneMenu::pelmoraZone) : zone)));
    m_cities.clear();
    m_city->clear();
    m_city->setEditText(m_defaults.stringForKey(QStringLiteral("3.2_SunslateCityName")));
    // Typing a combination must not run the keys' actions meanwhile.
    if (!m_open)
        m_hotKeys.disableHandling();
    m_open = true;
    m_fields[0]->setFocus();
}

void PHSunslatePreferences::typed(Action action, const hk::KeyCombo &combo)
{
    m_fields[int(action)]->setCombo(combo);
    // No combination is used twice.
    for (int i = 0; i < PHHotKeyCenter::actionCount; ++i) {
        if (Action(i) != action && m_fields[i]->combo() == combo)
            m_fields[i]->setCombo(hk::KeyCombo::clear());
    }
}

void PHSunslatePreferences::showCities(const QList<PHWeather::City> &cities)
{
    // The previous items stay, and with them the cities they stand for, so
    // that a row still chosen afterwards brings its own location code.
    if (cities.isEmpty())
        return;
    const QString typedText = m_city->currentText();
    m_cities = cities;
    m_city->clear();
    // "city, state"; a city the service gives no state for shows no
    // dangling separator.
    for (const PHWeather::City &city : cities)
        m_city->addItem(city.state.isEmpty() ? city.city : city.city + QStringLiteral(", ") + city.state);
    m_city->setEditText(typedText);
    m_city->showPopup();
}

void PHSunslatePreferences::savePreferences()
{
    m_hotKeys.enableHandling();
    m_open = false;
    for (int i = 0; i < PHHotKeyCenter::actionCount; ++i)
        m_hotKeys.setCombo(Action(i), m_fields[i]->combo());
    m_defaults.setBool(m_completed->state() == WTKOnState, QStringLiteral("3.2_FetchCompleted"));
    m_defaults.setBool(m_cancelled->state() == WTKOnState, QStringLiteral("3.2_FetchCancelled"));
    m_defaults.setBool(m_highPriority->state() == WTKOnState, QStringLiteral("3.2_FetchHighPriority"));
    m_defaults.setInteger(m_clockSize->currentIndex(), QStringLiteral("3.2_SunslateClockSize"));
    m_defaults.setInteger(m_temperature->currentIndex(), QStringLiteral("3.2_SunslateTempIndex"));
    if (const QString zone = m_timeZone->currentData().toString(); !zone.isEmpty())
        m_defaults.setObject(zone, QString::fromLatin1(PHTimeZoneMenu::defaultsKey));
    m_defaults.synchronize();
}

void PHSunslatePreferences::cancelPreferences()
{
    if (m_open)
        m_hotKeys.enableHandling();
    m_open = false;
}
