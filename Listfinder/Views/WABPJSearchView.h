#pragma once

// The search form: kind and country pop-ups, four fields with their labels
// and "(Required)" marks, the state pop-up, Clear and Search, and the
// searching indicator. A fixed box kept centred in a white panel; the
// controller drives it.

#include "WTKBorderView.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class WABPJSearchView : public WTKBorderView
{
    Q_OBJECT

public:
    explicit WABPJSearchView(QWidget *parent = nullptr);

    // A frame given bottom-up inside the 476 by 324 box, top-down.
    static QRect boxFrame(int x, int y, int width, int height);
    // Where the box goes in a panel of the given size (centred, cut to whole points).
    static QPoint boxOrigin(const QSize &panel);

    QWidget *box() const { return m_box; }
    QComboBox *typeOfSearchPopUp = nullptr;
    QComboBox *countryPopUp = nullptr;
    QComboBox *statePopUp = nullptr;
    QLabel *titleFirst = nullptr, *titleSecond = nullptr, *titleThird = nullptr, *titleFourth = nullptr;
    QLabel *titleState = nullptr;
    QLabel *requiredFirst = nullptr, *requiredSecond = nullptr, *requiredFourth = nullptr, *requiredState = nullptr;
    QLineEdit *firstField = nullptr, *secondField = nullptr, *thirdField = nullptr, *fourthField = nullptr;
    QPushButton *clearButton = nullptr, *findButton = nullptr;
    QProgressBar *searchIndicator = nullptr;
    QLabel *searchStatus = nullptr;

    // Adds the field's text to the texts it completes from.
    static void addCompletion(QLineEdit *field);
    static QStringList completions(const QLineEdit *field);

    // Black or red field labels.
    static void setLabelRed(QLabel *label, bool red);
    static bool isLabelRed(const QLabel *label);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_box = nullptr;
};
