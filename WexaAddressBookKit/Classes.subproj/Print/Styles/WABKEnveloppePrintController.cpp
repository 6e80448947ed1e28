#include "WABKEnveloppePrintController.h"
#include "WABKFontSizeComboBox.h"

#include "WABKColorWell.h"
#include "WABKPictureChooser.h"

#include "WABKMergeResources.h"
#include "WABKPDFView.h"

#include "platform/foundation/HexColor.h"
#include "platform/objectstore/ManagedObject.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <functional>

namespace {
const char *const kPositionKeys[] = {"senderLeft", "senderTop", "senderWidth", "senderHeight",
                                     "recipientLeft", "recipientTop", "recipientWidth", "recipientHeight"};

// The size pop-up: its list opens as a menu of the groups, each with its
// sizes in a submenu; the pop-up shows the size chosen.
class GroupedSizePopUp : public QComboBox
{
public:
    explicit GroupedSizePopUp(std::function<void(QMenu *)> fill) : m_fill(std::move(fill)) {}
    void showPopup() override
    {
        QMenu menu(this);
        m_fill(&menu);
        int chosen = -1;
        for (QAction *group : menu.actions())
            if (group->menu())
                for (QAction *size : group->menu()->actions())
                    connect(size, &QAction::triggered, this, [&chosen, size] { chosen = size->data().toInt(); });
        menu.exec(mapToGlobal(rect().bottomLeft()));
        if (chosen >= 0) {
            setCurrentIndex(chosen);
            Q_EMIT activated(chosen);
        }
    }

private:
    std::function<void(QMenu *)> m_fill;
};

} // namespace

