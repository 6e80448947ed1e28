#pragma once

#include <QColor>
#include <QLineEdit>
#include <QPointer>

// The small borderless field a calendar view lays over an event box, bar or
// line to retitle it in place. It edits one record, its related element,
// with that record's own title; when editing ends (Return, or the focus
// leaving) it hides and reports the record and the new text once.
//
// Events and tasks differ only in the font (see WCLKEventCanvas and
// WCLKTaskCanvas).
class WCLKTitleCanvas : public QLineEdit
{
    Q_OBJECT

public:
    ~WCLKTitleCanvas() override;

    QObject *relatedElement() const { return m_relatedElement; }
    void setRelatedElement(QObject *element) { m_relatedElement = element; }
    bool isEditing() const { return !isHidden() && m_relatedElement; }

    // Moves over `frame`, takes the record and its title, shows and takes the
    // focus. A shown window comes to the front, active: the typing goes to
    // the editor even when the host asked from another window (after a drop
    // from it).
    void beginEditing(QObject *element, const QString &title, const QRectF &frame, const QColor &textColor);
    // Hides without reporting.
    void cancelEditing();

    // Editor text colour of a record's colour: a light colour darkened by
    // `level`, anything else (or none) white.
    static QColor textColorFor(const QColor &recordColor, qreal level);

Q_SIGNALS:
    void editingEnded(QObject *element, const QString &title);

protected:
    WCLKTitleCanvas(const QFont &font, QWidget *parent);
    void keyPressEvent(QKeyEvent *event) override;

private:
    void finish();

    QPointer<QObject> m_relatedElement;
};

// Events: the bold details font of 11 points.
class WCLKEventCanvas : public WCLKTitleCanvas
{
    Q_OBJECT

public:
    explicit WCLKEventCanvas(QWidget *parent);
};

// Tasks: the system font of 9 points.
class WCLKTaskCanvas : public WCLKTitleCanvas
{
    Q_OBJECT

public:
    explicit WCLKTaskCanvas(QWidget *parent);
};
