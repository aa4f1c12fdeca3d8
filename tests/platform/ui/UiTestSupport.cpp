/*
 * Registers two recording components and publishes UiCounter's methods as named operations, so
 * buttons can be wired to them by string.
 */
#include "tests/platform/ui/UiTestSupport.h"

namespace bv::test {

BV_DEFINE_COMPONENT(UiCounter)

void UiCounter::Describe(TypeBuilder<UiCounter>& t) {
  t.Operation("Click", &UiCounter::Click);
  t.Operation("Press", &UiCounter::Press);
  t.Operation("Release", &UiCounter::Release);
}

BV_DEFINE_COMPONENT(PointerProbe)

void PointerProbe::Describe(TypeBuilder<PointerProbe>&) {}

}  // namespace bv::test
