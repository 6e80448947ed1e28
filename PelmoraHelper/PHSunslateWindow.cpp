#include "PHSunslateWindow.h"

#include "PHSunslateDrawing.h"
#include "PHSunslateListView.h"
#include "PHSunslateTimeView.h"

#include "WABMetalButton.h"
#include "WABMetalToggleButton.h"

#include "PHStrings.h"
#include "WTKEnhancedCalendarView.h"
#include "WTKScroller.h"

#include <QDockWidget>
#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVariantAnimation>

#include <algorithm>

namespace {

constexpr int dayButtonsHeight = 22;
constexpr int bottomBarHeight = 27;

// The board paints the dark background under its children.
class Board : public QWidget
{
public:
    explicit Board(PHSunslateWindow *window)
        : QWidget(window)
        , m_window(window)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        PHSunslateDrawing::drawBackground(painter, rect(), m_window->isShowingData() && !m_window->isShowingPreferences(),
                                          m_window->displayedDate(), m_window->isShowingPreferences());
        // The bottom bar's top edge.
        painter.fillRect(QRect(0, height() - bottomBarHeight, width(), 1), QColor(20, 20, 20));
    }

private:
    PHSunslateWindow *m_window;
};

// A day-navigation button: small white text on the dark band.
QPushButton *dayButton(const QString &title, QWidget *parent)
{
    auto *button = new QPushButton(title, parent);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QPushButton{color:#e6e6e6;background:rgba(255,255,255,18);border:1px solid "
                                         "rgba(255,255,255,40);border-radius:4px;font:bold 10px 'Helvetica Neue';}"
                                         "QPushButton:pressed{background:rgba(255,255,255,60);}"));
    return button;
}

} // namespace

