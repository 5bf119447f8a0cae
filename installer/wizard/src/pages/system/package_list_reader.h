// The software list's text form: one row a line, indented by spaces, fields
// separated by tabs (title, package, description and an optional icon).
#pragma once

class PkgTreeItem;
class QByteArray;

// Adds the rows of `text` below `root`; malformed lines add nothing.
void read_package_list(const QByteArray& text, PkgTreeItem& root);
