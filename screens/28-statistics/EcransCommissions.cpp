/*
 * Three screens share the commission rules of TxCommissions: a calculation screen, the list of
 * scales and the form of one scale. The calculation screen hands a period and a representative to
 * TxCommissions::Calculer, then re-reads the stored rows of the current user through its list
 * query. The list shows scales with their codes turned into labels inside the SQL, and opens the
 * form by scale code. The form keeps its working copy in FB: its table holds no data and reads and
 * writes FB.Lignes through callbacks, while the other controls are copied into FB by
 * LireControles. That copy must therefore run before anything that checks, saves or describes FB.
 */
#include "screens/28-statistics/EcransCommissions.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/LitteralSql.h"
#include "core/Periode.h"
#include "core/Session.h"
#include "data/lists/Modele.h"
#include "data/lists/Source.h"
#include "data/reference/FormatMonnaie.h"
#include "screens/28-statistics/data/Commissions.h"
#include "ui/forms/Choix.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Sections.h"
#include "ui/foundation/Theme.h"
#include "ui/lists/Grille.h"
#include "ui/lists/ReglesCouleur.h"


#include <algorithm>
#include <cmath>

namespace zov {

namespace {

// An index outside the list falls back to entry 0, so an unexpected enum value shows the first
// label instead of reading out of range.
QString Choisi(const QStringList& libelles, int v) { return libelles.value(v >= 0 && v < libelles.size() ? v : 0); }

// Rounding to the nearest, ties to even.
double Arrondi(double v, int decimales)
{
    // Scales up, rounds, scales back: 0.125 at 2 decimals becomes 12.5, then 12, then 0.12. The
    // ties go to even because nearbyint follows the current rounding mode, which is that one by
    // default.
    const double f = std::pow(10.0, decimales);
    return std::nearbyint(v * f) / f;
}

// Ceiling of the amounts and bounds typed in the scale table; it is set on the columns and applied
// again in EcrireCellule.
constexpr double PlafondNombre = 999999999.99;

const QStringList& CodesCalculeSur()
{
    static const QStringList c = {QStringLiteral("FACTURES"), QStringLiteral("COMMANDES")};
    return c;
}

// Calls code on 0 to n-1. The result pairs by position with that of Libelles in xCaseLibelles, so
// both must be called with the same n and the same enum.
QStringList Codes(int n, QString (*code)(int))
{
    QStringList r;
    for (int i = 0; i < n; ++i)
        r << code(i);
    return r;
}

// These wrappers take a plain int so that functions on different enums share one signature and can
// be passed to Codes, Libelles and Remplir.
QString CodeSur(int v) { return CodeCalculeSur(TxCalculeSur(v)); }
QString CodeMode(int v) { return CodeModeCommission(TxModeCommission(v)); }
QString CodeGrandeur(int v) { return CodeGrandeurCommission(TxGrandeurCommission(v)); }
QString CodeType(int v) { return CodeTypeLigneBareme(TxTypeLigneBareme(v)); }

QStringList Libelles(int n, QString (*libelle)(int))
{
    QStringList r;
    for (int i = 0; i < n; ++i)
        r << libelle(i);
    return r;
}

QString LibSur(int v) { return LibelleCalculeSur(TxCalculeSur(v)); }
QString LibMode(int v) { return LibelleModeCommission(TxModeCommission(v)); }
QString LibGrandeur(int v) { return LibelleGrandeur(TxGrandeurCommission(v)); }

// Empties the list first, then adds one entry per enum value, in enum order; n must cover the
// values the list is meant to offer.
void Remplir(TZov_ListeDeroulante* l, int n, QString (*code)(int), QString (*libelle)(int))
{
    l->Vider();
    for (int i = 0; i < n; ++i)
        l->Ajouter(code(i), libelle(i));
}

// Common setting of the four drop-downs of the scale form: a choice is required and no empty entry
// is offered, since LireControles turns each value straight into an enum.
TZov_ListeDeroulante* ListeBareme(QWidget* page, const QString& titre, int x, int y, int largeur)
{
    auto* l = xPlacer(new TZov_ListeDeroulante, page, x, y, largeur, 72);
    l->SetTitre(titre);
    l->SetObligatoire(true);
    l->SetAvecCode(false);
    l->SetAvecVide(false);
    return l;
}

} // namespace

// ----- Labels and helpers ----------------------------------------------------------------

QString LibelleCalculeSur(TxCalculeSur v) { return Choisi({Traduire("Factures"), Traduire("Commandes")}, int(v)); }
// The order of the labels is the numeric order of the enum, because Choisi indexes by int(v).
// Inserting a value in the enum means inserting its label at the same place; the same holds for
// the other label functions here.
QString LibelleModeCommission(TxModeCommission v) { return Choisi({Traduire("Sur la globalité"), Traduire("Par tranche")}, int(v)); }
QString LibelleGrandeur(TxGrandeurCommission v)
{
    return Choisi({Traduire("Chiffre d'affaires"), Traduire("Marge dégagée"), Traduire("Pourcentage de marge"), Traduire("Taux de remise accordée")}, int(v));
}
QString LibelleTypeLigne(TxTypeLigneBareme v) { return Choisi({Traduire("Général"), Traduire("Famille d'articles"), Traduire("Article")}, int(v)); }

// Builds a simple CASE that shows labels in place of stored codes: codes A and B with labels X and
// Y on column C give CASE C WHEN 'A' THEN 'X' WHEN 'B' THEN 'Y' ELSE C END. A code not in the list
// comes out as it is stored. The expression goes into the SQL as is, so it must be SQL written by
// the program; codes and labels pass through LitteralSql.
QString xCaseLibelles(const QString& expression, const QStringList& codes, const QStringList& libelles)
{
    QString s = QStringLiteral("CASE ") + expression;
    for (int i = 0; i < codes.size(); ++i)
        s += QStringLiteral(" WHEN ") + LitteralSql(codes[i]) + QStringLiteral(" THEN ") + LitteralSql(libelles.value(i));
    return s + QStringLiteral(" ELSE ") + expression + QStringLiteral(" END");
}

// Shows two decimals when they are enough, otherwise four: 5.25 keeps two, while 5.125 rounds to
// 5.12, is off by 0.005 and gets four. The 1e-5 tolerance absorbs binary noise and stays below
// 0.0001, the smallest step EcrireCellule keeps for a rate.
QString xFormaterTaux(double taux)
{
    return FormaterPourcentage(taux, std::abs(Arrondi(taux, 2) - taux) <= 1e-5 ? 2 : 4);
}

// Turns the error code of FB.Verifier into the table column where Valider puts the cursor. The
// numbers follow the column order set in the form's constructor: 1 associated code, 2 De, 3 À, 4
// rate, 5 fixed amount, 7 end date. Any code not listed goes to De.
int xColonneErreur(uint8_t code)
{
    switch (code) {
    case 4:
    case 5: return 1;
    case 7: return 3;
    case 8: return 4;
    case 9: return 5;
    case 10: return 7;
    default: return 2;
    }
}

// Shared by the list and the form. A scale still followed by a representative is kept and the user
// is told how many follow it; true is returned only once the deletion has run. An exception from
// TxCommissions is left to the caller.
bool xSupprimerBareme(const QString& code)
{
    const int n = TxCommissions::NbRepresentants(code);
    if (n <= 0) {
        TxCommissions::Supprimer(code);
        return true;
    }
    Alerter(Format(TraduirePluriel(QStringLiteral("%d représentant suit ce barème : il ne peut pas être supprimé."),
                                   QStringLiteral("%d représentants suivent ce barème : il ne peut pas être supprimé."), n),
                   {n}));
    return false;
}

// ----- Calculation screen ----------------------------------------------------------------

TxVueCommissions::TxVueCommissions(QWidget* parent) : TxVueConsultation(parent)
{
    // PlacerEntete uses the two dates, the representative list and the information label without a
    // null check, so all four must exist before anything lays the header out; they are created
    // ahead of Construire(). The grid's empty message is set after it.
    SetTitre(Traduire("Calcul des commissions"));
    FDtDu = new TZov_Date(this);
    FDtDu->setObjectName(QStringLiteral("Du"));
    FDtDu->SetTitre(Traduire("Du"));
    FDtAu = new TZov_Date(this);
    FDtAu->SetDebut(FDtDu);
    FDtAu->setObjectName(QStringLiteral("Au"));
    FDtAu->SetTitre(Traduire("Au"));
    FListeRep = new TZov_ListeDeroulante(this);
    FListeRep->setObjectName(QStringLiteral("Representant"));
    FListeRep->SetTitre(Traduire("Représentant"));
    FListeRep->SetMessage(Traduire("Vide : tous les représentants"));
    FListeRep->SetAvecVide(true);
    FListeRep->SetAvecCode(false);
    RemplirRepresentants();
    FEtiInfo = new TZov_Etiquette(this);
    FEtiInfo->SetRole(TxRoleTexte::rtFaible);
    FEtiInfo->SetMultiligne(true);
    Construire();
    Grille()->MessageVide = Traduire("Aucun calcul : choisissez la période, puis Calculer.");
    InitialiserPeriode();
}

void TxVueCommissions::AjouterBoutonsActions()
{
    // The keys given here come back to ExecuterAction when a button is pressed, so a key changed
    // in one place must be changed in the other.
    AjouterBouton(QStringLiteral("COM_CALCULER"), Traduire("Calculer"), GlypheActualiser, TxGenreBouton::gbPrimaire);
    AjouterBouton(QStringLiteral("COM_REPRESENTANT"), Traduire("Fiche représentant"), GlypheDocument, TxGenreBouton::gbSecondaire);
    AjouterBouton(QStringLiteral("COM_BAREMES"), Traduire("Barèmes…"), GlypheListe, TxGenreBouton::gbSecondaire);
}

// Each entry carries ID_TIERS as its text value, which Calculer converts back to a number. Without
// an open connection the list is left empty.
void TxVueCommissions::RemplirRepresentants()
{
    FListeRep->Vider();
    if (!Connexion().EstOuverte())
        return;
    auto q = Connexion().Requete(QStringLiteral("SELECT ID_TIERS, CODE, NOM FROM V_REPRESENTANTS ORDER BY CODE"));
    // A failed opening skips the loop and a failed move to the next row ends it, so the list keeps
    // what was read until then.
    for (bool ok = q->Ouvrir(); ok && !q->Eof(); ok = q->Suivant())
        FListeRep->Ajouter(QString::number(q->Champ(0).Entier()), Rogner(q->Champ(1).Texte()) + QStringLiteral(" - ") +
                                                                      Rogner(q->Champ(2).Texte()));
}

// Proposes the previous calendar month, then replaces it with the period of the user's stored
// calculation if there is one, so that the dates match the rows shown.
void TxVueCommissions::InitialiserPeriode()
{
    const QDate jour = AujourdhuiPeriode().VersDate();
    const QDate premier(jour.year(), jour.month(), 1);
    // Both dates are counted from the first of the current month: on 15 March 2024 this gives 1
    // February and 29 February. Starting from the first avoids month lengths, and January steps
    // back to December of the year before.
    FDtDu->SetValeur(DateHeure::Depuis(premier.addMonths(-1)));
    FDtAu->SetValeur(DateHeure::Depuis(premier.addDays(-1)));
    FEtiInfo->SetTexte(Traduire("Le résultat reste affiché jusqu'au calcul suivant. Il est propre à chaque utilisateur."));
    if (!Connexion().EstOuverte())
        return;
    // One row is enough and no order is asked for: this relies on all the rows of a user's
    // calculation carrying the same DU and AU.
    auto q = Connexion().Requete(QStringLiteral("SELECT FIRST 1 DU, AU FROM COMMISSIONS_CALCUL WHERE ID_UTILISATEUR = ?"));
    q->LierPositions({Session().Utilisateur().Id});
    if (q->Ouvrir() && !q->Eof()) {
        FDtDu->SetValeur(q->Champ(0).Date());
        FDtAu->SetValeur(q->Champ(1).Date());
        FEtiInfo->SetTexte(Format(Traduire("Calcul du %s au %s."), {FormaterDateCourte(FDtDu->Valeur().VersDate()),
                                                            FormaterDateCourte(FDtAu->Valeur().VersDate())}));
    }
}

// The rows are stored per user, so the query is tied to the user of the session and has to be
// refreshed after each calculation.
QString TxVueCommissions::SqlListe() { return TxCommissions::SqlResultat(Session().Utilisateur().Id); }

void TxVueCommissions::DefinirColonnes()
{
    Source()->ViderColonnes();
    AjouterColonne(QStringLiteral("REP_CODE"), Traduire("Représentant"), tcTexte, 110, true, true);
    AjouterColonne(QStringLiteral("REP_NOM"), Traduire("Nom"), tcTexte, 190);
    // What the period comes to, beside the name: on a 1360-pixel screen the
    // scale's detail scrolls, never the commission and the turnover.
    AjouterColonne(QStringLiteral("COMMISSION"), Traduire("Commission"), tcMontant, 140);
    AjouterColonne(QStringLiteral("CA"), Traduire("Chiffre d'affaires"), tcMontant, 150);
    // Turnover less margin gives the purchase cost, so the column is added only for users who may
    // see purchase prices. The totals loop below goes by the columns present and works with or
    // without it.
    if (Session().VoitPrixAchat())
        AjouterColonne(QStringLiteral("MARGE"), Traduire("Marge"), tcMontant, 140);
    AjouterColonne(QStringLiteral("CODE_BAREME"), Traduire("Barème"), tcTexte, 100);
    AjouterColonne(QStringLiteral("LIGNE"), Traduire("Ligne du barème"), tcTexte, 230);
    AjouterColonne(QStringLiteral("VALEUR"), Traduire("Valeur atteinte"), tcDecimal, 110);
    AjouterColonne(QStringLiteral("BASE_CALCUL"), Traduire("Base de calcul"), tcMontant, 110);
    AjouterColonne(QStringLiteral("TAUX"), Traduire("Taux"), tcDecimal, 70);
    AjouterColonne(QStringLiteral("FIXE"), Traduire("Fixe"), tcMontant, 90);
    AjouterColonne(QStringLiteral("MONTANT"), Traduire("Montant"), tcMontant, 110);
    // NIVEAU and ORDRE must stay declared whatever the display: DispositionStandard picks its
    // colour rules by the first and sorts on the second.
    AjouterColonne(QStringLiteral("NIVEAU"), Traduire("Niveau"), tcTexte, 80, false);
    AjouterColonne(QStringLiteral("ORDRE"), Traduire("Ordre"), tcEntier, 60, false);
    AjouterColonne(QStringLiteral("DU"), Traduire("Du"), tcDate, 90, false);
    AjouterColonne(QStringLiteral("AU"), Traduire("Au"), tcDate, 90, false);
    // Only TOTAL rows fill these: the totals row sums the representatives.
    for (const auto& c : Source()->Colonnes())
        c->Totalisable = c->Nom == QLatin1String("COMMISSION") || c->Nom == QLatin1String("CA") || c->Nom == QLatin1String("MARGE");
}

void TxVueCommissions::DispositionStandard()
{
    // The inherited layout comes first, since the sort and the rules below are set on top of it.
    TxVueFichier::DispositionStandard();
    // ORDRE is the row order stored with the calculation; sorting on it keeps each total in its
    // place among the detail rows.
    Source()->DefinirTri({{QStringLiteral("ORDRE"), stCroissant}});
    OptionsStandard(2, true);
    GriserSi(Disposition(), QStringLiteral("NIVEAU"), QStringLiteral("DETAIL"));
    // Total rows are marked by bold alone, with no colour. Gras is set before the rule is moved
    // into the layout, because total no longer points to it afterwards.
    auto total = RegleCouleur(QStringLiteral("NIVEAU"), QStringLiteral("TOTAL"), TColor(SansCouleur));
    total->Gras = true;
    Disposition()->AjouterRegle(std::move(total));
    // Highlights the rows where CODE_BAREME is empty, that is those with no scale, in the alert
    // colour.
    Disposition()->AjouterRegle(RegleCouleur(QStringLiteral("CODE_BAREME"), QString(), Couleurs().Alerte, crLigne, orVide));
}

QString TxVueCommissions::NomSingulier() { return Traduire("ligne de commission"); }
QString TxVueCommissions::NomPluriel() { return Traduire("lignes de commission"); }

// Returns true as soon as the key is one of this screen's own, even when the action could not be
// carried out; other keys go to the inherited handling.
bool TxVueCommissions::ExecuterAction(const QString& cle)
{
    if (cle == QLatin1String("COM_CALCULER")) {
        Calculer();
        return true;
    }
    if (cle == QLatin1String("COM_REPRESENTANT")) {
        OuvrirRepresentant(Grille()->LigneCourante());
        return true;
    }
    if (cle == QLatin1String("COM_BAREMES")) {
        // The callback may be unset; the key then counts as handled and nothing opens.
        if (SurOuvrirEcran)
            SurOuvrirEcran(QStringLiteral("PARAM.COMMISSIONS.BAREMES"));
        return true;
    }
    return TxVueFichier::ExecuterAction(cle);
}

// Checks the dates, runs the calculation, then reloads the list and rewrites the information line.
// Each refusal or failure returns before the reload, so the previous result and its caption stay
// on screen together.
void TxVueCommissions::Calculer()
{
    // A date that does not read is refused, never calculated with the one before it.
    if (!xDatesLisibles(this))
        return;
    const DateHeure du = FDtDu->Valeur(), au = FDtAu->Valeur();
    if (du.EstVide() || au.EstVide()) {
        Alerter(TraduirePhrase("Indiquez le début et la fin de la période."));
        return;
    }
    bool ok = false;
    // The empty choice does not convert to a number, so ok is false and 0 is passed, which stands
    // for all representatives.
    const int32_t rep = FListeRep->Valeur().toInt(&ok);
    int n = 0;
    try {
        n = TxCommissions::Calculer(Session().Utilisateur().Id, du, au, ok ? rep : 0);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("Le calcul"), TxObjet::Les(Traduire("commissions"))));
        return;
    }
    // The calculation writes its rows to the database; the grid shows them only once the list has
    // been read again.
    Rafraichir();
    const QString d = FormaterDateCourte(du.VersDate()), a = FormaterDateCourte(au.VersDate());
    // Zero has its own sentence, without a count. In the other one the arguments must follow the
    // order of the placeholders: start, end, number.
    if (n == 0)
        FEtiInfo->SetTexte(Format(Traduire("Calcul du %s au %s : aucun représentant à montrer."), {d, a}));
    else
        FEtiInfo->SetTexte(Format(TraduirePluriel(QStringLiteral("Calcul du %s au %s : %d représentant."),
                                                  QStringLiteral("Calcul du %s au %s : %d représentants."), n),
                                  {d, a, n}));
}

