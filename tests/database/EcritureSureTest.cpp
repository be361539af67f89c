// The safe writer against every kind of file a save meets, a table with one case a row, run once
// as root and once as an ordinary user (a child that drops its rights): where the bytes go, and
// what the file keeps (contents, mode, owner, group, ACL, attributes, links), the preview beside
// it, and how the save went (its status, and whether the file was written over in place, which the
// document's message then says).
#include <acl/libacl.h>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "database/ApercuDocument.h"
#include "foundation/EcritureSure.h"
#include "foundation/FourCC.h"
#include "foundation/TKivFile.h"
#include "platform/FileAccess.h"

namespace matrice_ecriture {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;
constexpr uid_t kAutre = 4321;  // another user, who owns some of the files
const std::string kAncien = "ancien contenu";
const std::string kNouveau = "nouveau contenu, plus long que l'ancien";
const char* const kAttribut = "user.kiv.note";

// What a save tells back, and what the child saw of its temporary file while writing.
struct Resultat {
  int16_t status = 0;
  bool enPlace = false;
  bool apercu = false;
  bool liensSepares = false;  // replaced whole, its other names left on the previous contents
};

struct Vu {
  Resultat r;
  mode_t modeTemporaire = 0;
};

// A file's state as a save must keep it.
struct Etat {
  bool existe = false;
  std::string contenu, acl, attribut;
  mode_t mode = 0;
  uid_t uid = 0;
  gid_t gid = 0;
  nlink_t liens = 0;
};

Etat Lire(const fs::path& p) {
  Etat e;
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) return e;
  e.existe = true;
  e.mode = st.st_mode & 07777;
  e.uid = st.st_uid;
  e.gid = st.st_gid;
  e.liens = st.st_nlink;
  std::ifstream f(p, std::ios::binary);
  e.contenu.assign(std::istreambuf_iterator<char>(f), {});
  if (acl_t acl = acl_get_file(p.c_str(), ACL_TYPE_ACCESS)) {
    if (char* texte = acl_to_any_text(acl, nullptr, ',', 0)) {
      e.acl = texte;
      acl_free(texte);
    }
    acl_free(acl);
  }
  char valeur[64] = {};
  const ssize_t n = ::getxattr(p.c_str(), kAttribut, valeur, sizeof valeur);
  if (n > 0) e.attribut.assign(valeur, static_cast<size_t>(n));
  return e;
}

std::set<std::string> Noms(const fs::path& dossier) {
  std::set<std::string> noms;
  std::error_code ec;
  for (fs::directory_iterator it(dossier, ec), fin; !ec && it != fin; it.increment(ec))
    noms.insert(it->path().filename().string());
  return noms;
}

// The files of one row, made as root and given to the user who saves (the actor).
struct Banc {
  fs::path racine;
  uid_t acteur = 0;
  gid_t groupe = 0;
  std::vector<fs::path> montages;

  fs::path Dossier(const std::string& nom, mode_t mode = 0755, uid_t uid = ~0u) {
    const fs::path d = racine / nom;
    fs::create_directories(d);
    Donner(d, mode, uid);
    return d;
  }
  fs::path Fichier(const fs::path& p, mode_t mode = 0644, uid_t uid = ~0u,
                   const std::string& contenu = kAncien) {
    std::ofstream(p, std::ios::binary) << contenu;
    Donner(p, mode, uid);
    return p;
  }
  void Donner(const fs::path& p, mode_t mode, uid_t uid) {
    const uid_t u = uid == ~0u ? acteur : uid;
    EXPECT_EQ(::chown(p.c_str(), u, u == acteur ? groupe : u), 0) << p;
    EXPECT_EQ(::chmod(p.c_str(), mode), 0) << p;
  }
  // A file system of its own, of `taille` bytes.
  fs::path Monter(const std::string& nom, const std::string& taille) {
    const fs::path d = Dossier(nom);
    const std::string options = "size=" + taille + ",mode=0755,uid=" + std::to_string(acteur) +
                                ",gid=" + std::to_string(groupe);
    const int fait = ::mount("tmpfs", d.c_str(), "tmpfs", 0, options.c_str());
    EXPECT_EQ(fait, 0) << "mounting a tmpfs at " << d << ": " << std::strerror(errno);
    if (fait == 0) montages.push_back(d);
    return d;
  }
  ~Banc() {
    for (const fs::path& m : montages) ::umount2(m.c_str(), MNT_DETACH);
  }
};

// The save asked for (`demande`), the file that must receive it (`fichier`), and other files whose
// contents are known afterwards (a decoy that must stay, another name of the same file).
struct Cible {
  fs::path demande, fichier;
  std::vector<std::pair<fs::path, std::string>> contenus;
  bool chezUnAutre = false;  // the user agreed to write into another user's file
};

