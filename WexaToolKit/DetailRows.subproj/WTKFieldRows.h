#pragma once

#include "WTKRowView.h"

class QLabel;
class WTKARTextField;

// A full-width title field (bold 16) with a small read-only picture at the
// right that stays visible unless the owner hides it.
class WTKTitleRowView : public WTKRowView
{
    Q_OBJECT
public:
    explicit WTKTitleRowView(const QRect &frame, QWidget *parent = nullptr);

    QLabel *readOnlyImageView() const { return m_readOnly; }
    WTKARTextField *titleField() const;

    void setEdited(bool flag) override;
    void setMaxWidth(qreal width) override;
    void adjustFrameUsingRightControl() override;

protected:
    // Outlines the row in red in debug mode.
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_readOnly = nullptr;
};

// A full-width subtitle field (12), hidden in read mode while empty.
class WTKSubTitleRowView : public WTKRowView
{
    Q_OBJECT
public:
    explicit WTKSubTitleRowView(const QRect &frame, QWidget *parent = nullptr);

    WTKARTextField *subTitleField() const;

    void setEdited(bool flag) override;
    bool canBeHidden() const override;
    void setMaxWidth(qreal width) override;
    void adjustFrameUsingRightControl() override;

private:
    // The field's distance to the row's bottom, kept as the row grows.
    qreal m_fieldBottom = 0;
};

// The note: a full-width field whose text wraps; never hidden by read mode.
class WTKNoteRowView : public WTKRowView
{
    Q_OBJECT
public:
    explicit WTKNoteRowView(const QRect &frame, QWidget *parent = nullptr);

    WTKARTextField *noteField() const;

    void setEdited(bool flag) override;
    bool canBeHidden() const override { return false; }
    void setMaxWidth(qreal width) override;
    void adjustFrameUsingRightControl() override;
};

// How the title, subtitle and note rows switch their one field: editable in
// edit mode; outside it, selectable only when it shows a value.
void wtkSetFieldEdited(WTKARTextField *field, bool edited);
