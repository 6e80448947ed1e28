#include "WABProjectFilterRows.h"

#include "WABProjectGroup.h"

namespace WABProjectFilterRows {

Look look(int row, const WABProjectGroup *group)
{
    Look look;
    if (!group)
        return look;
    if (!group->isSelectable()) {
        look.groupPattern = true;
        look.tabulationWidth = 0;
        look.topAligned = true;
        look.topOffset = row == 0 ? 5 : 10;
        look.groupTextColour = true;
        look.bold = true;
    } else {
        switch (group->order()) {
        case 9:
            look.image = Image::AllProjects;
            break;
        case 4:
            look.image = Image::SmartFilter;
            break;
        case 0:
            if (group->reference() == QLatin1String("p")) {
                look.image = Image::Person;
                look.secondActionShown = true;
            } else if (group->reference() == QLatin1String("c")) {
                look.image = Image::Company;
                look.secondActionShown = true;
            } else {
                look.image = Image::GenericPerson;
            }
            break;
        default:
            break;
        }
    }
    look.actionShown = group->searchPredicate().isValid();
    return look;
}

int rowHeight(int row, const WABProjectGroup *group)
{
    if (group && group->isSelectable())
        return 20;
    return row == 0 ? 20 : 24;
}

} // namespace WABProjectFilterRows
