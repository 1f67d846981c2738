// Whether a function's body assigns its result on every way through it, so that the run needs
// no flag to find a function that ends without one.
#pragma once

#include <vector>

#include "compiler/stmt_tree.h"

namespace zuvu::pc::detail {

// True when every way through `body` that reaches its end assigns the result of `f` (a halt
// never reaches it). A body with a label or a goto is not followed: control may enter past an
// assignment. Assignments from routines inside f are not counted: they can only add to these.
bool assigns_result_on_every_path(const std::vector<Stmt*>& body, const Routine* f);

}  // namespace zuvu::pc::detail
