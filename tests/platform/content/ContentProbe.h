#pragma once
// A component for the content tests: settings of every common kind, and a record of what it saw
// in Awake (settings must be bound and references resolved by then).
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace bv::test {

class ContentProbe : public Component {
  BV_COMPONENT(ContentProbe)
 public:
  float speed = 1;
  int count = 0;
  std::string label;
  std::vector<int> items;
  Ref<SceneObject> other;
  Ref<ContentProbe> peer;

  // Seen in Awake.
  int awakeOrder = 0;
  float awakeSpeed = -1;
  float awakePeerSpeed = -1;
  std::string awakeOtherName;

  static int awakeCount;
  void Awake() override;
};

// A second type, so tests can tell components apart.
class ContentMarker : public Component {
  BV_COMPONENT(ContentMarker)
 public:
  int value = 0;
};

}  // namespace bv::test
