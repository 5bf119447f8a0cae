// The resource collection: every entry, its sizes, help headings and the software list.
#include "galdren_common/resource_paths.h"

#include <QDirIterator>
#include <QFile>
#include <QResource>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>

// Qt Test runs each private slot as a test, and a slot ending in _data fills the table of rows for
// the test of the same name. initTestCase runs before them all, and when it fails the others are
// not run, so a collection that is not there gives one clear failure.
class ResourcesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(galdren::resources::collection_available()); }
    void windowIcon();
    void sidePictures_data();
    void sidePictures();
    void statusIcons_data();
    void statusIcons();
    void helpPages_data();
    void helpPages();
    void onlyTheListedHelpPagesExist();
    void helpLinksLeadToTheirPage();
    void softwareListRows();
    void softwareListCategories();
    void entriesAreStoredUncompressed();
};

namespace {

QByteArray readResource(const QString& path)
{
    // A missing or unreadable entry gives an empty array, so the callers' checks on the contents
    // fail instead of this helper.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QString pixmapPath(const QString& name, const char* variant, const char* extension)
{
    // For example "intro", "low" and ".png" give the entry "intro-low.png" in the pixmap
    // directory.
    return QLatin1String(galdren::resources::pixmap_directory) + name + '-' + QLatin1String(variant) +
           QLatin1String(extension);
}

QString helpPath(const QString& topic)
{
    return QLatin1String(galdren::resources::help_directory) + topic + QLatin1String(galdren::resources::help_suffix);
}

}  // namespace

void ResourcesTest::windowIcon()
{
    const QImage icon(QString::fromLatin1(galdren::resources::window_icon));
    QCOMPARE(icon.size(), QSize(256, 256));
    // A format with an alpha channel may still be wholly opaque, so the corner pixel is looked at
    // as well.
    QVERIFY(icon.hasAlphaChannel());
    QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
}

void ResourcesTest::sidePictures_data()
{
    QTest::addColumn<QString>("name");
    // Each name stands for two entries, low and high, which makes the 12 side pictures counted in
    // entriesAreStoredUncompressed.
    for (const char* name : {"acct", "disk", "finish", "intro", "network", "software"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void ResourcesTest::sidePictures()
{
    QFETCH(QString, name);
    // An image that fails to load has no size, so these lines also prove that the entries exist.
    // The high picture is exactly twice the low one, with the same proportions.
    QCOMPARE(QImage(pixmapPath(name, "low", ".png")).size(), QSize(232, 380));
    QCOMPARE(QImage(pixmapPath(name, "high", ".png")).size(), QSize(464, 760));
}

void ResourcesTest::statusIcons_data()
{
    // The circle's hue (degrees, may wrap past 360) tells the icons apart.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("lowest_hue");
    QTest::addColumn<int>("highest_hue");
    QTest::newRow("current: violet") << "status-current" << 250 << 290;
    QTest::newRow("success: dark slate") << "status-success" << 195 << 225;
    QTest::newRow("issue: muted red") << "status-issue" << 345 << 375;
}

void ResourcesTest::statusIcons()
{
    QFETCH(QString, name);
    QFETCH(int, lowest_hue);
    QFETCH(int, highest_hue);
    const QImage low = QPixmap(pixmapPath(name, "low", ".svg")).toImage();
    QCOMPARE(low.size(), QSize(16, 16));
    QCOMPARE(QPixmap(pixmapPath(name, "high", ".svg")).size(), QSize(32, 32));

    QCOMPARE(qAlpha(low.pixel(0, 0)), 0);  // a circle: the corners stay clear
    // Near the left edge at half height: inside the circle, where the corner at (0, 0) is outside.
    const QColor circle = low.pixelColor(2, 8);
    int hue = circle.hslHue();
    // With the range 345 to 375 a hue of 350 stays and one of 5 becomes 365, and both pass. With
    // 250 to 290 a hue of 10 becomes 370 and still fails.
    if (hue < lowest_hue)
        hue += 360;
    QVERIFY2(hue >= lowest_hue && hue <= highest_hue, qPrintable(circle.name()));
    QVERIFY2(circle.lightness() < 160, qPrintable(circle.name()));
}

void ResourcesTest::helpPages_data()
{
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<int>("questions");
    // questions is the number of h3 headings on the page. The topic names the row, since headings
    // repeat: "Configure Your Network" and "Software Selection" each stand for two topics.
    const struct {
        const char *topic, *heading;
        int questions;
    } table[] = {
        {"intro", "Welcome to Tarvel Linux!", 0},
        {"input", "Keyboard Layout Configuration", 0},
        {"firmware", "Firmware", 5},
        {"partition", "Disk Detection", 0},
        {"partition-disk", "Select Installation Disk", 0},
        {"partition-manipulation", "Select Partitioning Type", 0},
        {"partition-manual", "Launch Manual Partitioner", 0},
        {"partition-mountpoints", "Set Mount Points", 0},
        {"network-start", "Networking Setup", 1},
        {"network-iface", "Network Interface Selection", 1},
        {"network-wifi", "Configure Your Network", 3},
        {"network-dhcp", "Automatic Network Configuration", 1},
        {"network-manual", "Configure Your Network", 2},
        {"datetime", "Date and Time Settings", 1},
        {"hostname", "Computer Name", 0},
        {"packages-simple", "Software Selection", 1},
        {"packages-custom", "Software Selection", 0},
        {"packages-custom-default", "Software Choices", 3},
        {"startup", "Startup Configuration", 3},
        {"rootpw", "Set Root Passphrase", 0},
        {"accounts", "User Accounts", 0},
        {"commit", "Begin Installation", 0},
    };
    for (const auto& row : table)
        QTest::newRow(row.topic) << QString::fromLatin1(row.topic) << QString::fromLatin1(row.heading) << row.questions;
}

void ResourcesTest::helpPages()
{
    QFETCH(QString, topic);
    QFETCH(QString, heading);
    QFETCH(int, questions);
    const QString text = QString::fromUtf8(readResource(helpPath(topic)));
    // The heading must open the page, with nothing before it; a failure prints the first 80
    // characters.
    QVERIFY2(text.startsWith(QStringLiteral("<h2>") + heading + QStringLiteral("</h2>")), qPrintable(text.left(80)));
    QCOMPARE(text.count(QStringLiteral("<h3>")), questions);
    QVERIFY(text.contains(QStringLiteral("<p>")));
    // With the check above, the heading at the start is the only h2.
    QCOMPARE(text.count(QStringLiteral("<h2>")), 1);
}

void ResourcesTest::onlyTheListedHelpPagesExist()
{
    // GALDREN_HELP_TOPICS must expand to a string literal of topic names separated by commas
    // without spaces, since the parts go into the paths unchanged.
    const QStringList topics = QString::fromLatin1(GALDREN_HELP_TOPICS).split(',');
    QCOMPARE(topics.size(), 22);
    for (const QString& topic : topics)
        QVERIFY2(QFile::exists(helpPath(topic)), qPrintable(topic));
    // These two topics must not have a page. Another page outside the list would raise the entry
    // count in entriesAreStoredUncompressed.
    QVERIFY(!QFile::exists(helpPath(QStringLiteral("network-wifi-ap"))));
    QVERIFY(!QFile::exists(helpPath(QStringLiteral("network-portal"))));
}

void ResourcesTest::helpLinksLeadToTheirPage()
{
    // Links point at places on the same page (no hosts): each has its anchor.
    int links = 0, rules = 0;
    // Captures the target between the quotes; href has to come straight after "<a " to be found.
    const QRegularExpression link(QStringLiteral("<a href=\"([^\"]*)\""));
    for (const QString& topic : QString::fromLatin1(GALDREN_HELP_TOPICS).split(',')) {
        const QString text = QString::fromUtf8(readResource(helpPath(topic)));
        rules += text.count(QStringLiteral("<hr"));
        for (auto it = link.globalMatch(text); it.hasNext();) {
            const QString target = it.next().captured(1);
            ++links;
            QVERIFY2(target.startsWith('#'), qPrintable(topic + ": " + target));
            // mid(1) drops the "#": a link to "#end" needs "<a name="end">" somewhere in the same
            // text.
            QVERIFY2(text.contains("<a name=\"" + target.mid(1) + "\">"), qPrintable(topic + ": " + target));
        }
    }
    // Without these lower limits the test would pass when the pages were empty or the pattern
    // matched nothing.
    QVERIFY(links >= 10);
    QVERIFY(rules >= 1);
}

void ResourcesTest::softwareListRows()
{
    const QList<QByteArray> lines = readResource(QString::fromLatin1(galdren::resources::software_list)).split('\n');
    QStringList top_level;
    int rows = 0, children = 0, three_fields = 0;
    QMap<QString, QStringList> row_of_package;
    for (const QByteArray& line : lines) {
        int level = 0;
        // The level is the number of leading spaces: 0 for a category, 1 for a row below it.
        while (level < line.size() && line[level] == ' ')
            ++level;
        const QByteArray rest = line.mid(level);
        // A newline at the end of the file leaves an empty last part, which is not a row.
        if (rest.isEmpty())
            continue;
        QVERIFY2(level <= 1, line.constData());
        QVERIFY2(!line.startsWith('\t'), line.constData());
        // The fields are title, package, description and, in some rows, an icon. split keeps empty
        // parts, so a category without a package still has its description in the third field.
        const QStringList fields = QString::fromUtf8(rest).split('\t');
        QVERIFY2(fields.size() == 3 || fields.size() == 4, line.constData());
        ++rows;
        if (fields.size() == 3)
            ++three_fields;
        if (level == 0) {
            top_level << fields.join('|');
        } else {
            ++children;
            // A package listed twice would keep only its later row here, while children would
            // still count both.
            row_of_package[fields[1]] = fields;
        }
    }
    // 61 rows are the 11 categories plus 50 rows below them. The 11 rows with three fields are a
    // different set: the packages without an icon named further down.
    QCOMPARE(rows, 61);
    QCOMPARE(children, 50);
    QCOMPARE(three_fields, 11);
    const QStringList expected = {
        "Desktop Environments||X11-based desktop environments.|preferences-theme",
        "Documentation|docs|Install documentation for the software you select.|application-x-fictionbook",
        "Games||Video games for your Tarvel Linux computer.|applications-games",
        "Graphical Login (SDDM)|sddm|Use a graphical login screen to enter your credentials.|window_list",
        "Internet Software||Software to explore the Internet.|applications-internet",
        "KDE Applications|kde|A variety of cohesive applications including a word processor, media player, and many "
        "games.|kde-logo",
        "Multimedia Software||Software to play audio and video.|applications-multimedia",
        "Office and Productivity Software||Software to take care of business.|applications-office",
        "Programming Environments||Interpreters, language tools, and development "
        "environments.|applications-interfacedesign",
        "Server Software||Software for sharing computer resources with others over a network.|network-server",
        "Window Managers||Individual window managers that are not part of a desktop environment.|window_list",
    };
    QCOMPARE(top_level, expected);
    QCOMPARE(row_of_package["plasma-desktop"].mid(0, 3),
             QStringList({"KDE Plasma 5", "plasma-desktop", "The KDE Plasma desktop environment."}));
    // Compares the whole row, which also proves that it has no icon field; the row above is cut to
    // three fields to leave its icon out.
    QCOMPARE(row_of_package["netsurf"],
             QStringList(
                 {"Netsurf Web browser", "netsurf", "Lightweight Web browser.  Does not include JavaScript support."}));
    QCOMPARE(row_of_package["tarvel-kde-theme"][2],
             QStringLiteral("The Tarvel KDE theme, including wallpapers and colour themes."));
    QCOMPARE(row_of_package["python3"][2], QStringLiteral("The Python programming language. (3.6)"));
    // value(3) gives an empty string for a row with no icon, where indexing would go out of range.
    QCOMPARE(row_of_package["tov-go"].value(3), QStringLiteral("text-x-go"));
    // For an unknown package the map's operator[] inserts an empty list, whose size of 0 fails the
    // check.
    for (const char* package : {"mednaffe", "openttd", "torcs", "xmoto", "firefox-esr", "netsurf", "thunderbird", "mpv",
                                "vlc", "abiword", "vammeric"})
        QVERIFY2(row_of_package[package].size() == 3, package);
    for (const char* icon : {"kde-frameworks", "kcontrol", "text-x-go", "internet-mail"}) {
        const bool named =
            std::any_of(row_of_package.cbegin(), row_of_package.cend(),
                        [icon](const QStringList& fields) { return fields.value(3) == QLatin1String(icon); });
        QVERIFY2(named, icon);
    }
}

void ResourcesTest::softwareListCategories()
{
    // Category title, then "title (package)" of each row below it, in file order.
    const QList<QStringList> expected = {
        {"Desktop Environments", "KDE Plasma 5 (plasma-desktop)", "LXQt (lxqt-desktop)", "MATE (mate-complete)",
         "XFCE (xfce-desktop)"},
        {"Documentation"},
        {"Games", "Mednafen (mednaffe)", "OpenTTD (openttd)", "TORCS (torcs)", "Trigger (trigger-rally)",
         "X-Moto (xmoto)"},
        {"Graphical Login (SDDM)"},
        {"Internet Software", "Firefox Web browser (firefox-esr)", "Netsurf Web browser (netsurf)",
         "Thunderbird Email (thunderbird)"},
        {"KDE Applications", "Default Theme (tarvel-kde-theme)", "Educational Software (kde-education)",
         "Games (kde-games)", "Graphics (kde-graphics)", "Multimedia (kde-multimedia)", "System Utilities (kde-system)",
         "User Manager (user-manager)", "Utilities (kde-utilities)"},
        {"Multimedia Software", "MPV (mpv)", "VLC Media Player (vlc)"},
        {"Office and Productivity Software", "AbiWord (abiword)", "Calligra (calligra)", "FeatherPad (featherpad)",
         "Vammeric (vammeric)"},
        {"Programming Environments", "Development Tools (build-tools)", "Ada (tov-orvek)", "COBOL (vamcobol)",
         "Go (tov-go)", "Java (openjdk8)", "Node.js (node)", "Perl (perl)", "PHP 7 (php7)", "Python (python3)",
         "Ruby (ruby)", "Rust (rust)"},
        {"Server Software", "Apache Web server (apache-httpd)", "MariaDB (mariadb)", "NFS Server (nfs-utils)",
         "OpenSSH (openssh)", "PostgreSQL (postgresql)", "Postfix (postfix)", "Qmail (netqmail)"},
        {"Window Managers", "Awesome (awesome)", "Fluxbox (fluxbox)", "i3 (i3wm)", "iceWM (icewm)", "Openbox (openbox)",
         "spectrwm (spectrwm)"},
    };
    QList<QStringList> categories;
    for (const QByteArray& line : readResource(QString::fromLatin1(galdren::resources::software_list)).split('\n')) {
        if (line.isEmpty())
            continue;
        // trimmed takes off the leading space that marks a row, so the first field is the bare
        // title.
        const QStringList fields = QString::fromUtf8(line.trimmed()).split('\t');
        if (!line.startsWith(' ')) {
            categories.append({fields[0]});
            continue;
        }
        // last() needs a list to work on, so a row ahead of the first category has to stop the
        // test here.
        QVERIFY2(!categories.isEmpty(), line.constData());
        QVERIFY2(!fields[2].isEmpty(), line.constData());  // every row has a description
        categories.last().append(fields[0] + " (" + fields[1] + ")");
    }
    QCOMPARE(categories, expected);
}

void ResourcesTest::entriesAreStoredUncompressed()
{
    QStringList entries = {QString::fromLatin1(galdren::resources::window_icon),
                           QString::fromLatin1(galdren::resources::software_list)};
    for (const char* directory : {galdren::resources::pixmap_directory, galdren::resources::help_directory}) {
        QDirIterator it(QString::fromLatin1(directory), QDir::Files);
        while (it.hasNext())
            entries << it.next();
    }
    // The window icon and software list, 6 side pictures and 3 status icons in two variants each,
    // and 22 help pages: 42 entries. An extra or missing file changes the sum.
    QCOMPARE(entries.size(), 2 + 12 + 6 + 22);
    for (const QString& entry : entries)
        QVERIFY2(QResource(entry).compressionAlgorithm() == QResource::NoCompression, qPrintable(entry));
}

// Supplies main() with an application object, which QPixmap needs. The moc file below belongs here
// because a class with Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(ResourcesTest)
#include "installer_common_resources_test.moc"
