#include "WABToolbarCustomizeDialog.h"

WABToolbarCustomizeDialog::WABToolbarCustomizeDialog(const QStringList &current, const QStringList &allowed,
                                                     const QStringList &defaults, QWidget *parent)
    : WTKToolbarCustomizeDialog(current, allowed, defaults, &WABToolbarSets::label, parent)
{
}
