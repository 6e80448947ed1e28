#pragma once

#include "WABKContactPrintPages.h"
#include "WABKPrintStyleController.h"

class QCheckBox;
class QComboBox;
class QFontComboBox;
class WABKColorWell;
class WABKPictureChooser;
class QPlainTextEdit;
class WABKFontSizeComboBox;

// The "Labels" style: a sheet of the label catalogue, the label text with
// merge keys, its font and alignment, and one contact per sheet.
class WABKLabelsController : public WABKPrintStyleController
{
    Q_OBJECT
public:
    WABKLabelsController();

    WABKContactPrintPages::LabelSettings settings() const;
    // The chosen layout in the catalogue's form ("ABLeftMargin", ...).
    QVariantMap metricsDictionary() const;
    const WABKPrintGeometry::LabelLayout &layout() const { return m_layout; }
    // Chooses the sheet and its layout by name; a sheet not in the catalogue
    // keeps the current one, a layout not on the sheet is shown by its name
    // and prints as the first. False unless both were found.
    bool selectLayout(const QString &paperFormat, const QString &layoutName);
    void setLabelText(const QString &text);
    void setAPersonPerPage(bool on);
    // The label font's family (the font pop-up) and colour (the colour well).
    void setLabelsFontFamily(const QString &family);
    void setLabelsFontColor(const QColor &color);
    // The picture drawn on every label; an empty path removes it.
    bool setLabelsImagePath(const QString &path);

    QComboBox *paperFormatPopUpButton() const { return m_paper; }
    QComboBox *layoutNamePopUpButton() const { return m_layouts; }
    QPlainTextEdit *labelTextView() const { return m_text; }
    QFontComboBox *labelsFontNamePopUpButton() const { return m_family; }
    WABKColorWell *labelsFontColorWell() const { return m_color; }
    WABKPictureChooser *labelsImageChooser() const { return m_picture; }

    void reloadWidgetsFromObject(platform::ManagedObject *templateObject) override;
    void saveSettingsToObject(platform::ManagedObject *templateObject) override;

private:
    void paperFormatChanged();
    void layoutChanged();

    QList<QPair<QString, QList<WABKPrintGeometry::LabelLayout>>> m_catalogue;
    WABKPrintGeometry::LabelLayout m_layout;
    QComboBox *m_paper = nullptr, *m_layouts = nullptr, *m_alignment = nullptr;
    WABKFontSizeComboBox *m_size = nullptr;
    QPlainTextEdit *m_text = nullptr;
    QCheckBox *m_onePerPage = nullptr;
    QFontComboBox *m_family = nullptr;
    WABKColorWell *m_color = nullptr;
    WABKPictureChooser *m_picture = nullptr;
};
