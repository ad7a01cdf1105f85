/*
 * Leads an administrator through a software update: check for a version, fetch its file into the
 * shared folder, install it on this workstation, and see which workstations are connected.
 * ActualiserEcran is the centre: it gathers the state of TxMiseAJour, the file and the
 * workstations, has CalculerEcranMiseAJour decide, and applies the result to the labels and
 * buttons. The clicks change that state, then call it again. Checking and fetching answer through
 * callbacks, which hold the view by a QPointer because it may be gone by then. FFichier and FEtat
 * keep the last file examined for the install and details buttons.
 */
#include "screens/31-maintenance/MiseAJour.h"

#include "core/Connexion.h"
#include "core/Echecs.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Versions.h"
#include "maintenance/EcransAdministration.h"
#include "maintenance/MiseANiveau.h"
#include "platform/rtl/FichiersPartages.h"
#include "screens/31-maintenance/Maintenance.h"
#include "ui/forms/Tableau.h"
#include "screens/31-maintenance/ControlesAdministration.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/FichiersPrives.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/MessagesErreur.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPointer>
#include <QScrollBar>

namespace zov {

namespace {

// Gives the height the label's text needs once wrapped to this width. The rectangle is very tall
// so that only the width limits the text, and a width of zero or less, possible in a tiny window,
// is raised to 1.
int HauteurTexteEtiquette(const TZov_Etiquette* e, int largeur)
{
    return QFontMetrics(e->PoliceRole())
        .boundingRect(QRect(0, 0, std::max(1, largeur), 100000), Qt::TextWordWrap, AvecEspacesInsecables(e->Texte()))
        .height();
}

} // namespace

TxVueMiseAJour::TxVueMiseAJour(QWidget* parent) : TxVue(parent)
{
    SetTitre(Traduire("Mise à jour du logiciel"));
    Construire();
}

bool TxVueMiseAJour::TailleFenetre(int& largeur, int& hauteur)
{
    largeur = 880;
    hauteur = 720;
    return true;
}

// Labels created without text are filled by ActualiserEcran. FBtDetails must remain the last
// control created, since Placer tests it to know that the others exist.
void TxVueMiseAJour::Construire()
{
    FEtiQuoi = CreerEtiquette(this, TxRoleTexte::rtGrandTitre);
    FEti1 = CreerEtiquette(this, TxRoleTexte::rtTitre, Traduire("1. La version"));
    FEtiVersion = CreerEtiquette(this, TxRoleTexte::rtCorps);
    FBtVerifier = CreerBouton(this, Traduire("Vérifier à nouveau"), GlypheActualiser, TxGenreBouton::gbDiscret, [this] { ClicVerifier(); });
    FEti2 = CreerEtiquette(this, TxRoleTexte::rtTitre, Traduire("2. Le fichier"));
    FEtiFichier = CreerEtiquette(this, TxRoleTexte::rtCorps);
    FBtRecuperer = CreerBouton(this, Traduire("Récupérer la mise à jour"), GlypheDocument, TxGenreBouton::gbPrimaire, [this] { ClicRecuperer(); });
    FBtOuvrirDossier = CreerBouton(this, Traduire("Ouvrir le dossier"), GlypheParcourir, TxGenreBouton::gbDiscret, [this] { ClicOuvrirDossier(); });
    FEti3 = CreerEtiquette(this, TxRoleTexte::rtTitre, Traduire("3. Les postes"));
    FEtiPostes = CreerEtiquette(this, TxRoleTexte::rtCorps);
    FTab = new TZov_Tableau(this);
    FTab->SetLectureSeule(true);
    FTab->SetLignesLibres(false);
    FTab->SetMessageVide(Traduire("Aucun poste connu : le dossier n'est pas encore à niveau."));
    FTab->DefinirColonnes({ColonneTableau(QStringLiteral("POSTE"), Traduire("Poste"), 220, ceFige),
                           ColonneTableau(QStringLiteral("UTILISATEUR"), Traduire("Utilisateur"), 220, ceFige),
                           ColonneTableau(QStringLiteral("VERSION"), Traduire("Version"), 110, ceFige),
                           ColonneTableau(QStringLiteral("DEPUIS"), Traduire("Connecté depuis"), 150, ceFige)});
    // The table stores no text: it asks Cellule, which reads FPostes. Whoever changes FPostes must
    // therefore set the row count and repaint, as ChargerPostes does.
    FTab->OnLireCellule = [this](QObject*, int l, int c) { return Cellule(l, c); };
    FBtInstaller = CreerBouton(this, Traduire("Installer sur ce poste"), GlypheDeconnexion, TxGenreBouton::gbPrimaire, [this] { ClicInstaller(); });
    FBtActualiser = CreerBouton(this, Traduire("Actualiser la liste"), GlypheActualiser, TxGenreBouton::gbDiscret, [this] { ClicActualiser(); });
    FEti4 = CreerEtiquette(this, TxRoleTexte::rtTitre, Traduire("4. Le dossier"));
    FEtiDossier = CreerEtiquette(this, TxRoleTexte::rtCorps,
                            Traduire("Rien à faire ici : quand tous les postes sont à jour, le dossier se met à niveau de lui-même "
                                     "à la connexion suivante d'un administrateur, après une sauvegarde."));
    FJournal = JournalAdministration(this);
    FBtDetails = CreerBouton(this, Traduire("Détails"), GlypheInfo, TxGenreBouton::gbDiscret, [this] { ClicDetails(); });
}

void TxVueMiseAJour::Activer()
{
    TxVue::Activer();
    // During a fetch the file label shows the progress, which a refresh would overwrite. The end
    // of the fetch refreshes the screen itself.
    if (FEnCours)
        return;
    ChargerPostes();
    ActualiserEcran();
}

// The column numbers follow the order given to DefinirColonnes in Construire, so a column moved
// there must move here too.
QString TxVueMiseAJour::Cellule(int ligne, int colonne) const
{
    // The table may still count rows that FPostes no longer has, between the clearing and the new
    // row count in ChargerPostes; such a row reads as empty.
    if (ligne < 0 || ligne >= FPostes.size())
        return {};
    const TxPosteSession& p = FPostes[ligne];
    switch (colonne) {
    case 0: return p.Courant ? p.Poste + QStringLiteral("  ") + Traduire("(ce poste)") : p.Poste;
    case 1: return p.Utilisateur;
    case 2: return VersionAffichable(p.Version);
    // Day and month without the year, as in "07/03 09:15".
    case 3: return p.Depuis.VersDateHeure().toString(QStringLiteral("dd/MM hh:mm"));
    default: return {};
    }
}

QStringList TxVueMiseAJour::LignesJournal() const { return LignesDuJournal(FJournal); }

void TxVueMiseAJour::NoterJournal(const QString& texte) { NoterAuJournal(FJournal, texte); }

// Releasing does not enable the three buttons again: which of them may be used depends on the new
// state, so ActualiserEcran must follow Occuper(false). Qt stacks override cursors, so each call
// with true needs exactly one with false.
void TxVueMiseAJour::Occuper(bool oui)
{
    FEnCours = oui;
    if (oui) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        for (TZov_Bouton* b : {FBtVerifier, FBtRecuperer, FBtInstaller})
            b->setEnabled(false);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

// A failed read leaves an empty list and a line in the journal, never the rows of an earlier read.
// The row count is set on both paths.
void TxVueMiseAJour::ChargerPostes()
{
    FPostes.clear();
    try {
        FPostes = SessionsPostes();
    } catch (const std::exception& e) {
        FPostes.clear();
        NoterJournal(TexteException(e));
    }
    FTab->SetNbLignes(int(FPostes.size()));
    FTab->update();
}

// Names the file the screen is about and puts its version in version, which is empty when there is
// no file. A usable announcement wins, and its path is returned even before the file has been
// fetched; otherwise a file already waiting in the shared folder is looked for.
QString TxVueMiseAJour::FichierCourant(QString& version) const
{
    const TxInfoVersion d = TxMiseAJour::Derniere();
    const QString dossier = TxConnexion::DossierMiseAJour();
    // An announcement that is not above this workstation, or that names its
    // file with a folder, names no file to fetch.
    if (d.Vide() || !d.PlusRecente() || !EstNomDeFichierNu(d.Fichier)) {
        TxEtatFichier etat;
        const QString f = TxMiseAJour::FichierPret(dossier, etat);
        version = f.isEmpty() ? QString() : TxMiseAJour::VersionDuFichier(f);
        return f;
    }
    version = d.Version;
    return TxMiseAJour::CheminDans(d, dossier);
}

// Takes one snapshot of the state and lets a single function decide, so the labels and buttons
// cannot contradict each other. It may be called at any time, including during a fetch, since
// FEnCours is part of the snapshot.
void TxVueMiseAJour::ActualiserEcran()
{
    TxEntreesMiseAJour e;
    e.Verifiee = TxMiseAJour::Verifiee();
    e.Derniere = TxMiseAJour::Derniere();
    e.DerniereErreur = TxMiseAJour::DerniereErreur();
    e.RefusAdresse = TxMiseAJour::RefusAdresse();
    // Also fills e.VersionFichier, through the reference.
    e.Fichier = FichierCourant(e.VersionFichier);
    if (e.Fichier.isEmpty()) {
        const QString partagee = TxMiseAJour::VersionPartagee(TxConnexion::DossierMiseAJour());
        // Passed on only when the shared version is not above this program. For a program at
        // 3.2.0, a shared 3.1.0 or 3.2.0 is passed, while for 3.3.0 the field stays empty.
        if (!partagee.isEmpty() && ComparerVersions(partagee, QString::fromLatin1(VersionProgramme)) <= 0)
            e.VersionPartagee = partagee;
    }
    FFichier = e.Fichier;
    // Reset first, so that when no file is found, the Pret or Message of an earlier one does not
    // linger for ClicInstaller.
    FEtat = TxEtatFichier();
    if (!e.Fichier.isEmpty())
        FEtat = TxMiseAJour::Examiner(e.Fichier, e.Derniere.Sha256);
    e.Etat = FEtat;
    e.Postes = FPostes;
    e.Occupe = FEnCours;
    const TxEcranMiseAJour r = CalculerEcranMiseAJour(e);
    FEtiVersion->SetTexte(r.Version);
    FEtiFichier->SetTexte(r.Fichier);
    FEtiPostes->SetTexte(r.Postes);
    FEtiQuoi->SetTexte(r.Quoi);
    FBtRecuperer->setEnabled(r.Recuperer);
    FBtRecuperer->SetLibelle(r.RecupererANouveau ? Traduire("Récupérer à nouveau") : Traduire("Récupérer la mise à jour"));
    // The main button only while fetching is this screen's next step.
    FBtRecuperer->SetGenre(r.Recuperer && !r.RecupererANouveau ? TxGenreBouton::gbPrimaire : TxGenreBouton::gbDiscret);
    FBtInstaller->setEnabled(r.Installer);
    FBtInstaller->SetGenre(r.Pret ? TxGenreBouton::gbPrimaire : TxGenreBouton::gbSecondaire);
    FBtVerifier->setEnabled(r.Verifier);
    // The new texts may wrap to a different number of lines, and the whole layout depends on their
    // heights.
    Placer();
}

void TxVueMiseAJour::ClicVerifier()
{
    NoterJournal(Traduire("Recherche d'une nouvelle version…"));
    // The view can be closed before the answer comes. The QPointer then turns null and the
    // callback does nothing, where a captured this would dangle.
    QPointer<TxVueMiseAJour> vue(this);
    TxMiseAJour::VerifierEnLigne(
        [vue](const TxInfoVersion& info, const QString& erreur) {
            if (!vue)
                return;
            // The order of the tests matters: a refused address is reported as a matter of the
            // announcement, before the general error case that would blame the site. The last
            // branch covers both an empty announcement and one that is not newer.
            if (!TxMiseAJour::RefusAdresse().isEmpty())
                vue->NoterJournal(PhraseAvecRaison(Traduire("Annonce"), TxPhrase::DuProgramme(erreur)));
            else if (!erreur.isEmpty())
                vue->NoterJournal(Format(Traduire("Site : %s"), {erreur}));
            else if (!info.Vide() && info.PlusRecente())
                vue->NoterJournal(Format(Traduire("Site : la version %s est disponible."), {info.VersionAffichee()}));
            else
                vue->NoterJournal(PhraseAvecRaison(Traduire("Site"), TxPhrase::DuProgramme(TexteDejaLaVersion(info.Version))));
            vue->ActualiserEcran();
        },
        true);
    // The address of the check under way: root's settings read again for it.
    if (TxMiseAJour::RefusAdresse().isEmpty())
        NoterJournal(Format(Traduire("Annonce demandée à : %s"), {TxMiseAJour::Adresse()}));
    ActualiserEcran();
}

// The state is tested again here instead of relying on the button. The tests run from the final to
// the optional: nothing newer, a refused file name, then a missing digest, which the user may
// accept.
void TxVueMiseAJour::ClicRecuperer()
{
    const TxInfoVersion d = TxMiseAJour::Derniere();
    if (!TxMiseAJour::Verifiee() || d.Vide() || !d.PlusRecente()) {
        Informer(TxPhrase::DuProgramme(TexteDejaLaVersion(d.Version)));
        return;
    }
    // Said before the question on the digest: nothing of such an announcement is fetched.
    if (const QString refus = TexteRefusFichierAnnonce(d); !refus.isEmpty()) {
        Alerter(TxPhrase::DuProgramme(refus));
        return;
    }
    if (d.Sha256.isEmpty()
        && !Confirmer(TraduirePhrase("Le site n'annonce pas l'empreinte de ce fichier : il ne pourra pas être vérifié, donc pas installé "
                               "depuis cet écran. Le récupérer quand même ?"),
                      {}, TxGenreBouton::gbPrimaire))
        return;
    const QString dossier = TxConnexion::DossierMiseAJour();
    // Set before the download starts, and released only in the closing callback below, not at the
    // end of this method.
    Occuper(true);
    NoterJournal(Format(Traduire("Récupération de la %s dans %s…"), {d.VersionAffichee(), dossier}));
    QPointer<TxVueMiseAJour> vue(this);
    TxMiseAJour::Telecharger(
        d, dossier,
        [vue](qint64 recus, qint64 annonces) {
            if (vue)
                vue->FEtiFichier->SetTexte(TexteProgresMiseAJour(recus, annonces));
        },
        [vue](const QString& erreur) {
            if (!vue)
                return;
            // The order counts. ActualiserEcran reads FEnCours, so the release comes first or the
            // buttons would be worked out as still busy; FEtat is read last because it is that
            // refresh which examines the fetched file.
            vue->Occuper(false);
            vue->NoterJournal(erreur.isEmpty() ? Traduire("Fichier récupéré entier.") : Format(Traduire("Récupération : %s"), {erreur}));
            vue->ActualiserEcran();
            if (erreur.isEmpty() && vue->FEtat.Existe)
                vue->NoterJournal(Format(Traduire("Vérification : %s."), {vue->FEtat.Message}));
        });
}

void TxVueMiseAJour::ClicOuvrirDossier()
{
    const QString dossier = TxConnexion::DossierMiseAJour();
    QString raison;
    CreerDossierPartage(dossier, raison);
    OuvrirAvecLeBureau(dossier);
}

void TxVueMiseAJour::ClicInstaller()
{
    // The file lies in a shared folder and may have changed or gone since the screen was last
    // drawn, so it is examined again before FEtat is used.
    ActualiserEcran();
    if (!FEtat.Pret) {
        Alerter(Format(Traduire("Ce fichier ne s'installe pas d'ici : %s."), {FEtat.Message}));
        return;
    }
    if (!Confirmer(Format(Traduire("Installer Zov Rorade %s sur ce poste ? Le système demande l'autorisation d'un "
                                   "administrateur ; une fois la version installée, Zov Rorade se ferme."),
                          {VersionAffichable(TxMiseAJour::VersionDuFichier(FEtat.Chemin))}),
                   {}, TxGenreBouton::gbPrimaire))
        return;
    NoterJournal(Format(Traduire("Installation de %s…"), {QFileInfo(FEtat.Chemin).fileName()}));
    const TxIssueInstallation r = InstallerAvecSuivi(FEtat.Chemin);
    // The installer's own last line and code are kept in the journal only when the version was not
    // installed, where they help explain why.
    if (!r.Installee() && !r.DerniereLigne.isEmpty())
        NoterJournal(Format(Traduire("Réponse de l'installateur (code %d) : %s"), {r.Code, r.DerniereLigne}));
    NoterJournal(r.Message);
    DireIssueInstallation(r);
    // The outcome box comes before this, because closing the program would leave no window to show
    // it from. A registered hook does the closing when there is one. The screen is not refreshed
    // on this path.
    if (r.Installee()) {
        if (SurFermerLeLogiciel)
            SurFermerLeLogiciel();
        else
            QApplication::closeAllWindows();
        return;
    }
    ActualiserEcran();
}

// Matches the kind of box to the outcome: information, warning or error. There is no default case,
// so a new kind would show nothing until it is given its own.
void DireIssueInstallation(const TxIssueInstallation& r)
{
    switch (r.Genre) {
    case TxGenreInstallation::giInstallee:
        Informer(TxPhrase::DuProgramme(r.Message), Traduire("Mise à jour installée"));
        break;
    case TxGenreInstallation::giRefusee:
        Alerter(TxPhrase::DuProgramme(r.Message), Traduire("Mise à jour refusée"));
        break;
    case TxGenreInstallation::giEchec:
        AfficherErreur(TxPhrase::DuProgramme(r.Message), Traduire("Mise à jour non installée"));
        break;
    }
}

TxIssueInstallation InstallerAvecSuivi(const QString& chemin)
{
    TxIssueInstallation r;
    QString journal, erreur;
    const QString version = VersionAffichable(TxMiseAJour::VersionDuFichier(chemin));
    const bool fini = ExecuterAvecSuivi(
        Traduire("Installation de la mise à jour"),
        Format(Traduire("Zov Rorade installe la %s sur ce poste. Le système demande d'abord l'autorisation d'un "
                        "administrateur ; la fenêtre se ferme quand l'installation est finie."),
               {version}),
        [&r, chemin](const TxDireAvancement&, const TxDireAvancement& etape) { r = TxMiseAJour::Installer(chemin, etape); },
        nullptr, journal, erreur);
    // Fills in a message only when the run did not finish and the installer left none, so a
    // precise reason is not replaced by the general one.
    if (!fini && r.Message.isEmpty())
        r.Message = Format(Traduire("L'installation de la %s n'a pas abouti : %s"), {version, erreur});
    return r;
}

void TxVueMiseAJour::ClicActualiser()
{
    ChargerPostes();
    ActualiserEcran();
}

// Writes only to the journal. The file lines come from FFichier and FEtat as the last refresh left
// them: the file is not examined again here.
void TxVueMiseAJour::ClicDetails()
{
    const TxInfoVersion d = TxMiseAJour::Derniere();
    const QString dossier = TxConnexion::DossierMiseAJour();
    if (TxMiseAJour::RefusAdresse().isEmpty())
        NoterJournal(Format(Traduire("Annonce lue à : %s"), {TxMiseAJour::Adresse()}));
    else
        NoterJournal(PhraseAvecRaison(Traduire("Annonce"), TxPhrase::DuProgramme(TxMiseAJour::RefusAdresse())));
    if (TxMiseAJour::Verifiee() && !d.Vide())
        NoterJournal(Format(Traduire("Fichier annoncé : %s"), {d.Adresse}));
    NoterJournal(Format(Traduire("Dossier partagé : %s"), {dossier}));
    // The three values are read before the line is written, so a failure leaves out the whole line
    // and the later details still follow.
    try {
        const int32_t niveau = TxMiseANiveau::NiveauDossier();
        const QString version = TxMiseANiveau::VersionDossier();
        const int32_t connu = TxMiseANiveau::NiveauScripts();
        NoterJournal(Format(Traduire("Niveau du dossier : %d (mis à niveau par la %s) ; ce logiciel connaît le niveau %d."),
                            {niveau, VersionAffichable(version), connu}));
    } catch (const std::exception&) {
        // Left out when the dossier cannot say.
    }
    if (!FFichier.isEmpty() && FEtat.Existe) {
        NoterJournal(Format(QStringLiteral("%s : %s, %s"), {QFileInfo(FFichier).fileName(), TailleLisible(FEtat.Octets), FEtat.Message}));
        NoterJournal(Format(Traduire("Empreinte SHA-256 : %s"), {FEtat.Empreinte}));
    }
    // With no file at hand, a name built from this program's version stands in, so the command
    // line can still be shown as a model.
    const QString fichier = !FFichier.isEmpty()
        ? FFichier
        : QStringLiteral("ZovRivura-%1-installation.exe").arg(QString::fromLatin1(VersionProgramme));
    NoterJournal(Format(Traduire("Pour un parc, le déploiement silencieux par vos outils d'administration remplace le clic : %s"),
                        {TxMiseAJour::LigneCommandeSilencieuse(fichier)}));
}

void TxVueMiseAJour::resizeEvent(QResizeEvent* e)
{
    TxVue::resizeEvent(e);
    Placer();
}

void TxVueMiseAJour::Placer()
{
    if (!FBtDetails)
        return;
    // The text column gets what the buttons leave. At a scale of one and 880 wide, w is 848 and lw
    // is 848 - 260 - 16 = 572; a narrow window stops at 120.
    const int m = Echelle(16), w = width() - 2 * m, bw = Echelle(260), bh = Echelle(34);
    const int lw = std::max(Echelle(120), w - bw - Echelle(16));
    int y = Echelle(14);
    int h = std::max(HauteurTexteEtiquette(FEtiQuoi, w), Echelle(52));
    FEtiQuoi->setGeometry(m, y, w, h);
    y += h + Echelle(10);

    // Lays out one numbered step, title above, text on the left and buttons on the right, and
    // moves y below it. Since y is shared by reference, the calls must follow the order on screen.
    const auto section = [&](TZov_Etiquette* titre, TZov_Bouton* haut, TZov_Bouton* bas, TZov_Etiquette* texte, int minimum) {
        titre->setGeometry(m, y, w, Echelle(24));
        y += Echelle(26);
        haut->setGeometry(m + w - bw, y, bw, bh);
        if (bas)
            bas->setGeometry(m + w - bw, y + bh + Echelle(4), bw, Echelle(28));
        const int ht = std::max(HauteurTexteEtiquette(texte, lw), Echelle(40));
        texte->setGeometry(m, y + Echelle(6), lw, ht);
        // The taller side decides. Two buttons take 34 + 4 + 28 = 66, which the minimum of 72
        // covers; a text 90 high gives 100 instead and pushes down what follows.
        y += std::max(ht + Echelle(10), Echelle(minimum));
    };
    section(FEti1, FBtVerifier, nullptr, FEtiVersion, 50);
    section(FEti2, FBtRecuperer, FBtOuvrirDossier, FEtiFichier, 72);
    section(FEti3, FBtInstaller, FBtActualiser, FEtiPostes, 72);
    FTab->setGeometry(m, y, w, Echelle(96));
    y += Echelle(104);
    FEti4->setGeometry(m, y, w, Echelle(24));
    y += Echelle(26);
    h = std::max(HauteurTexteEtiquette(FEtiDossier, w), Echelle(40));
    FEtiDossier->setGeometry(m, y, w, h);
    y += h + Echelle(8);
    FBtDetails->setGeometry(m + w - Echelle(120), y, Echelle(120), Echelle(28));
    y += Echelle(32);
    // The journal comes last and absorbs the height that is left, with a floor of 70 when long
    // texts have used it up.
    FJournal->setGeometry(m, y, w, std::max(height() - y - m, Echelle(70)));
}

} // namespace zov
