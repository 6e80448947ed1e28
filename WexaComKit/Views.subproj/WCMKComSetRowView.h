#pragma once

#include "WTKSetRowView.h"

#include <QPointer>

class QMenu;
class WTKRolloverLabelRowView;
class WTKSectionEnhancedRowView;

// The labels of the generated rows of a communication set row, from the top:
// "1" to "n" through the strings table's "%d" format.
QStringList wcmkSetRowLabels(int count);
// "%@ (%d)" with the title and the count: the section title of a group
// folded from its section row.
QString wcmkCountedTitle(const QString &title, int count);
// The section title of a collapsed group in read mode: the counted title,
// or the title alone for an empty group.
QString wcmkCollapsedTitle(const QString &title, int count);

// The multi-value rows of a communication in the details view (its attached
// files, its related people): one roll-over row per value, numbered from the
// top, under a section row that collapses and expands the group. The kinds
// differ only in the binding's name, a value's title and the row's menu.
class WCMKComSetRowView : public WTKSetRowView
{
    Q_OBJECT
public:
    explicit WCMKComSetRowView(const QRect &frame, QWidget *parent = nullptr);

    // The binding of this kind ("files" or "persons"): bound onto the row's
    // list; binding any other name does nothing, unbinding one only hides
    // the section row (the rows stay).
    virtual QString bindingName() const = 0;
    void bindValues(const QString &binding, const QVariant &container, const QString &keyPath);
    void unbindValues(const QString &binding);

    void setEdited(bool flag) override;
    // Reads the values from the bound container again and rebuilds the rows.
    void refreshView() override;
    // The titles shown by the generated rows, from the top.
    QStringList valueTitles() const;
    QStringList rowLabels() const;

    // The menu of the value at an index, as the row pops it up.
    virtual QMenu *menuForValue(int index) = 0;

    // Section-row delegate.
    void createRowViewFromRowView(WTKSectionEnhancedRowView *sectionRow) override;
    void deleteRowViewFromRowView(WTKSectionEnhancedRowView *sectionRow) override;
    void expandRowView() override;
    void collapseRowView() override;

protected:
    void buildRollOverRows() override;
    virtual QString titleForValue(const QVariant &value) const = 0;
    virtual QString toolTipForValue(const QVariant &value) const { Q_UNUSED(value); return {}; }
    // After a rebuild; nothing in the base.
    virtual void didBuildRows() {}
    void setSectionTitle(const QString &title);
    void popUpMenu(int index, QWidget *at);
    void resetOwnerKeyViews();
};
