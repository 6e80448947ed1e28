#pragma once

#include <QDialog>
#include <QImage>
#include <QPointer>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class WABProjectProcess;
class WABProjectProcessStepsModel;
class WABProjectStep;

// The process sheet: a process's name, domain and picture (written into the
// process as they change) and its steps (title, weight,
// description), added, removed and reordered by dragging. The caller keeps
// or drops the changes on OK or Cancel (the template pane writes the copy
// back, the project editor saves its private store); OK first cuts the
// weights down to 100.
class WABProjectProcessSheet : public QDialog
{
    Q_OBJECT
public:
    explicit WABProjectProcessSheet(QWidget *parent = nullptr);

    void setProcess(WABProjectProcess *process, const QString &title, const QString &subtitle = QString());
    WABProjectProcess *process() const;

    QTableView *stepsTableView() const { return m_table; }
    WABProjectProcessStepsModel *stepsModel() const { return m_model; }
    QLabel *totalField() const { return m_total; }
    QPushButton *removeButton() const { return m_remove; }
    QPlainTextEdit *descriptionView() const { return m_description; }
    QLineEdit *nameField() const { return m_name; }
    QLineEdit *domainField() const { return m_domain; }
    QLabel *pictureView() const { return m_picture; }

    // Where the picture comes from: an image file by default; tests answer.
    using PictureChooser = std::function<QImage(QWidget *parent)>;
    void setPictureChooser(PictureChooser chooser) { m_choosePicture = std::move(chooser); }
    // The side of the square a chosen picture is kept at.
    static constexpr int kPictureSide = 128;

    // The project editor's sheet offers to store the process as a template.
    void setOffersSaveAsTemplate(bool offers);
    bool saveAsTemplate() const;
    void setSaveAsTemplate(bool save);

public Q_SLOTS:
    void addStepButtonActivated();
    void removeStepButtonActivated();
    void choosePictureButtonActivated();
    void removePictureButtonActivated();
    void accept() override;

private:
    void updateTotal(int editedRow = -1, int typedPercent = 0);
    void selectionChanged();
    void storeDescription();
    void refreshPicture();

    WABProjectProcessStepsModel *m_model = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_domain = nullptr;
    QLabel *m_picture = nullptr;
    QPushButton *m_removePicture = nullptr;
    PictureChooser m_choosePicture;
    QTableView *m_table = nullptr;
    QLabel *m_total = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_remove = nullptr;
    QPlainTextEdit *m_description = nullptr;
    // The step the description view shows and edits, kept by the step
    // itself: a drag gives it another row before the typed text is stored.
    QPointer<WABProjectStep> m_describedStep;
    QCheckBox *m_saveAsTemplate = nullptr;
};
