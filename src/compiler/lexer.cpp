/*
 * Turns Pascal source text into a flat list of tokens ending in an end marker, in one forward pass
 * over the bytes. Each round skips blanks and comments, notes the position, then lets the first
 * character choose between a word, a number, a string and a symbol. The scanning methods share one
 * cursor with its line bookkeeping, and they report errors to the caller's diagnostics and carry
 * on, so one pass can report several mistakes. The keyword table serves both directions:
 * recognising words while scanning, and spelling them in messages.
 */
#include "compiler/lexer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace zuvu::pc {

namespace {

struct Keyword {
  const char* text;
  Tok tok;
};

// The spellings must be lower case, because they are compared with the folded text of a word.
// `kEnd_` is the word "end"; `kEnd` without the underscore marks the end of the source.
constexpr Keyword kKeywords[] = {
    {"and", Tok::kAnd},
    {"array", Tok::kArray},
    {"begin", Tok::kBegin},
    {"case", Tok::kCase},
    {"const", Tok::kConst},
    {"div", Tok::kDiv},
    {"do", Tok::kDo},
    {"downto", Tok::kDownto},
    {"else", Tok::kElse},
    {"end", Tok::kEnd_},
    {"file", Tok::kFile},
    {"for", Tok::kFor},
    {"function", Tok::kFunction},
    {"goto", Tok::kGoto},
    {"if", Tok::kIf},
    {"in", Tok::kIn},
    {"label", Tok::kLabel},
    {"mod", Tok::kMod},
    {"nil", Tok::kNil},
    {"not", Tok::kNot},
    {"of", Tok::kOf},
    {"or", Tok::kOr},
    {"packed", Tok::kPacked},
    {"procedure", Tok::kProcedure},
    {"program", Tok::kProgram},
    {"record", Tok::kRecord},
    {"repeat", Tok::kRepeat},
    {"set", Tok::kSet},
    {"then", Tok::kThen},
    {"to", Tok::kTo},
    {"type", Tok::kType},
    {"until", Tok::kUntil},
    {"var", Tok::kVar},
    {"while", Tok::kWhile},
    {"with", Tok::kWith},
};

// Holds references to the source text and the diagnostics, so both must outlive it. The tokens
// carry their own copies of the text.
class Lexer {
 public:
  Lexer(const Source& s, Diagnostics& d) : text_(s.text), diags_(d) {
    // Editors that write a UTF-8 byte order mark put it before the program heading.
    if (text_.compare(0, 3, "\xEF\xBB\xBF") == 0) i_ = line_start_ = 3;
  }

  // Terminates because `scan` consumes at least one character per call, even when it yields no
  // token.
  std::vector<Token> run() {
    std::vector<Token> out;
    for (;;) {
      skip_blanks_and_comments();
      Token t;
      t.at = here();
      if (i_ >= text_.size()) {
        t.kind = Tok::kEnd;
        out.push_back(t);
        return out;
      }
      // Tested after the end of the text, so a source with exactly `kMaxTokens` symbols passes;
      // only a further symbol raises the error. The list still ends with `kEnd`.
      if (out.size() == kMaxTokens) {
        diags_.error(t.at, "the program has more than " +
                               with_commas(static_cast<long long>(kMaxTokens)) +
                               " symbols; the machine could not hold its code");
        t.kind = Tok::kEnd;
        out.push_back(t);
        return out;
      }
      if (scan(t)) out.push_back(std::move(t));
    }
  }

 private:
  // Columns count bytes from 1, so a tab is one column and a UTF-8 character of two bytes is two.
  Position here() const { return {line_, static_cast<int>(i_ - line_start_) + 1}; }
  // Past the end this gives '\0', which a NUL byte in the source also gives; `at_end` tells the
  // two apart.
  char peek(size_t k = 0) const { return i_ + k < text_.size() ? text_[i_ + k] : '\0'; }
  bool at_end(size_t k = 0) const { return i_ + k >= text_.size(); }
  // The cursor must move through here, one character at a time, or the line count and column base
  // go wrong. It reads the current character, so it must not be called at the end of the text.
  void advance() {
    if (text_[i_] == '\n') {
      ++line_;
      line_start_ = i_ + 1;
    }
    ++i_;
  }

