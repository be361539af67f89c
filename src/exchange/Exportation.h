// The document's exports: the writing of output formats 4 to 11 into a file (installed as the
// document's export at start-up), and the Export menu's commands, each of which chooses its format
// and saves a copy of the document in it through the save dialog.
#pragma once

#include <cstdint>
#include <filesystem>

class TKivDoc;

// Output format by export command (10011 to 10016, 10019); 0 for another number.
int16_t FormatDeCommande(int16_t commande);

// Format `format` of the document into `path`, through a temporary file that replaces `path` only
// when everything was written: 0, or the failure's status (the file stays as it was, the
// document unchanged). Formats 2 and 3 have no writer: refused, nothing touched.
int32_t ExporterDocument(TKivDoc& doc, int16_t format, const std::filesystem::path& path);

// Registers the export commands and installs the export; and takes them back.
void ExportationAtLaunch();
void ExportationAtExit();
