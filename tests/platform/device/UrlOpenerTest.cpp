/*
 * Checks which strings count as web addresses that may be opened: an http or https scheme in lower
 * case, followed by a host, with no space or line break.
 */
#include <gtest/gtest.h>

#include "platform/device/UrlOpener.h"

namespace bv {
namespace {

TEST(UrlOpenerTest, OnlyAbsoluteWebAddressesAreOpened) {
  struct Case {
    const char* url;
    bool web;
  };
  const Case cases[] = {
      {"https://www.brenvolt.example/policy.php", true},
      {"http://brenvolt.example/policy.php?lang=en", true},
      {"", false},
      {"https://", false},
      {"https:///policy.php", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"www.brenvolt.example/policy.php", false},
      {"https://brenvolt.example/a b", false},
      {"https://brenvolt.example/\n--flag", false},
      {"HTTPS://brenvolt.example/", false},  // content writes the scheme in lower case
  };
  for (const Case& c : cases) EXPECT_EQ(UrlOpener::IsWebAddress(c.url), c.web) << c.url;
}

}  // namespace
}  // namespace bv
