#include "TestHome.h"

#include "ui/CustomStyles.h"
#include "ui/FileDialog.h"
#include "ui/Icons.h"
#include "ui/MessageBox.h"
#include "ui/Sheet.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

class UiTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everySymbolRendersInItsTint();
    void unknownSymbolIsTransparent();
    void boldOutlineDrawsMoreInk();
    void systemColorsComeFromTheirRoles();
    void darkAndLightPalettesDiffer();
    void textStylesAreOneTable();
    void presetAnswerSkipsTheAlert_data();
    void presetAnswerSkipsTheAlert();
    void alertIsWindowModalWithCancelAndDestructiveRoles();
    void alertCallbackDiesWithItsParent();
    void sheetsAndAlertsSitOverTheirWindowWithoutTitleBar_data();
    void sheetsAndAlertsSitOverTheirWindowWithoutTitleBar();
    void tallSheetLeavesThePanelFree_data();
    void tallSheetLeavesThePanelFree();
    void presetFileNameAnswersThePanel();
};

namespace {

// Share of pixels that carry ink, and whether all ink is of `tint`.
struct Ink {
    int inked = 0;
    bool onlyTint = true;
};

Ink inkOf(const QPixmap& pixmap, const QColor& tint) {
    Ink ink;
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 200) {
                ++ink.inked;
                if (qAbs(c.red() - tint.red()) > 8 || qAbs(c.green() - tint.green()) > 8 ||
                    qAbs(c.blue() - tint.blue()) > 8) {
                    ink.onlyTint = false;
                }
            }
        }
    }
    return ink;
}

} // namespace

void UiTest::everySymbolRendersInItsTint() {
    const QColor tint(0xff, 0x3b, 0x30);
    const QStringList required = {"timer",
                                  "chart.bar.xaxis",
                                  "person.fill",
                                  "gearshape.fill",
                                  "clock.circle.fill",
                                  "chart.bar.fill",
                                  "plus.circle.fill",
                                  "trash",
                                  "xmark.circle.fill",
                                  "play.fill",
                                  "pause.fill",
                                  "stop.fill",
                                  "clock",
                                  "clock.fill",
                                  "eurosign",
                                  "arrow.down.doc",
                                  "doc.text",
                                  "person.crop.circle",
                                  "archivebox",
                                  "chevron.right.circle.fill",
                                  "paintbrush",
                                  "chevron.down"};
    for (const QString& symbol : required) {
        QVERIFY2(!Icons::fileFor(symbol).isEmpty(), qPrintable(symbol));
        const QPixmap pixmap = Icons::pixmap(symbol, tint, 32);
        QCOMPARE(pixmap.size(), QSize(32, 32));
        const Ink ink = inkOf(pixmap, tint);
        QVERIFY2(ink.inked > 20, qPrintable(symbol));
        QVERIFY2(ink.onlyTint, qPrintable(symbol));
    }
    // High-density screens get more device pixels, not a bigger symbol.
    const QPixmap sharp = Icons::pixmap("timer", tint, 16, 2.0);
    QCOMPARE(sharp.size(), QSize(32, 32));
    QCOMPARE(sharp.deviceIndependentSize(), QSizeF(16, 16));
}

void UiTest::unknownSymbolIsTransparent() {
    QVERIFY(Icons::fileFor("no.such.symbol").isEmpty());
    const QPixmap pixmap = Icons::pixmap("no.such.symbol", Qt::black, 24);
    QCOMPARE(pixmap.size(), QSize(24, 24));
    QCOMPARE(inkOf(pixmap, Qt::black).inked, 0);
}

void UiTest::boldOutlineDrawsMoreInk() {
    const int regular = inkOf(Icons::pixmap("timer", Qt::black, 48), Qt::black).inked;
    const int bold = inkOf(Icons::pixmap("timer", Qt::black, 48, 1.0, true), Qt::black).inked;
    QVERIFY(bold > regular);
}

