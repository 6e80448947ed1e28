#pragma once

#include <QImage>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>

class QAction;
class QLineEdit;
class QPushButton;
class QToolBar;
class QWidget;
class WPKIconbarPrefItem;
class WPKPreferenceClient;
class WPKPreferencesIconBar;
class WPKPreferencesWindow;

// The one preferences window of the application: the "Show All" page of
// icons by category, or one client's pane above a bar of help, restore
// defaults and apply. A back/forward pair steps through the clients in Show
// All order; a search field marks the clients whose descriptions contain the
// text. Closing the window saves every client.
class WPKPreferenceController : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *showAllIdentifier = "WPKPreferencesShowAll";
    static constexpr int showAllWidth = 580;

    static WPKPreferenceController *sharedPreferenceController();
    WPKPreferenceController();
    ~WPKPreferenceController() override;

    // Registers a client (nullptr is ignored); the flag has no effect. A
    // client registered after the window was first shown appears on the Show
    // All page too.
    void addPreferenceClient(WPKPreferenceClient *client, bool withDefaultToolbarItem = false);
    void setCategoryOrder(const QStringList &order);
    void setMainIconImage(const QImage &image);
    // The clients of a category in registration order; all of them for a
    // null category.
    QList<WPKPreferenceClient *> getPrefClientsFromCategory(const QString &category) const;
    WPKPreferenceClient *getCurrentClient() const { return m_currentClient.data(); }
    // The clients in Show All order (previous and next walk these).
    QList<WPKPreferenceClient *> orderedClients() const { return m_allOrderedPrefClients; }

    void showPreferencesPanel(QObject *sender = nullptr);
    // Shows the window on the shared instance of the client's class, found
    // by name in platform::ClassRegistry.
    void showPreferencesPanelWithClient(WPKPreferenceClient *client);
    void setTitle(const QString &title);
    void close();

    void iconbarItemActivated(WPKIconbarPrefItem *item);
    void setCurrentClientFromIdentifier(const QString &identifier);
    void nextSegmentActivated();
    void previousSegmentActivated();
    // Marks the clients whose description contains the text
    // (case-sensitive); an empty text clears every mark.
    void searchActivated(const QString &text);
    void showHelpForClient();
    void restoreDefaults();
    // Closes the window, which saves every client in registration order.
    void applyPreferences();
    // Saves every client in registration order; always true.
    bool windowShouldClose();

    // Where the installed help lives; help opens only http and https pages
    // and files inside it.
    static QString helpFolder();
    static void setHelpFolder(const QString &folder);
    static bool isHelpURLAllowed(const QUrl &url, const QString &helpFolder);

    // The window's parts, for the application and for tests.
    WPKPreferencesWindow *window() const { return m_window; }
    QString currentIdentifier() const { return m_currentIdentifier; }
    QAction *previousAction() const { return m_previousAction; }
    QAction *nextAction() const { return m_nextAction; }
    QAction *showAllAction() const { return m_showAllToolbarItem; }
    QLineEdit *searchField() const { return m_prefSearchField; }
    QPushButton *helpButton() const { return m_helpButton; }
    QWidget *showAllIconsView() const { return m_showAllIconsView; }
    QList<WPKPreferencesIconBar *> showAllRows() const { return m_rows; }

    void showAllIcons();

private:
    void saveEveryClient();
    // Commits the text being typed in the window (see saveEveryClient).
    void endEditing();
    void loadInterface();
    void setupToolbar();
    void setupAllIcons();
    void setCurrentClient(WPKPreferenceClient *client);
    void resetWindowTitle();
    void resizeContent(int contentHeight, int contentWidth = showAllWidth);
    WPKPreferenceClient *clientFromIdentifier(const QString &identifier) const;

    QPointer<WPKPreferencesWindow> m_window;
    QWidget *m_globalControlsView = nullptr;
    QWidget *m_prefView = nullptr;
    QPushButton *m_helpButton = nullptr;
    QPushButton *m_defaultsButton = nullptr;
    QPushButton *m_applyButton = nullptr;
    QLineEdit *m_prefSearchField = nullptr;
    QAction *m_previousAction = nullptr;
    QAction *m_nextAction = nullptr;
    QToolBar *m_toolbar = nullptr;
    QAction *m_showAllToolbarItem = nullptr;
    QWidget *m_showAllIconsView = nullptr;
    QPointer<QWidget> m_shownPane; // the client's view: it may go with its client
    QList<WPKPreferencesIconBar *> m_rows;
    QImage m_appImage;
    QMap<QString, QList<WPKPreferenceClient *>> m_prefClients;
    QList<WPKPreferenceClient *> m_allPrefClients;
    QList<WPKPreferenceClient *> m_allOrderedPrefClients;
    QStringList m_categoryOrderedList;
    QString m_currentIdentifier;
    QPointer<WPKPreferenceClient> m_currentClient;
    bool m_showAllStale = true;
};
