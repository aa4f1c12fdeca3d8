/*
 * Lays children out in equal cells. PreferredSize and Arrange both count the children first, ask
 * Columns for the column count and round the rows up, so the size and the placement follow the
 * same rules. Arrange then goes over the children a second time and gives each its driven
 * rectangle.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/Fields.h"
#include "platform/ui/EnumCodec.h"

namespace bv {
namespace {
// Indexed by value, so the order must follow GridConstraint.
constexpr std::array<std::string_view, 3> kConstraints = {"Flexible", "FixedColumnCount", "FixedRowCount"};
}

BV_DEFINE_COMPONENT(GridLayoutGroup)

void GridLayoutGroup::Describe(TypeBuilder<GridLayoutGroup>& t) {
  t.Inherit<LayoutGroup>();
  t.Field("cellSize", &GridLayoutGroup::cellSize);
  t.Field("spacing", &GridLayoutGroup::spacing);
  t.Field("constraint", &GridLayoutGroup::constraint);
  t.Field("constraintCount", &GridLayoutGroup::constraintCount);
}

bool FieldCodec<GridConstraint>::Read(GridConstraint& out, const nlohmann::json& j, BindContext& ctx) {
  return ui_detail::ReadEnum(out, j, ctx, kConstraints, "a grid constraint");
}
nlohmann::json FieldCodec<GridConstraint>::Write(const GridConstraint& v) {
  return ui_detail::WriteEnum(v, kConstraints);
}

int GridLayoutGroup::Columns(int n, float innerWidth) const {
  if (n <= 0) return 1;
  // A count of zero or less acts as 1, which also keeps the division below valid.
  int count = std::max(1, constraintCount);
  switch (constraint) {
    case GridConstraint::FixedColumnCount:
      return count;
    case GridConstraint::FixedRowCount:
      // Rounds up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns. Cells still fill row by row,
      // so 5 children with a count of 4 get 2 columns and only 3 rows.
      return (n + count - 1) / count;
    case GridConstraint::Flexible:
      break;
  }
  // A row has one gap fewer than cells, so one gap is added to the width before dividing: 320 wide
  // with cells of 100 and gaps of 10 gives 330 / 110 = 3. The small addend keeps rounding error
  // from losing an exact fit.
  float step = cellSize.x + spacing.x;
  int fit = step > 0 ? static_cast<int>(std::floor((innerWidth + spacing.x) / step + 1e-4f)) : n;
  return std::clamp(fit, 1, n);
}

Vector2 GridLayoutGroup::PreferredSize(const CanvasRect& self) {
  int n = 0;
  ForEachChild([&](UiRect&) { ++n; });
  // A fixed column count above the number of children must not widen the block; the inner max
  // keeps the divisor at 1 or more without children.
  int cols = std::min(Columns(n, Inner(self).width), std::max(n, 1));
  int rows = n > 0 ? (n + cols - 1) / cols : 0;
  auto span = [](int count, float cell, float gap) {
    return count > 0 ? static_cast<float>(count) * cell + static_cast<float>(count - 1) * gap : 0.f;
  };
  return {span(cols, cellSize.x, spacing.x) + padding.left + padding.right,
          span(rows, cellSize.y, spacing.y) + padding.top + padding.bottom};
}

void GridLayoutGroup::Arrange(const CanvasRect& self) {
  const CanvasRect inner = Inner(self);
  int n = 0;
  ForEachChild([&](UiRect&) { ++n; });
  if (n == 0) return;
  const int cols = std::min(Columns(n, inner.width), n);
  const int rows = (n + cols - 1) / cols;
  const float blockWidth = static_cast<float>(cols) * cellSize.x + static_cast<float>(cols - 1) * spacing.x;
  const float blockHeight = static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y;
  const Vector2 align = AnchorFraction(childAlignment);
  const float left = inner.x + (inner.width - blockWidth) * align.x;
  // The layout's y points up, so this is the block's upper edge: its aligned bottom plus its
  // height.
  const float top = inner.y + (inner.height - blockHeight) * align.y + blockHeight;
  int i = 0;
  ForEachChild([&](UiRect& r) {
    // With 3 columns, child 4 lands in column 1 of row 1. A rectangle's y is its lower edge, hence
    // the extra cell height taken off below.
    int col = i % cols, row = i / cols;
    r.SetDriven({left + static_cast<float>(col) * (cellSize.x + spacing.x),
                 top - static_cast<float>(row) * (cellSize.y + spacing.y) - cellSize.y, cellSize.x, cellSize.y});
    ++i;
  });
}

}  // namespace bv
