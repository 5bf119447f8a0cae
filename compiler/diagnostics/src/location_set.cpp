// The locations are stored as the element values of a pointer table, whose
// empty and deleted markers (0 and 1) are the two locations never stored.

#include "location_set.h"

#include <cstdint>

#include "support/ptr_table.h"

struct location_set {
  ptr_table *table;
};

namespace {

constexpr size_t FIRST_SIZE = 13;

void *as_element(location_t loc)
{
  return reinterpret_cast<void *>(uintptr_t(loc));
}

uint32_t location_hash(const void *element)
{
  return uint32_t(reinterpret_cast<uintptr_t>(element));
}

int location_equal(const void *element, const void *key)
{
  return element == key;
}

}  // namespace

location_set *location_set_create()
{
  return new location_set{ptr_table_create(FIRST_SIZE, location_hash, location_equal, nullptr)};
}

void location_set_destroy(location_set *set)
{
  if (!set) return;
  ptr_table_destroy(set->table);
  delete set;
}

bool location_set_insert(location_set *set, location_t loc)
{
  if (loc < FIRST_MAPPED_LOCATION) return true;
  void **slot = ptr_table_slot(set->table, as_element(loc), PTR_TABLE_INSERT);
  if (!slot) return false;
  if (*slot != PTR_TABLE_EMPTY && *slot != PTR_TABLE_DELETED) return true;
  *slot = as_element(loc);
  return false;
}
