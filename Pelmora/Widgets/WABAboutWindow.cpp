#include "WABAboutWindow.h"

#include "WABCreditsView.h"
#include "WABShellArtwork.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

QLabel *link(const QString &url, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>").arg(url.toHtmlEscaped(), text.toHtmlEscaped()),
                             parent);
    label->setTextFormat(Qt::RichText);
    label->setOpenExternalLinks(true);
    label->setFocusPolicy(Qt::NoFocus);
    return label;
}

} // namespace

WABAboutWindow::WABAboutWindow(const QString &name, const QString &version, const QString &webSite,
                               const QString &supportAddress, QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("aboutWindow"));
    setWindowTitle(tr("About %1").arg(name));
    setFixedSize(520, 300);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(20, 20, 20, 16);
    row->setSpacing(20);
    auto *icon = new QLabel(this);
    icon->setPixmap(QPixmap::fromImage(WABShellArtwork::image(QStringLiteral("PelmoraIcon"))));
    icon->setAlignment(Qt::AlignTop);
    row->addWidget(icon);

    auto *column = new QVBoxLayout;
    m_name = new QLabel(name, this);
    QFont big = m_name->font();
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    m_name->setFont(big);
    column->addWidget(m_name);
    m_version = new QLabel(version, this);
    column->addWidget(m_version);
    m_link = link(webSite, webSite, this);
    column->addWidget(m_link);
    m_mailto = link(QStringLiteral("mailto:") + supportAddress, supportAddress, this);
    column->addWidget(m_mailto);
    m_copyright = new QLabel(QStringLiteral("Copyright \u00A9 2011 Norvale. All rights reserved."), this);
    column->addWidget(m_copyright);
    m_credits = new WABCreditsView(this);
    m_credits->setMinimumHeight(120);
    column->addWidget(m_credits, 1);
    row->addLayout(column, 1);

    // The links keep their addresses; the plain texts take the release year.
    for (QLabel *text : {m_name, m_version, m_copyright})
        text->setText(withReleaseYear(text->text()));

    QFile credits(QStringLiteral(":/Pelmora/Credits.html"));
    if (credits.open(QIODevice::ReadOnly))
        m_credits->setCredits(QString::fromUtf8(credits.readAll()));
}

QString WABAboutWindow::withReleaseYear(const QString &text)
{
    return QString(text).replace(QStringLiteral("2011"), QStringLiteral("2013"));
}

void WABAboutWindow::paintEvent(QPaintEvent *)
{
    // Grey 175 at the bottom rising to white at the top.
    QPainter painter(this);
    QLinearGradient gradient(0, height(), 0, 0);
    gradient.setColorAt(0, QColor(175, 175, 175));
    gradient.setColorAt(1, QColor(255, 255, 255));
    painter.fillRect(rect(), gradient);
}
