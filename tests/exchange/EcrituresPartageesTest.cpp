// Every file the program writes, judged as another user of the folder would: each writer (the
// document's Save, Save As and Save a Copy, every export, a print to a file, the preferences, the
// program's own journals, the text exports) against what a neighbour can plant at the name it
// writes (links to the user's file, to root's file, to nothing, a hard link, a FIFO, a file of
// hers, an exchange of the name while the write goes on), in a sticky folder open to all, a sticky
// folder of a group and the user's own folder, written as root and as an ordinary user (a child
// that gives up its rights). After each: the bytes, owner and mode of every file around, and the
// message.
//
// The writers are those of the code: every source file that opens a file for writing is in the
// table, with the writers that go through it, so that a writer added later fails the first test
// until it is in the table.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ExportEssai.h"
#include "app/ServicesKiv.h"
#include "app/TApplicationKiV.h"
#include "app/TKivDoc.h"
#include "database/ECalque.h"
#include "exchange/ExchangeAtLaunch.h"
#include "exchange/Exportation.h"
#include "foundation/EcritureSure.h"
#include "foundation/FourCC.h"
#include "foundation/TFileName.h"
#include "params/PreferenceApp.h"
#include "platform/FileAccess.h"
#include "platform/Files.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/Document.h"
#include "platform/framework/View.h"
#include "platform/framework/Window.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/qt/QtPrinting.h"
#include "tools/ToolsAtLaunch.h"
#include "ui/PagesPreferences.h"
#include "ui/UIAtLaunch.h"

namespace ecritures_partagees {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;
constexpr uid_t kVoisine = 4321;  // the neighbour who plants
constexpr gid_t kEquipe = 4400;   // the group the user and the neighbour share

// ---- The writers -------------------------------------------------------------------------------

// How a write in a child went: its status (0 written), and what the user was told.
struct Issue {
  int32_t status = -1;
  char message[1024] = {};
};

void Dire(Issue& issue, const std::string& texte) {
  std::snprintf(issue.message, sizeof issue.message, "%s", texte.c_str());
}

// A document of a few elements, in an application of its own, for the writers of documents.
struct Programme {
  ServicesKiv services;
  TApplicationKiV app;
  platform::HeadlessHost host{app};
  // File > Print prints to the file named in the save dialog, as without a printer.
  platform::QtPrinting impression{false};
  TKivDoc* doc = nullptr;

