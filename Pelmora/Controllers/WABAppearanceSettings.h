#pragma once

#include <QColor>
#include <QVariantList>

#include <array>

namespace platform {
class UserDefaults;
}

// The appearance choices of the five record lists, as the Appearance pane
// shows them, with their reading from and writing to the user defaults. The
// label-colour switches are not here: they are written the moment they change.
struct WABAppearance
{
    // The kinds, in the order of the arrays.
    enum Kind { Contacts = 0, Tasks = 1, Events = 2, Communications = 3, Projects = 4 };

    std::array<int, 5> fontSize{};   // pop-up index: 0 small, 1 medium, 2 large
    int projectResourcesFontSize = 0;
    std::array<int, 5> detailSize{}; // 0...2: 280, 330 or 380 points
    std::array<bool, 4> alternateRows{}; // contacts, tasks, events, communications
    std::array<QColor, 4> alternateColor;
    std::array<QColor, 5> detailsBackground;
    QColor todayColor;
    int coverFlowMode = 0;
    bool coverFlowBig = false;
    bool coverFlowHideDetails = false;
    int checkBoxItem = 0; // pop-up item: 0 small images, 1 normal images, 2 plain box

    bool operator==(const WABAppearance &) const = default;
};

namespace WABAppearanceSettings {

// The shared alternate-row blue.
QColor alternateRowBlue();
QColor defaultTodayColor(); // "#E9EFF7"

// What the pane shows from the stored keys (out-of-range widths and
// cover-flow modes show 0).
WABAppearance load(const platform::UserDefaults &defaults);
// What restoring defaults shows.
WABAppearance factory();
// Writes the pane's choices; a details width is written only when it
// differs from the stored one. Answers, per kind, whether the width changed.
std::array<bool, 5> store(const WABAppearance &appearance, platform::UserDefaults &defaults);

// The label-colour keys at their factory values (written at once when the
// defaults are restored): text NO, the four others YES, brightness 0.7.
void storeLabelFactoryValues(platform::UserDefaults &defaults);

// The check-box style: pop-up item <-> stored "TaskCheckBoxButtonMode".
int checkBoxItemForStored(qint64 stored);
int storedForCheckBoxItem(int item);

// An alternate-row colour as stored: red, green, blue, alpha as "%f" strings.
QVariantList encodeRowColor(const QColor &color);
// The stored array read back; fallback when absent or not four numbers.
QColor decodeRowColor(const QVariant &stored, const QColor &fallback);

// Width of a details view for a stored index: 280 + 50 x index, 280 outside 0...2.
int detailsViewWidth(qint64 index);

// The keys, by kind.
QString fontSizeKey(int kind);
QString detailSizeKey(int kind);
QString alternateRowStateKey(int kind); // empty for projects
QString alternateRowColorKey(int kind); // empty for projects
QString detailsBackgroundKey(int kind);

} // namespace WABAppearanceSettings
