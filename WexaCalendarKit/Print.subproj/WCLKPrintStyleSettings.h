#pragma once

#include <QObject>
#include <QVariantMap>

#include <memory>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLineEdit;
class QWidget;

// The settings the month, week and day styles share: the page font, the
// categories legend, the small calendars, page numbers and the user's title.
// It owns the settings view until a window takes it; a style adds its own
// rows to form().
class WCLKPrintStyleSettings : public QObject
{
    Q_OBJECT

public:
    explicit WCLKPrintStyleSettings(const QString &viewName, QObject *parent = nullptr);
    ~WCLKPrintStyleSettings() override;

    QWidget *view() const;
    QFormLayout *form() const;
    QComboBox *fontPopupButton() const;
    QCheckBox *showCategoriesButton() const;
    QCheckBox *showCalendarsButton() const;
    QCheckBox *showPageNumberButton() const;
    QCheckBox *showTitleButton() const;
    QLineEdit *titleTextField() const;

    bool showCategories() const;
    bool showCalendars() const;
    bool displayPageNumber() const;
    // 6 points for the small font, else 8.
    int pageFontSize() const;
    // The typed title when the title box is on, else empty.
    QString userTitle() const;
    // Connects a further box of the style to settingsChanged; with an
    // attribute name the box is kept in templates under it.
    void addOption(QCheckBox *box, const QString &attribute = {});

    // Template attributes: "displayTitle", "displayCategories",
    // "displayCalendars", "displayPageNumber", "labelText" and those of the
    // added options. The font is not kept. A missing value counts as off.
    void saveSettings(QVariantMap &object) const;
    void reloadWidgets(const QVariantMap &object);

    // Only a box that is fully on counts; the mixed state is off.
    static bool isOn(const QCheckBox *box);

Q_SIGNALS:
    void settingsChanged();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
