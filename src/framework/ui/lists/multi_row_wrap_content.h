#pragma once

#include "engine/widgets/layout/widget_wrap_content.h"

namespace qel {

/// A recycling grid: `rowNum` items a row (a column, in a horizontal list), `rowWidth` apart within it and
/// `itemSize` from one row to the next. Children that do not fill a whole row stay hidden.
class MultiRowWrapContent : public WidgetWrapContent {
public:
    int32_t rowNum = 3;
    int32_t rowWidth = 100;

    void SortBasedOnScrollMovement() override;
    void ResetChildPositions() override;
    void WrapContent() override;
    void UpdateItem(Transform* item, int32_t index) override;
};

}  // namespace qel
