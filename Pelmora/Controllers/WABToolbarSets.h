#pragma once

#include "WTKToolbarSets.h"

#include <QSize>
#include <QStringList>

// The main toolbar's item identifiers and the decisions of its layout.
namespace WABToolbarSets {

// The spacers and the customisation rules every toolbar shares.
inline constexpr const char *space = WTKToolbarSets::space;
inline constexpr const char *flexibleSpace = WTKToolbarSets::flexibleSpace;
inline constexpr const char *separator = WTKToolbarSets::separator;
using WTKToolbarSets::chosenIdentifiers;
using WTKToolbarSets::isSpacer;
using WTKToolbarSets::PaletteRow;
using WTKToolbarSets::paletteRows;
using WTKToolbarSets::sanitizedConfiguration;

inline constexpr const char *modules = "MainModuleToolbarItem";
inline constexpr const char *bluetooth = "BTModuleToolbarItem";
inline constexpr const char *sharing = "SharingModuleToolbarItem";
inline constexpr const char *newItems = "NewModuleToolbarItem";
inline constexpr const char *categories = "CategoryModuleToolbarItem";
inline constexpr const char *sync = "SyncModuleToolbarItem";
inline constexpr const char *picker = "PickerModuleToolbarItem";
inline constexpr const char *emailTemplates = "EmailTemplateModuleToolbarItem";
inline constexpr const char *sunslate = "SunslateModuleToolbarItem";
inline constexpr const char *quickTask = "QuickTaskModuleToolbarItem";
inline constexpr const char *search = "SearchModuleToolbarItem";

// The label key of an item ("ToolbarModules"); empty for spacers and unknown ones.
QString labelKey(const QString &identifier);
// The label shown under an item: the strings table's text for its key, the
// English text when the table has none.
QString label(const QString &identifier);

// The items made with the plug-ins present, in the order they are made.
QStringList madeItems(bool phoneLoaded, bool syncLoaded);
// Without the sync plug-in there is no sync item, without the phone plug-in
// no Bluetooth item, in either set.
QStringList defaultIdentifiers(bool phoneLoaded, bool syncLoaded);
QStringList allowedIdentifiers(bool phoneLoaded, bool syncLoaded);

// The search field's width: 150 on a screen at most 1024 wide or without a
// screen, else its own width.
int searchFieldWidth(int screenWidth, int ownWidth);

// The window never gets smaller than 720 x 450, which a 1440 x 900 screen
// at twice the scale still shows whole.
QSize clampedWindowSize(const QSize &proposed);
inline constexpr int minimumWidth = 720;
inline constexpr int minimumHeight = 450;

// Which items a bar of the given width shows when they do not all fit: the
// widths are the items' in their order (spacers included, a flexible space
// as 0), spacing the room between two; a bar that cannot show them all keeps
// overflowWidth at its end for the button that offers the others. Items
// leave from the end; kept ones (the search field) leave only once every
// other has. The answer has one flag per item.
QList<bool> fittingItems(const QList<int> &widths, const QList<bool> &kept, int available, int spacing,
                         int overflowWidth);

// The label toggle: from labels shown to icons only and back.
struct LabelToggle
{
    bool showLabels;
    int topBarHeight;
    bool storedHideLabels; // value of "3.6_HideToolbarLabels"
};
LabelToggle toggleLabels(bool labelsShown);

} // namespace WABToolbarSets
