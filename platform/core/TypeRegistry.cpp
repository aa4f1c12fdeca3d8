/*
 * Maps type names to getters in one table for the whole process, and searches a type's own
 * settings and operations by name. Registration stores just the getter; Find calls it, so a type
 * defined with BV_DEFINE_COMPONENT builds its description on first use.
 */
#include "platform/core/TypeRegistry.h"

#include <algorithm>
#include <map>

namespace bv {
namespace {
std::map<std::string, TypeRegistry::Getter, std::less<>>& Table() {
  // Created on first call, because registrations run during static initialization, whose order
  // across source files is not fixed.
  static std::map<std::string, TypeRegistry::Getter, std::less<>> table;
  return table;
}
}  // namespace

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
  // Later entries win, so a derived type can redefine a base setting.
  for (auto it = fields.rbegin(); it != fields.rend(); ++it)
    if (it->name == n) return &*it;
  return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view n) const {
  for (auto it = operations.rbegin(); it != operations.rend(); ++it)
    if (it->name == n) return &*it;
  return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

// Registering a name again replaces its getter.
void TypeRegistry::Register(std::string_view name, Getter getter) { Table()[std::string(name)] = getter; }

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  auto it = Table().find(name);
  return it == Table().end() ? nullptr : &it->second();
}

std::vector<std::string> TypeRegistry::Names() {
  std::vector<std::string> names;
  for (auto& [n, g] : Table()) names.push_back(n);
  return names;
}

}  // namespace bv
