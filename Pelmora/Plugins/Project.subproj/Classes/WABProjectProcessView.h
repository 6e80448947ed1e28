#pragma once

#include <QPointer>
#include <QWidget>

class QAbstractButton;
class QPropertyAnimation;
class QToolButton;
class WABProjectStepsSegmentedControl;
class WTKMetalTextField;

// The process strip at the top of the process pane: a title band (the
// process and its number of steps), the step segments between a back and a
// next scroll button, and a dark step band describing the chosen step, with
// the edit-step toggle at its right end. It asks the segments' data source
// for the process and pushes nothing back; its owner sets the band's texts.
class WABProjectProcessView : public QWidget
{
    Q_OBJECT
public:
    explicit WABProjectProcessView(QWidget *parent = nullptr);
    ~WABProjectProcessView() override;

    WABProjectStepsSegmentedControl *stepsSegmentedControl() const { return m_control; }
    QAbstractButton *editStepButton() const;
    QWidget *stepsScrollView() const { return m_stepsArea; }
    QString title() const;

    void reloadData();
    void updateProcessTitle();
    void updateProcessAndSizeToFit();
    void sizeToFit();
    void scrollToSelectedStep();
    void nextStepActivated();
    void previousStepActivated();

    // Scroll buttons: an enabled one scrolls, a disabled one shows its dim
    // picture and does nothing (it is never disabled as a widget).
    bool isBackButtonEnabled() const { return m_backEnabled; }
    bool isNextButtonEnabled() const { return m_nextEnabled; }
    QAbstractButton *backButton() const;
    QAbstractButton *nextButton() const;
    // Where the steps are scrolled to (the animation's end).
    qreal stepsOrigin() const { return m_scrollX; }
    QPropertyAnimation *scrollAnimation() const { return m_animation; }
    // Ends a running scroll at once.
    void finishScrolling();

    void setDrawStepArea(bool draw) { m_drawStepArea = draw; }
    bool drawStepArea() const { return m_drawStepArea; }
    void setStepTitle(const QString &text) { m_stepTitle = text; }
    void setStepDate(const QString &text) { m_stepDate = text; }
    void setStepStatus(const QString &text) { m_stepStatus = text; }
    void setStepNote(const QString &text) { m_stepNote = text; }
    QString stepTitle() const { return m_stepTitle; }
    QString stepDate() const { return m_stepDate; }
    QString stepStatus() const { return m_stepStatus; }
    QString stepNote() const { return m_stepNote; }

    // Width of the scroll buttons' pictures.
    static int scrollButtonWidth();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutSubviews();
    void setBackEnabled(bool enabled);
    void setNextEnabled(bool enabled);
    void scrollTo(qreal x, qreal y);

    QWidget *m_stepsArea = nullptr;
    WABProjectStepsSegmentedControl *m_control = nullptr;
    WTKMetalTextField *m_titleLabel = nullptr;
    QToolButton *m_back = nullptr;
    QToolButton *m_next = nullptr;
    QWidget *m_leftShadow = nullptr;
    QWidget *m_rightShadow = nullptr;
    QToolButton *m_editStep = nullptr;
    QPropertyAnimation *m_animation = nullptr;
    bool m_backEnabled = false;
    bool m_nextEnabled = false;
    bool m_debug = false;
    bool m_drawStepArea = false;
    qreal m_scrollX = 0;
    QString m_stepTitle, m_stepDate, m_stepStatus, m_stepNote;
};

// The message shown instead of the pane when no project or several are
// selected.
class WABProjectEmptyView : public QWidget
{
    Q_OBJECT
public:
    explicit WABProjectEmptyView(QWidget *parent = nullptr);
    void setMessageString(const QString &message) { m_message = message; }
    QString messageString() const { return m_message; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_message;
};
