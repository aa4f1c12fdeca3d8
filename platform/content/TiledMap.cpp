/*
 * Joins the map's errors with line breaks, none after the last.
 */
#include "platform/content/TiledMap.h"

namespace bv {

std::string TiledMap::error() const {
  std::string out;
  for (size_t i = 0; i < errors.size(); ++i) out += (i ? "\n" : "") + errors[i];
  return out;
}

}  // namespace bv
