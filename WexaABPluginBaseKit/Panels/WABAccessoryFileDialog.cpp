#include "WABAccessoryFileDialog.h"

#include "WABStringEncodings.h"

#include "platform/foundation/LocalizedString.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QRegularExpression>

WABAccessoryFileDialog::WABAccessoryFileDialog(QWidget *parent)
    : QFileDialog(parent)
{
    setOption(QFileDialog::DontUseNativeDialog);
}

WABAccessoryFileDialog::~WABAccessoryFileDialog() = default;

QString WABAccessoryFileDialog::text(const QString &key)
{
    return platform::localizedString(key, QStringLiteral("PluginStrings"));
}

QRect WABAccessoryFileDialog::frameFromString(const QString &text, int viewHeight)
{
    static const QRegularExpression form(QStringLiteral(
        R"(^\s*\{\s*\{\s*(-?\d+(?:\.\d+)?)\s*,\s*(-?\d+(?:\.\d+)?)\s*\}\s*,\s*\{\s*(\d+(?:\.\d+)?)\s*,\s*(\d+(?:\.\d+)?)\s*\}\s*\}\s*$)"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return {};
    const int x = qRound(match.captured(1).toDouble()), y = qRound(match.captured(2).toDouble());
    const int width = qRound(match.captured(3).toDouble()), height = qRound(match.captured(4).toDouble());
    return QRect(x, viewHeight - y - height, width, height);
}

QRect WABAccessoryFileDialog::storedFrame(const QString &key, int viewHeight)
{
    return frameFromString(text(key), viewHeight);
}

QWidget *WABAccessoryFileDialog::makeAccessoryView(int height)
{
    removeAccessoryView();
    m_accessoryView = new QWidget(this);
    m_accessoryView->setObjectName(QStringLiteral("accessoryView"));
    m_accessoryView->setMinimumSize(400, height);
    m_accessoryView->resize(400, height);
    m_accessoryView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_accessoryView->hide();
    return m_accessoryView;
}

void WABAccessoryFileDialog::installAccessoryView()
{
    Q_ASSERT(m_accessoryView);
    // The dialog's own widget lays its parts out on a grid: the view takes
    // a new row under them, across every column.
    if (auto *grid = qobject_cast<QGridLayout *>(layout()))
        grid->addWidget(m_accessoryView, grid->rowCount(), 0, 1, grid->columnCount());
    m_accessoryView->show();
}

void WABAccessoryFileDialog::removeAccessoryView()
{
    delete m_accessoryView.data();
}

QLabel *WABAccessoryFileDialog::addLabel(const QString &key, const QRect &frame, Qt::Alignment alignment)
{
    auto *label = new QLabel(text(key), m_accessoryView);
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setGeometry(frame);
    return label;
}

QComboBox *WABAccessoryFileDialog::addEncodingControls(int raise)
{
    const int height = m_accessoryView->height();
    addLabel(QStringLiteral("Encoding:"), storedFrame(QStringLiteral("encodingTextFieldRect"), height).translated(0, -raise));
    auto *popUp = new QComboBox(m_accessoryView);
    popUp->setObjectName(QStringLiteral("encodingPopUpButton"));
    popUp->setGeometry(storedFrame(QStringLiteral("formatPopUpButtonRect"), height).translated(0, -raise));
    popUp->addItem(text(QStringLiteral("Automatic")));
    popUp->insertSeparator(popUp->count());
    for (const WABStringEncodings::Entry &entry : WABStringEncodings::menuEntries()) {
        if (entry.number == 0)
            popUp->insertSeparator(popUp->count());
        else
            popUp->addItem(entry.title, entry.number);
    }
    popUp->setCurrentIndex(0);
    return popUp;
}

QComboBox *WABAccessoryFileDialog::addCharacterControls(const QRect &labelFrame, const QRect &boxFrame)
{
    const int height = m_accessoryView->height();
    // These two frames are fixed, measured like the stored ones.
    const auto flipped = [height](const QRect &r) { return QRect(r.x(), height - r.y() - r.height(), r.width(), r.height()); };
    addLabel(QStringLiteral("Custom separating character:"), flipped(labelFrame), Qt::AlignLeft);
    auto *box = new QComboBox(m_accessoryView);
    box->setObjectName(QStringLiteral("characterComboBox"));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems({QStringLiteral(","), QStringLiteral(";"), QStringLiteral("\",\"")});
    box->setCurrentIndex(0);
    box->setGeometry(flipped(boxFrame));
    return box;
}

QVariant WABRepresentedObject(const QComboBox *popUp)
{
    return popUp && popUp->currentIndex() >= 0 ? popUp->currentData() : QVariant();
}
