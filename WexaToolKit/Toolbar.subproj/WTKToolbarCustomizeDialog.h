#pragma once

#include "WTKToolbarSets.h"

#include <QDialog>

#include <functional>

class QListWidget;

// Chooses and orders a toolbar's items: every allowed entry is a row that
// can be ticked and moved up or down; "Use Default Set" puts the default set
// back. The rows of real items show the titles the toolbar gives them.
class WTKToolbarCustomizeDialog : public QDialog
{
    Q_OBJECT

public:
    using ItemTitle = std::function<QString(const QString &identifier)>;

    WTKToolbarCustomizeDialog(const QStringList &current, const QStringList &allowed, const QStringList &defaults,
                              const ItemTitle &itemTitle, QWidget *parent = nullptr);

    QList<WTKToolbarSets::PaletteRow> rows() const;
    QStringList chosenIdentifiers() const;
    QListWidget *list() const { return m_list; }

    void moveCurrentRow(int step);
    void useDefaultSet();

    // The text a row shows: the spacers' own names, else the item's title
    // (its identifier when it has none).
    QString rowTitle(const QString &identifier) const;

private:
    void fill(const QStringList &current);

    QListWidget *m_list = nullptr;
    QStringList m_allowed;
    QStringList m_defaults;
    ItemTitle m_itemTitle;
};
