#pragma once
// Small components that record what the world calls on them.
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace bv::test {

// Shared journal of hook calls, as "name:Hook" lines.
std::vector<std::string>& Journal();

class Recorder : public Component {
  BV_COMPONENT(Recorder)
 public:
  std::string label;
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Ping() { Note("Ping"); }

 private:
  void Note(const char* hook) { Journal().push_back(label + ":" + hook); }
};

// Runs before Recorder in every phase.
class EarlyRecorder : public Recorder {
  BV_COMPONENT(EarlyRecorder)
};

}  // namespace bv::test
