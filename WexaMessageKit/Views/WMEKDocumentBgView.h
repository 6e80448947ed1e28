#pragma once

#include <QWidget>

// The composition window's background: a grey header band over the address
// rows whose height follows what the window shows.
class WMEKDocumentBgView : public QWidget
{
    Q_OBJECT
public:
    explicit WMEKDocumentBgView(QWidget *parent = nullptr);

    void setMassMailing(bool massMailing) { m_massMailing = massMailing; }
    bool isMassMailing() const { return m_massMailing; }
    void setHasTemplate(bool hasTemplate) { m_hasTemplate = hasTemplate; }
    bool hasTemplate() const { return m_hasTemplate; }

    // 64 with a template, else 81 in a mass mailing, else 143.
    static int headerBandHeight(bool hasTemplate, bool massMailing);
    // What recipient fields grown to several lines add to the band.
    void setExtraBandHeight(int extra) { m_extraBandHeight = extra; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_massMailing = false;
    bool m_hasTemplate = false;
    int m_extraBandHeight = 0;
};
