#include "WABProjectCustomFieldRowView.h"

#include "WABPluginStrings.h"
#include "WABProjectCustomFieldRules.h"
#include "WABProjectCustomLabelController.h"
#include "WABProjectCustomValueSetRowView.h"
#include "WTKARTextFieldVariants.h"
#include "WCKLocalizedPropertyOrLabel.h"
#include "WTKDetailRowSupport.h"
#include "WTKDetailsPopUpButton.h"
#include "WTKRollOverButton.h"
#include "WTKRolloverLabelButton.h"

#include <QMenu>

WABProjectRolloverLabelEditableRowView::WABProjectRolloverLabelEditableRowView(
    const QRect &frame, WABProjectCustomValueSetRowView *setRow, int index, QWidget *parent)
    : WTKRolloverLabelEditableRowView(frame, 90, false, parent), m_setRow(setRow), m_index(index)
{
    // Every field's label and value can be edited.
    setCanBeEdited(true);
    const int w = frame.width();
    m_leftEditControl = new WTKDetailsPopUpButton(QRect(0, 1, int(leftPartWidth()), 16), this);
    m_leftEditControl->setObjectName(QStringLiteral("customFieldLabelPopUp"));
    m_leftEditControl->setFont(WTKDetailRows::boldDetailsFont());
    m_leftEditControl->setMaxWidth(leftPartWidth());
    m_leftEditControl->hide();
    m_addButton = new WTKRollOverButton(this);
    m_addButton->setGeometry(w - 30, 2, 13, 13);
    m_addButton->setToolTip(WABPluginString("Add Element"));
    m_addButton->setImage(WTKDetailRows::image(QStringLiteral("QuickAddPic.tiff")));
    m_addButton->setAlternateImage(WTKDetailRows::image(QStringLiteral("QuickAddPicD.tiff")));
    m_addButton->setRollOverImage(WTKDetailRows::image(QStringLiteral("QuickAddPicH.tiff")));
    m_addButton->hide();
    m_removeButton = new WTKRollOverButton(this);
    m_removeButton->setGeometry(w - 15, 2, 13, 13);
    m_removeButton->setToolTip(WABPluginString("Remove Element"));
    m_removeButton->setImage(WTKDetailRows::image(QStringLiteral("QuickRemovePic.tiff")));
    m_removeButton->setAlternateImage(WTKDetailRows::image(QStringLiteral("QuickRemovePicD.tiff")));
    m_removeButton->setRollOverImage(WTKDetailRows::image(QStringLiteral("QuickRemovePicH.tiff")));
    m_removeButton->hide();
    // The buttons take the focus from the keyboard, after the value.
    m_addButton->setFocusPolicy(Qt::TabFocus);
    m_removeButton->setFocusPolicy(Qt::TabFocus);
    valueField()->setObjectName(QStringLiteral("customFieldValue"));
    valueField()->setTag(index);
    labelButton()->setProperty("tag", index);

    // A click on the label offers the value's actions, as a right click on the value does.
    connect(labelButton(), &QAbstractButton::clicked, this, [this] {
        if (m_setRow)
            m_setRow->buildMenuActivated(labelButton());
    });
    connect(m_addButton, &QAbstractButton::clicked, this, [this] {
        if (m_setRow)
            m_setRow->createRowViewFromRowView(this);
    });
    connect(m_removeButton, &QAbstractButton::clicked, this, [this] {
        if (m_setRow)
            m_setRow->deleteRowViewFromRowView(this);
    });
    connect(valueField(), &QLineEdit::textEdited, this, [this] { updateAddButton(); });
    // Only a value the user typed is written back (not one a focus change
    // or a rebuild happens to end).
    connect(valueField(), &QLineEdit::editingFinished, this, [this] {
        if (valueField()->isModified())
            valueDidEndEditing(valueField()->text());
    });
}

void WABProjectRolloverLabelEditableRowView::alignLabelPopUp()
{
    // The item titled like the label shows.
    const QList<QAction *> items = m_leftEditControl->menu()->actions();
    for (int i = 0; i < items.size(); ++i) {
        if (!items.at(i)->isSeparator() && items.at(i)->text() == labelText()) {
            m_leftEditControl->selectItemAtIndex(i);
            break;
        }
    }
    const int left = int(leftPartWidth());
    m_leftEditControl->sizeToFit();
    m_leftEditControl->move(left - m_leftEditControl->width(), m_leftEditControl->y());
}

