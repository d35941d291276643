#pragma once

#include "engine/widgets/arabic_type.h"

#include <functional>
#include <string>
#include <string_view>

/// The text-direction facade that labels pass their text through. The framework's start-up sets these; left
/// unset, a label shows its text in logical order.
namespace qel::LabelHooks {

inline std::function<int(std::string_view)> GetBaseLevel, GetBBCodeBaseLevel;
inline std::function<std::string(std::string_view, int baseLevel, bool replaceEntities, ArabicType)>
    GetDisplay;
inline std::function<std::string(std::string_view, int baseLevel, ArabicType)> GetBBCodeDisplay;
inline std::function<std::string(std::string_view)> AddALM;

}  // namespace qel::LabelHooks
