#pragma once

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QToolButton;

// The main window's toolbar: items by identifier, each a control with its
// label under it, laid out in the order of the current set, which the user
// may change in the customise dialog (chosen from the allowed set) and which
// is kept in the user defaults under the toolbar's identifier. It shows
// icons and labels, or icons only; the display mode changes only while the
// owner allows it (the label toggle of the menu).
class WABToolbar : public QWidget
{
    Q_OBJECT

public:
    explicit WABToolbar(const QString &identifier, QWidget *parent = nullptr);
    ~WABToolbar() override;

    QString identifier() const { return m_identifier; }
    // The defaults key of the stored configuration.
    QString configurationKey() const;

    // The item of an identifier: the control (owned by the toolbar from now
    // on) and its label (the item's standard label when none is given).
    void setItem(const QString &identifier, QWidget *control, const QString &label = QString());
    QWidget *itemControl(const QString &identifier) const;
    QWidget *itemView(const QString &identifier) const; // control and label

    void setDefaultIdentifiers(const QStringList &identifiers) { m_default = identifiers; }
    QStringList defaultIdentifiers() const { return m_default; }
    void setAllowedIdentifiers(const QStringList &identifiers) { m_allowed = identifiers; }
    QStringList allowedIdentifiers() const { return m_allowed; }

    // The set shown; setting it lays the toolbar out again and stores it.
    QStringList currentIdentifiers() const { return m_current; }
    void setCurrentIdentifiers(const QStringList &identifiers);
    // The stored set cleaned against the allowed one, or the default set.
    void restoreConfiguration();

    bool showsLabels() const { return m_showsLabels; }
    // Ignored unless display-mode changes are allowed.
    void setShowsLabels(bool show);
    void setAllowsDisplayMode(bool allows) { m_allowsDisplayMode = allows; }
    bool allowsDisplayMode() const { return m_allowsDisplayMode; }

    // Runs the customise dialog (modal); the chosen set becomes current.
    void runCustomizationPalette();

    // When the bar is too narrow for its items, the last ones (the search
    // field last of all) are left out and a button at the bar's end offers
    // them in a menu.
    QToolButton *overflowButton() const { return m_overflow; }
    QStringList hiddenIdentifiers() const { return m_hidden; }
    // An item kept in the configuration but never shown (its command has no
    // one to run it), until shown again.
    void setItemSuppressed(const QString &identifier, bool suppressed);
    bool isItemSuppressed(const QString &identifier) const { return m_suppressed.contains(identifier); }

Q_SIGNALS:
    void customizationWillStart();
    void customizationTerminated();

protected:
    // A right click on the bar offers its customisation; the display mode
    // is not offered there, as only the label toggle may change it.
    void contextMenuEvent(QContextMenuEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutItems();
    void fitItems();
    void fillOverflowMenu();

    struct Item
    {
        QPointer<QWidget> view;
        QPointer<QWidget> control;
        QPointer<QLabel> label;
    };
    QString m_identifier;
    QHash<QString, Item> m_items;
    QStringList m_default;
    QStringList m_allowed;
    QStringList m_current;
    QHBoxLayout *m_layout = nullptr;
    QList<QWidget *> m_spacers; // owned children, remade at each layout
    QToolButton *m_overflow = nullptr; // owned child
    QStringList m_suppressed;
    QStringList m_hidden;              // the items the bar's width leaves out
    bool m_showsLabels = true;
    bool m_allowsDisplayMode = false;
};
