#pragma once

#include "WABKContactPrintPages.h"
#include "WABKPrintStyleController.h"

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QSpinBox;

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
    bool selectLayout(const QString &paperFormat, const QString &layoutName);
    void setLabelText(const QString &text);
    void setAPersonPerPage(bool on);

    QComboBox *paperFormatPopUpButton() const { return m_paper; }
    QComboBox *layoutNamePopUpButton() const { return m_layouts; }
    QPlainTextEdit *labelTextView() const { return m_text; }

    void reloadWidgetsFromObject(platform::ManagedObject *templateObject) override;
    void saveSettingsToObject(platform::ManagedObject *templateObject) override;

private:
    void paperFormatChanged();
    void layoutChanged();

    QList<QPair<QString, QList<WABKPrintGeometry::LabelLayout>>> m_catalogue;
    WABKPrintGeometry::LabelLayout m_layout;
    QComboBox *m_paper = nullptr, *m_layouts = nullptr, *m_alignment = nullptr;
    QSpinBox *m_size = nullptr;
    QPlainTextEdit *m_text = nullptr;
    QCheckBox *m_onePerPage = nullptr;
};
