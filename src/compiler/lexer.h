// Pascal tokens. Keywords and identifiers are case-insensitive: `lower` holds the folded text.
#pragma once

#include <string>
#include <vector>

#include "compiler/diagnostics.h"
#include "compiler/source.h"

namespace zuvu::pc {

enum class Tok {
  kEnd,
  kIdent,
  kInteger,
  kReal,
  kString,
  // symbols
  kPlus,
  kMinus,
  kStar,
  kSlash,
  kEq,
  kNe,
  kLt,
  kLe,
  kGt,
  kGe,
  kLParen,
  kRParen,
  kLBrack,
  kRBrack,
  kAssign,
  kDot,
  kDotDot,
  kComma,
  kSemi,
  kColon,
  kCaret,
  // keywords
  kAnd,
  kArray,
  kBegin,
  kCase,
  kConst,
  kDiv,
  kDo,
  kDownto,
  kElse,
  kEnd_,
  kFile,
  kFor,
  kFunction,
  kGoto,
  kIf,
  kIn,
  kLabel,
  kMod,
  kNil,
  kNot,
  kOf,
  kOr,
  kPacked,
  kProcedure,
  kProgram,
  kRecord,
  kRepeat,
  kSet,
  kThen,
  kTo,
  kType,
  kUntil,
  kVar,
  kWhile,
  kWith,
};

struct Token {
  Tok kind = Tok::kEnd;
  Position at;
  std::string text;         // identifier as spelled; string literal's characters
  std::string lower;        // identifier folded to lower case
  long long int_value = 0;  // saturates far beyond 16 bits
  double real_value = 0;
};

// Reads the whole source into tokens; lexical errors go to the diagnostics and the offending
// characters are skipped.
// The most symbols a source may have: far more than a program that fits the machine's code
// array, and few enough that the compiler's memory stays bounded whatever the input.
constexpr size_t kMaxTokens = 1000000;

// The source's symbols, ending with kEnd; one more than kMaxTokens (after an error) when the
// source has too many.
std::vector<Token> tokenize(const Source& source, Diagnostics& diags);

std::string token_name(Tok t);

}  // namespace zuvu::pc
