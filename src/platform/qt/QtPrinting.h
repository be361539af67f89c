// The print host of the Qt back end: page setup in QPageSetupDialog, the job dialog in QPrintDialog,
// jobs on QPrinter (printers and PDF files) and PostScript files written by the PostScript surface.
// In a scripted run no dialog shows: page setup keeps the settings and the job's output file is
// asked of the file dialog host, whose scripted answers name it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/framework/Printing.h"

class QPrintDialog;

namespace platform {

// Whether a print may go to the file `file`, found without making or opening anything there: empty
// when it may, else why not, for the user (a folder, a name that cannot be written, a link that
// another user put in a shared folder or one to a missing file). `*exists` (when given) says
// whether a file is there already, which the print would replace.
std::string printFileProblem(const std::filesystem::path& file, bool* exists = nullptr);

// Makes the job dialog's OK, for a print to a file, check the file's name with printFileProblem
// and ask before a file there is replaced, in place of the dialog's own check, which makes the file
// to try it (through a link at the name) and leaves it there when the print is then cancelled.
// Its OK for a printer is the dialog's own.
void checkPrintFileOnOk(QPrintDialog& dialog);

class QtPrinting : public PrintHost {
 public:
  explicit QtPrinting(bool interactive) : interactive_(interactive) {}

  bool hasPrinter() const override;
  bool poseSetupDialog(PrintSettings& settings) override;
  bool poseJobDialog(PrintSettings& settings) override;
  std::unique_ptr<PrintJob> openJob(const PrintSettings& settings, std::string* error) override;

 private:
  bool interactive_;
};

}  // namespace platform