void TxVueCommissions::OuvrirSansFiche(int ligne)
{
    // A row outside the rows read is ignored here without a word, whereas the button goes straight
    // to OuvrirRepresentant, which asks the user to choose a line.
    if (ligne >= 0 && ligne < Source()->NbLignesLues())
        OuvrirRepresentant(ligne);
}

// Goes from a result row to the representative's form. The row key is ID_CALCUL, not the
// representative, hence the extra query.
void TxVueCommissions::OuvrirRepresentant(int ligne)
{
    if (ligne < 0 || ligne >= Source()->NbLignesLues()) {
        Informer(TraduirePhrase("Choisissez d'abord une ligne."));
        return;
    }
    bool ok = false;
    const qint64 id = Source()->Cle(ligne).toLongLong(&ok);
    // A key that is not a number is looked up as 0. When no representative comes back the text is
    // empty and nothing is opened.
    const QString rep = Connexion().ScalaireChaine(QStringLiteral("SELECT ID_REPRESENTANT FROM COMMISSIONS_CALCUL WHERE ID_CALCUL = ?"),
                                                   {ok ? id : 0}, {});
    if (!Rogner(rep).isEmpty() && SurOuvrirFiche)
        SurOuvrirFiche(QStringLiteral("TIERS.REPRESENTANTS.FICHE"), Rogner(rep), QStringLiteral("TIERS.REPRESENTANTS"));
}

