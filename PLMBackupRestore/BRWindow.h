#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;

// The restorer's one window: a frame showing one step at a time (0 warning,
// 1 preflight, 2 description, 3 contacts, 4 stores, 5 end) and the buttons
// under it. Holds no logic: BRController fills it and listens to its buttons.
class BRWindow : public QWidget
{
    Q_OBJECT

public:
    enum Step { Warning, Preflight, Description, Contacts, Stores, End, StepCount };
    // The picture of the step left while it fades out (a child of the frame).
    static constexpr const char *stepFadeName = "stepFade";

    explicit BRWindow(QWidget *parent = nullptr);

    void showStep(int step);
    int currentStep() const;

    void setPackage(const QString &path);
    // The text and spinner of the step shown.
    void setStepText(const QString &text);
    QString stepText() const;
    void setBusy(bool busy);
    // The end step's list of entries that were left as they were.
    void setFailures(const QStringList &lines);

    QPushButton *continueButton() const { return m_continue; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *quitButton() const { return m_quit; }
    QPushButton *quitAndLaunchButton() const { return m_quitAndLaunch; }

private:
    QWidget *makePage(const QString &title, const QString &body, QLabel **status = nullptr,
                      QProgressBar **spinner = nullptr);
    void updateButtons();

    QStackedWidget *m_pages = nullptr;
    QLabel *m_packageName = nullptr;
    QLabel *m_packagePath = nullptr;
    QLabel *m_statusLabels[StepCount] = {};
    QProgressBar *m_spinners[StepCount] = {};
    QLabel *m_failures = nullptr;
    QPushButton *m_continue = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_quit = nullptr;
    QPushButton *m_quitAndLaunch = nullptr;
};
