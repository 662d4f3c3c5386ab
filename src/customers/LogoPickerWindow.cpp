#include "customers/LogoPickerWindow.h"

#include "customers/LogoPickerView.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

QWidget* LogoPickerWindow::open(UserProfile::LogoDelivery deliver) {
    auto* window =
        new QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                 Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint |
                                 Qt::WindowStaysOnTopHint);
    window->setWindowTitle(QStringLiteral("Logo auswählen"));
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* picker = new LogoPickerView(std::move(deliver), window);
    layout->addWidget(picker);
    QObject::connect(picker, &LogoPickerView::dismissRequested, window, &QWidget::close);
    window->resize(600, 500);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), window->size());
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
    window->show();
    window->activateWindow();
    return window;
}

void LogoPickerWindow::install() {
    UserProfile::setLogoPickerOpener(
        [](UserProfile::LogoDelivery deliver) -> QObject* { return open(std::move(deliver)); });
}
