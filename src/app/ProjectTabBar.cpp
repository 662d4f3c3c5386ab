#include "app/ProjectTabBar.h"

#include "ui/CustomStyles.h"
#include "ui/Icons.h"
#include "ui/Text.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionTab>
#include <algorithm>
#include <array>

using CustomStyles::SystemColor;

namespace {
constexpr int tabHeight = 26;
constexpr int sidePadding = 10;
constexpr int symbolSize = 14;
constexpr int iconGap = 5;
constexpr int segmentGap = 2;
constexpr int leadingMargin = 6;

// Empty room of a fixed width (the tab widget sizes corners by their hint).
class Spacing : public QWidget {
public:
    Spacing(int width, QWidget* parent)
        : QWidget(parent)
        , m_width(width) {}
    QSize sizeHint() const override { return {m_width, 1}; }

private:
    int m_width;
};
} // namespace

ProjectTabBar::ProjectTabBar(QWidget* parent)
    : QTabBar(parent) {
    setDrawBase(false);
    setExpanding(false);
    setElideMode(Qt::ElideRight);
    // The bar fits itself to its width instead.
    setUsesScrollButtons(false);
    setIconSize(QSize(symbolSize, symbolSize));
    setFont(CustomStyles::font(CustomStyles::TextStyle::subheadline, QFont::Medium));
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
}

QString ProjectTabBar::displayText(int index) const {
    return Text::oneLine(tabText(index).replace(QStringLiteral("&&"), QStringLiteral("&")));
}

int ProjectTabBar::naturalTabWidth(int index, Form form) const {
    const bool symbol = !tabIcon(index).isNull() && form != Form::textOnly;
    int width = sidePadding * 2 + segmentGap + 2 + (symbol ? symbolSize : 0);
    if (form != Form::symbolOnly) {
        width +=
            QFontMetrics(font()).horizontalAdvance(displayText(index)) + (symbol ? iconGap : 0);
    }
    return width;
}

int ProjectTabBar::minimumTabWidth(int index, Form form) const {
    if (index >= count() - 1 || form == Form::symbolOnly) {
        return naturalTabWidth(index, form); // "+" is never elided
    }
    // Enough for a few letters and the ellipsis.
    const bool symbol = !tabIcon(index).isNull() && form != Form::textOnly;
    const int width = sidePadding * 2 + segmentGap + (symbol ? symbolSize + iconGap : 0) +
                      QFontMetrics(font()).horizontalAdvance(QStringLiteral("Proj…"));
    return qMin(width, naturalTabWidth(index, form));
}

ProjectTabBar::Plan ProjectTabBar::plan(int width, int keep) const {
    const int n = count();
    // Every width once: the bar asks for them at each step below.
    QList<std::array<int, 3>> natural(n);
    QList<std::array<int, 3>> minimum(n);
    for (int i = 0; i < n; ++i) {
        for (const Form form : {Form::full, Form::textOnly, Form::symbolOnly}) {
            natural[i][int(form)] = naturalTabWidth(i, form);
            minimum[i][int(form)] = minimumTabWidth(i, form);
        }
    }
    Plan plan;
    plan.forms = QList<Form>(n, Form::full);
    plan.shown = QList<bool>(n, true);
    const auto widthOf = [&](const QList<std::array<int, 3>>& table, int i) {
        return table[i][int(plan.forms[i])];
    };
    const auto sum = [&](const QList<std::array<int, 3>>& table) {
        int total = 0;
        for (int i = 0; i < n; ++i) {
            total += plan.shown[i] ? widthOf(table, i) : 0;
        }
        return total;
    };
    // Make room step by step until the natural labels fit.
    if (sum(natural) > width) {
        for (int i = 0; i < n; ++i) {
            if (!isLeading(i) && i < n - 1 && !tabIcon(i).isNull()) {
                plan.forms[i] = Form::symbolOnly;
            }
        }
    }
    if (sum(natural) > width) {
        for (int i = 0; i < n; ++i) {
            if (isLeading(i)) {
                plan.forms[i] = Form::textOnly;
            }
        }
    }
    // Too many even when elided: the last ones not selected leave the bar.
    for (int i = n - m_trailing - 1; i >= 0 && sum(minimum) > width; --i) {
        if (i != keep && i != currentIndex()) {
            plan.shown[i] = false;
            plan.overflow = true;
        }
    }
    // Elide the longest labels first: the widest cap under which all fit.
    const auto capped = [&](int cap) {
        QList<int> result(n);
        for (int i = 0; i < n; ++i) {
            result[i] = qMax(widthOf(minimum, i), qMin(widthOf(natural, i), cap));
        }
        return result;
    };
    const auto total = [&](const QList<int>& widths) {
        int result = 0;
        for (int i = 0; i < n; ++i) {
            result += plan.shown[i] ? widths[i] : 0;
        }
        return result;
    };
    int low = 0;
    int high = width;
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        if (total(capped(middle)) <= width) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    plan.widths = capped(low);
    return plan;
}

bool ProjectTabBar::fit(int width, int keep) {
    Plan next = plan(width, keep);
    bool unchanged = next.widths == m_widths && next.forms == m_forms;
    for (int i = 0; unchanged && i < count(); ++i) {
        unchanged = isTabVisible(i) == next.shown[i];
    }
    if (unchanged) {
        return false; // the store's tick: nothing to lay out again
    }
    m_widths = std::move(next.widths);
    m_forms = std::move(next.forms);
    for (int i = 0; i < count(); ++i) {
        if (isTabVisible(i) != next.shown[i]) {
            setTabVisible(i, next.shown[i]);
        }
    }
    // Makes the bar lay its tabs out anew with the new widths.
    setElideMode(elideMode());
    updateGeometry();
    update();
    return true;
}

