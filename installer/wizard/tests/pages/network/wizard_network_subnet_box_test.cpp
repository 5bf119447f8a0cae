// The subnet box: the mask and the prefix length follow each other.
#include "pages/network/subnet_box.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

// Drives the box from both ends: typed text in its mask field and numbers set on the box or on its
// inner spin box, then compares value(), subnetText() and the recorded valueChanged signals. The
// free functions subnet_mask_text and subnet_prefix_length are checked on their own as well, so a
// failure can be placed in the conversion or in the widget. Most widget tests first set a known
// length, because the result of typing depends on the value the box holds at that moment.
class SubnetBoxTest : public QObject {
    Q_OBJECT

private slots:
    void maskOfEveryLength_data();
    void maskOfEveryLength();
    void prefixOfTypedMask_data();
    void prefixOfTypedMask();
    void freshBoxAndSetValue();
    void typingAShorterMaskReportsTwice();
    void typingAnIrregularMaskRewritesIt();
    void typingKeystrokeByKeystroke();
    void partialOrBadTextsChangeNothing_data();
    void partialOrBadTextsChangeNothing();
    void spinningTheBoxRewritesTheMask();
};

namespace {

// The spin box has a line edit of its own inside it. findChild prefers the most direct child, so
// this finds the mask field as long as that field sits directly in the box.
QLineEdit* mask_edit(SubnetBox& box) { return box.findChild<QLineEdit*>(); }

QSpinBox* prefix_box(SubnetBox& box) { return box.findChild<QSpinBox*>(); }

// Enters text as a user would, key by key, so the box reacts to each intermediate text. The old
// text is deleted first and the cursor sent to the start, since with an input mask the keys fill
// the position under the cursor.
void type_mask(SubnetBox& box, const QString& text)
{
    QLineEdit* edit = mask_edit(box);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    edit->home(false);
    QTest::keyClicks(edit, text);
}

// Flattens the spy to the first argument of each signal, in the order sent.
QList<int> reported(const QSignalSpy& spy)
{
    QList<int> values;
    for (const QList<QVariant>& call : spy)
        values << call.at(0).toInt();
    return values;
}

}  // namespace

void SubnetBoxTest::maskOfEveryLength_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("mask");
    QTest::newRow("1") << 1 << "128.0.0.0";
    QTest::newRow("8") << 8 << "255.0.0.0";
    QTest::newRow("16") << 16 << "255.255.0.0";
    // 20 bits are two full octets and four bits of the third: 11110000 is 240.
    QTest::newRow("20") << 20 << "255.255.240.0";
    QTest::newRow("24") << 24 << "255.255.255.0";
    QTest::newRow("31") << 31 << "255.255.255.254";
    QTest::newRow("32") << 32 << "255.255.255.255";
}

void SubnetBoxTest::maskOfEveryLength()
{
    QFETCH(int, length);
    QFETCH(QString, mask);
    QCOMPARE(subnet_mask_text(length), mask);
    SubnetBox box;
    box.setValue(length);
    QCOMPARE(box.subnetText(), mask);
    QCOMPARE(box.value(), length);
}

void SubnetBoxTest::prefixOfTypedMask_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<int>("length");
    QTest::newRow("regular") << "255.255.255.0" << 24;
    // The length ends at the first zero bit; the ones after the hole do not count.
    QTest::newRow("hole") << "255.0.255.0" << 8;
    // The top bit is not consulted: the first zero after it is the second bit, which gives 1, the
    // smallest length the box allows.
    QTest::newRow("zero") << "0.0.0.0" << 1;
    // Again the top bit is passed over, and with no zero after it the length is 32.
    QTest::newRow("top bit unset") << "127.255.255.255" << 32;
    QTest::newRow("all") << "255.255.255.255" << 32;
    QTest::newRow("252") << "255.255.255.252" << 30;
}

void SubnetBoxTest::prefixOfTypedMask()
{
    QFETCH(QString, mask);
    QFETCH(int, length);
    QCOMPARE(subnet_prefix_length(mask), std::optional<int>(length));
}

