#pragma once
// Children in cells of cellSize, filled left to right and then top to bottom; the block of cells
// is placed in the padded rectangle by childAlignment. Columns: as many as fit (Flexible), or a
// fixed number of columns or rows (constraintCount).
#include "platform/ui/LayoutGroup.h"

namespace bv {

enum class GridConstraint {
  Flexible = 0,
  FixedColumnCount = 1,
  FixedRowCount = 2,
};

class GridLayoutGroup : public LayoutGroup {
  BV_COMPONENT(GridLayoutGroup)
 public:
  Vector2 cellSize{100, 100};
  Vector2 spacing{0, 0};
  GridConstraint constraint = GridConstraint::Flexible;
  int constraintCount = 2;

  void Arrange(const CanvasRect& self) override;
  Vector2 PreferredSize(const CanvasRect& self) override;

  // Columns for n children inside this inner width.
  int Columns(int n, float innerWidth) const;
};

template <>
struct FieldCodec<GridConstraint> {
  static bool Read(GridConstraint& out, const nlohmann::json& j, BindContext& ctx);
  static nlohmann::json Write(const GridConstraint& v);
};

}  // namespace bv
