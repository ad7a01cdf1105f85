/*
 * Exercises the Traitements menu from its stored entries to their effect: entries are saved in the
 * dossier, loaded into the navigation, shown by the rail and the palette, then run by
 * ExecuterTraitement. Some tests take that whole path; others hand ExecuterTraitement a node built
 * by hand, which needs no stored entry. Screens, addresses, prints and message boxes go through
 * process-wide hooks that record what was asked, whereas programs are really launched. These
 * hooks, the connection and the navigation are shared, so each test starts from a fresh copy of
 * the model and clears the hooks it used.
 */
#include "core/Connexion.h"
#include "core/MenuTraitements.h"
#include "core/Session.h"
#include "platform/fb/Firebird.h"
#include "platform/rtl/Fichiers.h"
#include "tests/support/Attente.h"
#include "tests/support/BaseDeTest.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "tests/ui/shell/SessionDeTest.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Registre.h"
#include "ui/shell/Palette.h"
#include "ui/shell/Rail.h"
#include "ui/shell/Traitements.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include <signal.h>

using namespace zov;
using namespace zov::test;

namespace {

// The texts of every box shown, answered with Reponse.
struct TxBoites {
    // One string a box, so the size of the list is also the number of boxes met.
    QStringList Textes;
    // No by default: a box that offers to open a screen leads nowhere until a test sets mrYes.
    int Reponse = mrNo;
    TxBoites()
    {
        // The hook answers in the user's place, so no test blocks on a modal dialog. It captures
        // this: the object must outlive every box, and the destructor removes the hook. Only one
        // TxBoites can be in force at a time.
        SurMontrerModal = [this](QDialog* d) {
            QStringList t;
            for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                t << e->Texte();
            // The bar keeps the labels apart, so that a searched sentence cannot match across two
            // of them.
            Textes << t.join(QLatin1Char('|'));
            return Reponse;
        };
    }
    ~TxBoites() { SurMontrerModal = nullptr; }
    // Looks for a part of a text in all the boxes since construction, not just the last one.
    bool Vu(const QString& texte) const
    {
        for (const QString& t : Textes)
            if (t.contains(texte))
                return true;
        return false;
    }
};

// A copy of the model in a folder whose name holds a blank, opened by the
// process-wide connection; an administrator signed in.
class Traitements : public ::testing::Test {
protected:
    TxEtatUi FEtat;
    QTemporaryDir FTemp;
    QString FChemin;
    std::unique_ptr<TxSessionEssai> FSession;
    QStringList FEcrans;

    void SetUp() override
    {
        QDir().mkpath(FTemp.path() + QStringLiteral("/Mon dossier"));
        FChemin = FTemp.path() + QStringLiteral("/Mon dossier/ESSAI.FDB");
        ASSERT_TRUE(QFile::copy(BaseDeTest::Modele(), FChemin));
        // QFile::copy carries over the permissions of the model; if that one is read-only, the
        // copy could not be written without this.
        QFile::setPermissions(FChemin, QFile::ReadOwner | QFile::WriteOwner);
        TxParamsConnexion p;
        p.Chemin = FChemin;
        Connexion().Ouvrir(p);
        FSession = std::make_unique<TxSessionEssai>();
        // Screens asked for are noted by key and not opened.
        SurOuvrirEcran = [this](const QString& cle) { FEcrans << cle; };
    }
    void TearDown() override
    {
        // The tests' lambdas capture their locals by reference. Left in place, a hook would be
        // called by a later test after those locals are gone.
        SurOuvrirEcran = nullptr;
        SurOuvrirAdresse = nullptr;
        SurImprimer = nullptr;
        SurFichierTraitementLibre = nullptr;
        // The session goes before the connection, the reverse of SetUp.
        // UnProgrammeLanceNeGardePasLaBase has already done both by itself, so this pair must also
        // bear being run a second time.
        FSession.reset();
        Connexion().Fermer();
    }
    // Saves an entry and returns its number, from which CleDeTraitement makes the key of its node.
    // The navigation does not change until ChargerTraitements is called.
    static int32_t Ajouter(const QString& sorte, const QString& libelle, const QString& cible, const QString& arguments = {},
                           const QString& mots = {}, bool actif = true)
    {
        TxTraitementMenu e = TxMenuTraitements::Nouvelle();
        e.Sorte = sorte;
        e.Libelle = libelle;
        e.Cible = cible;
        e.Arguments = arguments;
        e.MotsCles = mots;
        e.Actif = actif;
        return TxMenuTraitements::Enregistrer(e);
    }
    // A node outside the navigation and the table, for testing the execution alone. The caller
    // owns it and must keep it alive during the call.
    static std::unique_ptr<TxNoeudNav> Noeud(const QString& sorte, const QString& cible, const QString& arguments = {})
    {
        auto n = std::make_unique<TxNoeudNav>();
        n->Cle = QStringLiteral("TRAIT.T99");
        n->Libelle = QStringLiteral("Essai");
        n->Sorte = sorte;
        n->Cible = cible;
        n->Arguments = arguments;
        return n;
    }
};

TEST_F(Traitements, DeboutEnBoutDuMenuAuProgramme)
{
    // The program records its arguments, one a line, into the file its
    // first argument names.
    const QString script = FTemp.path() + QStringLiteral("/noter.sh");
    // Lies in the folder whose name holds a blank, so the quotes around it in the arguments are
    // needed to keep it in one piece.
    const QString sortie = FTemp.path() + QStringLiteral("/Mon dossier/arguments.txt");
    {
        // The block closes the file before the script is run. The script itself writes to a .tmp
        // file and renames it at the end, so once the awaited file exists it is complete.
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nout=\"$1\"\nshift\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$out.tmp\"\nmv \"$out.tmp\" \"$out\"\n");
    }
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    const int32_t ecran = Ajouter(QStringLiteral("ECRAN"), QStringLiteral("Devis du jour"), QStringLiteral("VENTES.DEVIS"));
    // The argument line gives six elements: the output path, which the script shifts away, then
    // the five lines read back below. %BASE% stands without quotes and its path holds a blank, yet
    // it must arrive as one element; %utilisateur% shows that a variable may be written in lower
    // case.
    const int32_t programme = Ajouter(QStringLiteral("PROGRAMME"), QStringLiteral("Copie de la base"), script,
                                      QStringLiteral("\"%1\" --base %BASE% --compte %utilisateur% \"deux mots\"").arg(sortie),
                                      QStringLiteral("sauvegarde nocturne"));
    Ajouter(QStringLiteral("SEPARATEUR"), QString(), QString());
    // Reads the table again into the navigation; the rail and the palette built below take their
    // entries from there.
    ChargerTraitements();

