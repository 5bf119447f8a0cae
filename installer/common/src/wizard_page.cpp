#include "galdren_common/wizard_page.h"

#include "galdren_common/resource_paths.h"

#include <QWizard>

namespace {

// Room for the side picture, in device-independent pixels.
constexpr int side_picture_width = 232;
constexpr int side_picture_height = 380;

}  // namespace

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
    if (ratio > 1.0 && !pixmap.isNull()) {
        pixmap =
            pixmap.scaled(static_cast<int>(side_picture_width * ratio), static_cast<int>(side_picture_height * ratio),
                          Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    pixmap.setDevicePixelRatio(ratio);
    setPixmap(QWizard::WatermarkPixmap, pixmap);
}
