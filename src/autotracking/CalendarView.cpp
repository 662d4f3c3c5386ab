#include "autotracking/CalendarView.h"

#include "autotracking/AutoTrackingModel.h"
#include "autotracking/DailyUsageDetailView.h"
#include "autotracking/DetailWindowManager.h"
#include "platform/Calendar.h"
#include "platform/Clock.h"
#include "platform/Formatting.h"
#include "platform/ReusableFormatters.h"
#include "ui/CustomStyles.h"
#include "ui/Icons.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QScreen>
#include <QTimeZone>
#include <QVBoxLayout>
#include <cmath>

using CustomStyles::SystemColor;
using CustomStyles::TextStyle;

namespace {

constexpr int inset = 12;
constexpr int gridSpacing = 2;

QDate localDay(Date date) {
    return date.toDateTime().date();
}

std::optional<Date> startOf(QDate day) {
    const QDateTime start = day.startOfDay();
    return start.isValid() ? std::optional<Date>(Date::fromDateTime(start)) : std::nullopt;
}

// Weekdays numbered 1 (Sunday) to 7 (Saturday), from Qt's 1 (Monday) to 7 (Sunday).
int weekdayNumber(int qtDayOfWeek) {
    return qtDayOfWeek % 7 + 1;
}

// The text a date gives as its description: UTC, to the second.
QString dateDescription(Date date) {
    const QDateTime utc = QDateTime::fromMSecsSinceEpoch(
        qint64(std::floor(date.unixSeconds() * 1000.0)), QTimeZone::utc());
    return utc.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" +0000");
}

} // namespace

CalendarDayCell::CalendarDayCell(QWidget* parent)
    : QAbstractButton(parent) {
    setFixedHeight(cellHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    QFont font = CustomStyles::font(TextStyle::body);
    font.setPixelSize(12);
    setFont(font);
}

void CalendarDayCell::setDay(std::optional<Date> date, const QString& dayText,
                             const QString& longText, bool inShownMonth, bool hasRecord,
                             bool selected) {
    const bool changed = m_date != date || m_inShownMonth != inShownMonth ||
                         m_hasRecord != hasRecord || m_selected != selected || text() != dayText;
    m_date = date;
    m_inShownMonth = inShownMonth;
    m_hasRecord = hasRecord;
    m_selected = selected;
    setText(dayText);
    setAccessibleName(longText);
    setEnabled(date.has_value());
    if (changed) {
        update();
    }
}

void CalendarDayCell::paintEvent(QPaintEvent*) {
    if (!m_date) {
        return; // a clear cell
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect());
    const QColor accent = CustomStyles::color(this, SystemColor::accent);
    if (m_selected) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(CustomStyles::withOpacity(accent, 0.2));
        painter.drawRoundedRect(area, 4, 4);
    }
    if (isDown()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(
            CustomStyles::withOpacity(CustomStyles::color(this, SystemColor::primary), 0.08));
        painter.drawRoundedRect(area, 4, 4);
    }
    // Number and dot as one centred stack.
    const QFontMetrics metrics(font());
    constexpr int dot = 6;
    constexpr int spacing = 3;
    const int stackHeight = metrics.height() + spacing + dot;
    const int top = (height() - stackHeight) / 2;
    painter.setFont(font());
    painter.setPen(
        CustomStyles::color(this, m_inShownMonth ? SystemColor::primary : SystemColor::secondary));
    painter.drawText(QRect(0, top, width(), metrics.height()), Qt::AlignCenter, text());
    if (m_hasRecord) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(accent);
        painter.drawEllipse(
            QRectF((width() - dot) / 2.0, top + metrics.height() + spacing, dot, dot));
    }
}

CalendarView::CalendarView(AutoTrackingManager& autoTrackingManager, QWidget* parent)
    : QWidget(parent)
    , m_autoTrackingManager(autoTrackingManager)
    , m_currentMonth(Clock::now())
    , m_firstWeekday(userFirstWeekday())
    , m_dateFormatter(std::make_unique<Formatting::PatternFormatter>(QStringLiteral("MMMM yyyy")))
    , m_dayFormatter(std::make_unique<Formatting::PatternFormatter>(QStringLiteral("d")))
    , m_weekdayFormatter(std::make_unique<Formatting::PatternFormatter>(QStringLiteral("EEE")))
    , m_longFormatter(std::make_unique<Formatting::PatternFormatter>(QStringLiteral("d. MMMM y")))
    , m_title(new QLabel(this))
    , m_previous(new SymbolButton(QStringLiteral("chevron.left"), 14, SystemColor::primary, this))
    , m_next(new SymbolButton(QStringLiteral("chevron.right"), 14, SystemColor::primary, this)) {
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(inset, inset, inset, inset);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 8);
    m_previous->setToolTipText(QStringLiteral("Vorheriger Monat"));
    m_next->setToolTipText(QStringLiteral("Nächster Monat"));
    CustomStyles::setTextStyle(m_title, TextStyle::headline);
    m_title->setAlignment(Qt::AlignCenter);
    header->addStretch();
    header->addWidget(m_previous);
    header->addWidget(m_title);
    header->addWidget(m_next);
    header->addStretch();
    stack->addLayout(header);
    connect(m_previous, &QAbstractButton::clicked, this, &CalendarView::showPreviousMonth);
    connect(m_next, &QAbstractButton::clicked, this, &CalendarView::showNextMonth);

    auto* heads = new QHBoxLayout;
    heads->setSpacing(0);
    for (int k = 0; k < columns; ++k) {
        auto* head = new QLabel(this);
        CustomStyles::setTextStyle(head, TextStyle::caption);
        CustomStyles::setTextColor(head, SystemColor::secondary);
        head->setAlignment(Qt::AlignCenter);
        head->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        heads->addWidget(head, 1);
        m_heads.append(head);
    }
    stack->addLayout(heads);

    auto* grid = new QGridLayout;
    grid->setSpacing(gridSpacing);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            auto* cell = new CalendarDayCell(this);
            grid->addWidget(cell, row, column);
            connect(cell, &QAbstractButton::clicked, this, [this, cell] {
                if (cell->date()) {
                    selectDate(*cell->date());
                }
            });
            m_cells.append(cell);
        }
    }
    for (int column = 0; column < columns; ++column) {
        grid->setColumnStretch(column, 1);
    }
    stack->addLayout(grid);
    stack->addStretch();

    connect(&m_autoTrackingManager, &AutoTrackingManager::changed, this,
            &CalendarView::onManagerChanged);
    updateHeads();
    updateGrid();
}

