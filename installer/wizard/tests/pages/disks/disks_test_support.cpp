#include "disks_test_support.h"

#include "galdren_wizard/page_registry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

namespace disks_test {

void keep_only_disk_pages()
{
    for (int id = first_page_id; id <= last_page_id; ++id) {
        const bool ours = (id >= int(PageId::Partition) && id <= int(PageId::PartitionMountpoints))
            || id == int(PageId::Startup);
        if (!ours)
            galdren::unregister_page(PageId(id));
    }
}

Galdren::Plattor::Disk make_disk(const std::string &name, bool has_label, bool has_fs, const std::string &dev_path)
{
    Galdren::Plattor::Disk disk;
    disk.model = "Model " + name;
    disk.name = name;
    disk.node = "/dev/" + name;
    disk.dev_path = dev_path;
    disk.has_label = has_label;
    disk.has_fs = has_fs;
    disk.total_size = 4096;
    disk.free_size = 1024;
    return disk;
}

void install_icon_theme()
{
    static QTemporaryDir themes;
    const QString theme = themes.filePath(QStringLiteral("disks-test"));
    QDir().mkpath(theme + QStringLiteral("/32x32"));
    QFile index(theme + QStringLiteral("/index.theme"));
    if (index.open(QIODevice::WriteOnly))
        index.write("[Icon Theme]\nName=disks-test\nDirectories=32x32\n\n[32x32]\nSize=32\n");
    index.close();
    const char *const names[] = {"drive-harddisk", "drive-removable-media-usb", "drive-harddisk-ieee1394",
                                 "media-flash-sd-mmc", "drive-multidisk", "gnome-dev-memory",
                                 "dialog-warning", "list-add", "list-remove"};
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::darkGray);
    for (const char *name : names)
        image.save(theme + QStringLiteral("/32x32/") + QLatin1String(name) + QStringLiteral(".png"));
    QIcon::setThemeSearchPaths({themes.path()});
    QIcon::setThemeName(QStringLiteral("disks-test"));
}

void on_next_modal(std::function<void(QWidget *)> handle)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, handle] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        handle(modal);
    });
    timer->start();
}

}  // namespace disks_test
