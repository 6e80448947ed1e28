#include "WTKComboBoxDelegate.h"

#include "WTKComboBox.h"

#include <QKeyEvent>

WTKComboBoxDelegate::WTKComboBoxDelegate(QObject *parent) : QObject(parent) {}
WTKComboBoxDelegate::~WTKComboBoxDelegate() = default;

bool WTKComboBoxDelegate::doCommandBySelector(WTKComboBox *control, const QByteArray &selector,
                                              const QKeyEvent *event)
{
    if (!control)
        return false;
    if (selector == "moveDown:") {
        control->moveDown();
        return true;
    }
    if (selector == "insertTab:") {
        control->_escapeRequired();
        return false; // the tab still moves the focus
    }
    if (event && event->key() == Qt::Key_Escape)
        control->_escapeRequired();
    return false;
}

void WTKComboBoxDelegate::textDidChange(WTKComboBox *) {}
void WTKComboBoxDelegate::textDidBeginEditing(WTKComboBox *) {}
void WTKComboBoxDelegate::textDidEndEditing(WTKComboBox *, int) {}
