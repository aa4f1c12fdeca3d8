/*
 * Judges an address by its prefix and characters alone, resolving nothing.
 */
#include "platform/device/UrlOpener.h"

namespace bv {

bool UrlOpener::IsWebAddress(std::string_view url) {
  size_t host = 0;
  if (url.starts_with("https://"))
    host = 8;
  else if (url.starts_with("http://"))
    host = 7;
  else
    return false;
  if (url.size() <= host || url[host] == '/') return false;
  for (char c : url)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
  return true;
}

}  // namespace bv
