// Printing as the code above the platform layer sees it: the page settings of a document (paper,
// margins, orientation, resolution, the output file), the page setup and job dialogs, and a job
// that hands out one drawing surface per page. The Qt back end prints through QPrinter (PDF files
// and printers) and writes PostScript files itself; tests install their own host.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/gfx/Surface.h"

namespace platform {

struct PrintSettings {
  // Paper in millimetres, as held upright; landscape turns it.
  double paperWidth = 210.0;
  double paperHeight = 297.0;
  bool landscape = false;
  // Margins in millimetres, on the page as printed.
  double marginLeft = 10.0;
  double marginTop = 10.0;
  double marginRight = 10.0;
  double marginBottom = 10.0;
  // Dots per inch of the job.
  int32_t resolution = 300;
  // The output: a file (PDF, or PostScript when its name ends in ".ps"); empty for the printer.
  std::filesystem::path file;
  // The pages to print, from 1.
  int32_t firstPage = 1;
  int32_t lastPage = 1;

  double pageWidth() const { return landscape ? paperHeight : paperWidth; }
  double pageHeight() const { return landscape ? paperWidth : paperHeight; }
  // The printable area of one page in dots (truncated); 0 when the margins leave nothing.
  int32_t printableWidth() const;
  int32_t printableHeight() const;
  // The margins leave room on the paper and the resolution is positive.
  bool usable() const { return printableWidth() > 0 && printableHeight() > 0; }
  bool toPostScript() const;
};

class PrintJob {
 public:
  virtual ~PrintJob() = default;
  // The surface of the next page, in dots from the top left of the printable area; the first call
  // starts the first page. Null when the page cannot be made.
  virtual gfx::Surface* newPage() = 0;
  // Ends the job and writes its output; false with the reason when it could not be written (no
  // partial file is left then).
  virtual bool finish(std::string* error) = 0;
};

class PrintHost {
 public:
  virtual ~PrintHost() = default;
  // A printer is installed.
  virtual bool hasPrinter() const = 0;
  // The page setup dialog on the settings; false when cancelled (nothing changed then).
  virtual bool poseSetupDialog(PrintSettings& settings) = 0;
  // The job dialog: the pages offered are settings.firstPage to settings.lastPage; the user picks
  // the pages and the printer or an output file, settings.file (the last one) offered first when
  // set. False when cancelled.
  virtual bool poseJobDialog(PrintSettings& settings) = 0;
  // Opens a job on the settings' output; null with the reason when it cannot be opened.
  virtual std::unique_ptr<PrintJob> openJob(const PrintSettings& settings, std::string* error) = 0;
};

// The host the program prints through; null until a back end installs one.
PrintHost* printHost();
void setPrintHost(PrintHost* host);

}  // namespace platform
