#include "WABReminderPreferencesPane.h"

#include "WABAlarmFiring.h"
#include "WTKScreenCornerView.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

using WABAlarmFiring::localized;

WABReminderPreferencesPane::WABReminderPreferencesPane(QWidget *parent)
    : QWidget(parent)
{
    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);

    m_colorButton = new QPushButton(this);
    m_colorButton->setFixedSize(52, 24);
    m_colorButton->setAccessibleName(localized("Window color"));
    connect(m_colorButton, &QPushButton::clicked, this, &WABReminderPreferencesPane::chooseColor);
    form->addRow(localized("Window color:"), m_colorButton);

    m_corner = new WTKScreenCornerView(this);
    form->addRow(localized("Window position:"), m_corner);

    m_bounce = new QCheckBox(localized("Ask for attention while a reminder shows"), this);
    form->addRow(QString(), m_bounce);

    m_template = new QComboBox(this);
    m_template->addItem(localized("Default"));
    form->addRow(localized("E-mail template:"), m_template);

    m_withFile = new QCheckBox(localized("Attach the task or event as an iCalendar file"), this);
    form->addRow(QString(), m_withFile);

    m_test = new QPushButton(localized("Test"), this);
    auto *testRow = new QHBoxLayout;
    testRow->addStretch();
    testRow->addWidget(m_test);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->addLayout(form);
    column->addStretch();
    column->addLayout(testRow);
    setMinimumWidth(520);
    setWindowColor(Qt::black);
}

WABReminderPreferencesPane::~WABReminderPreferencesPane() = default;

void WABReminderPreferencesPane::setWindowColor(const QColor &color)
{
    m_color = color;
    // The swatch shows the colour over white, as the window shows over the
    // desktop.
    QPixmap swatch(40, 14);
    swatch.fill(Qt::white);
    QPainter painter(&swatch);
    painter.fillRect(swatch.rect(), color);
    painter.setPen(QColor(0, 0, 0, 90));
    painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    painter.end();
    m_colorButton->setIcon(QIcon(swatch));
    m_colorButton->setIconSize(swatch.size());
}

void WABReminderPreferencesPane::chooseColor()
{
    const QColor chosen = QColorDialog::getColor(m_color, this, localized("Window color"),
                                                 QColorDialog::ShowAlphaChannel);
    if (chosen.isValid())
        setWindowColor(chosen);
}

QImage WABReminderPreferencesPane::iconImage()
{
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // A bell: dome, rim and clapper.
    QPainterPath bell;
    bell.moveTo(6, 24);
    bell.cubicTo(9, 21, 8, 8, 16, 6);
    bell.cubicTo(24, 8, 23, 21, 26, 24);
    bell.closeSubpath();
    painter.setPen(QPen(QColor(0x8a, 0x5a, 0x00), 1.2));
    painter.setBrush(QColor(0xf2, 0xb8, 0x2e));
    painter.drawPath(bell);
    painter.drawEllipse(QPointF(16, 26), 2.5, 2.5);
    painter.drawEllipse(QPointF(16, 5), 1.5, 1.5);
    return image;
}