    // The rail lists them under "Traitements".
    TxFenetreEssai fenetre(800, 1000);
    auto* rail = new TxRail(fenetre.Vue());
    rail->resize(rail->width(), 1000);
    rail->show();
    QTest::mouseClick(rail, Qt::LeftButton, {}, rail->ZoneDe(QStringLiteral("TRAIT")).center());
    QStringList sous;
    // The items form one flat list. The flag rises at the rubric TRAIT and falls at the next
    // rubric, so only what lies between the two is kept.
    bool dans = false;
    for (const TxItemRail& i : rail->Items()) {
        if (i.Genre == giRubrique)
            dans = i.Noeud->Cle == QLatin1String("TRAIT");
        else if (dans)
            sous << (i.Genre == giSeparateur ? QStringLiteral("-") : i.Noeud->Libelle);
    }
    EXPECT_EQ(sous, (QStringList{"Devis du jour", "Copie de la base", "-"}));

    // The palette finds the program by a keyword; its choice runs it.
    auto* palette = new TxPaletteCommandes(fenetre.Vue());
    // The palette only reports the choice; this handler is what runs the entry.
    palette->OnChoix = [&](QObject*, TxNoeudNav* n) { ExecuterTraitement(n, &fenetre); };
    palette->Afficher();
    // The word appears in the keywords alone, not in the label « Copie de la base ».
    Taper(palette->Edit(), QStringLiteral("nocturne"));
    ASSERT_FALSE(palette->Resultats().isEmpty());
    EXPECT_EQ(palette->Resultats()[0].Noeud->Cle, TxMenuTraitements::CleDeTraitement(programme));
    QTest::keyClick(palette->Edit(), Qt::Key_Return);
    // The launched program works on its own, so its file has to be waited for.
    ASSERT_TRUE(Attendre([&] { return QFile::exists(sortie); }));
    QFile f(sortie);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts),
              (QStringList{"--base", FChemin, "--compte", "ADMIN", "deux mots"}));

    // The screen entry opens its key.
    ExecuterTraitement(Navigation().Trouver(TxMenuTraitements::CleDeTraitement(ecran)), &fenetre);
    EXPECT_EQ(FEcrans, QStringList{"VENTES.DEVIS"});
}

TEST_F(Traitements, UnEcranVersLeMenuNeFaitRien)
{
    // A target that is the menu itself or one of its entries, in any letter case, or that is
    // blank, opens no screen.
    for (const char* cible : {"TRAIT.T3", "trait", "Trait.T1", "  "}) {
        const auto n = Noeud(QStringLiteral("ECRAN"), QString::fromLatin1(cible));
        ExecuterTraitement(n.get(), nullptr);
    }
    EXPECT_TRUE(FEcrans.isEmpty());
    // Blanks around the kind and the target are dropped, and the kind is read without regard to
    // case.
    const auto n = Noeud(QStringLiteral(" ecran "), QStringLiteral(" STOCKS.SITUATION "));
    ExecuterTraitement(n.get(), nullptr);
    EXPECT_EQ(FEcrans, QStringList{"STOCKS.SITUATION"});
}

