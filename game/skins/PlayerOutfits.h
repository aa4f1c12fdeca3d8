#pragma once
// One outfit of the catalogue: a full set of body-part sprites, its price in the shop and the
// icon of its shop button. A plain record; PlayerSkins reads it from the catalogue file.
#include <vector>

#include "platform/render/Sprite.h"

namespace bv {

struct PlayerOutfits {
  // One sprite per body-part renderer of a figure, in the order of the figure's renderer list
  // (ChangeSelectionChr::playerBody). Each carries its own pivot, so joints stay put.
  std::vector<SpriteHandle> _playerBodyparts;
  int price = 0;  // coins
  SpriteHandle head;
};

}  // namespace bv
