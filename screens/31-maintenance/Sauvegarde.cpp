/*
 * Shows two tables, the dossiers known here and the backups present, and runs backups, restores
 * and deletions from them. Recharger fills the member lists that the cell callbacks, the buttons'
 * state and the clicks then read by row index. A click checks its selection again; a backup or a
 * restore then goes to TxTacheFond as three lambdas, for the work, its steps and its end. The work
 * and the end share one result through a shared_ptr, and FTache holds the task from its launch
 * until the end lambda sets it back to 0. Deletion runs directly in the click.
 */
#include "screens/31-maintenance/Sauvegarde.h"

#include "core/Connexion.h"
#include "core/DossierProvisoire.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/TacheFond.h"
#include "core/Types.h"
#include "maintenance/EcransAdministration.h"
#include "ui/forms/Tableau.h"
#include "screens/31-maintenance/ControlesAdministration.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/FichiersPrives.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/MessagesErreur.h"
#include "platform/rtl/JournalErreurs.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include <exception>
#include <memory>

namespace zov {

namespace {

// The page's key for rights: dCreer is asked for a restore and dSupprimer for a deletion, once to
// enable the button and again at the click.
const QString ClePage = QStringLiteral("ADMIN.SAUVEGARDE");

// Stops at the minute, for the deletion's question; the table's own cell adds the seconds. In Qt's
// pattern MM is the month and mm the minutes: 5 March at 9:07 gives "05/03" then the year and
// "09:07".
QString JjMmAaaaHhNn(DateHeure d) { return d.VersDateHeure().toString(QStringLiteral("dd/MM/yyyy hh:mm")); }

// What a restore's thread hands back: the new dossier, or what stopped it.
struct TxIssueRestauration {
    // Means something only while Echec is null: a restore that throws leaves it as constructed.
    TxDossier Cree;
    std::exception_ptr Echec;
};

// What a backups' thread hands back: the files made, in the dossiers' order,
// and what stopped it.
struct TxIssueSauvegardes {
    // Holds the finished backups only. If the third dossier of five fails, there are two files
    // here and Echec is set; if the program's end stops the loop, the list is short and Echec
    // stays null.
    QStringList Fichiers;
    std::exception_ptr Echec;
};

// The steps of a backups' task, each for the dossier of its rank.
enum class TxEtapeSauvegarde : int32_t { esDebut, esLigne, esFaite };

// A task's failure, in its box: the work's own exception.
void MontrerEchecTache(const std::exception_ptr& echec, const QString& titre)
{
    // Rethrowing is how the exception held by the pointer is reached again. The pointer must not
    // be null, which is why both end lambdas test Echec before calling.
    try {
        std::rethrow_exception(echec);
    } catch (const std::exception& e) {
        MontrerException(e, titre);
    } catch (...) {
        // Something thrown that is not a std::exception carries no text to show, so a general
        // sentence takes its place.
        MontrerException(EZov(Traduire("Erreur inattendue dans une tâche de fond.")), titre);
    }
}

} // namespace

TxVueSauvegarde::TxVueSauvegarde(QWidget* parent) : TxVue(parent)
{
    SetTitre(Traduire("Sauvegarde et restauration"));
    Construire();
}

// The step and end lambdas hold this view's pointer, so the task is let go before the widgets they
// write to disappear. The work lambda needs nothing from the view.
TxVueSauvegarde::~TxVueSauvegarde()
{
    // Only the program's end closes the view while a task runs: the backup
    // or the restore goes on to its end (the end waits for it), unreported.
    TxTacheFond::Abandonner(FTache);
}

QString TxVueSauvegarde::TitreOnglet() { return Traduire("Sauvegarde"); }

// The tables store no text: they ask for each cell through OnLireCellule, so a column's position
// here must match its case number in CelluleDossier or CelluleSauvegarde.
void TxVueSauvegarde::Construire()
{
    // No row exists yet, so the null pointer asks for the sentence about the installation's
    // configuration.
    FEtiDossiers = CreerEtiquette(this, TxRoleTexte::rtFaible, TexteDossiers(nullptr));
    FTabDossiers = new TZov_Tableau(this);
    FTabDossiers->SetLectureSeule(true);
    FTabDossiers->SetLignesLibres(false);
    FTabDossiers->SetMessageVide(Traduire("Aucun dossier connu de ce poste."));
    FTabDossiers->DefinirColonnes({ColonneTableau(QStringLiteral("CODE"), Traduire("Dossier"), 110, ceFige),
                                   ColonneTableau(QStringLiteral("NOM"), Traduire("Raison sociale"), 260, ceFige),
                                   ColonneTableau(QStringLiteral("DERNIERE"), Traduire("Dernière sauvegarde"), 170, ceFige),
                                   ColonneTableau(QStringLiteral("BASE"), Traduire("Base (vue du serveur)"), 320, ceFige)});
    FTabDossiers->OnLireCellule = [this](QObject*, int l, int c) { return CelluleDossier(l, c); };
    // MajBoutons touches buttons created further down, so no row may be selected before Construire
    // ends. Rows come only with Recharger.
    FTabDossiers->OnLigneChangee = [this](QObject*, int) { MajBoutons(); };

    FBtSauver = CreerBouton(this, Traduire("Sauvegarder ce dossier"), GlypheEnregistrer, TxGenreBouton::gbPrimaire, [this] { ClicSauver(); });
    FBtToutSauver = CreerBouton(this, Traduire("Tout sauvegarder"), GlypheEnregistrer, TxGenreBouton::gbSecondaire, [this] { ClicToutSauver(); });

    FEtiSauvegardes = CreerEtiquette(this, TxRoleTexte::rtFaible, Traduire("Les sauvegardes présentes, la plus récente en premier. Restaurer crée toujours "
                                               "un NOUVEAU dossier : rien n'est jamais remplacé."));
    FTabSauvegardes = new TZov_Tableau(this);
    FTabSauvegardes->SetLectureSeule(true);
    FTabSauvegardes->SetLignesLibres(false);
    FTabSauvegardes->SetMessageVide(Traduire("Aucune sauvegarde pour l'instant."));
    // A restored dossier's code (« DEMO_RESTAURE ») shows whole.
    FTabSauvegardes->DefinirColonnes({ColonneTableau(QStringLiteral("CODE"), Traduire("Dossier"), 160, ceFige),
                                      ColonneTableau(QStringLiteral("QUAND"), Traduire("Sauvegardée le"), 170, ceFige),
                                      ColonneTableau(QStringLiteral("TAILLE"), Traduire("Taille"), 90, ceFige),
                                      // Which backups a child reads whole before they are trusted.
                                      ColonneTableau(QStringLiteral("EMPREINTE"), Traduire("Empreinte"), 110, ceFige),
                                      ColonneTableau(QStringLiteral("FICHIER"), Traduire("Fichier"), 340, ceFige)});
    FTabSauvegardes->OnLireCellule = [this](QObject*, int l, int c) { return CelluleSauvegarde(l, c); };
    FTabSauvegardes->OnLigneChangee = [this](QObject*, int) { MajBoutons(); };
    // The click arrives in the table's coordinates, while the menu opens at a point of the screen.
    FTabSauvegardes->OnClicDroit = [this](QObject*, int l, int x, int y) {
        ClicDroitSauvegarde(l, FTabSauvegardes->mapToGlobal(QPoint(x, y)));
    };

    FBtRestaurer = CreerBouton(this, Traduire("Restaurer vers un nouveau dossier…"), GlypheFlecheGauche, TxGenreBouton::gbSecondaire,
                          [this] { ClicRestaurer(); });
    FBtSupprimer = CreerBouton(this, Traduire("Supprimer cette sauvegarde"), GlypheSupprimer, TxGenreBouton::gbDanger,
                          [this] { ClicSupprimer(); });
    FBtActualiser = CreerBouton(this, Traduire("Actualiser"), GlypheActualiser, TxGenreBouton::gbDiscret, [this] { ClicActualiser(); });

    FEtiEtat = CreerEtiquette(this, TxRoleTexte::rtFaible, QString());

    // The restore and delete entries call the same methods as the buttons, so their checks apply
    // both ways. Their enabled state is copied from the buttons at each right click.
    FMenu = new QMenu(this);
    FMnuOuvrir = FMenu->addAction(Traduire("Ouvrir le répertoire"), this, [this] { ClicOuvrirRepertoire(); });
    FMnuRestaurer = FMenu->addAction(Traduire("Restaurer..."), this, [this] { ClicRestaurer(); });
    FMnuSupprimer = FMenu->addAction(Traduire("Supprimer..."), this, [this] { ClicSupprimer(); });
    // The lists are still empty, so the buttons that need a dossier or a backup start disabled.
    MajBoutons();
}

void TxVueSauvegarde::Activer()
{
    TxVue::Activer();
    Recharger();
}

void TxVueSauvegarde::Rafraichir() { Recharger(); }

// The lists are replaced before the row counts, because the cells are read from them by index.
// FDernieres is derived from FSauvegardes and has to be computed again after it.
void TxVueSauvegarde::Recharger()
{
    FDossiers = TxConnexion::Dossiers();
    FSauvegardes = TxSauvegardes::Lister();
    FDernieres = DernieresSauvegardes(FSauvegardes);
    FTabDossiers->SetNbLignes(int(FDossiers.size()));
    FTabSauvegardes->SetNbLignes(int(FSauvegardes.size()));
    // The main button acts at once: on the dossier open here, else on the
    // only one there is.
    if (FTabDossiers->LigneCourante() < 0 && !FDossiers.isEmpty()) {
        // A single dossier is row 0; with several, -1 selects nothing unless the loop finds the
        // open one. With three dossiers and the second one open, ligne goes from -1 to 1.
        int ligne = FDossiers.size() == 1 ? 0 : -1;
        // Both paths go through cleanPath, so "/data//demo/" and "/data/demo" compare equal; it
        // works on the text alone and follows no symbolic link. With no open connection the string
        // is empty and the loop ends at once.
        const QString ouvert = Connexion().EstOuverte() ? QDir::cleanPath(Connexion().Params().Chemin) : QString();
        for (int i = 0; i < FDossiers.size() && !ouvert.isEmpty(); ++i)
            if (QDir::cleanPath(FDossiers[i].Chemin) == ouvert)
                ligne = i;
        if (ligne >= 0)
            FTabDossiers->AllerA(ligne, 0, true);
    }
    // The content can change while the number of rows does not, as when a dossier's last backup
    // gets a newer date, so a repaint is asked for explicitly.
    FTabDossiers->update();
    FTabSauvegardes->update();
    MajBoutons();
}

// A row outside the list gives an empty cell instead of an invalid access.
QString TxVueSauvegarde::CelluleDossier(int ligne, int colonne) const
{
    if (ligne < 0 || ligne >= FDossiers.size())
        return {};
    const TxDossier& d = FDossiers[ligne];
    switch (colonne) {
    case 0: return d.Code;
    case 1: return d.Nom;
    // Looked up by code in what Recharger computed, so painting a cell does not list the backups
    // again.
    case 2: return TexteDerniereSauvegarde(FDernieres, d.Code);
    case 3: return d.Chemin;
    default: return {};
    }
}

QString TxVueSauvegarde::CelluleSauvegarde(int ligne, int colonne) const
{
    if (ligne < 0 || ligne >= FSauvegardes.size())
        return {};
    const TxSauvegardeInfo& s = FSauvegardes[ligne];
    switch (colonne) {
    case 0: return s.CodeDossier;
    // With the seconds, two backups of one dossier made within the same minute can be told apart.
    case 1: return s.Horodate.VersDateHeure().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case 2: return s.TailleLisible();
    case 3: return s.Empreinte ? Traduire("oui") : Traduire("aucune");
    case 4: return s.NomFichier;
    default: return {};
    }
}

// To be checked before FSauvegardes is indexed with the current row: -1 means no row, and the
// upper bound covers a row beyond the list.
bool TxVueSauvegarde::LigneSauvegardeValide() const
{
    const int l = FTabSauvegardes->LigneCourante();
    return l >= 0 && l < FSauvegardes.size();
}

QString TxVueSauvegarde::TexteDossiers(const TxDossier* dossier)
{
    // The engine that writes the chosen dossier's backup: the program's own
    // for a dossier it opens embedded, else the server.
    // With no dossier chosen, the engine of the installation's configuration.
    bool embarque = false;
    // Only a label depends on this. If the configuration or the service cannot be prepared,
    // embarque stays false and the sentence about the server is shown.
    try {
        // An empty host is the sign of the embedded engine. The chosen dossier's own server and
        // port decide when there is one.
        if (dossier)
            embarque = TxSauvegardes::PreparerService(dossier->Serveur, dossier->Port).Hote.isEmpty();
        else
            embarque = TxSauvegardes::PreparerService(TxConnexion::LireParams(TxConnexion::CheminConfig()).Serveur, 0)
                           .Hote.isEmpty();
    } catch (const std::exception&) {
    }
    if (!dossier && embarque)
        return Traduire("Les dossiers de cette installation. La sauvegarde est faite par le moteur Firebird embarqué du "
                        "programme et déposée dans le répertoire _Sauvegardes de la racine des données.");
    return embarque ? Traduire("Les dossiers de cette installation. La sauvegarde de ce dossier est faite par le moteur Firebird "
                               "embarqué du programme et déposée dans le répertoire _Sauvegardes de la racine des données.")
                    : Traduire("Les dossiers de cette installation. La sauvegarde est faite par le serveur Firebird lui-même et "
                               "déposée dans le répertoire _Sauvegardes de la racine des données.");
}

// Has to run after each change of selection, of the lists or of FTache, since the buttons do not
// follow these by themselves.
void TxVueSauvegarde::MajBoutons()
{
    const int l = FTabDossiers->LigneCourante();
    // The pointer into FDossiers serves for this call only; a reload would leave it dangling if it
    // were kept.
    FEtiDossiers->SetTexte(TexteDossiers(l >= 0 && l < FDossiers.size() ? &FDossiers[l] : nullptr));
    // While a backup or a restore runs, every button stays off (a row chosen meanwhile too).
    const bool libre = !EnCours();
    FBtSauver->setEnabled(libre && l >= 0 && l < FDossiers.size());
    FBtToutSauver->setEnabled(libre && !FDossiers.isEmpty());
    FBtRestaurer->setEnabled(libre && LigneSauvegardeValide() && Autorise(ClePage, dCreer));
    FBtSupprimer->setEnabled(libre && LigneSauvegardeValide() && Autorise(ClePage, dSupprimer));
    FBtActualiser->setEnabled(libre);
}

void TxVueSauvegarde::Dire(const QString& texte)
{
    FEtiEtat->SetTexte(texte);
    // Paints at once instead of waiting for the event loop, so a line set just before a launch is
    // already visible. The step lambdas call SetTexte alone.
    FEtiEtat->repaint();
}

void TxVueSauvegarde::ClicSauver()
{
    if (EnCours())
        return;
    const int l = FTabDossiers->LigneCourante();
    if (l < 0 || l >= FDossiers.size())
        return;
    // A list of one dossier, so a single backup follows the same path as the full run; false
    // changes only the wording at the end.
    LancerSauvegardes({FDossiers[l]}, false);
}

void TxVueSauvegarde::ClicToutSauver()
{
    if (EnCours() || FDossiers.isEmpty())
        return;
    LancerSauvegardes(FDossiers, true);
}

// The list must not be empty: dossiers[0] is read without a test for the first line and the
// messages. Both callers make sure of it.
void TxVueSauvegarde::LancerSauvegardes(const QVector<TxDossier>& dossiers, bool tout)
{
    // Shared by the work, which fills it, and the end, which reads it, so it lives as long as
    // either lambda does.
    auto issue = std::make_shared<TxIssueSauvegardes>();
    // One after the other, up to the first failure. The work holds copies
    // only: the view may go while it runs.
    const auto travail = [issue, dossiers] {
        // The rank i goes with each step and indexes the copied list, so a reload of FDossiers
        // cannot shift the names shown.
        for (int32_t i = 0; i < int32_t(dossiers.size()); ++i) {
            // The program's end starts no other backup.
            if (TxTacheFond::FinDemandee())
                return;
            TxTacheFond::Etape(i, int32_t(TxEtapeSauvegarde::esDebut), QString());
            try {
                // The file is appended only once Sauvegarder has returned, so a backup that throws
                // adds nothing to the list.
                issue->Fichiers << TxSauvegardes::Sauvegarder(dossiers[i], [i](const QString& ligne) {
                    TxTacheFond::Etape(i, int32_t(TxEtapeSauvegarde::esLigne), ligne);
                });
            } catch (...) {
                // Kept for the end lambda, which shows it. With A, B and C, a failure on B leaves
                // A's file in the list and C is not tried.
                issue->Echec = std::current_exception();
                return;
            }
            TxTacheFond::Etape(i, int32_t(TxEtapeSauvegarde::esFaite), QFileInfo(issue->Fichiers.last()).fileName());
        }
    };
    const auto etape = [this, dossiers](int32_t i, int32_t genre, const QString& texte) {
        if (i < 0 || i >= dossiers.size())
            return;
        const QString& code = dossiers[i].Code;
        switch (TxEtapeSauvegarde(genre)) {
        case TxEtapeSauvegarde::esDebut:
            FEtiEtat->SetTexte(Format(Traduire("%s : sauvegarde en cours…"), {code}));
            break;
        case TxEtapeSauvegarde::esLigne:
            FEtiEtat->SetTexte(Format(QStringLiteral("%s : %s"), {code, Rogner(texte)}));
            break;
        case TxEtapeSauvegarde::esFaite:
            FEtiEtat->SetTexte(Format(Traduire("%s sauvegardé : %s"), {code, texte}));
            break;
        }
    };
    // Two kinds of failure meet here: erreur concerns the task itself, Echec comes from the work.
    // The second wins; the first is turned into an Echec only when the work reported none, so one
    // path shows both.
    const auto fini = [this, issue, dossiers, tout](const QString& erreur) {
        // Cleared before MajBoutons, so that the buttons are judged with the task over.
        FTache = 0;
        unsetCursor();
        MajBoutons();
        if (!issue->Echec && !erreur.isEmpty()) {
            // The task's own attachment to the dossier failed: no backup started.
            JournaliserErreur(QStringLiteral("Sauvegarde"), erreur);
            issue->Echec = std::make_exception_ptr(
                EZov(Traduire("La base du dossier ouvert n'a pas répondu : la sauvegarde n'a pas commencé.")));
        }
        if (issue->Echec) {
            Dire(QString());
            // Its failures name themselves (« La sauvegarde de ATELIER a échoué : … »).
            MontrerEchecTache(issue->Echec, QString());
        }
        if (tout) {
            // After a failure too: how many were saved before it.
            Recharger();
            // With three dossiers and a failure on the second, faits is 1 and the line reads "1
            // dossier sauvegardé sur 3." The number saved picks the singular or the plural.
            const int faits = int(issue->Fichiers.size());
            Dire(Format(TraduirePluriel(QStringLiteral("%d dossier sauvegardé sur %d."),
                                        QStringLiteral("%d dossiers sauvegardés sur %d."), faits),
                        {faits, int(FDossiers.size())}));
        } else if (!issue->Echec && !issue->Fichiers.isEmpty()) {
            Recharger();
            Dire(Format(Traduire("%s sauvegardé : %s"), {dossiers[0].Code, QFileInfo(issue->Fichiers[0]).fileName()}));
        }
    };
    // The buttons go off and the first line shows before the work starts;
    // the window then paints and answers while it runs.
    Dire(Format(Traduire("%s : sauvegarde en cours…"), {dossiers[0].Code}));
    try {
        FTache = TxTacheFond::Lancer(travail, fini, etape);
    } catch (const std::exception& e) {
        // Nothing was launched: FTache, the cursor and the buttons are untouched, and only the
        // line announcing the backup has to be erased.
        Dire(QString());
        MontrerException(e, {},
                         EchecDe(Traduire("La sauvegarde"),
                                 tout ? TxObjet::Les(Traduire("dossiers")) : TxObjet::Le(Traduire("dossier")).Suivi(dossiers[0].Code)));
        return;
    }
    setCursor(Qt::BusyCursor);
    MajBoutons();
}

void TxVueSauvegarde::ClicRestaurer()
{
    if (EnCours() || !LigneSauvegardeValide() || !ExigerDroit(ClePage, dCreer))
        return;
    // A copy, because the dialogs below let events through and a reload meanwhile would replace
    // the list.
    const TxSauvegardeInfo s = FSauvegardes[FTabSauvegardes->LigneCourante()];
    const TxPropositionRestauration p = ProposerRestauration(s);
    const QString titre = Traduire("Restaurer une sauvegarde");
    QString code = p.Code;
    // The proposed code is edited in place; a cancelled entry leaves the method with nothing done.
    if (!SaisirTexte(titre, Traduire("Code du NOUVEAU dossier - court, sans accent. Il ne doit pas exister."), code, 20))
        return;
    QString nom = p.Nom;
    if (!SaisirTexte(titre, Traduire("Raison sociale - ce qui s'affichera dans la liste de connexion"), nom, 80))
        return;
    // The code the confirmation showed: folders are case-sensitive here, "essai"
    // and "ESSAI" would be two dossiers.
    const QString place = Rogner(code).toUpper();
    // What a cut-off restore or creation of an earlier release left under
    // that code is named, and goes aside with the person's yes.
    const bool reste = EstResteInterrompu(place);
    QString question = QuestionRestauration(s, code);
    if (reste)
        question += QStringLiteral("\r\n\r\n") +
                    Format(Traduire("Le dossier %s qui est déjà là n'en est pas un : sans marqueur, c'est le reste d'une "
                                    "restauration ou d'une création interrompue. Il sera mis de côté dans _Supprimes."),
                           {place});
    if (!Confirmer(TxPhrase::DuProgramme(question), {}, TxGenreBouton::gbPrimaire))
        return;
    LancerRestauration(s, place, Rogner(nom), reste);
}

void TxVueSauvegarde::LancerRestauration(const TxSauvegardeInfo& s, const QString& code, const QString& nom, bool reste)
{
    const QString titre = Traduire("Restaurer une sauvegarde");
    auto issue = std::make_shared<TxIssueRestauration>();
    // The work captures the path and other plain values, not the view, which may be gone before
    // the restore ends.
    const QString fichier = s.Fichier;
    const auto travail = [issue, fichier, code, nom, reste] {
        try {
            // Moved aside before the restore, which needs the code free, and inside the same try:
            // if the move fails, Restaurer is not called and the failure is shown like any other.
            if (reste)
                MettreDeCoteReste(code);
            // Each line of the engine becomes a step; rank and kind are 0 because the step lambda
            // below ignores them.
            issue->Cree = TxSauvegardes::Restaurer(fichier, code, nom,
                                                   [](const QString& ligne) { TxTacheFond::Etape(0, 0, ligne); });
        } catch (...) {
            issue->Echec = std::current_exception();
        }
    };
    // The event loop turns meanwhile: the line paints with the window, at
    // its pace, however fast the engine writes.
    const auto etape = [this, code](int32_t, int32_t, const QString& ligne) {
        FEtiEtat->SetTexte(Format(QStringLiteral("%s : %s"), {code, Rogner(ligne)}));
    };
    const auto fini = [this, issue, titre](const QString& erreur) {
        FTache = 0;
        unsetCursor();
        MajBoutons();
        if (!issue->Echec && !erreur.isEmpty()) {
            // The task's own attachment to the dossier failed: the restore never started.
            JournaliserErreur(QStringLiteral("Restauration"), erreur);
            issue->Echec = std::make_exception_ptr(
                EZov(Traduire("La base du dossier ouvert n'a pas répondu : la restauration n'a pas commencé.")));
        }
        if (issue->Echec) {
            Dire(QString());
            // The restore's refusals and failures name themselves
            // (« La restauration dans ESSAI a échoué : … »).
            MontrerEchecTache(issue->Echec, titre);
            // A failure leaves the tables as they were; the reload and the announcement are for a
            // dossier really created.
            return;
        }
        Recharger();
        Dire(Format(Traduire("Dossier %s créé."), {issue->Cree.Code}));
        Informer(Format(Traduire("Le dossier %s a été créé à partir de la sauvegarde. Il apparaîtra dans la liste à la prochaine "
                                 "connexion : ouvrez-le, vérifiez-le, et décidez ensuite lequel garder."),
                        {issue->Cree.Code}));
    };
    // The buttons go off and the first line shows before the work starts;
    // the window then paints and answers while it runs.
    Dire(Format(Traduire("%s : restauration en cours…"), {code}));
    try {
        FTache = TxTacheFond::Lancer(travail, fini, etape);
    } catch (const std::exception& e) {
        Dire(QString());
        MontrerException(e, titre, EchecDe(Traduire("La restauration"), TxObjet::La(Format(Traduire("sauvegarde %s"), {s.NomFichier}))));
        return;
    }
    setCursor(Qt::BusyCursor);
    MajBoutons();
}

void TxVueSauvegarde::ClicSupprimer()
{
    if (EnCours() || !LigneSauvegardeValide() || !ExigerDroit(ClePage, dSupprimer))
        return;
    // Copied, since Recharger replaces FSauvegardes before the closing message uses the file's
    // name.
    const TxSauvegardeInfo s = FSauvegardes[FTabSauvegardes->LigneCourante()];
    if (!Confirmer(Format(Traduire("Supprimer définitivement la sauvegarde %s du %s ?"), {s.NomFichier, JjMmAaaaHhNn(s.Horodate)}),
                   {}, TxGenreBouton::gbDanger))
        return;
    try {
        TxSauvegardes::Supprimer(s.Fichier);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La suppression"), TxObjet::La(Format(Traduire("sauvegarde %s"), {s.NomFichier}))));
        // The row stays in the table after a failed deletion, as no reload takes place.
        return;
    }
    Recharger();
    Dire(Format(Traduire("%s supprimée."), {s.NomFichier}));
}

void TxVueSauvegarde::ClicActualiser()
{
    if (EnCours())
        return;
    Recharger();
    // Erases the message of an earlier action, which Recharger leaves in place.
    Dire(QString());
}

void TxVueSauvegarde::ClicOuvrirRepertoire()
{
    if (!LigneSauvegardeValide())
        return;
    const QString fichier = FSauvegardes[FTabSauvegardes->LigneCourante()].Fichier;
    const QFileInfo f(fichier);
    // The final slash serves the message only; the desktop receives the path without it. A backup
    // "/data/_Sauvegardes/x" opens "/data/_Sauvegardes", even if the file itself has gone but its
    // folder remains.
    QString dossier = f.path();
    if (!dossier.isEmpty() && !dossier.endsWith(u'/'))
        dossier += u'/';
    // The desktop opens the folder; no file manager selects a file the same way.
    if ((f.exists() || (!f.path().isEmpty() && QDir(f.path()).exists())) && OuvrirAvecLeBureau(f.path()))
        return;
    Dire(Format(Traduire("Le répertoire %s n'est pas accessible depuis ce poste."), {dossier}));
}

void TxVueSauvegarde::ClicDroitSauvegarde(int ligne, const QPoint& global)
{
    // A right click outside the rows opens no menu.
    if (ligne < 0 || ligne >= FSauvegardes.size())
        return;
    // Brought up to date first, because the two lines below copy the buttons' state into the menu.
    MajBoutons();
    FMnuRestaurer->setEnabled(FBtRestaurer->isEnabled());
    FMnuSupprimer->setEnabled(FBtSupprimer->isEnabled());
    OuvrirMenu(FMenu, global.x(), global.y());
}

void TxVueSauvegarde::resizeEvent(QResizeEvent* e)
{
    TxVue::resizeEvent(e);
    Placer();
}

void TxVueSauvegarde::Placer()
{
    // The status label is the last widget Construire makes before the menu, so a null pointer
    // means a resize came too early and the others may not exist either.
    if (!FEtiEtat)
        return;
    const int m = Echelle(16), w = width() - 2 * m, h = Echelle(34);
    FEtiDossiers->setGeometry(m, m, w, Echelle(36));
    int y = m + Echelle(40);
    // Room for the header and six rows, whatever the number of dossiers; the backups' table takes
    // the height that is left.
    int hd = FTabDossiers->HEnTete() + 6 * FTabDossiers->HLigne() + Echelle(4);
    FTabDossiers->setGeometry(m, y, w, hd);
    // Asked once the table has its width; a horizontal scroll bar gets extra height so that it
    // does not cover the sixth row.
    if (FTabDossiers->BesoinBarreH())
        FTabDossiers->setGeometry(m, y, w, hd + Echelle(18));
    y += FTabDossiers->height() + Echelle(8);
    FBtSauver->setGeometry(m, y, Echelle(210), h);
    FBtToutSauver->setGeometry(m + Echelle(218), y, Echelle(170), h);
    y += h + Echelle(18);
    FEtiSauvegardes->setGeometry(m, y, w, Echelle(36));
    y += Echelle(40);
    // What is left after the row of buttons, the status line, the gaps and the bottom margin. At
    // scale 1, with a height of 800 and y at 400: 800 - 400 - 34 - 8 - 24 - 16 - 8 = 310.
    const int reste = height() - y - h - Echelle(8) - Echelle(24) - m - Echelle(8);
    // Never less than the header and three rows: in a low window the buttons and the status line
    // slide past the bottom edge rather than the table shrinking to nothing.
    FTabSauvegardes->setGeometry(m, y, w, std::max(reste, FTabSauvegardes->HEnTete() + 3 * FTabSauvegardes->HLigne()));
    y += FTabSauvegardes->height() + Echelle(8);
    FBtRestaurer->setGeometry(m, y, Echelle(260), h);
    FBtSupprimer->setGeometry(m + Echelle(268), y, Echelle(220), h);
    // Aligned to the right margin. At scale 1 and a width of 1000, w is 968 and the button runs
    // from 854 to 984, leaving the margin of 16.
    FBtActualiser->setGeometry(m + w - Echelle(130), y, Echelle(130), h);
    y += h + Echelle(8);
    FEtiEtat->setGeometry(m, y, w, Echelle(24));
}

} // namespace zov