void TxVueCommissions::PlacerEntete(const QRect& r)
{
    // Positions are given in unscaled units from the corner of r and scaled one by one. The
    // controls are 16 apart: 0 + 150 + 16 = 166, 166 + 150 + 16 = 332, 332 + 280 + 16 = 628, where
    // the information label starts.
    auto place = [&](QWidget* w, int x, int y, int l, int h) {
        w->setGeometry(r.left() + Echelle(x), r.top() + Echelle(y), Echelle(l), Echelle(h));
    };
    place(FDtDu, 0, 0, 150, 72);
    place(FDtAu, 166, 0, 150, 72);
    place(FListeRep, 332, 0, 280, 72);
    // The label takes the width left after the controls, but at least 200: at scale 1, a header
    // 1000 wide leaves 372, and one 700 wide would leave 72 and gets 200.
    const int l = std::max(r.width() - Echelle(628), Echelle(200));
    FEtiInfo->setGeometry(r.left() + Echelle(628), r.top() + Echelle(18), l, Echelle(52));
}

// ----- Scales list -------------------------------------------------------------------------

TxVueBaremesCommission::TxVueBaremesCommission(QWidget* parent) : TxVueFichier(parent)
{
    SetTitre(Traduire("Barèmes de commission"));
    Construire();
}

