#pragma once

// Recorded usage as a long run of the tracker leaves it, for the benchmarks:
// 400 changes a day between 30 applications, each session with its own copy
// of its application's icon.
#include "autotracking/AutoTrackingModel.h"
#include "autotracking/FrontmostApplication.h"
#include "platform/Calendar.h"
#include "platform/Clock.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

constexpr int applications = 30;
constexpr int switchesPerDay = 400;

class BenchProvider final : public FrontmostApplicationProvider {
public:
    int front = 0;
    QList<QByteArray> icons;

    std::optional<FrontmostApplication> frontmostApplication() override {
        return FrontmostApplication{QStringLiteral("Anwendung %1").arg(front),
                                    QStringLiteral("org.example.app%1").arg(front), quint64(front)};
    }
    std::optional<QByteArray> iconPng(const FrontmostApplication& app) override {
        return icons[int(app.handle) % icons.size()];
    }
};

// A 32 × 32 icon with a gradient, a shape and an edge, like a real one (about 1 KB).
inline QByteArray makeIcon(int index) {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 32, 32);
    gradient.setColorAt(0, QColor::fromHsv((index * 37) % 360, 200, 230));
    gradient.setColorAt(1, QColor::fromHsv((index * 37 + 60) % 360, 255, 120));
    painter.setBrush(gradient);
    painter.setPen(QPen(QColor(0, 0, 0, 90), 1));
    painter.drawRoundedRect(QRectF(2.5, 2.5, 27, 27), 6, 6);
    painter.setBrush(QColor(255, 255, 255, 200));
    painter.drawEllipse(QPointF(11 + index % 9, 14 + index % 5), 5.5, 7.5);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

inline QList<QByteArray> makeIcons() {
    QList<QByteArray> icons;
    for (int i = 0; i < applications; ++i) {
        icons.append(makeIcon(i));
    }
    return icons;
}

// One day from 8:00 with `sessions` changes between the applications at random.
inline DailyAppUsage makeDay(Date date, int sessions, QRandomGenerator& random,
                             const QList<QByteArray>& icons) {
    DailyAppUsage day;
    day.id = QUuid::createUuid();
    day.date = date;
    Date at = date.addingSeconds(8 * 3600);
    for (int s = 0; s < sessions; ++s) {
        const int app = int(random.bounded(applications));
        AppUsageSession session;
        session.id = QUuid::createUuid();
        session.appName = QStringLiteral("Anwendung %1").arg(app);
        session.bundleIdentifier = QStringLiteral("org.example.app%1").arg(app);
        session.startTime = at;
        at = at.addingSeconds(30 + random.bounded(240) + random.generateDouble());
        session.endTime = at;
        session.iconData = QByteArray(icons[app].constData(), icons[app].size());
        day.sessions.append(std::move(session));
    }
    return day;
}

// `days` recorded days ending yesterday, each session with its own copy of
// its application's icon (as a long run of the tracker leaves them).
inline QList<DailyAppUsage> makeHistory(int days, const QList<QByteArray>& icons) {
    QRandomGenerator random(42);
    QList<DailyAppUsage> history;
    const Date today = Calendar::startOfDay(Clock::now());
    for (int d = days; d > 0; --d) {
        history.append(makeDay(Calendar::addingDays(today, -d), switchesPerDay, random, icons));
    }
    return history;
}
