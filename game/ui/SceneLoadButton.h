#pragma once
// Loads a scene by name when its operation is called (a button's click list): the stand-in home
// screen's start button uses it until the menu exists.
#include <string>

#include "platform/core/Component.h"

namespace bv {

class SceneLoadButton : public Component {
  BV_COMPONENT(SceneLoadButton)

 public:
  std::string sceneName;
  void LoadScene();
};

}  // namespace bv
