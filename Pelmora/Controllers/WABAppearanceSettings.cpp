#include "WABAppearanceSettings.h"

#include "WABListAppearance.h"

#include "platform/foundation/HexColor.h"
#include "platform/foundation/UserDefaults.h"

namespace WABAppearanceSettings {

namespace {
const char *const fontSizeKeys[] = {"ContactFontSizeIndex", "TaskFontSizeIndex", "EventFontSizeIndex",
                                    "ComFontSizeIndex", "3.2_ProjectFontSizeIndex"};
const char *const detailSizeKeys[] = {"3.6_ContactDetailSizeIndex", "3.6_TaskDetailSizeIndex",
                                      "3.6_EventDetailSizeIndex", "3.6_ComDetailSizeIndex",
                                      "3.6_ProjectDetailSizeIndex"};
const char *const alternateStateKeys[] = {"ContactAlternateRowButtonState", "TaskAlternateRowButtonState",
                                          "EventAlternateRowButtonState", "ComAlternateRowButtonState"};
const char *const alternateColorKeys[] = {"ContactAlternateRowColor", "TaskAlternateRowColor",
                                          "EventAlternateRowColor", "ComAlternateRowColor"};
const char *const backgroundKeys[] = {"3.8_ContactDetailsViewBackgroundColor", "3.8_TaskDetailsViewBackgroundColor",
                                      "3.8_EventDetailsViewBackgroundColor", "3.8_ComDetailsViewBackgroundColor",
                                      "3.8_ProjectDetailsViewBackgroundColor"};

QString key(const char *const *keys, int count, int kind)
{
    return kind >= 0 && kind < count ? QLatin1String(keys[kind]) : QString();
}

// A stored index within 0...2, else 0 (also when absent).
int boundedIndex(const platform::UserDefaults &defaults, const QString &key)
{
    if (!defaults.objectForKey(key).isValid())
        return 0;
    const qint64 value = defaults.integerForKey(key);
    return value >= 0 && value <= 2 ? int(value) : 0;
}

QColor hexOr(const platform::UserDefaults &defaults, const QString &key, const QColor &fallback)
{
    const QString stored = defaults.stringForKey(key);
    return stored.isEmpty() ? fallback : platform::colorWithHexadecimalCode(stored);
}
} // namespace

QString fontSizeKey(int kind) { return key(fontSizeKeys, 5, kind); }
QString detailSizeKey(int kind) { return key(detailSizeKeys, 5, kind); }
QString alternateRowStateKey(int kind) { return key(alternateStateKeys, 4, kind); }
QString alternateRowColorKey(int kind) { return key(alternateColorKeys, 4, kind); }
QString detailsBackgroundKey(int kind) { return key(backgroundKeys, 5, kind); }

QColor alternateRowBlue()
{
    return WABListAlternateRowBlue();
}

QColor defaultTodayColor()
{
    return platform::colorWithHexadecimalCode(u"#E9EFF7");
}

int checkBoxItemForStored(qint64 stored)
{
    if (stored == 2)
        return 0;
    if (stored == 0)
        return 2;
    return 1;
}

int storedForCheckBoxItem(int item)
{
    switch (item) {
    case 0:
        return 2;
    case 2:
        return 0;
    default:
        return 1;
    }
}

QVariantList encodeRowColor(const QColor &color)
{
    const QColor rgb = color.toRgb();
    QVariantList components;
    for (float value : {rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF()})
        components.append(QString::asprintf("%f", double(value)));
    return components;
}

QColor decodeRowColor(const QVariant &stored, const QColor &fallback)
{
    return WABListDecodeRowColor(stored, fallback);
}

int detailsViewWidth(qint64 index)
{
    return index >= 0 && index <= 2 ? int(280 + 50 * index) : 280;
}

WABAppearance load(const platform::UserDefaults &defaults)
{
    WABAppearance a;
    const QString modeKey = QStringLiteral("3.6_ContactCoverFlowMode");
    if (defaults.objectForKey(modeKey).isValid()) {
        const qint64 mode = defaults.integerForKey(modeKey);
        a.coverFlowMode = mode == 0 || mode == 1 ? int(mode) : 0;
    }
    a.coverFlowBig = defaults.boolForKey(QStringLiteral("3.6_CoverFlowBigSizeEnabled"));
    for (int kind = 0; kind < 5; ++kind) {
        a.detailSize[size_t(kind)] = boundedIndex(defaults, detailSizeKey(kind));
        a.fontSize[size_t(kind)] = int(defaults.integerForKey(fontSizeKey(kind)));
        a.detailsBackground[size_t(kind)] = hexOr(defaults, detailsBackgroundKey(kind), Qt::white);
    }
    a.projectResourcesFontSize = int(defaults.integerForKey(QStringLiteral("3.2_ProjectResourcesFontSizeIndex")));
    a.coverFlowHideDetails = defaults.boolForKey(QStringLiteral("3.6_ContactCoverFlowHideDetailView"));
    for (int kind = 0; kind < 4; ++kind) {
        a.alternateRows[size_t(kind)] = defaults.integerForKey(alternateRowStateKey(kind)) != 0;
        a.alternateColor[size_t(kind)]
            = decodeRowColor(defaults.objectForKey(alternateRowColorKey(kind)), alternateRowBlue());
    }
    a.checkBoxItem = checkBoxItemForStored(defaults.integerForKey(QStringLiteral("TaskCheckBoxButtonMode")));
    a.todayColor = hexOr(defaults, QStringLiteral("3.8_EventTodayBackgroundColor"), defaultTodayColor());
    return a;
}

WABAppearance factory()
{
    WABAppearance a;
    a.projectResourcesFontSize = 1;
    a.coverFlowMode = 1;
    a.coverFlowBig = true;
    a.coverFlowHideDetails = false;
    a.alternateRows.fill(true);
    a.alternateColor.fill(alternateRowBlue());
    a.detailsBackground.fill(QColor(Qt::white));
    a.todayColor = defaultTodayColor();
    a.checkBoxItem = 0;
    return a;
}

std::array<bool, 5> store(const WABAppearance &a, platform::UserDefaults &defaults)
{
    std::array<bool, 5> widthChanged{};
    for (int kind = 0; kind < 5; ++kind) {
        defaults.setInteger(a.fontSize[size_t(kind)], fontSizeKey(kind));
        const QString widthKey = detailSizeKey(kind);
        if (defaults.integerForKey(widthKey) != a.detailSize[size_t(kind)]) {
            widthChanged[size_t(kind)] = true;
            defaults.setInteger(a.detailSize[size_t(kind)], widthKey);
        }
        defaults.setObject(platform::hexadecimalCode(a.detailsBackground[size_t(kind)]), detailsBackgroundKey(kind));
    }
    defaults.setBool(a.coverFlowBig, QStringLiteral("3.6_CoverFlowBigSizeEnabled"));
    defaults.setInteger(a.coverFlowMode, QStringLiteral("3.6_ContactCoverFlowMode"));
    defaults.setBool(a.coverFlowHideDetails, QStringLiteral("3.6_ContactCoverFlowHideDetailView"));
    defaults.setInteger(a.projectResourcesFontSize, QStringLiteral("3.2_ProjectResourcesFontSizeIndex"));
    for (int kind = 0; kind < 4; ++kind) {
        defaults.setInteger(a.alternateRows[size_t(kind)] ? 1 : 0, alternateRowStateKey(kind));
        defaults.setObject(encodeRowColor(a.alternateColor[size_t(kind)]), alternateRowColorKey(kind));
    }
    defaults.setObject(platform::hexadecimalCode(a.todayColor), QStringLiteral("3.8_EventTodayBackgroundColor"));
    return widthChanged;
}

void storeLabelFactoryValues(platform::UserDefaults &defaults)
{
    defaults.setBool(false, QStringLiteral("WABLabelControllerColorText"));
    defaults.setBool(true, QStringLiteral("WABLabelControllerColorTextInCalendarView"));
    defaults.setBool(true, QStringLiteral("WABLabelControllerColorEventBackgroundInMonthCalendarView"));
    defaults.setBool(true, QStringLiteral("WABLabelControllerColorBackground"));
    defaults.setDouble(0.7, QStringLiteral("WABLabelControllerColorBrightness"));
    defaults.setBool(true, QStringLiteral("WABLabelControllerColorIcon"));
}

} // namespace WABAppearanceSettings