void WABProjectRolloverLabelEditableRowView::setLabelText(const QString &label)
{
    labelButton()->setTitle(label);
    m_leftEditControl->setTitle(label);
}

QString WABProjectRolloverLabelEditableRowView::labelText() const
{
    return labelButton()->title();
}

void WABProjectRolloverLabelEditableRowView::setValueText(const QString &value)
{
    valueField()->setText(value);
    valueField()->setModified(false);
    updateAddButton();
}

QString WABProjectRolloverLabelEditableRowView::valueText() const
{
    return valueField()->text();
}

void WABProjectRolloverLabelEditableRowView::updateAddButton()
{
    const bool show = isEdited() && m_index == 0
        && WABProjectCustomValueSetRowView::checkUpdateValue(valueField()->text());
    m_addButton->setVisible(show);
}

void WABProjectRolloverLabelEditableRowView::setEdited(bool flag)
{
    WTKRolloverLabelEditableRowView::setEdited(flag);
    labelButton()->setVisible(!flag);
    labelButton()->setEnabled(!flag);
    m_leftEditControl->setVisible(flag);
    if (flag)
        alignLabelPopUp();
    m_removeButton->setVisible(flag);
    updateAddButton();
    setMaxWidth(width());
}

void WABProjectRolloverLabelEditableRowView::setMaxWidth(qreal width)
{
    const int oldWidth = this->width();
    const int newWidth = qRound(width);
    resize(newWidth, height());
    qreal valueWidth = width - leftPartWidth() - leftGapWidth() - 5;
    if (!m_removeButton->isHidden())
        valueWidth -= m_addButton->width() + m_removeButton->width();
    valueField()->setMaxWidth(valueWidth);
    valueField()->sizeToFit();
    const int shift = oldWidth - newWidth;
    m_addButton->move(m_addButton->x() - shift, m_addButton->y());
    m_removeButton->move(m_removeButton->x() - shift, m_removeButton->y());
}

void WABProjectRolloverLabelEditableRowView::setLabelMenu(const QStringList &items)
{
    m_menuItems = items;
    QMenu *menu = m_leftEditControl->menu();
    menu->clear();
    for (int i = 0; i < items.size(); ++i) {
        if (items.at(i).isEmpty()) {
            menu->addSeparator();
            continue;
        }
        // Labels are listed in the user's words; "Custom..." already is.
        const bool custom = i == items.size() - 1 && items.at(i) == WABProjectCustomFieldRules::customLabelItem();
        QAction *item = menu->addAction(custom ? items.at(i) : WCKLocalizedPropertyOrLabel(items.at(i)));
        connect(item, &QAction::triggered, this, [this, i] { chooseLabelAt(i); });
    }
}

void WABProjectRolloverLabelEditableRowView::chooseLabelAt(int index)
{
    const QString item = m_menuItems.value(index);
    if (item == WABProjectCustomFieldRules::customLabelItem() && index == m_menuItems.size() - 1) {
        m_leftEditControl->setTitle(labelText());
        QPointer<WABProjectRolloverLabelEditableRowView> self(this);
        WABProjectCustomLabelController::shared().showPanel(window(), [self](const QString &label, bool save) {
            if (self)
                self->setCustomLabel(label, save);
        });
        return;
    }
    setLabelText(WCKLocalizedPropertyOrLabel(item));
    alignLabelPopUp();
    if (m_setRow)
        m_setRow->updateLabel(item, m_index, false);
}

void WABProjectRolloverLabelEditableRowView::setCustomLabel(const QString &label, bool save)
{
    setLabelText(WCKLocalizedPropertyOrLabel(label));
    alignLabelPopUp();
    if (!m_setRow)
        return;
    m_setRow->updateLabel(label, m_index, save);
    m_setRow->updateMenusWithLabel(label);
}

void WABProjectRolloverLabelEditableRowView::valueDidEndEditing(const QString &text)
{
    // A row taken out by a rebuild no longer stands for its field.
    if (!m_setRow || !m_setRow->fieldRows().contains(this))
        return;
    if (!m_setRow->shouldUpdateValue(text, this)) {
        window()->activateWindow();
        return;
    }
    m_setRow->updateValue(text, m_index);
    valueField()->setModified(false);
}
