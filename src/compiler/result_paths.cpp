#include "compiler/result_paths.h"

namespace zuvu::pc::detail {

namespace {

bool jumps(const Stmt* s) {
  if (s == nullptr) return false;
  if (s->label >= 0 || s->k == Stmt::kGoto) return true;
  for (const Stmt* b : s->body)
    if (jumps(b)) return true;
  for (const CaseArm& a : s->arms)
    if (jumps(a.body)) return true;
  return false;
}

bool assigns(const Stmt* s, const Routine* f);

// A sequence assigns when one of its statements does: without jumps each one runs in turn.
bool all_assign(const std::vector<Stmt*>& list, const Routine* f) {
  for (const Stmt* s : list)
    if (assigns(s, f)) return true;
  return false;
}

bool assigns(const Stmt* s, const Routine* f) {
  if (s == nullptr) return false;
  switch (s->k) {
    case Stmt::kAssign: return s->dest == nullptr && s->routine == f;
    case Stmt::kStd: return s->std == sHalt;
    case Stmt::kCompound:
    case Stmt::kRepeat: return all_assign(s->body, f);
    case Stmt::kWith: return !s->body.empty() && assigns(s->body[0], f);
    case Stmt::kIf: return s->body.size() == 2 && assigns(s->body[0], f) && assigns(s->body[1], f);
    case Stmt::kCase:
      // A selector that no arm takes is a run-time error of its own.
      for (const CaseArm& a : s->arms)
        if (!assigns(a.body, f)) return false;
      return !s->arms.empty();
    default: return false;  // while and for may run their bodies never
  }
}

}  // namespace

bool assigns_result_on_every_path(const std::vector<Stmt*>& body, const Routine* f) {
  for (const Stmt* s : body)
    if (jumps(s)) return false;
  return all_assign(body, f);
}

}  // namespace zuvu::pc::detail