CalendarView::~CalendarView() = default;

int CalendarView::userFirstWeekday() {
    return weekdayNumber(QLocale::system().firstDayOfWeek());
}

void CalendarView::setFirstWeekday(int weekday) {
    m_firstWeekday = weekday;
    updateHeads();
    updateGrid();
}

void CalendarView::setCurrentMonth(Date month) {
    m_currentMonth = month;
    updateGrid();
}

void CalendarView::showPreviousMonth() {
    const Date month = Calendar::addingMonths(m_currentMonth, -1);
    if (month.toDateTime().isValid()) {
        setCurrentMonth(month);
    }
}

void CalendarView::showNextMonth() {
    const Date month = Calendar::addingMonths(m_currentMonth, 1);
    if (month.toDateTime().isValid()) {
        setCurrentMonth(month);
    }
}

std::optional<Date> CalendarView::getDate(int row, int column) const {
    const QDate shown = localDay(m_currentMonth);
    const QDate first(shown.year(), shown.month(), 1);
    if (!first.isValid()) {
        return std::nullopt;
    }
    const int offset = (weekdayNumber(first.dayOfWeek()) - m_firstWeekday + 7) % 7;
    const int n = row * columns + column - offset + 1;
    const int daysInMonth = first.daysInMonth();
    QDate day;
    if (n > daysInMonth) {
        day = first.addMonths(1).addDays(n - daysInMonth - 1);
    } else {
        day = first.addDays(n - 1); // before the 1st: the month before
    }
    return day.isValid() ? startOf(day) : std::nullopt;
}

void CalendarView::collectRecordedDays() const {
    m_recordedDays.clear();
    for (const DailyAppUsage& record : m_autoTrackingManager.dailyUsageData()) {
        m_recordedDays.insert(localDay(record.date).toJulianDay());
    }
    m_dirty = false;
}

bool CalendarView::hasDataForDate(Date date) const {
    if (m_dirty) {
        collectRecordedDays();
    }
    return m_recordedDays.contains(localDay(date).toJulianDay());
}

void CalendarView::selectDate(Date date) {
    m_selectedDate = date;
    updateGrid();
    for (const DailyAppUsage& record : m_autoTrackingManager.dailyUsageData()) {
        if (Calendar::isSameDay(record.date, date)) {
            openDayWindow(record);
            return;
        }
    }
}

void CalendarView::openDayWindow(const DailyAppUsage& record) {
    // Independent of the popover: it stays when the popover hides, and closing
    // it never ends the application.
    auto* window = new QWidget(nullptr, Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setAttribute(Qt::WA_QuitOnClose, false);
    window->setWindowTitle(QStringLiteral("App-Nutzung: ") +
                           Formatting::dateInStyle(record.date, Formatting::Style::Long));
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new DailyUsageDetailView(record, window));
    window->resize(500, 600);
    window->setMinimumSize(400, 300);
    if (const QScreen* where = screen()) {
        QRect frame(QPoint(), window->size());
        frame.moveCenter(where->availableGeometry().center());
        window->move(frame.topLeft());
    }
    auto* delegate = new DetailWindowDelegate(window);
    window->show();
    window->raise();
    window->activateWindow();
    DetailWindowManager::shared().registerWindow(window, delegate, dateDescription(record.date));
}

void CalendarView::onManagerChanged() {
    m_dirty = true;
    if (isVisible()) {
        updateGrid();
    }
}

void CalendarView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_dirty) {
        updateGrid();
    }
}

void CalendarView::updateHeads() {
    const QDate sunday(2001, 1, 7);
    for (int k = 0; k < columns; ++k) {
        const int weekday = (k + m_firstWeekday - 1) % 7 + 1;
        const auto date = startOf(sunday.addDays(weekday - 1));
        m_heads[k]->setText(date ? m_weekdayFormatter->format(date->addingSeconds(12 * 3600))
                                 : QString());
    }
}

void CalendarView::updateGrid() {
    if (m_dirty) {
        collectRecordedDays();
    }
    m_title->setText(m_dateFormatter->format(m_currentMonth));
    const QDate shown = localDay(m_currentMonth);
    const std::optional<QDate> selected =
        m_selectedDate ? std::optional<QDate>(localDay(*m_selectedDate)) : std::nullopt;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            CalendarDayCell* dayCell = cell(row, column);
            const std::optional<Date> date = getDate(row, column);
            if (!date) {
                dayCell->setDay(std::nullopt, QString(), QString(), false, false, false);
                continue;
            }
            const QDate day = localDay(*date);
            dayCell->setDay(date, m_dayFormatter->format(*date), m_longFormatter->format(*date),
                            day.year() == shown.year() && day.month() == shown.month(),
                            m_recordedDays.contains(day.toJulianDay()), selected == day);
        }
    }
}
