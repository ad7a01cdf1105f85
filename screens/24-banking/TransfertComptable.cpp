/*
 * Lets the user compute accounting entries for a period, check them, send the ticked journals as a
 * transfer and write its files to a folder. The screen moves through three steps: PreparerPeriode
 * fills FPrep and FCoches and sets FPrepare, AfficherEtat turns that into text and enabled
 * buttons, and ClicTransferer sends a private copy of it. Rafraichir rereads the history and drops
 * the preparation, so it is held back while a question is open (FEnQuestion) or an answer from the
 * server is pending (FAttente). The history table leads to ClicRetelecharger, which writes the
 * files of an earlier transfer again through the same helpers. The entries dialog works on its own
 * copy of the lines.
 */
#include "screens/24-banking/TransfertComptable.h"
#include "ui/forms/AttenteEnregistrement.h"
#include "ui/foundation/MessagesErreur.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "data/reference/Comptabilite.h"
#include "screens/24-banking/data/DepotFichiersTransfert.h"
#include "screens/24-banking/data/FichiersTransfert.h"
#include "screens/24-banking/data/TransfertsCompta.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/FichiersPrives.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Theme.h"
#include "ui/forms/Fiche.h"
#include "ui/forms/Tableau.h"
#include "ui/lists/Fichier.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScrollArea>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <memory>
#include <optional>
#include <utility>

