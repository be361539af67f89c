// Helpers for the system's texts: multi-line texts whose lines are separated by a carriage return
// (byte 13), byte replacement, and the padding of fixed-width name fields before they are written.
#pragma once

#include <cstdint>

extern const char* const EOL_MAC;  // "\r", the line separator of the system's multi-line texts
extern const char* const EOL_DOS;  // "\r\n"
extern const char* const EOL_UNX;  // "\n"

// Number of lines: 1 + the number of carriage returns; 0 for a null text.
int16_t GetNbLigne(const char* text);
// Copies line n (1-based) without its carriage return into line and returns line; null for a null
// or empty text, for n < 1 and when the text has fewer than n lines.
char* GetLigne(const char* text, int16_t n, char* line);
// Stores the offset of each carriage return and of the terminator (the ends of the lines) into
// ends (when not null), at most max of them; returns the number of lines counted.
int16_t GetLigneStarts(const char* text, int16_t max, int16_t* ends);
// Replaces every byte `from` of the text by `to`.
void RemplacerCaract(char* text, char from, char to);
// Prepares a fixed-width field of width bytes: the bytes after the terminator up to width - 2
// become pad and byte width - 1 becomes 0, so a longer text is cut to width - 1 characters.
void CompleterChaine(char* text, int32_t width, char pad);
