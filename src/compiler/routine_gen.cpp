// The code of a routine's entry and exit, and of the routines the compiler adds to a program
// (calls through procedure parameters, standard functions passed as arguments).
#include "compiler/parser_state.h"
#include "compiler/stack_extent.h"

namespace zuvu::pc::detail {

Parser::RoutineCode Parser::gen_entry(Routine* r) {
  RoutineCode c;
  c.start = code_.mark();
  code_.place(r->label);
  r->entry = code_.address_of_next();
  c.frame_label = code_.new_label();
  c.depth_label = code_.new_label();
  code_.op("ent", " 0", c.frame_label);
  code_.op("ent", " 1", c.depth_label);
  // Structured value parameters arrive as addresses; the callee works on its own copy.
  for (Var* v : r->vars) {
    if (v->copy_from >= 0) {
      op("lda", " 0" + num(v->offset));
      op("loda", " 0" + num(v->copy_from / 2));
      op("movi", num(v->type->size));
    }
  }
  // A value conformant array is copied into the heap, its size known only now.
  for (Var* v : r->vars) {
    if (v->copied) {
      op("lda", " 0" + num(v->offset));
      push_conformant_bytes(v);
      csp("vcp");
    }
  }
  // Files: the program's parameters are opened under their names for the run; other file
  // variables get scratch files of their own for the block's life, deleted at its end.
  for (Var* v : r->vars) {
    if (v->mode == Mode::kLocal && (v->type->kind == Kind::kText || v->type->kind == Kind::kFile) &&
        !(r == prog_.main && (v->lower == "input" || v->lower == "output"))) {
      c.files.push_back(v);
      // A program parameter that names no file is left for its reset (an error) or its first
      // write to open; others are scratch files of the block.
      csp(v->program_file ? "opm" : "ops");
      int size = v->type->kind == Kind::kText ? 1 : v->type->base->size;
      ldc_int(size);
      std::string name = v->lower;
      op("lca", "'" + name + "'");
      push_file(FileRef{v, 0, true, nullptr});
      op(v->type->kind == Kind::kText ? "opn" : "opnf", "");
    }
  }
  if (r->result_flag >= 0) {
    op("ldcb", " 0");
    op("strb", " 0" + num(r->result_flag));
  }
  return c;
}

int Parser::gen_exit(Routine* r, const RoutineCode& c) {
  for (Var* v : c.files) {
    if (!v->program_file) {
      push_file(FileRef{v, 0, true, nullptr});
      op("dlt", "");
    }
  }
  for (Var* v : r->vars) {
    if (v->mode == Mode::kLocal && v->type->kind != Kind::kText && v->type->kind != Kind::kFile &&
        contains_file(v->type))
      close_component_files(Place{true, v->level, v->offset}, v->type);
  }
  for (Var* v : r->vars) {
    if (v->copied) {
      op("loda", " 0" + num(v->offset / 2));
      push_conformant_bytes(v);
      op("inci", num(7));
      ldc_int(8);
      op("divi");
      csp("dsp");
    }
  }
  if (r->function) {
    if (r->result_flag >= 0) {
      op("lodb", " 0" + num(r->result_flag));
      csp("ufr");
      // Placed at the last statement, as the machine's own check at ret is.
      note_check(Position{}, "result", nullptr, 0, 0, r->name);
    }
    op(std::string("ret") + type_letter(r->result), " 0");
  } else {
    op("retp", " 0");
  }
  int bytes = frame_top_ + temp_max_;
  r->frame = bytes / 8 - 1;
  far_label_returns(r, c);
  r->end = code_.address_of_next();
  int extent = stack_extent(code_.entries(), c.start) + 1;
  code_.define(c.frame_label, r->frame);
  code_.define(c.depth_label, extent);
  if (r == prog_.main) {
    prog_.main_frame = r->frame;
    prog_.main_depth = extent;
  }
  return extent;
}

// A goto from a nested routine to one of r's labels comes to its unwind label with the label's
// activation in the unwind word. Each frame above that activation is left by its own ret (so
// the debugger and the checks see every return), made to come back here; then sp and ep are
// those of r's statements, and the files of the frames left behind (above its own, below the
// heap) are closed.
void Parser::far_label_returns(Routine* r, const RoutineCode& c) {
  for (auto& [label, unwind] : r->far_labels) {
    int leave = code_.new_label();
    code_.place(unwind);
    op("lda", num(0) + num(0));
    op("ldoi", num(kUnwindWord));
    op("equi");
    jump("fjp", leave);
    code_.op("ent", " 0", c.frame_label);
    code_.op("ent", " 1", c.depth_label);
    op("lda", num(0) + num((r->frame + 1) * 8));
    op("ldcn");
    csp("unw");
    jump("ujp", label);
    code_.place(leave);
    // The return cell gets this code's address: the address's first word goes into the spare
    // last word of the cell below it.
    code_.op_address_of("lda", " 0", unwind);
    op("stra", num(0) + num(15));
    op("retp", " 0");
  }
}

void Parser::finish() {
  // A call through a procedure parameter: the trampoline puts the parameter's static link into
  // the new mark and jumps to its code address (xjp adds the label's value, 0).
  for (auto& [cells, label] : trampolines_) {
    if (!zero_label_) {
      zero_label_ = code_.new_label();
      code_.define(zero_label_, 0);
    }
    int w = (5 + cells) * 4;
    code_.place(label);
    op("lodi", " 0" + num(w));
    op("stri", " 0 4");
    op("lodi", " 0" + num(w + 1));
    jump("xjp", zero_label_);
  }
  static const char* kNames[] = {"sin", "cos", "exp", "log", "sqt", "atn"};
  for (auto& [which, label] : wrappers_) {
    code_.place(label);
    op("lodr", " 0 20");
    op("ctp", std::string("         ") + kNames[which]);
    op("retr", " 0");
  }
}

}  // namespace zuvu::pc::detail