void SubnetBoxTest::freshBoxAndSetValue()
{
    SubnetBox box;
    QCOMPARE(mask_edit(box)->inputMask(), QStringLiteral("000.000.000.000;_"));
    QCOMPARE(prefix_box(box)->minimum(), 1);
    QCOMPARE(prefix_box(box)->maximum(), 32);
    QCOMPARE(box.value(), 1);
    // With an input mask, text() drops the blanks and keeps the separators, so an unfilled mask
    // reads as three dots although the value is already 1.
    QCOMPARE(box.subnetText(), QStringLiteral("..."));

    QSignalSpy spy(&box, &SubnetBox::valueChanged);
    box.setValue(24);
    QCOMPARE(box.subnetText(), QStringLiteral("255.255.255.0"));
    QVERIFY(reported(spy).endsWith(24));

    spy.clear();
    box.setValue(32);
    QCOMPARE(box.subnetText(), QStringLiteral("255.255.255.255"));
    QVERIFY(!spy.isEmpty());
    QVERIFY(reported(spy).endsWith(32));
}

void SubnetBoxTest::typingAShorterMaskReportsTwice()
{
    SubnetBox box;
    box.setValue(24);
    QSignalSpy spy(&box, &SubnetBox::valueChanged);
    type_mask(box, QStringLiteral("255.255.0.0"));
    QCOMPARE(box.value(), 16);
    QCOMPARE(box.subnetText(), QStringLiteral("255.255.0.0"));
    // Up to "255.255.0." the last group is empty and nothing parses, so both reports come from the
    // final key and both carry the new value.
    QCOMPARE(reported(spy), QList<int>({16, 16}));
}

void SubnetBoxTest::typingAnIrregularMaskRewritesIt()
{
    SubnetBox box;
    box.setValue(24);
    type_mask(box, QStringLiteral("255.0.255.0"));
    // The first zero bit follows the first octet, so the length is 8 and the field is rewritten to
    // match it.
    QCOMPARE(box.value(), 8);
    QCOMPARE(box.subnetText(), QStringLiteral("255.0.0.0"));
}

void SubnetBoxTest::typingKeystrokeByKeystroke()
{
    // From 30, the text 255.255.255.2 already parses as /24 and is rewritten.
    SubnetBox box;
    box.setValue(30);
    // The final 2 is 00000010, whose first bit is zero, so the length drops from 30 to 24.
    type_mask(box, QStringLiteral("255.255.255.2"));
    QCOMPARE(box.value(), 24);
    QCOMPARE(box.subnetText(), QStringLiteral("255.255.255.0"));

    // At 24 the intermediate texts change nothing and the final one gives 30.
    SubnetBox at24;
    at24.setValue(24);
    // The last group passes through 2 and 25, which both start with a zero bit and give 24 again;
    // 252 is 11111100 and adds six bits.
    type_mask(at24, QStringLiteral("255.255.255.252"));
    QCOMPARE(at24.value(), 30);
    QCOMPARE(at24.subnetText(), QStringLiteral("255.255.255.252"));
}

void SubnetBoxTest::partialOrBadTextsChangeNothing_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("three groups") << "255.255.0";
    QTest::newRow("empty group") << "255..0.0";
    QTest::newRow("above 255") << "255.256.0.0";
    QTest::newRow("blank") << "...";
}

void SubnetBoxTest::partialOrBadTextsChangeNothing()
{
    QFETCH(QString, text);
    QCOMPARE(subnet_prefix_length(text), std::nullopt);
    SubnetBox box;
    box.setValue(24);
    QSignalSpy spy(&box, &SubnetBox::valueChanged);
    // Calling the slot directly hands over the text as it stands, without the input mask adding
    // separators.
    box.subnetEdited(text);
    QCOMPARE(box.value(), 24);
    QCOMPARE(spy.count(), 0);
}

void SubnetBoxTest::spinningTheBoxRewritesTheMask()
{
    SubnetBox box;
    box.setValue(24);
    QSignalSpy spy(&box, &SubnetBox::valueChanged);
    prefix_box(box)->setValue(20);
    QCOMPARE(box.subnetText(), QStringLiteral("255.255.240.0"));
    // One report: rewriting the mask text does not come back as a second change.
    QCOMPARE(reported(spy), QList<int>({20}));
}

QTEST_MAIN(SubnetBoxTest)
#include "wizard_network_subnet_box_test.moc"
