#include "wireless_test_support.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

namespace wireless_test {

void install_icon_theme()
{
    static QTemporaryDir themes;
    const QString theme = themes.filePath(QStringLiteral("wireless-test"));
    QDir().mkpath(theme + QStringLiteral("/32x32"));
    QFile index(theme + QStringLiteral("/index.theme"));
    if (index.open(QIODevice::WriteOnly))
        index.write("[Icon Theme]\nName=wireless-test\nDirectories=32x32\n\n[32x32]\nSize=32\n");
    index.close();
    const char *const names[] = { "network-wireless-signal-none", "network-wireless-signal-weak",
        "network-wireless-signal-ok", "network-wireless-signal-good", "network-wireless-signal-excellent",
        "list-add", "visibility", "hint" };
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::darkBlue);
    for (const char *name : names)
        image.save(theme + QStringLiteral("/32x32/") + QLatin1String(name) + QStringLiteral(".png"));
    QIcon::setThemeSearchPaths({ themes.path() });
    QIcon::setThemeName(QStringLiteral("wireless-test"));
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

}  // namespace wireless_test