WABKEnveloppePrintController::WABKEnveloppePrintController()
{
    auto *view = new QWidget;
    auto *form = new QFormLayout(view);
    m_sizes = new GroupedSizePopUp([this](QMenu *menu) { fillSizeMenu(menu); });
    m_sizes->setObjectName(QStringLiteral("layoutPopUpButton"));
    const QVariantMap sizes = WABKContactPrintPages::envelopeSizes();
    for (auto group = sizes.cbegin(); group != sizes.cend(); ++group)
        for (const QVariant &entry : group.value().toList())
            m_sizes->addItem(WABKMergeResources::localized(entry.toMap().value(QStringLiteral("ABEnvelopeName")).toString()),
                             entry);
    m_unit = new QComboBox;
    m_unit->addItems({QStringLiteral("pts"), WABKMergeResources::localized(QStringLiteral("mm")),
                      WABKMergeResources::localized(QStringLiteral("inches"))});
    m_unit->setCurrentIndex(1);
    form->addRow(QStringLiteral("Size"), m_sizes);
    form->addRow(QStringLiteral("Unit"), m_unit);
    // The chosen envelope's measures, in the unit shown.
    auto *measures = new QHBoxLayout;
    m_width = new QLineEdit;
    m_height = new QLineEdit;
    m_width->setObjectName(QStringLiteral("envelopWidthTextField"));
    m_height->setObjectName(QStringLiteral("envelopHeightTextField"));
    for (QLineEdit *field : {m_width, m_height}) {
        field->setReadOnly(true);
        measures->addWidget(field, 1);
    }
    measures->insertWidget(1, new QLabel(QStringLiteral("×")));
    form->addRow(QStringLiteral("Envelope"), measures);
    auto *grid = new QGridLayout;
    const QStringList columns = {QStringLiteral("Left"), QStringLiteral("Top"), QStringLiteral("Width"), QStringLiteral("Height")};
    for (int c = 0; c < 4; ++c)
        grid->addWidget(new QLabel(columns.at(c)), 0, c + 1);
    grid->addWidget(new QLabel(QStringLiteral("Sender")), 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Recipient")), 2, 0);
    for (int i = 0; i < 8; ++i) {
        auto *box = new QDoubleSpinBox;
        box->setRange(0, 5000);
        box->setDecimals(2);
        grid->addWidget(box, 1 + i / 4, 1 + i % 4);
        // Off until a size gives the blocks something to lie on.
        box->setEnabled(false);
        m_positions << box;
        connect(box, &QDoubleSpinBox::valueChanged, this, &WABKEnveloppePrintController::reloadOwnerLater);
    }
    form->addRow(grid);
    m_printMe = new QCheckBox(QStringLiteral("Print the sender"));
    m_printMe->setChecked(true);
    form->addRow(m_printMe);
    m_sender = new QPlainTextEdit(WABKContactPrintPages::EnvelopeSettings().senderText);
    m_recipient = new QPlainTextEdit(WABKContactPrintPages::EnvelopeSettings().recipientText);
    m_senderSize = new WABKFontSizeComboBox;
    m_recipientSize = new WABKFontSizeComboBox;
    for (WABKFontSizeComboBox *size : {m_senderSize, m_recipientSize})
        connect(size, &WABKFontSizeComboBox::valueChanged, this, &WABKEnveloppePrintController::reloadOwner);
    const WABKContactPrintPages::EnvelopeSettings defaults;
    m_senderSize->setValue(defaults.senderFont.pointSize());
    m_recipientSize->setValue(defaults.recipientFont.pointSize());
    m_senderFamily = new QFontComboBox;
    m_senderFamily->setCurrentFont(defaults.senderFont);
    m_recipientFamily = new QFontComboBox;
    m_recipientFamily->setCurrentFont(defaults.recipientFont);
    m_senderColor = new WABKColorWell(defaults.senderColor);
    m_recipientColor = new WABKColorWell(defaults.recipientColor);
    m_picture = new WABKPictureChooser(QDir::homePath());
    // A chosen file that is no picture is not kept as the sender's picture.
    m_picture->setForgetsUnreadChoice(true);
    auto fontRow = [](QFontComboBox *family, WABKFontSizeComboBox *size, WABKColorWell *colour) {
        auto *row = new QHBoxLayout;
        row->addWidget(family, 1);
        row->addWidget(size);
        row->addWidget(colour);
        return row;
    };
    form->addRow(QStringLiteral("Sender"), m_sender);
    form->addRow(QStringLiteral("Sender font"), fontRow(m_senderFamily, m_senderSize, m_senderColor));
    form->addRow(QStringLiteral("Sender picture"), m_picture);
    form->addRow(QStringLiteral("Recipient"), m_recipient);
    form->addRow(QStringLiteral("Recipient font"), fontRow(m_recipientFamily, m_recipientSize, m_recipientColor));
    auto *keys = new QPushButton(QStringLiteral("Merge Keys…"));
    form->addRow(keys);
    setSettingsView(view);

    connect(m_sizes, &QComboBox::activated, this, &WABKEnveloppePrintController::sizeChosen);
    connect(m_unit, &QComboBox::activated, this, [this] {
        if (!m_size.isEmpty())
            sizeChosen();
    });
    connect(m_printMe, &QCheckBox::toggled, this, [this] {
        enableSender();
        reloadOwner();
    });
    for (QFontComboBox *family : {m_senderFamily, m_recipientFamily})
        connect(family, &QFontComboBox::currentFontChanged, this, &WABKEnveloppePrintController::reloadOwner);
    for (WABKColorWell *well : {m_senderColor, m_recipientColor})
        connect(well, &WABKColorWell::colorChanged, this, &WABKEnveloppePrintController::reloadOwner);
    connect(m_picture, &WABKPictureChooser::pictureChanged, this, &WABKEnveloppePrintController::reloadOwner);
    connect(m_sender, &QPlainTextEdit::textChanged, this, &WABKEnveloppePrintController::reloadOwnerLater);
    connect(m_recipient, &QPlainTextEdit::textChanged, this, &WABKEnveloppePrintController::reloadOwnerLater);
    connect(keys, &QPushButton::clicked, this, &WABKEnveloppePrintController::showMergeKeys);
    chooseSize(QStringLiteral("International Envelopes"), QStringLiteral("ISO C6"));
}

void WABKEnveloppePrintController::fillSizeMenu(QMenu *menu) const
{
    // One item per group, in the resource's order, each holding its sizes.
    QMenu *submenu = nullptr;
    QString group;
    for (int i = 0; i < m_sizes->count(); ++i) {
        const QString entryGroup = m_sizes->itemData(i).toMap().value(QStringLiteral("ABEnvelopeGrouping")).toString();
        if (!submenu || entryGroup != group) {
            group = entryGroup;
            submenu = menu->addMenu(WABKMergeResources::localized(group));
        }
        QAction *item = submenu->addAction(m_sizes->itemText(i));
        item->setData(i);
        item->setCheckable(true);
        item->setChecked(i == m_sizes->currentIndex());
    }
}

bool WABKEnveloppePrintController::chooseSize(const QString &group, const QString &name)
{
    for (int i = 0; i < m_sizes->count(); ++i) {
        const QVariantMap entry = m_sizes->itemData(i).toMap();
        if (entry.value(QStringLiteral("ABEnvelopeGrouping")).toString() == group
            && entry.value(QStringLiteral("ABEnvelopeName")).toString() == name) {
            m_sizes->setCurrentIndex(i);
            sizeChosen();
            return true;
        }
    }
    return false;
}

void WABKEnveloppePrintController::sizeChosen()
{
    const QVariantMap entry = m_sizes->currentData().toMap();
    if (entry.isEmpty())
        return;
    m_size = entry;
    for (QDoubleSpinBox *box : std::as_const(m_positions))
        box->setEnabled(true);
    fillDefaults();
    reloadOwner();
}

void WABKEnveloppePrintController::fillDefaults()
{
    const int from = m_size.value(QStringLiteral("ABUnits")).toInt();
    const double w = WABKPrintGeometry::convertEnvelopeUnits(m_size.value(QStringLiteral("ABEnvelopeWidth")).toDouble(), from, units());
    const double h = WABKPrintGeometry::convertEnvelopeUnits(m_size.value(QStringLiteral("ABEnvelopeHeight")).toDouble(), from, units());
    m_width->setText(QString::number(w, 'f', 2));
    m_height->setText(QString::number(h, 'f', 2));
    const auto blocks = WABKPrintGeometry::defaultEnvelopeBlocks(w, h, units());
    const QList<double> values = {blocks.sender.left(),    blocks.sender.top(),    blocks.sender.width(),    blocks.sender.height(),
                                  blocks.recipient.left(), blocks.recipient.top(), blocks.recipient.width(), blocks.recipient.height()};
    for (int i = 0; i < 8; ++i) {
        const QSignalBlocker block(m_positions[i]);
        m_positions[i]->setValue(values.at(i));
    }
}

void WABKEnveloppePrintController::enableSender()
{
    const bool on = m_printMe->isChecked();
    m_sender->setReadOnly(!on);
    for (QWidget *control : std::initializer_list<QWidget *>{m_senderSize, m_senderFamily, m_senderColor, m_picture})
        control->setEnabled(on);
}

bool WABKEnveloppePrintController::setSenderImagePath(const QString &path) { return m_picture->setPath(path); }

int WABKEnveloppePrintController::units() const { return m_unit->currentIndex(); }

void WABKEnveloppePrintController::setUnits(int units)
{
    m_unit->setCurrentIndex(std::clamp(units, 0, 2));
    if (!m_size.isEmpty())
        fillDefaults();
}

WABKPrintGeometry::EnvelopeBlocks WABKEnveloppePrintController::blocks() const
{
    auto v = [this](int i) { return m_positions.at(i)->value(); };
    return {QRectF(v(0), v(1), v(2), v(3)), QRectF(v(4), v(5), v(6), v(7))};
}

WABKContactPrintPages::EnvelopeSettings WABKEnveloppePrintController::settings() const
{
    WABKContactPrintPages::EnvelopeSettings s;
    s.size = m_size;
    s.units = units();
    s.blocks = blocks();
    s.showSender = m_printMe->isChecked();
    s.senderText = m_sender->toPlainText();
    s.recipientText = m_recipient->toPlainText();
    s.senderFont = QFont(m_senderFamily->currentFont().family(), m_senderSize->value());
    s.recipientFont = QFont(m_recipientFamily->currentFont().family(), m_recipientSize->value());
    s.senderColor = m_senderColor->color();
    s.recipientColor = m_recipientColor->color();
    s.image = m_picture->image();
    s.rotateCount = m_rotateCount;
    // Without the paper reference an envelope goes in the middle of the
    // sheet; with it where its position button says (the middle when none).
    s.paperPosition = EnvelopView::PaperPosition::Middle;
    if (owner() && owner()->pdfView() && owner()->pdfView()->modeButton()->isChecked()
        && owner()->pdfView()->paperPosition() >= 0)
        s.paperPosition = static_cast<EnvelopView::PaperPosition>(owner()->pdfView()->paperPosition());
    return s;
}

void WABKEnveloppePrintController::rotateEnveloppeCW()
{
    m_rotateCount = WABKPrintGeometry::rotateClockwise(m_rotateCount);
    reloadOwner();
}

void WABKEnveloppePrintController::rotateEnveloppeCCW()
{
    m_rotateCount = WABKPrintGeometry::rotateCounterClockwise(m_rotateCount);
    reloadOwner();
}

void WABKEnveloppePrintController::reloadWidgetsFromObject(platform::ManagedObject *t)
{
    if (!t)
        return;
    const QSignalBlocker a(m_sender), b(m_recipient), c(m_printMe), d(m_senderSize), e(m_recipientSize),
        f(m_senderFamily), g(m_recipientFamily), h(m_senderColor), i(m_recipientColor), j(m_picture);
    chooseSize(t->valueForKey(QStringLiteral("layoutGroup")).toString(), t->valueForKey(QStringLiteral("layout")).toString());
    m_unit->setCurrentIndex(std::clamp(t->valueForKey(QStringLiteral("units")).toInt(), 0, 2));
    // The measures in the template's unit; its own block positions follow.
    if (!m_size.isEmpty())
        fillDefaults();
    m_printMe->setChecked(t->valueForKey(QStringLiteral("showSender")).toBool());
    if (const QString family = t->valueForKey(QStringLiteral("fontName")).toString(); !family.isEmpty())
        m_senderFamily->setCurrentFont(QFont(family));
    if (const QString family = t->valueForKey(QStringLiteral("recipientFontName")).toString(); !family.isEmpty())
        m_recipientFamily->setCurrentFont(QFont(family));
    m_senderColor->setColor(platform::colorWithHexadecimalCode(t->valueForKey(QStringLiteral("fontColor")).toString()));
    m_recipientColor->setColor(
        platform::colorWithHexadecimalCode(t->valueForKey(QStringLiteral("recipientFontColor")).toString()));
    m_picture->setPath(t->valueForKey(QStringLiteral("imagePath")).toString());
    enableSender();
    if (const int size = t->valueForKey(QStringLiteral("fontSize")).toInt(); size > 0)
        m_senderSize->setValue(size);
    if (const int size = t->valueForKey(QStringLiteral("recipientFontSize")).toInt(); size > 0)
        m_recipientSize->setValue(size);
    for (int i = 0; i < 8; ++i) {
        const QSignalBlocker block(m_positions[i]);
        m_positions[i]->setValue(t->valueForKey(QLatin1String(kPositionKeys[i])).toDouble());
    }
    m_sender->setPlainText(t->valueForKey(QStringLiteral("senderText")).toString());
    m_recipient->setPlainText(t->valueForKey(QStringLiteral("recipientText")).toString());
    if (owner() && owner()->pdfView()) {
        WABKPDFView *view = owner()->pdfView();
        view->setPaperPosition(t->valueForKey(QStringLiteral("paperPosition")).toInt());
        view->modeButton()->setChecked(t->valueForKey(QStringLiteral("showPaperReference")).toBool());
    }
    m_rotateCount = std::clamp(t->valueForKey(QStringLiteral("rotateCount")).toInt(), 0, 3);
}

void WABKEnveloppePrintController::saveSettingsToObject(platform::ManagedObject *t)
{
    if (!t)
        return;
    t->setValueForKey(m_size.value(QStringLiteral("ABEnvelopeGrouping")), QStringLiteral("layoutGroup"));
    t->setValueForKey(m_size.value(QStringLiteral("ABEnvelopeName")), QStringLiteral("layout"));
    t->setValueForKey(units(), QStringLiteral("units"));
    t->setValueForKey(m_printMe->isChecked(), QStringLiteral("showSender"));
    for (int i = 0; i < 8; ++i)
        t->setValueForKey(m_positions.at(i)->value(), QLatin1String(kPositionKeys[i]));
    t->setValueForKey(m_sender->toPlainText(), QStringLiteral("senderText"));
    t->setValueForKey(m_recipient->toPlainText(), QStringLiteral("recipientText"));
    t->setValueForKey(platform::hexadecimalCode(m_senderColor->color()), QStringLiteral("fontColor"));
    t->setValueForKey(platform::hexadecimalCode(m_recipientColor->color()), QStringLiteral("recipientFontColor"));
    t->setValueForKey(m_senderFamily->currentFont().family(), QStringLiteral("fontName"));
    t->setValueForKey(m_recipientFamily->currentFont().family(), QStringLiteral("recipientFontName"));
    t->setValueForKey(m_picture->path().isEmpty() ? QVariant() : QVariant(m_picture->path()), QStringLiteral("imagePath"));
    t->setValueForKey(m_senderSize->value(), QStringLiteral("fontSize"));
    t->setValueForKey(m_recipientSize->value(), QStringLiteral("recipientFontSize"));
    if (owner() && owner()->pdfView()) {
        if (const int position = owner()->pdfView()->paperPosition(); position >= 0)
            t->setValueForKey(position, QStringLiteral("paperPosition"));
        t->setValueForKey(owner()->pdfView()->modeButton()->isChecked(), QStringLiteral("showPaperReference"));
    }
    t->setValueForKey(m_rotateCount, QStringLiteral("rotateCount"));
}