PHSunslateWindow::PHSunslateWindow(QWidget *parent)
    : QMainWindow(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
    , m_board(new Board(this))
    , m_clock(new PHSunslateTimeView(m_board))
    , m_title(new QLabel(m_board))
    , m_weather(new QLabel(m_board))
    , m_noData(new QLabel(m_board))
    , m_scroll(new QScrollArea(m_board))
    , m_list(new PHSunslateListView)
    , m_drawer(new QDockWidget(this))
    , m_calendar(new WTKEnhancedCalendarView(QRect(0, 0, 200, 200)))
    , m_heightAnimation(new QVariantAnimation(this))
    , m_resizeAfterPreferences(new QTimer(this))
{
    // Named as the main program's menu and toolbar name it.
    setWindowTitle(PHLocalized("Sunslate", "Day Board"));
    setCentralWidget(m_board);
    m_weather->setAttribute(Qt::WA_TranslucentBackground);
    m_noData->setAlignment(Qt::AlignCenter);
    m_noData->setStyleSheet(QStringLiteral("color:#d0d0d0;font:bold 12px 'Helvetica Neue';background:transparent;"));
    m_noData->hide();

    // The outer buttons step a week, the inner ones a day.
    const QList<QPair<QString, int>> steps{{QStringLiteral("<<"), -7}, {QStringLiteral("<"), -1},
                                           {PHLocalized("Today"), 0}, {QStringLiteral(">"), 1},
                                           {QStringLiteral(">>"), 7}};
    for (const auto &[title, step] : steps) {
        QPushButton *button = dayButton(title, m_board);
        connect(button, &QPushButton::clicked, this, [this, step = step] {
            if (step == 0)
                Q_EMIT todayRequested();
            else
                Q_EMIT dayStepRequested(step);
        });
        m_dayButtons.append(button);
    }

    m_scroll->setWidget(m_list);
    m_scroll->setWidgetResizable(false);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The board's list scrolls with the HUD skinned scroller.
    auto *scroller = new WTKScroller;
    scroller->setScrollStyle(WTKScrollStyleHUD);
    m_scroll->setVerticalScrollBar(scroller);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
    m_scroll->viewport()->setAutoFillBackground(false);
    m_list->setAutoFillBackground(false);

    std::unique_ptr<WABMetalButton> quickTask = WABMetalButton::quickTaskMetalButton();
    std::unique_ptr<WABMetalToggleButton> calendarToggle = WABMetalToggleButton::calendarMetalButton();
    // A plate of its own like the bar's other three, not the browsers'
    // textured bezel.
    std::unique_ptr<WABMetalToggleButton> preferences = WABMetalToggleButton::preferencesMetalButton();
    std::unique_ptr<WABMetalToggleButton> launch = WABMetalToggleButton::sunslateMetalButton();
    quickTask->setToolTip(PHLocalized("Task Quick Entry"));
    calendarToggle->setToolTip(PHLocalized("Calendar Drawer"));
    preferences->setToolTip(PHLocalized("Sunslate Preferences"));
    // Named by what it does here, not by the picture it shares.
    preferences->setAccessibleName(preferences->toolTip());
    launch->setToolTip(PHLocalized("Launch Pelmora"));
    // It starts Pelmora: pressed, never left on.
    launch->setButtonType(WABMetalButton::ButtonType::MomentaryChange);
    connect(quickTask.get(), &QAbstractButton::clicked, this, &PHSunslateWindow::quickTaskRequested);
    connect(calendarToggle.get(), &QAbstractButton::clicked, this, [this] { setDrawerOpen(!isDrawerOpen()); });
    connect(preferences.get(), &QAbstractButton::clicked, this, &PHSunslateWindow::preferencesToggled);
    connect(launch.get(), &QAbstractButton::clicked, this, &PHSunslateWindow::launchPelmoraRequested);
    for (QAbstractButton *button : {static_cast<QAbstractButton *>(quickTask.release()),
                                    static_cast<QAbstractButton *>(calendarToggle.release()),
                                    static_cast<QAbstractButton *>(preferences.release()),
                                    static_cast<QAbstractButton *>(launch.release())}) {
        button->setParent(m_board);
        button->setEnabled(true);
        m_barButtons.append(button);
    }

    // The drawer: the navigable calendar that sets the period listed, small,
    // in the newer look over the drawer's own background, in day mode.
    m_drawer->setWindowTitle(PHLocalized("Calendar"));
    m_drawer->setFeatures(QDockWidget::DockWidgetClosable);
    m_drawer->setAllowedAreas(Qt::RightDockWidgetArea | Qt::LeftDockWidgetArea);
    m_calendar->setShowsNavigationBar(true);
    m_calendar->setLeopardInterface(true);
    m_calendar->setDrawBackground(false);
    m_calendar->setControlSize(1);
    m_calendar->setActivateMode(kWTKEnhancedCalendarDayMode);
    // The drawer keeps the calendar at its own size.
    m_calendar->setFixedSize(200, m_calendar->height());
    m_drawer->setWidget(m_calendar);
    addDockWidget(Qt::RightDockWidgetArea, m_drawer);
    m_drawer->hide();
    connect(m_drawer, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (auto *toggle = qobject_cast<WABMetalToggleButton *>(m_barButtons.value(1)))
            toggle->setChecked(visible);
    });

    // A change of form moves the height; the limits of the new form hold
    // once it is reached.
    m_heightAnimation->setDuration(heightAnimationMs);
    m_heightAnimation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_heightAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        if (m_heightAnimation->state() != QAbstractAnimation::Running)
            return;
        m_board->setFixedHeight(value.toInt());
        resize(width(), value.toInt());
    });
    connect(m_heightAnimation, &QVariantAnimation::finished, this, [this] { applyHeight(m_targetHeight); });
    m_resizeAfterPreferences->setSingleShot(true);
    m_resizeAfterPreferences->setInterval(resizeAfterPreferencesMs);
    connect(m_resizeAfterPreferences, &QTimer::timeout, this, [this] { applyHeight(m_targetHeight, isVisible()); });

    m_board->setFixedWidth(contentWidth);
    m_board->installEventFilter(this);
    setDisplayedDate(QDate::currentDate());
    applyHeight(boardHeight(0));
    layoutBoard();
}

PHSunslateWindow::~PHSunslateWindow() = default;

PHSunslateWindow::ClockLayout PHSunslateWindow::clockLayout(int clockSize)
{
    // The small clock leaves the icon its left edge and stacks time, date
    // and title beside it; the large one centres its time and its title.
    if (clockSize != 0)
        return {true, QRect(43, 0, 107, 18), 14, 58};
    return {false, QRect(3, 0, 207, 18), 22, 52};
}

