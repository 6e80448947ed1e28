#pragma once

#include "WTKRowView.h"

#include <QLabel>
#include <QPointer>
#include <QVariant>

class QLineEdit;
class QRadioButton;
class QToolButton;
class WABKRolloverLabelEditableRowView;
class WTKDetailsPopUpButton;

// What an entry row tells its group. Every call has a do-nothing default, so
// a group answers only what it needs.
class WABKEntryRowDelegate
{
public:
    virtual ~WABKEntryRowDelegate() = default;
    // sender: the entry row whose add button was pressed, or the section header.
    virtual void createRowViewFromRowView(QWidget *sender) { Q_UNUSED(sender); }
    virtual void deleteRowViewFromRowView(WABKRolloverLabelEditableRowView *row) { Q_UNUSED(row); }
    virtual void setAsPrimaryRowViewFromRowView(WABKRolloverLabelEditableRowView *row) { Q_UNUSED(row); }
    // While typing: whether the add button may show.
    virtual bool checkUpdateValue(const QVariant &value, WABKRolloverLabelEditableRowView *row)
    {
        Q_UNUSED(value); Q_UNUSED(row);
        return true;
    }
    // At the end of editing: false keeps the text and stores nothing.
    virtual bool shouldUpdateValue(const QVariant &value, WABKRolloverLabelEditableRowView *row)
    {
        Q_UNUSED(value); Q_UNUSED(row);
        return true;
    }
    virtual void updateValue(const QVariant &value, WABKRolloverLabelEditableRowView *row) { Q_UNUSED(value); Q_UNUSED(row); }
    virtual void updateLabel(const QString &label, WABKRolloverLabelEditableRowView *row, bool save)
    {
        Q_UNUSED(label); Q_UNUSED(row); Q_UNUSED(save);
    }
    virtual void updateMenusWithLabel(const QString &label) { Q_UNUSED(label); }
    virtual void updateProperty(const QString &service, WABKRolloverLabelEditableRowView *row)
    {
        Q_UNUSED(service); Q_UNUSED(row);
    }
    // A plain click on the value, and a right click or a click on the label.
    virtual void launchAction(WABKRolloverLabelEditableRowView *row) { Q_UNUSED(row); }
    virtual void buildMenu(WABKRolloverLabelEditableRowView *row, const QPoint &globalPos)
    {
        Q_UNUSED(row); Q_UNUSED(globalPos);
    }
};

// The read-mode value of an entry: text that reads like a link, on one or
// several lines; a click and a right click are reported.
class WABKValueLabel : public QLabel
{
    Q_OBJECT
public:
    explicit WABKValueLabel(QWidget *parent = nullptr);
    void setShowBold(bool bold);
    bool showBold() const { return m_bold; }
    void setPlaceholderText(const QString &text);
    // The shown text, or the placeholder when there is none.
    void setValueText(const QString &text);
    QString valueText() const { return m_value; }
    void sizeToFit(qreal maxWidth);

Q_SIGNALS:
    void clicked();
    void rightClicked(const QPoint &globalPos);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void refresh();
    QString m_value;
    QString m_placeholder;
    bool m_bold = false;
};

// One labelled value of a contact's repeating property. Read mode: the label
// on the left and the value as a link. Edit mode: a pop-up of labels with
// "Custom..." at the end, the editable value, a primary radio and add and
// remove buttons at the right end. The row never changes the contact; it
// reports every gesture to its delegate (the group).
class WABKRolloverLabelEditableRowView : public WTKRowView
{
    Q_OBJECT
public:
    explicit WABKRolloverLabelEditableRowView(const QRect &frame, QWidget *parent = nullptr);
    ~WABKRolloverLabelEditableRowView() override;

    void setDelegate(WABKEntryRowDelegate *delegate) { m_delegate = delegate; }
    WABKEntryRowDelegate *delegate() const { return m_delegate; }

    // The entry's index in the stored list (both controls' tag).
    void setTag(int tag) { m_tag = tag; }
    int tag() const { return m_tag; }

