// Any software list text gives a consistent tree.
#include "pages/system/package_list_reader.h"
#include "pages/system/pkg_tree_item.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Feeds arbitrary bytes to the software list reader and walks the resulting tree, aborting on a
// null child, a wrong parent or a wrong row number, so the fuzzer records the input as a crash.
void check_subtree(const PkgTreeItem& item)
{
    for (int row = 0; row < item.childCount(); ++row) {
        const PkgTreeItem* child = item.child(row);
        if (!child || child->parentItem() != &item || child->row() != row)
            std::abort();
        check_subtree(*child);
    }
    (void)item.packages();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    PkgTreeItem root(QStringLiteral("Root Item"), QStringLiteral("root"), QString(), QString());
    // The QByteArray takes its own copy with an explicit size, so NUL bytes reach the reader too.
    read_package_list(QByteArray(reinterpret_cast<const char*>(data), int(size)), root);
    check_subtree(root);
    return 0;
}