struct Ligne {
  const char* nom;
  std::function<Cible(Banc&)> preparer;
  Resultat racine, utilisateur;
};

// Saves in a child, as root or as nobody, and says what it saw. `pendant` is done to the temporary
// file while it is written (what another user who may write the folder could do meanwhile);
// `avant` is done in the child before the save (earlier saves of the same process), and the child
// fails when it does not go as it should.
Vu Sauver(const Cible& c, const Banc& b, bool utilisateur,
          const std::function<void(const fs::path&)>& pendant = {},
          const std::function<bool()>& avant = {}) {
  int tube[2];
  EXPECT_EQ(::pipe(tube), 0);
  const pid_t enfant = ::fork();
  if (enfant == 0) {
    ::close(tube[0]);
    if (utilisateur &&
        (::setgroups(0, nullptr) != 0 || ::setresgid(kNogroup, kNogroup, kNogroup) != 0 ||
         ::setresuid(kNobody, kNobody, kNobody) != 0))
      ::_exit(2);
    ::setenv("XDG_CACHE_HOME", (b.racine / "cache").c_str(), 1);
    if (avant && !avant()) ::_exit(4);
    Vu vu;
    OptionsEcriture options;
    options.enPlace = &vu.r.enPlace;
    options.liensSepares = &vu.r.liensSepares;
    options.chezUnAutre = c.chezUnAutre;
    vu.r.status = EcrireFichierSur(
        c.demande, FourCC("TEXT"),
        [&vu, &pendant](TKivFile* f) -> int16_t {
          struct stat st {};
          if (::stat(f->GetPath().c_str(), &st) == 0) vu.modeTemporaire = st.st_mode & 07777;
          if (pendant) pendant(f->GetPath());
          int32_t n = static_cast<int32_t>(kNouveau.size());
          return f->Write(kNouveau.data(), &n);
        },
        options);
    if (vu.r.status == 0) vu.r.apercu = EcrireApercuDocument(c.demande, {0, 1, 2, 3, 4, 5, 6, 7});
    const bool ecrit = ::write(tube[1], &vu, sizeof vu) == static_cast<ssize_t>(sizeof vu);
    ::_exit(ecrit ? 0 : 3);
  }
  ::close(tube[1]);
  Vu vu;
  const bool lu = ::read(tube[0], &vu, sizeof vu) == static_cast<ssize_t>(sizeof vu);
  ::close(tube[0]);
  int fin = -1;
  ::waitpid(enfant, &fin, 0);
  EXPECT_TRUE(lu && WIFEXITED(fin) && WEXITSTATUS(fin) == 0)
      << "the child saving ended with " << fin;
  return vu;
}

mode_t Umask() {
  const mode_t m = ::umask(022);
  ::umask(m);
  return m;
}

