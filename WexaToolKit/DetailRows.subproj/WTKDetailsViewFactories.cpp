// The inspector's row factories: each makes a row as wide as the inspector,
// applies the label and the example value, adds the row last and lays out.
#include "WTKDetailsView.h"

#include "WTKARTextField.h"
#include "WTKCheckButtonRowView.h"
#include "WTKChooserRows.h"
#include "WTKFieldRows.h"
#include "WTKIdentityRowView.h"
#include "WTKLabelDateRowView.h"
#include "WTKLabelRowView.h"
#include "WTKMarkerRows.h"
#include "WTKSectionEnhancedRowView.h"
#include "WTKSetRowView.h"
#include "WTKLabelTokenRowView.h"
#include "WTKARTokenField.h"
#include "WTKRolloverLabelButton.h"
#include "WTKRolloverRows.h"
#include "WTKRatingRowView.h"
#include "WTKSeparatorView.h"

#include <QAbstractButton>
#include <QLabel>

namespace {

QRect rowFrame(const QWidget *inspector, int height)
{
    return QRect(0, 0, inspector->width(), height);
}

int rowHeight(bool largeHeight)
{
    return largeHeight ? 24 : 20;
}

// The label goes to a left control that is a label as its text, to one that
// is a button as its title.
void applyLabel(QWidget *control, const QString &label)
{
    if (auto *text = qobject_cast<QLabel *>(control))
        text->setText(label);
    else if (auto *rollover = qobject_cast<WTKRolloverLabelButton *>(control))
        rollover->setTitle(label);
    else if (auto *button = qobject_cast<QAbstractButton *>(control))
        button->setText(label);
}

void applyExample(QWidget *control, const QString &example)
{
    if (example.isEmpty())
        return;
    if (auto *field = qobject_cast<WTKARTextField *>(control))
        field->setExampleString(example);
    else if (auto *token = qobject_cast<WTKARTokenField *>(control))
        token->setExampleString(example);
}

} // namespace

template<typename Row>
Row *WTKDetailsView::appendRow(Row *row, const QString &label, const QString &example)
{
    if (!label.isNull())
        applyLabel(row->leftControl(), label);
    applyExample(row->rightControl(), example);
    addRow(row);
    return row;
}

WTKLabelRowView *WTKDetailsView::addLabelRowView(const QString &label, const QString &example, qreal leftWidth,
                                                 bool largeHeight)
{
    return appendRow(new WTKLabelRowView(rowFrame(this, rowHeight(largeHeight)), leftWidth, largeHeight), label,
                     example);
}

WTKTitleRowView *WTKDetailsView::addTitleRowView(const QString &example)
{
    return appendRow(new WTKTitleRowView(rowFrame(this, 25)), QString(), example);
}

WTKSubTitleRowView *WTKDetailsView::addSubTitleRowView(const QString &example)
{
    return appendRow(new WTKSubTitleRowView(rowFrame(this, 22)), QString(), example);
}

WTKNoteRowView *WTKDetailsView::addNoteView(const QString &example)
{
    return appendRow(new WTKNoteRowView(rowFrame(this, 20)), QString(), example);
}

WTKRatingRowView *WTKDetailsView::addRatingRowView(const QString &label, qreal leftWidth, bool largeHeight)
{
    // Twenty points high, also with the large height.
    return appendRow(new WTKRatingRowView(rowFrame(this, 20), leftWidth, largeHeight), label, QString());
}

WTKCheckButtonRowView *WTKDetailsView::addCheckButtonRowView(const QString &label, qreal leftWidth)
{
    return appendRow(new WTKCheckButtonRowView(rowFrame(this, 20), leftWidth), label, QString());
}

WTKSeparatorView *WTKDetailsView::addSeparatorView()
{
    return appendRow(new WTKSeparatorView(rowFrame(this, 3)), QString(), QString());
}

WTKLabelTokenRowView *WTKDetailsView::addLabelTokenRowView(const QString &label, const QString &example,
                                                           qreal leftWidth)
{
    return appendRow(new WTKLabelTokenRowView(rowFrame(this, 20), leftWidth), label, example);
}

WTKRolloverLabelEditableRowView *WTKDetailsView::addLabelEditableRowView(const QString &label,
                                                                         const QString &example, qreal leftWidth)
{
    return appendRow(new WTKRolloverLabelEditableRowView(rowFrame(this, 20), leftWidth), label, example);
}

