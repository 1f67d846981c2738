#!/usr/bin/env bash
# The compiler's reading side names no instruction: its files build and check trees and call
# the generator only for a routine's entry, body and exit. Any instruction they emitted would
# go through the instruction list (code_) or one of the generator's helpers, so neither may
# appear in them (code_.new_label() only allocates a label). And the generator reports no
# error: every diagnostic comes from the checks, as the trees are built.
#   layers.sh SOURCE_DIR
set -u
dir=$1/src/compiler
fail=0
readers=(lexer.cpp declarations.cpp statements.cpp calls.cpp tree_build.cpp type_rules.cpp ranges.cpp
  parser.cpp types.cpp)
generators=(stmt_gen.cpp routine_gen.cpp tree_gen.cpp expressions.cpp variant_gen.cpp)
emitters='\b(op|jump|csp|ldc_int|ldc_const|push_const|push_file|push_address|apply_pending|load|load_cond_value|place_label|rem|store|range_check|convert_to_real|note_check|copy_text|look_at_input|forget_look|case_dispatch|gen_[a-z_]+|gen)\s*\('
for f in "${readers[@]}"; do
  [ -f "$dir/$f" ] || { echo "FAIL: no $f"; fail=1; continue; }
  # comments left out: they may describe the code that is generated
  hits=$(sed 's|//.*||' "$dir/$f" | grep -nE "$emitters|code_\.[a-z_]+" | grep -vE 'code_\.new_label\(\)' |
    grep -vE '\b(gen_entry|gen_statements|gen_exit)\(')
  if [ -n "$hits" ]; then
    echo "FAIL: $f emits code:"
    echo "$hits"
    fail=1
  fi
done
for f in "${generators[@]}"; do
  [ -f "$dir/$f" ] || { echo "FAIL: no $f"; fail=1; continue; }
  hits=$(sed 's|//.*||' "$dir/$f" | grep -nE '\b(error|warning)\s*\(')
  if [ -n "$hits" ]; then
    echo "FAIL: $f reports a diagnostic:"
    echo "$hits"
    fail=1
  fi
done
exit $fail