const std::vector<Ligne>& Lignes() {
  static const std::vector<Ligne> lignes = {
      {"a plain file",
       [](Banc& b) {
         const fs::path f = b.Fichier(b.Dossier("doc") / "Plan.kiv");
         return Cible{f, f, {}};
       },
       {0, false, true}, {0, false, true}},
      {"a relative link in the same folder",
       [](Banc& b) {
         const fs::path d = b.Dossier("doc");
         b.Fichier(d / "Plan.kiv", 0640);
         fs::create_symlink("Plan.kiv", d / "Lien.kiv");
         return Cible{d / "Lien.kiv", d / "Plan.kiv", {}};
       },
       {0, false, true}, {0, false, true}},
      {"an absolute link",
       [](Banc& b) {
         const fs::path f = b.Fichier(b.Dossier("partage") / "Plan.kiv");
         fs::create_symlink(f, b.Dossier("doc") / "Lien.kiv");
         return Cible{b.racine / "doc" / "Lien.kiv", f, {}};
       },
       {0, false, true}, {0, false, true}},
      // other/alias -> real/sub, real/sub/link.kiv -> ../doc.kiv: the link names real/doc.kiv,
      // and other/doc.kiv, which its text seems to name through the path, stays as it is.
      {"a relative link reached through a linked folder",
       [](Banc& b) {
         b.Dossier("real");
         const fs::path sub = b.Dossier("real/sub");
         b.Dossier("other");
         const fs::path f = b.Fichier(b.racine / "real" / "doc.kiv");
         const fs::path leurre = b.Fichier(b.racine / "other" / "doc.kiv", 0644, ~0u, "leurre");
         fs::create_symlink("../real/sub", b.racine / "other" / "alias");
         fs::create_symlink("../doc.kiv", sub / "link.kiv");
         return Cible{b.racine / "other" / "alias" / "link.kiv", f, {{leurre, "leurre"}}};
       },
       {0, false, true}, {0, false, true}},
      {"a chain of links",
       [](Banc& b) {
         const fs::path f = b.Fichier(b.Dossier("partage") / "Plan.kiv", 0600);
         const fs::path d = b.Dossier("doc");
         fs::create_symlink("../partage/Plan.kiv", d / "relais.kiv");
         fs::create_symlink("relais.kiv", d / "Lien.kiv");
         return Cible{d / "Lien.kiv", f, {}};
       },
       {0, false, true}, {0, false, true}},
      {"links that loop",
       [](Banc& b) {
         const fs::path d = b.Dossier("doc");
         fs::create_symlink("b.kiv", d / "a.kiv");
         fs::create_symlink("a.kiv", d / "b.kiv");
         return Cible{d / "a.kiv", d / "absent", {}};
       },
       {kFileParamError, false, false}, {kFileParamError, false, false}},
      // A link is never followed to make a file where it points.
      {"a dangling link",
       [](Banc& b) {
         b.Dossier("partage");
         fs::create_symlink("../partage/Nouveau.kiv", b.Dossier("doc") / "Lien.kiv");
         return Cible{b.racine / "doc" / "Lien.kiv", b.racine / "partage" / "Nouveau.kiv", {}};
       },
       {kFileDanglingLink, false, false}, {kFileDanglingLink, false, false}},
      {"a link to another file system",
       [](Banc& b) {
         const fs::path f = b.Fichier(b.Monter("autre", "1m") / "Plan.kiv", 0640);
         fs::create_symlink(f, b.Dossier("doc") / "Lien.kiv");
         return Cible{b.racine / "doc" / "Lien.kiv", f, {}};
       },
       {0, false, true}, {0, false, true}},
      {"a link to a locked file",
       [](Banc& b) {
         const fs::path f = b.Fichier(b.Dossier("partage") / "Plan.kiv", 0444);
         fs::create_symlink(f, b.Dossier("doc") / "Lien.kiv");
         return Cible{b.racine / "doc" / "Lien.kiv", f, {}};
       },
       {kFilePermission, false, false}, {kFilePermission, false, false}},
      {"a file with a second hard link",
       [](Banc& b) {
         const fs::path d = b.Dossier("doc");
         const fs::path f = b.Fichier(d / "Plan.kiv");
         fs::create_hard_link(f, d / "Copie.kiv");
         return Cible{f, f, {{d / "Copie.kiv", kNouveau}}};
       },
       {0, true, true}, {0, true, true}},
      {"a file with an ACL",
       [](Banc& b) {
         const fs::path f = b.Fichier(b.Dossier("doc") / "Plan.kiv", 0640);
         acl_t acl = acl_from_text("u::rw-,u:4321:rw-,g::r--,m::rw-,o::---");
         EXPECT_EQ(acl_set_file(f.c_str(), ACL_TYPE_ACCESS, acl), 0);
         acl_free(acl);
         return Cible{f, f, {}};
       },
       {0, false, true}, {0, false, true}},
      {"a file with an extended attribute",
       [](Banc& b) {
         const fs::path f = b.Fichier(b.Dossier("doc") / "Plan.kiv");
         EXPECT_EQ(::setxattr(f.c_str(), kAttribut, "garder", 6, 0), 0);
         return Cible{f, f, {}};
       },
       {0, false, true}, {0, false, true}},
      {"mode 0600",
       [](Banc& b) {
         const fs::path f = b.Fichier(b.Dossier("doc") / "Plan.kiv", 0600);
         return Cible{f, f, {}};
       },
       {0, false, true}, {0, false, true}},
      {"mode 0640",
       [](Banc& b) {
         const fs::path f = b.Fichier(b.Dossier("doc") / "Plan.kiv", 0640);
         return Cible{f, f, {}};
       },
       {0, false, true}, {0, false, true}},
      // Written through the descriptor it was made with, never opened again by its name.
      {"mode 0200, written by its owner alone",
       [](Banc& b) {
         const fs::path f = b.Fichier(b.Dossier("doc") / "Plan.kiv", 0200);
         return Cible{f, f, {}};
       },
       {0, false, true}, {0, false, true}},
      {"mode 0444 (locked)",
       [](Banc& b) {
         const fs::path f = b.Fichier(b.Dossier("doc") / "Plan.kiv", 0444);
         return Cible{f, f, {}};
       },
       {kFilePermission, false, false}, {kFilePermission, false, false}},
      // Its previous contents cannot be kept aside while it is written over by a user who may
      // not read it: it is replaced whole, and its other name keeps the previous contents.
      {"mode 0200 with a second hard link",
       [](Banc& b) {
         const fs::path d = b.Dossier("doc");
         const fs::path f = b.Fichier(d / "Plan.kiv", 0200);
         fs::create_hard_link(f, d / "Copie.kiv");
         return Cible{f, f, {}};
       },
       {0, true, true}, {0, false, true, true}},
      // No room for the preview's "._" before a name of 255 bytes.
      {"a name of 255 bytes",
       [](Banc& b) {
         // Built in place: GCC 12 reads the move out of a temporary `string + ".kiv"` as a copy
         // past its small buffer, and -Werror stops the build on it.
         std::string nom(251, 'n');
         nom += ".kiv";
         const fs::path f = b.Fichier(b.Dossier("doc") / nom);
         return Cible{f, f, {}};
       },
       {0, false, false}, {0, false, false}},
      {"a name of 60 Cyrillic letters",
       [](Banc& b) {
         std::string nom;
         for (int i = 0; i < 60; ++i) nom += "Д";
         const fs::path f = b.Fichier(b.Dossier("doc") / (nom + ".kiv"));
         return Cible{f, f, {}};
       },
       {0, false, true}, {0, false, true}},
      {"a name of 60 CJK letters",
       [](Banc& b) {
         std::string nom;
         for (int i = 0; i < 60; ++i) nom += "図";
         const fs::path f = b.Fichier(b.Dossier("doc") / (nom + ".kiv"));
         return Cible{f, f, {}};
       },
       {0, false, true}, {0, false, true}},
      // Its owner will read what goes in it: written only when the user agreed. Only the owner of
      // a file may replace it in a sticky folder: the user writes over it.
      {"another user's writable file in a sticky folder",
       [](Banc& b) {
         const fs::path f = b.Fichier(b.Dossier("tmp", 01777, 0) / "Plan.kiv", 0666, kAutre);
         return Cible{f, f, {}};
       },
       {kFileOtherOwner, false, false}, {kFileOtherOwner, false, false}},
      {"another user's writable file in a sticky folder, agreed to",
       [](Banc& b) {
         const fs::path f = b.Fichier(b.Dossier("tmp", 01777, 0) / "Plan.kiv", 0666, kAutre);
         return Cible{f, f, {}, true};
       },
       {0, false, true}, {0, true, true}},
      {"a writable file in a read-only folder",
       [](Banc& b) {
         const fs::path d = b.Dossier("doc");
         const fs::path f = b.Fichier(d / "Plan.kiv");
         b.Donner(d, 0555, ~0u);
         return Cible{f, f, {}};
       },
       {0, false, true}, {0, true, false}},
      {"another user's writable file",
       [](Banc& b) {
         const fs::path f = b.Fichier(b.Dossier("doc") / "Plan.kiv", 0666, kAutre);
         return Cible{f, f, {}};
       },
       {0, false, true}, {0, true, true}},
      {"a full disk",
       [](Banc& b) {
         const fs::path d = b.Monter("plein", "64k");
         const fs::path f = b.Fichier(d / "Plan.kiv");
         // Filled to the last page.
         std::ofstream remplissage(d / "remplissage", std::ios::binary);
         const std::string bloc(4096, 'x');
         while (remplissage.write(bloc.data(), static_cast<std::streamsize>(bloc.size())) &&
                remplissage.flush()) {
         }
         return Cible{f, f, {}};
       },
       {kFileDiskFull, false, false}, {kFileDiskFull, false, false}},
  };
  return lignes;
}

