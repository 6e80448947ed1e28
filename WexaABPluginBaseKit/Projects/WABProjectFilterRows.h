#pragma once

#include <QString>

class WABProjectGroup;

// How the project filter list shows its rows, as plain decisions.
namespace WABProjectFilterRows {

enum class Image { None, AllProjects, SmartFilter, Person, Company, GenericPerson };

struct Look
{
    bool groupPattern = false;
    bool secondActionShown = false;
    bool actionShown = false; // the magnifier: the row has a search
    int tabulationWidth = 16;
    bool topAligned = false;
    int topOffset = 0;
    bool bold = false;
    bool groupTextColour = false;
    Image image = Image::None;
};

// The row's look; a null group is drawn as a plain row.
Look look(int row, const WABProjectGroup *group);
// 20 points for a selectable row; a header (or a row past the end) is
// 20 points in row 0 and 24 elsewhere.
int rowHeight(int row, const WABProjectGroup *group);

} // namespace WABProjectFilterRows
