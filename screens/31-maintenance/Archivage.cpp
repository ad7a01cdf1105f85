/*
 * Shows the archives of the open dossier and runs archiving, removal of an archive, and a purge of
 * old documents that can first be counted. The constructor only creates the controls; Activer
 * gives them their first values and reads the list, and resizeEvent leads to the layout. FArchives
 * is what the table, the removal button and the removal itself share, so each change of it goes
 * through Recharger. The purge form is read in one place, LireFormulaire, for the count and for
 * the purge alike. Long work runs between Occuper(true) and Occuper(false), with its outcome
 * written to the journal.
 */
#include "screens/31-maintenance/Archivage.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "maintenance/ArchivesDossier.h"
#include "maintenance/Entretien.h"
#include "maintenance/MiseANiveau.h"
#include "platform/fb/Borne.h"
#include "screens/31-maintenance/Maintenance.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Dates.h"
#include "screens/31-maintenance/ControlesAdministration.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Sections.h"

#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>

namespace zov {

namespace {

const QString ClePage = QStringLiteral("ADMIN.ARCHIVAGE");
// Put before each detail line of a count, so that it stands under the dated heading written by
// ClicCompter.
const QString Retrait = QStringLiteral("    ");

QString JjMmAaaa(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// Cuts a report into lines for the journal. Only the pair "\r\n" separates, so a lone "\n" stays
// inside its line; "A\r\n\r\nB" gives two lines, the empty one being dropped.
QStringList LignesNonVides(const QString& texte)
{
    QStringList r;
    for (const QString& l : texte.split(QStringLiteral("\r\n")))
        if (!Rogner(l).isEmpty())
            r << Rogner(l);
    return r;
}

} // namespace

// No dossier list is read here and no date is set: both wait for Activer. FPlan and FBarreV also
// stay null until the first full run of Placer.
TxVueArchivage::TxVueArchivage(QWidget* parent) : TxVue(parent)
{
    SetTitre(Traduire("Archivage et purge"));
    Construire();
}

// Creates the controls once, without positions: PlacerPlan gives them. The order of the purge
// cases matters, since other methods find them again by index.
void TxVueArchivage::Construire()
{
    FEtiIntro = CreerEtiquette(this, TxRoleTexte::rtFaible, TexteIntroduction());
    FEtiArchives = CreerEtiquette(this, TxRoleTexte::rtTitre, Traduire("Les archives de ce dossier"));
    FTab = new TZov_Tableau(this);
    FTab->SetLectureSeule(true);
    FTab->SetLignesLibres(false);
    FTab->DefinirColonnes({ColonneTableau(QStringLiteral("CODE"), Traduire("Code"), 150, ceFige),
                           ColonneTableau(QStringLiteral("NOM"), Traduire("Nom"), 320, ceFige),
                           ColonneTableau(QStringLiteral("QUAND"), Traduire("Archivée le"), 130, ceFige),
                           ColonneTableau(QStringLiteral("CHEMIN"), Traduire("Base"), 300, ceFige)});
    // The table asks Cellule for its text, so the row count given to it must follow FArchives;
    // Recharger sets both. The column numbers are the positions in the list above: 0 for CODE, up
    // to 3 for CHEMIN.
    FTab->OnLireCellule = [this](QObject*, int l, int c) { return Cellule(l, c); };
    FTab->OnLigneChangee = [this](QObject*, int) { MajRetirer(); };
    FTab->SetMessageVide(Traduire("Aucune archive de ce dossier pour l'instant : « Archiver maintenant… » en fait une, et la "
                                  "purge aussi, avant de rien retirer."));
    FBtArchiver = CreerBouton(this, Traduire("Archiver maintenant…"), GlypheEnregistrer, TxGenreBouton::gbSecondaire, [this] { ClicArchiver(); });
    FBtRetirer = CreerBouton(this, Traduire("Retirer l'archive…"), GlypheSupprimer, TxGenreBouton::gbDiscret, [this] { ClicRetirer(); });
    FBtActualiser = CreerBouton(this, Traduire("Actualiser"), GlypheActualiser, TxGenreBouton::gbDiscret, [this] { ClicActualiser(); });

    FEtiPurge = CreerEtiquette(this, TxRoleTexte::rtTitre, Traduire("La purge"));
    FEtiPurgeTexte = CreerEtiquette(
        this, TxRoleTexte::rtFaible,
        Traduire("Jusqu'à la date, au plus aujourd'hui (l'archive est faite d'abord), ce qui est coché. La case « transférés "
                 "seulement » cochée, un document part s'il a été transformé en entier dans le suivant (le devis en commande "
                 "ou en facture, la commande en bon, le bon en facture), même si le suivant reste ; s'il reste des lignes, il "
                 "reste, et un devis sans suite aussi ; les factures et les règlements doivent en plus être passés en "
                 "comptabilité. Un document reste s'il est payé en partie ou visé par un règlement ; un règlement client ne "
                 "part qu'une fois son année close et archivée, du plus ancien, sans trou ; le stock d'alors devient le point "
                 "de départ. « Compter » joue la purge sans rien retirer."));
    FDtLimite = new TZov_Date(this);
    FDtLimite->SetTitre(Traduire("Jusqu'au"));
    FCaseTransferes = new TZov_Case(this);
    FCaseTransferes->SetLibelle(Traduire("Ne purger que les éléments transférés : documents transformés en entier, factures et "
                                         "règlements passés en comptabilité"));
    // Starts on the narrower purge; taking in documents that were not transferred needs a
    // deliberate untick.
    FCaseTransferes->SetCoche(true);
    QStringList groupes;
    // FCases receives one box per entry of CasesPurge(), in the same order: FCases[i] stands for
    // entry i in LireFormulaire and PlacerPlan. FTitres receives one title per distinct group, in
    // order of first appearance. Adding, skipping or sorting boxes here alone would tie ticks to
    // the wrong kind of document.
    for (const TxCasePurge& c : CasesPurge()) {
        if (!groupes.contains(c.Groupe)) {
            groupes << c.Groupe;
            FTitres << CreerEtiquette(this, TxRoleTexte::rtTitre, c.Groupe);
        }
        auto* x = new TZov_Case(this);
        x->SetLibelle(c.Libelle);
        FCases << x;
    }
    FBtTout = CreerBouton(this, Traduire("Tout cocher"), GlypheCoche, TxGenreBouton::gbDiscret, [this] { CocherTout(true); });
    FBtRien = CreerBouton(this, Traduire("Tout décocher"), GlypheSupprimer, TxGenreBouton::gbDiscret, [this] { CocherTout(false); });
    FBtCompter = CreerBouton(this, Traduire("Compter"), GlypheListe, TxGenreBouton::gbSecondaire, [this] { ClicCompter(); });
    FBtPurger = CreerBouton(this, Traduire("Purger (l'archive d'abord)…"), GlypheSupprimer, TxGenreBouton::gbPrimaire, [this] { ClicPurger(); });
    // Created last on purpose of order: Placer returns while FJournal is null, so a resize during
    // the build never reaches controls that do not exist yet.
    FJournal = JournalAdministration(this);
}

// Picks the opening sentence from the prepared service: an empty Hote means the embedded engine,
// anything else the server.
QString TxVueArchivage::TexteIntroduction()
{
    // The engine that copies: the program's own for a dossier it opens
    // embedded, else the server.
    bool embarque = false;
    // A failure here must not stop the page from being built: embarque stays false and the text
    // speaks of the server.
    try {
        embarque = TxEntretien::PreparerService(TxMiseANiveau::DossierCourant()).Hote.isEmpty();
    } catch (const std::exception&) {
    }
    const QString suite = Traduire(" : elle s'ouvre depuis l'écran de connexion, comme un dossier, en lecture seule. La purge "
                                   "retire ce qui ne sert plus, après avoir archivé le dossier ; un document qui doit encore de "
                                   "l'argent ne part jamais, un règlement ne part qu'une fois son année close, les clôtures et "
                                   "les archives annuelles restent.");
    return (embarque ? Traduire("Une archive est une copie du dossier à un instant, faite par le moteur Firebird embarqué du "
                                "programme")
                     : Traduire("Une archive est une copie du dossier à un instant, faite par le serveur Firebird"))
           + suite;
}

// Runs at each activation, but only the first one sets the form; later ones keep the date and
// ticks the user left. The archive list is read again each time.
void TxVueArchivage::Activer()
{
    TxVue::Activer();
    if (!FPrepare) {
        FPrepare = true;
        // The proposed limit is the end of the year before the latest allowed date: with a maximum
        // of 10/03/2025 the field starts at 31/12/2024.
        const int annee = TxPurge::DateMaximale().year() - 1;
        FDtLimite->SetValeur(DateHeure::Depuis(annee, 12, 31));
        CocherTout(true);
    }
    Recharger();
}

// Reads the archives again and brings the table and button into line with them. A failed reading
// raises nothing: the list is emptied and the table shows no rows.
void TxVueArchivage::Recharger()
{
    FArchives.clear();
    try {
        FArchives = TxArchivesDossier::Lister(TxMiseANiveau::DossierCourant().Code);
    } catch (const std::exception&) {
        FArchives.clear();
    }
    // The count follows FArchives, never precedes it, as Cellule answers from that list. The
    // repaint is asked for separately because another list of the same length would leave the
    // count unchanged.
    FTab->SetNbLignes(int(FArchives.size()));
    FTab->update();
    MajRetirer();
}

// Needs both an idle view and a current row inside FArchives. It is called when the row changes,
// after a reload and at each change of FOccupe, the three things its answer depends on.
void TxVueArchivage::MajRetirer()
{
    // No archive chosen, nothing to withdraw: the button says so by being off.
    const int l = FTab->LigneCourante();
    FBtRetirer->setEnabled(!FOccupe && l >= 0 && l < FArchives.size());
}

QString TxVueArchivage::Cellule(int ligne, int colonne) const
{
    // A row outside the list gives an empty text, so a paint asking for a row that has just gone
    // reads nothing out of range.
    if (ligne < 0 || ligne >= FArchives.size())
        return {};
    const TxDossier& a = FArchives[ligne];
    switch (colonne) {
    case 0: return a.Code;
    case 1: return a.Nom;
    // A day count of zero or less means no archive date is known: the cell stays blank instead of
    // showing a meaningless day.
    case 2: return a.ArchiveLe.Jours() > 0 ? a.ArchiveLe.VersDateHeure().toString(QStringLiteral("dd/MM/yyyy hh:mm")) : QString();
    case 3: return a.Chemin;
    default: return {};
    }
}

QStringList TxVueArchivage::LignesJournal() const { return LignesDuJournal(FJournal); }

void TxVueArchivage::Ajouter(const QString& ligne) { AjouterAuJournal(FJournal, ligne); }

void TxVueArchivage::Noter(const QString& texte) { NoterAuJournal(FJournal, texte); }

// Gives the long jobs a callback that writes their progress to the journal. It holds a QPointer,
// which becomes null when the view is destroyed: a callback that outlives the view then does
// nothing, where a captured this would dangle.
std::function<void(const QString&)> TxVueArchivage::Relais()
{
    QPointer<TxVueArchivage> vue(this);
    return [vue](const QString& l) {
        if (vue)
            vue->Noter(l);
    };
}

// Must be called in pairs, on the failure paths too: while FOccupe is true PeutFermer refuses to
// close the view.
void TxVueArchivage::Occuper(bool oui)
{
    FOccupe = oui;
    OccuperAdministration(oui, {FBtArchiver, FBtRetirer, FBtActualiser, FBtTout, FBtRien, FBtCompter, FBtPurger});
    // Comes last, after FOccupe is set: the removal button also depends on the chosen row, so the
    // end of a job must not turn it on when no archive is selected.
    MajRetirer();
}

// Acts on the boxes of the catalogue only. The « transférés seulement » box is not in FCases and
// keeps its state, so « Tout cocher » does not change how wide the purge is on that point.
void TxVueArchivage::CocherTout(bool oui)
{
    for (TZov_Case* c : FCases)
        c->SetCoche(oui);
}

// Fills p from the form, or tells the user what is wrong, puts the focus there and returns false.
// After false, p may be reset or half filled and must not be used.
bool TxVueArchivage::LireFormulaire(TxParamsPurge& p)
{
    p = TxParamsPurge();
    DateHeure date;
    // A date that does not read is refused under its field.
    if (!FDtLimite->SaisieCorrecte()) {
        MontrerRefusChamp(FDtLimite);
        return false;
    }
    // An entry the field accepts may still hold no day, which shows as Jours() at zero or below;
    // it is refused before the conversion to QDate.
    if (!TZov_Date::Interpreter(FDtLimite->Texte(), date) || date.Jours() <= 0) {
        Alerter(TraduirePhrase("Dites jusqu'à quelle date purger."));
        FDtLimite->Focaliser();
        return false;
    }
    const QDate jour = date.VersDate();
    const QDate max = TxPurge::DateMaximale();
    // The maximum itself is accepted. A later day is brought back in the field but still refused,
    // so that the user sees the new date before anything uses it: with a maximum of 10/03/2025,
    // 31/12/2025 becomes 10/03/2025 and a second click is needed.
    if (jour > max) {
        FDtLimite->SetValeur(DateHeure::Depuis(max.year(), max.month(), max.day()));
        Alerter(Format(Traduire("La date limite est au plus aujourd'hui, %s : la purge copie d'abord le dossier tel qu'il est "
                                "(l'archive, faite toute seule au clic « Purger »), puis retire ce qui est daté d'au plus cette "
                                "date. La date est ramenée à aujourd'hui : cliquez de nouveau."),
                       {JjMmAaaa(max)}));
        // The keyboard back on the date the box speaks of.
        FDtLimite->Focaliser();
        return false;
    }
    p.DateLimite = jour;
    p.TransferesSeulement = FCaseTransferes->Coche();
    const QVector<TxCasePurge>& cases = CasesPurge();
    // Box i goes with entry i of the catalogue, the pairing made in Construire; the entry's Cle
    // tells CocherCasePurge what to set in p.
    for (int i = 0; i < cases.size(); ++i)
        if (FCases[i]->Coche())
            CocherCasePurge(p, cases[i].Cle);
    if (p.RienDeCoche()) {
        Alerter(TraduirePhrase("Cochez au moins une sorte de documents."));
        if (!FCases.isEmpty())
            FCases.first()->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

// The right is checked before the question, and the view becomes busy only once the user has
// agreed, so a refusal leaves nothing to undo.
void TxVueArchivage::ClicArchiver()
{
    if (!ExigerDroit(ClePage, dCreer))
        return;
    if (!Confirmer(TraduirePhrase("Archiver le dossier maintenant ? Le serveur le sauvegarde, puis le restaure dans un dossier "
                            "d'archive, en lecture seule. Le dossier ouvert ne change pas."),
                   {}, TxGenreBouton::gbPrimaire))
        return;
    Occuper(true);
    try {
        TxArchivesDossier::Archiver(TxMiseANiveau::DossierCourant(), QString(), Relais());
    } catch (const std::exception& e) {
        Noter(PhraseAvecRaison(Traduire("Échec"), TexteException(e)));
        // The buttons come back before the error box opens, so the view is not left busy while the
        // box waits for an answer.
        Occuper(false);
        MontrerException(e, {}, EchecDe(Traduire("L'archivage"), TxObjet::Le(Traduire("dossier"))));
        // Read again after a failure as well, so the table shows what is listed now and not what
        // the attempt was meant to add.
        Recharger();
        return;
    }
    Occuper(false);
    Recharger();
}

void TxVueArchivage::ClicRetirer()
{
    // Checked again although MajRetirer turns the button off without a row: the method is public
    // and can be called without the button.
    const int l = FTab->LigneCourante();
    if (l < 0 || l >= FArchives.size()) {
        Alerter(TraduirePhrase("Choisissez d'abord une archive dans le tableau."));
        return;
    }
    if (!ExigerDroit(ClePage, dSupprimer))
        return;
    // A copy, not a reference: Recharger clears FArchives, and the code and date are still needed
    // through the question, the removal and the messages.
    const TxDossier a = FArchives[l];
    QString message = Format(Traduire("Retirer l'archive %s ? Son répertoire part dans %s, sous la racine des données ; rien "
                                      "n'est détruit."),
                             {a.Code, QStringLiteral("_Supprimes")});
    // For a recent archive the warning goes in front of the ordinary question, parted by a blank
    // line; the user still answers a single box.
    if (TxArchivesDossier::Recente(a))
        message = Format(Traduire("Cette archive a moins de dix ans (%s) : elle tient la conservation légale de ce qui a été "
                                  "purgé, factures et pièces comptables comprises. La retirer du poste ne la détruit pas, mais "
                                  "assurez-vous d'en garder une copie."),
                         {JjMmAaaa(a.ArchiveLe.VersDate())})
            + QStringLiteral("\r\n\r\n") + message;
    if (!Confirmer(TxPhrase::DuProgramme(message), {}, TxGenreBouton::gbDanger))
        return;
    try {
        TxConnexion::SupprimerDossier(a.Code);
        Noter(Format(Traduire("Archive %s retirée."), {a.Code}));
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("Le retrait"), TxObjet::L(Format(Traduire("archive %s"), {a.Code}))));
    }
    // Reached after success and failure alike, since the catch above does not return.
    Recharger();
}

void TxVueArchivage::ClicActualiser() { Recharger(); }

// Asks for no right, unlike the archive, the removal and the purge. The form is read before
// Occuper(true), so a refused entry returns with the view still idle.
void TxVueArchivage::ClicCompter()
{
    TxParamsPurge p;
    if (!LireFormulaire(p))
        return;
    Occuper(true);
    try {
        const TxBilanPurge b = TxPurge::Simuler(p);
        Noter(Format(Traduire("Ce que la purge retirerait jusqu'au %s : "), {JjMmAaaa(p.DateLimite)}));
        for (const QString& l : LignesNonVides(b.Texte()))
            Ajouter(Retrait + l);
    } catch (const std::exception& e) {
        Noter(PhraseAvecRaison(Traduire("Échec"), TexteException(e)));
    }
    Occuper(false);
}

// Goes by strict steps: right, form, count, confirmation, archive, purge. Each one can stop the
// rest, and the count comes first so that the question can state real figures.
void TxVueArchivage::ClicPurger()
{
    if (!ExigerDroit(ClePage, dSupprimer))
        return;
    TxParamsPurge p;
    if (!LireFormulaire(p))
        return;
    // Declared outside the try because the confirmation below needs the figures after the view is
    // idle again.
    TxBilanPurge compte;
    Occuper(true);
    try {
        compte = TxPurge::Simuler(p);
    } catch (const std::exception& e) {
        Noter(PhraseAvecRaison(Traduire("Échec"), TexteException(e)));
        Occuper(false);
        return;
    }
    Occuper(false);
    // Stops before the archive is made, which would otherwise be a full copy for nothing. NbLignes
    // is not looked at: lines alone do not lead to the question.
    if (compte.NbPieces == 0 && compte.NbAutres == 0) {
        Informer(TraduirePhrase("Rien à purger : aucun document des sortes cochées avant cette date, ou tous sont retenus."));
        return;
    }
    const QString date = JjMmAaaa(p.DateLimite);
    if (!Confirmer(Format(Traduire("Purger %s, %s et %s jusqu'au %s ? Le dossier est archivé d'abord (sauvegarde puis "
                                   "restauration par le serveur) ; si l'archive échoue, rien n'est retiré. La purge ne se défait pas."),
                          {Denombrer(compte.NbPieces, QStringLiteral("%d document"), QStringLiteral("%d documents")),
                           Denombrer(compte.NbLignes, QStringLiteral("%d ligne"), QStringLiteral("%d lignes")),
                           Denombrer(compte.NbAutres, QStringLiteral("%d autre élément"), QStringLiteral("%d autres éléments")),
                           date}),
                   {}, TxGenreBouton::gbDanger))
        return;
    // Archive and purge share one try on purpose of order: an exception from Archiver jumps to the
    // catch and Purger is never reached, which keeps the promise made in the question. Splitting
    // them would need an explicit stop between the two.
    Occuper(true);
    try {
        const TxDossier archive =
            TxArchivesDossier::Archiver(TxMiseANiveau::DossierCourant(), Format(Traduire("avant la purge du %s"), {date}), Relais());
        Noter(Format(Traduire("Purge jusqu'au %s…"), {date}));
        // Its deletes run over years of rows: the administration's own
        // work, not under the bound of the windows.
        const fb::SansBorne longue;
        // Uses the same p that was counted and confirmed; the form is not read again. The object
        // longue must stay named and declared before this call: it lasts to the end of the try,
        // and is also released on an exception, whereas an unnamed temporary would end on its own
        // line.
        const TxBilanPurge r = TxPurge::Purger(p, Relais());
        for (const QString& l : LignesNonVides(r.Texte()))
            Noter(l);
        Noter(Format(Traduire("L'archive %s garde tout ce qui est parti. La place se rend au balayage de la base, ou par une "
                              "sauvegarde puis une restauration (Maintenance)."),
                     {archive.Code}));
    } catch (const std::exception& e) {
        Noter(PhraseAvecRaison(Traduire("Échec"), TexteException(e)));
        Occuper(false);
        MontrerException(e, {}, EchecDe(Traduire("La purge"), TxObjet::Le(Format(Traduire("dossier jusqu'au %s"), {date}))));
        Recharger();
        return;
    }
    Occuper(false);
    Recharger();
}

// The first resize is also what leads to the creation of the plan and its bar, inside Placer.
void TxVueArchivage::resizeEvent(QResizeEvent* e)
{
    TxVue::resizeEvent(e);
    Placer();
}

void TxVueArchivage::wheelEvent(QWheelEvent* e)
{
    // Without a bar, or with everything visible, the wheel has nothing to scroll here and goes to
    // the base class.
    if (!FBarreV || FBarreV->isHidden()) {
        TxVue::wheelEvent(e);
        return;
    }
    // A usual wheel notch is 120, so one notch moves by Echelle(40). Turning up gives a positive
    // delta and lowers the position, hence the minus sign.
    FBarreV->SetPosition(FBarreV->Position() - e->angleDelta().y() * Echelle(40) / 120);
    Placer();
    e->accept();
}

// Works in two passes: measure the height needed, decide on scrolling, then place the rows at the
// width that is left. It runs again on each resize, wheel step and move of the bar.
void TxVueArchivage::Placer()
{
    if (!FJournal)
        return;
    if (!FPlan) {
        // Everything built goes on a plan that scrolls when the screen is lower.
        FPlan = new QWidget(this);
        FPlan->setObjectName(QStringLiteral("Plan"));
        FPlan->setProperty("ZovDefile", true);
        for (QObject* o : children())
            if (auto* w = qobject_cast<QWidget*>(o); w && w != FPlan && !w->isWindow())
                w->setParent(FPlan);
        // A child created after its parent was shown stays hidden until it is shown itself.
        FPlan->show();
        FBarreV = new TZov_Barre(this);
        FBarreV->SetOrientation(TxOrientationBarre::obVerticale);
        FBarreV->hide();
        FBarreV->OnChange = [this](QObject*) { Placer(); };
    }
    // What the plan needs: every row to « Purger », then a journal of a few lines.
    const int besoin = HauteurContenu();
    const int epaisseur = TZov_Barre::Epaisseur(PixelsParPouce(this));
    // The bar receives the needed height, the visible height and the present position; its answer
    // decides whether the plan scrolls.
    const bool defile = FBarreV->Regler(besoin, std::max(1, height()), FBarreV->Position());
    FBarreV->setVisible(defile);
    FBarreV->setGeometry(width() - epaisseur, 0, epaisseur, height());
    // Scrolling is done by moving the plan up: with 900 needed, 600 visible and a position of 200,
    // it lies at -200 and is 900 high. Without scrolling it takes the view's height, and the
    // journal can use what is spare.
    FPlan->setGeometry(0, defile ? -FBarreV->Position() : 0, width() - (defile ? epaisseur : 0),
                       defile ? besoin : height());
    PlacerPlan(FPlan->width(), FPlan->height());
}

// Measuring also moves the controls, all but the journal, so it must be followed by a real
// PlacerPlan as in Placer.
int TxVueArchivage::HauteurContenu()
{
    return PlacerPlan(width(), 0);
}

// One routine measures and places, so the two cannot drift apart when a row is added. The y cursor
// goes down row by row, and a new row must advance it for the returned height to stay right.
int TxVueArchivage::PlacerPlan(int largeur, int hauteur)
{
    // hauteur 0 only measures: the height the rows need, journal included.
    const bool mesure = hauteur <= 0;
    const int m = Echelle(16), w = largeur - 2 * m, h = Echelle(34);
    int y = Echelle(12);
    FEtiIntro->setGeometry(m, y, w, Echelle(54));
    y += Echelle(60);
    // Kept with basArchives to mark the band where the journal may go. With Echelle leaving values
    // unchanged, the band runs from 72 to 236, the bottom of the archive buttons, which is 164
    // high.
    const int hautArchives = y;
    FEtiArchives->setGeometry(m, y, w, Echelle(24));
    y += Echelle(28);
    FTab->setGeometry(m, y, w, Echelle(96));
    y += Echelle(102);
    FBtArchiver->setGeometry(m, y, Echelle(220), h);
    FBtRetirer->setGeometry(m + Echelle(230), y, Echelle(180), h);
    FBtActualiser->setGeometry(m + Echelle(420), y, Echelle(130), h);
    y += h + Echelle(16);
    const int basArchives = y - Echelle(16);
    FEtiPurge->setGeometry(m, y, w, Echelle(24));
    y += Echelle(28);
    FEtiPurgeTexte->setGeometry(m, y, w, Echelle(72));
    y += Echelle(76);
    FDtLimite->setGeometry(m, y, Echelle(150), Echelle(72));
    FCaseTransferes->setGeometry(m + Echelle(170), y + Echelle(26), w - Echelle(170), Echelle(24));
    y += Echelle(80);
    const int c = std::max(Echelle(170), w / 4);
    // One cursor per column, all starting under the date row. Colonne indexes this array directly,
    // so the catalogue must keep it from 0 to 3.
    int curseurs[4] = {y, y, y, y};
    QString groupes[4];
    int titre = 0;
    const QVector<TxCasePurge>& cases = CasesPurge();
    for (int i = 0; i < cases.size(); ++i) {
        const int col = cases[i].Colonne;
        const int x = m + col * c;
        // A title is taken from FTitres whenever the group changes within a column. This matches
        // Construire only if a group stays in one column and is not cut by another group there: a
        // split group would use up a second title and shift the following ones.
        if (cases[i].Groupe != groupes[col]) {
            groupes[col] = cases[i].Groupe;
            // The gap is for the second and later groups of a column. Unscaled, a first group of
            // three boxes takes 24 + 3 × 23 = 93, so the next title starts at 101.
            if (curseurs[col] > y)
                curseurs[col] += Echelle(8);
            if (titre < FTitres.size())
                FTitres[titre++]->setGeometry(x, curseurs[col], c - Echelle(8), Echelle(22));
            curseurs[col] += Echelle(24);
        }
        FCases[i]->setGeometry(x, curseurs[col], c - Echelle(8), Echelle(22));
        curseurs[col] += Echelle(23);
    }
    // The buttons go under the longest column, whichever it is.
    for (int cur : curseurs)
        y = std::max(y, cur);
    y += Echelle(10);
    FBtTout->setGeometry(m, y, Echelle(130), h);
    FBtRien->setGeometry(m + Echelle(140), y, Echelle(140), h);
    FBtCompter->setGeometry(m + Echelle(300), y, Echelle(130), h);
    FBtPurger->setGeometry(m + Echelle(440), y, Echelle(260), h);
    y += h + Echelle(14);
    // The report needs room for several lines: when the page is too short
    // below, it takes the right of the archives, beside their table.
    const int gauche = std::max(Echelle(560), w * 3 / 5);
    if (w - gauche < Echelle(260)) {
        // Too narrow beside the table: below, the plan scrolling to it.
        if (mesure)
            return y + Echelle(150) + m;
        // When hauteur is the measured height, the subtraction gives back the Echelle(150) counted
        // for the journal; a taller plan gives it more, and the floor keeps it from vanishing.
        FJournal->setGeometry(m, y, w, std::max(hauteur - y - m, Echelle(70)));
        return y + Echelle(150) + m;
    }
    if (mesure)
        return y;
    // With y = 600 and m = 16 unscaled, a height of 766 is the first that leaves 150 below the
    // buttons; the journal then takes the full width there.
    if (hauteur - y - m >= Echelle(150)) {
        FJournal->setGeometry(m, y, w, hauteur - y - m);
        return y;
    }
    // Replaces the full-width positions given above: title and table shrink to gauche so that the
    // journal can stand at their right, as high as the archive band.
    FEtiArchives->setGeometry(m, hautArchives, gauche, Echelle(24));
    FTab->setGeometry(m, hautArchives + Echelle(28), gauche, Echelle(96));
    const int x = m + gauche + Echelle(12);
    FJournal->setGeometry(x, hautArchives, m + w - x, basArchives - hautArchives);
    return y;
}

} // namespace zov