TEST_F(Traitements, SansLaTableLeMenuEstVide)
{
    Ajouter(QStringLiteral("ECRAN"), QStringLiteral("Devis"), QStringLiteral("VENTES.DEVIS"));
    // A dossier without the table must load as an empty menu, even though an entry had been saved.
    Connexion().Executer(QStringLiteral("DROP TABLE MENU_TRAITEMENTS"));
    ChargerTraitements();
    const TxNoeudNav* trait = Navigation().Trouver(QStringLiteral("TRAIT"));
    ASSERT_TRUE(trait);
    // Without children the node is no longer a rubric, but it stays visible: OuvrirTraitementsVide
    // can then explain why the menu is empty.
    EXPECT_FALSE(trait->EstRubrique());
    EXPECT_TRUE(Navigation().RubriqueVisible(trait));

    TxBoites boites;
    OuvrirTraitementsVide();
    ASSERT_EQ(boites.Textes.size(), 1);
    EXPECT_TRUE(boites.Vu(QStringLiteral("Le menu Traitements est vide. Ses entrées se définissent dans Paramètres ▸ Menu Traitements")));
    EXPECT_TRUE(FEcrans.isEmpty());
    boites.Reponse = mrYes;
    OuvrirTraitementsVide();
    EXPECT_EQ(FEcrans, QStringList{"ADMIN.MENU_TRAITEMENTS"});

    // This session is built with TRAIT alone and gets the other sentence. The answer is still
    // mrYes, yet no screen opens: the count stays at 1.
    FSession = std::make_unique<TxSessionEssai>(QStringList{"TRAIT"});
    OuvrirTraitementsVide();
    EXPECT_TRUE(boites.Vu(QStringLiteral("Le menu Traitements est vide : un administrateur le remplit dans Paramètres ▸ Menu Traitements.")));
    EXPECT_EQ(FEcrans.size(), 1);
}

TEST_F(Traitements, UneEntreeInactiveNApparaitNullePart)
{
    const int32_t inactive = Ajouter(QStringLiteral("ECRAN"), QStringLiteral("Ancien outil"), QStringLiteral("VENTES.DEVIS"), {},
                                     QStringLiteral("oublie"), false);
    Ajouter(QStringLiteral("ECRAN"), QStringLiteral("Outil actif"), QStringLiteral("VENTES.OR"));
    ChargerTraitements();
    EXPECT_EQ(Navigation().Trouver(TxMenuTraitements::CleDeTraitement(inactive)), nullptr);
    // The search may return other entries, so only the absence of this label is checked, though
    // the query holds both its words and its keyword.
    for (const TxResultatRecherche& r : Navigation().Rechercher(QStringLiteral("ancien outil oublie"), 9))
        EXPECT_NE(r.Noeud->Libelle, QStringLiteral("Ancien outil"));
    EXPECT_EQ(Navigation().Trouver(QStringLiteral("TRAIT"))->NbEnfants(), 1);
}

TEST_F(Traitements, UnEchecSeDitSansBloquer)
{
    TxBoites boites;
    const auto absent = Noeud(QStringLiteral("PROGRAMME"), FTemp.path() + QStringLiteral("/absent"));
    ExecuterTraitement(absent.get(), nullptr);
    EXPECT_TRUE(boites.Vu(QStringLiteral("Le programme « %1/absent » n'a pas pu être lancé.").arg(FTemp.path())));

    QVector<QUrl> ouvertes;
    // Answers true to the first address and false to the second: the site opens, the document
    // fails.
    SurOuvrirAdresse = [&](const QUrl& u) {
        ouvertes << u;
        return ouvertes.size() == 1;
    };
    // Written without a scheme. QUrl would find no host in such a text, so the host checked below
    // shows that one was added.
    const auto site = Noeud(QStringLiteral("ADRESSE"), QStringLiteral("www.exemple.fr/%dossier%"));
    ExecuterTraitement(site.get(), nullptr);
    const auto document = Noeud(QStringLiteral("DOCUMENT"), QStringLiteral("%REPERTOIRE%/notice.pdf"));
    ExecuterTraitement(document.get(), nullptr);
    ASSERT_EQ(ouvertes.size(), 2);
    EXPECT_EQ(ouvertes[0].host(), QStringLiteral("www.exemple.fr"));
    EXPECT_TRUE(ouvertes[1].isLocalFile());
    EXPECT_TRUE(boites.Vu(QStringLiteral("« /notice.pdf » n'a pas pu être ouvert.")));
    // One box for the missing program and one for the document; the site that opened adds none.
    EXPECT_EQ(boites.Textes.size(), 2);
}

