#include "WABKLabelsController.h"
#include "WABKFontSizeComboBox.h"

#include "WABKColorWell.h"
#include "WABKMergeResources.h"
#include "WABKPictureChooser.h"
#include "WEKText.h"

#include "platform/foundation/HexColor.h"
#include "platform/objectstore/ManagedObject.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cmath>

WABKLabelsController::WABKLabelsController() : m_catalogue(WABKPrintGeometry::labelCatalogue())
{
    auto *view = new QWidget;
    auto *form = new QFormLayout(view);
    m_paper = new QComboBox;
    for (int i = 0; i < m_catalogue.size(); ++i)
        m_paper->addItem(m_catalogue.at(i).first, i);
    m_layouts = new QComboBox;
    m_paper->setObjectName(QStringLiteral("labelsPaperFormatPopUpButton"));
    m_layouts->setObjectName(QStringLiteral("labelsLayoutNamePopUpButton"));
    // Each item's tag is the paragraph alignment code the label page takes.
    m_alignment = new QComboBox;
    m_alignment->setObjectName(QStringLiteral("labelsTextAlignementPopUpButton"));
    m_alignment->addItem(QStringLiteral("Left"), int(WEKText::Left));
    m_alignment->addItem(QStringLiteral("Centre"), int(WEKText::Center));
    m_alignment->addItem(QStringLiteral("Right"), int(WEKText::Right));
    m_size = new WABKFontSizeComboBox;
    m_size->setObjectName(QStringLiteral("labelsFontSizeComboBox"));
    m_size->setValue(13);
    m_size->setCurrentText(QStringLiteral("13 pt")); // the size the labels start with, in points
    m_family = new QFontComboBox;
    m_family->setObjectName(QStringLiteral("labelsFontNamePopUpButton"));
    m_family->setCurrentFont(WABKContactPrintPages::LabelSettings().font);
    m_color = new WABKColorWell(Qt::black);
    m_color->setObjectName(QStringLiteral("labelsFontColorWell"));
    m_picture = new WABKPictureChooser(QDir::homePath() + QStringLiteral("/Documents"));
    m_picture->setRemovedText(WABKMergeResources::localized(QStringLiteral("None")));
    m_picture->chooseButton()->setObjectName(QStringLiteral("labelsSetImageButton"));
    m_picture->removeButton()->setObjectName(QStringLiteral("labelsRemoveImage"));
    m_picture->nameField()->setObjectName(QStringLiteral("labelsImagePathTextField"));
    m_text = new QPlainTextEdit(WABKContactPrintPages::LabelSettings().text);
    m_text->setObjectName(QStringLiteral("labelTextView"));
    m_onePerPage = new QCheckBox(QStringLiteral("One contact per sheet"));
    m_onePerPage->setObjectName(QStringLiteral("labels1PersonPerPageCheckBox"));
    auto *keys = new QPushButton(QStringLiteral("Merge Keys…"));
    form->addRow(QStringLiteral("Paper"), m_paper);
    form->addRow(QStringLiteral("Layout"), m_layouts);
    form->addRow(QStringLiteral("Alignment"), m_alignment);
    auto *font = new QHBoxLayout;
    font->addWidget(m_family, 1);
    font->addWidget(m_size);
    font->addWidget(m_color);
    form->addRow(QStringLiteral("Font"), font);
    form->addRow(QStringLiteral("Picture"), m_picture);
    form->addRow(m_text);
    form->addRow(keys);
    form->addRow(m_onePerPage);
    setSettingsView(view);
    paperFormatChanged();
    connect(m_paper, &QComboBox::activated, this, [this] {
        paperFormatChanged();
        if (owner()) {
            owner()->updateMarginsTextFieldFromLabelSettings();
            owner()->reloadPreview();
        }
    });
    connect(m_layouts, &QComboBox::activated, this, [this] {
        layoutChanged();
        if (owner()) {
            owner()->updateMarginsTextFieldFromLabelSettings();
            owner()->reloadPreview();
        }
    });
    connect(m_alignment, &QComboBox::activated, this, &WABKLabelsController::reloadOwner);
    connect(m_size, &WABKFontSizeComboBox::valueChanged, this, &WABKLabelsController::reloadOwner);
    connect(m_onePerPage, &QCheckBox::toggled, this, &WABKLabelsController::reloadOwner);
    connect(m_family, &QFontComboBox::currentFontChanged, this, &WABKLabelsController::reloadOwner);
    connect(m_color, &WABKColorWell::colorChanged, this, &WABKLabelsController::reloadOwner);
    connect(m_picture, &WABKPictureChooser::pictureChanged, this, &WABKLabelsController::reloadOwner);
    connect(m_text, &QPlainTextEdit::textChanged, this, &WABKLabelsController::reloadOwnerLater);
    connect(keys, &QPushButton::clicked, this, &WABKLabelsController::showMergeKeys);
}

void WABKLabelsController::paperFormatChanged()
{
    const QSignalBlocker block(m_layouts);
    m_layouts->clear();
    const int section = m_paper->currentData().toInt();
    if (section >= 0 && section < m_catalogue.size())
        for (int i = 0; i < m_catalogue.at(section).second.size(); ++i)
            m_layouts->addItem(m_catalogue.at(section).second.at(i).name, i);
    layoutChanged();
}

