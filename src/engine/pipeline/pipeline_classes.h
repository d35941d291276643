/*
 * Offers the one call that registers the pipeline's classes with `Classes`.
 */
#pragma once

namespace qel {

class Classes;

void DeclarePipelineClasses(Classes& classes);

}  // namespace qel