void PHSunslateWindow::setClockSize(int size)
{
    m_clock->setControlSize(size);
    layoutBoard();
}

int PHSunslateWindow::boardHeight(int listHeight)
{
    const int wanted = PHSunslateDrawing::topBandHeight + 1 + dayButtonsHeight + listHeight + bottomBarHeight;
    // Never taller than a hand may make it.
    return std::clamp(wanted, minimumHeight, handMaximumHeight);
}

void PHSunslateWindow::layoutBoard()
{
    const int width = contentWidth;
    const int height = m_board->height();
    // The clock's area of the band (further left without the date), the
    // title and the weather icon placed by the clock's size.
    const int clockX = m_data ? 74 : 39;
    const int band = PHSunslateDrawing::topBandHeight;
    const ClockLayout clockLayout = PHSunslateWindow::clockLayout(m_clock->controlSize());
    m_clock->setGeometry(clockX, 0, 210, clockLayout.clockHeight);
    m_title->setGeometry(clockLayout.title.translated(clockX, band - 18 - clockLayout.title.y()));
    m_title->setAlignment(clockLayout.small ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    m_title->setStyleSheet(clockLayout.small
                               ? QStringLiteral("color:white;font:bold 12px 'Helvetica Neue';background:transparent;")
                               : QStringLiteral("color:#d0d0d0;font:bold 10px 'Helvetica Neue';background:transparent;"));
    m_weather->setGeometry(clockX + 3, band - clockLayout.iconBottom - 24, 24, 24);
    const int top = PHSunslateDrawing::topBandHeight + 1;
    const int buttonWidth = (width - 12) / 5;
    // The day's tab: its band, day buttons and list, hidden under the preferences.
    const bool day = !m_preferences;
    for (QWidget *band : {static_cast<QWidget *>(m_clock), static_cast<QWidget *>(m_title),
                          static_cast<QWidget *>(m_weather)})
        band->setVisible(day);
    for (int i = 0; i < m_dayButtons.size(); ++i) {
        m_dayButtons[i]->setGeometry(4 + i * (buttonWidth + 1), top + 2, buttonWidth - 1, dayButtonsHeight - 4);
        m_dayButtons[i]->setVisible(m_data && day);
    }
    m_scroll->setGeometry(-1, top + dayButtonsHeight, width + 2, height - top - dayButtonsHeight - bottomBarHeight);
    m_scroll->setVisible(m_data && day);
    if (m_preferencesPage) {
        m_preferencesPage->setGeometry(0, 0, width, height - bottomBarHeight);
        m_preferencesPage->setVisible(m_preferences);
    }
    m_list->resize(m_scroll->viewport()->width(), m_list->sizeHint().height());
    const int xs[] = {49, 98, 153, 202};
    for (int i = 0; i < m_barButtons.size(); ++i) {
        // 3 points above the window's bottom edge.
        m_barButtons[i]->setGeometry(xs[i], height - 3 - 20, 39, 20);
        // Without data only the quick task and launch buttons work.
        m_barButtons[i]->setEnabled(m_data || i == 0 || i == 3);
    }
    m_noData->setGeometry(0, top, width, height - top - bottomBarHeight);
    m_noData->setVisible(!m_data && day);
}

bool PHSunslateWindow::isChangingHeight() const
{
    return m_heightAnimation->state() == QAbstractAnimation::Running || m_resizeAfterPreferences->isActive();
}

int PHSunslateWindow::settledHeight() const
{
    return isChangingHeight() ? m_targetHeight : m_board->height();
}

void PHSunslateWindow::applyHeight(int height, bool animated)
{
    m_resizeAfterPreferences->stop();
    m_heightAnimation->stop();
    m_targetHeight = height;
    if (animated && height != m_board->height()) {
        m_heightAnimation->setStartValue(m_board->height());
        m_heightAnimation->setEndValue(height);
        m_heightAnimation->start();
        return;
    }
    // The day and the preferences can be made taller or shorter by hand;
    // the no-data form keeps its height.
    if (m_data || m_preferences) {
        m_board->setMinimumHeight(minimumHeight);
        m_board->setMaximumHeight(handMaximumHeight);
    } else {
        m_board->setFixedHeight(height);
    }
    m_board->resize(contentWidth, height);
    resize(width(), height);
}

bool PHSunslateWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_board && event->type() == QEvent::Resize)
        layoutBoard();
    return QMainWindow::eventFilter(watched, event);
}

