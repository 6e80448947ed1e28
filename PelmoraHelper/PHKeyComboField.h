#pragma once

#include "platform/ipc/HelperHotKeys.h"

#include <QWidget>

class QLabel;
class QToolButton;

// Shows one key combination and takes the next one typed while it has the
// focus; a cleared combination reads grey and hides the clear button.
class PHKeyComboField : public QWidget
{
    Q_OBJECT

public:
    explicit PHKeyComboField(QWidget *parent = nullptr);

    void setCombo(const platform::hotkeys::KeyCombo &combo);
    platform::hotkeys::KeyCombo combo() const { return m_combo; }
    bool isClearButtonShown() const;
    QColor textColor() const;

Q_SIGNALS:
    // A combination was typed (not yet set: the editor decides).
    void comboTyped(const platform::hotkeys::KeyCombo &combo);
    void clearRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void refresh();

    platform::hotkeys::KeyCombo m_combo;
    QLabel *m_text;
    QToolButton *m_clear;
};
