#pragma once

#include "WTKComboBox.h"
#include "WTKComboBoxCell.h"
#include "WTKComboBoxDelegate.h"

#include <QPointer>

class QTextEdit;
class WTKSplitView;
class WTKTableView;
namespace platform {
class ArrangedObjectsModel;
class ArrayController;
} // namespace platform

class WTKCompletionComboBoxDelegate;

// The completion combo box's cell: its pop-up shows, side by side, a
// two-column list whose first column shows the "name" of each arranged
// object of an array controller, and an information text view. The pop-up
// is 250 points wide (or as wide as a wider field) and 125 high.
class WTKCompletionComboBoxCell : public WTKComboBoxCell
{
    Q_OBJECT

public:
    explicit WTKCompletionComboBoxCell(QObject *parent = nullptr);
    ~WTKCompletionComboBoxCell() override;

    // Builds the pop-up's content, once.
    void awakeFromNib();

    // The rows follow the controller's arranged objects; its selection is
    // the list's.
    void setArrayController(platform::ArrayController *controller);
    platform::ArrayController *arrayController() const;

    void setMenuButtonImage(const QImage &image);
    void setMenuButtonAlternateImage(const QImage &image);
    void setCurrentValue(const QString &value);

    WTKCompletionComboBoxDelegate *delegate() const { return m_comboDelegate; }
    WTKTableView *displayTableView() const;
    QTextEdit *infoTextView() const;
    WTKSplitView *splitView() const;

    qreal BUTTON_WIDTH() const override;
    void _openPopupWindow() override;
    void _changeMenuButtonWithMode(qint64 mode) override;
    void _wtkClosePopupWindow();

public Q_SLOTS:
    void _onRowClicked();
    void _returnKeyPressed();

protected:
    void _setupActionButton() override;

private:
    // The pop-up's width for the field as it is now.
    int popupWidth() const;
    void layOutPopup();

    WTKCompletionComboBoxDelegate *m_comboDelegate = nullptr;
    QPointer<WTKSplitView> m_splitView;
    QPointer<WTKTableView> m_displayTableView;
    QPointer<QTextEdit> m_infoTextView;
    QPointer<platform::ArrayController> m_arrayController;
    platform::ArrangedObjectsModel *m_model = nullptr;
    QImage m_imageClosed;
    QImage m_imageOpen;
};

// Keys of a completion combo box: the down arrow opens the pop-up (filling
// an empty field with the current selection value) and then moves the array
// controller's selection, the up arrow moves it back, Tab closes the pop-up
// and sends the control's action; ending editing with Return or Tab closes
// the pop-up.
class WTKCompletionComboBoxDelegate : public WTKComboBoxDelegate
{
    Q_OBJECT

public:
    explicit WTKCompletionComboBoxDelegate(QObject *parent = nullptr);

    bool doCommandBySelector(WTKComboBox *control, const QByteArray &selector, const QKeyEvent *event) override;
    void textDidEndEditing(WTKComboBox *control, int movement) override;
};

// A combo box whose pop-up lists an array controller's arranged objects by
// name; the arrow keys move the controller's selection while the pop-up is
// open, a click on a row puts that object into the field.
class WTKCompletionComboBox : public WTKComboBox
{
    Q_OBJECT

public:
    explicit WTKCompletionComboBox(QWidget *parent = nullptr);
    ~WTKCompletionComboBox() override;

    WTKCompletionComboBoxCell *completionCell() const;

    void setArrayController(platform::ArrayController *controller);
    platform::ArrayController *arrayController() const;
    void setMenuButtonImage(const QImage &image);
    void setMenuButtonAlternateImage(const QImage &image);

    // The object chosen last from the list (nil before).
    QVariant objectValue() const { return m_objectValue; }
    void setObjectValue(const QVariant &object);

private:
    QVariant m_objectValue;
};
