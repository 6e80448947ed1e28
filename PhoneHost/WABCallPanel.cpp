#include "WABCallPanel.h"

#include "WABOutgoingCallController.h"
#include "WABPhoneController.h"
#include "WABPhonePluginBase.h"

#include "WCKGlobals.h"
#include "WCKLocalizedPropertyOrLabel.h"

#include "platform/addressbook/ABMultiValue.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

constexpr int kPictureSize = 56;

QPixmap pictureOf(const WCKPersonPtr &person, const QString &name)
{
    QPixmap pixmap(kPictureSize, kPictureSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath circle;
    circle.addEllipse(QRectF(1, 1, kPictureSize - 2, kPictureSize - 2));
    const QImage photo = person ? QImage::fromData(person->imageData()) : QImage();
    if (!photo.isNull()) {
        painter.setClipPath(circle);
        painter.drawImage(QRect(0, 0, kPictureSize, kPictureSize),
                          photo.scaled(kPictureSize, kPictureSize, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
        return pixmap;
    }
    painter.fillPath(circle, QColor(92, 132, 196));
    QFont font = painter.font();
    font.setPixelSize(22);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, kPictureSize, kPictureSize), Qt::AlignCenter, WABCallPanel::initialsOf(name));
    return pixmap;
}

} // namespace

QString WABCallPanel::initialsOf(const QString &name)
{
    QString initials;
    for (const QString &word : name.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (word.at(0).isLetter())
            initials.append(word.at(0).toUpper());
        if (initials.size() == 2)
            break;
    }
    return initials.isEmpty() ? QStringLiteral("?") : initials;
}

WABCallPanel::WABCallPanel(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setWindowTitle(tr("Call"));
    auto *layout = new QVBoxLayout(this);
    auto *header = new QHBoxLayout;
    m_picture = new QLabel;
    m_picture->setFixedSize(kPictureSize, kPictureSize);
    header->addWidget(m_picture);
    auto *who = new QVBoxLayout;
    m_name = new QLabel;
    QFont big = m_name->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    m_name->setFont(big);
    m_organization = new QLabel;
    m_organization->setForegroundRole(QPalette::PlaceholderText);
    who->addWidget(m_name);
    who->addWidget(m_organization);
    who->addStretch();
    header->addLayout(who, 1);
    layout->addLayout(header);

    auto *form = new QFormLayout;
    m_numbers = new QComboBox;
    m_numbers->setObjectName(QStringLiteral("numbers"));
    m_phones = new QComboBox;
    m_phones->setObjectName(QStringLiteral("phones"));
    m_dialed = new QLabel;
    m_dialed->setObjectName(QStringLiteral("dialed"));
    m_dialed->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(tr("Number:"), m_numbers);
    form->addRow(tr("Phone:"), m_phones);
    form->addRow(tr("Dials:"), m_dialed);
    layout->addLayout(form);

    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setWordWrap(true);
    layout->addWidget(m_status);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_hangUpButton = new QPushButton(tr("Hang Up"));
    m_callButton = new QPushButton(tr("Call"));
    m_callButton->setDefault(true);
    buttons->addWidget(m_hangUpButton);
    buttons->addWidget(m_callButton);
    layout->addLayout(buttons);

    connect(m_callButton, &QPushButton::clicked, this, &WABCallPanel::call);
    connect(m_hangUpButton, &QPushButton::clicked, this, &WABCallPanel::hangUp);
    connect(m_numbers, &QComboBox::currentIndexChanged, this, &WABCallPanel::updateTexts);
    connect(m_phones, &QComboBox::currentIndexChanged, this, &WABCallPanel::updateTexts);

    WABOutgoingCallController *calls = WABOutgoingCallController::sharedInstance();
    connect(calls, &WABOutgoingCallController::readyToDial, this, [this] { setStatus(tr("Dialling…")); });
    connect(calls, &WABOutgoingCallController::callBegan, this, [this](WABPhonePluginBase *, const QString &number) {
        setStatus(tr("Calling %1").arg(number));
    });
    connect(calls, &WABOutgoingCallController::callEnded, this, [this] { setStatus(tr("Call ended.")); });
    // A call that failed has nothing to hang up: the button goes off, so no
    // "Call ended." follows for a call that never took place.
    connect(calls, &WABOutgoingCallController::callFailed, this, [this](WABPhonePluginBase *, const QString &message) {
        setStatus(message);
        m_callingPlugin = nullptr;
        updateTexts();
    });
    setMinimumWidth(360);
}

