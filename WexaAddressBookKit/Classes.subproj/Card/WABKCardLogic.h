#pragma once

// The decisions of the contact card window as plain functions: the window
// frames of the edit swap, what closing does, which half of the card the
// strip leaves to the details view, and menu validation.

#include <QByteArray>
#include <QRect>
#include <QSize>

namespace WABKCardLogic {

// The bottom bar's origin line: its height, and the room left under the
// edition view (the origin line plus 5 points) while editing.
inline constexpr int kOriginLineHeight = 21;
inline constexpr int kEditionBottomMargin = kOriginLineHeight + 5;
// The band the presence strip takes at the bottom of the Card pane.
inline constexpr int kPresenceBand = 40;
// The smallest card window outside edit mode.
inline constexpr QSize kMinimumCardSize{400, 400};

// The window frame (y down) for editing: the top edge stays, the width is
// the edition view's plus twice the panes' left inset, the height the top
// bar plus the edition view plus the origin line plus 5 points.
QRect editionWindowFrame(const QRect &window, const QSize &editionView, int topBarHeight, int mainViewX = 0);
// The frame back from editing: the size saved on entry, the top edge kept.
QRect restoredWindowFrame(const QRect &window, const QSize &savedSize);

// The Card pane: where the details view goes, with the presence strip shown
// (a band at the bottom) or hidden (the whole pane).
QRect adjustedDetailsFrame(const QRect &detailsFrame, const QSize &pane, bool stripVisible);

// The divider of a split view of side-by-side panes in a card (a
// subclass's): at least 300 points from the left and at least 240 points
// from the right edge; the left limit wins in a split too narrow for both.
inline constexpr int kDividerMinimum = 300;
inline constexpr int kDividerRightMargin = 240;
double constrainedDividerPosition(double proposed, double splitWidth);

// A live resize has ended once the window has kept its size this long.
inline constexpr int kLiveResizeEndMs = 300;

// What a close request does.
enum class CloseAction { Close, SaveAndClose, Ask };
CloseAction closeAction(bool documentEdited, bool dontWarnDefault);
// The close prompt's buttons, in order.
enum class PromptAnswer { Save = 0, DontSave = 1, Cancel = 2 };
// What an answer of the close prompt does: whether the card saves, whether
// it closes, and whether the box's state goes into the "don't warn again"
// default. Save and Don't Save both write it (the box asks for every later
// close to save, whatever this one does); Cancel leaves it alone.
struct PromptOutcome {
    bool save = false;
    bool close = false;
    bool writeSuppressionDefault = false;
};
PromptOutcome promptOutcome(int button);

// The card's commands, as the menus validate them.
enum class CardCommand { Save, Edit, Dial, SendMail, MarkWithLabel, Other };
struct CardState {
    bool editing = false;
    bool documentEdited = false;
    bool readOnly = false;
    bool delegateAllowsEdit = false;
    int phoneCount = 0;
    int emailCount = 0;
};
bool isCommandEnabled(CardCommand command, const CardState &state);
// The command a menu item's selector names ("saveDocument:", "editContact:"
// and "edit:", "dial:", "sendMailTo:", "markContactWithLabelActivated:");
// any other selector is Other.
CardCommand commandForSelector(const QByteArray &selector);

} // namespace WABKCardLogic
