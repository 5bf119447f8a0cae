// The packages of each desktop, by software set.
#pragma once

#include "galdren_wizard/wizard_answers.h"

// Space-separated packages of the desktop itself (Compact and up) and of its
// applications (Standard and up); a value outside the table counts as KDE.
QString desktop_base_packages(DesktopType desktop);
QString desktop_app_packages(DesktopType desktop);
