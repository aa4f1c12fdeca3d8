/*
 * Registers the two test components under the setting names used in content files, and has the
 * probe record what is bound when it wakes.
 */
#include "tests/platform/content/ContentProbe.h"

namespace bv::test {

int ContentProbe::awakeCount = 0;

BV_DEFINE_COMPONENT(ContentProbe)
void ContentProbe::Describe(TypeBuilder<ContentProbe>& t) {
  t.Field("speed", &ContentProbe::speed);
  t.Field("count", &ContentProbe::count);
  t.Field("label", &ContentProbe::label);
  t.Field("items", &ContentProbe::items);
  t.Field("other", &ContentProbe::other);
  t.Field("peer", &ContentProbe::peer);
}

void ContentProbe::Awake() {
  // Counting before storing gives the first probe 1, so 0 means never woken.
  awakeOrder = ++awakeCount;
  awakeSpeed = speed;
  // Unset references leave the defaults, -1 and an empty name.
  if (peer) awakePeerSpeed = peer->speed;
  if (other) awakeOtherName = other->name();
}

BV_DEFINE_COMPONENT(ContentMarker)
void ContentMarker::Describe(TypeBuilder<ContentMarker>& t) { t.Field("value", &ContentMarker::value); }

}  // namespace bv::test