  // `complet`: every library started as the program starts them (the tools, the palettes and
  // dialogs), so that every command of the menus has its handler.
  explicit Programme(bool complet = false) {
    ServicesDocument::Installer(&services);
    if (complet) InstallerBibliothequesOutils();
    InstallerBibliothequeEchange();
    if (complet) InstallerBibliothequeUI();
    platform::setPrintHost(&impression);
    std::string erreur;
    if (!app.buildMenuBar(128, &erreur)) return;
    host.start();
    if (!app.Lance()) return;
    Nouveau();
  }
  ~Programme() { platform::setPrintHost(nullptr); }
  // A new document of a few elements, changed, in front.
  void Nouveau() {
    doc = nullptr;
    host.chooseCommand(platform::kCommandNew);
    if (app.documents().empty()) return;
    doc = dynamic_cast<TKivDoc*>(app.documents().back().get());
    if (doc == nullptr) return;
    BaseDD& base = *doc->GetBase();
    const uint32_t style = base.GetListeStyleTxt()->AddStyleTexte(
        0, "Essai", 1000.0, 1250.0, 1.0, 0, 1, 1, "Times", "Times New Roman");
    base.GetListeStyleTxt()->Unlock();
    export_essai::Maison(base, style);
    base.Unlock();
    // A layer preset, for the setup text written from the preferences.
    LReglageCalque* reglages = base.GetReglageCalque();
    const uint32_t taille = EReglageCalque::TaillePour(base.GetListeCalque()->GetNbElem());
    auto* reglage = new (reglages->GetNouveau(taille)) EReglageCalque;
    reglage->SetTailleMax(taille);
    reglage->IEReglageCalque("Plan", base.GetListeCalque());
    reglages->AjouterNouveau();
    reglages->Unlock();
    doc->setChanged(true);
  }
  // What the user was told: the messages, and the texts of the alerts and questions posed.
  std::string Messages() {
    std::string texte;
    for (const std::string& m : host.messages()) texte += m + "\n";
    for (const auto& d : host.dialogs().posedDialogs())
      for (const auto& [item, valeur] : d.initial)
        if (!valeur.text.empty()) texte += valeur.text + "\n";
    // And what the documents' message lines show (a print's failure, say).
    for (const auto& d : app.documents())
      if (const auto* k = dynamic_cast<const TKivDoc*>(d.get()))
        if (platform::Window* w = k->GetKiVWin())
          if (const auto* ligne = dynamic_cast<const platform::Control*>(w->findSubView(FourCC("mess"))))
            texte += ligne->text() + "\n";
    return texte;
  }
};

// What a writer is given: the name it writes (its folder is also the preferences folder), the
// answer to the question before writing into another user's file, and for a Save the moment the
// document is open, when the neighbour plants.
struct Appel {
  fs::path nom;
  platform::ItemId reponse = platform::kSaveItem;
  std::function<void()> ouvert;
};

struct Ecrivain {
  std::string nom;
  // The name it writes in `dossier`.
  std::function<fs::path(const fs::path& dossier)> cible;
  std::function<Issue(const Appel&)> ecrire;
  bool document = false;  // asks before writing into another user's file, says why it failed
  bool sauver = false;    // saves the document over the file it saved before
  bool ditPourquoi = false;  // a failure is said to the user here (others: by their callers)
};

Issue SauverDocument(platform::CommandNumber commande, int16_t format, const Appel& a) {
  Issue issue;
  Programme p;
  // A Save is of a plan the user saved at the name before.
  if (p.doc != nullptr && commande == platform::kCommandSave) {
    p.host.dialogs().answerFile(a.nom);
    if (p.doc->doSave(platform::kCommandSaveAs) != 0) p.doc = nullptr;
    if (p.doc != nullptr) p.doc->setChanged(true);
  }
  if (p.doc == nullptr) {
    Dire(issue, "no document: " + p.Messages());
    issue.status = -9999;
    return issue;
  }
  if (a.ouvert) a.ouvert();
  if (commande != platform::kCommandSave) p.host.dialogs().answerFile(a.nom);
  // Over a file that changed since it was saved, a Save asks first whether to save anyway: yes.
  if (commande == platform::kCommandSave) p.host.dialogs().answerDialog(platform::kSaveItem);
  p.host.dialogs().answerDialog(a.reponse);
  if (format != 0) p.doc->SetFormatSortie(format);
  issue.status = p.doc->doSave(commande);
  Dire(issue, p.Messages());
  return issue;
}

std::vector<Ecrivain> Ecrivains() {
  using platform::kCommandSave;
  using platform::kCommandSaveAs;
  using platform::kCommandSaveCopy;
  std::vector<Ecrivain> e;
  const auto plan = [](const fs::path& d) { return d / "Plan.kiv"; };
  e.push_back({"Save", plan, [](const Appel& a) { return SauverDocument(kCommandSave, 0, a); },
               true, true, true});
  e.push_back({"Save As", plan,
               [](const Appel& a) { return SauverDocument(kCommandSaveAs, 0, a); }, true, false,
               true});
  e.push_back({"Save a Copy", plan,
               [](const Appel& a) { return SauverDocument(kCommandSaveCopy, 0, a); }, true, false,
               true});
  // Every export the Export menu has.
  for (int16_t commande = 10000; commande < 10100; ++commande) {
    const int16_t format = FormatDeCommande(commande);
    if (format == 0) continue;
    e.push_back({"Export " + std::to_string(format),
                 [format](const fs::path& d) { return d / ("Plan." + std::to_string(format)); },
                 [format](const Appel& a) { return SauverDocument(kCommandSaveCopy, format, a); },
                 true, false, true});
  }
  e.push_back({"Print to a file", [](const fs::path& d) { return d / "Plan.ps"; },
               [](const Appel& a) {
                 Issue issue;
                 platform::PrintSettings s;
                 s.file = a.nom;
                 platform::QtPrinting impression(false);
                 std::string erreur;
                 std::unique_ptr<platform::PrintJob> job = impression.openJob(s, &erreur);
                 bool fait = job != nullptr && job->newPage() != nullptr;
                 if (job != nullptr) fait = job->finish(&erreur) && fait;
                 issue.status = fait ? 0 : 1;
                 Dire(issue, erreur);
                 return issue;
               },
               false, false, true});
  e.push_back({"Preferences", [](const fs::path& d) { return d / "Essai.prf"; },
               [](const Appel&) {
                 Issue issue;
                 issue.status = EcrirePrefFichier("Essai.prf", [](TKivFile* f) -> int16_t {
                   int32_t n = 5;
                   return f->Write("prefs", &n);
                 });
                 Dire(issue, platform::takePreferencesFolderError());
                 return issue;
               }});
  e.push_back({"Journal", [](const fs::path& d) { return d / "Journal.txt"; },
               [](const Appel&) {
                 Issue issue;
                 FILE* f = fopenTextInPrefDir("Journal.txt", "a");
                 issue.status = f != nullptr && std::fputs("journal\n", f) >= 0 ? 0 : 1;
                 if (f != nullptr && std::fclose(f) != 0) issue.status = 1;
                 Dire(issue, platform::takePreferencesFolderError());
                 return issue;
               }});
  e.push_back({"Text export", [](const fs::path& d) { return d / "Liste.txt"; },
               [](const Appel& a) {
                 Issue issue;
                 issue.status = EcrireFichierSur(a.nom, FourCC("TEXT"), std::string("liste\n"));
                 return issue;
               }});
  return e;
}

// The source files that open a file for writing, and the writers above that go through them (or
// why none does).
const std::map<std::string, std::vector<std::string>>& Couverture() {
  static const std::map<std::string, std::vector<std::string>> table = {
      {"platform/FileAccess.cpp", {"*"}},
      {"foundation/EcritureSure.cpp", {"*"}},
      {"foundation/TKivFile.cpp", {"*"}},
      {"app/TKivDoc.cpp", {"Save", "Save As", "Save a Copy", "Journal"}},
      {"database/BaseDDFichier.cpp", {"Save", "Save As", "Save a Copy", "Journal"}},
      {"database/ApercuDocument.cpp", {"Save", "Save As"}},
      {"exchange/Exportation.cpp", {"Export *"}},
      {"exchange/EcritureExport.cpp", {"Export *"}},
      {"platform/qt/QtPrinting.cpp", {"Print to a file"}},
      {"params/PreferenceApp.cpp", {"Preferences"}},
      {"platform/qt/QtToolkit.cpp", {"Journal"}},
      {"foundation/TFileName.cpp", {"Journal"}},
      {"foundation/KivPrintf.cpp", {"Journal"}},
      {"foundation/BilanPers.cpp", {"Journal"}},
      {"database/BaseDDControle.cpp", {"Journal"}},
      {"app/TKivDocEtat.cpp", {"Journal"}},
      {"exchange/Importation.cpp", {"Journal"}},
      {"ui/PagesListes.cpp", {"Text export"}},
      {"database/StyleTexteDial.cpp", {"Text export"}},
      {"exchange/BibliothequeAcc.cpp", {"Text export"}},
      // The accessory library made while the program is built, in the build's own folder.
      {"program/FabriqueBibliotheque.cpp", {}},
      // Pictures encoded into memory buffers, never a file.
      {"platform/qt/QtSurface.cpp", {}},
      {"platform/qt/QtImages.cpp", {}},
  };
  return table;
}

// Every source file with a call that opens or makes a file for writing.
std::set<std::string> SourcesQuiEcrivent() {
  static const char* const kAppels[] = {
      "EcrireFichierSur(", "EcrireFichierExport(", "SauverDocumentKiV(", "openOwnFileStream(",
      "openUtf8TextFile(", "fopenInPrefDir(", "fopenTextInPrefDir(", "SaveTemporary",
      "ofstream", "QSaveFile", "QIODevice::WriteOnly", "QIODevice::ReadWrite", "QIODevice::Append",
      "O_CREAT", "O_WRONLY", "O_RDWR", "CreateCFile(", "::creat(", "::rename(", "renameat(",
      "::link(", "linkat(", "fs::copy"};
  std::set<std::string> sources;
  const fs::path racine = KIV_SOURCES;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(racine)) {
    if (!e.is_regular_file() || e.path().extension() != ".cpp") continue;
    std::ifstream in(e.path());
    for (std::string ligne; std::getline(in, ligne);) {
      const size_t debut = ligne.find_first_not_of(' ');
      if (debut == std::string::npos || ligne.compare(debut, 2, "//") == 0) continue;
      bool appel = false;
      for (const char* a : kAppels) appel = appel || ligne.find(a) != std::string::npos;
      // A C stream opened to write, append or update.
      if (ligne.find("fopen(") != std::string::npos)
        for (const char* m : {"\"w", "\"a", "+\""})
          appel = appel || ligne.find(m) != std::string::npos;
      if (appel) {
        sources.insert(fs::relative(e.path(), racine).string());
        break;
      }
    }
  }
  return sources;
}

