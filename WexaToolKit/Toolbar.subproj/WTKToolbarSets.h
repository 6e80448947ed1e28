#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What every customisable toolbar shares: the spacer identifiers, the
// cleaning of a stored configuration and the rows of the customise dialog.
namespace WTKToolbarSets {

inline constexpr const char *space = "NSToolbarSpaceItem";
inline constexpr const char *flexibleSpace = "NSToolbarFlexibleSpaceItem";
inline constexpr const char *separator = "NSToolbarSeparatorItem";

// Whether the identifier is a space, a flexible space or a separator.
bool isSpacer(const QString &identifier);

// A stored configuration cleaned against the allowed set: unknown
// identifiers and repeats of real items are dropped. Empty when nothing of
// it is left (the default set is used then).
QStringList sanitizedConfiguration(const QStringList &stored, const QStringList &allowed);

// The customise dialog's rows: the current set in its order, ticked, then
// the allowed entries not in it (and each kind of spacer once more), not
// ticked. The chosen set is the ticked rows in their order.
struct PaletteRow
{
    QString identifier;
    bool chosen;
};
QList<PaletteRow> paletteRows(const QStringList &current, const QStringList &allowed);
QStringList chosenIdentifiers(const QList<PaletteRow> &rows);

} // namespace WTKToolbarSets
