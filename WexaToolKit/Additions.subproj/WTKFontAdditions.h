#pragma once

#include <QFont>
#include <QString>

#include <optional>

// The detail fonts in which inspectors and calendar widgets write:
// Helvetica and Helvetica Neue, regular and bold, at 11 points or at a given
// size; and the face of the lists' rows, Lucida Grande. Sizes are in the toolkit's points, one point to a pixel.
//
// A font is looked up by its PostScript name; where the face itself is not
// installed, its metric-compatible stand-in is used (Nimbus Sans, then
// Liberation Sans). No installed candidate answers nothing.
namespace WTKFontAdditions {

// The font of a PostScript name ("Helvetica-Bold", "HelveticaNeue", ...),
// at the size; nothing when no candidate family is installed.
std::optional<QFont> fontWithName(const QString &postScriptName, int size);

// "LucidaGrande" at the size: the records lists' rows.
std::optional<QFont> listFontWithSize(int size);

std::optional<QFont> detailsFont();
std::optional<QFont> italicDetailsFont();
std::optional<QFont> boldDetailsFont();
std::optional<QFont> detailsFontWithSize(int size);
std::optional<QFont> boldDetailsFontWithSize(int size);
std::optional<QFont> detailsNeueFont();
std::optional<QFont> boldDetailsNeueFont();
std::optional<QFont> detailsNeueFontWithSize(int size);
std::optional<QFont> boldDetailsNeueFontWithSize(int size);

} // namespace WTKFontAdditions