// A folder of its own for each test, where the files are prepared as root.
class DossierDeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::geteuid(), 0u) << "the files are prepared as root";
    base_ = fs::temp_directory_path() / ("kiv-ecriture-" + std::to_string(::getpid()));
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

class EcritureSureTest : public DossierDeTest, public ::testing::WithParamInterface<bool> {};
using EcritureEnPlaceTest = DossierDeTest;

TEST_P(EcritureSureTest, EveryKindOfFileIsSavedWhereItIsAndKeepsWhatItIs) {
  const bool utilisateur = GetParam();
  int n = 0;
  for (const Ligne& ligne : Lignes()) {
    SCOPED_TRACE(std::string(ligne.nom) + (utilisateur ? ", as an ordinary user" : ", as root"));
    Banc b;
    b.racine = base_ / std::to_string(n++);
    b.acteur = utilisateur ? kNobody : 0;
    b.groupe = utilisateur ? kNogroup : 0;
    b.Dossier("");
    b.Dossier("cache", 0700);
    const Cible c = ligne.preparer(b);
    const Etat avant = Lire(c.fichier);
    std::error_code ec;
    const bool lien = fs::is_symlink(fs::symlink_status(c.demande, ec));
    const fs::path texteLien = lien ? fs::read_symlink(c.demande, ec) : fs::path();
    const fs::path dossierDemande = c.demande.parent_path();
    const fs::path dossierFichier = c.fichier.parent_path();
    const std::set<std::string> nomsDemande = Noms(dossierDemande),
                                nomsFichier = Noms(dossierFichier);

    const Vu vu = Sauver(c, b, utilisateur);
    const Resultat& attendu = utilisateur ? ligne.utilisateur : ligne.racine;
    EXPECT_EQ(vu.r.status, attendu.status);
    EXPECT_EQ(vu.r.enPlace, attendu.enPlace);
    EXPECT_EQ(vu.r.apercu, attendu.apercu);
    EXPECT_EQ(vu.r.liensSepares, attendu.liensSepares);

    const Etat apres = Lire(c.fichier);
    if (attendu.status == 0) {
      EXPECT_EQ(apres.contenu, kNouveau);
      if (avant.existe) {
        EXPECT_EQ(apres.mode, avant.mode);
        EXPECT_EQ(apres.uid, avant.uid);
        EXPECT_EQ(apres.gid, avant.gid);
        EXPECT_EQ(apres.liens, attendu.liensSepares ? 1 : avant.liens);
        EXPECT_EQ(apres.acl, avant.acl);
        EXPECT_EQ(apres.attribut, avant.attribut);
      } else {
        EXPECT_EQ(apres.mode, 0666 & ~Umask());
        EXPECT_EQ(apres.uid, b.acteur);
      }
      // The temporary file had its final mode before the first byte (or stayed private, in the
      // user's own folder, when the file's folder could not take it).
      EXPECT_TRUE(vu.modeTemporaire == apres.mode || vu.modeTemporaire == 0600)
          << std::oct << vu.modeTemporaire;
    } else {
      EXPECT_EQ(apres.existe, avant.existe);
      EXPECT_EQ(apres.contenu, avant.contenu);
      EXPECT_EQ(apres.mode, avant.mode);
    }
    for (const auto& [p, contenu] : c.contenus) EXPECT_EQ(Lire(p).contenu, contenu) << p;
    // Every other name of the file shows the new contents, or, split from it, the previous ones.
    if (avant.liens > 1) {
      for (const std::string& nom : Noms(dossierFichier)) {
        const fs::path autre = dossierFichier / nom;
        if (autre == c.fichier || nom.rfind("._", 0) == 0) continue;
        EXPECT_EQ(Lire(autre).contenu, attendu.liensSepares ? avant.contenu : kNouveau) << autre;
      }
    }
    if (lien) {
      EXPECT_TRUE(fs::is_symlink(fs::symlink_status(c.demande, ec)));
      EXPECT_EQ(fs::read_symlink(c.demande, ec), texteLien);
    }
    // The preview lies beside the file itself, as private as it.
    const fs::path apercu = dossierFichier / ("._" + c.fichier.filename().string());
    if (vu.r.apercu) {
      const Etat a = Lire(apercu);
      EXPECT_TRUE(a.existe);
      // Another's mode, on a preview that stays the saver's, lets nobody else write it.
      EXPECT_EQ(a.mode, apres.mode & (a.uid == apres.uid ? 0666 : 0644));
      if (!utilisateur) {
        EXPECT_EQ(a.uid, apres.uid);
      }
    }
    // Nothing else in either folder: no temporary file, no stray preview beside a link.
    for (const auto& [dossier, noms] :
         {std::pair{dossierDemande, nomsDemande}, std::pair{dossierFichier, nomsFichier}}) {
      std::set<std::string> permis = noms;
      if (dossier == dossierFichier && apres.existe) permis.insert(c.fichier.filename().string());
      if (dossier == dossierFichier && vu.r.apercu) permis.insert(apercu.filename().string());
      EXPECT_EQ(Noms(dossier), permis) << dossier;
    }
    // The copy of the previous contents goes once the file was written over.
    EXPECT_TRUE(Noms(b.racine / "cache" / "kiv" / "saves").empty());
  }
}

