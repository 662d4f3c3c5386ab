#pragma once

#include "autotracking/AutoTrackingModel.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

class QLabel;
class QScrollArea;

// One application's line in a day window: its icon, its name and its time
// that day; odd lines are striped.
class AppUsageDetailRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int rowHeight = 28;

    AppUsageDetailRow(const QString& appName, double duration,
                      const std::optional<QByteArray>& iconData, bool striped,
                      QWidget* parent = nullptr);

    QString appName() const { return m_appName; }
    double duration() const { return m_duration; }
    QString durationText() const { return m_durationText; }
    // False when there were no bytes or they were no image: the placeholder shows.
    bool hasIcon() const { return !m_icon.isNull(); }
    bool isStriped() const { return m_striped; }
    // At least 100 pixels, as wide as the day's longest duration text needs.
    int durationWidth() const { return m_durationWidth; }
    void setDurationWidth(int width);

    QSize sizeHint() const override { return {240, rowHeight}; }
    QSize minimumSizeHint() const override { return {0, rowHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_appName;
    double m_duration;
    QString m_durationText;
    QImage m_icon;
    bool m_striped;
    int m_durationWidth;
};

// The content of a day window: the day's total and one row per application,
// longest first. It keeps its own copy of the day as it was when the window
// opened and does not follow the tracker.
class DailyUsageDetailView : public QWidget {
    Q_OBJECT
public:
    explicit DailyUsageDetailView(DailyAppUsage dailyUsage, QWidget* parent = nullptr);

    struct Row {
        QString appName;
        double duration = 0;
        std::optional<QByteArray> iconData;
    };
    // Seconds per application name, largest first (equal ones in name order),
    // each with the icon of the day's first session of that exact name.
    static QList<Row> rowsOf(const DailyAppUsage& day);
    // "Gesamtzeit: " and the hours and minutes, or "--".
    static QString formattedTotal(double seconds);
    // Hours, minutes and seconds, all three always shown, or "--".
    static QString formattedDuration(double seconds);

    const DailyAppUsage& dailyUsage() const { return m_dailyUsage; }
    QLabel* totalLabel() const { return m_total; }
    QScrollArea* scrollArea() const { return m_scroll; }
    QList<AppUsageDetailRow*> rows() const { return m_rows; }

private:
    const DailyAppUsage m_dailyUsage;
    QLabel* m_total;
    QScrollArea* m_scroll;
    QList<AppUsageDetailRow*> m_rows;
};