QString TxVueBaremesCommission::SqlListe()
{
    // The counts 2 and 4 must match the number of values of each enum; a value left out would show
    // its raw code through the ELSE branch. The labels are written into the text in the current
    // language, under the aliases DefinirColonnes expects. The two subqueries give 0 for a scale
    // without lines or representatives, where an inner join would drop the scale.
    return QStringLiteral("SELECT B.CODE, B.LIBELLE, ") +
           xCaseLibelles(QStringLiteral("B.CALCULE_SUR"), Codes(2, CodeSur), Libelles(2, LibSur)) +
           QStringLiteral(" AS CALCULE_SUR, ") +
           xCaseLibelles(QStringLiteral("B.TYPE_CALCUL"), Codes(2, CodeMode), Libelles(2, LibMode)) +
           QStringLiteral(" AS TYPE_CALCUL, ") +
           xCaseLibelles(QStringLiteral("B.BORNES"), Codes(4, CodeGrandeur), Libelles(4, LibGrandeur)) +
           QStringLiteral(" AS BORNES, ") +
           xCaseLibelles(QStringLiteral("B.BASE_CALCUL"), Codes(4, CodeGrandeur), Libelles(4, LibGrandeur)) +
           QStringLiteral(" AS BASE_CALCUL,  (SELECT COUNT(*) FROM COMMISSIONS_LIGNES L     WHERE L.CODE_BAREME = B.CODE) AS "
                          "NB_LIGNES,  (SELECT COUNT(*) FROM TIERS_REPRESENTANT R     WHERE R.CODE_BAREME = B.CODE) AS "
                          "NB_REPRESENTANTS  FROM COMMISSIONS_BAREMES B");
}

// A scale is identified by its code, not by a number: this key is the one used to open, duplicate
// and delete it.
QString TxVueBaremesCommission::CleDeLigne(int ligne) { return Rogner(Source()->Valeur(ligne, QStringLiteral("CODE"))); }

void TxVueBaremesCommission::DefinirColonnes()
{
    Source()->ViderColonnes();
    AjouterColonne(QStringLiteral("CODE"), Traduire("Code"), tcTexte, 120, true, true);
    AjouterColonne(QStringLiteral("LIBELLE"), Traduire("Libellé"), tcTexte, 260, true, true);
    AjouterColonne(QStringLiteral("CALCULE_SUR"), Traduire("Calculé sur"), tcTexte, 110);
    AjouterColonne(QStringLiteral("TYPE_CALCUL"), Traduire("Type de calcul"), tcTexte, 130);
    AjouterColonne(QStringLiteral("BORNES"), Traduire("Bornes"), tcTexte, 170);
    AjouterColonne(QStringLiteral("BASE_CALCUL"), Traduire("Base"), tcTexte, 150);
    AjouterColonne(QStringLiteral("NB_LIGNES"), Traduire("Lignes"), tcEntier, 80);
    AjouterColonne(QStringLiteral("NB_REPRESENTANTS"), Traduire("Représentants"), tcEntier, 120);
}

void TxVueBaremesCommission::DispositionStandard()
{
    TxVueFichier::DispositionStandard();
    // Greys the scales that have no line yet.
    GriserSi(Disposition(), QStringLiteral("NB_LIGNES"), QStringLiteral("0"));
}

QString TxVueBaremesCommission::NomSingulier() { return Traduire("barème"); }
QString TxVueBaremesCommission::NomPluriel() { return Traduire("barèmes"); }

void TxVueBaremesCommission::AjouterBoutonsApresOuvrir()
{
    AjouterBouton(QStringLiteral("BAR_DUPLIQUER"), Traduire("Dupliquer"), GlypheCopier, TxGenreBouton::gbSecondaire);
}

bool TxVueBaremesCommission::ExecuterAction(const QString& cle)
{
    if (cle == QLatin1String("BAR_DUPLIQUER")) {
        Dupliquer();
        return true;
    }
    return TxVueFichier::ExecuterAction(cle);
}

// False means the scale is still followed by representatives and has been kept.
bool TxVueBaremesCommission::SupprimerCle(const QString& cle) { return xSupprimerBareme(Rogner(cle)); }

// Copies the current scale under the code chosen by TxCommissions::Dupliquer, then opens the copy
// so that the user can adapt it.
void TxVueBaremesCommission::Dupliquer()
{
    const int ligne = Grille()->LigneCourante();
    if (ligne < 0) {
        Informer(TraduirePhrase("Choisissez d'abord une ligne."));
        return;
    }
    // The right to create is checked before anything is written, since the copy goes to the
    // database at once and not when the form is saved.
    if (!ExigerDroit(QStringLiteral("PARAM.COMMISSIONS.BAREMES"), dCreer))
        return;
    QString code;
    try {
        code = TxCommissions::Dupliquer(CleDeLigne(ligne));
    } catch (const std::exception& e) {
        MontrerException(e, {},
                         EchecDe(Traduire("La duplication"), TxObjet::Le(Format(Traduire("barème %s"), {Rogner(CleDeLigne(ligne))}))));
        return;
    }
    // The list is read again before the form opens, so the copy is already in it when the user
    // comes back.
    Rafraichir();
    if (SurOuvrirFiche)
        SurOuvrirFiche(QStringLiteral("PARAM.COMMISSIONS.BAREMES.FICHE"), code, QStringLiteral("PARAM.COMMISSIONS.BAREMES"));
}

// ----- Scale form ----------------------------------------------------------------------------

