#include "package_list_reader.h"

#include "pkg_tree_item.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

namespace {

constexpr int shortest_row_text = 6;
constexpr int required_fields = 3;
constexpr int fields_with_icon = 4;

// A field's text: UTF-8 up to its first NUL byte.
QString field_text(const QByteArray& field) { return QString::fromUtf8(field.constData()); }

int leading_spaces(const QByteArray& line)
{
    int count = 0;
    while (count < line.size() && line[count] == ' ')
        ++count;
    return count;
}

// The parent of a new row at `level`, given the last row added and its level.
PkgTreeItem* parent_for_level(PkgTreeItem* cursor, int cursor_level, int level, PkgTreeItem& root)
{
    if (level > cursor_level)
        return cursor;
    PkgTreeItem* sibling = cursor;
    // A row less indented than any row above it belongs to the top level.
    for (int up = cursor_level - level; up > 0 && sibling->parentItem(); --up)
        sibling = sibling->parentItem();
    return sibling->parentItem() ? sibling->parentItem() : &root;
}

}  // namespace

void read_package_list(const QByteArray& text, PkgTreeItem& root)
{
    // Rows indented before the first top-level row hang below the
    // placeholder, which is not one of the root's children, and go with it.
    auto placeholder = std::make_unique<PkgTreeItem>(QStringLiteral("Placeholder"), QStringLiteral("Placeholder"),
                                                     QStringLiteral("Used for loading only"), QString(), &root);
    PkgTreeItem* cursor = placeholder.get();
    int cursor_level = 0;

    for (const QByteArray& line : text.split('\n')) {
        const int level = leading_spaces(line);
        const QByteArray rest = line.mid(level);
        const QList<QByteArray> fields = rest.split('\t');
        if (rest.size() < shortest_row_text || fields.size() < required_fields)
            continue;

        PkgTreeItem* parent = parent_for_level(cursor, cursor_level, level, root);
        const QString icon = fields.size() == fields_with_icon ? field_text(fields[3]) : QString();
        auto* item = new PkgTreeItem(field_text(fields[0]), field_text(fields[1]), field_text(fields[2]), icon, parent);
        parent->appendChild(item);
        cursor = item;
        cursor_level = level;
    }
}
