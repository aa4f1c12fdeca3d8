/*
 * Defines the shared journal and the field and operation tables of the recording components;
 * EarlyRecorder inherits Recorder's table and sorts ahead of it with order -100.
 */
#include "tests/platform/core/TestComponents.h"

#include "platform/core/Fields.h"

namespace bv::test {

std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

BV_DEFINE_COMPONENT(Recorder)
void Recorder::Describe(TypeBuilder<Recorder>& t) {
  t.Field("label", &Recorder::label);
  t.Operation("Ping", &Recorder::Ping);
}

BV_DEFINE_COMPONENT(EarlyRecorder)
void EarlyRecorder::Describe(TypeBuilder<EarlyRecorder>& t) { t.Inherit<Recorder>().Order(-100); }

}  // namespace bv::test
