#pragma once

#include "PHQuickEntryPayload.h"

#include <QColor>
#include <QWidget>

#include <optional>

class PHQuickEntryView;
class QComboBox;
class QSequentialAnimationGroup;
class WTKCalendarComboBox;
class WTKCheckButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QStackedWidget;
class QTextEdit;

// The floating quick task panel: an entry face (title, category, start and
// due dates, priority) and a note face behind it, turned over like a card.
// OK is enabled exactly while the title holds text; with the follow-up
// modifier held it reads "Follow Up" and the panel stays open for the next
// entry.
class PHQuickEntryPanel : public QWidget
{
    Q_OBJECT

public:
    struct Category
    {
        QString uniqueId;
        QString name;
        QColor color;
    };

    explicit PHQuickEntryPanel(QWidget *parent = nullptr);

    // The first category is the none category ("0").
    void setCategories(const QList<Category> &categories);
    // 1 Alt (Option), 2 Super (Control), anything else Ctrl (Command).
    void setFollowUpTag(int tag);
    static Qt::KeyboardModifier followUpModifier(int tag);

    PHQuickEntry entry() const;
    void reset();
    void showSuccess(const QString &title);
    bool isNoteFaceShown() const;
    void turnToNote(bool animated = true);
    void turnToEntry(bool animated = true);

    // The dates' calendars start their weeks on that day (0 Sunday, 1 Monday,
    // as Pelmora's "3_FirstDay").
    void setWeekStartsOn(qint64 firstDay);

    // The panel comes up from a strip inside its frame, grows a little past
    // the frame and settles on it: the two frames it passes through.
    struct ZoomFrames
    {
        QRect start;
        QRect overshoot;
    };
    static ZoomFrames zoomFrames(const QRect &frame);
    // Shows the panel at that frame through the zoom (at once when
    // animated is false).
    void zoomIn(const QRect &frame, bool animated = true);
    bool isZooming() const;

    // Where a drag that begins at a point of the panel moves it: only the
    // panel less a 10-point border takes a drag.
    static bool takesDragAt(const QSize &panel, const QPoint &point);

    // The white level at the top of the card's gradient (its foot is 0.1
    // darker): 0.8 while the panel is the main window, 0.9 otherwise.
    static qreal cardLevel(bool isMainWindow);

    QLineEdit *titleField() const { return m_title; }
    QTextEdit *noteField() const { return m_note; }
    QPushButton *okButton() const { return m_ok; }
    WTKCheckButton *dueCheck() const { return m_dueCheck; }
    WTKCalendarComboBox *dueDate() const { return m_due; }
    WTKCalendarComboBox *startDate() const { return m_start; }
    QSlider *prioritySlider() const { return m_priority; }
    QComboBox *categoryBox() const { return m_category; }
    QLabel *successLabel() const { return m_success; }
    // The priority's name on the entry face and on the note face.
    QLabel *priorityNameLabel() const { return m_priorityName; }
    QLabel *backPriorityNameLabel() const { return m_backPriorityName; }
    PHQuickEntryView *flipView() const { return m_flip; }

    // Modifiers seen in the last key event (the follow-up key).
    void setHeldModifiers(Qt::KeyboardModifiers modifiers);
    bool isFollowUpHeld() const;

Q_SIGNALS:
    void confirmed(bool followUp);
    void cancelled();
    // The zoom that brings the panel up has ended.
    void zoomedIn();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateOk();
    void turn(int toIndex, bool animated);
    QImage faceImage(int index);

    QStackedWidget *m_faces;
    QLineEdit *m_title;
    int categoryIndexOfText(const QString &text) const;

    QComboBox *m_category;
    WTKCalendarComboBox *m_start;
    WTKCheckButton *m_dueCheck;
    WTKCalendarComboBox *m_due;
    QSlider *m_priority;
    QLabel *m_priorityName;
    QLabel *m_backPriorityName;
    QPushButton *m_ok;
    QPushButton *m_noteOk;
    QLabel *m_success;
    QTextEdit *m_note;
    PHQuickEntryView *m_flip;
    QList<Category> m_categories;
    int m_followUpTag = 0;
    Qt::KeyboardModifiers m_held;
    std::optional<QPoint> m_dragOffset;
    QSequentialAnimationGroup *m_zoom = nullptr;
};
