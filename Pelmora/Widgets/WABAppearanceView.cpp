#include "WABAppearanceView.h"

#include "WABListDisplay.h"
#include "WABShellArtwork.h"

#include "WTKCheckButtonCell.h"

#include "platform/foundation/LocalizedString.h"
#include "Pelmora/Controllers/WABStringTables.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const char *const kindTitles[] = {"Contacts", "Tasks", "Events", "Communications", "Projects"};

// A colour well: a button showing its colour that opens the colour chooser.
QColor wellColor(const QPushButton *well)
{
    return well->property("wellColor").value<QColor>();
}

void setWellColor(QPushButton *well, const QColor &color)
{
    well->setProperty("wellColor", color);
    QPixmap swatch(34, 14);
    swatch.fill(color.isValid() ? color : QColor(Qt::transparent));
    QPainter painter(&swatch);
    painter.setPen(QColor(110, 110, 110));
    painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    painter.end();
    well->setIcon(QIcon(swatch));
}

QImage personIcon()
{
    return WABShellArtwork::image(QStringLiteral("Person16"));
}

QImage taskIcon()
{
    return WABShellArtwork::image(QStringLiteral("onetask"));
}

} // namespace

WABAppearanceView::WABAppearanceView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AppearancePane"));
    auto *layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    layout->addWidget(m_tabs);
    buildLabelTab();
    for (int kind = 0; kind < 5; ++kind)
        m_tabs->addTab(buildKindTab(kind), nv4(kindTitles[kind]));
    resize(580, 380);
}

WABAppearanceView::~WABAppearanceView() = default;

QString WABAppearanceView::labelKey(LabelSwitch which)
{
    static const char *const keys[] = {"WABLabelControllerColorText", "WABLabelControllerColorTextInCalendarView",
                                       "WABLabelControllerColorEventBackgroundInMonthCalendarView",
                                       "WABLabelControllerColorBackground", "WABLabelControllerColorIcon"};
    return QLatin1String(keys[which]);
}

QPushButton *WABAppearanceView::makeWell()
{
    auto *well = new QPushButton(this);
    well->setFixedSize(52, 24);
    well->setIconSize(QSize(34, 14));
    connect(well, &QPushButton::clicked, this, [this, well] {
        const QColor chosen = QColorDialog::getColor(wellColor(well), this, QString(), QColorDialog::ShowAlphaChannel);
        if (!chosen.isValid())
            return;
        setWellColor(well, chosen);
        Q_EMIT changed();
    });
    setWellColor(well, Qt::white);
    return well;
}

void WABAppearanceView::buildLabelTab()
{
    auto *tab = new QWidget;
    auto *layout = new QVBoxLayout(tab);
    const char *const titles[] = {"Color the text of records in lists", "Color the text in the calendar views",
                                  "Color event backgrounds in the month calendar",
                                  "Color the background of rows", "Show a colored dot on icons"};
    for (int i = 0; i < 5; ++i) {
        auto *box = new QCheckBox(nv4(titles[i]), tab);
        m_labels[size_t(i)] = box;
        layout->addWidget(box);
        connect(box, &QCheckBox::toggled, this, [this, i](bool on) {
            if (i == ColorBackground) {
                m_brightness->setEnabled(on);
                m_brightnessText->setEnabled(on);
            }
            Q_EMIT labelSwitchToggled(LabelSwitch(i), on);
        });
        if (i == ColorBackground) {
            auto *row = new QHBoxLayout;
            row->addSpacing(24);
            m_brightnessText = new QLabel(nv4("Brightness"), tab);
            row->addWidget(m_brightnessText);
            m_brightness = new QSlider(Qt::Horizontal, tab);
            m_brightness->setRange(0, 100);
            row->addWidget(m_brightness, 1);
            layout->addLayout(row);
            connect(m_brightness, &QSlider::valueChanged, this,
                    [this](int value) { Q_EMIT brightnessMoved(value / 100.0); });
        }
    }
    m_example = new QTableWidget(2, 1, tab);
    m_example->setObjectName(QStringLiteral("colorExampleTableView"));
    m_example->horizontalHeader()->hide();
    m_example->verticalHeader()->hide();
    m_example->horizontalHeader()->setStretchLastSection(true);
    m_example->setFixedHeight(2 * 20 + 4);
    m_example->verticalHeader()->setDefaultSectionSize(20);
    m_example->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_example->setSelectionMode(QAbstractItemView::NoSelection);
    layout->addWidget(m_example);
    layout->addStretch(1);
    m_tabs->addTab(tab, nv4("Labels"));
}