QSize ProjectTabBar::tabSizeHint(int index) const {
    const int width = index < m_widths.size() ? m_widths.at(index) : naturalTabWidth(index);
    return {width, tabHeight};
}

QSize ProjectTabBar::minimumTabSizeHint(int index) const {
    // The widths are already fitted; the bar must not shrink them further.
    return tabSizeHint(index);
}

void ProjectTabBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor control = CustomStyles::color(this, SystemColor::control);
    const QColor primary = CustomStyles::color(this, SystemColor::primary);
    const QColor secondary = CustomStyles::color(this, SystemColor::secondary);
    const QPoint pointer = mapFromGlobal(QCursor::pos());
    painter.setFont(font());
    const QFontMetrics metrics(font());
    for (int i = 0; i < count(); ++i) {
        if (!isTabVisible(i)) {
            continue;
        }
        const QRect area = tabRect(i).adjusted(0, 1, -segmentGap, -1);
        if (!area.intersects(rect())) {
            continue;
        }
        const bool selected = i == currentIndex();
        const bool hovered = underMouse() && area.contains(pointer);
        QColor fill = Qt::transparent;
        if (selected) {
            fill = CustomStyles::withOpacity(control, hovered ? 0.9 : 0.8);
        } else if (hovered) {
            fill = CustomStyles::withOpacity(control, 0.7);
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(area), 6, 6);
        if (selected) {
            painter.setPen(QPen(CustomStyles::withOpacity(secondary, 0.25), 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        }
        const QColor ink = selected || hovered ? primary : secondary;
        const Form form = tabForm(i);
        int x = form == Form::symbolOnly ? area.left() + (area.width() - symbolSize) / 2
                                         : area.left() + sidePadding;
        const QIcon icon = tabIcon(i);
        if (!icon.isNull() && form != Form::textOnly) {
            const QPixmap pixmap = icon.pixmap(QSize(symbolSize, symbolSize), devicePixelRatioF(),
                                               selected ? QIcon::Normal : QIcon::Disabled);
            painter.drawPixmap(x, area.top() + (area.height() - symbolSize) / 2, pixmap);
            x += symbolSize + iconGap;
        }
        if (form == Form::symbolOnly) {
            continue;
        }
        painter.setPen(ink);
        const QRect textArea(x, area.top(), area.right() - sidePadding - x + 1, area.height());
        painter.drawText(textArea, Qt::AlignVCenter | Qt::AlignLeft,
                         metrics.elidedText(displayText(i), Qt::ElideRight, textArea.width()));
    }
}

ProjectTabWidget::ProjectTabWidget(QWidget* parent)
    : QTabWidget(parent)
    , m_bar(new ProjectTabBar(this))
    , m_overflow(
          new SymbolButton(QStringLiteral("chevron.down"), 14, SystemColor::secondary, this)) {
    setTabBar(m_bar);
    // A little room before the first tab, as after the last.
    setCornerWidget(new Spacing(leadingMargin, this), Qt::TopLeftCorner);
    m_overflow->setFrameSize(24);
    m_overflow->setToolTipText(QStringLiteral("Weitere Projekte"));
    m_overflow->hide();
    connect(m_overflow, &QAbstractButton::clicked, this, &ProjectTabWidget::showOverflowMenu);
    // A tab chosen while off the bar (by the keyboard, say) comes onto it.
    connect(this, &QTabWidget::currentChanged, this, [this](int index) {
        if (index >= 0 && !isTabVisible(index)) {
            fitTabs(index);
        }
    });
}

void ProjectTabWidget::fitTabs(int keep) {
    // The room beside the corners, without the overflow button's share.
    int room = width();
    for (const Qt::Corner side : {Qt::TopLeftCorner, Qt::TopRightCorner}) {
        const QWidget* corner = cornerWidget(side);
        room -= corner && corner->isVisibleTo(this) ? corner->sizeHint().width() : 0;
    }
    const QWidget* holder = m_overflow->parentWidget();
    const int share = m_overflow->sizeHint().width() +
                      (holder && holder->layout() ? holder->layout()->spacing() : 0);
    if (m_overflow->isVisibleTo(this)) {
        room += share;
    }
    const bool overflow = m_bar->plan(room, keep).overflow;
    const bool toggled = overflow != m_overflow->isVisibleTo(this);
    m_overflow->setVisible(overflow);
    const bool changed = m_bar->fit(overflow ? room - share : room, keep);
    if (changed || toggled) {
        // Place the bar for its new width now rather than on a later turn.
        QEvent request(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(this, &request);
    }
}

void ProjectTabWidget::resizeEvent(QResizeEvent* event) {
    QTabWidget::resizeEvent(event);
    fitTabs();
}

void ProjectTabWidget::showOverflowMenu() {
    auto* menu = new QMenu(m_overflow);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (int i = 0; i < count() - m_bar->trailingTabs(); ++i) {
        // The tab text is already escaped for mnemonics.
        QAction* action = menu->addAction(tabText(i));
        action->setCheckable(true);
        action->setChecked(i == currentIndex());
        connect(action, &QAction::triggered, this, [this, i] {
            fitTabs(i);
            setCurrentIndex(i);
        });
    }
    menu->popup(m_overflow->mapToGlobal(QPoint(0, m_overflow->height())));
}