TxVueFicheBaremeCommission::TxVueFicheBaremeCommission(QWidget* parent) : TxVueFiche(parent)
{
    SetTitre(Traduire("Fiche barème de commission"));
    QWidget* page = AjouterPage(this, Traduire("Général"), 920, 560, GlypheReglages, Qt::ScrollBarAsNeeded);

    FChCode = xPlacer(new TZov_Champ, page, 20, 16, 180, 72);
    FChCode->setObjectName(QStringLiteral("Code"));
    FChCode->SetTitre(Traduire("Code"));
    FChCode->SetObligatoire(true);
    FChCode->SetLongueurMax(20);
    FChCode->SetMajuscules(true);
    FChLibelle = xPlacer(new TZov_Champ, page, 212, 16, 400, 72);
    FChLibelle->setObjectName(QStringLiteral("Libelle"));
    FChLibelle->SetTitre(Traduire("Libellé"));
    FChLibelle->SetObligatoire(true);
    FChLibelle->SetLongueurMax(60);
    FCbSousFamilles = xPlacer(new TZov_Case, page, 628, 46, 272, 24);
    FCbSousFamilles->SetLibelle(Traduire("Appliquer aux sous-familles"));
    FLsSur = ListeBareme(page, Traduire("Calculé sur"), 20, 96, 200);
    FLsMode = ListeBareme(page, Traduire("Type de calcul"), 232, 96, 200);
    FLsBornes = ListeBareme(page, Traduire("Bornes"), 444, 96, 222);
    FLsBase = ListeBareme(page, Traduire("Base de calcul"), 678, 96, 222);
    Remplir(FLsSur, 2, CodeSur, LibSur);
    Remplir(FLsMode, 2, CodeMode, LibMode);
    Remplir(FLsBornes, 4, CodeGrandeur, LibGrandeur);
    // The base offers turnover and margin only, the two amounts a rate can be applied to; the
    // margin and discount percentages can serve as bounds but not as a base.
    FLsBase->Vider();
    FLsBase->Ajouter(CodeGrandeurCommission(gcoCa), LibelleGrandeur(gcoCa));
    FLsBase->Ajouter(CodeGrandeurCommission(gcoMarge), LibelleGrandeur(gcoMarge));
    // FEnPose tells a choice of the user from a value set by the program. Without it, a selection
    // raised while Charger fills the lists one after the other would make LireControles overwrite
    // FB with half-loaded controls and mark the form as modified.
    for (TZov_ListeDeroulante* l : {FLsSur, FLsMode, FLsBornes, FLsBase})
        l->OnSelection = [this](QObject*) {
            if (!FEnPose)
                ChoixChange();
        };
    FEtiAide = xPlacer(new TZov_Etiquette, page, 20, 176, 880, 40);
    FEtiAide->SetRole(TxRoleTexte::rtFaible);
    FEtiAide->SetMultiligne(true);

    FTableau = xPlacer(new TZov_Tableau, page, 20, 222, 880, 276);
    FTableau->setObjectName(QStringLiteral("Lignes"));
    FTableau->SetMessageVide(Traduire("Aucune ligne : tapez la première ci-dessus."));
    // The table asks for and delivers each cell through these callbacks; r is the index in
    // FB.Lignes and c the column position. Any change in the number of lines must go through
    // MajLignes to keep the table's row count in step.
    FTableau->OnLireCellule = [this](QObject*, int r, int c) { return LireCellule(r, c); };
    FTableau->OnEcrireCellule = [this](QObject*, int r, int c, const QString& v, QString& m) { return EcrireCellule(r, c, v, m); };
    FTableau->OnCelluleFigee = [this](QObject*, int r, int c) { return CelluleFigee(r, c); };
    FTableau->OnNouvelleLigne = [this](QObject*) { return NouvelleLigne(); };
    FTableau->OnProposer = [this](QObject*, int r, int c, const QString& t) { return Proposer(r, c, t); };
    FTableau->OnRecherche = [this](QObject*, int r, int c, const QString& t) { Rechercher(r, c, t); };
    // Number columns share a minimum of 0 and the common ceiling; the rate then lowers its own to
    // 100. EcrireCellule applies the same limits to the value it receives.
    auto nombre = [](const char* cle, const QString& titre, int largeur, TxTypeCellule type, int decimales) {
        TxColonneTableau c = ColonneTableau(QString::fromLatin1(cle), titre, largeur, type);
        c.Decimales = decimales;
        c.Minimum = 0;
        c.Maximum = PlafondNombre;
        return c;
    };
    TxColonneTableau type = ColonneTableau(QStringLiteral("TYPE"), Traduire("Type"), 140, ceListe);
    for (TxTypeLigneBareme t : {tlbGeneral, tlbFamille, tlbArticle}) {
        TxCodeLibelle e;
        e.Code = CodeTypeLigneBareme(t);
        e.Libelle = LibelleTypeLigne(t);
        // The cell shows the label, the table holds the code.
        e.Affichage = e.Libelle;
        type.Elements << e;
    }
    type.SansVide = true;
    TxColonneTableau code = ColonneTableau(QStringLiteral("CODE"), Traduire("Code associé"), 140, ceTexte);
    code.Recherche = true;
    code.Majuscules = true;
    code.LongueurMax = 30;
    TxColonneTableau taux = nombre("TAUX", QStringLiteral("%"), 80, ceNombre, 4);
    taux.Maximum = 100;
    // The dates are text cells of 10 characters, the length of jj/mm/aaaa; EcrireCellule
    // interprets them.
    TxColonneTableau debut = ColonneTableau(QStringLiteral("DEBUT"), Traduire("Du"), 90, ceTexte);
    debut.LongueurMax = 10;
    TxColonneTableau fin = ColonneTableau(QStringLiteral("FIN"), Traduire("Au"), 90, ceTexte);
    fin.LongueurMax = 10;
    // This order defines the column numbers, from 0 for the type to 7 for the end date.
    // LireCellule, EcrireCellule, CelluleFigee, Proposer, Rechercher and xColonneErreur rely on
    // them, so moving a column means changing all six.
    FTableau->DefinirColonnes({type, code, nombre("DE", Traduire("De"), 110, ceNombre, 2),
                               nombre("A", TraduireContexte(QStringLiteral("borne"), QString::fromUtf8("À")), 110, ceNombre, 2),
                               taux, nombre("FIXE", Traduire("Fixe"), 100, ceMontant, 2), debut, fin});
    FBtAjouter = AjouterBouton(page, Traduire("Ajouter"), 20, 504, 130, TxGenreBouton::gbSecondaire);
    FBtAjouter->setObjectName(QStringLiteral("Ajouter"));
    FBtAjouter->OnClick = [this](QObject*) { AjouterClic(); };
    FBtRetirer = AjouterBouton(page, Traduire("Retirer"), 158, 504, 130, TxGenreBouton::gbSecondaire);
    FBtRetirer->setObjectName(QStringLiteral("Retirer"));
    FBtRetirer->OnClick = [this](QObject*) { RetirerClic(); };

    DefinirTailleNaturelle(920, 660);
    SurveillerControles(this);
}

