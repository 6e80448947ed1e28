#pragma once

#include "WTKARTextField.h"

// The auto-resizing fields of the title, subtitle, section, note and
// limited rows, and the action field that behaves like a link while it is
// not editable. They differ from the base only in font, look and sizing.

// Bold 16: the record's title.
class WTKARTitleTextField : public WTKARTextField
{
    Q_OBJECT
public:
    explicit WTKARTitleTextField(const QRect &frame, QWidget *parent = nullptr);
};

// Regular 12: a subtitle.
class WTKARSubTitleTextField : public WTKARTextField
{
    Q_OBJECT
public:
    explicit WTKARSubTitleTextField(const QRect &frame, QWidget *parent = nullptr);
};

// A static caption: white system text on grey, neither editable nor
// selectable.
class WTKARSectionTextField : public WTKARTextField
{
    Q_OBJECT
public:
    explicit WTKARSectionTextField(const QRect &frame, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The note: Return inserts a line break, and text of more than one line
// spans the whole width.
class WTKARNoteTextField : public WTKARTextField
{
    Q_OBJECT
public:
    explicit WTKARNoteTextField(const QRect &frame, QWidget *parent = nullptr);
    bool doCommand(Command command) override;

protected:
    WTKARSizing sizing() const override { return WTKARSizing::Note; }
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};

// One line, always 14 high.
class WTKARLimitedTextField : public WTKARTextField
{
    Q_OBJECT
public:
    using WTKARTextField::WTKARTextField;

protected:
    WTKARSizing sizing() const override { return WTKARSizing::Limited; }
};

// Behaves like a link while not editable: the pointing hand over it while it
// is enabled, and a click sends the click action (when set) to the target; a right click sends the right
// action and never shows a menu. Actions are slots of the target named after
// their selectors ("openURL:"), given the field.
class WTKARActionTextField : public WTKARTextField
{
    Q_OBJECT
public:
    explicit WTKARActionTextField(const QRect &frame, QWidget *parent = nullptr);

    void setTarget(QObject *target) { m_target = target; }
    QObject *target() const { return m_target; }
    void setClickAction(const QByteArray &selector);
    QByteArray clickAction() const { return m_clickAction; }
    void setRightAction(const QByteArray &selector) { m_rightAction = selector; }
    QByteArray rightAction() const { return m_rightAction; }
    void setTag(qint64 tag) { m_tag = tag; }
    qint64 tag() const { return m_tag; }

    void resetCursorRects();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QPointer<QObject> m_target;
    QByteArray m_clickAction;
    QByteArray m_rightAction;
    qint64 m_tag = 0;
};
