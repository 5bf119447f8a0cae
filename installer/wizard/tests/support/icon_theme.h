// A small icon theme made for a test and made current: one plain picture
// per icon name, so that a test can tell by name which icon a widget shows.
#pragma once

#include <QColor>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include <initializer_list>

inline void install_test_icon_theme(const QString& name, QColor fill, std::initializer_list<const char*> icons)
{
    static QTemporaryDir themes;
    const QString theme = themes.filePath(name);
    QDir().mkpath(theme + QStringLiteral("/32x32"));
    QFile index(theme + QStringLiteral("/index.theme"));
    if (index.open(QIODevice::WriteOnly))
        index.write("[Icon Theme]\nName=" + name.toUtf8() + "\nDirectories=32x32\n\n[32x32]\nSize=32\n");
    index.close();
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(fill);
    for (const char* icon : icons)
        image.save(theme + QStringLiteral("/32x32/") + QLatin1String(icon) + QStringLiteral(".png"));
    QIcon::setThemeSearchPaths({themes.path()});
    QIcon::setThemeName(name);
}