  void skip_blanks_and_comments() {
    while (!at_end()) {
      char c = peek();
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
        advance();
      } else if (c == '{' || (c == '(' && peek(1) == '*')) {
        Position start = here();
        advance();
        // Both characters of "(*" are passed before the search for the end, so the star in "(*)"
        // cannot close the comment it opens.
        if (c == '(') advance();
        bool closed = false;
        while (!at_end()) {
          // Either closer ends either kind of comment, so "{ ... *)" is complete. Comments do not
          // nest: the first closer ends the whole.
          if (peek() == '}' || (peek() == '*' && peek(1) == ')')) {
            if (peek() == '*') advance();
            advance();
            closed = true;
            break;
          }
          if (peek() == '\0') {
            diags_.error(here(), "a NUL byte in a comment");
            nul_reported_ = true;
          }
          advance();
        }
        if (!closed) diags_.error(start, "unterminated comment");
      } else {
        return;
      }
    }
  }

  // Fills in the token and returns true, or returns false when the character begins no symbol; it
  // is then already consumed and the caller goes on. Expects the cursor on a character that is
  // neither blank nor the start of a comment.
  bool scan(Token& t) {
    char c = peek();
    unsigned char uc = static_cast<unsigned char>(c);
    if (std::isalpha(uc)) {
      size_t start = i_;
      while (!at_end() && (std::isalnum(static_cast<unsigned char>(peek())) || peek() == '_')) {
        advance();
      }
      t.text = text_.substr(start, i_ - start);
      t.lower = t.text;
      for (char& ch : t.lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      t.kind = Tok::kIdent;
      for (const Keyword& k : kKeywords) {
        if (t.lower == k.text) t.kind = k.tok;
      }
      return true;
    }
    if (std::isdigit(uc)) return scan_number(t);
    if (c == '\'') return scan_string(t);
    advance();
    switch (c) {
      case '+': t.kind = Tok::kPlus; return true;
      case '-': t.kind = Tok::kMinus; return true;
      case '*': t.kind = Tok::kStar; return true;
      case '/': t.kind = Tok::kSlash; return true;
      case '=': t.kind = Tok::kEq; return true;
      case '<':
        if (peek() == '>') {
          advance();
          t.kind = Tok::kNe;
          return true;
        }
        if (peek() == '=') {
          advance();
          t.kind = Tok::kLe;
          return true;
        }
        t.kind = Tok::kLt;
        return true;
      case '>':
        if (peek() == '=') {
          advance();
          t.kind = Tok::kGe;
          return true;
        }
        t.kind = Tok::kGt;
        return true;
      case '(':
        // "(." and ".)" are the alternative spellings of the square brackets. "(*" does not get
        // this far, having been skipped as a comment.
        if (peek() == '.') {
          advance();
          t.kind = Tok::kLBrack;
          return true;
        }
        t.kind = Tok::kLParen;
        return true;
      case ')': t.kind = Tok::kRParen; return true;
      case '[': t.kind = Tok::kLBrack; return true;
      case ']': t.kind = Tok::kRBrack; return true;
      case ':':
        if (peek() == '=') {
          advance();
          t.kind = Tok::kAssign;
          return true;
        }
        t.kind = Tok::kColon;
        return true;
      case '.':
        if (peek() == '.') {
          advance();
          t.kind = Tok::kDotDot;
          return true;
        }
        if (peek() == ')') {
          advance();
          t.kind = Tok::kRBrack;
          return true;
        }
        t.kind = Tok::kDot;
        return true;
      case ',': t.kind = Tok::kComma; return true;
      case ';': t.kind = Tok::kSemi; return true;
      case '^':
      case '@': t.kind = Tok::kCaret; return true;
      default: break;
    }
    // One message for a run of bad bytes (a binary file is one mistake, not thousands).
    if (uc == 0) {
      if (!nul_reported_) diags_.error(t.at, "a NUL byte in the source");
      nul_reported_ = true;
    } else if (!bad_reported_line_ || bad_reported_line_ != t.at.line) {
      char buf[64];
      if (uc >= 32 && uc < 127) {
        std::snprintf(buf, sizeof buf, "unexpected character '%c'", c);
      } else {
        std::snprintf(buf, sizeof buf, "unexpected byte 0x%02x", uc);
      }
      diags_.error(t.at, buf);
      bad_reported_line_ = t.at.line;
    }
    return false;
  }

  bool scan_number(Token& t) {
    size_t start = i_;
    while (std::isdigit(static_cast<unsigned char>(peek()))) advance();
    bool real = false;
    // The point belongs to the number only when a digit follows: "1..5" gives 1, '..' and 5, and
    // "1.)" leaves ".)" to be read as a bracket.
    if (peek() == '.' && std::isdigit(static_cast<unsigned char>(peek(1)))) {
      real = true;
      advance();
      while (std::isdigit(static_cast<unsigned char>(peek()))) advance();
    }
    // The letter is taken only with a digit behind it or behind its sign. "2e+" therefore stays
    // the integer 2, and the "e" is left for the separator check below.
    if ((peek() == 'e' || peek() == 'E') && (std::isdigit(static_cast<unsigned char>(peek(1))) ||
                                             ((peek(1) == '+' || peek(1) == '-') &&
                                              std::isdigit(static_cast<unsigned char>(peek(2)))))) {
      real = true;
      advance();
      if (peek() == '+' || peek() == '-') advance();
      while (std::isdigit(static_cast<unsigned char>(peek()))) advance();
    }
    std::string digits = text_.substr(start, i_ - start);
    if (real) {
      t.kind = Tok::kReal;
      t.real_value = std::strtod(digits.c_str(), nullptr);
      if (std::isinf(t.real_value)) {
        diags_.error(t.at, "the real number " + digits + " is beyond the machine's reals");
        // The token is still delivered, with a harmless value, so parsing can go on after the
        // error.
        t.real_value = 0;
      }
    } else {
      t.kind = Tok::kInteger;
      long long v = 0;
      for (char d : digits) {
        v = v * 10 + (d - '0');
        // Capping at every digit keeps the product from overflowing however long the number:
        // 12345678901 reaches 1234567890, is cut to 1000000000, and the last digit's 10000000001
        // is cut again.
        if (v > 1000000000LL) v = 1000000000LL;  // far beyond any 16-bit figure
      }
      t.int_value = v;
    }
    t.text = digits;
    // Pascal separates a number from a word that follows it (`8 div 2`, not `8div 2`).
    if (std::isalpha(static_cast<unsigned char>(peek()))) {
      // Looks ahead without moving the cursor, so the word is still scanned as the next token. The
      // message quotes at most 40 characters of it.
      size_t end = i_;
      while (end < text_.size() && std::isalnum(static_cast<unsigned char>(text_[end]))) ++end;
      diags_.error(here(), "a separator is needed between the number '" + digits + "' and '" +
                               text_.substr(i_, std::min<size_t>(end - i_, 40)) + "'");
    }
    return true;
  }

  bool scan_string(Token& t) {
    advance();  // the opening quote
    std::string s;
    for (;;) {
      // A string may not cross a line. The line end is left unread and the characters so far still
      // form a token, so the damage stays on this line.
      if (at_end() || peek() == '\n' || peek() == '\r') {
        diags_.error(t.at, "unterminated string");
        break;
      }
      if (peek() == '\'') {
        advance();
        // A doubled quote stands for one quote, and a single one ends the string: 'it''s' gives
        // it's, and '' gives the empty string.
        if (peek() == '\'') {
          s += '\'';
          advance();
          continue;
        }
        break;
      }
      if (peek() == '\0') {
        if (!nul_reported_) diags_.error(here(), "a NUL byte in a string");
        nul_reported_ = true;
      }
      s += peek();
      advance();
    }
    t.kind = Tok::kString;
    t.text = s;
    return true;
  }

  const std::string& text_;
  Diagnostics& diags_;
  size_t i_ = 0;
  int line_ = 1;
  size_t line_start_ = 0;
  bool nul_reported_ = false;
  int bad_reported_line_ = 0;
};

}  // namespace

