#pragma once
// Opening a web address in the device's browser. A world service (world.Service<UrlOpener>()):
// the app provides the system's opener (backend/SdlUrlOpener); tests provide a fake, so no test
// starts a browser. A world without one cannot open addresses, and callers say so in the log.
#include <string>
#include <string_view>

namespace bv {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // False with a reason when the address is refused or the system cannot open it. Only http and
  // https addresses are opened: an address comes from content, and a file: or custom-scheme one
  // would start something other than a browser.
  virtual bool Open(const std::string& url, std::string& error) = 0;

  // An absolute http(s) address with a host and no spaces or control characters.
  static bool IsWebAddress(std::string_view url);
};

}  // namespace bv