void WABCallPanel::setCall(const WCKPersonPtr &person, const QString &labelUid,
                           const QList<WABPhonePluginBase *> &plugins, WABPhonePluginBase *current)
{
    m_person = person;
    const QString name = person ? person->displayName() : QString();
    m_name->setText(name.isEmpty() ? tr("Unknown Caller") : name);
    const QString organization = person ? person->valueForProperty(kWCKOrganizationProperty).toString() : QString();
    m_organization->setText(organization);
    m_organization->setVisible(!organization.isEmpty());
    m_picture->setPixmap(pictureOf(person, name));

    m_numbers->blockSignals(true);
    m_numbers->clear();
    if (const auto phones = platform::ABMultiValue::fromVariant(person ? person->valueForProperty(kWCKPhoneProperty)
                                                                       : QVariant())) {
        for (int i = 0; i < phones->count(); ++i) {
            m_numbers->addItem(QStringLiteral("%1  %2").arg(WCKLocalizedPropertyOrLabel(phones->labelAtIndex(i)),
                                                            phones->valueAtIndex(i).toString()),
                               QStringList{phones->identifierAtIndex(i), phones->valueAtIndex(i).toString()});
            if (phones->identifierAtIndex(i) == labelUid)
                m_numbers->setCurrentIndex(i);
        }
    }
    m_numbers->blockSignals(false);

    m_phones->blockSignals(true);
    m_phones->clear();
    m_plugins.clear();
    auto *model = qobject_cast<QStandardItemModel *>(m_phones->model());
    for (WABPhonePluginBase *plugin : plugins) {
        m_plugins << plugin;
        m_phones->addItem(plugin->icon(), QStringLiteral("%1 — %2").arg(plugin->name(), plugin->status()));
        if (model && !plugin->canBeUsed())
            model->item(m_phones->count() - 1)->setEnabled(false);
        if (plugin == current)
            m_phones->setCurrentIndex(m_phones->count() - 1);
    }
    m_phones->blockSignals(false);
    setStatus(plugins.isEmpty() ? tr("No phone plug-in is installed.") : QString());
    updateTexts();
    setWindowTitle(tr("Call %1").arg(m_name->text()));
}

WABPhonePluginBase *WABCallPanel::selectedPlugin() const
{
    return m_plugins.value(m_phones->currentIndex());
}

QString WABCallPanel::selectedNumber() const
{
    return m_numbers->currentData().toStringList().value(1);
}

QString WABCallPanel::selectedLabelUid() const
{
    return m_numbers->currentData().toStringList().value(0);
}

QString WABCallPanel::dialString() const
{
    WABPhonePluginBase *plugin = selectedPlugin();
    return (plugin ? plugin->phoneNumberPrefix() : QString()) + selectedNumber();
}

QString WABCallPanel::statusText() const
{
    return m_status->text();
}

void WABCallPanel::updateTexts()
{
    m_dialed->setText(dialString());
    WABPhonePluginBase *plugin = selectedPlugin();
    m_callButton->setEnabled(plugin && plugin->canBeUsed() && !selectedNumber().isEmpty());
    m_hangUpButton->setEnabled(m_callingPlugin);
}

void WABCallPanel::setStatus(const QString &text)
{
    m_status->setText(text);
    m_status->setVisible(!text.isEmpty());
}

void WABCallPanel::call()
{
    WABPhonePluginBase *plugin = selectedPlugin();
    if (!plugin)
        return;
    WABPhoneController::sharedInstance()->setCurrentPlugin(plugin);
    // Held before the call is placed: a failure said while placing it lets it go again.
    m_callingPlugin = plugin;
    if (!WABPhoneController::sharedInstance()->placeCall(plugin, m_person, selectedLabelUid(), selectedNumber()))
        m_callingPlugin = nullptr;
    updateTexts();
}

void WABCallPanel::hangUp()
{
    if (m_callingPlugin)
        m_callingPlugin->terminateCall();
    m_callingPlugin = nullptr;
    updateTexts();
}
