// How the screen shows a byte: code page 437 as UTF-8 where the locale can show it, ASCII
// stand-ins elsewhere. Also used wherever a byte from a file would otherwise reach a terminal
// raw (the loader's reports), so that it shows there as the debugger shows it.
#pragma once

#include <cstdint>
#include <string>

namespace zuvu {

// True when the user's locale (LC_ALL, LC_CTYPE, LANG) uses UTF-8.
bool locale_is_utf8();

// Appends the text for one screen byte: control codes give their code page glyphs (or '?', or a
// blank for 0 and 255), so no byte can act as a control sequence.
void append_glyph(std::string& out, uint8_t c, bool utf8);

// Every byte of text through glyph, with the locale's choice.
std::string shown_as_on_screen(const std::string& text);

}  // namespace zuvu