void PHSunslateWindow::setDisplayedDate(const QDate &date)
{
    m_date = date;
    // The day is painted on the board: its name is told to assistive technologies.
    m_board->setAccessibleName(QLocale().toString(date, QLocale::LongFormat));
    if (m_calendar->calendarDate().date() != date)
        m_calendar->setCalendarDate(date.startOfDay());
    m_board->update();
}

void PHSunslateWindow::setRows(const QList<PHSunslateDayList::Row> &rows)
{
    m_list->setRows(rows);
    if (m_data && !m_preferences) {
        // The first day with rows sizes the board to its list; afterwards
        // its height is the person's, and a longer list scrolls.
        if (!m_fitted) {
            applyHeight(boardHeight(m_list->sizeHint().height()), isVisible());
            m_fitted = !rows.isEmpty();
        }
    }
    layoutBoard();
}

void PHSunslateWindow::setTitleLine(const QString &title)
{
    m_title->setText(title);
}

void PHSunslateWindow::setWeatherIcon(const QString &name)
{
    m_weather->setPixmap(QPixmap::fromImage(PHSunslateDrawing::weatherImage(name, QSize(24, 24))));
}

void PHSunslateWindow::showNoData(const QString &text)
{
    m_noData->setText(text);
    if (!m_data) {
        layoutBoard();
        return;
    }
    m_data = false;
    setDrawerOpen(false);
    if (!m_preferences)
        m_dayHeight = settledHeight();
    applyHeight(noDataHeight, isVisible());
    layoutBoard();
    m_board->update();
}

void PHSunslateWindow::showData()
{
    if (m_data)
        return;
    m_data = true;
    // Back to the height the day had before the stores went.
    if (m_fitted && !m_preferences)
        applyHeight(m_dayHeight, isVisible());
    setRows(m_list->rows());
    m_board->update();
}

void PHSunslateWindow::setDrawerOpen(bool open)
{
    m_drawer->setVisible(open && m_data);
}

void PHSunslateWindow::setWeekLayout(qint64 firstDay, bool isoWeekNumbers)
{
    m_calendar->setWeekStartsOn(firstDay);
    m_calendar->setUseISOWeekNumber(isoWeekNumbers);
}

bool PHSunslateWindow::isDrawerOpen() const
{
    return m_drawer->isVisible();
}

void PHSunslateWindow::setPreferencesPage(QWidget *page)
{
    m_preferencesPage = page;
    page->setParent(m_board);
    layoutBoard();
}

void PHSunslateWindow::setPreferencesShown(bool shown)
{
    if (QAbstractButton *toggle = preferencesToggle())
        toggle->setChecked(shown);
    if (shown == m_preferences)
        return;
    m_preferences = shown;
    if (shown) {
        setWindowTitle(PHLocalized("Sunslate - Preferences"));
        if (m_data)
            m_dayHeight = settledHeight();
        applyHeight(preferencesHeight, isVisible());
    } else {
        setWindowTitle(PHLocalized("Sunslate", "Day Board"));
        const int height = m_data ? m_dayHeight : noDataHeight;
        if (isVisible()) {
            // The day's tab first, its height a moment later.
            m_heightAnimation->stop();
            m_targetHeight = height;
            m_resizeAfterPreferences->start();
        } else {
            applyHeight(height);
        }
    }
    layoutBoard();
    m_board->update();
}

void PHSunslateWindow::closeEvent(QCloseEvent *event)
{
    QMainWindow::closeEvent(event);
    Q_EMIT closed();
}

void PHSunslateWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    Q_EMIT broughtToFront();
}

void PHSunslateWindow::changeEvent(QEvent *event)
{
    // A window in the background fades a little.
    if (event->type() == QEvent::ActivationChange)
        setWindowOpacity(isActiveWindow() ? 1.0 : 0.8);
    QMainWindow::changeEvent(event);
}

QPoint PHSunslateWindow::firstPosition(const QRect &available, const QSize &frame)
{
    constexpr int inset = 16;
    const int x = std::max(available.left(), available.right() + 1 - inset - frame.width());
    return QPoint(x, available.top() + inset);
}
