#pragma once

#include "WABToolbarSets.h"
#include "WTKToolbarCustomizeDialog.h"

// The main toolbar's customise dialog: the shared dialog with the main
// toolbar's item labels.
class WABToolbarCustomizeDialog : public WTKToolbarCustomizeDialog
{
    Q_OBJECT

public:
    WABToolbarCustomizeDialog(const QStringList &current, const QStringList &allowed, const QStringList &defaults,
                              QWidget *parent = nullptr);
};
