#pragma once

#include <QMainWindow>
#include <QPointer>

#include <functional>

class QAction;
class QLineEdit;
class QMenu;
class QStackedWidget;
class QToolButton;
class WABMainSegmentControl;
class WABMetalButton;
class WABToolbar;
class WTKPopUpButton;

// The main window: the toolbar with the module switcher, the new-items and
// sharing buttons, the panel buttons and the search field; under it one tab
// per module, of which one shows at a time; a bottom bar. Closing it asks for
// the quit sequence instead of closing by itself: the sequence may be
// cancelled by an edited record window. The window is a view: what its
// controls do is wired by the main window controller.
class WABMainWindow : public QMainWindow
{
    Q_OBJECT

public:
    struct Features
    {
        bool phoneLoaded = false;
        bool syncLoaded = false;
        bool subscribeLoaded = false;
    };

    explicit WABMainWindow(QWidget *parent = nullptr);
    explicit WABMainWindow(const Features &features, QWidget *parent = nullptr);
    ~WABMainWindow() override;

    Features features() const { return m_features; }

    WABToolbar *toolbar() const { return m_toolbar; }
    WABMainSegmentControl *moduleSwitcher() const { return m_switcher; }
    QLineEdit *searchField() const { return m_searchField; }
    // The search field's menu template: syntax items of tags 0 and 1, the
    // case-sensitivity item of tag 100.
    QMenu *searchMenu() const { return m_searchMenu; }
    QToolButton *sharingButton() const { return m_sharingButton; }
    QMenu *sharingMenu() const { return m_sharingMenu; }
    // The metal add pull-down; its own menu is the new-items menu, which the
    // File menu's "New" shows too (the pull-down's title slot first, a
    // separator neither shows).
    WTKPopUpButton *newButton() const { return m_newButton; }
    QMenu *newItemsMenu() const { return m_newItemsMenu; }
    WABMetalButton *toolbarButton(const QString &identifier) const;

    // The module tabs, by tag; a tab without view stays empty.
    QStackedWidget *tabView() const { return m_tabs; }
    void setModuleView(int tag, QWidget *view);
    QWidget *moduleTab(int tag) const;
    void selectTab(int tag);
    int selectedTab() const;

    // The menu of the search field is taken off while the toolbar is
    // customised and given back afterwards.
    void setSearchMenuAttached(bool attached);
    bool isSearchMenuAttached() const;

    // Where the window's mouse moves go: the details view that follows the
    // pointer, asked at each move (none drops them).
    void setTrackingDetailsViewProvider(std::function<QWidget *()> provider);

    // The object the sync button's "sync:" goes to: the synchronisation
    // plug-in's manager. Without one the button is hidden (a loaded plug-in
    // that made no manager has nothing to run).
    void setSyncTarget(QObject *target);
    QObject *syncTarget() const { return m_syncTarget; }

    // The sharing button's picture: connected or not.
    void setSharingConnected(bool connected);
    bool isSharingConnected() const { return m_sharingConnected; }

    // Commands the window answers itself along the responder chain.
    Q_INVOKABLE void performFindPanelAction(QObject *sender);
    Q_INVOKABLE void print(QObject *sender);
    Q_INVOKABLE void runToolbarCustomizationPalette(QObject *sender);
    // Fills the screen, or back to the frame it had; the window manager's
    // own controls do the same.
    Q_INVOKABLE void toggleFullScreen(QObject *sender);
    // Print… is enabled as the printing module says (enabled when nobody
    // judges it); the window's other commands are always enabled, the
    // full-screen item titled by what choosing it does.
    void setPrintValidator(std::function<bool(QAction *)> validator) { m_printValidator = std::move(validator); }
    Q_INVOKABLE bool validateMenuItem(QAction *item);

    // The window's frame and whether it is maximised, kept in the user
    // default frameKey (saved as it changes): restored before the window is
    // first shown. False when nothing usable was stored.
    static constexpr const char *frameKey = "WABMainWindowFrame";
    bool restoreStoredFrame();
    void storeFrame();

Q_SIGNALS:
    void closeRequested();
    void findRequested(QObject *sender);
    void printRequested(QObject *sender);
    void customizationWillStart();
    void customizationTerminated();
    // Sent around a change of size so modules can hold their split views still.
    void liveResizeStarted();
    void liveResizeEnded();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void build();
    void buildToolbar();
    void buildMenus();
    void beginLiveResize();
    void frameChanged();
    // The sharing button draws its glyphs straight on the toolbar: in the
    // palette's lightness, again when the palette changes.
    void updateToolbarGlyphs();

    Features m_features;
    WABToolbar *m_toolbar = nullptr;
    WABMainSegmentControl *m_switcher = nullptr;
    QLineEdit *m_searchField = nullptr;
    QMenu *m_searchMenu = nullptr;
    QAction *m_searchMenuAction = nullptr;
    QToolButton *m_sharingButton = nullptr;
    QMenu *m_sharingMenu = nullptr;
    WTKPopUpButton *m_newButton = nullptr;
    QMenu *m_newItemsMenu = nullptr;
    QStackedWidget *m_tabs = nullptr;
    std::function<QWidget *()> m_trackingDetailsView;
    bool m_sharingConnected = false;
    QPointer<QObject> m_syncTarget;
    std::function<bool(QAction *)> m_printValidator;
    bool m_resizing = false;
    bool m_frameStorePending = false;
};
