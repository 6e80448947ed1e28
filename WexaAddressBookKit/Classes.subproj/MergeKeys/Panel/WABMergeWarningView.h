#pragma once

#include <QWidget>

// The strip under the merge-key list telling with which features the
// selected key works: 0 everywhere, 1 not with one e-mail for all
// recipients, 2 only with invitations, anything else: no key selected.
class WABMergeWarningView : public QWidget
{
    Q_OBJECT
public:
    explicit WABMergeWarningView(QWidget *parent = nullptr);

    qint64 mask() const { return m_mask; }
    void setShowMessage(qint64 code);

    // The text of a code (localized) and whether it shows the validate icon
    // (0), the warning icon (1, 2) or none.
    static QString messageForCode(qint64 code);
    enum class Icon { None, Validate, Warning };
    static Icon iconForCode(qint64 code);

    QSize sizeHint() const override { return {260, 22}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qint64 m_mask = -1;
};
