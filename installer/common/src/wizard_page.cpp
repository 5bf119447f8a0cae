/*
 * Fits the installer window to the primary screen and gives wizard pages their pictures in the
 * variant for the window's pixel ratio. setPagePixmap shrinks the side picture by the width the
 * window lacks, so that the rest of the page keeps its room.
 */
#include "galdren_common/wizard_page.h"

#include "galdren_common/resource_paths.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWizard>

namespace {

constexpr QSize full_window_size(650, 450);

// Room for the side picture, in device-independent pixels.
constexpr int side_picture_width = 232;
constexpr int side_picture_height = 380;

// The side picture's width in a window narrower than the full size.
int side_picture_width_in_window()
{
    // A window 533 wide lacks 117, which leaves 232 - 117 = 115 for the picture.
    return side_picture_width - (full_window_size.width() - installer_window_size().width());
}

}  // namespace

QSize installer_window_size()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // boundedTo limits width and height separately.
    return screen ? full_window_size.boundedTo(screen->availableGeometry().size()) : full_window_size;
}

GaldrenWizardPage::GaldrenWizardPage(QWidget* parent) : QWizardPage(parent) {}

GaldrenWizardPage::~GaldrenWizardPage() = default;

double GaldrenWizardPage::windowPixelRatio() const { return window()->devicePixelRatioF(); }

QPixmap GaldrenWizardPage::loadPixmap(const std::string& name, const std::string& extension) const
{
    const QString path = QString::fromLatin1(galdren::resources::pixmap_directory) + QString::fromStdString(name) +
                         '-' + QLatin1String(galdren::resources::pixmap_variant(windowPixelRatio())) +
                         QString::fromStdString(extension);
    return QPixmap(path);
}

void GaldrenWizardPage::setPagePixmap(const std::string& name)
{
    QPixmap pixmap = loadPixmap(name, ".png");
    const double ratio = windowPixelRatio();
    const int width = side_picture_width_in_window();
    // At ratio 1 and full width the picture is used as loaded.
    if ((ratio > 1.0 || width < side_picture_width) && !pixmap.isNull()) {
        pixmap = pixmap.scaled(static_cast<int>(width * ratio), static_cast<int>(side_picture_height * ratio),
                               Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    // Set after scaling: 348 pixels at ratio 1.5 then take up 232 device-independent ones.
    pixmap.setDevicePixelRatio(ratio);
    setPixmap(QWizard::WatermarkPixmap, pixmap);
}
