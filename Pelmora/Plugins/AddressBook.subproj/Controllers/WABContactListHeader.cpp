#include "WABContactListHeader.h"

#include "WABBrowserArtwork.h"
#include "WCKMultiValue.h"
#include "WCKOrganizationGroup.h"
#include "WCKPerson.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/LocalizedString.h"

#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace {

QString abString(const char *key)
{
    return platform::localizedString(QString::fromUtf8(key), QStringLiteral("ABStrings"));
}

// The primary postal address on one line.
QString addressLine(const WCKPersonPtr &card)
{
    const auto addresses = card ? WCKMultiValue::fromVariant(card->valueForProperty(platform::kABAddressProperty))
                                : std::nullopt;
    if (!addresses)
        return {};
    const QString text = WCKPerson::prettyPrintFormattedAddress(WCKMultiValue::primaryValue(*addresses).toMap());
    QStringList lines;
    for (const QString &line : text.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    return lines.join(QStringLiteral(", "));
}

} // namespace

std::optional<WABContactListHeader::Content> WABContactListHeader::contentForNode(const WFKNodePtr &node,
                                                                                   WCKOrganizationGroup *enterprise)
{
    if (!node)
        return std::nullopt;
    if (enterprise) {
        const WCKPersonPtr card = enterprise->orgContact();
        Content content;
        content.title = card ? card->displayOrganizationAndUnitName() : QString();
        content.subtitle = addressLine(card);
        const QByteArray picture = card ? card->imageData() : QByteArray();
        content.image = QImage::fromData(picture);
        if (content.image.isNull())
            content.image = WABBrowserArtwork::organizationImage();
        return content;
    }
    const QVariantMap data = node->nodeData().toMap();
    if (!data.value(QStringLiteral("isStepOrProject")).toBool())
        return std::nullopt;
    Content content;
    content.image = WABBrowserArtwork::projectImage();
    content.subtitle = data.value(QStringLiteral("Description")).toString();
    content.title = data.value(QStringLiteral("Name")).toString();
    // A step other than the whole process is named after its project too.
    const bool step = data.contains(QStringLiteral("stepObjectID"));
    if (step && !data.value(QStringLiteral("entireStep")).toBool()) {
        const WFKNodePtr project = node->nodeParent();
        const QString projectName = project ? project->nodeData().toMap().value(QStringLiteral("Name")).toString() : QString();
        if (!projectName.isEmpty())
            content.title = QStringLiteral("%1 - %2").arg(projectName, content.title);
    }
    return content;
}

WABContactListHeader::WABContactListHeader(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("headerView"));
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setHorizontalSpacing(10);
    layout->setVerticalSpacing(0);
    m_image = new QLabel(this);
    m_image->setObjectName(QStringLiteral("headerImageView"));
    m_image->setFixedSize(48, 48);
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
    QPalette palette = m_subtitle->palette();
    palette.setColor(QPalette::WindowText, QColor(90, 90, 90));
    m_subtitle->setPalette(palette);
    layout->addWidget(m_subtitle, 1, 1);

    m_showDetails = new QPushButton(abString("Show Details"), this);
    m_showDetails->setObjectName(QStringLiteral("headerShowDetailsButton"));
    m_showDetails->setFixedHeight(20);
    QFont small = m_showDetails->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    m_showDetails->setFont(small);
    layout->addWidget(m_showDetails, 0, 2, 2, 1, Qt::AlignVCenter);
    layout->setColumnStretch(1, 1);
    connect(m_showDetails, &QPushButton::clicked, this, &WABContactListHeader::showDetailsActivated);

    setAutoFillBackground(true);
    QPalette back = this->palette();
    back.setColor(QPalette::Window, QColor(228, 232, 238));
    setPalette(back);
    hide();
}

void WABContactListHeader::setContent(const std::optional<Content> &content)
{
    if (!content) {
        m_title->clear();
        m_titleBack->clear();
        m_subtitle->clear();
        m_image->clear();
        hide();
        return;
    }
    m_title->setText(content->title);
    m_titleBack->setText(content->title);
    m_subtitle->setText(content->subtitle);
    m_subtitle->setVisible(!content->subtitle.isEmpty());
    m_image->setPixmap(QPixmap::fromImage(content->image.scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    show();
}
