#include "WABKFontSizeComboBox.h"

#include <QLineEdit>

#include <cmath>

WABKFontSizeComboBox::WABKFontSizeComboBox(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Wide enough for a size written with its unit ("13 pt"), not only for
    // the bare numbers of the list.
    setMinimumContentsLength(6);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    for (int size : offeredSizes())
        addItem(QString::number(size));
    setCurrentText(QString::number(m_value));
    connect(this, &QComboBox::textActivated, this, &WABKFontSizeComboBox::takeText);
    connect(lineEdit(), &QLineEdit::editingFinished, this, [this] { takeText(currentText()); });
}

const QList<int> &WABKFontSizeComboBox::offeredSizes()
{
    static const QList<int> sizes{6, 8, 9, 10, 12, 13, 14, 16, 18, 20, 24, 36, 48, 72};
    return sizes;
}

std::optional<double> WABKFontSizeComboBox::sizeFromText(const QString &text)
{
    // "11 pt" is 11: the text up to its first space, read as a number.
    bool ok = false;
    const QString trimmed = text.trimmed();
    const double number = trimmed.section(QLatin1Char(' '), 0, 0).toDouble(&ok);
    if (!ok || !std::isfinite(number) || number < 1 || number >= 1000)
        return std::nullopt;
    return number;
}

void WABKFontSizeComboBox::setValue(double size)
{
    if (!(size >= 1))
        return;
    setCurrentText(QString::number(size));
    if (size == m_value)
        return;
    m_value = size;
    Q_EMIT valueChanged(size);
}

void WABKFontSizeComboBox::takeText(const QString &text)
{
    const std::optional<double> size = sizeFromText(text);
    if (!size) {
        setCurrentText(QString::number(m_value));
        return;
    }
    setValue(*size);
}
