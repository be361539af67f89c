// QPrinter jobs, the page setup and job dialogs, and the PostScript file job. A file is written
// under a temporary name beside its final one and renamed once the job has ended well, so a
// failed print never leaves half a file.
#include "platform/qt/QtPrinting.h"

#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <string>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileAccess.h"
#include "platform/framework/Dialogs.h"
#include "platform/gfx/PostScriptSurface.h"
#include "platform/qt/QtSurface.h"

namespace platform {

namespace {

constexpr double kPointsParMm = 72.0 / 25.4;

// The hidden temporary file of a print to `file`, named as a save's own (".kiv-<pid>.tmp"): no
// file of the user's can stand at that name while the job runs. Those that crashed jobs left go.
// The file is made here, new (createNewFile); the PostScript surface makes it new again
// (createNewFile too), so a link prepared at the name in a shared folder is never written through.
std::filesystem::path Temporaire(const std::filesystem::path& file) {
  if (file.empty()) return {};
  removeStaleSaveTemporaries(file);
  const std::filesystem::path temp = saveTemporaryPath(file, static_cast<int32_t>(::getpid()));
  const int fd = createNewFile(temp);
  if (fd >= 0) ::close(fd);
  return temp;
}

// The temporary file of a PDF print, made as above and held open for the job: the printer writes
// through the descriptor's own entry, so whatever is put at the name meanwhile (a link in a shared
// folder) is never written, and the name takes the output's place only while it still holds the
// file that was written.
class TemporaireOuvert {
 public:
  explicit TemporaireOuvert(const std::filesystem::path& file) {
    if (file.empty()) return;
    removeStaleSaveTemporaries(file);
    chemin_ = saveTemporaryPath(file, static_cast<int32_t>(::getpid()));
    fd_ = createNewFile(chemin_);
  }
  ~TemporaireOuvert() {
    if (fd_ >= 0) ::close(fd_);
  }
  TemporaireOuvert(const TemporaireOuvert&) = delete;
  TemporaireOuvert& operator=(const TemporaireOuvert&) = delete;

  // The name the printer opens: the descriptor's entry; none when the file could not be made.
  std::string parDescripteur() const {
    return fd_ >= 0 ? "/proc/self/fd/" + std::to_string(fd_) : std::string();
  }
  const std::filesystem::path& chemin() const { return chemin_; }
  // Whether the name still holds the file the descriptor writes.
  bool intact() const {
    struct stat a, b;
    return fd_ >= 0 && ::fstat(fd_, &a) == 0 && ::lstat(chemin_.c_str(), &b) == 0 &&
           S_ISREG(b.st_mode) && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
  }
  // The file removed when its name still holds it.
  void retirer() const {
    std::error_code ec;
    if (intact()) std::filesystem::remove(chemin_, ec);
  }

 private:
  std::filesystem::path chemin_;
  int fd_ = -1;
};

// The settings onto a printer: paper, orientation, margins, resolution.
void Appliquer(const PrintSettings& s, QPrinter& printer) {
  printer.setResolution(s.resolution);
  const QPageSize taille(QSizeF(s.paperWidth, s.paperHeight), QPageSize::Millimeter,
                         QString(), QPageSize::ExactMatch);
  const QPageLayout mise(taille, s.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                         QMarginsF(s.marginLeft, s.marginTop, s.marginRight, s.marginBottom),
                         QPageLayout::Millimeter, QMarginsF(0, 0, 0, 0));
  printer.setPageLayout(mise);
}

// The printer's paper, orientation and margins back into the settings.
void Relire(const QPrinter& printer, PrintSettings& s) {
  const QPageLayout mise = printer.pageLayout();
  const QSizeF taille = mise.pageSize().size(QPageSize::Millimeter);
  s.paperWidth = taille.width();
  s.paperHeight = taille.height();
  s.landscape = mise.orientation() == QPageLayout::Landscape;
  const QMarginsF m = mise.margins(QPageLayout::Millimeter);
  s.marginLeft = m.left(), s.marginTop = m.top(), s.marginRight = m.right();
  s.marginBottom = m.bottom();
}

bool Renommer(const std::filesystem::path& from, const std::filesystem::path& to,
              std::string* error) {
  std::error_code ec;
  std::filesystem::rename(from, to, ec);
  if (!ec) return true;
  std::filesystem::remove(from, ec);
  if (error != nullptr) *error = "\"" + to.string() + "\" cannot be written";
  return false;
}

class JobQPrinter : public PrintJob {
 public:
  JobQPrinter(const PrintSettings& s)
      : printer_(QPrinter::HighResolution), file_(s.file), temp_(s.file) {
    if (!file_.empty()) {
      printer_.setOutputFormat(QPrinter::PdfFormat);
      printer_.setOutputFileName(QString::fromStdString(temp_.parDescripteur()));
    }
    Appliquer(s, printer_);
    printer_.setFullPage(false);
  }
  // False for a print to a file whose temporary file could not be made.
  bool ok() const { return file_.empty() || !temp_.parDescripteur().empty(); }
  gfx::Surface* newPage() override {
    if (surface_ == nullptr) {
      surface_ = std::make_unique<QtSurface>(&printer_);
      if (!surface_->painter().isActive()) return nullptr;
      return surface_.get();
    }
    surface_->painter();  // lines drawn so far go on this page
    return printer_.newPage() ? surface_.get() : nullptr;
  }
  bool finish(std::string* error) override {
    const bool peint = surface_ != nullptr && surface_->painter().isActive();
    surface_.reset();
    const bool ok = peint && printer_.printerState() != QPrinter::Error;
    if (file_.empty()) {
      if (!ok && error != nullptr) *error = "the printer refused the job";
      return ok;
    }
    if (!ok || !temp_.intact()) {
      temp_.retirer();
      if (error != nullptr) *error = "\"" + file_.string() + "\" cannot be written";
      return false;
    }
    return Renommer(temp_.chemin(), file_, error);
  }

