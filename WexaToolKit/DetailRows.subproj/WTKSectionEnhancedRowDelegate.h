#pragma once

class WTKSectionEnhancedRowView;

// What a section header row tells the owner of its group (normally the
// group's set row). Every operation is optional: the defaults do nothing and
// answer that the header may not hide.
class WTKSectionEnhancedRowDelegate
{
public:
    virtual ~WTKSectionEnhancedRowDelegate();

    // The add button (edit mode): a new value in the group.
    virtual void createRowViewFromRowView(WTKSectionEnhancedRowView *sectionRow);
    // A value of the group was removed.
    virtual void deleteRowViewFromRowView(WTKSectionEnhancedRowView *sectionRow);
    // The disclosure title (read mode): the group folds or unfolds.
    virtual void collapseRowView();
    virtual void expandRowView();
    // Whether the header may hide in read mode.
    virtual bool canBeHidden() const;
};
