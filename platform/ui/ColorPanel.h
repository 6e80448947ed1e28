#pragma once

#include <QColor>
#include <QColorDialog>
#include <QString>

class QWidget;

// The program's colour panels. Whether they offer opacity is one setting of
// the whole process: left out until the application turns it on, then every
// colour chosen anywhere may carry an alpha value.
namespace platform::colorpanel {

bool ignoresAlpha();
void setIgnoresAlpha(bool ignores);

// The dialog options every colour panel of the process opens with.
QColorDialog::ColorDialogOptions options();

// Asks for a colour, starting at initial; invalid when the user cancels.
QColor getColor(const QColor &initial, QWidget *parent, const QString &title = {});

} // namespace platform::colorpanel