void UiTest::systemColorsComeFromTheirRoles() {
    using CustomStyles::SystemColor;
    QPalette palette;
    palette.setColor(QPalette::Button, QColor(1, 2, 3));
    palette.setColor(QPalette::Base, QColor(4, 5, 6));
    palette.setColor(QPalette::Window, QColor(7, 8, 9));
    palette.setColor(QPalette::Highlight, QColor(10, 11, 12));
    QCOMPARE(CustomStyles::color(palette, SystemColor::control), QColor(1, 2, 3));
    QCOMPARE(CustomStyles::color(palette, SystemColor::textBackground), QColor(4, 5, 6));
    QCOMPARE(CustomStyles::color(palette, SystemColor::windowBackground), QColor(7, 8, 9));
    QCOMPARE(CustomStyles::color(palette, SystemColor::accent), QColor(10, 11, 12));
    // A widget with its own text colour role follows a later scheme change.
    QLabel label;
    CustomStyles::setTextColor(&label, SystemColor::secondary);
    CustomStyles::applyScheme(&label, true);
    QCOMPARE(label.palette().color(label.foregroundRole()),
             CustomStyles::color(CustomStyles::palette(true), SystemColor::secondary));
}

void UiTest::darkAndLightPalettesDiffer() {
    const QPalette light = CustomStyles::palette(false);
    const QPalette dark = CustomStyles::palette(true);
    QVERIFY(!CustomStyles::isDark(light));
    QVERIFY(CustomStyles::isDark(dark));
    QVERIFY(light.color(QPalette::WindowText).lightness() < 80);
    QVERIFY(dark.color(QPalette::WindowText).lightness() > 180);
    QVERIFY(CustomStyles::color(dark, CustomStyles::SystemColor::red).red() > 200);
}

void UiTest::textStylesAreOneTable() {
    using CustomStyles::TextStyle;
    const QFont headline = CustomStyles::font(TextStyle::headline);
    QCOMPARE(headline.weight(), QFont::Bold);
    QVERIFY(CustomStyles::font(TextStyle::title).pixelSize() > headline.pixelSize());
    QVERIFY(CustomStyles::font(TextStyle::caption2).pixelSize() <=
            CustomStyles::font(TextStyle::caption).pixelSize());
    QCOMPARE(CustomStyles::font(TextStyle::headline, QFont::Normal).weight(), QFont::Normal);
}

void UiTest::presetAnswerSkipsTheAlert_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("Löschen") << int(MessageBox::Answer::destructive) << true;
    QTest::newRow("Abbrechen") << int(MessageBox::Answer::cancel) << false;
}

void UiTest::presetAnswerSkipsTheAlert() {
    QFETCH(int, answer);
    QFETCH(bool, confirmed);
    QWidget parent;
    bool ran = false;
    MessageBox::setNextAnswer(MessageBox::Answer(answer));
    QMessageBox* box =
        MessageBox::confirmDestructive(&parent, "Titel?", "Text.", [&] { ran = true; });
    QVERIFY(box == nullptr);
    QCOMPARE(ran, confirmed);
    QCOMPARE(MessageBox::lastTitle(), QString("Titel?"));
    // The answer is used once: the next alert shows again.
    box = MessageBox::confirmDestructive(&parent, "Noch einmal?", "Text.", [] {});
    QVERIFY(box != nullptr);
    box->close();
}

void UiTest::alertIsWindowModalWithCancelAndDestructiveRoles() {
    QWidget parent;
    parent.resize(370, 650);
    parent.show();
    int runs = 0;
    QMessageBox* box = MessageBox::confirmDestructive(&parent, "Projekt löschen?", "Weg ist weg.",
                                                      [&] { ++runs; });
    QVERIFY(box);
    QVERIFY(box->isVisible());
    QCOMPARE(box->windowModality(), Qt::WindowModal);
    QCOMPARE(box->buttons().size(), 2);
    QPushButton* cancel = nullptr;
    QPushButton* destroy = nullptr;
    for (QAbstractButton* button : box->buttons()) {
        if (box->buttonRole(button) == QMessageBox::RejectRole) {
            cancel = qobject_cast<QPushButton*>(button);
        } else if (box->buttonRole(button) == QMessageBox::DestructiveRole) {
            destroy = qobject_cast<QPushButton*>(button);
        }
    }
    QVERIFY(cancel && destroy);
    QCOMPARE(cancel->text(), QString("Abbrechen"));
    QCOMPARE(destroy->text(), QString("Löschen"));
    // Return must not delete by accident.
    QCOMPARE(box->defaultButton(), cancel);
    QTest::mouseClick(destroy, Qt::LeftButton);
    QCOMPARE(runs, 1);
    QTRY_VERIFY(parent.findChildren<QMessageBox*>().isEmpty());

    box = MessageBox::confirmDestructive(&parent, "Projekt löschen?", "", [&] { ++runs; });
    QPushButton* secondCancel = qobject_cast<QPushButton*>(box->escapeButton());
    QVERIFY(secondCancel);
    QTest::mouseClick(secondCancel, Qt::LeftButton);
    QCOMPARE(runs, 1);
}

