// The customer schedule on screen, the split dialog both schedules use, and
// the take-over settlement of both sides.
#include "screens/23-payments/Echeancier.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/LitteralSql.h"
#include "core/Types.h"
#include "data/payments/Reglements.h"
#include "data/payments/ReglementsFournisseurs.h"
#include "screens/23-payments/Paiements.h"
#include "screens/23-payments/Relances.h"
#include "ui/editor/OuvrirPiece.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Theme.h"
#include "ui/forms/Fiche.h"
#include "ui/forms/Tableau.h"
#include "ui/lists/Grille.h"
#include "ui/lists/ReglesCouleur.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>

namespace zov {

namespace {

// Shows the wait cursor for the length of a scope. The destructor restores it even when an
// exception leaves the scope, and Qt stacks these cursors, so each set needs its restore.
class TxSablier {
public:
    TxSablier() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TxSablier() { QApplication::restoreOverrideCursor(); }
};

QString Jour(DateHeure d) { return TexteDateReglement(d); }
QString Somme(Monnaie m) { return TexteMontantReglement(m); }

// The key is read as Latin-1 and must match plain column names; the title comes as a QString
// because it is translated and may hold other characters.
TxColonneTableau Fige(const char* cle, const QString& titre, int largeur, bool droite = false)
{
    TxColonneTableau c = ColonneTableau(QString::fromLatin1(cle), titre, largeur, ceFige);
    c.Decimales = 2;
    c.Droite = droite;
    return c;
}

std::unique_ptr<TxRegleCouleur> Regle(const char* colonne, const char* valeur, TColor texte, int cible)
{
    return RegleCouleur(QString::fromLatin1(colonne), QString::fromLatin1(valeur), texte, cible);
}

} // namespace

// ----- Take-over rules ---------------------------------------------------------------------

void CocherJusquA(QVector<TxLigneReprise>& lignes, DateHeure date)
{
    // Times are dropped on both sides so that a document dated on the limit day is included,
    // whatever its hour.
    const DateHeure limite = date.SansHeure();
    // Rewrites the tick of each line, hidden by the search or not, so ticks set by hand are lost.
    // With a limit of 31/12, a document of 31/12 is ticked and one of 01/01 after it is unticked;
    // an empty limit ticks them all.
    for (TxLigneReprise& l : lignes)
        l.Coche = limite.EstVide() || !(limite < l.DatePiece.SansHeure());
}

// Uses the same texts as the table's cells, so a date or an amount can be searched as it is
// displayed. The spaces keep the end of one value from running into the next.
QString TexteRechercheReprise(const TxLigneReprise& l)
{
    return QStringList{l.Tiers, l.Piece, Jour(l.DatePiece), Jour(l.DateEcheance), Somme(l.Reste)}.join(u' ');
}

// Returns positions in the full list, not copies, so that ticks stay in one place while the search
// changes. If the first and third of three lines match, the result is 0 and 2; a blank search
// keeps every position.
QVector<int> FiltrerReprise(const QVector<TxLigneReprise>& lignes, const QString& recherche)
{
    const QString r = Rogner(recherche);
    QVector<int> vue;
    for (int i = 0; i < lignes.size(); ++i)
        if (r.isEmpty() || ContientTexte(TexteRechercheReprise(lignes[i]), r))
            vue.push_back(i);
    return vue;
}

// Takes the full list, so ticked lines that the search hides are included.
QVector<qint64> IdsCoches(const QVector<TxLigneReprise>& lignes)
{
    QVector<qint64> ids;
    for (const TxLigneReprise& l : lignes)
        if (l.Coche)
            ids.push_back(l.IdEcheance);
    return ids;
}

QString ResumeReprise(const QVector<TxLigneReprise>& lignes, bool fournisseur)
{
    int n = 0;
    Monnaie s;
    for (const TxLigneReprise& l : lignes)
        if (l.Coche) {
            ++n;
            // Credit notes have a negative remainder and reduce the total: ticked lines of 100 and
            // -30 count as two, for 70.
            s = s + l.Reste;
        }
    // The plural depends on the count, so this part is formatted first and then inserted as a
    // whole into the sentence for the chosen side.
    const QString cochees =
        Format(TraduirePluriel(QStringLiteral("%d échéance cochée"), QStringLiteral("%d échéances cochées"), n), {n});
    return Format(fournisseur ? Traduire("%s, %s € : chacune sera réglée par un règlement de reprise. "
                                         "Décochez ce que vous devez encore vraiment aux fournisseurs.")
                              : Traduire("%s, %s € : chacune sera réglée par un règlement de reprise, "
                                         "validé. Décochez ce que les clients doivent encore vraiment."),
                  {cochees, Somme(s)});
}

QVector<TxLigneReprise> LignesReprise(bool fournisseur)
{
    // Lines are open when amount and settled part differ, which also keeps negative ones. For
    // suppliers, the document date is the supplier's own if known, and ORDER BY 4 sorts on that
    // computed column. Joining a null reference gives null, which COALESCE turns into nothing: 12
    // with reference F7 reads 12 - F7, and 12 without one stays 12.
    const QString sql =
        fournisseur
            ? QStringLiteral("SELECT E.ID_ECHEANCE, T.CODE, TRIM(P.NUMERO) || COALESCE(' - ' || TRIM(P.REFERENCE_FOURNISSEUR), ''), "
                             "COALESCE(P.DATE_DOCUMENT_FOURNISSEUR, P.DATE_PIECE), E.DATE_ECHEANCE, E.MONTANT - E.REGLE "
                             "FROM PIECES_ACHAT_ECHEANCES E JOIN PIECES_ACHAT P ON P.ID_PIECE = E.ID_PIECE "
                             "JOIN TIERS T ON T.ID_TIERS = E.ID_TIERS WHERE E.MONTANT <> E.REGLE ORDER BY 4, P.NUMERO, E.NUMERO")
            : QStringLiteral("SELECT E.ID_ECHEANCE, T.CODE, TRIM(P.NUMERO), P.DATE_PIECE, E.DATE_ECHEANCE, E.MONTANT - E.REGLE "
                             "FROM PIECES_VENTE_ECHEANCES E JOIN PIECES_VENTE P ON P.ID_PIECE = E.ID_PIECE "
                             "JOIN TIERS T ON T.ID_TIERS = E.ID_TIERS WHERE E.MONTANT <> E.REGLE "
                             "ORDER BY P.DATE_PIECE, P.NUMERO, E.NUMERO");
    QVector<TxLigneReprise> lignes;
    auto q = Connexion().Requete(sql);
    for (bool ok = q->Ouvrir(); ok; ok = q->Suivant()) {
        TxLigneReprise l;
        // Fields are read by position, so both queries must return the same six columns in the
        // same order.
        l.IdEcheance = q->Champ(0).Entier64();
        l.Tiers = Rogner(q->Champ(1).Texte());
        l.Piece = q->Champ(2).Texte();
        l.DatePiece = q->Champ(3).Date().SansHeure();
        l.DateEcheance = q->Champ(4).Date().SansHeure();
        l.Reste = q->Champ(5).Devise();
        lignes.push_back(l);
    }
    return lignes;
}

// ----- The take-over dialog ----------------------------------------------------------------

TxDialogueHistorique::TxDialogueHistorique(TxFenetreDialogue* form, bool fournisseur)
    : QObject(form), FFournisseur(fournisseur), FForm(form)
{
    // Lets eventFilter see the window's close requests before the window handles them.
    form->installEventFilter(this);
}

bool TxDialogueHistorique::eventFilter(QObject* objet, QEvent* e)
{
    // No closing while the settlement runs: its transaction is open.
    if (objet == FForm && FEnCours && e->type() == QEvent::Close) {
        // Ignoring the event tells Qt that the window stays open, and returning true keeps it from
        // the window's own handler, which could accept it.
        e->ignore();
        return true;
    }
    return QObject::eventFilter(objet, e);
}

QString TxDialogueHistorique::LireCellule(int r, int c) const
{
    if (r < 0 || r >= FVue.size())
        return {};
    // The row shown is a position in FVue, which gives the position in FLignes: with FVue holding
    // 0 and 2, row 1 shows the third line.
    const TxLigneReprise& l = FLignes[FVue[r]];
    // These numbers follow the order of the columns defined in CreerDialogueHistorique; moving a
    // column there means changing them here and in EcrireCellule.
    switch (c) {
    case 0: return l.Coche ? QStringLiteral("1") : QString();
    case 1: return l.Tiers;
    case 2: return l.Piece;
    case 3: return Jour(l.DatePiece);
    case 4: return Jour(l.DateEcheance);
    case 5: return Somme(l.Reste);
    default: return {};
    }
}

bool TxDialogueHistorique::EcrireCellule(int r, int c, const QString& v)
{
    // Only the tick column accepts a value; the others are refused even if the table asks.
    if (r < 0 || r >= FVue.size() || c != 0)
        return false;
    // An empty text or 0 unticks, anything else ticks. The change goes through FVue to the full
    // list, so it survives a new search.
    FLignes[FVue[r]].Coche = !v.isEmpty() && v != QLatin1String("0");
    FTab->Rafraichir();
    MajResume();
    return true;
}

void TxDialogueHistorique::CocherJusquA()
{
    // The method hides the free function of the same name, so the namespace must be spelled out to
    // reach the latter.
    zov::CocherJusquA(FLignes, FDate->Valeur());
    FTab->Rafraichir();
    MajResume();
}

void TxDialogueHistorique::Filtrer()
{
    FVue = FiltrerReprise(FLignes, FRecherche ? FRecherche->Texte() : QString());
    // The row count follows FVue before the redraw, since the cells are read through it. Ticks and
    // summary are untouched: a search changes what is shown, not what will be settled.
    FTab->SetNbLignes(int(FVue.size()));
    FTab->Rafraichir();
}

void TxDialogueHistorique::MajResume()
{
    // The summary covers the full list, so its count can exceed the ticked rows visible under a
    // search.
    if (FEti)
        FEti->SetTexte(ResumeReprise(FLignes, FFournisseur));
}

// Settles the ticked lines after confirmation, then closes the window with mrOk. A refusal, an
// empty selection or a failure leaves the window open with its ticks.
void TxDialogueHistorique::Solder()
{
    // FEnCours blocks a second run while the first one processes events. ValiderSaisie comes
    // before the ticks are read, so that a cell still being edited is taken into account or stops
    // the action.
    if (FEnCours || !FTab->ValiderSaisie())
        return;
    const QVector<qint64> ids = IdsCoches(FLignes);
    if (ids.isEmpty()) {
        Alerter(TraduirePhrase("Rien n'est coché."));
        return;
    }
    const int nb = int(ids.size());
    // The two sides warn of different consequences: a supplier settlement can still be deleted,
    // while a customer one is validated and has to be cancelled by another entry.
    const QString question =
        FFournisseur ? TraduirePluriel(QStringLiteral("Solder %d échéance par un règlement de reprise ? Il reste libre : une "
                                                      "erreur se corrige en le supprimant."),
                                       QStringLiteral("Solder %d échéances par des règlements de reprise ? Ils restent libres : "
                                                      "une erreur se corrige en les supprimant."),
                                       nb)
                     : TraduirePluriel(QStringLiteral("Solder %d échéance par un règlement de reprise, validé ? Il ne se "
                                                      "supprime plus : une erreur s'annulera sur ce règlement."),
                                       QStringLiteral("Solder %d échéances par des règlements de reprise, validés ? Ils ne se "
                                                      "suppriment plus : une erreur s'annulera règlement par règlement."),
                                       nb);
    if (!Confirmer(Format(question, {nb}), {}, TxGenreBouton::gbDanger))
        return;
    // The flag makes eventFilter refuse to close, and disabling the window stops its controls.
    // Both are needed because the customer run lets Qt process events between its steps.
    FEnCours = true;
    FForm->setEnabled(false);
    // Called on success and on failure alike: without it the window would stay disabled and refuse
    // to close.
    const auto finir = [this] {
        FForm->setEnabled(true);
        FEnCours = false;
    };
    try {
        TxSablier sablier;
        if (FFournisseur)
            FNb = TxReglementsFournisseurs::SolderHistorique(ids);
        else
            FNb = TxReglements::SolderHistorique(ids, [this](const QString& texte) {
                // Progress is written over the summary and repainted at once, as the running call
                // holds up normal painting. After a failure, MajResume puts the summary back.
                FEti->SetTexte(texte);
                FEti->repaint();
                // Painting only: no click reaches the disabled form meanwhile.
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            });
    } catch (const std::exception& e) {
        // The hourglass is gone and the form usable again before the box.
        finir();
        MajResume();
        MontrerException(e, {}, EchecDe(Traduire("Le solde"), TxObjet::L(Traduire("historique"))));
        return;
    }
    finir();
    // The caller takes mrOk as its signal to read FNb.
    FForm->done(mrOk);
}

TxFenetreDialogue* CreerDialogueHistorique(bool fournisseur, const QVector<TxLigneReprise>& lignes,
                                           TxDialogueHistorique*& etat)
{
    TxFenetreDialogue* f = CreerFenetreDialogue(
        fournisseur ? Traduire("Solder l'historique des fournisseurs") : Traduire("Solder l'historique"), 900, 640);
    auto* d = new TxDialogueHistorique(f, fournisseur);
    // The state object is a child of the window, so this pointer is valid until the caller, who
    // owns the window, destroys it.
    etat = d;
    d->FLignes = lignes;
    QWidget* c = f;
    TZov_Etiquette* texte = AjouterEtiquette(
        c,
        fournisseur ? Traduire("Pour un dossier repris d'un autre logiciel, où les factures fournisseurs se payaient ailleurs : ce "
                               "qui est coché sera réglé par une reprise - un règlement par fournisseur, libre, qui ne compte "
                               "pas en banque.")
                    : Traduire("Pour un dossier repris d'un autre logiciel, où les règlements se saisissaient ailleurs : ce qui "
                               "est coché sera réglé par une reprise - un règlement par client, validé, qui ne compte ni en "
                               "banque ni dans la TVA sur les encaissements."),
        20, 12, 860, TxRoleTexte::rtFaible);
    texte->SetMultiligne(true);
    d->FDate = xPlacer(new TZov_Date, c, 20, 64, 160, 55);
    d->FDate->setObjectName(QStringLiteral("Jusquau"));
    d->FDate->SetTitre(Traduire("Documents jusqu'au"));
    d->FDate->SetValeur(DateHeure::Depuis(JourCourant()));
    TZov_Bouton* jusqua = AjouterBouton(c, Traduire("Ne cocher que jusqu'à cette date"), 200, 82, 260, TxGenreBouton::gbSecondaire);
    jusqua->setObjectName(QStringLiteral("CocherJusqua"));
    // The date alone changes nothing: ticks are rewritten when this button is clicked, so choosing
    // a date does not wipe out those set by hand.
    jusqua->OnClick = [d](QObject*) { d->CocherJusquA(); };
    d->FRecherche = xPlacer(new TZov_Champ, c, 480, 64, 400, 55);
    d->FRecherche->setObjectName(QStringLiteral("Recherche"));
    d->FRecherche->Configurer(Traduire("Rechercher"),
                              fournisseur ? Traduire("Fournisseur, document, date, montant…")
                                          : Traduire("Client, document, date, montant…"),
                              GlypheLoupe, false);
    d->FRecherche->OnChange = [d](QObject*) { d->Filtrer(); };
    d->FTab = xPlacer(new TZov_Tableau, c, 20, 130, 860, 400);
    d->FTab->setObjectName(QStringLiteral("Echeances"));
    d->FTab->SetLignesLibres(false);
    TxColonneTableau coche = ColonneTableau(QStringLiteral("COCHE"), QString(), 36, ceCase);
    coche.Decimales = 2;
    // The position in this list is the column number that LireCellule and EcrireCellule receive,
    // from 0 for the tick to 5 for the remainder.
    d->FTab->DefinirColonnes({coche,
                              fournisseur ? Fige("FOURNISSEUR", Traduire("Fournisseur"), 120)
                                          : Fige("CLIENT", Traduire("Client"), 120),
                              Fige("PIECE", Traduire("Document"), fournisseur ? 220 : 160), Fige("DATE", Traduire("Date"), 100),
                              Fige("ECHEANCE", Traduire("Échéance"), 100), Fige("RESTE", Traduire("Reste"), 120, true)});
    d->FTab->OnLireCellule = [d](QObject*, int r, int col) { return d->LireCellule(r, col); };
    d->FTab->OnEcrireCellule = [d](QObject*, int r, int col, const QString& v, QString&) { return d->EcrireCellule(r, col, v); };
    d->FEti = xPlacer(new TZov_Etiquette, c, 20, 540, 860, 36);
    d->FEti->setObjectName(QStringLiteral("Resume"));
    d->FEti->SetMultiligne(true);
    TZov_Bouton* annuler = AjouterBouton(c, Traduire("Annuler"), 520, 584, 110, TxGenreBouton::gbSecondaire);
    annuler->SetModalResult(mrCancel);
    TZov_Bouton* solder = AjouterBouton(c, Traduire("Solder les cochées"), 640, 584, 240, TxGenreBouton::gbDanger);
    solder->setObjectName(QStringLiteral("Solder"));
    // This button has no modal result, unlike Annuler: Solder may refuse or fail, and closes the
    // window itself when it succeeds.
    solder->OnClick = [d](QObject*) { d->Solder(); };
    // First fill, done once the table exists, because Filtrer uses it without a test.
    d->Filtrer();
    d->MajResume();
    return f;
}

namespace {

// Common path of both sides: rights, loading, dialog, then the message. Returns true when the
// settlement went through, which tells the calling view to refresh.
bool SolderHistoriqueDe(bool fournisseur)
{
    const QString droit = fournisseur ? QStringLiteral("FINANCIER.REGLEMENTS_FOURNISSEURS") : QStringLiteral("FINANCIER.REGLEMENTS_CLIENTS");
    if (!ExigerDroit(droit, dCreer))
        return false;
    // Customer settlements are created already validated, so they need the right to validate on
    // top of the right to create.
    if (!fournisseur && !ExigerDroit(droit, dValider))
        return false;
    QVector<TxLigneReprise> lignes;
    {
        // The inner block ends the hourglass before any message or dialog appears.
        TxSablier sablier;
        lignes = LignesReprise(fournisseur);
    }
    if (lignes.isEmpty()) {
        Informer(TraduirePhrase("Aucune échéance ouverte : rien à solder."));
        return false;
    }
    TxDialogueHistorique* d = nullptr;
    std::unique_ptr<TxFenetreDialogue> f(CreerDialogueHistorique(fournisseur, lignes, d));
    if (MontrerModal(f.get()) != mrOk)
        return false;
    // Read before the window is destroyed, since d belongs to it and goes with it.
    const int nb = d->FNb;
    f.reset();
    Informer(Format(fournisseur ? TraduirePluriel(QStringLiteral("%d règlement de reprise créé."),
                                                  QStringLiteral("%d règlements de reprise créés."), nb)
                                : TraduirePluriel(QStringLiteral("%d règlement de reprise créé et validé."),
                                                  QStringLiteral("%d règlements de reprise créés et validés."), nb),
                    {nb}));
    // The callback is optional. It is given the key of the payments here; the schedule view then
    // announces the documents' key through ApresModification.
    if (SurDonneesChangees)
        SurDonneesChangees(droit);
    return true;
}

} // namespace

// Two functions without a parameter, so that each side can pass its own to CoteDe.
bool xSolderHistorique() { return SolderHistoriqueDe(false); }
bool xSolderHistoriqueFou() { return SolderHistoriqueDe(true); }

// ----- The split ---------------------------------------------------------------------------

TxFenetreDialogue* CreerDialogueFraction(const TxEcheance& e, DateHeure date)
{
    TxFenetreDialogue* f = CreerFenetreDialogue(Traduire("Fractionner l'échéance"), 520, 300);
    QWidget* c = f;
    TZov_Etiquette* texte = AjouterEtiquette(
        c,
        Format(Traduire("%s : reste %s €. La part détachée devient une nouvelle échéance, à la date choisie ; le total du "
                        "document ne change pas."),
               {e.NumeroPiece, Somme(e.Reste())}),
        20, 12, 480, TxRoleTexte::rtFaible);
    texte->SetMultiligne(true);
    auto* montant = xPlacer(new TZov_Nombre, c, 20, 84, 220, 55);
    // xSaisirFraction finds the two fields by the names Montant and Date and uses the result
    // without a null test, so a name must be changed in both places.
    montant->setObjectName(QStringLiteral("Montant"));
    montant->SetTitre(Traduire("Montant à détacher"));
    montant->SetDecimales(2);
    montant->SetValeur(0);
    auto* jour = xPlacer(new TZov_Date, c, 260, 84, 220, 55);
    jour->setObjectName(QStringLiteral("Date"));
    jour->SetTitre(Traduire("Date de la nouvelle échéance"));
    jour->SetValeur(date);
    AjouterBouton(c, Traduire("Annuler"), 230, 236, 110, TxGenreBouton::gbSecondaire)->SetModalResult(mrCancel);
    AjouterBouton(c, Traduire("Fractionner"), 350, 236, 150, TxGenreBouton::gbPrimaire)->SetModalResult(mrOk);
    return f;
}

// Returns true when the dialog was confirmed with a date. The amount is handed over as typed; the
// caller passes it on to the data unit, whose exceptions it shows.
bool xSaisirFraction(const TxEcheance& e, DateHeure date, Monnaie& montant, DateHeure& dateNouvelle)
{
    // Both results are emptied first, so that a false return does not leave old values behind.
    montant = Monnaie();
    dateNouvelle = DateHeure();
    std::unique_ptr<TxFenetreDialogue> f(CreerDialogueFraction(e, date));
    if (MontrerModal(f.get()) != mrOk)
        return false;
    // The values are copied out before the window, which owns the fields, is destroyed.
    const Monnaie m = Monnaie::DepuisDouble(f->findChild<TZov_Nombre*>(QStringLiteral("Montant"))->Valeur());
    const DateHeure d = f->findChild<TZov_Date*>(QStringLiteral("Date"))->ValeurSaisie().SansHeure();
    f.reset();
    // A missing date ends the entry with a message; the dialog is not shown again.
    if (d.EstVide()) {
        Alerter(TraduirePhrase("Une date est attendue, jj/mm/aaaa."));
        return false;
    }
    montant = m;
    dateNouvelle = d;
    return true;
}

// ----- Both schedules ----------------------------------------------------------------------

TxVueEcheancier::TxVueEcheancier(QWidget* parent, const QString& titre, const QString& regler) : TxVueConsultation(parent)
{
    // Sets up what both schedules share and leaves Construire to the derived class, which still
    // has buttons to add. The button keys are the texts that ExecuterAction compares.
    SetTitre(titre);
    AjouterBouton(QStringLiteral("REGLEMENT"), regler, GlypheAjouter, TxGenreBouton::gbPrimaire);
    AjouterBouton(QStringLiteral("PIECE"), Traduire("Ouvrir le document"), GlypheDocument, TxGenreBouton::gbSecondaire);
    AjouterBouton(QStringLiteral("REPORTER"), Traduire("Reporter…"), GlypheModifier, TxGenreBouton::gbSecondaire);
    AjouterBouton(QStringLiteral("FRACTIONNER"), Traduire("Fractionner…"), GlypheModifier, TxGenreBouton::gbSecondaire);
    AjouterBouton(QStringLiteral("LITIGE"), Traduire("Litige…"), GlypheFermer, TxGenreBouton::gbSecondaire);
    AjouterBouton(QStringLiteral("ECART"), Traduire("Solder l'écart"), GlypheCoche, TxGenreBouton::gbSecondaire);
}

void TxVueEcheancier::DispositionStandard()
{
    TxVueFichier::DispositionStandard();
    // The identifier settles the order of lines due on the same day, which would otherwise be free
    // to change from one reading to the next.
    Source()->DefinirTri({{QStringLiteral("DATE_ECHEANCE"), stCroissant}, {QStringLiteral("ID_ECHEANCE"), stCroissant}});
    // The rules test the fixed code and not the translated SITUATION text, so the colours do not
    // depend on the language.
    Disposition()->Regles().push_back(Regle("SITUATION_CODE", "RETARD", Couleurs().Danger, crCellule));
    Disposition()->Regles().push_back(Regle("SITUATION_CODE", "LITIGE", Couleurs().TexteFaible, crLigne));
}

void TxVueEcheancier::AjouterColonnesTete(const QString& champTiers, const QString& titreTiers, int largeurTiers)
{
    // Starts from an empty list, so DefinirColonnes must call this method before adding its own
    // columns, or they would be dropped.
    Source()->ViderColonnes();
    AjouterColonne(QStringLiteral("DATE_ECHEANCE"), Traduire("Échéance"), tcDate, 100, true, true);
    AjouterColonne(QStringLiteral("SITUATION"), Traduire("Situation"), tcTexte, 100);
    AjouterColonne(QStringLiteral("RETARD"), Traduire("Retard (j)"), tcEntier, 80);
    AjouterColonne(champTiers, titreTiers, tcTexte, largeurTiers);
    AjouterColonne(QStringLiteral("NOM"), Traduire("Nom"), tcTexte, 220);
    AjouterColonne(QStringLiteral("TYPE_LIB"), Traduire("Type"), tcTexte, 120);
    AjouterColonne(QStringLiteral("PIECE"), Traduire("Document"), tcTexte, 130);
}

void TxVueEcheancier::AjouterColonnesMontants()
{
    // Separate from the first group so that a schedule can put its own columns in between, as the
    // customer one does with the document date.
    AjouterColonne(QStringLiteral("MONTANT"), Traduire("Montant"), tcMontant, 110);
    AjouterColonne(QStringLiteral("REGLE"), Traduire("Réglé"), tcMontant, 110);
    AjouterColonne(QStringLiteral("RESTE"), Traduire("Reste"), tcMontant, 110);
    AjouterColonne(QStringLiteral("MODE"), Traduire("Mode"), tcTexte, 220);
}

QString TxVueEcheancier::NomSingulier() { return Traduire("échéance"); }
QString TxVueEcheancier::NomPluriel() { return Traduire("échéances"); }

void TxVueEcheancier::ApresModification()
{
    Rafraichir();
    // Other views learn of the change under the documents' key of the current side. The callback
    // may be unset.
    if (SurDonneesChangees)
        SurDonneesChangees(Cote().Documents);
}

// Runs a button's action for either schedule: Cote supplies the functions and texts of the right
// side. REGLEMENT works on the selection, HISTORIQUE on no row at all, and the keys of SurUne on
// the current row. Returning true means that the key was handled, even if the user gave up.
bool TxVueEcheancier::ExecuterAction(const QString& cle)
{
    static const QStringList SurUne{QStringLiteral("PIECE"), QStringLiteral("REPORTER"), QStringLiteral("FRACTIONNER"),
                                    QStringLiteral("LITIGE"), QStringLiteral("ECART")};
    const TxCote cote = Cote();
    if (cle == QLatin1String("REGLEMENT")) {
        if (cote.Regler(IdsChoisis(), cote.Droit))
            Rafraichir();
        return true;
    }
    if (cle == QLatin1String("HISTORIQUE")) {
        if (cote.SolderHistorique())
            ApresModification();
        return true;
    }
    // Keys not known here go to the parent class before a current row is asked for, since they may
    // not need one.
    if (!SurUne.contains(cle))
        return TxVueFichier::ExecuterAction(cle);
    const qint64 id = IdCourant();
    if (id <= 0) {
        Informer(TraduirePhrase("Choisissez d'abord une échéance."));
        return true;
    }
    TxEcheance e = cote.Lire(id);
    e.Id = id; // a vanished row still reaches the data unit, which names it
    // Shared wrapper of the changes to one line: a failure is shown with the document's number and
    // stops there, a success refreshes the list and informs the other views. It captures e by
    // reference, so it must not outlive this call.
    const auto tenter = [this, &e](const QString& operation, const std::function<void()>& action) {
        try {
            action();
        } catch (const std::exception& ex) {
            MontrerException(ex, {}, EchecDe(operation, TxObjet::L(Format(Traduire("échéance de %s"), {e.NumeroPiece}))));
            return;
        }
        ApresModification();
    };
    if (cle == QLatin1String("PIECE")) {
        // Opening a document changes nothing in the schedule, so it does not go through the
        // wrapper.
        if (e.IdPiece > 0)
            cote.OuvrirPiece(e.IdPiece);
    } else if (cle == QLatin1String("REPORTER")) {
        // The entry starts from the current due date; 10 characters hold a full jj/mm/aaaa.
        QString texte = Jour(e.DateEcheance);
        if (!SaisirTexte(Traduire("Reporter l'échéance"),
                         Format(Traduire("%s, %s € : nouvelle date d'échéance"), {e.NumeroPiece, Somme(e.Reste())}), texte, 10))
            return true;
        DateHeure d;
        // The text is interpreted before the wrapper runs, so an unreadable date ends here and
        // never reaches the data unit.
        if (!TZov_Date::Interpreter(texte, d)) {
            Alerter(TraduirePhrase("Une date est attendue, jj/mm/aaaa."));
            return true;
        }
        tenter(Traduire("Le report"), [&] { cote.Reporter(e.Id, d); });
    } else if (cle == QLatin1String("FRACTIONNER")) {
        Monnaie montant;
        DateHeure d;
        if (xSaisirFraction(e, e.DateEcheance, montant, d))
            tenter(Traduire("Le fractionnement"), [&] { cote.Fractionner(e.Id, montant, d); });
    } else if (cle == QLatin1String("LITIGE")) {
        // One button serves both ways, depending on the line's state. Lifting a dispute passes the
        // existing note back, so the reason is not replaced by an empty text.
        if (e.Litige) {
            if (Confirmer(Format(cote.LeverLitige, {e.NumeroPiece}), {}, TxGenreBouton::gbPrimaire))
                tenter(Traduire("La levée du litige"), [&] { cote.PoserLitige(e.Id, false, e.Note); });
        } else {
            // The earlier note is proposed as the reason, which lets a dispute be reopened without
            // typing it again.
            QString motif = e.Note;
            if (SaisirTexte(Traduire("Mettre en litige"), Format(cote.MotifLitige, {e.NumeroPiece}), motif, 250))
                tenter(Traduire("La mise en litige"), [&] { cote.PoserLitige(e.Id, true, Rogner(motif)); });
        }
    } else if (Confirmer(Format(Traduire("Solder les %s € qui restent sur %s en écart de règlement ?"),
                                {Somme(e.Reste()), e.NumeroPiece}),
                         {}, TxGenreBouton::gbDanger)) {
        // ECART is what remains of the five keys of SurUne after the four tested above. A key
        // added to that list needs its own branch, or it would end up offering to write off the
        // remainder.
        tenter(Traduire("Le solde en écart"), [&] { cote.SolderEnEcart(e.Id); });
    }
    return true;
}

// ----- The customer schedule ---------------------------------------------------------------

TxVueEcheancierClients::TxVueEcheancierClients(QWidget* parent)
    : TxVueEcheancier(parent, Traduire("Échéancier clients"), Traduire("Règlement…"))
{
    AjouterBouton(QStringLiteral("INDEMNITE"), Traduire("Indemnité de 40 €…"), GlypheBanque, TxGenreBouton::gbSecondaire);
    AjouterBouton(QStringLiteral("HISTORIQUE"), Traduire("Solder l'historique…"), GlypheCoche, TxGenreBouton::gbSecondaire);
    AjouterBouton(QStringLiteral("TOTAUX"), Traduire("Totaux"), GlypheStatistiques, TxGenreBouton::gbSecondaire);
    // Runs last, once the buttons are added, and from this constructor because virtual calls made
    // in the base one would not reach this class's overrides.
    Construire();
}

TxVueEcheancier::TxCote TxVueEcheancierClients::Cote() const
{
    // The two template types provide the data calls for the customer side. Both texts need their
    // %s, which ExecuterAction replaces with the document's number.
    return CoteDe<TxEcheancier, TxReglements>(OuvrirPieceVente, ReglerEcheances, xSolderHistorique,
                                              QStringLiteral("FINANCIER.REGLEMENTS_CLIENTS"), QStringLiteral("VENTES.FACTURES"),
                                              Traduire("Lever le litige sur %s ? Les relances reprendront."),
                                              Traduire("%s : le motif du litige (plus de relance tant qu'il dure)"));
}

namespace {

QString FromEcheancier(bool complet)
{
    // The address is an outer join, so a customer without a main billing address keeps its lines.
    QString s = QStringLiteral(" FROM PIECES_VENTE_ECHEANCES E JOIN PIECES_VENTE P ON P.ID_PIECE = E.ID_PIECE "
                               "JOIN TIERS T ON T.ID_TIERS = E.ID_TIERS "
                               "LEFT JOIN TIERS_ADRESSES A ON A.ID_TIERS = T.ID_TIERS AND A.FACTURATION_PRINCIPALE IS TRUE ");
    // These joins serve the mode's label and the dunning exclusion, which the light query does not
    // read.
    if (complet)
        s += QStringLiteral("LEFT JOIN MODES_REGLEMENT M ON M.CODE = E.MODE_REGLEMENT "
                            "LEFT JOIN TIERS_CLIENT C ON C.ID_TIERS = E.ID_TIERS ");
    return s + QStringLiteral("WHERE E.MONTANT <> E.REGLE");
}

QString ColonnesCles()
{
    // The name comes from the invoice, else from the billing address, else it is the code. A line
    // due on the 1st is 10 days late on the 11th, and 0 on or before its date. The order of the
    // situation tests matters: a dispute wins over the rest, and a credit note past its date is
    // AVOIR, not RETARD.
    return QStringLiteral("E.ID_ECHEANCE, E.ID_PIECE, P.TYPE_PIECE, P.DATE_PIECE, E.DATE_ECHEANCE, T.CODE AS CLIENT, "
                          "COALESCE(NULLIF(TRIM(P.FACT_NOM), ''), A.NOM, T.CODE) AS NOM, E.MONTANT, E.REGLE, "
                          "E.MONTANT - E.REGLE AS RESTE, "
                          "IIF(E.DATE_ECHEANCE < CURRENT_DATE, DATEDIFF(DAY FROM E.DATE_ECHEANCE TO CURRENT_DATE), 0) AS RETARD, "
                          "CASE WHEN E.LITIGE IS TRUE THEN 'LITIGE' WHEN P.SUR_RELEVE IS TRUE THEN 'RELEVE' "
                          "WHEN E.MONTANT < 0 THEN 'AVOIR' WHEN E.DATE_ECHEANCE < CURRENT_DATE THEN 'RETARD' "
                          "ELSE 'A_ECHOIR' END AS SITUATION_CODE, E.NIVEAU_RELANCE, E.RELANCEE_LE");
}

} // namespace

// Returns an SQL expression, the date or the label of the next level. It uses the aliases E, P and
// C, so the query must come from FromEcheancier(true). With levels 1 to 3 active, a line not yet
// dunned gets 1, a line at 1 gets 2 and a line at 3 gets 3 again. With no active level the result
// is null.
QString TxVueEcheancierClients::SqlProchaineRelance(bool date)
{
    // The dunning run's rule: the first active level above the current one,
    // else the top active level again; nothing out of dunning.
    const QString suivant = QStringLiteral(
        "COALESCE((SELECT MIN(N.NIVEAU) FROM NIVEAUX_RELANCE N WHERE N.ACTIF IS TRUE AND N.NIVEAU > COALESCE(E.NIVEAU_RELANCE, 0)), "
        "(SELECT MAX(N.NIVEAU) FROM NIVEAUX_RELANCE N WHERE N.ACTIF IS TRUE))");
    // The delay is that of the next level, counted from the due date for a first dunning and from
    // the last dunning afterwards. Due on 1 March with a delay of 10 days gives 11 March; dunned
    // that day, with 15 days for the following level, gives 26 March.
    const QString valeur =
        date ? QStringLiteral("DATEADD(DAY, (SELECT N2.DELAI FROM NIVEAUX_RELANCE N2 WHERE N2.NIVEAU = %1), "
                              "CAST(IIF(COALESCE(E.NIVEAU_RELANCE, 0) = 0 OR E.RELANCEE_LE IS NULL, E.DATE_ECHEANCE, "
                              "E.RELANCEE_LE) AS DATE))")
                   .arg(suivant)
             : QStringLiteral("(SELECT N2.NIVEAU || '. ' || TRIM(N2.LIBELLE) FROM NIVEAUX_RELANCE N2 WHERE N2.NIVEAU = %1)")
                   .arg(suivant);
    // Null for a line in dispute, a credit note, a settled line, an excluded customer or a
    // document on a statement.
    return QStringLiteral("CASE WHEN E.LITIGE IS TRUE OR E.MONTANT <= 0 OR E.MONTANT <= E.REGLE OR C.EXCLURE_RELANCES IS TRUE "
                          "OR P.SUR_RELEVE IS TRUE THEN NULL ELSE %1 END")
        .arg(valeur);
}

QString TxVueEcheancierClients::Sql()
{
    // Translated labels go into the query as quoted literals; an apostrophe, as in Facture
    // d'acompte, would otherwise end the text early.
    const auto L = [](const char* t) { return LitteralSql(Traduire(t)); };
    // The schedule number is added when the document has several lines: F12 (2) for the second,
    // plain F12 if there is one. The SITUATION tests must keep the order of SITUATION_CODE in
    // ColonnesCles, or the label and the colour would disagree.
    return QStringLiteral("SELECT ") + ColonnesCles() + QStringLiteral(", CASE P.TYPE_PIECE WHEN 'FACCLI' THEN ") + L("Facture")
           + QStringLiteral(" WHEN 'ACOCLI' THEN ") + L("Facture d'acompte") + QStringLiteral(" WHEN 'AVOCLI' THEN ") + L("Avoir")
           + QStringLiteral(" WHEN 'AVACLI' THEN ") + L("Avoir d'acompte")
           + QStringLiteral(" ELSE P.TYPE_PIECE END AS TYPE_LIB, TRIM(P.NUMERO) || IIF((SELECT COUNT(*) FROM "
                            "PIECES_VENTE_ECHEANCES X WHERE X.ID_PIECE = E.ID_PIECE) > 1, ' (' || E.NUMERO || ')', '') AS PIECE, "
                            "CASE WHEN E.LITIGE IS TRUE THEN ")
           + L("En litige") + QStringLiteral(" WHEN P.SUR_RELEVE IS TRUE THEN ") + L("Au relevé")
           + QStringLiteral(" WHEN E.MONTANT < 0 THEN ") + L("À rendre")
           + QStringLiteral(" WHEN E.DATE_ECHEANCE < CURRENT_DATE THEN ") + L("En retard") + QStringLiteral(" ELSE ")
           + L("À échoir")
           + QStringLiteral(" END AS SITUATION, COALESCE(M.LIBELLE, E.MODE_REGLEMENT) AS MODE, E.NOTE, P.OBJET, "
                            "(SELECT R.NUMERO FROM RELEVES_CLIENTS R WHERE R.ID_RELEVE = P.ID_RELEVE) AS RELEVE, ")
           + SqlProchaineRelance(true) + QStringLiteral(" AS PROCHAINE_RELANCE, ") + SqlProchaineRelance(false)
           + QStringLiteral(" AS NIVEAU_SUIVANT") + FromEcheancier(true);
}

// Lighter form of the list for uses that need the key columns alone: it leaves out the labels, the
// subqueries and two joins.
QString TxVueEcheancierClients::SqlDesCles() { return QStringLiteral("SELECT ") + ColonnesCles() + FromEcheancier(false); }

QStringList TxVueEcheancierClients::ColonnesLegeres()
{
    // These names must match the fourteen columns of ColonnesCles, which is what SqlDesCles
    // returns; a column added to one has to be added to the other.
    return {QStringLiteral("ID_ECHEANCE"), QStringLiteral("ID_PIECE"),   QStringLiteral("TYPE_PIECE"),
            QStringLiteral("DATE_PIECE"),  QStringLiteral("DATE_ECHEANCE"), QStringLiteral("CLIENT"),
            QStringLiteral("NOM"),         QStringLiteral("MONTANT"),    QStringLiteral("REGLE"),
            QStringLiteral("RESTE"),       QStringLiteral("RETARD"),     QStringLiteral("SITUATION_CODE"),
            QStringLiteral("NIVEAU_RELANCE"), QStringLiteral("RELANCEE_LE")};
}

void TxVueEcheancierClients::DefinirColonnes()
{
    // Comes first because it empties the column list. The field names here and below are the
    // aliases that Sql gives its columns.
    AjouterColonnesTete(QStringLiteral("CLIENT"), Traduire("Client"), 160);
    AjouterColonne(QStringLiteral("DATE_PIECE"), Traduire("Date document"), tcDate, 120);
    AjouterColonnesMontants();
    AjouterColonne(QStringLiteral("NIVEAU_RELANCE"), Traduire("Relance"), tcEntier, 70);
    AjouterColonne(QStringLiteral("RELANCEE_LE"), Traduire("Relancée le"), tcDate, 100, false);
    AjouterColonne(QStringLiteral("PROCHAINE_RELANCE"), Traduire("Prochaine relance"), tcDate, 110);
    AjouterColonne(QStringLiteral("NIVEAU_SUIVANT"), Traduire("Niveau suivant"), tcTexte, 140);
    AjouterColonne(QStringLiteral("OBJET"), Traduire("Objet"), tcTexte, 200, false);
    AjouterColonne(QStringLiteral("RELEVE"), TraduireContexte("factures", "Relevé"), tcTexte, 110);
    AjouterColonne(QStringLiteral("NOTE"), Traduire("Note"), tcTexte, 200);
    AjouterColonne(QStringLiteral("SITUATION_CODE"), Traduire("Code situation"), tcTexte, 90, false);
}

void TxVueEcheancierClients::DispositionStandard()
{
    TxVueEcheancier::DispositionStandard();
    OptionsStandard(1, true);
}

// Handles the customer side's own buttons and leaves the rest, HISTORIQUE included, to the shared
// schedule.
bool TxVueEcheancierClients::ExecuterAction(const QString& cle)
{
    if (cle == QLatin1String("INDEMNITE")) {
        const qint64 id = IdCourant();
        // The current line just identifies the customer: the indemnity is asked for by third
        // party, not by line.
        if (id <= 0)
            Informer(TraduirePhrase("Choisissez d'abord une échéance."));
        else if (xFacturerIndemnite(TxEcheancier::Lire(id).IdTiers))
            ApresModification();
    } else if (cle == QLatin1String("TOTAUX")) {
        BasculerTotaux();
    } else
        return TxVueEcheancier::ExecuterAction(cle);
    return true;
}

} // namespace zov