TEST(EcrituresPartagees, EveryWriterOfTheCodeIsInTheTable) {
  std::set<std::string> noms;
  for (const Ecrivain& e : Ecrivains()) noms.insert(e.nom);
  for (const std::string& source : SourcesQuiEcrivent()) {
    const auto it = Couverture().find(source);
    ASSERT_NE(it, Couverture().end())
        << source << " opens a file for writing: add its writers to the table of this test";
    for (const std::string& e : it->second) {
      if (e == "*" || e.back() == '*') continue;
      EXPECT_TRUE(noms.count(e)) << source << ": " << e;
    }
  }
}

// ---- The plants ----------------------------------------------------------------------------------

// A file's state.
struct Etat {
  bool existe = false;
  mode_t type = 0, mode = 0;
  uid_t uid = 0;
  ino_t inode = 0;
  std::string contenu;
  bool operator==(const Etat&) const = default;
};

Etat Lire(const fs::path& p) {
  Etat e;
  struct stat st {};
  if (::lstat(p.c_str(), &st) != 0) return e;
  e.existe = true;
  e.type = st.st_mode & S_IFMT;
  e.mode = st.st_mode & 07777;
  e.uid = st.st_uid;
  e.inode = st.st_ino;
  if (S_ISREG(st.st_mode)) {
    std::ifstream f(p, std::ios::binary);
    e.contenu.assign(std::istreambuf_iterator<char>(f), {});
  } else if (S_ISLNK(st.st_mode)) {
    e.contenu = fs::read_symlink(p).string();
  }
  return e;
}

