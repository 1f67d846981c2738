/*
 * Takes one source text through tokenizing, parsing and writing, with a shared diagnostics object
 * deciding whether output is produced and kept.
 */
#include "compiler/compile.h"

#include "compiler/diagnostics.h"
#include "compiler/lexer.h"
#include "compiler/parser.h"
#include "compiler/source.h"
#include "compiler/writer.h"

namespace zuvu::pc {

CompileResult compile_text(const std::string& name, const std::string& absolute, std::string text) {
  Source source;
  source.name = name;
  source.text = std::move(text);
  source.index_lines();
  Diagnostics diags(source);
  CompileResult result;
  std::vector<Token> tokens = tokenize(source, diags);
  Program program;
  if (tokens.size() <= kMaxTokens) parse_program(source, tokens, diags, program);
  std::string out;
  if (!diags.errors()) out = write_pcode(source, absolute, program, diags);
  result.messages = diags.format();
  result.ok = diags.errors() == 0;
  // The writer is handed diags too, so errors are counted again after it; pcode stays empty on
  // failure.
  if (result.ok) result.pcode = std::move(out);
  return result;
}

}  // namespace zuvu::pc
