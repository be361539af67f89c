// The program's debug log, "KIV.OUT" in the preferences folder. It depends on the platform alone,
// so that every part of the foundation can write to it.
#pragma once

// The first call of a run replaces the file and writes the header "Session : " with the date and
// time; each call writes the text and CR LF and returns the number of characters of the formatted
// text (0 without a file).
int KivPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Closes the log; the next call starts a new one (at exit, and in tests).
void KivPrintfFermer();