void UiTest::alertCallbackDiesWithItsParent() {
    auto parent = std::make_unique<QWidget>();
    parent->show();
    QMessageBox* box = MessageBox::confirmDestructive(parent.get(), "T", "M", [] { QFAIL("ran"); });
    QPointer<QMessageBox> watch(box);
    parent.reset();
    QVERIFY(watch.isNull());
}

void UiTest::sheetsAndAlertsSitOverTheirWindowWithoutTitleBar_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("sheet") << "sheet";
    QTest::newRow("confirm") << "confirm";
    QTest::newRow("warn") << "warn";
}

void UiTest::sheetsAndAlertsSitOverTheirWindowWithoutTitleBar() {
    QFETCH(QString, kind);
    QWidget popover(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    popover.setGeometry(100, 20, 370, 520);
    popover.show();
    auto* inside = new QWidget(&popover);
    QDialog* window = nullptr;
    if (kind == "sheet") {
        auto* sheet = new Sheet(inside);
        sheet->resize(300, 200);
        sheet->open();
        window = sheet;
    } else if (kind == "confirm") {
        window = MessageBox::confirm(inside, "Beenden?",
                                     "Laufende Zeiterfassungen gehen beim "
                                     "Beenden verloren.",
                                     "Beenden", [] {});
    } else {
        window = MessageBox::warn(inside, "Datei beiseitegelegt", "Nichts verloren.");
    }
    QVERIFY(window && window->isVisible());
    const Qt::WindowFlags flags = window->windowFlags();
    QVERIFY(flags & Qt::FramelessWindowHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(window->windowModality(), Qt::WindowModal);
    // Above the popover: its transient parent is the popover's window.
    QCOMPARE(window->windowHandle()->transientParent(), popover.windowHandle());
    const QPoint offset = window->frameGeometry().center() - popover.frameGeometry().center();
    QVERIFY2(offset.manhattanLength() <= 2,
             qPrintable(QString("%1,%2").arg(offset.x()).arg(offset.y())));
    QVERIFY(popover.frameGeometry().contains(window->frameGeometry()));
}

void UiTest::tallSheetLeavesThePanelFree_data() {
    QTest::addColumn<bool>("bottomPanel");
    QTest::newRow("below a top panel") << false;
    QTest::newRow("above a bottom panel") << true;
}

// A sheet taller than the popover (the invoice sheet) does not cover the
// panel with the tray icon: it starts at the popover's edge on that side.
void UiTest::tallSheetLeavesThePanelFree() {
    QFETCH(bool, bottomPanel);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    constexpr int panel = 40;
    QWidget popover(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    popover.resize(370, 300);
    popover.move(100, bottomPanel ? screen.bottom() + 1 - panel - 300 : screen.top() + panel);
    popover.show();
    auto* sheet = new Sheet(new QWidget(&popover));
    sheet->resize(500, 400);
    sheet->open();
    QVERIFY(sheet->isVisible());
    const QRect frame = sheet->frameGeometry();
    if (bottomPanel) {
        QCOMPARE(frame.bottom(), popover.frameGeometry().bottom());
    } else {
        QCOMPARE(frame.top(), popover.frameGeometry().top());
    }
    QVERIFY(screen.contains(frame));
    QVERIFY(qAbs(frame.center().x() - popover.frameGeometry().center().x()) <= 2);
}

void UiTest::presetFileNameAnswersThePanel() {
    TestHome home;
    QWidget parent;
    QString chosen;
    FileDialog::setNextFileName(home.path("Website.pdf"));
    FileDialog::getSaveFileName(&parent, "Website als PDF exportieren", "Website.pdf",
                                "PDF (*.pdf)", [&](const QString& path) { chosen = path; });
    QCOMPARE(chosen, home.path("Website.pdf"));
    QCOMPARE(FileDialog::lastTitle(), QString("Website als PDF exportieren"));
    QCOMPARE(FileDialog::lastProposedName(), QString("Website.pdf"));

    chosen.clear();
    FileDialog::setNextFileName(QString());
    FileDialog::getSaveFileName(&parent, "T", "x.pdf", QString(),
                                [&](const QString& path) { chosen = path; });
    QVERIFY(chosen.isEmpty());
}

QTEST_MAIN(UiTest)
#include "test_ui.moc"
