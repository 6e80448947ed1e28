#pragma once

#include "WTKBGButton.h"

class QTimer;

// Whether a key equivalent makes a new-metal button its window's default
// button, which pulses blue.
bool wtkNMButtonIsDefaultKey(const QString &keyEquivalent);

// A push button 22 points tall drawn from the three new-metal pictures (left
// cap, middle, right cap). Given the key equivalent Return while enabled it
// is the default button and pulses blue.
class WTKNMButton : public WTKBGButton
{
    Q_OBJECT
public:
    explicit WTKNMButton(QWidget *parent = nullptr);
    ~WTKNMButton() override;

    // "\r" (or "R") makes the button the default one; any other key stops
    // the pulse. Ignored while the button is disabled.
    void setKeyEquivalent(const QString &key);
    QString keyEquivalent() const { return m_keyEquivalent; }

    void startPulsing();
    void stopPulsing();
    bool isPulsing() const;
    // One pulse step.
    void refreshDisplay();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void loadNormalImages();

    QTimer *m_pulseTimer;
    QString m_keyEquivalent;
};