QString TxVueFicheBaremeCommission::TitreOnglet() { return FB.Existant ? FB.Code : Traduire("Nouveau barème"); }
QString TxVueFicheBaremeCommission::TitreFiche()
{
    return FB.Existant ? FB.Code + QStringLiteral("  -  ") + FB.Libelle : Traduire("Nouveau barème de commission");
}
// Built from FB and not from the controls, so it shows the choices as of the last LireControles.
QString TxVueFicheBaremeCommission::SousTitreFiche()
{
    const int n = int(FB.Lignes.size());
    return LibelleCalculeSur(FB.CalculeSur) + QStringLiteral("  -  ") + LibelleModeCommission(FB.Mode) + QStringLiteral("  -  ") +
           Format(TraduirePluriel(QStringLiteral("%d ligne"), QStringLiteral("%d lignes"), n), {n});
}
TxObjet TxVueFicheBaremeCommission::Designation() { return TxObjet::La(Traduire("fiche du barème de commission")); }

// Scale lines and representatives refer to the scale by its code, so a saved code must not change:
// they would be left pointing at a code that no longer exists.
void TxVueFicheBaremeCommission::FigerCode(bool fige)
{
    FChCode->SetLectureSeule(fige);
    if (fige) {
        FChCode->SetMessage(Traduire("Figé : déjà référencé"));
        FChCode->SetMessageDetail(Traduire("Le code d'un barème enregistré ne se change plus : dupliquez le barème pour en faire un autre."));
    } else {
        FChCode->SetMessage(Traduire("Court : STD, VRP…"));
        FChCode->SetMessageDetail(
            Traduire("Le code désigne le barème sur la fiche des représentants. Il ne se change plus une fois enregistré."));
    }
}

void TxVueFicheBaremeCommission::Charger(const QString& cle)
{
    // An empty key starts a new scale, and so does a key whose scale is not found: the second test
    // replaces what was read by a fresh scale.
    FB = Rogner(cle).isEmpty() ? TxCommissions::Nouveau() : TxCommissions::Lire(Rogner(cle));
    if (!FB.Existant)
        FB = TxCommissions::Nouveau();
    // The flag covers the whole filling, so that FB is not read back from controls that still show
    // the previous scale.
    FEnPose = true;
    FChCode->SetTexte(FB.Code);
    FChLibelle->SetTexte(FB.Libelle);
    FCbSousFamilles->SetCoche(FB.SousFamilles);
    FLsSur->SetValeur(CodeCalculeSur(FB.CalculeSur));
    FLsMode->SetValeur(CodeModeCommission(FB.Mode));
    FLsBornes->SetValeur(CodeGrandeurCommission(FB.Bornes));
    FLsBase->SetValeur(CodeGrandeurCommission(FB.Base));
    FEnPose = false;
    FigerCode(FB.Existant);
    // A cell still being typed belongs to the scale shown before. It is dropped, not validated,
    // because validating would write it into FB, which already holds the new scale.
    FTableau->AbandonnerSaisie();
    MajLignes();
}

// Copies the controls into FB, except the lines, which EcrireCellule has already written there.
void TxVueFicheBaremeCommission::LireControles()
{
    // The code is taken from the field only for a new scale; an existing one keeps the code it was
    // loaded with.
    if (!FB.Existant)
        FB.Code = Rogner(FChCode->Texte());
    FB.Libelle = Rogner(FChLibelle->Texte());
    FB.CalculeSur = CalculeSurDeCode(FLsSur->Valeur());
    FB.Mode = ModeCommissionDeCode(FLsMode->Valeur());
    FB.Base = GrandeurCommissionDeCode(FLsBase->Valeur());
    // Mode and base must be read before this line. By band, the bounds take the base whatever
    // their list shows: with margin as the base, FB.Bornes becomes margin even if the list still
    // says turnover.
    FB.Bornes = FB.Mode == mcoTranche ? FB.Base : GrandeurCommissionDeCode(FLsBornes->Valeur());
    FB.SousFamilles = FCbSousFamilles->Coche();
}

// Brings the bounds list in line with FB.Mode: locked on the base by band, free otherwise unless
// the form is in consultation. It reads FB, so LireControles or Charger must have run first.
void TxVueFicheBaremeCommission::MajBornes()
{
    const bool tranche = FB.Mode == mcoTranche;
    FLsBornes->SetLectureSeule(tranche || Consultation());
    if (tranche) {
        // ChoixChange calls MajLignes, which calls this method: without the flag, a selection
        // raised by SetValeur would come back here and mark the form as modified.
        FEnPose = true;
        FLsBornes->SetValeur(CodeGrandeurCommission(FB.Base));
        FEnPose = false;
        FLsBornes->SetMessage(Traduire("Par tranche : comme la base"));
        FLsBornes->SetMessageDetail(
            Traduire("Par tranche, les bornes et la base de calcul sont la même grandeur : les bornes suivent la base."));
    } else {
        FLsBornes->SetMessage(Traduire("Ce que mesurent « De » et « À »"));
        FLsBornes->SetMessageDetail(
            Traduire("La grandeur comparée aux bornes « De » et « À » de chaque ligne. Elle peut différer de la base de calcul."));
    }
}

QString TxVueFicheBaremeCommission::TexteAide() const
{
    const QString mode = FB.Mode == mcoTranche
                             ? Traduire("Par tranche : chaque ligne atteinte rémunère la part de la base comprise entre ses bornes.")
                             : Traduire("Sur la globalité : la ligne dont les bornes encadrent la valeur s'applique à toute la base.");
    // The percentage of margin and the discount rate are compared as percentages; turnover and
    // margin as amounts. By band the bounds equal the base, so the wording is then about amounts.
    const QString bornes = FB.Bornes == gcoPctMarge || FB.Bornes == gcoRemise ? Traduire("Les bornes sont des pourcentages.")
                                                                              : Traduire("Les bornes sont des montants hors taxes.");
    return mode + u' ' + bornes + u' ' + Traduire("« À » vide : sans plafond. « Du » et « Au » vides : toujours.");
}

// Brings the whole page back in line with FB: row count, cells, buttons, bounds list and help
// text. To be called after each load, each added or removed line and each change of a drop-down.
void TxVueFicheBaremeCommission::MajLignes()
{
    FTableau->SetNbLignes(int(FB.Lignes.size()));
    FTableau->Rafraichir();
    FBtRetirer->setEnabled(!FB.Lignes.isEmpty() && !Consultation());
    FBtAjouter->setEnabled(!Consultation());
    MajBornes();
    FEtiAide->SetTexte(TexteAide());
}

