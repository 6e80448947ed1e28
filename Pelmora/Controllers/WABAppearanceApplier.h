#pragma once

#include "WABAppearanceSettings.h"

class QObject;
class QString;

namespace platform {
class UserDefaults;
}

// Carries the appearance into the running lists and details views. Every
// receiver is a service looked up by class name at the moment of the call;
// an absent one is skipped. The receivers answer
//     setColorForTableView(QColor)   alternate-row tint; an invalid colour turns tinting off
//     setColorForDetailView(QColor)  details background
//     setColorForToday(QColor)       today in the calendars (event lists)
//     setRowSizeForTableView(QString) "0" (or empty) small, "1" medium, anything else large
//     updateDetailsViewWidth()       re-read the kind's details-size key
//     reloadCoverFlowView()          contacts only
namespace WABAppearanceApplier {

// At start-up, straight from the stored keys.
// Lists made on first need are skipped until made; each then takes its share
// through applyStoredTo.
void applyStored(const platform::UserDefaults &defaults);

// What applyStored sends to the list of that class name, sent to receiver
// (a list made after the start).
void applyStoredTo(QObject *receiver, const QString &name, const platform::UserDefaults &defaults);

// After the pane was saved: the pane's choices, and per kind whether the
// details width changed. All five details colours go out at once.
void applySaved(const WABAppearance &appearance, const std::array<bool, 5> &widthChanged,
                const platform::UserDefaults &defaults);

} // namespace WABAppearanceApplier
