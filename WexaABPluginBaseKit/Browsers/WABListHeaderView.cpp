#include "WABListHeaderView.h"

#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

WABListHeaderView::WABListHeaderView(const QString &buttonTitle, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("headerView"));
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setHorizontalSpacing(10);
    layout->setVerticalSpacing(0);
    m_image = new QLabel(this);
    m_image->setObjectName(QStringLiteral("headerImageView"));
    m_image->setFixedSize(m_imageSize, m_imageSize);
    m_image->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_image, 0, 0, 2, 1);

    QFont big = font();
    big.setPointSizeF(big.pointSizeF() * 1.35);
    big.setBold(true);
    // The title over a lighter copy of itself a point lower: an engraved look.
    auto *titles = new QWidget(this);
    auto *stack = new QGridLayout(titles);
    stack->setContentsMargins(0, 0, 0, 1);
    m_titleBack = new QLabel(titles);
    m_titleBack->setObjectName(QStringLiteral("headerTitleBackTextField"));
    m_titleBack->setFont(big);
    m_titleBack->setStyleSheet(QStringLiteral("color: white;"));
    m_titleBack->setContentsMargins(0, 1, 0, 0);
    m_title = new QLabel(titles);
    m_title->setObjectName(QStringLiteral("headerTitleTextField"));
    m_title->setFont(big);
    m_title->setContentsMargins(0, 0, 0, 1);
    stack->addWidget(m_titleBack, 0, 0);
    stack->addWidget(m_title, 0, 0);
    layout->addWidget(titles, 0, 1);

    m_subtitle = new QLabel(this);
    m_subtitle->setObjectName(QStringLiteral("addressSubTitleTextField"));
    m_subtitleColor = QColor(90, 90, 90);
    QPalette palette = m_subtitle->palette();
    palette.setColor(QPalette::WindowText, m_subtitleColor);
    m_subtitle->setPalette(palette);
    layout->addWidget(m_subtitle, 1, 1);

    m_showDetails = new QPushButton(buttonTitle, this);
    m_showDetails->setObjectName(QStringLiteral("headerShowDetailsButton"));
    m_showDetails->setFixedHeight(20);
    QFont small = m_showDetails->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    m_showDetails->setFont(small);
    layout->addWidget(m_showDetails, 0, 2, 2, 1, Qt::AlignVCenter);
    layout->setColumnStretch(1, 1);
    connect(m_showDetails, &QPushButton::clicked, this, &WABListHeaderView::showDetailsActivated);

    setAutoFillBackground(true);
    QPalette back = this->palette();
    back.setColor(QPalette::Window, QColor(228, 232, 238));
    setPalette(back);
    hide();
}

void WABListHeaderView::setPlaceholders(const QString &title, const QString &subtitle)
{
    m_titlePlaceholder = title;
    m_subtitlePlaceholder = subtitle;
}

void WABListHeaderView::setImageSize(int size)
{
    m_imageSize = size;
    m_image->setFixedSize(size, size);
}

void WABListHeaderView::setButtonImage(const QImage &image)
{
    m_showDetails->setIcon(QIcon(QPixmap::fromImage(image)));
}

void WABListHeaderView::showText(QLabel *field, const QString &text, const QString &placeholder)
{
    const bool empty = text.isEmpty() && !placeholder.isEmpty();
    field->setText(empty ? placeholder : text);
    field->setProperty("placeholderShown", empty);
    QPalette palette = field->palette();
    palette.setColor(QPalette::WindowText, empty ? QColor(160, 160, 160)
                                                 : field == m_subtitle ? m_subtitleColor : QColor(Qt::black));
    field->setPalette(palette);
}

void WABListHeaderView::setContent(const std::optional<Content> &content)
{
    if (!content) {
        m_title->clear();
        m_titleBack->clear();
        m_subtitle->clear();
        m_image->clear();
        hide();
        return;
    }
    showText(m_title, content->title, m_titlePlaceholder);
    // The white copy stays empty under a placeholder.
    m_titleBack->setText(content->title);
    showText(m_subtitle, content->subtitle, m_subtitlePlaceholder);
    m_subtitle->setVisible(!m_subtitle->text().isEmpty());
    m_image->setPixmap(QPixmap::fromImage(
        content->image.scaled(m_imageSize, m_imageSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    show();
}