WTKRolloverLabelRowView *WTKDetailsView::addRolloverRowView(const QString &label, const QString &, qreal leftWidth)
{
    // The example value is not used: the value is a button.
    return appendRow(new WTKRolloverLabelRowView(rowFrame(this, 20), leftWidth), label, QString());
}

WTKRolloverARLabelRowView *WTKDetailsView::addRolloverARRowView(const QString &label, const QString &)
{
    return appendRow(new WTKRolloverARLabelRowView(rowFrame(this, 20)), label, QString());
}

WTKSectionRowView *WTKDetailsView::addSectionRowView(const QString &value)
{
    auto *row = appendRow(new WTKSectionRowView(rowFrame(this, 20)), QString(), QString());
    row->sectionButton()->setTitle(value);
    return row;
}

WTKLabelAndMarkerRowView *WTKDetailsView::addLabelAndMarkerRowView(const QString &label, const QString &example,
                                                                   qreal leftWidth, bool largeHeight)
{
    return appendRow(new WTKLabelAndMarkerRowView(rowFrame(this, rowHeight(largeHeight)), leftWidth, example,
                                                  largeHeight),
                     label, QString());
}

WTKSubTitleAndMarkerRowView *WTKDetailsView::addSubTitleAndMarkerRowView(const QString &example)
{
    return appendRow(new WTKSubTitleAndMarkerRowView(rowFrame(this, 22)), QString(), example);
}

WTKSectionEnhancedRowView *WTKDetailsView::addSectionWithButtonRowView(const QString &title)
{
    return appendRow(new WTKSectionEnhancedRowView(rowFrame(this, 20)), title, QString());
}

WTKSetRowView *WTKDetailsView::addSetRowView()
{
    return appendRow(new WTKSetRowView(rowFrame(this, 1)), QString(), QString());
}

WTKLabelDateRowView *WTKDetailsView::addLabelDateRowView(const QString &label, bool checkBox, qreal leftWidth,
                                                         bool largeHeight)
{
    return appendRow(new WTKLabelDateRowView(rowFrame(this, rowHeight(largeHeight)), checkBox, leftWidth, largeHeight),
                     label, QString());
}

WTKLabelDateTimeRowView *WTKDetailsView::addLabelDateTimeRowView(const QString &label, qreal leftWidth)
{
    return appendRow(new WTKLabelDateTimeRowView(rowFrame(this, 20), leftWidth), label, QString());
}

WTKLabelDurationRowView *WTKDetailsView::addDurationRowView(const QString &label, bool seconds, qreal leftWidth)
{
    return appendRow(new WTKLabelDurationRowView(rowFrame(this, 20), seconds, leftWidth), label, QString());
}

WTKRolloverLabelDateRowView *WTKDetailsView::addRolloverDateRowView(const QString &label, bool checkBox,
                                                                    qreal leftWidth)
{
    return appendRow(new WTKRolloverLabelDateRowView(rowFrame(this, 20), checkBox, leftWidth), label, QString());
}

WTKLabelPercentRowView *WTKDetailsView::addLabelPercentRowView(const QString &label, const QString &example,
                                                               qreal leftWidth)
{
    return appendRow(new WTKLabelPercentRowView(rowFrame(this, 20), leftWidth), label, example);
}

WTKPopUpButtonRowView *WTKDetailsView::addPopUpButtonRowView(const QString &label, qreal leftWidth, bool largeHeight)
{
    return appendRow(new WTKPopUpButtonRowView(rowFrame(this, rowHeight(largeHeight)), leftWidth, largeHeight), label,
                     QString());
}

WTKPullDownButtonRowView *WTKDetailsView::addPullDownButtonRowView(const QString &label, qreal leftWidth,
                                                                   bool largeHeight)
{
    return appendRow(new WTKPullDownButtonRowView(rowFrame(this, rowHeight(largeHeight)), leftWidth, largeHeight),
                     label, QString());
}

WTKPullDownSelectorRowView *WTKDetailsView::addPullDownSelectorRowView(const QString &label, qreal leftWidth,
                                                                       bool largeHeight)
{
    return appendRow(new WTKPullDownSelectorRowView(rowFrame(this, rowHeight(largeHeight)), leftWidth, largeHeight),
                     label, QString());
}

WTKIdentityRowView *WTKDetailsView::addIdentityRowView(const QString &titleExample, const QString &subTitleExample)
{
    auto *row = appendRow(new WTKIdentityRowView(rowFrame(this, 52)), QString(), titleExample);
    if (!subTitleExample.isEmpty())
        row->subTitleField()->setExampleString(subTitleExample);
    return row;
}