namespace zov {

namespace {

// One key serves two purposes: the right checked before a transfer and the identity given to
// FAttente. Changing it affects both.
const QString CleVue = QStringLiteral("FINANCIER.TRANSFERT_COMPTA");

// An empty date gives empty text, so table cells and sentences never format a date that is not
// there. Instant below keeps the same rule and adds the hour.
QString Jour(DateHeure d) { return d.EstVide() ? QString() : d.VersDate().toString(QStringLiteral("dd/MM/yyyy")); }
QString Instant(DateHeure d)
{
    return d.EstVide() ? QString() : d.VersDateHeure().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
}
QString Montant(Monnaie m) { return FormaterDecimales(m, 2); }

// Builds a column of the fixed kind. The key is read as Latin-1 but the title as UTF-8, because
// titles carry accents ("Libellé"), and the title is translated here; a null title gives an empty
// header. Asking for right alignment also sets two decimals.
TxColonneTableau Fige(const char* cle, const char* titre, int largeur, bool droite = false)
{
    TxColonneTableau c = ColonneTableau(QString::fromLatin1(cle), titre ? Traduire(QString::fromUtf8(titre)) : QString(),
                                        largeur, ceFige);
    c.Droite = droite;
    c.Decimales = droite ? 2 : 0;
    return c;
}

// The hourglass while a period is computed.
class TxSablier {
public:
    // Qt stacks override cursors, so each push needs exactly one pop. Tying the pop to the
    // destructor keeps the stack balanced when the computation throws or the caller returns early.
    TxSablier() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TxSablier() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// Proposes the period from debut to the end of its month, never past today unless debut itself is
// later. With debut on 10 January and today 20 March it gives 10 to 31 January; with debut on 10
// March and the same today it gives 10 to 20 March.
void xPeriodeProposee(DateHeure debut, DateHeure aujourdhui, DateHeure& du, DateHeure& au)
{
    const QDate d = debut.VersDate();
    QDate fin(d.year(), d.month(), d.daysInMonth());
    if (aujourdhui.VersDate() < fin)
        fin = aujourdhui.VersDate();
    // Capping at today can put the end before the start. With debut on 25 March and today 20
    // March, the end falls back to 25 March, a one-day period rather than a reversed one.
    if (d > fin)
        fin = d;
    du = DateHeure::Depuis(d);
    au = DateHeure::Depuis(fin);
}

// Builds the widgets at fixed coordinates on the page, then connects them. Cells are not stored in
// the tables: they ask LireJournal and LireHistorique, so a change in FPrep, FCoches or FHisto
// shows only after the row count is set and the table refreshed.
TxVueTransfertCompta::TxVueTransfertCompta(QWidget* parent) : TxVue(parent)
{
    SetTitre(Traduire("Transfert comptable"));
    // A transfer whose answer was lost: the screen frozen until the server
    // tells whether it went; a second press never makes a second one.
    FAttente = new TxAttenteEnregistrement(this);
    FAttente->Objet = TxObjet::Le(Traduire("transfert comptable"));
    FAttente->CleVue = CleVue;
    // Both outcomes end in Rafraichir, because refreshes asked during the wait were dropped, not
    // queued. Without it the history and the last-transfer line would stay as they were before the
    // attempt.
    FAttente->OnPasAbouti = [this] {
        FAttente->Dire(TxRechercheEnregistrement::TexteRetour(false));
        Rafraichir();
    };
    FAttente->OnAbouti = [this](qint64 id) {
        FAttente->Dire(TxRechercheEnregistrement::TexteRetour(true, FAttente->NommerAbouti(id)) + u' '
                       + Traduire("Ses fichiers se reprennent par « Retélécharger… »."));
        Rafraichir();
    };
    QWidget* page = nullptr;
    // The page is 980 by 820 and scrolls when the window is smaller; every coordinate below is
    // relative to it, so a widget placed lower than 820 needs a taller page.
    FPage = PageDefilee(this, 980, 820, Qt::ScrollBarAsNeeded, page);
    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(FPage);

    auto* intro = xPlacer(new TZov_Etiquette, page, 20, 12, 940, 40);
    intro->SetRole(TxRoleTexte::rtFaible);
    intro->SetMultiligne(true);
    intro->SetTexte(Traduire("Des journaux d'import pour le logiciel du comptable, aux colonnes du FEC sans être le FEC légal : un "
                             "pour les ventes, un par banque, un pour les achats. Ce qui part ne bouge plus ; les documents et "
                             "règlements encore provisoires sont validés par le transfert."));
    FEtiDernier = xPlacer(new TZov_Etiquette, page, 20, 56, 940, 24);
    FEtiDernier->setObjectName(QStringLiteral("Dernier"));
    FEtiDernier->SetRole(TxRoleTexte::rtTitre);
    FDtDu = xPlacer(new TZov_Date, page, 20, 88, 170, 55);
    FDtDu->setObjectName(QStringLiteral("Du"));
    FDtDu->SetTitre(Traduire("Du"));
    FDtAu = xPlacer(new TZov_Date, page, 210, 88, 170, 55);
    FDtAu->SetDebut(FDtDu);
    FDtAu->setObjectName(QStringLiteral("Au"));
    FDtAu->SetTitre(Traduire("Au"));
    FBtPreparer = AjouterBouton(page, Traduire("Préparer"), 400, 106, 160, TxGenreBouton::gbSecondaire);
    FBtPreparer->setObjectName(QStringLiteral("Preparer"));
    FCbReprise = xPlacer(new TZov_Case, page, 580, 110, 380, 26);
    FCbReprise->setObjectName(QStringLiteral("Reprise"));
    FCbReprise->SetLibelle(Traduire("Reprendre aussi ce qui est déjà parti (retransfert)"));
    FTabJ = xPlacer(new TZov_Tableau, page, 20, 156, 760, 190);
    FTabJ->setObjectName(QStringLiteral("Journaux"));
    FTabJ->SetLignesLibres(false);
    FTabJ->SetMessageVide(Traduire("Les journaux de la période s'affichent ici après « Préparer »."));
    FTabJ->DefinirColonnes({ColonneTableau(QStringLiteral("COCHE"), QString(), 36, ceCase), Fige("JOURNAL", "Journal", 90),
                            Fige("LIBELLE", "Libellé", 220), Fige("NB", "Écritures", 100, true),
                            Fige("DEBIT", "Débit", 150, true), Fige("CREDIT", "Crédit", 150, true)});
    FTabJ->OnLireCellule = [this](QObject*, int r, int c) { return LireJournal(r, c); };
    // Only the tick column can be edited; the figures come from the preparation and have no write
    // path.
    FTabJ->OnCelluleFigee = [](QObject*, int, int c) { return c != 0; };
    // Returning false refuses the edit. The bounds are checked against FCoches, the list written
    // to, and not against the table's row count.
    FTabJ->OnEcrireCellule = [this](QObject*, int r, int c, const QString& v, QString&) {
        if (c != 0 || r < 0 || r >= FCoches.size())
            return false;
        // Empty text and "0" untick, anything else ticks. LireJournal gives back "1" or empty
        // text, so a value read from the cell and written again keeps its meaning.
        FCoches[r] = !v.isEmpty() && v != QLatin1String("0");
        FTabJ->Rafraichir();
        return true;
    };
    FEtiEtat = xPlacer(new TZov_Etiquette, page, 20, 354, 940, 96);
    FEtiEtat->setObjectName(QStringLiteral("Etat"));
    FEtiEtat->SetMultiligne(true);
    FBtVoir = AjouterBouton(page, Traduire("Voir les écritures…"), 20, 458, 220, TxGenreBouton::gbSecondaire);
    FBtVoir->setObjectName(QStringLiteral("Voir"));
    FBtTransferer = AjouterBouton(page, Traduire("Transférer…"), 250, 458, 220, TxGenreBouton::gbPrimaire);
    FBtTransferer->setObjectName(QStringLiteral("Transferer"));
    auto* titre = xPlacer(new TZov_Etiquette, page, 20, 514, 760, 24);
    titre->SetRole(TxRoleTexte::rtTitre);
    titre->SetTexte(Traduire("Les transferts"));
    FTabH = xPlacer(new TZov_Tableau, page, 20, 544, 940, 220);
    FTabH->setObjectName(QStringLiteral("Historique"));
    FTabH->SetLignesLibres(false);
    FTabH->SetLectureSeule(true);
    FTabH->SetMessageVide(Traduire("Aucun transfert pour l'instant."));
    FTabH->DefinirColonnes({Fige("LE", "Le", 150), Fige("PERIODE", "Période", 200), Fige("JOURNAUX", "Journaux", 200),
                            Fige("NB", "Écritures", 90, true), Fige("TOTAL", "Total débit", 130, true), Fige("QUI", "Par", 150)});
    FTabH->OnLireCellule = [this](QObject*, int r, int c) { return LireHistorique(r, c); };
    FBtRetelecharger = AjouterBouton(page, Traduire("Retélécharger…"), 20, 772, 240, TxGenreBouton::gbSecondaire);
    FBtRetelecharger->setObjectName(QStringLiteral("Retelecharger"));

    // The retransfer box counts as part of the period: it is an argument of the computation, so
    // changing it outdates the result just as a date does.
    FDtDu->OnChange = [this](QObject*) { PeriodeChangee(); };
    FDtAu->OnChange = [this](QObject*) { PeriodeChangee(); };
    FCbReprise->OnChange = [this](QObject*) { PeriodeChangee(); };
    FBtPreparer->OnClick = [this](QObject*) {
        if (!xDatesLisibles(this))
            return;
        TxSablier s;
        PreparerPeriode();
    };
    FBtVoir->OnClick = [this](QObject*) { VoirEcritures(); };
    FBtTransferer->OnClick = [this](QObject*) { ClicTransferer(); };
    FBtRetelecharger->OnClick = [this](QObject*) { ClicRetelecharger(); };
    // Comes last because it writes to the tables, labels and buttons created above. It also gives
    // the screen its starting state, with both action buttons disabled.
    EffacerPreparation();
}

// The period is proposed only while the end date is empty, so coming back to the screen keeps the
// dates the user chose. The refresh runs at each activation and drops any preparation.
void TxVueTransfertCompta::Activer()
{
    TxVue::Activer();
    if (FDtAu->Valeur().EstVide()) {
        DateHeure du, au;
        xPeriodeProposee(TxTransfertsCompta::DebutPropose(), AujourdhuiTransfert(), du, au);
        // Setting the dates from code may fire OnChange like a user's edit; the flag makes
        // PeriodeChangee ignore it. It must be lowered again afterwards, or later edits would no
        // longer disable the transfer.
        FRemplissage = true;
        FDtDu->SetValeur(du);
        FDtAu->SetValeur(au);
        FRemplissage = false;
    }
    Rafraichir();
}

// Closing is refused only when the answer to FAttente is to keep waiting; any other answer lets
// the screen close.
bool TxVueTransfertCompta::PeutFermer() { return FAttente->DemanderSortie() != TxSortieAttente::saAttendre; }

void TxVueTransfertCompta::Rafraichir()
{
    // A transfer waiting for the server: what it reads would only say the
    // server is away; its outcome reads it all again.
    if (FEnQuestion || FAttente->Active()) {
        // A refresh blocked by an open question is remembered and run by TxFinQuestion. One
        // blocked by a pending transfer is not, since OnAbouti and OnPasAbouti refresh on their
        // own.
        FRafraichirApres = !FAttente->Active() && FEnQuestion;
        return;
    }
    AfficherDernier();
    FHisto = TxTransfertsCompta::Historique();
    FTabH->SetNbLignes(int(FHisto.size()));
    FTabH->Rafraichir();
    // The data may have changed since the entries were computed, so they are discarded and the
    // user has to prepare again before sending.
    EffacerPreparation();
}

// Called back by the table for each cell. A row outside the preparation gives empty text, which
// covers a repaint arriving when the journals have just been cleared. The tick has its own bound
// because it lives in FCoches, a separate list matched to Journaux by index.
QString TxVueTransfertCompta::LireJournal(int r, int c) const
{
    if (r < 0 || r >= FPrep.Journaux.size())
        return {};
    const TxJournalTransfert& j = FPrep.Journaux[r];
    switch (c) {
    case 0: return r < FCoches.size() && FCoches[r] ? QStringLiteral("1") : QString();
    case 1: return j.Code;
    case 2: return j.Libelle;
    case 3: return QString::number(j.NbEcritures);
    case 4: return Montant(j.TotalDebit);
    case 5: return Montant(j.TotalCredit);
    default: return {};
    }
}

// Reads from FHisto, the list loaded by the last Rafraichir, without asking the server. Row
// numbers match its indexes, and ClicRetelecharger relies on that to find the chosen transfer.
QString TxVueTransfertCompta::LireHistorique(int r, int c) const
{
    if (r < 0 || r >= FHisto.size())
        return {};
    const TxTransfertFait& t = FHisto[r];
    switch (c) {
    case 0: return Instant(t.CreeLe);
    case 1: {
        QString p = Format(Traduire("du %s au %s"), {Jour(t.Du), Jour(t.Au)});
        if (t.Reprise)
            p += u' ' + Traduire("(retransfert)");
        return p;
    }
    case 2: return t.Journaux;
    case 3: return QString::number(t.NbEcritures);
    case 4: return Montant(t.TotalDebit);
    case 5: return t.Utilisateur;
    default: return {};
    }
}

// Lighter than EffacerPreparation: the computed journals stay on screen and can still be viewed,
// but they no longer count as prepared and cannot be sent. Preparing again replaces them.
void TxVueTransfertCompta::PeriodeChangee()
{
    if (FRemplissage)
        return;
    FPrepare = false;
    FBtTransferer->setEnabled(false);
}

// Returns to the state before any preparation. The empty-table message is set again because
// PreparerPeriode may have left the one saying the period has nothing to transfer.
void TxVueTransfertCompta::EffacerPreparation()
{
    FPrepare = false;
    FPrep = TxPreparationTransfert();
    FCoches.clear();
    FTabJ->SetMessageVide(Traduire("Les journaux de la période s'affichent ici après « Préparer »."));
    FTabJ->SetNbLignes(0);
    FTabJ->Rafraichir();
    FEtiEtat->SetRole(TxRoleTexte::rtFaible);
    FEtiEtat->SetTexte(Traduire("Choisissez la période, puis « Préparer » : les écritures se calculent, journal par journal, "
                                "avant le transfert."));
    FBtTransferer->setEnabled(false);
    FBtVoir->setEnabled(false);
}

// An Id of 0 stands for no transfer at all. A row whose Poste is REPRISE, in any letter case, and
// which has no entries gets a sentence of its own; a REPRISE row that has entries is shown as an
// ordinary transfer.
void TxVueTransfertCompta::AfficherDernier()
{
    const TxTransfertFait t = TxTransfertsCompta::DernierTransfert();
    if (t.Id == 0)
        FEtiDernier->SetTexte(Traduire("Aucun transfert pour l'instant."));
    else if (t.Poste.compare(QLatin1String("REPRISE"), Qt::CaseInsensitive) == 0 && t.NbEcritures == 0)
        FEtiDernier->SetTexte(Format(Traduire("Repris de l'ancien logiciel : ce qui est daté jusqu'au %s y était déjà passé en "
                                              "comptabilité."),
                                     {Jour(t.Au)}));
    else
        FEtiDernier->SetTexte(Format(TraduirePluriel(QStringLiteral("Dernier transfert le %s : du %s au %s, %d écriture."),
                                                     QStringLiteral("Dernier transfert le %s : du %s au %s, %d écritures."),
                                                     t.NbEcritures),
                                     {Instant(t.CreeLe), Jour(t.Du), Jour(t.Au), t.NbEcritures}));
}

// Computes the period and shows the result without throwing standard exceptions: a failure becomes
// the single line of FPrep.Erreurs, and FPrepare stays false. Callers must therefore test FPrepare
// afterwards. The old result is dropped first, so an empty date leaves nothing behind.
void TxVueTransfertCompta::PreparerPeriode()
{
    FPrepare = false;
    FPrep = TxPreparationTransfert();
    const DateHeure du = FDtDu->Valeur(), au = FDtAu->Valeur();
    if (!du.EstVide() && !au.EstVide()) {
        try {
            FPrep = TxTransfertsCompta::Preparer(du, au, FCbReprise->Coche());
            FPrepare = true;
        } catch (const std::exception& e) {
            // Starts again from an empty preparation so that only the error and its dates remain,
            // with no journal or entry to tick or send.
            FPrep = TxPreparationTransfert();
            FPrep.Du = du;
            FPrep.Au = au;
            FPrep.Erreurs = {TexteException(e)};
        }
    }
    // One tick per journal, all set at first. Each new preparation rebuilds the list, so boxes the
    // user had cleared are ticked again.
    FCoches = QVector<bool>(FPrep.Journaux.size(), true);
    // Only a prepared period may say it has nothing.
    FTabJ->SetMessageVide(FPrepare ? Traduire("Rien à transférer sur cette période.")
                                   : Traduire("Les journaux de la période s'affichent ici après « Préparer »."));
    FTabJ->SetNbLignes(int(FPrep.Journaux.size()));
    FTabJ->Rafraichir();
    AfficherEtat();
}

// Chooses between three messages: entries without errors, nothing to send, or errors. Errors win
// even when entries were computed. The buttons are set at the end from the same FPrep, so text and
// buttons agree.
void TxVueTransfertCompta::AfficherEtat()
{
    if (FPrep.Erreurs.isEmpty() && !FPrep.Ecritures.isEmpty()) {
        const int n = int(FPrep.Ecritures.size());
        QString texte = Format(TraduirePluriel(QStringLiteral("%d écriture, équilibrée."), QStringLiteral("%d écritures, chacune équilibrée."), n),
                               {n});
        if (FPrep.NbAValider > 0)
            texte += u' ' + Format(TraduirePluriel(QStringLiteral("%d document ou règlement encore provisoire sera validé par le transfert."),
                                                   QStringLiteral("%d documents et règlements encore provisoires seront validés par le "
                                                                  "transfert."),
                                                   FPrep.NbAValider),
                                   {FPrep.NbAValider});
        TxRoleTexte role = TxRoleTexte::rtFaible;
        // Only a retransfer that really contains entries already sent gets the warning and the
        // stronger text role. Ticking the box on a period where nothing has left yet changes
        // neither.
        if (FPrep.Reprise && FPrep.NbDejaParties > 0) {
            role = TxRoleTexte::rtCorps;
            texte += u'\n'
                     + Format(TraduirePluriel(QStringLiteral("Retransfert : %d écriture est déjà chez le comptable. Elle ressort dans le "
                                                             "nouveau fichier ; son import la doublera s'il ne retire pas d'abord celle du "
                                                             "premier transfert."),
                                              QStringLiteral("Retransfert : %d écritures sont déjà chez le comptable. Elles ressortent dans "
                                                             "le nouveau fichier ; son import les doublera s'il ne retire pas d'abord "
                                                             "celles du premier transfert."),
                                              FPrep.NbDejaParties),
                              {FPrep.NbDejaParties});
        }
        FEtiEtat->SetRole(role);
        FEtiEtat->SetTexte(texte);
    } else if (FPrep.Erreurs.isEmpty()) {
        FEtiEtat->SetRole(TxRoleTexte::rtFaible);
        FEtiEtat->SetTexte(Traduire("Rien à transférer sur cette période : tout est déjà parti, ou rien n'est daté dedans."));
    } else {
        const int n = int(FPrep.Erreurs.size());
        QStringList lignes{Format(TraduirePluriel(QStringLiteral("Le transfert ne part pas (%d point à corriger) :"),
                                                  QStringLiteral("Le transfert ne part pas (%d points à corriger) :"), n),
                                  {n})};
        // The label has room for few lines, so at most four errors are listed. With 6 errors, it
        // shows the heading with 6, four lines, then a last line counting n - 4 = 2 others; with
        // exactly 4 that last line is absent.
        for (int i = 0; i < std::min<int>(4, int(FPrep.Erreurs.size())); ++i)
            lignes << QStringLiteral("- ") + FPrep.Erreurs[i];
        if (FPrep.Erreurs.size() > 4)
            lignes << Format(TraduirePluriel(QStringLiteral("… et %d autre : « Voir les écritures… » les liste toutes."),
                                             QStringLiteral("… et %d autres : « Voir les écritures… » les liste toutes."), n - 4),
                             {n - 4});
        FEtiEtat->SetRole(TxRoleTexte::rtCorps);
        FEtiEtat->SetTexte(lignes.join(u'\n'));
    }
    // Transferring needs a current preparation that PeutPartir accepts. Viewing asks less: errors
    // alone are enough, since the dialog is where the full list can be read.
    FBtTransferer->setEnabled(FPrepare && FPrep.PeutPartir());
    FBtVoir->setEnabled(FPrepare && (!FPrep.Ecritures.isEmpty() || !FPrep.Erreurs.isEmpty()));
}

// ----- The entries dialog --------------------------------------------------------------------

QString TxDialogueEcritures::LireCellule(int r, int c) const
{
    if (r < 0 || r >= FLignes.size())
        return {};
    const TxLigneEcritureVue& l = FLignes[r];
    // A zero amount shows as blank here, unlike in the journal totals, so the side of the entry
    // that carries the amount stands out.
    auto montant = [](Monnaie m) { return m.EstNul() ? QString() : Montant(m); };
    switch (c) {
    case 0: return l.Journal;
    case 1: return l.Numero;
    case 2: return Jour(l.DateEcriture);
    case 3: return l.Compte;
    case 4: return l.CompteAux;
    case 5: return l.CompteLib;
    case 6: return l.Libelle;
    case 7: return montant(l.Debit);
    case 8: return montant(l.Credit);
    default: return {};
    }
}

// Flattens entries into one row per line, repeating the journal, number and date of the entry on
// each. The rows are copied into d, so the table no longer depends on p once the window is built.
// The caller owns the returned window.
TxFenetreDialogue* CreerDialogueEcritures(const TxPreparationTransfert& p)
{
    TxFenetreDialogue* f =
        CreerFenetreDialogue(Format(Traduire("Les écritures du %s au %s"), {Jour(p.Du), Jour(p.Au)}), 1240, 760);
    auto* d = new TxDialogueEcritures(f);
    d->setObjectName(QStringLiteral("Detail"));
    for (const TxEcriture& e : p.Ecritures)
        for (const TxLigneEcriture& l : e.Lignes) {
            TxLigneEcritureVue x;
            x.Journal = e.Journal;
            x.Numero = e.Numero;
            x.DateEcriture = e.DateEcriture;
            // A line without its own label takes the label of its entry, so the column is blank
            // only when both are.
            x.Libelle = l.Libelle.isEmpty() ? e.Libelle : l.Libelle;
            x.Compte = l.Compte;
            x.CompteAux = l.CompteAux;
            // When an auxiliary account is present its title replaces the general account's,
            // because the single title column should name the more precise of the two.
            x.CompteLib = l.CompteAux.isEmpty() ? l.CompteLib : l.CompteAuxLib;
            x.Debit = l.Debit();
            x.Credit = l.Credit();
            d->FLignes << x;
        }
    d->FErreurs = p.Erreurs;
    QWidget* c = f;
    int haut = 12;
    if (!d->FErreurs.isEmpty()) {
        QStringList lignes{Traduire("Ce qui arrête le transfert :")};
        for (const QString& e : d->FErreurs)
            lignes << QStringLiteral("- ") + e;
        auto* eti = xPlacer(new TZov_Etiquette, c, 20, 12, 1200, 120);
        eti->setObjectName(QStringLiteral("Erreurs"));
        eti->SetMultiligne(true);
        eti->SetTexte(lignes.join(u'\n'));
        haut = 140;
    }
    // The table always ends at 688, above the close button at 704. Without errors it starts at 12
    // and is 676 high; with the error label it starts at 140 and is 548 high.
    auto* tab = xPlacer(new TZov_Tableau, c, 20, haut, 1200, 688 - haut);
    tab->setObjectName(QStringLiteral("Ecritures"));
    tab->SetLignesLibres(false);
    tab->SetLectureSeule(true);
    tab->DefinirColonnes({Fige("JOURNAL", "Journal", 70), Fige("NUMERO", "Numéro", 130), Fige("DATE", "Date", 90),
                          Fige("COMPTE", "Compte", 120), Fige("AUX", "Auxiliaire", 110), Fige("COMPTE_LIB", "Intitulé", 190),
                          Fige("LIBELLE", "Libellé", 270), Fige("DEBIT", "Débit", 100, true),
                          Fige("CREDIT", "Crédit", 100, true)});
    // The lambda keeps a plain pointer to d, which must live as long as the table; d is created
    // with the window f for that reason.
    tab->OnLireCellule = [d](QObject*, int r, int col) { return d->LireCellule(r, col); };
    tab->SetNbLignes(int(d->FLignes.size()));
    TZov_Bouton* fermer = AjouterBouton(c, Traduire("Fermer"), 1110, 704, 110, TxGenreBouton::gbPrimaire);
    fermer->SetModalResult(mrOk);
    return f;
}

void TxVueTransfertCompta::VoirEcritures()
{
    // The pointer deletes the window once the modal display returns, however the user closed it.
    std::unique_ptr<TxFenetreDialogue> f(CreerDialogueEcritures(FPrep));
    MontrerModal(f.get());
}

// ----- Transferring --------------------------------------------------------------------------

void TxVueTransfertCompta::ClicTransferer()
{
    // The checks run in order and stop at the first refusal: the right, then a transfer still
    // pending, then an edit open in the journal table, then the dates. The table's edit must be
    // committed before FCoches is read below.
    if (!ExigerDroit(CleVue, dCreer) || !FAttente->AvantEnregistrement() || !FTabJ->ValiderSaisie() || !xDatesLisibles(this))
        return;
    // PreparerPeriode reports its own failure on the screen, so FPrepare is tested again right
    // after instead of catching anything here.
    if (!FPrepare) {
        TxSablier s;
        PreparerPeriode();
    }
    if (!FPrepare || !FPrep.PeutPartir())
        return;
    // The folder and confirmation dialogs let the screen refresh (the folder
    // written into the options comes back as a data change), which drops
    // its preparation: what the user prepared and ticked is kept here.
    const TxPreparationTransfert prep = FPrep;
    // Journals are matched to ticks by index and sent by code. With journals A, B and C and B
    // unticked, codes holds A and C, and the question later shows "A, C".
    QStringList codes;
    for (int i = 0; i < prep.Journaux.size(); ++i)
        if (i < FCoches.size() && FCoches[i])
            codes << prep.Journaux[i].Code;
    if (codes.isEmpty()) {
        Informer(TraduirePhrase("Cochez au moins un journal."));
        return;
    }
    // The refresh asked meanwhile runs once the question is answered.
    FEnQuestion = true;
    FRafraichirApres = false;
    // Lowers FEnQuestion on every way out of the questions, including a cancelled folder, a
    // refused confirmation or an exception. A forgotten flag would block each later refresh of the
    // screen.
    struct TxFinQuestion {
        TxVueTransfertCompta* V = nullptr;
        ~TxFinQuestion()
        {
            if (!V)
                return;
            V->FEnQuestion = false;
            // The request is cleared before the refresh runs, so one request gives one refresh.
            // FEnQuestion is already false at this point; otherwise Rafraichir would postpone
            // itself again.
            if (std::exchange(V->FRafraichirApres, false))
                V->Rafraichir();
        }
    };
    std::optional<TxFinQuestion> finQuestion;
    // Built in place and given its view afterwards, so no temporary with V set is destroyed early,
    // which would end the question at once.
    finQuestion.emplace();
    finQuestion->V = this;
    const TxOptionsComptables o = TxComptabilite::Lire();
    const bool ecr = o.Ecr();
    QString dossier = o.DossierDuFormat();
    // The user is asked only when the options have no folder for this format or the folder no
    // longer exists. Cancelling the choice abandons the transfer before anything is sent.
    if (dossier.isEmpty() || !QFileInfo(dossier).isDir()) {
        if (!ChoisirDossierTransfert(dossier, ecr))
            return;
        try {
            TxComptabilite::EcrireDossier(dossier, ecr);
        } catch (const std::exception&) {
            // The folder serves this transfer all the same.
        }
    }
    const QString journaux = codes.join(QStringLiteral(", "));
    QString question;
    // Uses the kept copy, not FPrep, so the question names the dates and counts that will really
    // be sent even if the screen was refreshed meanwhile.
    if (prep.Reprise && prep.NbDejaParties > 0) {
        question = Format(TraduirePluriel(QStringLiteral("Retransférer %s, du %s au %s ? %d écriture est déjà chez le comptable : son "
                                                         "import la doublera s'il ne retire pas d'abord celle du premier transfert, dont il "
                                                         "garde les fichiers tels qu'ils sont arrivés. Ce qui part pour la première fois "
                                                         "ne bougera plus ; un transfert ne s'annule pas."),
                                          QStringLiteral("Retransférer %s, du %s au %s ? %d écritures sont déjà chez le comptable : son "
                                                         "import les doublera s'il ne retire pas d'abord celles du premier transfert, dont il "
                                                         "garde les fichiers tels qu'ils sont arrivés. Ce qui part pour la première fois "
                                                         "ne bougera plus ; un transfert ne s'annule pas."),
                                          prep.NbDejaParties),
                          {journaux, Jour(prep.Du), Jour(prep.Au), prep.NbDejaParties});
    } else {
        question = Format(Traduire("Transférer %s, du %s au %s ? Ce qui part ne bouge plus et ne repart pas ; un transfert ne "
                                   "s'annule pas."),
                          {journaux, Jour(prep.Du), Jour(prep.Au)});
    }
    question += QStringLiteral("\n\n") + Format(Traduire("Les fichiers iront dans %s."), {QDir::toNativeSeparators(dossier)});
    // A transfer never comes back: Enter answers « Non ».
    if (!Confirmer(TxPhrase::DuProgramme(question), {}, TxGenreBouton::gbDanger))
        return;
    // Ends the question before sending and runs any postponed refresh now, which may empty FPrep;
    // prep and codes are unaffected. If it stayed open, the Rafraichir calls below would only be
    // noted until the method returns.
    finQuestion.reset();
    qint64 id = 0;
    try {
        // The key comes from FAttente and is passed on with the transfer. The id is captured by
        // reference because the file reading below needs it.
        FAttente->Enregistrer([&](const QString& cle) { id = TxTransfertsCompta::Transferer(prep, codes, cle); });
    } catch (const EValidationIncertaine& e) {
        // The outcome is unknown, so nothing is announced as failed, no file is written and the
        // period is not computed again. FAttente takes over and its two callbacks finish the work.
        FAttente->MontrerIncertain(e);
        return;
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("Le transfert"), TxObjet::Les(Traduire("écritures"))));
        // After a plain failure the period is computed again, so the user sees what is now ready
        // to send or what stops it. All journals come back ticked.
        PreparerPeriode();
        return;
    }
    int n = 0;
    QStringList archives;
    try {
        // The files are read back by transfer id, the same way as for a later download, rather
        // than built from prep. Reading and writing share one handler because in both cases the
        // transfer is already made.
        const QVector<TxFichierTransfert> fichiers = TxTransfertsCompta::Fichiers(id);
        for (const TxFichierTransfert& f : fichiers)
            if (f.IdArchive > 0)
                archives << f.NomFichier;
        n = EcrireFichiersTransfert(fichiers, dossier);
    } catch (const std::exception& e) {
        MontrerException(e, {},
                         Format(Traduire("Le transfert est fait et gardé, « Retélécharger… » en rend les fichiers. %s"),
                                {EchecDe(Traduire("L'écriture"),
                                         TxObjet::Les(Format(Traduire("fichiers dans %s"), {QDir::toNativeSeparators(dossier)})))}));
        // The transfer exists although its files were not written, so the history is reread: its
        // row is what the user selects to fetch the files again.
        Rafraichir();
        return;
    }
    Rafraichir();
    const QString d = QDir::toNativeSeparators(dossier);
    // The archive of a closed year leaves the dossier here, its closure's
    // fingerprint in its header: the accountant's copy is what a rewrite of
    // the dossier cannot reach.
    QString avis;
    // The notice is put in front of the final question only when at least one file has an
    // IdArchive above 0; singular or plural follows the number of such files, not n.
    if (!archives.isEmpty())
        avis = Format(TraduirePluriel(QStringLiteral("L'archive %s des règlements clients part avec eux, l'empreinte de sa clôture "
                                                     "en tête : que votre comptable la garde telle quelle, elle fera voir tout "
                                                     "changement de ses règlements (Paramètres ▸ Clôtures et intégrité)."),
                                      QStringLiteral("Les archives %s des règlements clients partent avec eux, l'empreinte de leur "
                                                     "clôture en tête : que votre comptable les garde telles quelles, elles feront "
                                                     "voir tout changement de leurs règlements (Paramètres ▸ Clôtures et intégrité)."),
                                      int(archives.size())),
                      {archives.join(QStringLiteral(", "))})
               + QStringLiteral("\n\n");
    if (Confirmer(TxPhrase::DuProgramme(avis + (ecr ? Format(TraduirePluriel(QStringLiteral("%d fichier écrit dans %s : la comptabilité l'intégrera à sa "
                                                              "prochaine ouverture. Ouvrir le dossier ?"),
                                               QStringLiteral("%d fichiers écrits dans %s : la comptabilité les intégrera à sa "
                                                              "prochaine ouverture. Ouvrir le dossier ?"),
                                               n),
                               {n, d})
                      : Format(TraduirePluriel(QStringLiteral("%d fichier écrit dans %s. Ouvrir le dossier ?"),
                                               QStringLiteral("%d fichiers écrits dans %s. Ouvrir le dossier ?"), n),
                               {n, d}))), {}, TxGenreBouton::gbPrimaire))
        OuvrirDossier(dossier);
}

// Writes the files of a past transfer again without creating a transfer, so neither the history
// nor the preparation is refreshed afterwards.
void TxVueTransfertCompta::ClicRetelecharger()
{
    const int l = FTabH->LigneCourante();
    if (l < 0 || l >= FHisto.size()) {
        Informer(TraduirePhrase("Choisissez d'abord un transfert dans la liste."));
        return;
    }
    // Copied because FEnQuestion is not raised here: a refresh during one of the dialogs below may
    // replace FHisto, and a reference would then dangle.
    const TxTransfertFait t = FHisto[l];
    QVector<TxFichierTransfert> fichiers;
    try {
        fichiers = TxTransfertsCompta::Fichiers(t.Id);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La lecture"), TxObjet::Les(Traduire("fichiers du transfert"))));
        return;
    }
    if (fichiers.isEmpty()) {
        Informer(Format(Traduire("Ce transfert n'a pas de fichier : %s."), {t.Journaux}));
        return;
    }
    bool ecr = false;
    // The format is judged from the file names of this transfer, not from today's options, which
    // may have changed since. One ECR file is enough to bring the warning and the ECR folder
    // choice.
    for (const TxFichierTransfert& f : fichiers)
        ecr = ecr || EstFichierEcr(f.NomFichier);
    if (ecr
        && !Confirmer(TraduirePhrase("Ces journaux ECR, écrits dans le dossier de la comptabilité, y seraient intégrés une seconde "
                               "fois : ses écritures seraient en double. Ne les y écrivez que s'ils n'y sont jamais arrivés. "
                               "Continuer ?"),
                      {}, TxGenreBouton::gbDanger))
        return;
    QString dossier;
    if (!ChoisirDossierTransfert(dossier, ecr))
        return;
    int n = 0;
    try {
        n = EcrireFichiersTransfert(fichiers, dossier);
    } catch (const std::exception& e) {
        MontrerException(e, {},
                         EchecDe(Traduire("L'écriture"),
                                 TxObjet::Les(Format(Traduire("fichiers dans %s"), {QDir::toNativeSeparators(dossier)}))));
        return;
    }
    if (Confirmer(Format(TraduirePluriel(QStringLiteral("%d fichier écrit dans %s, tel qu'il est parti. Ouvrir le dossier ?"),
                                         QStringLiteral("%d fichiers écrits dans %s, tels qu'ils sont partis. Ouvrir le dossier ?"),
                                         n),
                         {n, QDir::toNativeSeparators(dossier)}), {}, TxGenreBouton::gbPrimaire))
        OuvrirDossier(dossier);
}

// Asks for a folder and returns false on cancel, leaving dossier untouched. The folder from the
// options comes first if it exists, then the last one chosen. Each format remembers its own folder
// under a separate key, so choosing one for ECR does not move the other.
bool ChoisirDossierTransfert(QString& dossier, bool ecr)
{
    const QString section = QStringLiteral("TransfertComptable");
    const QString cle = ecr ? QStringLiteral("DossierEcr") : QStringLiteral("Dossier");
    QString depart;
    try {
        const TxOptionsComptables o = TxComptabilite::Lire();
        depart = ecr ? o.DossierEcr : o.DossierFec;
    } catch (const std::exception&) {
        // Options that cannot be read only cost the suggestion: an empty start leads to the
        // remembered or default folder below.
        depart.clear();
    }
    // A folder of the options that is gone is not made again: the question
    // starts from the user's last folder, or the default one, made when missing.
    if (depart.isEmpty() || !QFileInfo(depart).isDir()) {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // The default path under the user's documents applies when no folder has been remembered.
        // Either one is created if missing, so the dialog opens on a folder that exists.
        depart = TxConnexion::LireReglage(section, cle,
                                          QDir(documents).filePath(QStringLiteral("Zov Rorade/Transferts")));
        if (!depart.isEmpty())
            QDir().mkpath(depart);
    }
    QString choisi;
    if (!DemanderDossier(nullptr,
                         ecr ? Traduire("Le dossier de la comptabilité, où elle lit ses journaux d'import ECR")
                             : Traduire("Le dossier des journaux d'import pour le comptable"),
                         depart, choisi))
        return false;
    // Both the result and the remembered setting change only after a real choice. The setting is
    // saved here for both callers; writing to the accounting options is left to ClicTransferer.
    dossier = choisi;
    TxConnexion::EcrireReglage(section, cle, choisi);
    return true;
}

bool OuvrirDossier(const QString& dossier) { return OuvrirAvecLeBureau(dossier); }

} // namespace zov