void TxVueFicheBaremeCommission::ChoixChange()
{
    // FB is updated first, because MajLignes derives the state of the bounds list and the help
    // text from it.
    LireControles();
    MajLignes();
    MarquerModifiee();
}

QString TxVueFicheBaremeCommission::LireCellule(int r, int c) const
{
    if (r < 0 || r >= FB.Lignes.size())
        return {};
    const TxLigneBareme& l = FB.Lignes[r];
    switch (c) {
    // The cell returns the code; the list elements of the column translate it into a label.
    case 0: return CodeTypeLigneBareme(l.TypeLigne);
    case 1: return l.TypeLigne == tlbFamille ? l.Famille : l.TypeLigne == tlbArticle ? l.CodeArticle : QString();
    case 2: return FormaterNombre(l.De, 2);
    // An upper bound of 0 means no ceiling and shows as an empty cell. The lower bound above is
    // shown even at 0, while a zero rate or fixed amount is left blank.
    case 3: return l.A > 0 ? FormaterNombre(l.A, 2) : QString();
    case 4: return l.Taux != 0 ? xFormaterTaux(l.Taux) : QString();
    case 5: return l.Fixe != Monnaie() ? FormaterMontantSymbole(l.Fixe) : QString();
    case 6: return l.Debut.EstVide() ? QString() : FormaterDateCourte(l.Debut.VersDate());
    case 7: return l.Fin.EstVide() ? QString() : FormaterDateCourte(l.Fin.VersDate());
    default: return {};
    }
}

bool TxVueFicheBaremeCommission::CelluleFigee(int r, int c) const
{
    // A general line applies to no particular family or article, so its associated code cannot be
    // typed.
    return c == 1 && r >= 0 && r < FB.Lignes.size() && FB.Lignes[r].TypeLigne == tlbGeneral;
}

// Writes one typed cell into FB.Lignes. False refuses the input, with the reason in message; true
// accepts it, and a message then says that the value was brought back to a limit. A refused value
// leaves the line unchanged.
bool TxVueFicheBaremeCommission::EcrireCellule(int r, int c, const QString& valeur, QString& message)
{
    message.clear();
    if (r < 0 || r >= FB.Lignes.size())
        return false;
    TxLigneBareme& l = FB.Lignes[r];
    const QString v = Rogner(valeur);
    switch (c) {
    case 0: {
        const TxTypeLigneBareme t = TypeLigneBaremeDeCode(v);
        // A family code means nothing on an article line, and the reverse, so a change of type
        // clears the association. Choosing the same type again keeps it.
        if (t != l.TypeLigne) {
            l.Famille.clear();
            l.IdArticle = 0;
            l.CodeArticle.clear();
        }
        l.TypeLigne = t;
        break;
    }
    case 1:
        // Nothing to store on a general line: the input is accepted but the form is not marked as
        // modified.
        if (l.TypeLigne == tlbGeneral)
            return true;
        // An empty code is accepted while typing and removes the association.
        if (v.isEmpty()) {
            l.Famille.clear();
            l.IdArticle = 0;
            l.CodeArticle.clear();
        } else if (l.TypeLigne == tlbFamille) {
            // The search ignores case, and the line keeps the code as the table spells it, not as
            // it was typed.
            const QString f = Connexion().ScalaireChaine(QStringLiteral("SELECT CODE FROM FAMILLES_ARTICLE WHERE UPPER(CODE) = ?"),
                                                         {v.toUpper()}, {});
            if (Rogner(f).isEmpty()) {
                message = Traduire("Famille inconnue.");
                return false;
            }
            l.Famille = Rogner(f);
        } else {
            const qint64 id =
                Connexion().ScalaireInt64(QStringLiteral("SELECT ID_ARTICLE FROM ARTICLES WHERE UPPER(CODE) = ?"), {v.toUpper()}, 0);
            if (id <= 0) {
                message = Traduire("Article inconnu.");
                return false;
            }
            // An article line holds both the identifier and the code. The code is read back by
            // identifier so that the two describe the same article.
            l.IdArticle = int32_t(id);
            l.CodeArticle =
                Rogner(Connexion().ScalaireChaine(QStringLiteral("SELECT CODE FROM ARTICLES WHERE ID_ARTICLE = ?"), {id}, {}));
        }
        break;
    case 6:
    case 7: {
        DateHeure d;
        // An empty date lifts the limit on that side; a text that cannot be interpreted is refused
        // and the former date stays.
        if (!v.isEmpty() && !TZov_Date::Interpreter(v, d)) {
            message = Traduire("Date attendue : jj/mm/aaaa.");
            return false;
        }
        (c == 6 ? l.Debut : l.Fin) = v.isEmpty() ? DateHeure() : d.SansHeure();
        break;
    }
    case 2:
    case 3:
    case 4:
    case 5: {
        double x = 0;
        if (!LireNombre(v, x)) {
            message = Traduire("Nombre attendu.");
            return false;
        }
        // A negative number is refused, whereas one that is too large is brought back to the limit
        // and accepted.
        if (x < 0) {
            message = Traduire("Un nombre négatif n'a pas de sens ici.");
            return false;
        }
        // A rate of 120 becomes 100 and is stored, with the message as a notice. The rate has to
        // be tested first, since its limit is lower than the common ceiling.
        if (c == 4 && x > 100) {
            x = 100;
            message = Traduire("Ramené à 100 %");
        } else if (x > PlafondNombre) {
            x = PlafondNombre;
            message = Format(Traduire("Ramené à %s"), {FormaterMontant(Monnaie::DepuisDouble(PlafondNombre))});
        }
        // Bounds and fixed amount keep two decimals and the rate four, so 0.125 is stored as 0.12
        // in De but as 0.125 in the rate.
        if (c == 2)
            l.De = Arrondi(x, 2);
        else if (c == 3)
            l.A = Arrondi(x, 2);
        else if (c == 4)
            l.Taux = Arrondi(x, 4);
        else
            l.Fixe = Monnaie::DepuisDouble(Arrondi(x, 2));
        break;
    }
    default: return false;
    }
    // Reached by accepted values only. The whole table is redrawn because a change of type also
    // affects the code cell beside it.
    FTableau->Rafraichir();
    MarquerModifiee();
    return true;
}

// Used by the table and by the Ajouter button. False means the scale already has its maximum
// number of lines, in which case the message is shown in the table and nothing is added.
bool TxVueFicheBaremeCommission::NouvelleLigne()
{
    if (FB.Lignes.size() >= NbLignesBaremeMax) {
        FTableau->Dire(Format(Traduire("Un barème ne porte pas plus de %d lignes."), {NbLignesBaremeMax}), true);
        return false;
    }
    FB.Lignes.append(TxLigneBareme());
    MajLignes();
    MarquerModifiee();
    return true;
}