// What another user who may write the plan's folder prepared around it (a link or a hard link
// at the preview's name, temporaries of her own, a default ACL) or does while it is saved (takes
// the temporary's name), what must stay as it is, and what the save must give.
struct Piege {
  fs::path plan;
  std::vector<fs::path> temoins;  // contents, mode and owner unchanged, their folders' names too
  int16_t status = 0;
  std::function<void(const fs::path&)> pendant;
  std::set<std::string> poses;  // names she adds to the plan's folder meanwhile
  std::function<void(const fs::path& plan, const fs::path& apercu)> verifier;
};

struct LignePiege {
  const char* nom;
  std::function<Piege(Banc&)> preparer;
};

// A folder that anyone may write, its plan of the saver's, and the saver's private file `nom`.
fs::path Partage(Banc& b) { return b.Dossier("partage", 0777, 0); }
fs::path Prive(Banc& b, const std::string& nom) {
  return b.Fichier(b.Dossier("prive", 0700) / nom, 0600, ~0u, "secret");
}

std::string TexteAcl(const fs::path& p) { return Lire(p).acl; }

const std::vector<LignePiege>& Pieges() {
  static const std::vector<LignePiege> pieges = {
      {"a link at the preview's name to the saver's private file",
       [](Banc& b) {
         const fs::path d = Partage(b);
         const fs::path secret = Prive(b, "secret");
         fs::create_symlink(secret, d / "._Plan.kiv");
         EXPECT_EQ(::lchown((d / "._Plan.kiv").c_str(), kAutre, kAutre), 0);
         Piege p{b.Fichier(d / "Plan.kiv", 0664), {secret}, 0, {}, {}, {}};
         p.verifier = [&b](const fs::path&, const fs::path& apercu) {
           const Etat a = Lire(apercu);
           EXPECT_FALSE(fs::is_symlink(fs::symlink_status(apercu)));
           EXPECT_EQ(a.mode, 0664u);
           EXPECT_EQ(a.uid, b.acteur);
         };
         return p;
       }},
      {"a dangling link at the preview's name into a folder only root may write",
       [](Banc& b) {
         const fs::path d = Partage(b);
         const fs::path reserve = b.Dossier("reserve", 0755, 0);
         fs::create_symlink(reserve / "choisi", d / "._Plan.kiv");
         EXPECT_EQ(::lchown((d / "._Plan.kiv").c_str(), kAutre, kAutre), 0);
         Piege p{b.Fichier(d / "Plan.kiv", 0664), {}, 0, {}, {}, {}};
         p.verifier = [reserve](const fs::path&, const fs::path& apercu) {
           EXPECT_TRUE(Noms(reserve).empty());
           EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(apercu)));
         };
         return p;
       }},
      {"a hard link at the preview's name to another user's file",
       [](Banc& b) {
         const fs::path d = Partage(b);
         const fs::path sien = b.Fichier(b.Dossier("sien", 0755, kAutre) / "sien", 0666, kAutre);
         fs::create_hard_link(sien, d / "._Plan.kiv");
         return Piege{b.Fichier(d / "Plan.kiv", 0664), {sien}, 0, {}, {}, {}};
       }},
      {"the temporary's name taken for a link while it is written",
       [](Banc& b) {
         const fs::path d = Partage(b);
         const fs::path secret = Prive(b, "secret");
         Piege p{b.Fichier(d / "Plan.kiv", 0664), {secret}, kFileIoError, {}, {}, {}};
         p.pendant = [secret, d](const fs::path& temp) {
           fs::rename(temp, d / "de-cote");
           fs::create_symlink(secret, temp);
         };
         p.poses = {"de-cote", ".kiv-"};
         return p;
       }},
      {"other users' temporaries beside the plan",
       [](Banc& b) {
         const fs::path d = Partage(b);
         const pid_t fini = ::fork();
         if (fini == 0) ::_exit(0);
         ::waitpid(fini, nullptr, 0);
         const std::string n = std::to_string(fini);
         return Piege{b.Fichier(d / "Plan.kiv", 0664),
                      {b.Fichier(d / (".kiv-" + n + "-3.tmp"), 0644, kAutre, "sien"),
                       b.Fichier(d / (".kiv-" + n + ".tmp"), 0644, kAutre, "sien"),
                       b.Fichier(d / (".Plan.kiv.tmp" + n), 0644, kAutre, "sien")},
                      0, {}, {}, {}};
       }},
      {"a new plan in a folder whose default ACL lets another user write",
       [](Banc& b) {
         const fs::path d = b.Dossier("acl", 0775);
         acl_t acl = acl_from_text("u::rwx,u:4321:rw-,g::r-x,m::rwx,o::r-x");
         EXPECT_EQ(acl_set_file(d.c_str(), ACL_TYPE_DEFAULT, acl), 0);
         acl_free(acl);
         Piege p{d / "Plan.kiv", {}, 0, {}, {}, {}};
         p.verifier = [](const fs::path& plan, const fs::path& apercu) {
           for (const fs::path& f : {plan, apercu}) {
             EXPECT_NE(TexteAcl(f).find("user:4321:rw-"), std::string::npos) << TexteAcl(f);
             EXPECT_NE(TexteAcl(f).find("mask::rw-"), std::string::npos) << TexteAcl(f);
           }
         };
         return p;
       }},
  };
  return pieges;
}

