#pragma once
// A small interface world for the toolkit's tests: Input and UiSystem (and, when asked, an
// offscreen back end with a renderer), helpers that make canvases and rectangles in code, and two
// components that record what reaches them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/PointerHandler.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/backend/OffscreenBackend.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace bv::test {

// Counts its operations; buttons wire to it.
class UiCounter : public Component {
  BV_COMPONENT(UiCounter)
 public:
  int clicks = 0, presses = 0, releases = 0;
  void Click() { ++clicks; }
  void Press() { ++presses; }
  void Release() { ++releases; }
  OperationCall Call(const char* operation) { return {this, StaticType().FindOperation(operation)}; }
};

// Records the pointer events a handler receives.
class PointerProbe : public Component, public PointerHandler {
  BV_COMPONENT(PointerProbe)
 public:
  std::vector<PointerEvent> downs, ups, drags;
  void OnPointerDown(const PointerEvent& e) override { downs.push_back(e); }
  void OnPointerUp(const PointerEvent& e) override { ups.push_back(e); }
  void OnDrag(const PointerEvent& e) override { drags.push_back(e); }
};

struct UiRig {
  // Headless unless a back-end size is given.
  explicit UiRig(int backendWidth = 0, int backendHeight = 0) : world(log) {
    if (backendWidth > 0) {
      std::string error;
      backend = OffscreenBackend::Create(backendWidth, backendHeight, &error);
      EXPECT_TRUE(backend) << error;
      renderer.setBackend(backend.get());
    }
    world.AddSystem(&input);
    world.AddSystem(&ui);
    world.AddSystem(&renderer);
    world.Provide(&sprites);
    ui.setRenderer(&renderer);
  }

  // A root canvas; a reference resolution > 0 adds a scaler.
  SceneObject* AddCanvas(const std::string& name, Vector2 reference = {0, 0}, float match = 0.5f, int order = 0) {
    SceneObject* o = world.CreateObject(name);
    o->AddComponent<UiRect>();
    o->AddComponent<Canvas>()->sortingOrder = order;
    if (reference.x > 0) {
      auto* s = o->AddComponent<CanvasScaler>();
      s->referenceResolution = reference;
      s->matchWidthOrHeight = match;
    }
    return o;
  }

  // A rectangle with both anchors at `anchor` and the pivot there too: a corner-anchored box.
  UiRect* AddRect(SceneObject* parent, const std::string& name, Vector2 anchor, Vector2 size, Vector2 position = {}) {
    SceneObject* o = world.CreateObject(name, parent);
    auto* r = o->AddComponent<UiRect>();
    r->anchorMin = r->anchorMax = r->pivot = anchor;
    r->sizeDelta = size;
    r->anchoredPosition = position;
    return r;
  }

  // A plain-colour image with a button on it, wired to counter when given.
  Button* AddButton(SceneObject* parent, const std::string& name, Vector2 anchor, Vector2 size, Vector2 position,
                    UiCounter* counter = nullptr) {
    UiRect* r = AddRect(parent, name, anchor, size, position);
    r->object().AddComponent<Image>()->color = Color::FromBytes(0, 200, 0);
    auto* b = r->object().AddComponent<Button>();
    if (counter) {
      b->onClick.push_back(counter->Call("Click"));
      b->onPress.push_back(counter->Call("Press"));
      b->onRelease.push_back(counter->Call("Release"));
    }
    return b;
  }

  static Vector2 Center(const UiRect& r) {
    ScreenRect s = r.screenRect();
    return {s.x + s.width / 2, s.y + s.height / 2};
  }
  static Vector2 Center(const Component& c) { return Center(*c.GetComponent<UiRect>()); }

  bool Pointer(PointerEventType type, int id, Vector2 at) { return ui.RoutePointer(world, {type, id, at}); }
  void Frame() { world.Frame(1.0 / 60); }

  // Systems and the back end outlive the world; the UI leaves the renderer's hook before it goes.
  Log log;
  SpriteLibrary sprites;
  std::unique_ptr<OffscreenBackend> backend;
  Renderer renderer;
  Input input;
  UiSystem ui;
  World world;
};

}  // namespace bv::test
