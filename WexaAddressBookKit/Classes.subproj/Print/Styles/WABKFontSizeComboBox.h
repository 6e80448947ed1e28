#pragma once

#include <QComboBox>

#include <optional>

// The font size box of the print panes: an editable combo box offering the
// usual sizes (6 to 72 points) that also takes a size typed in. Text that is
// no positive number leaves the last size in place.
class WABKFontSizeComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit WABKFontSizeComboBox(QWidget *parent = nullptr);

    // The sizes offered: 6, 8, 9, 10, 12, 13, 14, 16, 18, 20, 24, 36, 48, 72.
    static const QList<int> &offeredSizes();
    // The size a typed text stands for: its first word read as a number
    // ("12.5" is 12.5, "12 pt" is 12); none for text that is no number from
    // 1 to 999.
    static std::optional<double> sizeFromText(const QString &text);

    // The size in whole points (12.5 gives 12).
    int value() const { return int(m_value); }
    // The size as typed, fractions kept.
    double pointSize() const { return m_value; }
    void setValue(double size);

Q_SIGNALS:
    void valueChanged(double size);

private:
    void takeText(const QString &text);

    double m_value = 13;
};