TEST_P(EcritureSureTest, NeighboursGetNothingFromASave) {
  const bool utilisateur = GetParam();
  int n = 0;
  for (const LignePiege& ligne : Pieges()) {
    SCOPED_TRACE(std::string(ligne.nom) + (utilisateur ? ", as an ordinary user" : ", as root"));
    Banc b;
    b.racine = base_ / ("piege" + std::to_string(n++));
    b.acteur = utilisateur ? kNobody : 0;
    b.groupe = utilisateur ? kNogroup : 0;
    b.Dossier("");
    b.Dossier("cache", 0700);
    const Piege p = ligne.preparer(b);
    const Etat avant = Lire(p.plan);
    std::vector<std::pair<Etat, std::set<std::string>>> temoins;
    for (const fs::path& t : p.temoins)
      temoins.emplace_back(Lire(t), Noms(t.parent_path()));
    const fs::path dossier = p.plan.parent_path();
    const std::set<std::string> noms = Noms(dossier);

    const Vu vu = Sauver(Cible{p.plan, p.plan, {}}, b, utilisateur, p.pendant);
    EXPECT_EQ(vu.r.status, p.status);
    EXPECT_EQ(vu.r.apercu, p.status == 0);
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(p.plan)));
    const Etat apres = Lire(p.plan);
    EXPECT_EQ(apres.contenu, p.status == 0 ? kNouveau : avant.contenu);
    EXPECT_EQ(apres.mode, avant.existe ? avant.mode : apres.mode);
    for (size_t i = 0; i < p.temoins.size(); ++i) {
      const fs::path& t = p.temoins[i];
      const Etat e = Lire(t);
      EXPECT_EQ(e.contenu, temoins[i].first.contenu) << t;
      EXPECT_EQ(e.mode, temoins[i].first.mode) << t;
      EXPECT_EQ(e.uid, temoins[i].first.uid) << t;
      if (t.parent_path() != p.plan.parent_path()) {
        EXPECT_EQ(Noms(t.parent_path()), temoins[i].second) << t;
      }
    }
    const fs::path apercu = dossier / ("._" + p.plan.filename().string());
    if (p.verifier) p.verifier(p.plan, apercu);
    // Nothing else in the plan's folder but what she put there herself.
    std::set<std::string> permis = noms;
    permis.insert(p.plan.filename().string());
    if (vu.r.apercu) permis.insert(apercu.filename().string());
    for (const std::string& nom : Noms(dossier))
      if (!permis.count(nom)) {
        const bool pose = p.poses.count(nom) > 0 ||
                          (p.poses.count(".kiv-") > 0 && nom.rfind(".kiv-", 0) == 0 &&
                           fs::is_symlink(fs::symlink_status(dossier / nom)));
        EXPECT_TRUE(pose) << nom;
      }
  }
}

