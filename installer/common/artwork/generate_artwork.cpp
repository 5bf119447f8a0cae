// Draws the installers' pictures: the window icon, the page side pictures in
// both densities and the step status icons (SVG). Usage: OUTPUT_DIRECTORY.
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

constexpr int side_width = 232;
constexpr int side_height = 380;
// The symbols use fixed coordinates around this point, so moving the emblem means moving them too.
// Its circle spans x 54 to 178 and y 88 to 212.
const QPointF emblem_centre(116, 150);
constexpr double emblem_radius = 62;

// The name becomes the start of the file name. The symbol is called last, over background and
// emblem, and draws in 232 by 380 units whatever the output scale.
struct SidePicture {
    const char* name;
    int hue;  // of the background gradient
    std::function<void(QPainter&)> symbol;
};

QPen whitePen(double width)
{
    QPen pen(QColor(255, 255, 255, 235), width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// The area below a curve from the left edge at height `left` to the right edge at `right`.
QPainterPath hill(double left, QPointF control1, QPointF control2, double right)
{
    // Heights are y coordinates, which grow downwards, so a smaller value is a higher hill. The
    // two bottom corners close the curve into an area the brush can fill.
    QPainterPath path;
    path.moveTo(0, left);
    path.cubicTo(control1, control2, QPointF(side_width, right));
    path.lineTo(side_width, side_height);
    path.lineTo(0, side_height);
    path.closeSubpath();
    return path;
}

void paintBackground(QPainter& painter, int hue)
{
    // The modulo keeps the shifted hue within the 0 to 359 that fromHsv accepts: 275 gives 300,
    // while 340 would wrap to 5.
    QLinearGradient sky(0, 0, 0, side_height);
    sky.setColorAt(0.0, QColor::fromHsv(hue, 110, 120));
    sky.setColorAt(1.0, QColor::fromHsv((hue + 25) % 360, 170, 45));
    painter.fillRect(QRectF(0, 0, side_width, side_height), sky);

    // A few faint dots, the same for every build.
    unsigned seed = 12345u + static_cast<unsigned>(hue);
    painter.setPen(Qt::NoPen);
    // Each dot takes three steps of a generator that relies on unsigned wraparound, so an extra
    // step would move every later dot. The shifts drop the low bits, which repeat after short
    // periods.
    for (int i = 0; i < 40; ++i) {
        seed = seed * 1103515245u + 12345u;
        const double x = (seed >> 8) % side_width;
        seed = seed * 1103515245u + 12345u;
        // Below 250, so the dots stay above the hills, whose curves do not rise past y 270.
        const double y = (seed >> 8) % 250;
        seed = seed * 1103515245u + 12345u;
        // Radius 0.6 to 1.5; the opacity below, 40 to 99, comes from other bits of the same step.
        const double r = 0.6 + ((seed >> 8) % 10) / 10.0;
        painter.setBrush(QColor(255, 255, 255, 40 + static_cast<int>((seed >> 4) % 60)));
        painter.drawEllipse(QPointF(x, y), r, r);
    }

    // Two rolling hills along the bottom.
    painter.setBrush(QColor::fromHsv((hue + 10) % 360, 90, 150, 110));
    // The farther hill goes first, so the nearer, more opaque one covers its lower part.
    painter.drawPath(hill(300, QPointF(60, 270), QPointF(140, 320), 285));
    painter.setBrush(QColor::fromHsv((hue + 30) % 360, 120, 70, 200));
    painter.drawPath(hill(335, QPointF(80, 310), QPointF(150, 360), 330));
}

void paintEmblem(QPainter& painter)
{
    // The glow fades from the centre to the rim, and the circle is filled and outlined in one
    // call.
    QRadialGradient glow(emblem_centre, emblem_radius);
    glow.setColorAt(0.0, QColor(255, 255, 255, 70));
    glow.setColorAt(1.0, QColor(255, 255, 255, 20));
    painter.setBrush(glow);
    painter.setPen(whitePen(3));
    painter.drawEllipse(emblem_centre, emblem_radius, emblem_radius);
}

void drawSun(QPainter& painter)
{
    painter.setPen(whitePen(3));
    painter.drawLine(QPointF(76, 170), QPointF(156, 170));
    QPainterPath sun;
    sun.moveTo(96, 170);
    // Qt counts angles counterclockwise from the right, so this starts at the left end of the
    // horizon, (96, 170), and sweeps clockwise over the top to (136, 170).
    sun.arcTo(QRectF(96, 150, 40, 40), 180, -180);
    sun.closeSubpath();
    painter.setBrush(QColor(255, 240, 200, 230));
    painter.drawPath(sun);
    for (int i = 0; i < 5; ++i) {
        // Rays at 30, 60, 90, 120 and 150 degrees, each from 28 to 40 units off the sun's centre.
        // The sine is subtracted because y grows downwards: the 90 degree ray runs from (116, 142)
        // to (116, 130).
        const double angle = (30.0 + 30.0 * i) * M_PI / 180.0;
        const QPointF from(116 + 28 * std::cos(angle), 170 - 28 * std::sin(angle));
        const QPointF to(116 + 40 * std::cos(angle), 170 - 40 * std::sin(angle));
        painter.drawLine(from, to);
    }
}

void drawDisk(QPainter& painter)
{
    painter.setPen(whitePen(3));
    painter.setBrush(QColor(255, 255, 255, 60));
    // From the bottom slab (top at 158) to the top one (118), so each higher slab is painted over
    // the one below.
    for (int i = 2; i >= 0; --i) {
        const double top = 118 + i * 20;
        QPainterPath slab;
        slab.moveTo(81, top);
        slab.lineTo(81, top + 14);
        // The lower half of an ellipse centred at top + 14, from the left side round the bottom to
        // the right. The path stays open above, where the ellipse drawn next forms the rim.
        slab.arcTo(QRectF(81, top + 2, 70, 24), 180, 180);
        slab.lineTo(151, top);
        painter.drawPath(slab);
        painter.drawEllipse(QRectF(81, top - 12, 70, 24));
    }
}

void drawNetwork(QPainter& painter)
{
    const QPointF nodes[] = {{116, 118}, {84, 150}, {148, 150}, {96, 186}, {136, 186}};
    // Pairs of indexes into the nodes. The lines are drawn before the discs so that the discs
    // cover their ends.
    const int links[][2] = {{0, 1}, {0, 2}, {1, 3}, {2, 4}, {3, 4}, {1, 2}, {0, 3}};
    painter.setPen(whitePen(2.5));
    for (const auto& link : links)
        painter.drawLine(nodes[link[0]], nodes[link[1]]);
    painter.setBrush(QColor(255, 255, 255, 235));
    painter.setPen(Qt::NoPen);
    for (const QPointF& node : nodes)
        painter.drawEllipse(node, 7, 7);
}

void drawSoftware(QPainter& painter)
{
    // The seven corners of a cube seen from above. Its three visible faces meet at the centre, and
    // falling opacity (90, 50, 25) shades them.
    const QPointF top(116, 114), left(82, 132), right(150, 132), centre(116, 150);
    const QPointF bottom(116, 194), bottom_left(82, 176), bottom_right(150, 176);
    painter.setPen(whitePen(3));
    painter.setBrush(QColor(255, 255, 255, 90));
    painter.drawPolygon(QPolygonF({top, right, centre, left}));
    painter.setBrush(QColor(255, 255, 255, 50));
    painter.drawPolygon(QPolygonF({left, centre, bottom, bottom_left}));
    painter.setBrush(QColor(255, 255, 255, 25));
    painter.drawPolygon(QPolygonF({centre, right, bottom_right, bottom}));
}

void drawAccount(QPainter& painter)
{
    painter.setPen(whitePen(3));
    painter.setBrush(QColor(255, 255, 255, 80));
    painter.drawEllipse(QPointF(116, 130), 18, 18);
    QPainterPath shoulders;
    shoulders.moveTo(80, 192);
    // The curve ends level with its start, so closing the path draws the straight lower edge.
    shoulders.cubicTo(80, 160, 152, 160, 152, 192);
    shoulders.closeSubpath();
    painter.drawPath(shoulders);
}

void drawCheck(QPainter& painter)
{
    painter.setPen(whitePen(9));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(QPolygonF({QPointF(90, 152), QPointF(108, 172), QPointF(144, 128)}));
}

// Reports a failure and returns false instead of ending the program, so the caller can go on with
// the other pictures.
bool savePng(const QImage& image, const QString& path)
{
    if (image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

bool writeSidePicture(const SidePicture& picture, const QString& directory, int scale, const char* variant)
{
    QImage image(side_width * scale, side_height * scale, QImage::Format_RGB32);
    // A new QImage has undefined pixels until it is filled.
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawing code keeps to logical units: scale 2 gives a 464 by 760 image with finer detail, not
    // an enlarged copy.
    painter.scale(scale, scale);
    paintBackground(painter, picture.hue);
    paintEmblem(painter);
    picture.symbol(painter);
    painter.end();
    return savePng(image,
                   QStringLiteral("%1/%2-%3.png").arg(directory, QLatin1String(picture.name), QLatin1String(variant)));
}

bool writeWindowIcon(const QString& directory)
{
    // The alpha channel keeps the corners outside the disc transparent.
    QImage image(256, 256, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 256, 256);
    fill.setColorAt(0.0, QColor(110, 80, 190));
    fill.setColorAt(1.0, QColor(30, 110, 130));
    painter.setPen(QPen(QColor(255, 255, 255, 200), 6));
    painter.setBrush(fill);
    painter.drawEllipse(QRectF(12, 12, 232, 232));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 236, 190));
    painter.drawEllipse(QPointF(168, 88), 26, 26);
    painter.setBrush(QColor(255, 255, 255, 240));
    painter.drawPolygon(
        QPolygonF({QPointF(40, 192), QPointF(104, 92), QPointF(140, 146), QPointF(160, 120), QPointF(216, 192)}));
    painter.end();
    return savePng(image, directory + QStringLiteral("/galdren-256.png"));
}

struct StatusIcon {
    const char* name;
    const char* colour;
    const char* symbol;  // SVG elements drawn in white on a 16 x 16 grid
};

const StatusIcon status_icons[] = {
    {"status-current", "#7b52c7",
     "<path d=\"M4.5 10.5 A4 4 0 0 1 10 5.5\" fill=\"none\" stroke=\"#ffffff\" stroke-width=\"1.6\" "
     "stroke-linecap=\"round\"/>"
     "<path d=\"M9.2 3.2 L12.2 5.8 L8.8 7.9 Z\" fill=\"#ffffff\"/>"},
    {"status-success", "#34495e",
     "<path d=\"M4.3 8.3 L7 11 L11.8 5.2\" fill=\"none\" stroke=\"#ffffff\" stroke-width=\"1.8\" "
     "stroke-linecap=\"round\" stroke-linejoin=\"round\"/>"},
    {"status-issue", "#b24a4a",
     "<rect x=\"7.1\" y=\"3.5\" width=\"1.8\" height=\"6\" rx=\"0.9\" fill=\"#ffffff\"/>"
     "<circle cx=\"8\" cy=\"12\" r=\"1.1\" fill=\"#ffffff\"/>"},
};

bool writeStatusIcon(const StatusIcon& icon, const QString& directory, int size, const char* variant)
{
    // The size fills both places marked 1. Colour and symbol are then replaced together in one
    // call, so text inside one is not taken for a place marker. The view box stays 16 by 16, so
    // size 32 scales the same drawing.
    const QString svg =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" viewBox=\"0 0 16 16\">\n"
                       "<circle cx=\"8\" cy=\"8\" r=\"7.5\" fill=\"%2\"/>\n%3\n</svg>\n")
            .arg(size)
            .arg(QLatin1String(icon.colour), QLatin1String(icon.symbol));
    QFile file(QStringLiteral("%1/%2-%3.svg").arg(directory, QLatin1String(icon.name), QLatin1String(variant)));
    // The write is buffered, so flushing here brings out an error that would otherwise appear only
    // on closing, after success was reported.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(svg.toUtf8()) >= 0 && file.flush())
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    // Status 2 means wrong usage, 1 a directory or file that could not be written.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIRECTORY\n", argv[0]);
        return 2;
    }
    const QString directory = QString::fromLocal8Bit(argv[1]);
    // mkpath creates missing parents too and also succeeds when the directory already exists.
    if (!QDir().mkpath(directory)) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    const SidePicture pictures[] = {
        {"acct", 200, drawAccount}, {"disk", 215, drawDisk},       {"finish", 160, drawCheck},
        {"intro", 250, drawSun},    {"network", 185, drawNetwork}, {"software", 275, drawSoftware},
    };
    bool ok = writeWindowIcon(directory);
    // `ok` stands last so that an earlier failure does not skip the later pictures. Within one
    // picture, a failed "low" variant does skip its "high" one.
    for (const SidePicture& picture : pictures)
        ok = writeSidePicture(picture, directory, 1, "low") && writeSidePicture(picture, directory, 2, "high") && ok;
    // Same order of conditions as above, with sizes 16 and 32 for the two densities.
    for (const StatusIcon& icon : status_icons)
        ok = writeStatusIcon(icon, directory, 16, "low") && writeStatusIcon(icon, directory, 32, "high") && ok;
    return ok ? 0 : 1;
}
