#pragma once

#include <QFileDialog>

class QLabel;
class QLineEdit;

// An open panel that also asks for a template's name: below the file list,
// a "Template name:" caption and a field, in a strip that follows the
// panel's width. The panel is Qt's own (not the desktop's), the only kind
// that takes such a strip.
class WABMergeOpenPanel : public QFileDialog
{
    Q_OBJECT

public:
    explicit WABMergeOpenPanel(QWidget *parent = nullptr);
    ~WABMergeOpenPanel() override;

    // Makes the strip (400 by 40) and sets it under the file list; a strip
    // made before is replaced.
    void createAccessoryView();
    // Takes the strip away again.
    void cleanAccessoryView();

    QWidget *accessoryView() const { return m_accessoryView; }
    QLabel *encodingTextField() const { return m_encodingTextField; }
    QLineEdit *templateNameTextField() const { return m_templateNameTextField; }

    // The text of the name field ("" without a strip).
    QString getTemplateName() const;

private:
    QWidget *m_accessoryView = nullptr;
    QLabel *m_encodingTextField = nullptr;
    QLineEdit *m_templateNameTextField = nullptr;
};