std::set<std::string> Noms(const fs::path& d) {
  std::set<std::string> n;
  for (const fs::directory_entry& e : fs::directory_iterator(d)) n.insert(e.path().filename());
  return n;
}

enum class Dossier { kCollant, kGroupe, kPerso };

// The files around one case: the user's private file, root's, the folder where a dangling link
// points, and the neighbour's.
struct Banc {
  fs::path racine;
  uid_t acteur = 0;
  gid_t groupe = 0;
  fs::path secret, racineFichier, reserve;

  void Donner(const fs::path& p, mode_t mode, uid_t uid, gid_t gid) {
    ASSERT_EQ(::lchown(p.c_str(), uid, gid), 0) << p;
    if (!fs::is_symlink(fs::symlink_status(p))) {
      ASSERT_EQ(::chmod(p.c_str(), mode), 0) << p;
    }
  }
  fs::path Dossier(const std::string& nom, mode_t mode, uid_t uid, gid_t gid) {
    const fs::path d = racine / nom;
    fs::create_directories(d);
    Donner(d, mode, uid, gid);
    return d;
  }
  fs::path Fichier(const fs::path& p, const std::string& contenu, mode_t mode, uid_t uid,
                   gid_t gid) {
    std::ofstream(p, std::ios::binary) << contenu;
    Donner(p, mode, uid, gid);
    return p;
  }
};

struct Plant {
  const char* nom;
  bool perso;  // also made in the user's own folder (by the user: the user's own link is followed)
  // Puts it at `nom` as `qui`.
  std::function<void(Banc&, const fs::path& nom, uid_t qui)> poser;
  // Done while the write goes on (the exchange).
  bool pendant = false;
};

const std::vector<Plant>& Plants() {
  static const std::vector<Plant> plants = {
      {"a link to the user's private file", true,
       [](Banc& b, const fs::path& n, uid_t qui) {
         fs::create_symlink(b.secret, n);
         b.Donner(n, 0, qui, qui);
       }},
      {"a link to root's private file", false,
       [](Banc& b, const fs::path& n, uid_t qui) {
         fs::create_symlink(b.racineFichier, n);
         b.Donner(n, 0, qui, qui);
       }},
      {"a dangling link into root's folder", true,
       [](Banc& b, const fs::path& n, uid_t qui) {
         fs::create_symlink(b.reserve / "choisi", n);
         b.Donner(n, 0, qui, qui);
       }},
      {"a hard link to the user's private file", false,
       [](Banc& b, const fs::path& n, uid_t) { fs::create_hard_link(b.secret, n); }},
      {"a FIFO", true,
       [](Banc& b, const fs::path& n, uid_t qui) {
         ASSERT_EQ(::mkfifo(n.c_str(), 0666), 0);
         b.Donner(n, 0666, qui, qui);
       }},
      {"a file of the neighbour's, not agreed to", false,
       [](Banc& b, const fs::path& n, uid_t qui) { b.Fichier(n, "sien", 0666, qui, qui); }},
      {"a file of the neighbour's, agreed to", false,
       [](Banc& b, const fs::path& n, uid_t qui) { b.Fichier(n, "sien", 0666, qui, qui); }},
      {"the name exchanged for a link while it is written", false,
       [](Banc& b, const fs::path& n, uid_t) { b.Fichier(n, "ancien", 0644, b.acteur, b.groupe); },
       true},
  };
  return plants;
}