// A save in a folder the user may not write makes its temporary in the user's save folder. One
// that could not be removed there (the folder was briefly not writable) goes at the next such
// save; the temporaries of the user's other processes stay.
TEST_F(EcritureEnPlaceTest, ATemporaryLeftInTheSaveFolderGoesAtTheNextSave) {
  Banc b;
  b.racine = base_ / "reste";
  b.acteur = kNobody;
  b.groupe = kNogroup;
  b.Dossier("");
  b.Dossier("cache", 0700);
  b.Dossier("cache/kiv", 0700);
  const fs::path sauvegardes = b.Dossier("cache/kiv/saves", 0700);
  const fs::path d = b.Dossier("doc");
  const fs::path plan = b.Fichier(d / "Plan.kiv");
  b.Donner(d, 0555, ~0u);
  const pid_t fini = ::fork();
  if (fini == 0) ::_exit(0);
  ::waitpid(fini, nullptr, 0);
  const std::string n = std::to_string(fini);
  const std::vector<fs::path> autres = {
      b.Fichier(sauvegardes / (".kiv-" + n + "-1.tmp"), 0600, ~0u, "sien"),
      b.Fichier(sauvegardes / (".kiv-" + n + ".tmp"), 0600, ~0u, "sien")};
  const std::set<std::string> noms = Noms(sauvegardes);

  // The first save: once its temporary is written the save folder may not be written, and no
  // other folder can stand in for it, so the save fails and its temporary stays there.
  const fs::path absent = base_ / "absent";
  const auto premiere = [&plan, &sauvegardes, &absent, &noms]() {
    ::unsetenv("HOME");
    ::setenv("TMPDIR", absent.c_str(), 1);
    const int16_t status = EcrireFichierSur(
        plan, FourCC("TEXT"),
        [&sauvegardes](TKivFile* f) -> int16_t {
          ::chmod(sauvegardes.c_str(), 0500);
          int32_t octets = static_cast<int32_t>(kNouveau.size());
          return f->Write(kNouveau.data(), &octets);
        },
        OptionsEcriture{});
    ::chmod(sauvegardes.c_str(), 0700);
    int restes = 0;
    for (const std::string& nom : Noms(sauvegardes)) restes += noms.count(nom) == 0 ? 1 : 0;
    return status != 0 && restes == 1;
  };
  const Vu vu = Sauver(Cible{plan, plan, {}}, b, true, {}, premiere);
  EXPECT_EQ(vu.r.status, 0);
  EXPECT_TRUE(vu.r.enPlace);
  EXPECT_EQ(Lire(plan).contenu, kNouveau);
  EXPECT_EQ(Noms(sauvegardes), noms);
  for (const fs::path& p : autres) EXPECT_EQ(Lire(p).contenu, "sien") << p;
}

