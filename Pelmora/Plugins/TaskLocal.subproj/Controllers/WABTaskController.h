#pragma once

#include "WABTaskPreferences.h"

#include "WPKPreferenceClient.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <memory>

class QStackedWidget;
class QWidget;
class WABTaskPreferenceView;
class WPKIconbarPrefItem;
class WTKSplitView;

// The tasks module as the main window sees it: the module's view tree (the
// sources outline over the selected source's filter view on the left, the
// source's main view on the right), the source shown, the commands passed
// to the source's controller, and the width of the left column, which
// follows the regular or the small calendar.
//
// Found by the class name "WABTaskController"; it finds the sources by the
// class names their nodes give.
class WABTaskController : public WPKPreferenceClient
{
    Q_OBJECT

public:
    static inline const QString calendarWidthKey = QStringLiteral("3_TaskCalendarWidth");
    static inline const QString splitterPositionKey = QStringLiteral("3.0_TaskHorizSplitViewPosition");
    static inline const QString nodeChangedNotification = QStringLiteral("WABTaskNodeChangedNotification");

    static WABTaskController *sharedInstance();
    // A controller of its own (tests).
    explicit WABTaskController(QObject *parent = nullptr);
    ~WABTaskController() override;

    Q_INVOKABLE QWidget *taskMainView() const;
    WTKSplitView *horizSplitView() const { return m_horizSplitView; }
    QStackedWidget *filterTabView() const { return m_filterTabView; }
    QStackedWidget *mainTabView() const { return m_mainTabView; }
    double currentCalendarWidth() const { return m_currentCalendarWidth; }
    // The left column's width as laid out.
    int leftColumnWidth() const;
    int sourcesOutlineHeight() const;

    // Delays of the start (seconds): the delayed sources, the outline reload.
    void setStartDelayScale(double scale) { m_delayScale = scale; }

    // The preference pane.
    Q_INVOKABLE void setupPreferences();
    WPKIconbarPrefItem *iconbarPrefItem() override;
    QWidget *preferencesClientView() override;
    WABTaskPreferenceView *preferenceView() const { return m_prefView.get(); }
    void defaultsActivated(QObject *sender) override;
    Q_INVOKABLE void savePreferences() override;
    Q_INVOKABLE void loadPreferences();
    const WABTaskPreferences &preferences() const { return m_preferences; }

public Q_SLOTS:
    void applicationIsStarting();
    void applicationIsTerminating();
    void reloadTaskView();
    QObject *activeSubController() const;
    void lockSplitViews();
    void unlockSplitViews();

    void allTasksActivated();
    void monthTasksActivated();
    void weekTasksActivated();
    void dayTasksActivated();
    void nextYear(QObject *sender = nullptr);
    void previousYear(QObject *sender = nullptr);
    void nextMonth(QObject *sender = nullptr);
    void previousMonth(QObject *sender = nullptr);
    void todayActivated(QObject *sender = nullptr);
    void searchActivated(QObject *sender = nullptr);
    void export_(QObject *sender = nullptr);
    void exportAll(QObject *sender = nullptr);
    void willEscapeMainController() {}
    void willBecomeMainController() {}
    void didBecomeMainController() {}

    // Shows the source whose controller this is.
    void displayWithController(QObject *controller);
    void switchCalendarControlSize();
    void changeCalendarControlSize(int size);
    // The main divider dragged to `proposed`: where it goes.
    double constrainMainDivider(double proposed);

private:
    void buildViews();
    void layOutLeftColumn(double width);
    void layOutSourcesOutline(double height);
    void sendToSources(const char *operation, int size);
    void sendToActive(const char *operation, QObject *sender);
    void sendToShown(const char *operation, QObject *sender);
    QObject *shownController() const;

    QPointer<WTKSplitView> m_taskMainView;
    WTKSplitView *m_horizSplitView = nullptr;
    QStackedWidget *m_filterTabView = nullptr;
    QStackedWidget *m_mainTabView = nullptr;
    QHash<QString, QWidget *> m_filterTabs;
    QHash<QString, QWidget *> m_mainTabs;
    QPointer<QObject> m_shownController;
    void storeImmediatePreferences();

    WABTaskPreferences m_preferences;
    std::unique_ptr<WABTaskPreferenceView> m_prefView;
    std::unique_ptr<WPKIconbarPrefItem> m_prefItem;
    double m_currentCalendarWidth = 248;
    double m_delayScale = 1.0;
};