 private:
  QPrinter printer_;
  std::filesystem::path file_;
  TemporaireOuvert temp_;
  std::unique_ptr<QtSurface> surface_;
};

class JobPostScript : public PrintJob {
 public:
  explicit JobPostScript(const PrintSettings& s) : file_(s.file), temp_(Temporaire(s.file)) {
    gfx::PostScriptSurface::Page page;
    page.width = s.printableWidth();
    page.height = s.printableHeight();
    page.resolution = s.resolution;
    page.left = s.marginLeft * kPointsParMm;
    page.top = s.marginTop * kPointsParMm;
    page.paperWidth = s.pageWidth() * kPointsParMm;
    page.paperHeight = s.pageHeight() * kPointsParMm;
    // The face the font database draws the family in, as a PDF print of the page embeds it: its
    // family name without blanks, which is its PostScript name ("LiberationSerif") or one the
    // PostScript interpreter finds the same face by.
    // A bold or italic face adds its style's name ("LiberationSerif-BoldItalic").
    page.fontName = [](const std::string& family, int16_t face) {
      if (family.empty() || QGuiApplication::instance() == nullptr) return std::string();
      QFont font(QString::fromStdString(family));
      font.setBold((face & gfx::kBold) != 0);
      font.setItalic((face & gfx::kItalic) != 0);
      const QFontInfo info(font);
      QString nom = info.family();
      if ((face & (gfx::kBold | gfx::kItalic)) != 0 && !info.styleName().isEmpty())
        nom += QLatin1Char('-') + info.styleName();
      nom.remove(QLatin1Char(' '));
      return nom.toStdString();
    };
    surface_ = std::make_unique<gfx::PostScriptSurface>(temp_, page);
  }
  bool ok() const { return surface_->ok(); }
  gfx::Surface* newPage() override {
    surface_->newPage();
    return surface_->ok() ? surface_.get() : nullptr;
  }
  bool finish(std::string* error) override {
    if (!surface_->close()) {
      std::error_code ec;
      std::filesystem::remove(temp_, ec);
      if (error != nullptr) *error = "\"" + file_.string() + "\" cannot be written";
      return false;
    }
    return Renommer(temp_, file_, error);
  }

 private:
  std::filesystem::path file_;
  std::filesystem::path temp_;
  std::unique_ptr<gfx::PostScriptSurface> surface_;
};

}  // namespace

bool QtPrinting::hasPrinter() const { return !QPrinterInfo::availablePrinterNames().isEmpty(); }

bool QtPrinting::poseSetupDialog(PrintSettings& settings) {
  if (!interactive_) return true;
  QPrinter printer(QPrinter::HighResolution);
  Appliquer(settings, printer);
  QPageSetupDialog dialog(&printer);
  if (dialog.exec() != QDialog::Accepted) return false;
  Relire(printer, settings);
  return true;
}

bool QtPrinting::poseJobDialog(PrintSettings& settings) {
  if (!interactive_) {
    FileDialogHost* files = fileDialogHost();
    const std::string propose = settings.file.empty() ? "print.pdf" : settings.file.string();
    settings.file.clear();
    if (files != nullptr) {
      if (auto chosen = files->chooseNameToSave("Print to file", propose)) settings.file = *chosen;
    }
    return true;
  }
  QPrinter printer(QPrinter::HighResolution);
  Appliquer(settings, printer);
  // The file of the last print to a file is offered again.
  if (!settings.file.empty()) printer.setOutputFileName(QString::fromStdString(settings.file.string()));
  QPrintDialog dialog(&printer);
  dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
  dialog.setMinMax(settings.firstPage, settings.lastPage);
  dialog.setFromTo(settings.firstPage, settings.lastPage);
  if (dialog.exec() != QDialog::Accepted) return false;
  Relire(printer, settings);
  if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
    settings.firstPage = printer.fromPage();
    settings.lastPage = std::max(printer.fromPage(), printer.toPage());
  }
  settings.file = printer.outputFileName().toStdString();
  return true;
}

std::unique_ptr<PrintJob> QtPrinting::openJob(const PrintSettings& settings, std::string* error) {
  if (settings.toPostScript()) {
    auto job = std::make_unique<JobPostScript>(settings);
    if (!job->ok()) {
      if (error != nullptr) *error = "\"" + settings.file.string() + "\" cannot be written";
      return nullptr;
    }
    return job;
  }
  if (settings.file.empty() && !hasPrinter()) {
    if (error != nullptr) *error = "no printer is installed";
    return nullptr;
  }
  auto job = std::make_unique<JobQPrinter>(settings);
  if (!job->ok()) {
    if (error != nullptr) *error = "\"" + settings.file.string() + "\" cannot be written";
    return nullptr;
  }
  return job;
}

}  // namespace platform
