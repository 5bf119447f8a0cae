/*
 * Takes the window icon's existence as the sign that the collection is present.
 */
#include "galdren_common/resource_paths.h"

#include <QFile>

namespace galdren::resources {

bool collection_available() { return QFile::exists(QLatin1String(window_icon)); }

}  // namespace galdren::resources