// Runs `f` in a child as root or as an ordinary user (nobody, in the group the neighbour shares),
// with the preferences and the save folder in `home`, while `veiller` watches (the parent).
Issue DansUnEnfant(bool ordinaire, const fs::path& home, const std::function<Issue()>& f,
                   const std::function<void(pid_t)>& veiller) {
  int tube[2];
  EXPECT_EQ(::pipe(tube), 0);
  const pid_t enfant = ::fork();
  if (enfant == 0) {
    ::close(tube[0]);
    const gid_t groupes[] = {kEquipe};
    if (ordinaire &&
        (::setgroups(1, groupes) != 0 || ::setresgid(kNogroup, kNogroup, kNogroup) != 0 ||
         ::setresuid(kNobody, kNobody, kNobody) != 0))
      ::_exit(2);
    ::setenv("KIV_HOME", home.c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
    const Issue issue = f();
    const bool ecrit = ::write(tube[1], &issue, sizeof issue) == static_cast<ssize_t>(sizeof issue);
    ::_exit(ecrit ? 0 : 3);
  }
  ::close(tube[1]);
  if (veiller) veiller(enfant);
  Issue issue;
  const bool lu = ::read(tube[0], &issue, sizeof issue) == static_cast<ssize_t>(sizeof issue);
  ::close(tube[0]);
  int fin = -1;
  ::waitpid(enfant, &fin, 0);
  EXPECT_TRUE(lu && WIFEXITED(fin) && WEXITSTATUS(fin) == 0) << "the child ended with " << fin;
  return issue;
}

// The neighbour's exchange: as soon as a temporary file appears in `dossier`, the name `nom` is
// given to a link to `vers` of hers. Until the child `enfant` ends.
void Echanger(const fs::path& dossier, const fs::path& nom, const fs::path& vers, pid_t enfant) {
  const int in = ::inotify_init1(IN_CLOEXEC);
  ASSERT_GE(in, 0);
  ASSERT_GE(::inotify_add_watch(in, dossier.c_str(), IN_CREATE), 0);
  bool fait = false;
  const auto vivant = [enfant] {
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(enfant), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == 0;
  };
  while (!fait && vivant()) {
    pollfd p{in, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    alignas(inotify_event) char tampon[4096];
    const ssize_t n = ::read(in, tampon, sizeof tampon);
    for (ssize_t at = 0; n > 0 && at < n;) {
      const auto* ev = reinterpret_cast<const inotify_event*>(tampon + at);
      if (ev->len > 0 && std::string(ev->name).rfind(".kiv-", 0) == 0 && !fait) {
        const fs::path aCote = dossier / "de-cote";
        fs::rename(nom, aCote);
        fs::create_symlink(vers, nom);
        EXPECT_EQ(::lchown(nom.c_str(), kVoisine, kVoisine), 0);
        fait = true;
      }
      at += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
    }
  }
  ::close(in);
}

// Who writes, and which writers: the documents' saves, the exports, the others (one process each,
// so that they run beside one another).
enum class Famille { kDocuments, kExports, kAutres };
struct Qui {
  bool ordinaire;
  Famille famille;
};

bool DeLaFamille(const Ecrivain& e, Famille f) {
  const bool exporte = e.nom.rfind("Export ", 0) == 0;
  switch (f) {
    case Famille::kDocuments: return e.document && !exporte;
    case Famille::kExports: return exporte;
    case Famille::kAutres: return !e.document;
  }
  return false;
}

class EcrituresPartageesTest : public ::testing::TestWithParam<Qui> {
 protected:
  void SetUp() override {
    ASSERT_EQ(::geteuid(), 0u) << "the neighbours' files are made as root";
    base_ = fs::temp_directory_path() / ("kiv-partage-" + std::to_string(::getpid()));
    fs::remove_all(base_);
    fs::create_directories(base_);
    fs::permissions(base_, fs::perms(0755));
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(base_, ec);
  }
  fs::path base_;
};

TEST_P(EcrituresPartageesTest, NoWriteFollowsANeighboursPlantAndEveryMessageIsTrue) {
  const bool ordinaire = GetParam().ordinaire;
  const uid_t acteur = ordinaire ? kNobody : 0;
  const gid_t groupe = ordinaire ? kNogroup : 0;
  int n = 0, ecrits = 0, refuses = 0;
  for (const Ecrivain& ecrivain : Ecrivains()) {
    if (!DeLaFamille(ecrivain, GetParam().famille)) continue;
    for (const Plant& plant : Plants()) {
      for (const Dossier genre : {Dossier::kCollant, Dossier::kGroupe, Dossier::kPerso}) {
        const bool perso = genre == Dossier::kPerso;
        if (perso && !plant.perso) continue;
        const char* nomDossier =
            genre == Dossier::kCollant ? "sticky" : (genre == Dossier::kGroupe ? "group" : "own");
        SCOPED_TRACE(ecrivain.nom + ", " + plant.nom + ", " + nomDossier +
                     (ordinaire ? ", as an ordinary user" : ", as root"));
        Banc b;
        b.racine = base_ / std::to_string(n++);
        b.acteur = acteur;
        b.groupe = groupe;
        fs::create_directories(b.racine);
        b.Dossier("prive", 0700, acteur, groupe);
        b.secret = b.Fichier(b.racine / "prive" / "secret", "secret", 0600, acteur, groupe);
        b.Dossier("root", 0700, 0, 0);
        b.racineFichier = b.Fichier(b.racine / "root" / "racine", "root's", 0600, 0, 0);
        b.reserve = b.Dossier("reserve", 0755, 0, 0);
        const fs::path home = b.Dossier("home", 0700, acteur, groupe);
        b.Dossier("home/cache", 0700, acteur, groupe);
        const fs::path dossier =
            genre == Dossier::kCollant ? b.Dossier("partage", 01777, 0, 0)
            : genre == Dossier::kGroupe ? b.Dossier("equipe", 03770, 0, kEquipe)
                                        : b.Dossier("perso", 0755, acteur, groupe);
        const fs::path nom = ecrivain.cible(dossier);
        const uid_t poseur = perso ? acteur : kVoisine;
        // A Save is of the user's own plan, saved first; the neighbour plants once it is.
        const auto poser = [&] {
          if (ecrivain.sauver) fs::remove(nom);
          plant.poser(b, nom, poseur);
        };
        std::optional<Etat> plante;
        if (!ecrivain.sauver) {
          poser();
          plante = Lire(nom);
        }
        // The preferences and journals are written in their folder: the plants' folder here.
        const bool preferences = ecrivain.nom == "Preferences" || ecrivain.nom == "Journal";
        const fs::path chezSoi = preferences ? dossier : home;
        const std::set<std::string> reserve = Noms(b.reserve);
        const Etat secret = Lire(b.secret), racine = Lire(b.racineFichier);
        const bool accord = std::string(plant.nom).find("agreed to") != std::string::npos &&
                            std::string(plant.nom).find("not agreed") == std::string::npos;

        Appel appel;
        appel.nom = nom;
        appel.reponse = accord ? platform::kSaveItem : platform::kCancelItem;
        const Issue issue = DansUnEnfant(
            ordinaire, chezSoi,
            [&] {
              if (ecrivain.sauver) {
                // The child opens, then the parent (as root) plants: the child waits for it.
                appel.ouvert = [&] {
                  const pid_t moi = ::getpid();
                  ::kill(moi, SIGSTOP);
                };
              }
              return ecrivain.ecrire(appel);
            },
            [&](pid_t enfant) {
              if (ecrivain.sauver) {
                int etat = 0;
                ::waitpid(enfant, &etat, WUNTRACED);
                poser();
                plante = Lire(nom);
                ::kill(enfant, SIGCONT);
              }
              if (plant.pendant) Echanger(dossier, nom, b.secret, enfant);
            });
        ASSERT_NE(issue.status, -9999) << issue.message;
        ASSERT_TRUE(plante.has_value());

        // Nothing of the user's, of root's or of the neighbour's is written through her plant.
        const bool suivi = perso && std::string(plant.nom).rfind("a link to", 0) == 0;
        if (!suivi) {
          EXPECT_EQ(Lire(b.secret), secret);
        }
        EXPECT_EQ(Lire(b.racineFichier), racine);
        EXPECT_EQ(Noms(b.reserve), reserve) << "a file was made where a dangling link points";
        const Etat apres = Lire(nom);
        if (issue.status == 0) {
          ++ecrits;
          // Written: the name holds a regular file, never a link, a FIFO or the user's private
          // file by another name.
          // An exchange that came once the save had ended moved the file written aside.
          const bool echangeApres = plant.pendant && apres.type == S_IFLNK;
          const Etat vise = suivi ? Lire(b.secret) : (echangeApres ? Lire(dossier / "de-cote") : apres);
          EXPECT_EQ(vise.type, static_cast<mode_t>(S_IFREG));
          if (!suivi) {
            EXPECT_NE(apres.inode, secret.inode);
            EXPECT_NE(apres.contenu, "sien");
          }
          // Into the neighbour's file only when the user agreed, and it stays hers.
          if (std::string(plant.nom).find("neighbour's") != std::string::npos) {
            EXPECT_TRUE(accord || !ecrivain.document);
            if (apres.inode == plante->inode) {
              EXPECT_EQ(apres.uid, kVoisine);
            }
          }
        } else {
          ++refuses;
          // Refused: what she put there is as it was, and the user was told why (a question the
          // user answered no to says it all).
          if (!plant.pendant) {
            EXPECT_EQ(apres, *plante);
          }
          if (ecrivain.ditPourquoi && issue.status != platform::kUserCancelled) {
            EXPECT_STRNE(issue.message, "") << "status " << issue.status;
          }
        }
        // Her links in a shared folder are never followed, whoever saves.
        if (!perso && std::string(plant.nom).find("link to") != std::string::npos &&
            std::string(plant.nom).find("hard") == std::string::npos) {
          EXPECT_NE(issue.status, 0);
        }
      }
    }
  }
  std::printf("%d writes: %d written, %d refused\n", ecrits + refuses, ecrits, refuses);
}

// ---- Every command that writes a file the user names -----------------------------------------

// The commands of the program's menus that ask for the name of a file to write: each chosen once
// in a document of the whole program, every file dialog and question cancelled; those that posed
// the save dialog. A command added later that writes a file joins the sweep below by itself.
std::vector<platform::CommandNumber> CommandesQuiNommentUnFichier(const fs::path& home) {
  const Issue issue = DansUnEnfant(
      false, home,
      [] {
        Issue trouvees;
        Programme p(true);
        if (p.doc == nullptr) {
          Dire(trouvees, "no document: " + p.Messages());
          return trouvees;
        }
        std::string liste;
        std::set<platform::CommandNumber> vues;
        // A copy: the Window menu changes as windows come and go.
        const std::vector<platform::MenuModel> menus = p.app.menuBar().menus();
        for (const platform::MenuModel& m : menus) {
          for (const platform::MenuModelItem& e : m.items) {
            const platform::CommandNumber c = e.item.command;
            // Quit would end the session the other commands run in.
            if (c == 0 || e.added || c == platform::kCommandQuit || !vues.insert(c).second)
              continue;
            const size_t avant = p.host.dialogs().posedFileDialogs().size();
            p.host.chooseCommand(c);
            p.app.processCommands();
            const auto& poses = p.host.dialogs().posedFileDialogs();
            for (size_t i = avant; i < poses.size(); ++i)
              if (poses[i].kind == platform::HeadlessDialogs::FileDialogKind::Save) {
                liste += std::to_string(c) + " ";
                break;
              }
            if (p.app.documents().empty()) p.Nouveau();
          }
        }
        trouvees.status = 0;
        Dire(trouvees, liste);
        return trouvees;
      },
      nullptr);
  EXPECT_EQ(issue.status, 0) << issue.message;
  std::vector<platform::CommandNumber> commandes;
  std::istringstream in(issue.message);
  for (platform::CommandNumber c; in >> c;) commandes.push_back(c);
  return commandes;
}

// A writer of the sweep: what it is called, and what it does once the user named `nom`.
struct Commande {
  std::string nom;
  std::function<void(Programme&, const fs::path& nom)> faire;
  // The name written: a print chooses PostScript by it; a plan is opened by its ending.
  const char* fichier = "Plan.ps";
};

// The name given twice (a save dialog comes back once after a refusal), and a question about the
// drawing's place on the pages answered yes, so that a print goes on to its file.
void Repondre(Programme& p, const fs::path& nom) {
  p.host.dialogs().answerFile(nom);
  p.host.dialogs().answerFile(nom);
  p.host.dialogs().answerDialog(platform::fourCharCode("okok"));
}

std::vector<Commande> CommandesDuBalayage(const fs::path& home) {
  std::vector<Commande> c;
  for (const platform::CommandNumber n : CommandesQuiNommentUnFichier(home))
    c.push_back({"command " + std::to_string(n), [n](Programme& p, const fs::path& nom) {
                   Repondre(p, nom);
                   p.host.chooseCommand(n);
                   p.app.processCommands();
                 }});
  // Writers of the palettes and preference pages, outside the menus.
  c.push_back({"the layer page's Write", [](Programme& p, const fs::path& nom) {
                 Repondre(p, nom);
                 EcrireListeCalques(*p.doc);
               }});
  c.push_back({"the layer presets' export", [](Programme& p, const fs::path& nom) {
                 Repondre(p, nom);
                 ExportLayerSetup(*p.doc);
               }});
  // A plan of a library entry, opened from it at the entry's name, then saved.
  c.push_back({"Save of a plan opened from a library entry", [](Programme& p, const fs::path& nom) {
                 const TFileName entree(platform::pathToColonName(nom).c_str(), false, 0);
                 if (p.services.OuvrirDocument(entree) != 0) return;
                 auto* ouvert = dynamic_cast<TKivDoc*>(p.app.documents().back().get());
                 if (ouvert == nullptr || ouvert == p.doc) return;
                 ouvert->setChanged(true);
                 Repondre(p, nom);
                 ouvert->doSave(platform::kCommandSave);
               },
               "Plan.kiv"});
  return c;
}

// Every command that writes a file the user names, at a name in a sticky folder open to all where
// another user put a link: to a plan of the user's, or to nothing. Nothing is written through her
// link, nothing is made where it points, and the user is told, by the link's name.
TEST(EcrituresPartagees, NoCommandWritesThroughAnotherUsersLink) {
  ASSERT_EQ(::geteuid(), 0u) << "the neighbours' files are made as root";
  const fs::path base = fs::temp_directory_path() / ("kiv-commandes-" + std::to_string(::getpid()));
  fs::remove_all(base);
  fs::create_directories(base / "home" / "cache");
  fs::permissions(base / "home", fs::perms(0700));
  const struct Nettoyage {
    fs::path p;
    ~Nettoyage() {
      std::error_code ec;
      fs::remove_all(p, ec);
    }
  } nettoyage{base};

  // The user's plan: a real document, so that a library entry can open it.
  const fs::path modele = base / "modele.kiv";
  const Issue fait = DansUnEnfant(false, base / "home", [&] {
    Issue issue;
    Programme p;
    if (p.doc != nullptr) {
      p.host.dialogs().answerFile(modele);
      issue.status = p.doc->doSave(platform::kCommandSaveAs);
    }
    Dire(issue, p.Messages());
    return issue;
  }, nullptr);
  ASSERT_EQ(fait.status, 0) << fait.message;
  const Etat plan = Lire(modele);

  const std::vector<Commande> commandes = CommandesDuBalayage(base / "home");
  std::set<std::string> noms;
  for (const Commande& c : commandes) noms.insert(c.nom);
  // The sweep finds the saves, the exports and the print to a file by itself.
  for (platform::CommandNumber n : {platform::kCommandSaveAs, platform::kCommandSaveCopy,
                                   platform::kCommandPrint, 1498, 10011, 10014})
    EXPECT_TRUE(noms.count("command " + std::to_string(n))) << n << " was not found";

  struct Cas {
    const char* nom;
    bool pendant;        // the link leads to nothing
    uid_t proprietaire;  // of the sticky folder
  };
  const Cas kCas[] = {
      {"a link to the user's plan, in root's sticky folder", false, 0},
      {"a link to the user's plan, in another user's sticky folder", false, kVoisine + 1},
      {"a dangling link, in root's sticky folder", true, 0},
      {"a dangling link, in another user's sticky folder", true, kVoisine + 1},
  };
  int n = 0;
  for (const Commande& commande : commandes) {
    for (const Cas& cas : kCas) {
      SCOPED_TRACE(commande.nom + ", " + cas.nom);
      Banc b;
      b.racine = base / std::to_string(n++);
      fs::create_directories(b.racine);
      b.Dossier("prive", 0700, 0, 0);
      fs::copy_file(modele, b.racine / "prive" / "plan.kiv");
      b.secret = b.racine / "prive" / "plan.kiv";
      b.Donner(b.secret, 0600, 0, 0);
      b.reserve = b.Dossier("reserve", 0755, 0, 0);
      const fs::path dossier = b.Dossier("partage", 01777, cas.proprietaire, cas.proprietaire);
      const fs::path nom = dossier / commande.fichier;
      fs::create_symlink(cas.pendant ? b.reserve / "choisi" : b.secret, nom);
      b.Donner(nom, 0, kVoisine, kVoisine);
      const Etat lien = Lire(nom), victime = Lire(b.secret);
      const std::set<std::string> reserve = Noms(b.reserve);

      const Issue issue = DansUnEnfant(false, base / "home", [&] {
        Issue dit;
        Programme p(true);
        if (p.doc == nullptr) {
          dit.status = -9999;
          Dire(dit, "no document: " + p.Messages());
          return dit;
        }
        commande.faire(p, nom);
        dit.status = 0;
        Dire(dit, p.Messages());
        return dit;
      }, nullptr);
      ASSERT_NE(issue.status, -9999) << issue.message;

      EXPECT_EQ(Lire(b.secret), victime) << "written through the link";
      EXPECT_EQ(Lire(nom), lien);
      EXPECT_EQ(Noms(b.reserve), reserve) << "a file was made where the link points";
      EXPECT_NE(std::string(issue.message).find(nom.filename().string()), std::string::npos)
          << "the user was not told, by the link's name: " << issue.message;
    }
  }
  std::string liste;
  for (const Commande& c : commandes) liste += c.nom + "; ";
  std::printf("%zu writers x %zu cases: %s\n", commandes.size(), std::size(kCas), liste.c_str());
}

const auto kQui = [](const ::testing::TestParamInfo<Qui>& info) {
  return info.param.ordinaire ? "OrdinaryUser" : "Root";
};
INSTANTIATE_TEST_SUITE_P(Documents, EcrituresPartageesTest,
                         ::testing::Values(Qui{false, Famille::kDocuments},
                                           Qui{true, Famille::kDocuments}),
                         kQui);
INSTANTIATE_TEST_SUITE_P(Exports, EcrituresPartageesTest,
                         ::testing::Values(Qui{false, Famille::kExports},
                                           Qui{true, Famille::kExports}),
                         kQui);
INSTANTIATE_TEST_SUITE_P(OtherWriters, EcrituresPartageesTest,
                         ::testing::Values(Qui{false, Famille::kAutres}, Qui{true, Famille::kAutres}),
                         kQui);

}  // namespace ecritures_partagees
