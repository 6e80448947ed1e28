#pragma once

#include "WABToolbarSets.h"

#include <QDialog>

class QListWidget;

// Chooses and orders the toolbar's items: every allowed entry is a row that
// can be ticked and moved up or down; "Use Default Set" puts the default set back.
class WABToolbarCustomizeDialog : public QDialog
{
    Q_OBJECT

public:
    WABToolbarCustomizeDialog(const QStringList &current, const QStringList &allowed, const QStringList &defaults,
                              QWidget *parent = nullptr);

    QList<WABToolbarSets::PaletteRow> rows() const;
    QStringList chosenIdentifiers() const;
    QListWidget *list() const { return m_list; }

    void moveCurrentRow(int step);
    void useDefaultSet();

    // The text a row shows for an identifier.
    static QString rowTitle(const QString &identifier);

private:
    void fill(const QStringList &current);

    QListWidget *m_list = nullptr;
    QStringList m_allowed;
    QStringList m_defaults;
};
