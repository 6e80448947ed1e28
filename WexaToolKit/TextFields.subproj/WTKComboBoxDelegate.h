#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QKeyEvent;
class WTKComboBox;

// Handles the key commands of a combo box that open and close its pop-up:
// the down arrow opens it (and the text view does nothing more), Tab and
// Escape close it and let the key go on. The base of the subclasses'
// delegates.
class WTKComboBoxDelegate : public QObject
{
    Q_OBJECT

public:
    explicit WTKComboBoxDelegate(QObject *parent = nullptr);
    ~WTKComboBoxDelegate() override;

    // Answers true when the command was handled and the field must do
    // nothing more with the key.
    virtual bool doCommandBySelector(WTKComboBox *control, const QByteArray &selector, const QKeyEvent *event);

    virtual void textDidChange(WTKComboBox *control);
    virtual void textDidBeginEditing(WTKComboBox *control);
    // movement is a WTKTextMovement.
    virtual void textDidEndEditing(WTKComboBox *control, int movement);

    QString currentSelectionValue() const { return m_currentSelectionValue; }
    void setCurrentSelectionValue(const QString &value) { m_currentSelectionValue = value; }

private:
    QString m_currentSelectionValue;
};
