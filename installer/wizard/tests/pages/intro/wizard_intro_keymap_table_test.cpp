// The keyboard layout table: its size, order and the rows other pages rely on.
#include "pages/intro/keymap_table.h"

#include <QtTest>

class KeymapTableTest : public QObject {
    Q_OBJECT

private slots:
    void ninetyNineRowsInByteOrder();
    void sampleRows_data();
    void sampleRows();
    void outsideTheTable();
};

// Each name must be printable ASCII, 0x20 to 0x7e, so an accented letter stored as UTF-8 fails
// here, and the failing name is printed.
void KeymapTableTest::ninetyNineRowsInByteOrder()
{
    QCOMPARE(keymap_table.size(), std::size_t(99));
    QCOMPARE(keymap_table.begin()->first, std::string("af"));
    QCOMPARE(keymap_table.rbegin()->first, std::string("za"));
    for (const auto& [code, name] : keymap_table) {
        for (const unsigned char c : name)
            QVERIFY2(c >= 0x20 && c < 0x7f, name.c_str());
    }
}

void KeymapTableTest::sampleRows_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("first") << 0 << "af"
                           << "Afghani";
    // Rows count from 0, and a code sorts before any longer code that begins with it, so "br"
    // comes before "brai".
    QTest::newRow("brai after br") << 12 << "brai"
                                   << "Braille";
    QTest::newRow("latam after la") << 55 << "latam"
                                    << "Spanish (Latin American)";
    QTest::newRow("vendor prefix") << 70 << "nec_vndr/jp"
                                   << "Japanese (PC-98)";
    QTest::newRow("us") << 95 << "us"
                        << "English (US)";
    QTest::newRow("last") << 98 << "za"
                          << "English (South Africa)";
}

// Checks each sample row in both directions: the index must give the code and name, and the code
// must give the same index back.
void KeymapTableTest::sampleRows()
{
    QFETCH(int, index);
    QFETCH(QString, code);
    QFETCH(QString, name);
    const KeymapRow* row = keymap_row_at(index);
    // A failed QVERIFY returns from the test, so a null row is not dereferenced below.
    QVERIFY(row);
    QCOMPARE(QString::fromStdString(row->first), code);
    QCOMPARE(QString::fromStdString(row->second), name);
    QCOMPARE(keymap_index_of(code.toStdString()), std::optional<int>(index));
}

void KeymapTableTest::outsideTheTable()
{
    QVERIFY(!keymap_row_at(-1));
    // With 99 rows the last valid index is 98, so 99 is the first one past the end.
    QVERIFY(!keymap_row_at(99));
    // The whole code must match, case included: "us" is row 95, but "US" and the list "us,de" find
    // nothing.
    QCOMPARE(keymap_index_of("US"), std::nullopt);
    QCOMPARE(keymap_index_of("us,de"), std::nullopt);
    QCOMPARE(keymap_index_of(""), std::nullopt);
}

QTEST_GUILESS_MAIN(KeymapTableTest)
#include "wizard_intro_keymap_table_test.moc"
