/*
 * Lists the SEPA batches of direct debits and of supplier transfers, makes new ones from the
 * instalments still due, saves their bank files and records the payments a bank rejects or sends
 * back. Both kinds share one path, steered by a virements flag: the list's action checks a right,
 * a dialog is built around a state object holding the ticks, and a loop shows it until the batch
 * or the cancellation is recorded or the user gives up. Success then notifies the other lists and,
 * for a new batch, offers its file. The builders give widgets object names, and the later steps
 * find them again by those names, so a rename must be made on both sides.
 */
#include "screens/24-banking/LotsBancaires.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FichiersPartages.h"
#include "data/payments/Banques.h"
#include "data/reference/ListesChoix.h"
#include "screens/24-banking/data/TransfertCompta.h"
#include "ui/forms/AttenteEnregistrement.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/Registre.h"
#include "ui/forms/Fiche.h"
#include "ui/forms/Tableau.h"
#include "ui/lists/Grille.h"
#include "data/lists/Source.h"

#include <QDir>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>

namespace zov {

namespace {

QString Montant(Monnaie m) { return FormaterDecimales(m, 2); }
// An empty date gives an empty cell, so VersDate is not asked to convert a date that is not there.
QString Jour(DateHeure d) { return d.EstVide() ? QString() : d.VersDate().toString(QStringLiteral("dd/MM/yyyy")); }

// A null titre gives a column with no heading, as the tick column has. Titles are read as UTF-8
// because they carry accents, then translated; the keys are plain Latin-1.
TxColonneTableau Colonne(const char* cle, const char* titre, int largeur, TxTypeCellule type, bool droite = false)
{
    TxColonneTableau c = ColonneTableau(QString::fromLatin1(cle), titre ? Traduire(QString::fromUtf8(titre)) : QString(),
                                        largeur, type);
    c.Decimales = 2;
    c.Droite = droite;
    return c;
}

// Reads a tick as the table sends it: "1" is ticked, "" and "0" are not, and any other text counts
// as ticked. The LireCellule methods answer in the same terms, "1" or nothing.
bool Coche(const QString& v) { return !v.isEmpty() && v != QLatin1String("0"); }

// Tells listeners that the data under these keys changed, one call per key in the order given. The
// hook may be unset, and then nothing happens.
void Annoncer(std::initializer_list<const char*> cles)
{
    if (SurDonneesChangees)
        for (const char* c : cles)
            SurDonneesChangees(QString::fromLatin1(c));
}

// Places the cancel button at xAnnuler, 110 wide, and the confirming one 120 further right, which
// leaves a gap of 10. The modal results are what the dialog loops test: mrOk goes on to record,
// and other results do not.
TxFenetreDialogue* Boutons(TxFenetreDialogue* f, int xAnnuler, int y, const QString& annuler, const QString& ok, int largeurOk,
                           TxGenreBouton genreOk)
{
    TZov_Bouton* a = AjouterBouton(f, annuler, xAnnuler, y, 110, TxGenreBouton::gbSecondaire);
    a->setObjectName(QStringLiteral("Annuler"));
    a->SetModalResult(mrCancel);
    TZov_Bouton* b = AjouterBouton(f, ok, xAnnuler + 120, y, largeurOk, genreOk);
    b->setObjectName(QStringLiteral("Valider"));
    b->SetModalResult(mrOk);
    // The batch, the reject: what the dialog records. Cancelling a transfer
    // is no save.
    if (genreOk != TxGenreBouton::gbDanger)
        ToucheEnregistrer(b);
    return f;
}

TZov_ListeDeroulante* ListeBanques(QWidget* c, const QString& titre, bool parIcs)
{
    auto* l = xPlacer(new TZov_ListeDeroulante, c, 210, 12, 360, 55);
    l->setObjectName(QStringLiteral("Banque"));
    l->SetTitre(titre);
    l->SetAvecCode(false);
    l->SetAvecVide(false);
    l->SetTexteVide(TxReferences::TexteListeVide(QStringLiteral("banques")));
    // The first bank is the fallback choice. With parIcs the search stops at the first bank whose
    // ICS is not blank, so with banks A (no ICS) and B (ICS) B is selected; if none has one, A
    // stays. An empty list selects nothing, and FaireLot then refuses to go on.
    const QVector<TxCodeLibelle> banques = TxBanques::Choix();
    l->Definir(banques);
    QString choix = banques.isEmpty() ? QString() : banques.first().Code;
    if (parIcs)
        for (const TxCodeLibelle& b : banques)
            if (!Rogner(TxBanques::Lire(b.Code.toInt()).Ics).isEmpty()) {
                choix = b.Code;
                break;
            }
    if (!choix.isEmpty())
        l->SetValeur(choix);
    return l;
}

// The batch dialog shown again until a batch is made or the dialog is
// dismissed (0). creer makes it at the dialog's date and bank of the rows
// ticked, or says there are none (nullopt).
qint64 FaireLot(TxFenetreDialogue* f, TZov_Tableau* tableau, bool virements,
                const std::function<std::optional<qint64>(DateHeure date, int banque, const QString& cle)>& creer)
{
    // A batch whose answer was lost: the dialog frozen until the server
    // tells whether it landed; a second press never makes a second batch.
    auto* attente = new TxAttenteEnregistrement(f);
    attente->Objet = virements ? TxObjet::Le(Traduire("lot de virements")) : TxObjet::Le(Traduire("lot de prélèvements"));
    attente->CleVue = virements ? QStringLiteral("FINANCIER.VIREMENTS") : QStringLiteral("FINANCIER.PRELEVEMENTS");
    attente->FermerAuRetour(f);
    // Filled by OnAbouti when a batch in doubt turns out to have been recorded, and returned once
    // Choix reports through fini that the wait is over.
    qint64 retrouve = 0;
    attente->OnPasAbouti = [attente] { attente->Dire(TxRechercheEnregistrement::TexteRetour(false)); };
    attente->OnAbouti = [attente, &retrouve](qint64 id) {
        retrouve = id;
        attente->Dire(TxRechercheEnregistrement::TexteRetour(true, attente->NommerAbouti(id)));
    };
    // One turn per showing of the dialog. A finished wait returns the batch found, a negative
    // choice shows the dialog again, a choice other than mrOk gives up with 0, and mrOk tries to
    // make the batch. A failed attempt falls through to the next turn, with the same dialog and
    // its ticks.
    for (;;) {
        bool fini = false;
        const int choix = attente->Choix(f, [](int c) { return c == mrOk; }, fini);
        if (fini)
            return retrouve;
        if (choix < 0)
            continue;
        if (choix != mrOk)
            return 0;
        // The table's pending entry must be accepted before creer reads the ticks and amounts; a
        // refused one returns the user to the dialog with nothing created.
        if (!tableau->ValiderSaisie())
            continue;
        const TZov_ListeDeroulante* banque = f->findChild<TZov_ListeDeroulante*>(QStringLiteral("Banque"));
        // With no bank to choose, the list's own empty text serves as the warning and no creation
        // is attempted.
        if (banque->SansElement()) {
            Alerter(TxPhrase::DuProgramme(banque->TexteVide()));
            continue;
        }
        try {
            // Stays nullopt when no row is ticked, which is different from a failure: creer
            // returns without throwing, and the message below is shown. The cle handed over by
            // Enregistrer goes through to the creation call unchanged.
            std::optional<qint64> id;
            attente->Enregistrer([&](const QString& cle) {
                id = creer(f->findChild<TZov_Date*>(QStringLiteral("Date"))->Valeur(), banque->Valeur().toInt(), cle);
            });
            if (id)
                return *id;
            Alerter(TraduirePhrase("Rien n'est coché."));
        } catch (const EValidationIncertaine& e) {
            // Handled ahead of the general Exception, so an unknown outcome goes to the waiting
            // state instead of being announced as a failed creation.
            attente->MontrerIncertain(e);
        } catch (const Exception& e) {
            // A plain failure is shown and the loop goes round, so the user can correct the date,
            // bank or ticks and press again.
            MontrerException(e, {}, EchecDe(Traduire("La création"), TxObjet::Le(Traduire("lot"))));
        }
    }
}

// The batch's stored text as it went, through a temporary file, never half
// written, proposed as "prefixe-numero-yyyyMMdd.xml"; a batch without one says so.
void EnregistrerFichier(const QString& texte, const QString& titre, const QString& prefixe, const QString& numero, DateHeure date,
                        const std::function<QString(const QString&)>& avis)
{
    if (texte.isEmpty()) {
        Alerter(TraduirePhrase("Ce lot n'a pas de fichier."));
        return;
    }
    // With prefix "Virements", number "12" and 31 January 2025 the name is
    // "Virements-12-20250131.xml". The year comes first so that names sort by date. The three
    // values go in through a single arg call, so a percent sign in the number is not taken for a
    // placeholder.
    const QString nom = QStringLiteral("%1-%2-%3.xml").arg(prefixe, numero, date.VersDate().toString(QStringLiteral("yyyyMMdd")));
    QString chemin;
    int filtre = 0;
    // Backing out of the file dialog ends here with no message: nothing was written, and the batch
    // itself is unaffected.
    if (!DemanderFichierExport(nullptr, titre, Traduire("Fichier SEPA (*.xml)") + QStringLiteral("|*.xml"), nom, chemin, filtre))
        return;
    QString raison;
    // On failure raison carries the cause and is shown to the user, and the success notice below
    // is not reached.
    if (!EcrireFichierPartage(chemin, texte.toUtf8(), raison)) {
        AfficherErreur(Format(Traduire("Le fichier n'a pas pu être écrit : %s"), {raison}));
        return;
    }
    // avis builds the notice only after a successful write, from the path as the platform spells
    // it.
    Informer(TxPhrase::DuProgramme(avis(QDir::toNativeSeparators(chemin))));
}

} // namespace

// ----- Lists ---------------------------------------------------------------------------------

TxVueLotsSepa::TxVueLotsSepa(QWidget* parent, bool virements) : TxVueFichier(parent), FVirements(virements) {}

// Serves as both the column key and the sort key, so it must match the date column selected by the
// Sql of each kind.
QString TxVueLotsSepa::ColonneDate() const
{
    return FVirements ? QStringLiteral("DATE_EXECUTION") : QStringLiteral("DATE_PRELEVEMENT");
}

// Empties the source's columns before adding the three that both lists share. A DefinirColonnes
// must therefore call it before adding its own, or those would be wiped.
void TxVueLotsSepa::AjouterColonnesLot(const QString& titreNumero, const QString& titreDate, int largeurBanque)
{
    Source()->ViderColonnes();
    AjouterColonne(QStringLiteral("NUMERO"), titreNumero, tcTexte, 110, true, true);
    AjouterColonne(ColonneDate(), titreDate, tcDate, 100, true, true);
    AjouterColonne(QStringLiteral("BANQUE"), Traduire("Banque"), tcTexte, largeurBanque);
}

// The last button's key depends on the kind, RETOUR or REJET, and ExecuterAction compares with the
// same choice. Changing one side alone would leave the button without its action.
void TxVueLotsSepa::AjouterBoutonsLot(const QString& libelleRetour, int glypheRetour)
{
    AjouterSeparateur();
    AjouterBouton(QStringLiteral("FICHIER"), Traduire("Enregistrer le fichier…"), GlypheEnregistrer, TxGenreBouton::gbSecondaire);
    AjouterBouton(FVirements ? QStringLiteral("RETOUR") : QStringLiteral("REJET"), libelleRetour, glypheRetour,
                  TxGenreBouton::gbSecondaire);
    AjouterSeparateur();
}

// The sort is set after the base layout, so it is the one that stands: latest date first, then
// highest ID_LOT. Of batches 41 and 42 on the same day, 42 comes first. Both Sql queries must keep
// returning ID_LOT, though it is not a displayed column.
void TxVueLotsSepa::DispositionStandard()
{
    TxVueFichier::DispositionStandard();
    Source()->DefinirTri({{ColonneDate(), stDecroissant}, {QStringLiteral("ID_LOT"), stDecroissant}});
}

QString TxVueLotsSepa::NomSingulier() { return Traduire("lot"); }
QString TxVueLotsSepa::NomPluriel() { return Traduire("lots"); }

// Returns true for the keys handled here even when the user cancels or has chosen no batch, so the
// base class sees just the keys left over. The list is reloaded only when something was really
// recorded.
bool TxVueLotsSepa::ExecuterAction(const QString& cle)
{
    const QString aucun =
        FVirements ? Traduire("Choisissez d'abord un lot.") : Format(Traduire("Choisissez d'abord %s."), {Traduire("le lot")});
    // Two keys lead to a new batch: the general NOUVEAU and the one of this kind, VIRER or
    // PRELEVER.
    if (cle == QLatin1String("NOUVEAU") || cle == (FVirements ? QLatin1String("VIRER") : QLatin1String("PRELEVER"))) {
        if ((FVirements ? xNouveauLotVirements() : xNouveauLotPrelevements()) > 0)
            Rafraichir();
    } else if (cle == QLatin1String("FICHIER")) {
        // The missing choice is reported here because OuvrirSansFiche returns silently when there
        // is no current batch.
        if (LotCourant() <= 0)
            Informer(TxPhrase::DuProgramme(aucun));
        else
            OuvrirSansFiche(0);
    } else if (cle == (FVirements ? QLatin1String("RETOUR") : QLatin1String("REJET"))) {
        if (LotCourant() <= 0)
            Informer(TxPhrase::DuProgramme(aucun));
        else if (FVirements ? xSaisirRetourVirement(LotCourant()) : xSaisirRejetPrelevement(LotCourant()))
            Rafraichir();
    } else {
        return TxVueFichier::ExecuterAction(cle);
    }
    return true;
}

// Opening a batch means saving its file, since it has no form to show. The argument is ignored:
// the batch is the current row's.
void TxVueLotsSepa::OuvrirSansFiche(int)
{
    if (LotCourant() <= 0)
        return;
    if (FVirements)
        xEnregistrerFichierVirements(LotCourant());
    else
        xEnregistrerFichierPrelevements(LotCourant());
}

TxVuePrelevements::TxVuePrelevements(QWidget* parent) : TxVueLotsSepa(parent, false)
{
    // Construire is called from this constructor, not from TxVueLotsSepa's, because virtual calls
    // made while the base is being constructed would not reach this class's Sql and
    // DefinirColonnes.
    SetTitre(Traduire("Prélèvements"));
    Construire();
}

// The batch rows keep no author: "Par" stays empty.
QString TxVuePrelevements::Sql()
{
    // NB_REJETS counts the payments that cancel one of the batch's payments, leaving out
    // cancellations marked as deleted. A batch of 10 debits with 2 cancelled shows 2. The inner
    // join on BANQUES means a batch appears only if its bank row exists.
    return QStringLiteral(
        "SELECT P.ID_LOT, P.NUMERO, P.DATE_PRELEVEMENT, B.LIBELLE AS BANQUE, P.SCHEMA_SEPA, P.NB, P.MONTANT,  (SELECT COUNT(*) "
        "FROM REGLEMENTS_CLIENTS R JOIN REGLEMENTS_CLIENTS X ON X.ID_ANNULE = R.ID_REGLEMENT    WHERE R.ID_PRELEVEMENT = P.ID_LOT "
        "AND X.SUPPRIME_LE IS NULL) AS NB_REJETS,  P.NOTE, P.CREE_LE, CAST('' AS VARCHAR(60)) AS UTILISATEUR FROM LOTS_PRELEVEMENT P "
        "JOIN BANQUES B ON B.ID_BANQUE = P.ID_BANQUE");
}

void TxVuePrelevements::DefinirColonnes()
{
    // Must come first, as it clears the columns already defined.
    AjouterColonnesLot(Traduire("Numéro"), Traduire("Prélevé le"), 200);
    AjouterColonne(QStringLiteral("SCHEMA_SEPA"), Traduire("Schéma"), tcTexte, 70);
    AjouterColonne(QStringLiteral("NB"), Traduire("Clients"), tcEntier, 80);
    AjouterColonne(QStringLiteral("MONTANT"), Traduire("Montant"), tcMontant, 120);
    AjouterColonne(QStringLiteral("NB_REJETS"), Traduire("Rejets"), tcEntier, 70);
    AjouterColonne(QStringLiteral("NOTE"), Traduire("Note"), tcTexte, 200);
    AjouterColonne(QStringLiteral("CREE_LE"), Traduire("Fait le"), tcDateHeure, 140, false);
    AjouterColonne(QStringLiteral("UTILISATEUR"), Traduire("Par"), tcTexte, 140, false);
}

void TxVuePrelevements::AjouterBoutonsActions() { AjouterBoutonsLot(Traduire("Rejet…"), GlypheFlecheGauche); }

// Opening a row is turned into FICHIER, so it gets the same message when no batch is chosen.
// Deletion is answered here with an explanation and true, which keeps it from reaching the base
// class.
bool TxVuePrelevements::ExecuterAction(const QString& cle)
{
    if (cle == QLatin1String("OUVRIR"))
        return TxVueLotsSepa::ExecuterAction(QStringLiteral("FICHIER"));
    if (cle != QLatin1String("SUPPRIMER"))
        return TxVueLotsSepa::ExecuterAction(cle);
    Informer(TraduirePhrase("Un lot ne se supprime pas : ses règlements sont validés. Un prélèvement rejeté s'annule par « Rejet… »."));
    return true;
}

TxVueVirements::TxVueVirements(QWidget* parent) : TxVueLotsSepa(parent, true)
{
    SetTitre(Traduire("Virements fournisseurs"));
    // Same rule as for the direct debits: the build waits for this constructor so that the
    // overrides of this class are in force.
    Construire();
}

void TxVueVirements::AjouterBoutonsActions()
{
    // Added ahead of the shared buttons, which begin with a separator, so that it stands apart at
    // the front of this group.
    AjouterBouton(QStringLiteral("NOUVEAU"), Traduire("Nouveau"), GlypheAjouter, TxGenreBouton::gbPrimaire);
    AjouterBoutonsLot(Traduire("Virement revenu…"), GlypheFermer);
}

void TxVueVirements::DefinirColonnes()
{
    AjouterColonnesLot(Traduire("Lot"), Traduire("Exécution"), 180);
    AjouterColonne(QStringLiteral("NB"), Traduire("Virements"), tcEntier, 90);
    AjouterColonne(QStringLiteral("MONTANT"), Traduire("Montant"), tcMontant, 120);
    AjouterColonne(QStringLiteral("REVENUS"), Traduire("Revenus"), tcEntier, 80);
    AjouterColonne(QStringLiteral("NOTE"), Traduire("Note"), tcTexte, 200);
    AjouterColonne(QStringLiteral("UTILISATEUR"), Traduire("Par"), tcTexte, 140);
    AjouterColonne(QStringLiteral("CREE_LE"), Traduire("Fait le"), tcDateHeure, 140);
}

QString TxVueVirements::Sql()
{
    // REVENUS counts the batch's payments for which a cancelling payment exists; EXISTS counts
    // such a payment once, however many rows refer to it. The left join keeps a batch in the list,
    // with an empty bank, when its bank row is not found.
    return QStringLiteral(
        "SELECT L.ID_LOT, L.NUMERO, L.DATE_EXECUTION, B.LIBELLE AS BANQUE, L.NB, L.MONTANT,  (SELECT COUNT(*) FROM "
        "REGLEMENTS_FOURNISSEURS R WHERE R.ID_VIREMENT = L.ID_LOT    AND EXISTS (SELECT 1 FROM REGLEMENTS_FOURNISSEURS X WHERE "
        "X.ID_ANNULE = R.ID_REGLEMENT)) AS REVENUS,  L.NOTE, L.CREE_LE, CAST('' AS VARCHAR(60)) AS UTILISATEUR  FROM "
        "LOTS_VIREMENT L  LEFT JOIN BANQUES B ON B.ID_BANQUE = L.ID_BANQUE");
}

// ----- Both batches --------------------------------------------------------------------------

QString TxDialogueLotSepa::LireCellule(int r, int c) const
{
    // An out-of-range row reads as empty. This is the guard for Cellule, whose versions index the
    // instalments directly.
    if (r < 0 || r >= NbLignes())
        return {};
    // The tick comes from Coches, shared by both kinds of batch; the other columns are left to the
    // derived class.
    if (c == 0)
        return Coches[r] ? QStringLiteral("1") : QString();
    return Cellule(r, c);
}

// Refuses to tick a row that has an anomaly and hands that anomaly back as the message; unticking
// is accepted on any row. The caller must have checked r, and must call Montrer afterwards, since
// nothing is redrawn here.
bool TxDialogueLotSepa::Cocher(int r, const QString& valeur, QString& message)
{
    const bool coche = Coche(valeur);
    if (coche && !Anomalie(r).isEmpty()) {
        message = Anomalie(r);
        return false;
    }
    Coches[r] = coche;
    return true;
}

// Redraws the whole table, not just the cell written, because one entry can change its neighbours:
// in a transfer batch a tick fills the amount and an amount sets the tick.
void TxDialogueLotSepa::Montrer()
{
    Tableau->Rafraichir();
    Resumer();
}

// Counts and adds up the ticked rows in one pass, and counts apart the rows with an anomaly. With
// 100.00 and 50.50 ticked and one faulty row, the text announces 2 instalments for 150.50, then 1
// that cannot go. The second sentence is left out when there is no faulty row.
void TxDialogueLotSepa::Resumer()
{
    int k = 0, j = 0;
    Monnaie s;
    for (int i = 0; i < NbLignes(); ++i) {
        if (Coches[i]) {
            ++k;
            s += MontantCoche(i);
        }
        if (!Anomalie(i).isEmpty())
            ++j;
    }
    // The plural is settled first on k alone, and the finished phrase then fills the first %s of
    // TexteResume; the total fills the second. Each dialog's text must keep these two places in
    // that order.
    const QString cochees =
        Format(TraduirePluriel(QStringLiteral("%d échéance cochée"), QStringLiteral("%d échéances cochées"), k), {k});
    QString t = Format(TexteResume, {cochees, Montant(s)});
    if (j > 0)
        t += u' '
            + Format(TraduirePluriel(QStringLiteral("%d ne peut pas partir : la dernière colonne dit pourquoi."),
                                     QStringLiteral("%d ne peuvent pas partir : la dernière colonne dit pourquoi."), j),
                     {j});
    Resume->SetTexte(t);
}

namespace {

// The top of both batch dialogs, its state `etat` over the instalments:
// the batch's date and the bank.
template <class Etat, class Ligne>
TxFenetreDialogue* OuvrirDialogueLot(const QString& titre, int largeur, const QVector<Ligne>& echeances, const QString& resume,
                                     Etat*& etat, const QString& titreDate, DateHeure date, const QString& titreBanque,
                                     bool parIcs)
{
    TxFenetreDialogue* f = CreerFenetreDialogue(titre, largeur, 660);
    // The state object is built on the dialog, and TxDialogueLot::Creer later goes through
    // parent() to find the scheme list, so it must stay attached to this window.
    etat = new Etat(f);
    etat->Echeances = echeances;
    etat->TexteResume = resume;
    auto* jour = xPlacer(new TZov_Date, f, 20, 12, 170, 55);
    jour->setObjectName(QStringLiteral("Date"));
    jour->SetTitre(titreDate);
    // The date must be set before PoserTableLot runs, which reads it back from this widget to
    // decide the first ticks.
    jour->SetValeur(date);
    ListeBanques(f, titreBanque, parIcs);
    return f;
}

// The rest of both: the instalments over the dialog's width, the summary and
// the buttons; the rows that can go and are due by the batch's date ticked.
template <class Ligne>
void PoserTableLot(TxFenetreDialogue* f, int largeurDialogue, TxDialogueLotSepa* d, const QVector<Ligne>& lignes,
                   const QVector<TxColonneTableau>& colonnes)
{
    // Read once, for the first ticks. Nothing here ticks rows again when the user later changes
    // the date.
    const DateHeure date = f->findChild<TZov_Date*>(QStringLiteral("Date"))->Valeur();
    const int largeur = largeurDialogue - 40;
    d->Tableau = xPlacer(new TZov_Tableau, f, 20, 80, largeur, 470);
    d->Tableau->setObjectName(QStringLiteral("Echeances"));
    d->Tableau->SetLignesLibres(false);
    d->Tableau->DefinirColonnes(colonnes);
    // The table is wired to the state object: what it shows is asked of LireCellule, and what is
    // typed is submitted to EcrireCellule, which may refuse it with a message.
    d->Tableau->OnLireCellule = [d](QObject*, int r, int c) { return d->LireCellule(r, c); };
    d->Tableau->OnEcrireCellule = [d](QObject*, int r, int c, const QString& v, QString& m) { return d->EcrireCellule(r, c, v, m); };
    // Whether a cell is frozen depends on its column alone. A row with an anomaly is not frozen;
    // the entry is refused when written, so the user gets the reason.
    d->Tableau->OnCelluleFigee = [d](QObject*, int, int c) { return !d->Saisissable(c); };
    d->Tableau->SetNbLignes(int(lignes.size()));
    d->Resume = xPlacer(new TZov_Etiquette, f, 20, 560, largeur, 36);
    d->Resume->setObjectName(QStringLiteral("Resume"));
    d->Resume->SetMultiligne(true);
    // Keeps the buttons flush with the table's right edge. For a dialog 1000 wide, largeur is 960,
    // so cancel starts at 580 and the other runs from 700 to 980, which is 20 + 960.
    Boutons(f, largeur - 380, 604, Traduire("Annuler"), Traduire("Faire le lot et le fichier"), 280, TxGenreBouton::gbSecondaire);
    // Coches runs parallel to the instalments, one entry per row. For a batch dated 15 March,
    // sound rows due on 10 and 15 March start ticked; one due on 20 March starts unticked but can
    // be ticked by hand.
    d->Coches.resize(lignes.size());
    for (int i = 0; i < lignes.size(); ++i)
        d->Coches[i] = lignes[i].Anomalie.isEmpty() && lignes[i].DateEcheance <= date;
}

// A new batch of direct debits or of transfers: the right, the instalments
// it can take, the dialog until the batch is made; then the lists told and
// its file offered.
qint64 NouveauLot(bool virements)
{
    // The right to create is checked before anything is loaded, and a refusal returns 0, like a
    // dialog dismissed.
    if (!ExigerDroit(virements ? QStringLiteral("FINANCIER.VIREMENTS") : QStringLiteral("FINANCIER.PRELEVEMENTS"), dCreer))
        return 0;
    // An upper bound far in the future, so that instalments not yet due are listed too.
    // PoserTableLot then leaves those falling after the batch date unticked.
    const DateHeure toutes = DateHeure::Depuis(9999, 12, 31);
    std::unique_ptr<TxFenetreDialogue> f;
    // Points at the state inside the dialog that f owns, so it is valid only as long as f is. It
    // is typed as the common base, which lets the rest of the function ignore the kind.
    TxDialogueLotSepa* d = nullptr;
    if (virements) {
        TxDialogueLotVirements* v = nullptr;
        // No dialog is built for an empty list; f stays null, and that is what triggers the
        // explanation below.
        if (const QVector<TxEcheanceAVirer> e = TxVirements::EcheancesAVirer(toutes); !e.isEmpty())
            f.reset(CreerDialogueLotVirements(e, v));
        d = v;
    } else {
        TxDialogueLot* p = nullptr;
        if (const QVector<TxEcheanceAPrelever> e = TxPrelevements::EcheancesAPrelever(toutes); !e.isEmpty())
            f.reset(CreerDialogueLotPrelevements(e, p));
        d = p;
    }
    if (!f) {
        Informer(TxPhrase::DuProgramme(virements ? Traduire("Aucune échéance à virer : une échéance se vire quand le mode de règlement de sa facture "
                                      "fournisseur a pour moyen le virement (Administration ▸ Modes de règlement) et qu'elle "
                                      "n'est pas soldée.")
                           : Traduire("Aucune échéance à prélever : une échéance se prélève quand le mode de règlement de sa "
                                      "facture a pour moyen le prélèvement (Administration ▸ Modes de règlement) et qu'elle "
                                      "n'est pas soldée.")));
        return 0;
    }
    // Creer is chosen by the type of the state object, so the shared loop reaches the direct-debit
    // or the transfer service without knowing which.
    const qint64 id =
        FaireLot(f.get(), d->Tableau, virements,
                 [d](DateHeure date, int banque, const QString& cle) { return d->Creer(date, banque, cle); });
    // The dialog goes before the other lists are told and the file dialog opens. From here on d
    // must not be used.
    f.reset();
    if (id <= 0)
        return id;
    if (virements) {
        // Transfers notify the supplier due list as well as the payments, under the keys that a
        // returned transfer also uses.
        Annoncer({"FINANCIER.REGLEMENTS_FOURNISSEURS", "FINANCIER.ECHEANCIER_FOURNISSEURS"});
        // The batch is already recorded at this point, so cancelling the save does not undo it;
        // the file can be saved later from the list.
        xEnregistrerFichierVirements(id);
    } else {
        Annoncer({"FINANCIER.REGLEMENTS_CLIENTS"});
        xEnregistrerFichierPrelevements(id);
    }
    return id;
}

// The batch's file saved, proposed under the kind's name.
void EnregistrerFichierLot(qint64 idLot, bool virements)
{
    if (idLot <= 0)
        return;
    QString numero, texte;
    DateHeure date;
    if (virements) {
        const TxLotVirement lot = TxVirements::LireLot(idLot);
        numero = lot.Numero;
        date = lot.DateExecution;
        // The file is asked for only when the batch was found. Otherwise the text stays empty, and
        // EnregistrerFichier says that there is no file.
        texte = lot.Existant ? TxVirements::Fichier(idLot) : QString();
    } else {
        const TxLotPrelevement lot = TxPrelevements::LireLot(idLot);
        numero = lot.Numero;
        date = lot.DatePrelevement;
        texte = lot.Existant ? TxPrelevements::Fichier(idLot) : QString();
    }
    EnregistrerFichier(
        texte, virements ? Traduire("Enregistrer le fichier de virements") : Traduire("Enregistrer le fichier de prélèvements"),
        virements ? QStringLiteral("Virements") : QStringLiteral("Prelevements"), numero, date, [&](const QString& chemin) {
            // Both sentences take the same five values in the same order: number, line break,
            // path, blank line, date. A new wording must keep that order, or the path and the date
            // would land in the wrong places.
            return Format(virements ? Traduire("Le fichier du lot %s est enregistré :%s%s%sDéposez-le sur l'espace de votre "
                                               "banque avant le %s, la date d'exécution demandée.")
                                    : Traduire("Le fichier du lot %s est enregistré :%s%s%sDéposez-le sur l'espace de votre "
                                               "banque avant sa date limite (souvent deux jours ouvrés avant le %s)."),
                          {numero, QStringLiteral("\n"), chemin, QStringLiteral("\n\n"), Jour(date)});
        });
}

} // namespace

// ----- Direct-debit batch --------------------------------------------------------------------

QString TxDialogueLot::Cellule(int r, int c) const
{
    // Relies on LireCellule for the row check. The case numbers are positions in the column list
    // given to PoserTableLot by CreerDialogueLotPrelevements, so moving a column there means
    // renumbering here.
    const TxEcheanceAPrelever& e = Echeances[r];
    switch (c) {
    case 1: return Jour(e.DateEcheance);
    case 2: return e.NumeroPiece;
    case 3: return e.CodeTiers;
    case 4: return e.NomTiers;
    case 5: return Montant(e.Reste);
    case 6: return e.Rum;
    // The last column says why a row cannot go, and the summary line sends the user to it; a row
    // without an anomaly reads as ready.
    case 7: return e.Anomalie.isEmpty() ? Traduire("Prête") : e.Anomalie;
    default: return {};
    }
}

// Only the tick can be written. The tests run left to right, so Cocher is reached with a valid row
// and column 0, and a refusal by it is the one case that sets message.
bool TxDialogueLot::EcrireCellule(int r, int c, const QString& valeur, QString& message)
{
    if (r < 0 || r >= Echeances.size() || c != 0 || !Cocher(r, valeur, message))
        return false;
    Montrer();
    return true;
}

// Collects the ids of the ticked rows in table order. nullopt means that none was ticked and that
// the service was not called; the date, bank and key come from the shared loop.
std::optional<qint64> TxDialogueLot::Creer(DateHeure date, int banque, const QString& cle) const
{
    QVector<qint64> ids;
    for (int i = 0; i < Echeances.size(); ++i)
        if (Coches[i])
            ids << Echeances[i].IdEcheance;
    if (ids.isEmpty())
        return std::nullopt;
    // The scheme exists only for direct debits, so it is looked up in the dialog here and not
    // passed through the signature common to both kinds.
    const auto* schema = parent()->findChild<TZov_ListeDeroulante*>(QStringLiteral("Schema"));
    return TxPrelevements::Creer(date, banque, schema->Valeur(), ids, QString(), cle);
}

TxFenetreDialogue* CreerDialogueLotPrelevements(const QVector<TxEcheanceAPrelever>& echeances, TxDialogueLot*& etat)
{
    // Creates the state object as well as the window, so etat is usable only after this call. The
    // final true prefers a bank that has an ICS.
    TxFenetreDialogue* f = OuvrirDialogueLot(
        Traduire("Nouveau lot de prélèvements"), 1000, echeances,
        Traduire("%s, %s € : un règlement par client, validé, daté du prélèvement, et le fichier à "
                 "déposer à la banque."),
        etat, Traduire("Date du prélèvement"), TxPrelevements::DateProposee(), Traduire("Banque qui prélève (son ICS)"), true);
    auto* schema = xPlacer(new TZov_ListeDeroulante, f, 590, 12, 390, 55);
    schema->setObjectName(QStringLiteral("Schema"));
    schema->SetTitre(Traduire("Schéma"));
    schema->SetAvecCode(false);
    schema->SetAvecVide(false);
    schema->Ajouter(QStringLiteral("CORE"), Traduire("CORE : particuliers et entreprises"));
    schema->Ajouter(QStringLiteral("B2B"), Traduire("B2B : entre entreprises, mandat enregistré à leur banque"));
    // A scheme is selected from the start, and the list has no blank entry, so Creer has one to
    // pass on.
    schema->SetValeur(QStringLiteral("CORE"));
    // The order is the one Cellule counts by, from 0 for the tick to 7 for the state. The titles
    // are translated inside Colonne.
    PoserTableLot(f, 1000, etat, echeances,
                  {Colonne("COCHE", nullptr, 36, ceCase), Colonne("ECHEANCE", "Échéance", 90, ceFige),
                   Colonne("PIECE", "Document", 110, ceFige), Colonne("CLIENT", "Client", 90, ceFige),
                   Colonne("NOM", "Nom", 200, ceFige), Colonne("MONTANT", "Montant", 100, ceFige, true),
                   Colonne("RUM", "Mandat (RUM)", 120, ceFige), Colonne("ETAT", "Prête ?", 250, ceFige)});
    // Needs the label and the ticks, both set up by PoserTableLot, so it cannot be moved above it.
    etat->Resumer();
    DemanderAvantAbandon(f);
    return f;
}

qint64 xNouveauLotPrelevements() { return NouveauLot(false); }

void xEnregistrerFichierPrelevements(qint64 idLot) { EnregistrerFichierLot(idLot, false); }

// ----- Credit-transfer batch -----------------------------------------------------------------

QString TxDialogueLotVirements::Cellule(int r, int c) const
{
    // As in the other batch, the cases follow the column order of the dialog builder, here with
    // the supplier's reference at 3 and the amount to pay at 7.
    const TxEcheanceAVirer& e = Echeances[r];
    switch (c) {
    case 1: return Jour(e.DateEcheance);
    case 2: return e.NumeroPiece;
    case 3: return e.ReferenceFournisseur;
    case 4: return e.CodeTiers;
    case 5: return e.NomTiers;
    case 6: return Montant(e.Reste);
    // The amount shows only while the row is ticked, though Montants keeps it: untick a row set to
    // 200.00 and the cell empties, tick it again and 200.00 returns.
    case 7: return Coches[r] ? Montant(Montants[r]) : QString();
    case 8: return e.Anomalie.isEmpty() ? Traduire("Prête") : e.Anomalie;
    default: return {};
    }
}

// Takes two kinds of entry and keeps them in step: a tick supplies an amount, and an amount sets
// or clears the tick. A refused entry returns false before Coches or Montants is changed, so the
// row stays as it was.
bool TxDialogueLotVirements::EcrireCellule(int r, int c, const QString& valeur, QString& message)
{
    if (r < 0 || r >= Echeances.size() || !Saisissable(c))
        return false;
    const TxEcheanceAVirer& e = Echeances[r];
    if (c == 0) {
        if (!Cocher(r, valeur, message))
            return false;
        // The full remainder is proposed only when no amount is held, so a partial amount typed
        // earlier survives unticking and ticking again.
        if (Coches[r] && Montants[r].EstNul())
            Montants[r] = e.Reste;
    } else {
        // Cocher makes this check for ticks; typing an amount also ticks the row, so the check is
        // needed here too.
        if (!e.Anomalie.isEmpty()) {
            message = e.Anomalie;
            return false;
        }
        QString t = Rogner(valeur);
        t.replace(u',', u'.');
        t.remove(u' ');
        t.remove(QChar(0x00A0));
        t.remove(QChar(0x202F));
        double x = 0;
        // An empty cell is not an error: x stays 0, which further down clears the amount and the
        // tick.
        if (!t.isEmpty()) {
            bool ok = false;
            x = t.toDouble(&ok);
            if (!ok || !std::isfinite(x)) {
                message = Traduire("Un montant est attendu.");
                return false;
            }
        }
        Monnaie m;
        try {
            // The limits below are tested on this converted amount, the one that will be stored,
            // not on the raw double. A conversion that throws is reported as an entry that is not
            // an amount.
            m = MontantAuCentime(x);
        } catch (const std::exception&) {
            message = Traduire("Un montant est attendu.");
            return false;
        }
        if (m < Monnaie()) {
            message = Traduire("Un virement est un montant positif.");
            return false;
        }
        // Paying part of an instalment is allowed, and so is paying exactly what remains. With
        // 500.00 left, 500.00 passes and 500.01 is refused.
        if (m > e.Reste) {
            message = Format(Traduire("Il ne reste que %s à payer sur cette échéance."), {Montant(e.Reste)});
            return false;
        }
        Montants[r] = m;
        // Zero unticks the row and a positive amount ticks it. Since the zero is also stored,
        // ticking the row again later brings back the full remainder.
        Coches[r] = m > Monnaie();
    }
    Montrer();
    return true;
}

// Pairs each ticked instalment with its own amount, as a transfer may pay just part of it. Rows at
// zero are left out even if ticked, and when nothing is left the result is nullopt, with no call
// to the service.
std::optional<qint64> TxDialogueLotVirements::Creer(DateHeure date, int banque, const QString& cle) const
{
    QVector<TxChoixVirement> choix;
    for (int i = 0; i < Echeances.size(); ++i)
        if (Coches[i] && Montants[i] > Monnaie())
            choix << TxChoixVirement::De(Echeances[i].IdEcheance, Montants[i]);
    if (choix.isEmpty())
        return std::nullopt;
    return TxVirements::Creer(date, banque, choix, QString(), cle);
}

TxFenetreDialogue* CreerDialogueLotVirements(const QVector<TxEcheanceAVirer>& echeances, TxDialogueLotVirements*& etat)
{
    // The final false takes the first bank as it comes: the ICS matters only for collecting direct
    // debits.
    TxFenetreDialogue* f = OuvrirDialogueLot(
        Traduire("Nouveau lot de virements"), 1100, echeances,
        Traduire("%s, %s € : un virement par fournisseur, remis en banque, daté de l'exécution, et le "
                 "fichier à déposer à la banque."),
        etat, Traduire("Date d'exécution"), TxVirements::DateProposee(), Traduire("Banque qui paie"), false);
    // Column 7 is the number column, the one that takes a typed amount; Cellule and EcrireCellule
    // depend on this order.
    PoserTableLot(f, 1100, etat, echeances,
                  {Colonne("COCHE", nullptr, 36, ceCase), Colonne("ECHEANCE", "Échéance", 90, ceFige),
                   Colonne("PIECE", "Document", 110, ceFige), Colonne("REF", "Réf. fournisseur", 120, ceFige),
                   Colonne("FOURNISSEUR", "Fournisseur", 90, ceFige), Colonne("NOM", "Nom", 200, ceFige),
                   Colonne("RESTE", "Reste", 100, ceFige, true), Colonne("MONTANT", "À virer", 100, ceNombre, true),
                   Colonne("ETAT", "Prête ?", 230, ceFige)});
    // Done after PoserTableLot, which sets the first ticks. Ticked rows start at their full
    // remainder, and the others stay at zero until a tick or a typed amount fills them.
    etat->Montants.resize(echeances.size());
    for (int i = 0; i < echeances.size(); ++i)
        if (etat->Coches[i])
            etat->Montants[i] = echeances[i].Reste;
    // The summary waits until ticks and amounts are both in place, so the first total matches the
    // rows shown.
    etat->Resumer();
    DemanderAvantAbandon(f);
    return f;
}

qint64 xNouveauLotVirements() { return NouveauLot(true); }

void xEnregistrerFichierVirements(qint64 idLot) { EnregistrerFichierLot(idLot, true); }

// ----- Reject and return ---------------------------------------------------------------------

QString TxDialogueRejet::LireCellule(int r, int c) const
{
    // At most one row is ticked, because the tick is not stored per row but worked out from
    // Choisi, the index of the chosen payment, or -1 for none.
    if (r < 0 || r >= Prelevements.size())
        return {};
    const TxReglementDeLot& p = Prelevements[r];
    switch (c) {
    case 0: return r == Choisi ? QStringLiteral("1") : QString();
    case 1: return p.Reference;
    case 2: return p.Numero;
    case 3: return p.NomTiers;
    case 4: return Montant(p.Montant);
    case 5: return p.Annule ? Traduire("Déjà annulé") : QString();
    default: return {};
    }
}

// Works like a set of radio buttons. With row 2 chosen, ticking row 4 moves the choice to 4;
// unticking row 4 then leaves none, while unticking another row changes nothing. A payment already
// cancelled cannot be chosen, which prevents cancelling it twice from here.
bool TxDialogueRejet::EcrireCellule(int r, int c, const QString& valeur, QString& message)
{
    if (r < 0 || r >= Prelevements.size() || c != 0)
        return false;
    if (Coche(valeur)) {
        if (Prelevements[r].Annule) {
            message = FVirements ? Traduire("Ce virement est déjà annulé.") : Traduire("Ce prélèvement est déjà annulé.");
            return false;
        }
        Choisi = r;
    } else if (r == Choisi) {
        Choisi = -1;
    }
    // The full table is redrawn because the row chosen before has to lose its tick too.
    Tableau->Rafraichir();
    return true;
}

namespace {

// Builds the part common to the reject and the return: the instruction, the table and its state
// object. The caller adds its own fields below and the buttons, and must size hauteur and
// hauteurGrille to leave room for them.
TxFenetreDialogue* CreerChoixReglement(const QString& titre, int hauteur, const QString& consigne, int hauteurGrille,
                                       const QVector<TxReglementDeLot>& reglements, bool virements, TxDialogueRejet*& etat)
{
    TxFenetreDialogue* f = CreerFenetreDialogue(titre, 820, hauteur);
    auto* d = new TxDialogueRejet(f, virements);
    etat = d;
    d->Prelevements = reglements;
    auto* e = xPlacer(new TZov_Etiquette, f, 20, 12, 780, 40);
    e->SetMultiligne(true);
    e->SetTexte(consigne);
    // The table starts at 60, so a height of 330 ends it at 390, just above the reject fields at
    // 400; 290 ends it at 350, above the reason at 360.
    d->Tableau = xPlacer(new TZov_Tableau, f, 20, 60, 780, hauteurGrille);
    d->Tableau->setObjectName(QStringLiteral("Reglements"));
    d->Tableau->SetLignesLibres(false);
    // Six columns in the order read by TxDialogueRejet::LireCellule. The kind changes widths and
    // headings but not positions.
    d->Tableau->DefinirColonnes({Colonne("COCHE", nullptr, 36, ceCase), Colonne("REFERENCE", "Référence", virements ? 140 : 130, ceFige),
                                 Colonne("NUMERO", "Règlement", 110, ceFige),
                                 Colonne("NOM", virements ? "Fournisseur" : "Client", 240, ceFige),
                                 Colonne("MONTANT", "Montant", 100, ceFige, true),
                                 Colonne("ETAT", virements ? nullptr : "État", virements ? 110 : 120, ceFige)});
    d->Tableau->OnLireCellule = [d](QObject*, int r, int c) { return d->LireCellule(r, c); };
    d->Tableau->OnEcrireCellule = [d](QObject*, int r, int c, const QString& v, QString& m) { return d->EcrireCellule(r, c, v, m); };
    d->Tableau->OnCelluleFigee = [](QObject*, int, int c) { return c != 0; };
    d->Tableau->SetNbLignes(int(reglements.size()));
    return f;
}

// The reject of a direct debit or the return of a transfer: the right, the
// batch's payments, the dialog shown again until the payment ticked is
// recorded, false when it is dismissed; then the lists told.
bool AnnulerReglementDeLot(qint64 idLot, bool virements)
{
    // The right asked for is to modify payments, not to create batches, since what changes is a
    // payment. The id is tested first, so with no batch the right is not checked at all.
    if (idLot <= 0
        || !ExigerDroit(virements ? QStringLiteral("FINANCIER.REGLEMENTS_FOURNISSEURS") : QStringLiteral("FINANCIER.REGLEMENTS_CLIENTS"),
                        dModifier))
        return false;
    const QVector<TxReglementDeLot> reglements =
        virements ? TxVirements::VirementsDuLot(idLot) : TxPrelevements::PrelevementsDuLot(idLot);
    if (reglements.isEmpty()) {
        Informer(TxPhrase::DuProgramme(virements ? Traduire("Ce lot n'a pas de virement.") : Traduire("Ce lot n'a pas de prélèvement.")));
        return false;
    }
    TxDialogueRejet* d = nullptr;
    // f owns the window, and d, set by the builder, points to the choice made in it. Both are used
    // up to the end of the loop and no further.
    std::unique_ptr<TxFenetreDialogue> f(virements ? CreerDialogueRetour(TxVirements::LireLot(idLot), reglements, d)
                                                   : CreerDialogueRejet(TxPrelevements::LireLot(idLot), reglements, d));
    // Leaves by dismissal, returning false, or by the break after a successful recording. A
    // missing choice, a blank reason or an error shows the same dialog again with its entries
    // kept.
    for (;;) {
        if (MontrerModal(f.get()) != mrOk)
            return false;
        if (!d->Tableau->ValiderSaisie())
            continue;
        if (d->Choisi < 0) {
            Alerter(TxPhrase::DuProgramme(virements ? Traduire("Cochez le virement revenu.") : Traduire("Cochez le prélèvement rejeté.")));
            continue;
        }
        const qint64 id = d->Prelevements[d->Choisi].IdReglement;
        // The Motif field exists only in the return dialog, and Code and Date only in the reject
        // dialog, so each is looked up solely for its own kind.
        const QString motif = virements ? f->findChild<TZov_Champ*>(QStringLiteral("Motif"))->Texte() : QString();
        // A reason made only of spaces counts as missing. The trimmed text serves for this test
        // alone; what is recorded is the text as typed.
        if (virements && Rogner(motif).isEmpty()) {
            Alerter(TraduirePhrase("Le motif du retour est obligatoire."));
            continue;
        }
        try {
            // The return dialog has no date field, so an empty DateHeure is passed; a reject
            // passes the code and date chosen.
            if (virements)
                TxVirements::Retourner(id, motif, DateHeure());
            else
                TxPrelevements::Rejeter(id, f->findChild<TZov_ListeDeroulante*>(QStringLiteral("Code"))->Valeur(),
                                        f->findChild<TZov_Date*>(QStringLiteral("Date"))->Valeur());
        } catch (const Exception& e) {
            MontrerException(e, {}, virements ? EchecDe(Traduire("Le retour"), TxObjet::Le(Traduire("virement")))
                                              : EchecDe(Traduire("Le rejet"), TxObjet::Le(Traduire("prélèvement"))));
            continue;
        }
        break;
    }
    // The window closes before the lists are told, as for a new batch, and d goes with it.
    f.reset();
    if (virements)
        Annoncer({"FINANCIER.REGLEMENTS_FOURNISSEURS", "FINANCIER.ECHEANCIER_FOURNISSEURS"});
    else
        Annoncer({"FINANCIER.REGLEMENTS_CLIENTS"});
    // Tells ExecuterAction that a payment was cancelled, so that the batch list is reloaded and
    // its count of rejects or returns follows.
    return true;
}

} // namespace

TxFenetreDialogue* CreerDialogueRejet(const TxLotPrelevement& lot, const QVector<TxReglementDeLot>& prelevements,
                                      TxDialogueRejet*& etat)
{
    // Sets etat and builds the table first; the code, date and buttons then go underneath, within
    // the height of 560.
    TxFenetreDialogue* f = CreerChoixReglement(
        Format(Traduire("Rejet d'un prélèvement du lot %s"), {lot.Numero}), 560,
        Traduire("Cochez le prélèvement que la banque a rejeté : son règlement s'annule, motif le code du rejet, et ses échéances "
                 "redeviennent dues. Les frais de rejet se facturent à part."),
        330, prelevements, false, etat);
    auto* codes = xPlacer(new TZov_ListeDeroulante, f, 20, 400, 540, 55);
    codes->setObjectName(QStringLiteral("Code"));
    codes->SetTitre(Traduire("Code du rejet"));
    codes->SetAvecVide(false);
    codes->SetAvecCode(true);
    const QVector<TxCodeRejet> rejets = TxPrelevements::CodesRejet();
    for (const TxCodeRejet& r : rejets)
        codes->Ajouter(r.Code, r.Libelle);
    // The first code is selected from the start, as the list has no blank entry. If there are no
    // codes, nothing is selected.
    if (!rejets.isEmpty())
        codes->SetValeur(rejets.first().Code);
    auto* date = xPlacer(new TZov_Date, f, 580, 400, 200, 55);
    date->setObjectName(QStringLiteral("Date"));
    date->SetTitre(Traduire("Date du rejet"));
    // Proposes today; the user can put back the day on which the bank rejected the debit.
    date->SetValeur(DateHeure::Depuis(JourCourant()));
    Boutons(f, 440, 504, Traduire("Annuler"), Traduire("Enregistrer le rejet"), 240, TxGenreBouton::gbSecondaire);
    return f;
}

bool xSaisirRejetPrelevement(qint64 idLot) { return AnnulerReglementDeLot(idLot, false); }

TxFenetreDialogue* CreerDialogueRetour(const TxLotVirement& lot, const QVector<TxReglementDeLot>& virements, TxDialogueRejet*& etat)
{
    // Shorter than the reject dialog, 520 against 560, with one text field in place of the code
    // and the date.
    TxFenetreDialogue* f = CreerChoixReglement(
        Format(Traduire("Virement revenu du lot %s"), {lot.Numero}), 520,
        Traduire("Cochez le virement que la banque a rendu (compte clos, IBAN refusé) : son règlement s'annule, et ce qu'il payait "
                 "redevient dû."),
        290, virements, true, etat);
    auto* motif = xPlacer(new TZov_Champ, f, 20, 360, 780, 55);
    // AnnulerReglementDeLot reads the reason through this name and refuses to go on while it is
    // blank.
    motif->setObjectName(QStringLiteral("Motif"));
    motif->SetTitre(Traduire("Motif donné par la banque"));
    motif->SetLongueurMax(200);
    // The danger style also makes Boutons leave out the save key. The first button reads "Fermer"
    // because "Annuler" here would be confused with cancelling the transfer.
    Boutons(f, 460, 464, Traduire("Fermer"), Traduire("Annuler ce virement"), 220, TxGenreBouton::gbDanger);
    return f;
}

bool xSaisirRetourVirement(qint64 idLot) { return AnnulerReglementDeLot(idLot, true); }

} // namespace zov
