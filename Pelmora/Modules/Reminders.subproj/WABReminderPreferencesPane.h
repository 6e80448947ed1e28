#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QPushButton;
class WTKScreenCornerView;

// The "Reminders" preference pane: the colour of reminder windows, the
// screen corner they show in, the attention request, the e-mail template and
// whether reminder e-mails carry the task or event as a file, and a button
// that shows a sample reminder. The controller reads and writes the defaults.
class WABReminderPreferencesPane : public QWidget
{
    Q_OBJECT

public:
    explicit WABReminderPreferencesPane(QWidget *parent = nullptr);
    ~WABReminderPreferencesPane() override;

    QColor windowColor() const { return m_color; }
    void setWindowColor(const QColor &color);

    QPushButton *colorButton() const { return m_colorButton; }
    QCheckBox *bounceCheck() const { return m_bounce; }
    WTKScreenCornerView *cornerView() const { return m_corner; }
    // Each item's data is a template path.
    QComboBox *templatePopUp() const { return m_template; }
    QCheckBox *templateSwitch() const { return m_withFile; }
    QPushButton *testButton() const { return m_test; }

    // The pane's 32-point icon.
    static QImage iconImage();

private:
    void chooseColor();

    QColor m_color;
    QPushButton *m_colorButton = nullptr;
    QCheckBox *m_bounce = nullptr;
    WTKScreenCornerView *m_corner = nullptr;
    QComboBox *m_template = nullptr;
    QCheckBox *m_withFile = nullptr;
    QPushButton *m_test = nullptr;
};