std::vector<Token> tokenize(const Source& source, Diagnostics& diags) {
  return Lexer(source, diags).run();
}

// The wording used in messages. Symbols are spelled out here, while keywords fall through to the
// table, so a new keyword needs only its table entry.
std::string token_name(Tok t) {
  switch (t) {
    case Tok::kEnd: return "the end of the file";
    case Tok::kIdent: return "an identifier";
    case Tok::kInteger: return "a number";
    case Tok::kReal: return "a real number";
    case Tok::kString: return "a string";
    case Tok::kPlus: return "'+'";
    case Tok::kMinus: return "'-'";
    case Tok::kStar: return "'*'";
    case Tok::kSlash: return "'/'";
    case Tok::kEq: return "'='";
    case Tok::kNe: return "'<>'";
    case Tok::kLt: return "'<'";
    case Tok::kLe: return "'<='";
    case Tok::kGt: return "'>'";
    case Tok::kGe: return "'>='";
    case Tok::kLParen: return "'('";
    case Tok::kRParen: return "')'";
    case Tok::kLBrack: return "'['";
    case Tok::kRBrack: return "']'";
    case Tok::kAssign: return "':='";
    case Tok::kDot: return "'.'";
    case Tok::kDotDot: return "'..'";
    case Tok::kComma: return "','";
    case Tok::kSemi: return "';'";
    case Tok::kColon: return "':'";
    case Tok::kCaret: return "'^'";
    default: break;
  }
  for (const Keyword& k : kKeywords) {
    if (k.tok == t) return std::string("'") + k.text + "'";
  }
  return "a token";
}

}  // namespace zuvu::pc