    // The raw label and its display.
    void setLabel(const QString &label);
    QString label() const { return m_label; }
    // Fills the label pop-up: one item per label, a separator, "Custom...".
    void setOfferedLabels(const QStringList &labels);
    QStringList offeredLabels() const { return m_offered; }

    void setValueText(const QString &text);
    void setEditText(const QString &text);
    QString editText() const;
    void setPlaceholder(const QString &text);
    void setPrimary(bool primary);
    bool isPrimary() const { return m_primary; }

    void setAddButtonToolTip(const QString &tip);
    void setRemoveButtonToolTip(const QString &tip);
    void setRadioButtonToolTip(const QString &tip);

    WABKValueLabel *valueControl() const { return m_value; }
    // The controls of edit mode, made together on first use: a card shown,
    // not edited, never needs them, and one of thousands of values made
    // thousands of each.
    QLineEdit *valueEditor() const;
    // The borderless label pop-up: one item per offered label (the label
    // its data), a separator, "Custom..." (no data).
    WTKDetailsPopUpButton *leftEditControl() const;
    QRadioButton *radioButton() const;
    QToolButton *addButton() const;
    QToolButton *removeButton() const;
    // The control that takes the focus when the row was just added: its
    // value (an address row's street).
    virtual QWidget *newRowFocusControl() const;
    // The row's controls in the order the keyboard goes through them in
    // edit mode: the label pop-up, the value, then the radio, add and
    // remove buttons.
    virtual QList<QWidget *> keyViewOrder() const;
    // Chains the row's controls in that order behind previous (none: from
    // the first on); the last one, which the next row follows.
    QWidget *chainKeyViews(QWidget *previous) const;

    bool isEdited() const { return m_edited; }
    void setEdited(bool flag) override;
    void setReadOnly(bool flag);
    bool canBeHidden() const override;
    void setMaxWidth(qreal width) override;
    void adjustFrameUsingRightControl() override;
    // After renumbering: the add button belongs to the first entry only.
    virtual void updateRowView();
    // A label typed in the custom-label panel.
    void setCustomLabel(const QString &label, bool save);

    bool highlightsOnRollOver() const override { return !m_edited; }
    void setDrawBackground(bool flag) override;
    bool drawBackground() const override { return m_drawBackground; }

    // Sends what editing the value would send at its end (tests and the
    // field's own editingFinished).
    void finishEditing();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    // Places the controls for the row's width and mode.
    virtual void layoutControls();
    // Shows the row as its property's primary value or not (radio, bold).
    virtual void showPrimary(bool primary);
    // Whether the value editor is shown in edit mode (the date and address
    // rows use their own).
    virtual bool usesLineEditor() const { return true; }
    // Room the controls at the right end take in the row's current mode.
    virtual qreal rightEndWidth() const;
    void showAddButtonFor(bool ok);

private:
    void labelChosen(int index);
    void ensureEditControls() const;
    void makeEditControls();
    void showEditControls();
    void placeEditControls();
    void fillLabelPopUp();
    void selectLabelInPopUp();
    void fitLabelPopUp();
    int valueRoom() const;
    void textChanged(const QString &text);

    WABKEntryRowDelegate *m_delegate = nullptr;
    int m_tag = 0;
    QString m_label;
    QStringList m_offered;
    // What the edit controls show once made.
    QString m_editText;
    QString m_placeholder;
    QString m_addTip;
    QString m_removeTip;
    QString m_radioTip;
    bool m_primary = false;
    bool m_edited = false;
    bool m_drawBackground = false;
    bool m_readOnly = false;
    bool m_choosing = false;
    WABKValueLabel *m_value = nullptr;
    QLineEdit *m_editor = nullptr;
    WTKDetailsPopUpButton *m_labelPopUp = nullptr;
    QRadioButton *m_radio = nullptr;
    QToolButton *m_addButton = nullptr;
    QToolButton *m_removeButton = nullptr;
};
