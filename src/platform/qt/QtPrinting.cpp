// QPrinter jobs, the page setup and job dialogs, and the PostScript file job. A file is written
// under a temporary name beside its final one and renamed once the job has ended well, so a
// failed print never leaves half a file.
#include "platform/qt/QtPrinting.h"

#include <QDialogButtonBox>
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <fcntl.h>
#include <unistd.h>
#include <optional>
#include <string>

#include "platform/FileAccess.h"
#include "platform/framework/Dialogs.h"
#include "platform/gfx/PostScriptSurface.h"
#include "platform/qt/QtSurface.h"

namespace platform {

namespace {

constexpr double kPointsParMm = 72.0 / 25.4;

// Why a print to `file` cannot be written, for the user.
std::string Raison(const std::filesystem::path& file, const WriteTarget& cible) {
  const std::string nom = "\"" + file.string() + "\"";
  switch (cible.refusal()) {
    case LinkRefusal::kForeignLink:
      return nom + " is a link that " + userName(cible.linkOwner()) +
             " put in a folder you share: it is not followed, and nothing was written";
    case LinkRefusal::kDanglingLink:
      return nom + " is a link to a file that does not exist: it is not made, and nothing was "
             "written";
    case LinkRefusal::kNone: break;
  }
  return nom + " cannot be written";
}

// The hidden temporary file of a print to `file`: a save's own, made new in the folder of the
// file the name reaches (resolved once, as a save resolves it) under a name nobody can guess,
// with the rights the kernel gives any new file. The job writes it through its descriptor alone,
// so that whatever is put at the name meanwhile is never written; it takes the output's place
// only while its name still holds the file written, and otherwise goes, only while the name is
// still ours. Those that jobs of this process could not remove go first.
class Temporaire {
 public:
  explicit Temporaire(const std::filesystem::path& file) : file_(file) {
    if (file.empty()) return;
    cible_ = WriteTarget::resolve(file);
    if (!cible_.ok()) return;
    removeStaleSaveTemporaries(cible_);
    temp_.emplace(cible_, 0666);
  }
  Temporaire(const Temporaire&) = delete;
  Temporaire& operator=(const Temporaire&) = delete;

  // The descriptor the job writes through; -1 when the file could not be made.
  int descripteur() const { return temp_ ? temp_->fd() : -1; }
  // The name of the descriptor's entry, which a printer opens; none without a file.
  std::string parDescripteur() const {
    return descripteur() >= 0 ? descriptorPath(descripteur()).string() : std::string();
  }
  // Why the file cannot be written.
  std::string raison() const { return Raison(file_, cible_); }
  // The file written, once on the disk, under its name; false (with the reason in `*error`) when
  // the name no longer held it or it could not be renamed, and the temporary goes.
  bool renommer(std::string* error) {
    if (descripteur() >= 0 && !fini_ && syncFile(descripteur()) == 0 &&
        temp_->giveName(cible_) == 0) {
      fini_ = true;
      ::fsync(cible_.folder());
      return true;
    }
    abandonner();
    if (error != nullptr) *error = raison();
    return false;
  }
  // The temporary removed, while its name still holds the file made.
  void abandonner() {
    if (temp_ && !fini_) temp_->discard();
    fini_ = true;
  }

 private:
  std::filesystem::path file_;
  WriteTarget cible_;
  std::optional<SaveTemporary> temp_;
  bool fini_ = false;  // renamed into place or given up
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
  std::string raison() const { return temp_.raison(); }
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
    if (!ok) {
      temp_.abandonner();
      if (error != nullptr) *error = temp_.raison();
      return false;
    }
    return temp_.renommer(error);
  }

 private:
  QPrinter printer_;
  std::filesystem::path file_;
  Temporaire temp_;
  std::unique_ptr<QtSurface> surface_;
};

class JobPostScript : public PrintJob {
 public:
  explicit JobPostScript(const PrintSettings& s) : file_(s.file), temp_(s.file) {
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
    surface_ = std::make_unique<gfx::PostScriptSurface>(temp_.descripteur(), page);
  }
  bool ok() const { return surface_->ok(); }
  std::string raison() const { return temp_.raison(); }
  gfx::Surface* newPage() override {
    surface_->newPage();
    return surface_->ok() ? surface_.get() : nullptr;
  }
  bool finish(std::string* error) override {
    if (!surface_->close()) {
      temp_.abandonner();
      if (error != nullptr) *error = temp_.raison();
      return false;
    }
    return temp_.renommer(error);
  }

 private:
  std::filesystem::path file_;
  Temporaire temp_;
  std::unique_ptr<gfx::PostScriptSurface> surface_;
};

}  // namespace

std::string printFileProblem(const std::filesystem::path& file, bool* exists) {
  if (exists != nullptr) *exists = false;
  const std::string nom = "\"" + file.string() + "\"";
  if (file.empty() || file.filename().empty()) return nom + " is not a file name";
  const WriteTarget cible = WriteTarget::resolve(file);
  if (cible.refusal() != LinkRefusal::kNone) return Raison(file, cible);
  if (!cible.ok()) {
    if (cible.error() == ENOENT) return "the folder of " + nom + " does not exist";
    return nom + " cannot be written";
  }
  if (cible.status().folder) return nom + " is a folder";
  if (cible.status().exists) {
    if (exists != nullptr) *exists = true;
    if (!cible.status().regular || cible.writeProtected()) return nom + " cannot be written";
    return {};
  }
  // A new file: its folder must take it.
  if (::faccessat(cible.folder(), ".", W_OK | X_OK, AT_EACCESS) != 0) return nom + " cannot be written";
  return {};
}

void checkPrintFileOnOk(QPrintDialog& dialog) {
  auto* boutons = dialog.findChild<QDialogButtonBox*>();
  if (boutons == nullptr) return;
  QObject::disconnect(boutons, SIGNAL(accepted()), &dialog, nullptr);
  QObject::connect(boutons, &QDialogButtonBox::accepted, &dialog, [&dialog]() {
    auto* nom = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    if (nom == nullptr || !nom->isEnabled()) {
      QMetaObject::invokeMethod(&dialog, "_q_checkFields");
      return;
    }
    const std::filesystem::path fichier = nom->text().toStdString();
    bool existe = false;
    const std::string probleme = printFileProblem(fichier, &existe);
    if (!probleme.empty()) {
      QMessageBox::warning(&dialog, dialog.windowTitle(),
                           QString::fromStdString(probleme + ": choose another name."));
      return;
    }
    if (existe &&
        QMessageBox::question(
            &dialog, dialog.windowTitle(),
            QString::fromStdString("\"" + fichier.string() + "\" already exists. Replace it?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
      return;
    dialog.accept();
  });
}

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
  checkPrintFileOnOk(dialog);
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
      if (error != nullptr) *error = job->raison();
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
    if (error != nullptr) *error = job->raison();
    return nullptr;
  }
  return job;
}

}  // namespace platform
