#include "console/glyphs.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <cstring>

#include "console/screen.h"

namespace zuvu {

namespace {

// Code page 437 as UTF-8, for the drawing characters and whatever bytes a source line holds.
// Control codes show as their code page glyphs, so no byte of a p-code file can reach the
// terminal as a control sequence.
const char* const kCp437Low[32] = {" ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙",
                                   "♂", "♀", "♪", "♫", "☼", "►", "◄", "↕", "‼", "¶", "§",
                                   "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼"};
const char* const kCp437High[128] = {
    "Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å", "É", "æ", "Æ",
    "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ", "á", "í", "ó", "ú", "ñ", "Ñ",
    "ª", "º", "¿", "⌐", "¬", "½", "¼", "¡", "«", "»", "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕",
    "╣", "║", "╗", "╝", "╜", "╛", "┐", "└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦",
    "╠", "═", "╬", "╧", "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐",
    "▀", "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩", "≡", "±",
    "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", " "};

// Where the locale cannot show them: stand-ins for the drawing characters, '?' for the rest.
char ascii_stand_in(uint8_t c) {
  if (c >= 32 && c < 127) return static_cast<char>(c);
  switch (c) {
    case 0:
    case 255: return ' ';
    case kFrame: return '#';
    case kFullBlock: return '=';
    case kLowerHalf: return '-';
    case kLeftHalf:
    case kRightHalf: return '|';
    case kMarker: return '>';
    default: return '?';
  }
}

}  // namespace

bool locale_is_utf8() {
  locale_t loc = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (loc != static_cast<locale_t>(0)) {
    bool utf8 = std::strcmp(nl_langinfo_l(CODESET, loc), "UTF-8") == 0;
    freelocale(loc);
    return utf8;
  }
  // A locale that is named but not installed: go by its name.
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    return strcasestr(value, "utf-8") != nullptr || strcasestr(value, "utf8") != nullptr;
  }
  return false;
}

void append_glyph(std::string& out, uint8_t c, bool utf8) {
  if (!utf8) {
    out += ascii_stand_in(c);
  } else if (c >= 128) {
    out += kCp437High[c - 128];
  } else if (c < 32) {
    out += kCp437Low[c];
  } else if (c == 127) {
    out += "⌂";
  } else {
    out += static_cast<char>(c);
  }
}

std::string shown_as_on_screen(const std::string& text) {
  static const bool utf8 = locale_is_utf8();
  std::string shown;
  for (unsigned char c : text) append_glyph(shown, c, utf8);
  return shown;
}

}  // namespace zuvu