void WABKLabelsController::layoutChanged()
{
    const int section = m_paper->currentData().toInt();
    const int index = std::max(0, m_layouts->currentData().toInt());
    if (section >= 0 && section < m_catalogue.size() && index < m_catalogue.at(section).second.size())
        m_layout = m_catalogue.at(section).second.at(index);
}

bool WABKLabelsController::selectLayout(const QString &paperFormat, const QString &layoutName)
{
    // A sheet the catalogue no longer holds leaves the current one chosen;
    // the layout's name is still looked for among that sheet's layouts.
    const int paper = m_paper->findText(paperFormat);
    if (paper >= 0)
        m_paper->setCurrentIndex(paper);
    paperFormatChanged();
    const int layout = m_layouts->findText(layoutName);
    if (layout >= 0) {
        m_layouts->setCurrentIndex(layout);
    } else if (!layoutName.isEmpty()) {
        // A layout the sheet no longer holds keeps its name in the pop-up
        // and prints as the sheet's first layout.
        const QSignalBlocker block(m_layouts);
        m_layouts->addItem(layoutName, 0);
        m_layouts->setCurrentIndex(m_layouts->count() - 1);
    }
    layoutChanged();
    return paper >= 0 && layout >= 0;
}

void WABKLabelsController::setLabelText(const QString &text) { m_text->setPlainText(text); }
void WABKLabelsController::setAPersonPerPage(bool on) { m_onePerPage->setChecked(on); }

void WABKLabelsController::setLabelsFontFamily(const QString &family) { m_family->setCurrentFont(QFont(family)); }
void WABKLabelsController::setLabelsFontColor(const QColor &color) { m_color->setColor(color); }
bool WABKLabelsController::setLabelsImagePath(const QString &path) { return m_picture->setPath(path); }

QVariantMap WABKLabelsController::metricsDictionary() const { return m_layout.toMap(); }

WABKContactPrintPages::LabelSettings WABKLabelsController::settings() const
{
    WABKContactPrintPages::LabelSettings s;
    s.layout = m_layout;
    s.text = m_text->toPlainText();
    // The size as typed, fractions kept (the envelopes take whole points).
    s.font = QFont(m_family->currentFont().family());
    s.font.setPointSizeF(m_size->pointSize());
    s.color = m_color->color();
    s.image = m_picture->image();
    s.alignment = m_alignment->currentData().toInt();
    s.onePersonPerPage = m_onePerPage->isChecked();
    return s;
}

void WABKLabelsController::reloadWidgetsFromObject(platform::ManagedObject *t)
{
    if (!t)
        return;
    const QSignalBlocker a(m_text), b(m_size), c(m_onePerPage), d(m_alignment), e(m_family), f(m_color), g(m_picture);
    selectLayout(t->valueForKey(QStringLiteral("paperFormat")).toString(), t->valueForKey(QStringLiteral("layoutName")).toString());
    // The whole part of the saved size (12.5 shows as 12).
    if (const int size = int(std::floor(t->valueForKey(QStringLiteral("fontSize")).toDouble())); size > 0)
        m_size->setValue(size);
    m_alignment->setCurrentIndex(std::max(0, m_alignment->findData(t->valueForKey(QStringLiteral("textAlignment")).toInt())));
    m_text->setPlainText(t->valueForKey(QStringLiteral("labelText")).toString());
    m_onePerPage->setChecked(t->valueForKey(QStringLiteral("hasOnePersonPerPage")).toBool());
    if (const QString family = t->valueForKey(QStringLiteral("fontName")).toString(); !family.isEmpty())
        m_family->setCurrentFont(QFont(family));
    m_color->setColor(platform::colorWithHexadecimalCode(t->valueForKey(QStringLiteral("fontColor")).toString()));
    m_picture->setPath(t->valueForKey(QStringLiteral("imagePath")).toString());
}

void WABKLabelsController::saveSettingsToObject(platform::ManagedObject *t)
{
    if (!t)
        return;
    t->setValueForKey(m_paper->currentText(), QStringLiteral("paperFormat"));
    t->setValueForKey(m_layouts->currentText(), QStringLiteral("layoutName"));
    t->setValueForKey(m_family->currentFont().family(), QStringLiteral("fontName"));
    t->setValueForKey(m_size->pointSize(), QStringLiteral("fontSize"));
    t->setValueForKey(platform::hexadecimalCode(m_color->color()), QStringLiteral("fontColor"));
    t->setValueForKey(m_picture->path().isEmpty() ? QVariant() : QVariant(m_picture->path()), QStringLiteral("imagePath"));
    t->setValueForKey(m_alignment->currentData().toInt(), QStringLiteral("textAlignment"));
    t->setValueForKey(m_text->toPlainText(), QStringLiteral("labelText"));
    t->setValueForKey(m_onePerPage->isChecked(), QStringLiteral("hasOnePersonPerPage"));
}
