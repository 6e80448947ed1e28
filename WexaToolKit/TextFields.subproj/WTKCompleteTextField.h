#pragma once

#include "WTKButtonCellBase.h"

#include <QComboBox>
#include <QStringList>
#include <QTimer>

class QKeyEvent;

// The inline completion of a typed text from items sorted in ascending
// order: the first item that sorts after the text and begins with it; an
// exact match and a text with no such item stay as typed. A one-character
// text is compared without regard to case (localized), a longer one
// exactly. Both searches are binary searches over the sorted items.
QString wtkCompletedString(const QString &typed, const QStringList &sortedItems);

// How far the text stays from the right edge, where the list button of a
// combo box would be: 14 points for the small size, 17 for the others.
int wtkCompleteTextFieldButtonRoom(WTKControlSize size);

// The rectangle the focus ring goes round: the frame made 18 points
// narrower at its right end.
QRect wtkCompleteTextFieldFocusRingRect(const QRect &frame);

// Whether a key pressed while the list is open edits the text (letters,
// digits, deleting, moving along the text) rather than choosing in the list.
bool wtkCompleteTextFieldKeyTypesText(const QKeyEvent &event);

// A combo box without a visible button: it looks like a plain text field,
// completes the typed text inline from its sorted items, and shows its list
// only when asked to (showPopUp, the down arrow).
class WTKCompleteTextField : public QComboBox
{
    Q_OBJECT

public:
    explicit WTKCompleteTextField(QWidget *parent = nullptr);
    ~WTKCompleteTextField() override;

    void setControlSize(WTKControlSize size);
    WTKControlSize controlSize() const { return m_controlSize; }
    // The grey text shown while the field is empty.
    void setExampleString(const QString &example);

    // The items as strings, in their order (the client keeps them sorted).
    QStringList items() const;
    void addItemWithObjectValue(const QString &item) { addItem(item); }
    void addItemsWithObjectValues(const QStringList &items) { addItems(items); }
    void removeAllItems() { clear(); }
    int numberOfItems() const { return count(); }
    // The item chosen in the list; nil when none is.
    QVariant objectValueOfSelectedItem() const;
    // Whether typing completes inline (default true).
    void setCompletes(bool completes) { m_completes = completes; }
    bool completes() const { return m_completes; }

    // The completion of the text for the items now.
    QString completedString(const QString &typed) const;
    // What the user typed: the text before a completed remainder.
    QString typedString() const;
    // New items for what is being typed, leaving the text, its completion
    // and the cursor as they are (no signal of the change is sent).
    void replaceItemsKeepingText(const QStringList &items);

    // Opens the list on the next pass of the event loop (a newer request
    // replaces a pending one); only a list with items opens.
    void showPopUp();
    void hidePopUp();
    // Whether an opening is pending.
    bool isPopUpPending() const { return m_popUpTimer.isActive(); }
    // How many times the list was opened.
    int popUpCount() const { return m_popUpCount; }

    // The width the focus ring leaves free at the right edge.
    static constexpr int kFocusRingInset = 18;
    // How much lower than a combo box the field stands: with no button it
    // is as high as a plain text field.
    static constexpr int kHeightReduction = 4;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    void showPopup() override;
    void hidePopup() override;

private:
    void completeInline(const QString &typed);
    // The text and its selection as the list opened: the list taking the
    // keyboard may clear the selection of a completion, which typing on is
    // to replace.
    struct TextSelection
    {
        QString text;
        int start = -1;
        int length = 0;
    };
    void restoreSelection();
    // The text runs over the place of the hidden button.
    void fitLineEdit();

    QTimer m_popUpTimer;
    WTKControlSize m_controlSize = WTKControlSize::Regular;
    int m_popUpCount = 0;
    bool m_deleting = false;
    bool m_completes = true;
    TextSelection m_selectionAtPopUp;
};