QWidget *WABAppearanceView::buildKindTab(int kind)
{
    auto *tab = new QWidget;
    auto *form = new QFormLayout(tab);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    const auto popup = [this, tab](std::initializer_list<const char *> items) {
        auto *box = new QComboBox(tab);
        for (const char *item : items)
            box->addItem(nv4(item));
        connect(box, &QComboBox::activated, this, &WABAppearanceView::changed);
        return box;
    };
    m_fontSize[size_t(kind)] = popup({"Small", "Medium", "Large"});
    form->addRow(nv4("Row size:"), m_fontSize[size_t(kind)]);
    if (kind == WABAppearance::Projects) {
        m_projectResources = popup({"Small", "Medium", "Large"});
        form->addRow(nv4("Resources row size:"), m_projectResources);
    }
    if (kind < 4) {
        auto *row = new QHBoxLayout;
        m_alternate[size_t(kind)] = new QCheckBox(nv4("Alternate row color"), tab);
        m_alternateWell[size_t(kind)] = makeWell();
        row->addWidget(m_alternate[size_t(kind)]);
        row->addWidget(m_alternateWell[size_t(kind)]);
        row->addStretch(1);
        form->addRow(QString(), row);
        connect(m_alternate[size_t(kind)], &QCheckBox::toggled, this, [this, kind](bool on) {
            m_alternateWell[size_t(kind)]->setEnabled(on);
            Q_EMIT alternateRowToggled(kind, on);
        });
    }
    m_detailSize[size_t(kind)] = popup({"Narrow", "Medium", "Wide"});
    form->addRow(nv4("Details width:"), m_detailSize[size_t(kind)]);
    m_background[size_t(kind)] = makeWell();
    form->addRow(nv4("Details background:"), m_background[size_t(kind)]);
    if (kind == WABAppearance::Events) {
        m_today = makeWell();
        form->addRow(nv4("Today:"), m_today);
    }
    if (kind == WABAppearance::Contacts) {
        m_coverFlowMode = popup({"Photos", "Cards"});
        form->addRow(nv4("Cover flow shows:"), m_coverFlowMode);
        m_coverFlowSize = popup({"Normal", "Large"});
        form->addRow(nv4("Cover flow size:"), m_coverFlowSize);
        m_coverFlowHide = new QCheckBox(nv4("Hide the details while the cover flow shows"), tab);
        connect(m_coverFlowHide, &QCheckBox::toggled, this, &WABAppearanceView::changed);
        form->addRow(QString(), m_coverFlowHide);
    }
    if (kind == WABAppearance::Tasks) {
        auto *row = new QHBoxLayout;
        m_checkBox = new QComboBox(tab);
        for (const char *item : {"Small", "Normal", "Plain"})
            m_checkBox->addItem(nv4(item));
        auto *example = new QToolButton(tab);
        example->setObjectName(QStringLiteral("taskCheckBoxExampleButton"));
        example->setCheckable(true);
        example->setChecked(true);
        // Only the box's picture shows, as in a list's row.
        example->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
        m_checkBoxExample = example;
        row->addWidget(m_checkBox);
        row->addWidget(m_checkBoxExample);
        row->addStretch(1);
        form->addRow(nv4("Check box:"), row);
        connect(m_checkBox, &QComboBox::activated, this, [this](int item) {
            showCheckBoxStyle(item);
            Q_EMIT checkBoxStyleChosen(item);
        });
    }
    return tab;
}

void WABAppearanceView::setAppearance(const WABAppearance &a)
{
    for (int kind = 0; kind < 5; ++kind) {
        const QSignalBlocker quiet1(m_fontSize[size_t(kind)]);
        m_fontSize[size_t(kind)]->setCurrentIndex(a.fontSize[size_t(kind)]);
        m_detailSize[size_t(kind)]->setCurrentIndex(a.detailSize[size_t(kind)]);
        setWellColor(m_background[size_t(kind)], a.detailsBackground[size_t(kind)]);
    }
    for (int kind = 0; kind < 4; ++kind) {
        const QSignalBlocker quiet(m_alternate[size_t(kind)]);
        m_alternate[size_t(kind)]->setChecked(a.alternateRows[size_t(kind)]);
        m_alternateWell[size_t(kind)]->setEnabled(a.alternateRows[size_t(kind)]);
        setWellColor(m_alternateWell[size_t(kind)], a.alternateColor[size_t(kind)]);
    }
    m_projectResources->setCurrentIndex(a.projectResourcesFontSize);
    m_coverFlowMode->setCurrentIndex(a.coverFlowMode);
    m_coverFlowSize->setCurrentIndex(a.coverFlowBig ? 1 : 0);
    {
        const QSignalBlocker quiet(m_coverFlowHide);
        m_coverFlowHide->setChecked(a.coverFlowHideDetails);
    }
    m_checkBox->setCurrentIndex(a.checkBoxItem);
    showCheckBoxStyle(a.checkBoxItem);
    setWellColor(m_today, a.todayColor);
}