// A save that writes over a plan in place (it has a second hard link) and is killed at each stage:
// while it keeps the previous version, once it has noted the save, while it writes the plan, as it
// clears up. Whatever the plan then holds, a plan that is neither its previous version nor the new
// one is known: the next open finds the note, and the version kept is the previous one.
TEST_F(EcritureEnPlaceTest, ASaveKilledAtAnyStageLeavesNoTornPlanUnknown) {
  const std::string ancien(3 << 20, 'a'), nouveau(5 << 20, 'n');
  // Killed on an event of the save folder, or in the middle of writing the plan (its size limit
  // reached, past the previous version's length: the kernel stops it there).
  struct Etape {
    const char* nom;
    uint32_t evenement;
    const char* suffixe;  // of the name the event is about
  };
  const Etape etapes[] = {
      {"the previous version being kept", IN_CREATE, ""},
      {"the save noted", IN_CREATE, ".saving"},
      {"the plan being written", 0, ""},
      {"the note cleared", IN_DELETE, ".saving"},
  };
  int dechires = 0;
  int n = 0;
  for (const Etape& e : etapes) {
    SCOPED_TRACE(e.nom);
    Banc b;
    b.racine = base_ / ("tue" + std::to_string(n++));
    b.Dossier("");
    b.Dossier("cache", 0700);
    b.Dossier("cache/kiv", 0700);
    const fs::path sauvegardes = b.Dossier("cache/kiv/saves", 0700);
    const fs::path d = b.Dossier("doc");
    const fs::path plan = b.Fichier(d / "Plan.kiv", 0644, ~0u, ancien);
    fs::create_hard_link(plan, d / "Copie.kiv");
    ::setenv("XDG_CACHE_HOME", (b.racine / "cache").c_str(), 1);

    const int veille = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ASSERT_GE(veille, 0);
    if (e.evenement != 0) {
      ASSERT_GE(::inotify_add_watch(veille, sauvegardes.c_str(), e.evenement), 0);
    }
    const pid_t enfant = ::fork();
    if (enfant == 0) {
      const int16_t status = EcrireFichierSur(plan, FourCC("TEXT"), [&](TKivFile* f) -> int16_t {
        int32_t octets = static_cast<int32_t>(nouveau.size());
        int16_t fait = f->Write(nouveau.data(), &octets);
        if (fait == 0) fait = f->Flush();
        if (e.evenement == 0) {
          const rlimit limite{ancien.size() + 100000, RLIM_INFINITY};
          ::setrlimit(RLIMIT_FSIZE, &limite);
        }
        return fait;
      });
      ::_exit(status == 0 ? 0 : 1);
    }
    bool tue = false;
    while (!tue) {
      pollfd p{veille, POLLIN, 0};
      if (::poll(&p, 1, 20) > 0) {
        alignas(inotify_event) char tampon[4096];
        const ssize_t lu = ::read(veille, tampon, sizeof tampon);
        for (ssize_t at = 0; lu > 0 && at < lu && !tue;) {
          const auto* ev = reinterpret_cast<const inotify_event*>(tampon + at);
          const std::string nom = ev->len > 0 ? ev->name : "";
          const std::string fin = e.suffixe;
          if (nom.size() >= fin.size() && nom.compare(nom.size() - fin.size(), fin.size(), fin) == 0) {
            ::kill(enfant, SIGKILL);
            tue = true;
          }
          at += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
        }
      }
      siginfo_t info{};
      if (!tue && ::waitid(P_PID, static_cast<id_t>(enfant), &info, WEXITED | WNOHANG | WNOWAIT) ==
                      0 &&
          info.si_pid != 0)
        break;
    }
    ::waitpid(enfant, nullptr, 0);
    ::close(veille);

    const std::string contenu = Lire(plan).contenu;
    const std::optional<platform::UnfinishedSave> inacheve = platform::unfinishedSaveOf(plan);
    if (contenu != ancien && contenu != nouveau) {
      ++dechires;
      ASSERT_TRUE(inacheve.has_value()) << "a torn plan of " << contenu.size() << " bytes";
    }
    if (inacheve) {
      EXPECT_EQ(Lire(inacheve->kept).contenu, ancien);
    }
    ::unsetenv("XDG_CACHE_HOME");
  }
  // The stage that writes the plan was caught in the middle.
  EXPECT_GE(dechires, 1);
}

INSTANTIATE_TEST_SUITE_P(AsRootAndAsAnOrdinaryUser, EcritureSureTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "OrdinaryUser" : "Root";
                         });

}  // namespace matrice_ecriture