void TxVueFicheBaremeCommission::AjouterClic()
{
    if (!NouvelleLigne())
        return;
    // The focus is requested only when the table can take it; the cursor is placed on the type
    // cell of the new last line either way.
    if (FTableau->isEnabled() && FTableau->isVisible())
        FTableau->setFocus();
    FTableau->AllerA(int(FB.Lignes.size()) - 1, 0, false);
}

void TxVueFicheBaremeCommission::RetirerClic()
{
    const int r = FTableau->LigneCourante();
    if (r < 0 || r >= FB.Lignes.size())
        return;
    // The cell being typed is closed while its row still exists. Once the row is removed, the
    // following lines move up, and a late validation would write into another line. The result is
    // not tested because the line goes away in any case, and the next call clears any message it
    // left.
    FTableau->ValiderSaisie();
    FTableau->Dire({}, false);
    FB.Lignes.removeAt(r);
    MajLignes();
    MarquerModifiee();
}

// Suggests up to 12 families or articles whose code or label contains the typed text, ignoring
// case. Other columns and general lines get no suggestion.
QVector<TxCodeLibelle> TxVueFicheBaremeCommission::Proposer(int r, int c, const QString& texte) const
{
    if (c != 1 || r < 0 || r >= FB.Lignes.size() || FB.Lignes[r].TypeLigne == tlbGeneral)
        return {};
    QVector<TxCodeLibelle> res;
    try {
        // The table name is one of two constants and the typed text travels as a parameter. The
        // cast gives that parameter 250 characters; otherwise it could take the length of the
        // compared column, which the text with its two % signs may exceed.
        auto q = Connexion().Requete(QStringLiteral("SELECT FIRST 12 CODE, LIBELLE FROM ") +
                                     (FB.Lignes[r].TypeLigne == tlbFamille ? QStringLiteral("FAMILLES_ARTICLE") : QStringLiteral("ARTICLES")) +
                                     QStringLiteral(" WHERE (UPPER(CODE) LIKE CAST(:F AS VARCHAR(250)) OR UPPER(LIBELLE) LIKE CAST(:F AS "
                                                    "VARCHAR(250))) ORDER BY CODE"));
        q->Lier(QStringLiteral("F"), QStringLiteral("%") + Rogner(texte).toUpper() + QStringLiteral("%"));
        for (bool ok = q->Ouvrir(); ok && !q->Eof(); ok = q->Suivant())
            res.append({Rogner(q->Champ(0).Texte()), Rogner(q->Champ(1).Texte())});
    } catch (const std::exception&) {
        // Suggestions are only a help while typing, so a failed query gives an empty list and does
        // not interrupt the user.
        return {};
    }
    return res;
}

// Opens the selection dialog for the line's type and writes the choice straight into FB, without
// going through EcrireCellule; it therefore marks the form and redraws the table itself.
void TxVueFicheBaremeCommission::Rechercher(int r, int c, const QString& texte)
{
    if (c != 1 || r < 0 || r >= FB.Lignes.size())
        return;
    // This reference is kept while the dialog is open, so FB.Lignes must not gain or lose lines in
    // the meantime.
    TxLigneBareme& l = FB.Lignes[r];
    TxLigneChoix choix;
    if (l.TypeLigne == tlbFamille) {
        // The constant 1 fills the identifier column the dialog's query provides for; a family is
        // kept by its code alone, so choix.Id is not used here.
        if (!xChoisir(Traduire("Choisir une famille d'articles"),
                      QStringLiteral("SELECT 1, CODE, LIBELLE FROM FAMILLES_ARTICLE WHERE (UPPER(CODE) LIKE CAST(:F AS VARCHAR(250)) OR "
                                     "UPPER(LIBELLE) LIKE CAST(:F AS VARCHAR(250))) ORDER BY CODE"),
                      choix, texte))
            return;
        l.Famille = Rogner(choix.Code);
    } else if (l.TypeLigne == tlbArticle) {
        if (!xChoisirParmiArticles(Traduire("Choisir un article"),
                                   QStringLiteral("SELECT A.ID_ARTICLE, A.CODE, A.LIBELLE FROM ARTICLES A WHERE (UPPER(A.CODE) LIKE "
                                                  "CAST(:F AS VARCHAR(250)) OR UPPER(A.LIBELLE) LIKE CAST(:F AS VARCHAR(250))) ORDER "
                                                  "BY A.CODE FETCH FIRST 200 ROWS ONLY"),
                                   choix, texte, QStringLiteral("A")))
            return;
        // Identifier and code are set together, as in EcrireCellule. The family is already empty,
        // since the change of type cleared it.
        l.IdArticle = choix.Id;
        l.CodeArticle = Rogner(choix.Code);
    } else {
        return;
    }
    MarquerModifiee();
    FTableau->Rafraichir();
    FTableau->Dire({}, false);
    // Moves on to De, the next cell to fill once the code is known.
    FTableau->AllerA(r, 2, false);
}

// Runs the checks in order: code already taken, cell still being typed, then the rules of
// FB.Verifier. The first one that fails stops the save and shows the user where.
bool TxVueFicheBaremeCommission::Valider()
{
    // Only a new scale is tested, because an existing one would find its own code.
    if (!FB.Existant && TxCommissions::Existe(Rogner(FChCode->Texte()))) {
        FChCode->Refuser(Traduire("Ce code est déjà attribué"));
        FChCode->Focaliser();
        return false;
    }
    // Verifier looks at FB, so a value still in the cell editor has to be written there first; if
    // it is refused, the save stops.
    if (!FTableau->ValiderSaisie())
        return false;
    LireControles();
    uint8_t code = 0;
    int ligne = -1;
    if (FB.Verifier(code, ligne))
        return true;
    const QString message = TxCommissions::MessageVerification(code, ligne);
    // No line number means the error concerns the scale as a whole and goes to a message box.
    // Otherwise the cursor is put on the faulty cell and the message shown in the table.
    if (ligne < 0) {
        Alerter(TxPhrase::DuProgramme(message));
        return false;
    }
    if (FTableau->isEnabled() && FTableau->isVisible())
        FTableau->setFocus();
    FTableau->AllerA(ligne, xColonneErreur(code), false);
    FTableau->Dire(message, true);
    return false;
}

QString TxVueFicheBaremeCommission::Ecrire()
{
    LireControles();
    // The stored code is the one returned, so the field is refreshed with it and then locked. If
    // saving throws, the lines below do not run and the code of a new scale can still be changed.
    const QString code = TxCommissions::Enregistrer(FB);
    FChCode->SetTexte(code);
    FigerCode(true);
    MajLignes();
    return code;
}

// Deletes by the code held in FB, not by the text of the code field.
bool TxVueFicheBaremeCommission::SupprimerFiche() { return xSupprimerBareme(FB.Code); }

} // namespace zov