WABAppearance WABAppearanceView::appearance() const
{
    WABAppearance a;
    for (int kind = 0; kind < 5; ++kind) {
        a.fontSize[size_t(kind)] = m_fontSize[size_t(kind)]->currentIndex();
        a.detailSize[size_t(kind)] = m_detailSize[size_t(kind)]->currentIndex();
        a.detailsBackground[size_t(kind)] = wellColor(m_background[size_t(kind)]);
    }
    for (int kind = 0; kind < 4; ++kind) {
        a.alternateRows[size_t(kind)] = m_alternate[size_t(kind)]->isChecked();
        a.alternateColor[size_t(kind)] = wellColor(m_alternateWell[size_t(kind)]);
    }
    a.projectResourcesFontSize = m_projectResources->currentIndex();
    a.coverFlowMode = m_coverFlowMode->currentIndex();
    a.coverFlowBig = m_coverFlowSize->currentIndex() > 0;
    a.coverFlowHideDetails = m_coverFlowHide->isChecked();
    a.checkBoxItem = m_checkBox->currentIndex();
    a.todayColor = wellColor(m_today);
    return a;
}

void WABAppearanceView::setLabelSwitch(LabelSwitch which, bool on)
{
    const QSignalBlocker quiet(m_labels[size_t(which)]);
    m_labels[size_t(which)]->setChecked(on);
    if (which == ColorBackground) {
        m_brightness->setEnabled(on);
        m_brightnessText->setEnabled(on);
    }
}

bool WABAppearanceView::labelSwitch(LabelSwitch which) const
{
    return m_labels[size_t(which)]->isChecked();
}

void WABAppearanceView::setBrightness(double level)
{
    const QSignalBlocker quiet(m_brightness);
    m_brightness->setValue(qRound(level * 100));
}

double WABAppearanceView::brightness() const
{
    return m_brightness->value() / 100.0;
}

void WABAppearanceView::refreshExample(bool colorText, bool colorIcon, bool colorBackground, double level)
{
    const QColor colors[] = {QColor(Qt::red), QColor(Qt::blue)};
    const QString texts[] = {platform::localizedString(QStringLiteral("Person example"), QStringLiteral("WABCategory")),
                             platform::localizedString(QStringLiteral("Task example"), QStringLiteral("WABCategory"))};
    const QImage icons[] = {personIcon(), taskIcon()};
    for (int row = 0; row < 2; ++row) {
        auto *item = new QTableWidgetItem(texts[row]);
        item->setForeground(colorText ? colors[row] : QColor(Qt::black));
        item->setIcon(QIcon(QPixmap::fromImage(colorIcon ? labelOnImage(icons[row], colors[row]) : icons[row])));
        if (colorBackground)
            item->setBackground(highlighted(colors[row], level));
        m_example->setItem(row, 0, item);
    }
}

QImage WABAppearanceView::labelOnImage(const QImage &icon, const QColor &color)
{
    // The dot on the lower right, as the lists draw it.
    return color.isValid() ? WABListDisplay::dotOnImage(icon, color, QRectF(7, 7, 9, 9)) : icon;
}

QColor WABAppearanceView::highlighted(const QColor &color, double level)
{
    const double t = qBound(0.0, level, 1.0);
    const QColor c = color.toRgb();
    return QColor::fromRgbF(float(c.redF() + (1 - c.redF()) * t), float(c.greenF() + (1 - c.greenF()) * t),
                            float(c.blueF() + (1 - c.blueF()) * t));
}

QImage WABAppearanceView::checkBoxImage(int item, bool checked)
{
    // The box the task lists draw in that style, without a colour.
    WTKCheckButtonCell cell;
    cell.setColoredButtonMode(WABAppearanceSettings::storedForCheckBoxItem(item));
    cell.setColor(QColor());
    const WTKSharedCheckImages images = cell.imageArray();
    return images ? (*images)[checked ? 0 : 2] : QImage();
}

void WABAppearanceView::showCheckBoxStyle(int item)
{
    QIcon pictures;
    const QImage on = checkBoxImage(item, true);
    pictures.addPixmap(QPixmap::fromImage(checkBoxImage(item, false)), QIcon::Normal, QIcon::Off);
    pictures.addPixmap(QPixmap::fromImage(on), QIcon::Normal, QIcon::On);
    // Shown at its own size, as the lists draw it.
    m_checkBoxExample->setIconSize(on.size());
    m_checkBoxExample->setIcon(pictures);
}
