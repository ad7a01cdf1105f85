/*
 * Lets the user pick received lines not yet invoiced from a supplier's goods receipts and turns
 * the picks into transfer requests, one per receipt. A search fills FLignes, each line holding the
 * amount to take; the table reads and writes its cells through LireCellule and EcrireCellule, and
 * Demandes groups the result when the dialog is accepted. That amount is the only state of a pick:
 * the tick, the count and the explanation are worked out from it. Whatever changes it must end
 * with Rafraichir, which brings the table, the text and the OK button back in step.
 */
#include "ui/editor/IntegrerReceptions.h"

#include "ui/editor/Transformation.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "ui/forms/Fiche.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"

#include <QDate>

#include <memory>

namespace zov {

namespace {

// Tolerance on quantities: an amount up to this counts as nothing taken, and a typed amount may
// exceed the remainder by this much, which absorbs rounding in doubles.
constexpr double Epsilon = 0.00005;

// Column indexes, in the same order as the list returned by Colonnes; a column added or moved in
// one must be in the other too.
enum { igPris, igBon, igDate, igRef, igLib, igRecu, igFacture, igReste, igPrise, igPu, igUnite };

QString Quantite(double v) { return FormaterQuantite(v, -1); }

// Any text other than empty or "0" counts as ticked.
bool Coche(const QString& v) { return !v.isEmpty() && v != QLatin1String("0"); }

} // namespace

TxDialogueIntegrer* TxDialogueIntegrer::Courant = nullptr;

// Three calendar months back. A day the target month lacks falls on its last day: 31 May gives 28
// or 29 February.
DateHeure DebutPeriodeReceptions(DateHeure aujourdhui)
{
    return DateHeure::Depuis(aujourdhui.VersDate().addMonths(-3));
}

QVector<TxColonneTableau> TxDialogueIntegrer::Colonnes()
{
    return {ColonneDePrise("PRIS", QString(), 36, ceCase, false),
            ColonneDePrise("BON", Traduire("Bon"), 100, ceFige, false),
            ColonneDePrise("DATE", Traduire("Date"), 84, ceFige, false),
            ColonneDePrise("REF", Traduire("Référence"), 110, ceFige, false),
            ColonneDePrise("LIB", Traduire("Désignation"), 230, ceFige, false),
            ColonneDePrise("RECU", Traduire("Reçu"), 70, ceFige, true),
            ColonneDePrise("FACTURE", Traduire("Déjà facturé"), 90, ceFige, true),
            ColonneDePrise("RESTE", Traduire("Reste"), 70, ceFige, true),
            ColonneDePrise("PRISE", Traduire("À prendre"), 85, ceNombre, true),
            ColonneDePrise("PU", Traduire("PU HT"), 85, ceFige, true),
            ColonneDePrise("UNITE", Traduire("U."), 50, ceFige, false)};
}

// Each search starts afresh with every line taken for its whole remainder, so amounts typed before
// are lost. If reading fails, the rows already received are dropped too, so that a partial list is
// not shown as complete.
void TxDialogueIntegrer::Chercher(DateHeure du, DateHeure au)
{
    FLignes.clear();
    try {
        for (const TxLigneRecue& l : TxPiecesVente::LignesRecues(FIdFournisseur, du, au))
            FLignes.push_back({l, l.Reste});
    } catch (const std::exception& e) {
        FLignes.clear();
        MontrerException(e, {}, EchecDe(Traduire("La lecture"), TxObjet::Les(Traduire("lignes reçues"))));
    }
    if (FTab)
        FTab->SetNbLignes(int(FLignes.size()));
    Rafraichir();
}

void TxDialogueIntegrer::Chercher()
{
    if (!FDtDu || !FDtAu)
        return;
    // A bound that does not read, or an end before the start, is refused
    // under its field: never a search on the days held before.
    for (TZov_Date* d : {FDtDu, FDtAu})
        if (!d->SaisieCorrecte()) {
            MontrerRefusChamp(d);
            return;
        }
    Chercher(FDtDu->Valeur(), FDtAu->Valeur());
}

QString TxDialogueIntegrer::LireCellule(int ligne, int colonne) const
{
    if (ligne < 0 || ligne >= FLignes.size())
        return {};
    const TxLigneAIntegrer& a = FLignes[ligne];
    const TxLigneRecue& l = a.Ligne;
    switch (colonne) {
    case igPris:
        // The tick is not stored; it shows whenever an amount is taken, so typing a quantity ticks
        // the line and typing 0 unticks it.
        return a.Prise > Epsilon ? QStringLiteral("1") : QString();
    case igBon:
        return l.NumeroPiece;
    case igDate:
        return l.DatePiece.EstVide() ? QString() : l.DatePiece.VersDate().toString(QStringLiteral("dd/MM/yyyy"));
    case igRef:
        return l.Reference;
    case igLib:
        return l.Libelle;
    case igRecu:
        return Quantite(l.Quantite);
    case igFacture:
        return Quantite(l.Transformee);
    case igReste:
        return Quantite(l.Reste);
    case igPrise:
        return a.Prise > Epsilon ? Quantite(a.Prise) : QString();
    case igPu:
        return FormaterQuantite(l.PrixUnitaireHt.VersDouble(), 2);
    case igUnite:
        return l.Unite;
    default:
        return {};
    }
}

bool TxDialogueIntegrer::EcrireCellule(int ligne, int colonne, const QString& valeur, QString& message)
{
    if (ligne < 0 || ligne >= FLignes.size())
        return false;
    TxLigneAIntegrer& a = FLignes[ligne];
    // Ticking takes the whole remainder, even over a smaller amount typed earlier.
    if (colonne == igPris)
        a.Prise = Coche(valeur) ? a.Ligne.Reste : 0;
    else if (colonne == igPrise) {
        double v = 0;
        if (!LireQuantitePrise(valeur, v, message))
            return false;
        // With 5 remaining, 5.00004 passes and 5.0001 is refused. The line keeps its previous
        // amount on refusal.
        if (v > a.Ligne.Reste + Epsilon) {
            message = Format(Traduire("Il ne reste que %s à facturer sur cette ligne."), {Quantite(a.Ligne.Reste)});
            return false;
        }
        a.Prise = v;
    } else
        return false;
    Rafraichir();
    return true;
}

void TxDialogueIntegrer::ToutPrendre()
{
    for (TxLigneAIntegrer& a : FLignes)
        a.Prise = a.Ligne.Reste;
    Rafraichir();
}

void TxDialogueIntegrer::Rien()
{
    for (TxLigneAIntegrer& a : FLignes)
        a.Prise = 0;
    Rafraichir();
}

int TxDialogueIntegrer::NbPrises() const
{
    int n = 0;
    for (const TxLigneAIntegrer& a : FLignes)
        if (a.Prise > Epsilon)
            ++n;
    return n;
}

QString TxDialogueIntegrer::Explication() const
{
    if (FLignes.isEmpty())
        return Traduire("Rien à facturer : aucune ligne reçue non facturée sur cette période.");
    // Each receipt counts once however many of its lines are taken: three lines from receipts 12,
    // 12 and 15 read as 3 lines on 2 receipts.
    QVector<qint64> bons;
    for (const TxLigneAIntegrer& a : FLignes)
        if (a.Prise > Epsilon && !bons.contains(a.Ligne.IdPiece))
            bons << a.Ligne.IdPiece;
    const int l = NbPrises(), b = int(bons.size());
    return Format(Traduire("%d %s à prendre sur %d %s ; la quantité se retouche, zéro écarte la ligne. Le bon se solde "
                           "quand la facture s'enregistre, le stock ne bouge pas."),
                  {l, TraduirePluriel(QStringLiteral("ligne"), QStringLiteral("lignes"), l), b,
                   TraduirePluriel(QStringLiteral("bon"), QStringLiteral("bons"), b)});
}

// Groups the taken lines by receipt, in order of first appearance. Lines from receipts 12, 15 and
// 12 give two requests, the first holding two lines. Lines with nothing to take are left out, so
// the result can be empty.
QVector<TxDemandeTransfert> TxDialogueIntegrer::Demandes() const
{
    QVector<TxDemandeTransfert> r;
    for (const TxLigneAIntegrer& a : FLignes) {
        if (a.Prise <= Epsilon)
            continue;
        int i = 0;
        while (i < r.size() && r[i].IdOrigine != a.Ligne.IdPiece)
            ++i;
        if (i == r.size())
            r.push_back({a.Ligne.IdPiece, {}});
        r[i].Choix.push_back({a.Ligne.IdLigne, a.Prise, false, false});
    }
    return r;
}

// Each control is tested because the list can change before it has been created.
void TxDialogueIntegrer::Rafraichir()
{
    if (FTab)
        FTab->Rafraichir();
    if (FEti)
        FEti->SetTexte(Explication());
    if (FBtOk)
        FBtOk->setEnabled(NbPrises() > 0);
}

// demandes is emptied first and filled only on validation, so a cancelled dialog leaves it empty.
bool xIntegrerReceptions(int32_t idFournisseur, const QString& nom, QVector<TxDemandeTransfert>& demandes)
{
    demandes.clear();
    if (idFournisseur <= 0)
        return false;
    // Declared before the form, so it is destroyed after it: the form's callbacks hold references
    // to d. The raw pointers kept in d own nothing.
    TxDialogueIntegrer d;
    d.FIdFournisseur = idFournisseur;
    std::unique_ptr<TxFenetreDialogue> form(
        CreerFenetreDialogue(Format(Traduire("Intégrer des lignes de bons de réception : %s"), {nom}), 1040, 600));
    d.FForm = form.get();
    // AujourdhuiReceptions, when set, replaces the system date for both bounds of the period.
    const DateHeure aujourdhui = AujourdhuiReceptions ? AujourdhuiReceptions() : DateHeure::Aujourdhui();
    d.FDtDu = xPlacer(new TZov_Date, form.get(), 20, 12, 130, 55);
    d.FDtDu->SetTitre(Traduire("Bons datés du"));
    d.FDtDu->SetValeur(DebutPeriodeReceptions(aujourdhui));
    d.FDtAu = xPlacer(new TZov_Date, form.get(), 165, 12, 130, 55);
    d.FDtAu->SetTitre(Traduire("au"));
    d.FDtAu->SetDebut(d.FDtDu);
    d.FDtAu->SetValeur(aujourdhui);
    TZov_Bouton* chercher = AjouterBouton(form.get(), Traduire("Chercher"), 310, 30, 120, TxGenreBouton::gbSecondaire);
    chercher->SetGlyphe(GlypheLoupe);
    chercher->OnClick = [&d](QObject*) { d.Chercher(); };
    d.FEti = EtiquetteDePrise(form.get(), 450, 14, 570, 58);
    d.FTab = TableauDePrise(
        form.get(), 20, 80, 1000, 410, Traduire("Rien à facturer : aucune ligne reçue non facturée sur cette période."),
        [&d](int r, int c) { return d.LireCellule(r, c); },
        [&d](int r, int c, const QString& v, QString& m) { return d.EcrireCellule(r, c, v, m); });
    d.FTab->DefinirColonnes(TxDialogueIntegrer::Colonnes());
    d.FBtOk = BoutonsDePrise(form.get(), 536, 770, 890, Traduire("Intégrer"), [&d] { d.ToutPrendre(); },
                             [&d] { d.Rien(); });
    // The first search waits until the fields exist: without both date fields it returns at once,
    // and the table, text and OK button are refreshed only if already created.
    d.Chercher();
    d.FTab->setFocus();
    TxDialogueIntegrer::Courant = &d;
    // Declared last, so Courant is cleared before the form and d go, even if an exception leaves
    // the dialog.
    struct Fin {
        ~Fin() { TxDialogueIntegrer::Courant = nullptr; }
    } fin;
    return MontrerPrise(form.get(), d.FTab, [&] {
        demandes = d.Demandes();
        if (demandes.isEmpty()) {
            Alerter(TraduirePhrase("Cochez au moins une ligne."));
            return false;
        }
        return true;
    });
}

} // namespace zov