TEST_F(Traitements, UneEditionAttendLeCrochetDImpression)
{
    TxBoites boites;
    const auto n = Noeud(QStringLiteral("EDITION"), QStringLiteral(" 12 "));
    // With no print hook set, the entry does nothing and shows no box.
    ExecuterTraitement(n.get(), nullptr);
    EXPECT_TRUE(boites.Textes.isEmpty());
    QVector<TxDemandeImpression> demandes;
    SurImprimer = [&](const TxDemandeImpression& d) { demandes << d; };
    // The print hook is there, but nothing supplies the file of script 12: a box says so and no
    // print is requested.
    ExecuterTraitement(n.get(), nullptr);
    EXPECT_TRUE(boites.Vu(QStringLiteral("Le script d'impression n° 12 des éditions personnalisées n'existe plus dans ce dossier")));
    EXPECT_TRUE(demandes.isEmpty());
    int numero = -1;
    // Receives the number read from the target, " 12 " giving 12, and returns the model file that
    // the request must then carry.
    SurFichierTraitementLibre = [&](int no) {
        numero = no;
        return QStringLiteral("/modeles/TRAIT_LIBRE_12.modele");
    };
    TxFenetreEssai fenetre;
    ExecuterTraitement(n.get(), &fenetre);
    EXPECT_EQ(numero, 12);
    ASSERT_EQ(demandes.size(), 1);
    EXPECT_EQ(demandes[0].TypeEdition, QStringLiteral("TRAIT_LIBRE"));
    EXPECT_EQ(demandes[0].LibelleType, QStringLiteral("Éditions personnalisées"));
    EXPECT_EQ(demandes[0].Titre, QStringLiteral("Essai"));
    EXPECT_EQ(demandes[0].Modele, QStringLiteral("/modeles/TRAIT_LIBRE_12.modele"));
    EXPECT_EQ(demandes[0].Proprietaire, &fenetre);
}

TEST_F(Traitements, LesArgumentsRestentDesElements)
{
    QString programme;
    QStringList argv;
    // No shell reads the line: « ; » and « rm » are plain elements handed to the program. The
    // quotes group "a b" into one element, and the path put in place of %BASE% is not split at its
    // blank, which makes seven in all.
    PreparerProgramme(QStringLiteral(" %REPERTOIRE%/outil "), QStringLiteral("-f %BASE% \"a b\" ; rm -rf x"), programme, argv);
    EXPECT_EQ(programme, QStringLiteral("/outil"));
    EXPECT_EQ(argv, (QStringList{"-f", FChemin, "a b", ";", "rm", "-rf", "x"}));
}

// A program still running does not keep the dossier locked once this
// program closed it: it inherited none of the embedded engine's files.
TEST_F(Traitements, UnProgrammeLanceNeGardePasLaBase)
{
    const QString script = FTemp.path() + QStringLiteral("/attendre.sh");
    const QString pid = FTemp.path() + QStringLiteral("/pid.txt");
    {
        // As above, the rename makes the number appear whole. The exec keeps the shell's process
        // number for sleep, so the signal sent later reaches the process that is still running.
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\necho $$ > \"$1.tmp\"\nmv \"$1.tmp\" \"$1\"\nexec sleep 30\n");
    }
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const auto n = Noeud(QStringLiteral("PROGRAMME"), script, QStringLiteral("\"%1\"").arg(pid));
    TxBoites boites;
    ExecuterTraitement(n.get(), nullptr);
    ASSERT_TRUE(Attendre([&] { return QFile::exists(pid); }));
    QFile f(pid);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const qint64 processus = f.readAll().trimmed().toLongLong();
    ASSERT_GT(processus, 0);

    // Closed here and not left to TearDown, because the copy must be tried while the launched
    // program is still alive.
    FSession.reset();
    Connexion().Fermer();
    QString erreur;
    // Starts at true, so the check below passes only if CopierSousVerrou has set it to false.
    bool occupe = true;
    // The copy needs the lock on the file; a descriptor inherited by the sleeping program could
    // still hold it. The result is kept and checked after the program has been told to stop.
    const bool copie = CopierSousVerrou(FChemin, FTemp.path() + QStringLiteral("/copie.FDB"), erreur, occupe);
    ::kill(pid_t(processus), SIGTERM);
    EXPECT_TRUE(copie) << erreur.toStdString();
    EXPECT_FALSE(occupe);
    EXPECT_TRUE(boites.Textes.isEmpty());
}

} // namespace
