#pragma once

#include "WABCategoryPanelModel.h"

#include "WTKHUDButton.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>

#include <memory>

class QPropertyAnimation;
class QTableWidget;
class QTimer;
class QWidget;

namespace platform {
class UserDefaults;
}

// The floating category panel: the categories of the records selected in
// the view the user works in, whatever the module. Checking a row puts the
// category on every selected record, unchecking takes it off; "Set Primary"
// makes the selected row their primary category; "Edit Categories..." opens
// the category preferences.
//
// The panel follows the focus: a widget that is a WABCategoryPanelClient
// (or lies inside one) shows its selection; any other empties the panel.
// The category store is reached by class name ("WABCategoryController"),
// so this library does not link the program.
class WABCategoryPanelController : public QObject
{
    Q_OBJECT

public:
    static inline const QString visibleDefaultsKey = QStringLiteral("WABCategoryPanelVisible");

    static WABCategoryPanelController *sharedInstance();
    // A controller over its own categories and defaults (tests); null ones
    // mean the category store and the standard defaults.
    explicit WABCategoryPanelController(WABCategoryPanelModel::Categories categories = {},
                                        platform::UserDefaults *defaults = nullptr, QObject *parent = nullptr);
    ~WABCategoryPanelController() override;

    // The categories of the store for a kind, read by class name.
    static QList<WABCategoryPanelModel::Category> storeCategories(qint16 type);

    // Shows the panel fading in (centred on the screen of the window the user
    // works in the first time), or fades it out and closes it once invisible. The panel
    // is visible ("WABCategoryPanelVisible") from the moment it is asked for
    // until it has closed.
    Q_INVOKABLE void showCategoryInspector(bool show);
    bool isVisible() const { return m_visible; }
    QWidget *categoryPanel();
    // Whether a fade is running.
    bool isFading() const;
    static constexpr int fadeMilliseconds = 200;

    // Where a panel of that size goes the first time it shows: centred on
    // the available area of the screen, its top-left corner kept on it when
    // the panel is larger.
    static QPoint centredOrigin(const QSize &panelSize, const QRect &available);

    // Shows the selection of the responder; nothing, or a widget that is not
    // a client, empties the panel (the rows keep their kind).
    Q_INVOKABLE void reloadWithSelectedObjectsFromResponder(QObject *responder);
    // The focus moved to the responder: as above while the panel is
    // visible; while it is not, the responder is only noted and its
    // selection read when the panel shows or anything of it is asked for
    // (a list of ten thousand selected contacts gaining the focus is not
    // tallied for a panel nobody sees).
    void followResponder(QObject *responder);
    QObject *currentResponder() const { return m_currentResponder; }
    // A client's selection changed; lists of more than 2 rows are followed
    // 0.2 s after the last change, shorter ones at once.
    void selectedObjectsDidChange(QObject *responder, int rowCount);
    bool isReloadPending() const;

    const WABCategoryPanelModel &model() const;
    QTableWidget *categoriesTableView() const;
    WTKHUDButton *setPrimaryButton() const;
    WTKHUDButton *editButton() const;

    // Actions.
    void setCheckedAtRow(int row, bool checked);
    // The space bar on the table: the selected row's box flips (a row some
    // selected record carries counts as checked).
    void spaceKeyPressedForTableView();
    void categorySetPrimaryButtonActivated();
    void categoryEditButtonActivated();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPanel();
    void fadeTo(qreal opacity);
    void fadeFinished();
    void panelDidOpenOrClose(bool closing);
    void placePanel();
    void refreshTable();
    void afterChange();
    void followFocus(QWidget *now);
    // Reads the selection of the responder followResponder noted.
    void catchUp() const;

    WABCategoryPanelModel m_model;
    platform::UserDefaults *m_defaults;
    std::unique_ptr<QWidget> m_panel;
    QTableWidget *m_table = nullptr;
    WTKHUDButton *m_setPrimaryButton = nullptr;
    WTKHUDButton *m_editButton = nullptr;
    QTimer *m_delayedReload = nullptr;
    QPropertyAnimation *m_fade = nullptr;
    bool m_closingAfterFade = false;
    bool m_placed = false;
    QPointer<QObject> m_currentResponder;
    QPointer<QObject> m_pendingResponder;
    bool m_visible = false;
    bool m_refreshing = false;
    // followResponder noted m_currentResponder without reading its selection.
    bool m_followPending = false;
};
