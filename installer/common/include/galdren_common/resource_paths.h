// Paths of the entries of the installers' resource collection.
#pragma once

namespace galdren::resources {

inline constexpr char window_icon[] = ":/galdren-256.png";
inline constexpr char software_list[] = ":/packages.txt";
// Pictures: directory + name + "-low" or "-high" + extension.
inline constexpr char pixmap_directory[] = ":/wizard_pixmaps/resources/";
// Help pages: directory + topic + help_suffix.
inline constexpr char help_directory[] = ":/wizard_help/resources/";
inline constexpr char help_suffix[] = "-help.txt";

// The variant of a picture for a display's device pixel ratio.
inline const char* pixmap_variant(double device_pixel_ratio) { return device_pixel_ratio > 1.0 ? "high" : "low"; }

}  // namespace galdren::resources

namespace galdren::resources {

// True once the collection is registered, which happens when the library is
// loaded; a program that uses nothing else of the library calls this to link it.
bool collection_available();

}  // namespace galdren::resources
