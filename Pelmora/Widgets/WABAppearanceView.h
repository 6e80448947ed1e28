#pragma once

#include "WABAppearanceSettings.h"

#include <QImage>
#include <QWidget>

#include <array>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QTabWidget;
class QTableWidget;

// The Appearance pane's view: a tab of label-colour switches with a
// two-row example, and one tab per record kind with its row size, alternate
// rows and their tint, details width and background (and today's colour,
// the cover flow, the task check box). It reports changes; the controller
// decides what is stored when.
class WABAppearanceView : public QWidget
{
    Q_OBJECT

public:
    explicit WABAppearanceView(QWidget *parent = nullptr);
    ~WABAppearanceView() override;

    void setAppearance(const WABAppearance &appearance);
    WABAppearance appearance() const;

    // The five label switches, in the order of their keys.
    enum LabelSwitch { ColorText, ColorTextInCalendar, ColorEventBackgroundInMonth, ColorBackground, ColorIcon };
    static QString labelKey(LabelSwitch which);
    void setLabelSwitch(LabelSwitch which, bool on);
    bool labelSwitch(LabelSwitch which) const;
    void setBrightness(double level);
    double brightness() const;
    // Redraws the example table from these settings.
    void refreshExample(bool colorText, bool colorIcon, bool colorBackground, double brightness);

    QTabWidget *tabs() const { return m_tabs; }
    QCheckBox *alternateRowSwitch(int kind) const { return m_alternate[size_t(kind)]; }
    QPushButton *alternateRowWell(int kind) const { return m_alternateWell[size_t(kind)]; }
    QComboBox *fontSizePopup(int kind) const { return m_fontSize[size_t(kind)]; }
    QComboBox *detailSizePopup(int kind) const { return m_detailSize[size_t(kind)]; }
    QPushButton *detailsBackgroundWell(int kind) const { return m_background[size_t(kind)]; }
    QComboBox *checkBoxPopup() const { return m_checkBox; }
    QCheckBox *labelSwitchBox(LabelSwitch which) const { return m_labels[size_t(which)]; }
    QSlider *brightnessSlider() const { return m_brightness; }
    QTableWidget *exampleTable() const { return m_example; }
    // A check box drawn in the chosen style: its off and on pictures.
    QAbstractButton *checkBoxExample() const { return m_checkBoxExample; }

    // A 16 x 16 copy of the icon with a dot of the colour at its lower
    // right; the icon itself for an invalid colour.
    static QImage labelOnImage(const QImage &icon, const QColor &color);
    // The colour of a tinted row: the category colour lifted towards white
    // by the level (0 the pure colour, 1 white).
    static QColor highlighted(const QColor &color, double level);
    // The check box the style of a pop-up item shows.
    static QImage checkBoxImage(int item, bool checked);

Q_SIGNALS:
    // Any choice that is stored at the next save.
    void changed();
    void labelSwitchToggled(WABAppearanceView::LabelSwitch which, bool on);
    void brightnessMoved(double level);
    void checkBoxStyleChosen(int item);
    void alternateRowToggled(int kind, bool on);

private:
    void showCheckBoxStyle(int item);
    void buildLabelTab();
    QWidget *buildKindTab(int kind);
    QPushButton *makeWell();

    QTabWidget *m_tabs = nullptr;
    std::array<QComboBox *, 5> m_fontSize{};
    std::array<QComboBox *, 5> m_detailSize{};
    std::array<QPushButton *, 5> m_background{};
    std::array<QCheckBox *, 4> m_alternate{};
    std::array<QPushButton *, 4> m_alternateWell{};
    QComboBox *m_projectResources = nullptr;
    QComboBox *m_coverFlowMode = nullptr;
    QComboBox *m_coverFlowSize = nullptr;
    QCheckBox *m_coverFlowHide = nullptr;
    QComboBox *m_checkBox = nullptr;
    QAbstractButton *m_checkBoxExample = nullptr;
    QPushButton *m_today = nullptr;
    std::array<QCheckBox *, 5> m_labels{};
    QSlider *m_brightness = nullptr;
    QLabel *m_brightnessText = nullptr;
    QTableWidget *m_example = nullptr;
};
