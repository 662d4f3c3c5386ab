#include "ui/SegmentedPicker.h"

#include <QAbstractButton>
#include <QSignalSpy>
#include <QtTest>

// One segment is always chosen, whether the user clicks, uses the arrow keys
// or a screen reader toggles a segment.
class SegmentedPickerTest : public QObject {
    Q_OBJECT
private slots:
    void everyWayOfChoosingMovesTheChoice_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("click") << "click";
        QTest::newRow("screen reader toggle") << "toggle";
        QTest::newRow("arrow key") << "key";
    }
    void everyWayOfChoosingMovesTheChoice() {
        QFETCH(QString, how);
        SegmentedPicker picker({QStringLiteral("Hell"), QStringLiteral("Dunkel")});
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        QSignalSpy changes(&picker, &SegmentedPicker::currentIndexChanged);
        if (how == QLatin1String("click")) {
            QTest::mouseClick(picker.segment(1), Qt::LeftButton);
        } else if (how == QLatin1String("toggle")) {
            picker.segment(1)->toggle();
        } else {
            picker.segment(0)->setFocus();
            QTest::keyClick(picker.segment(0), Qt::Key_Right);
        }
        QCOMPARE(picker.currentIndex(), 1);
        QCOMPARE(changes.count(), 1);
        QVERIFY(picker.segment(1)->isChecked());
        QVERIFY(!picker.segment(0)->isChecked());
    }

    void theChosenSegmentCannotBeTurnedOff() {
        SegmentedPicker picker({QStringLiteral("Hell"), QStringLiteral("Dunkel")});
        QSignalSpy changes(&picker, &SegmentedPicker::currentIndexChanged);
        picker.segment(0)->toggle();
        QVERIFY(picker.segment(0)->isChecked());
        QCOMPARE(picker.currentIndex(), 0);
        QCOMPARE(changes.count(), 0);
    }
};

QTEST_MAIN(SegmentedPickerTest)
#include "test_segmentedpicker.moc"
