#pragma once

#include "PHSunslateDayList.h"

#include <QDate>
#include <QImage>
#include <QMainWindow>

class PHSunslateListView;
class PHSunslateTimeView;
class QAbstractButton;
class QDockWidget;
class QLabel;
class QScrollArea;
class QTimer;
class QVariantAnimation;
class WTKEnhancedCalendarView;

// The Sunslate day board: a black top band with the day, a clock, the city
// and its weather; five day buttons; the day list; a bottom bar of four
// metal buttons (quick task, calendar drawer, preferences, launch Pelmora).
// The calendar drawer is a docked panel beside it. Without the stores it
// shrinks to the no-data form, which says why. The preferences toggle shows
// the preferences tab in place of the day (the bottom bar stays).
class PHSunslateWindow : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr int contentWidth = 287;
    static constexpr int noDataHeight = 119;
    static constexpr int minimumHeight = 169;
    static constexpr int preferencesHeight = 409;
    // The day's height by hand: 169 to 500.
    static constexpr int handMaximumHeight = 500;

    explicit PHSunslateWindow(QWidget *parent = nullptr);
    ~PHSunslateWindow() override;

    void setDisplayedDate(const QDate &date);
    QDate displayedDate() const { return m_date; }
    void setRows(const QList<PHSunslateDayList::Row> &rows);
    void setTitleLine(const QString &title);
    void setWeatherIcon(const QString &name);
    // The no-data form ("Pelmora is running...", or another text).
    void showNoData(const QString &text);
    void showData();
    bool isShowingData() const { return m_data; }
    void setDrawerOpen(bool open);
    bool isDrawerOpen() const;
    // The drawer calendar's weeks: their first day (Pelmora's "3_FirstDay")
    // and whether ISO week numbers stand beside them.
    void setWeekLayout(qint64 firstDay, bool isoWeekNumbers);

    // The page of the preferences tab (the window takes it).
    void setPreferencesPage(QWidget *page);
    // Enters or leaves the preferences tab: its title, its height (back to
    // the day's own on leaving) and the toggle's state.
    void setPreferencesShown(bool shown);
    bool isShowingPreferences() const { return m_preferences; }
    QAbstractButton *preferencesToggle() const { return m_barButtons.value(2); }

    PHSunslateListView *listView() const { return m_list; }
    PHSunslateTimeView *timeView() const { return m_clock; }
    // The drawer's navigable calendar: its date and period mode set the
    // period listed.
    WTKEnhancedCalendarView *calendar() const { return m_calendar; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *noDataLabel() const { return m_noData; }

    // The clock's size (0 large, any other small) and what follows it.
    void setClockSize(int size);
    struct ClockLayout
    {
        bool small;
        QRect title;    // in the clock's area, y 0 at the band's bottom row
        int iconBottom; // the weather icon's bottom edge above the band's
        int clockHeight;
    };
    static ClockLayout clockLayout(int clockSize);

    // A change of form (no data, data, preferences) while the window is
    // shown moves its height over this time; leaving the preferences waits
    // resizeAfterPreferencesMs before it starts.
    static constexpr int heightAnimationMs = 250;
    static constexpr int resizeAfterPreferencesMs = 400;
    // The height is on its way to that of the form shown.
    bool isChangingHeight() const;

    // The board's height for a list of that height, kept within the hand's
    // limits (169 to 500).
    static int boardHeight(int listHeight);
    // Where the board first opens: the top-right corner of the screen's
    // free area (below any menu bar or panel), a little in from its edges.
    static QPoint firstPosition(const QRect &available, const QSize &frame);

Q_SIGNALS:
    void dayStepRequested(int days); // -7, -1, +1, +7
    void todayRequested();
    void quickTaskRequested();
    // The preferences toggle was clicked: on enters the tab, off leaves it.
    void preferencesToggled(bool on);
    void launchPelmoraRequested();
    void closed();
    void broughtToFront();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void layoutBoard();
    // The board's height, and the limits of its form: moved there over
    // heightAnimationMs when animated, else at once.
    void applyHeight(int height, bool animated = false);
    // The height the board has, or is on its way to.
    int settledHeight() const;

    QWidget *m_board;
    PHSunslateTimeView *m_clock;
    QLabel *m_title;
    QLabel *m_weather;
    QLabel *m_noData;
    QList<QAbstractButton *> m_dayButtons;
    QScrollArea *m_scroll;
    PHSunslateListView *m_list;
    QList<QAbstractButton *> m_barButtons;
    QDockWidget *m_drawer;
    WTKEnhancedCalendarView *m_calendar;
    QWidget *m_preferencesPage = nullptr;
    QDate m_date;
    bool m_data = true;
    bool m_preferences = false;
    bool m_fitted = false;
    // The day's height, kept while the no-data form or the preferences show.
    int m_dayHeight = minimumHeight;
    QVariantAnimation *m_heightAnimation;
    QTimer *m_resizeAfterPreferences;
    int m_targetHeight = minimumHeight;
};
