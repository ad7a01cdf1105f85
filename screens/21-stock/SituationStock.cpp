/*
 * Shows stock per article and depot, either as it stands today or as it was at the end of an
 * earlier day. FAuSoir carries that choice: empty means today, and both the list's SQL and the
 * sentence beside the date field are built from it. A typed date waits for a short timer, is read
 * by LireJourSituation, then goes to AppliquerDate, which rebuilds the source, updates the
 * sentence and refreshes the rows. The row actions open either the movements or the article of the
 * chosen line.
 */
#include "screens/21-stock/SituationStock.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Session.h"
#include "core/Types.h"
#include "data/catalogue/Situation.h"
#include "data/lists/Modele.h"
#include "data/lists/Source.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Theme.h"
#include "ui/lists/Grille.h"
#include "ui/lists/ReglesCouleur.h"

#include <QDate>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace zov {

bool LireJourSituation(const QString& texte, DateHeure aujourdhui, DateHeure& jour)
{
    const QString t = Rogner(texte);
    DateHeure d;
    // Empty text skips the parser and leaves d empty, which means today. Text that cannot be read
    // returns false with jour untouched.
    if (!t.isEmpty() && (!TZov_Date::Interpreter(t, d) || d.EstVide()))
        return false;
    d = d.SansHeure();
    // Today and later days all become the empty date: if today is 10 May, both 10 and 12 May give
    // empty, and 9 May stays 9 May.
    jour = d.EstVide() || d >= aujourdhui.SansHeure() ? DateHeure() : d;
    return true;
}

QString ModeSituation(DateHeure jour)
{
    if (jour.Jours() <= 0)
        return Traduire("La situation d'aujourd'hui. La valeur suit la valorisation de chaque article : PAMP, ou dernier "
                        "prix d'achat.");
    return Format(Traduire("Le stock du %s au soir, relu dans les mouvements, et valorisé au PAMP de ce jour-là. Le réservé, "
                           "le reste à livrer et l'attendu ne se connaissent qu'aujourd'hui."),
                  {jour.VersDate().toString(QStringLiteral("dd/MM/yyyy"))});
}

TxVueSituationStock::TxVueSituationStock(QWidget* parent) : TxVueLignesStock(parent)
{
    SetTitre(Traduire("Situation des stocks"));
    FDtDate = new TZov_Date(this);
    FDtDate->setObjectName(QStringLiteral("SituationAu"));
    FDtDate->SetTitre(Traduire("Situation au"));
    FEtiMode = new TZov_Etiquette(this);
    FEtiMode->setObjectName(QStringLiteral("Mode"));
    FEtiMode->SetRole(TxRoleTexte::rtFaible);
    FMinuterie = new QTimer(this);
    FMinuterie->setSingleShot(true);
    // The wait keeps a half-typed date from being read, and the list from being queried, at each
    // key.
    FMinuterie->setInterval(DelaiDate);
    connect(FMinuterie, &QTimer::timeout, this, [this] { DateSaisie(); });
    // Each keystroke starts the pause again.
    connect(FDtDate->Edit(), &QLineEdit::textChanged, this, [this] { FMinuterie->start(); });
    // Must follow the creation of both controls, since PlacerEntete uses them without a null test.
    // Called from this constructor, virtual calls reach this class's overrides, which they would
    // not from the base's.
    Construire();
    MajMode();
}

void TxVueSituationStock::DateSaisie()
{
    // When called other than by the timer, this cancels a pending pause that would read the same
    // text again.
    FMinuterie->stop();
    DateHeure jour;
    if (LireJourSituation(FDtDate->Edit()->text(), DateHeure::Aujourdhui(), jour))
        AppliquerDate(jour);
    else if (!FDtDate->SaisieCorrecte())
        FDtDate->update(); // said under the field as it is typed; the day shown stays
}

void TxVueSituationStock::AppliquerDate(DateHeure jour)
{
    jour = jour.SansHeure();
    // The same reduction as in LireJourSituation, for callers that pass a date directly. It keeps
    // a single value for today, on which the comparison below relies.
    if (jour.Jours() > 0 && jour >= DateHeure::Aujourdhui())
        jour = DateHeure();
    // Retyping the same day, or going from today to a future date, changes nothing and costs no
    // query.
    if (jour == FAuSoir)
        return;
    const DateHeure avant = FAuSoir;
    // Set before the calls below because SqlListe reads FAuSoir to build its query.
    FAuSoir = jour;
    try {
        ChangerSource(SqlListe(), ChampCle());
        Source()->DefinirSqlCles(SqlCles());
        Source()->DefinirColonnesLegeres(ColonnesLegeres());
    } catch (...) {
        // Without this, the sentence and the next query would follow a day that failed to load,
        // and a second try at that day would stop at the equality test above.
        FAuSoir = avant;
        throw;
    }
    MajMode();
    Rafraichir();
}

void TxVueSituationStock::MajMode() { FEtiMode->SetTexte(ModeSituation(FAuSoir)); }

QString TxVueSituationStock::SqlListe()
{
    // The translated labels go into the query as the texts of ALERTE. The colour rules in
    // DispositionStandard look for the same translations, so a wording changed here must change
    // there too.
    return SqlSituationStock(FAuSoir, Traduire("Négatif"), Traduire("Sous le minimum"), Traduire("Au-dessus du maximum"));
}

QString TxVueSituationStock::SqlCles() { return SqlSituationStockCles(); }

QStringList TxVueSituationStock::ColonnesLegeres() { return ColonnesSituationStockCles(); }

void TxVueSituationStock::DefinirColonnes()
{
    // Cleared first so that defining the columns again does not add them twice.
    Source()->ViderColonnes();
    // Without the right to see purchase prices, the four cost and value columns are not added at
    // all, rather than just hidden.
    const bool prix = Session().VoitPrixAchat();
    AjouterColonne(QStringLiteral("ARTICLE"), Traduire("Article"), tcTexte, 130, true, true);
    AjouterColonne(QStringLiteral("LIBELLE"), Traduire("Libellé"), tcTexte, 230);
    // Shown: the rows of one article by range value (sizes, colours) would look identical.
    AjouterColonne(QStringLiteral("GAMME"), Traduire("Gamme"), tcTexte, 110);
    AjouterColonne(QStringLiteral("DEPOT"), Traduire("Dépôt"), tcTexte, 80);
    AjouterColonne(QStringLiteral("FAMILLE"), Traduire("Famille"), tcTexte, 90);
    AjouterColonne(QStringLiteral("FAMILLE_LIBELLE"), Traduire("Libellé famille"), tcTexte, 150, false);
    AjouterColonne(QStringLiteral("UNITE"), Traduire("Unité"), tcTexte, 60);
    // Wide enough for its caption beside the sort mark.
    AjouterColonne(QStringLiteral("PHYSIQUE"), Traduire("Stock physique"), tcDecimal, 110);
    AjouterColonne(QStringLiteral("RESERVE"), Traduire("Réservé"), tcDecimal, 90);
    AjouterColonne(QStringLiteral("DISPONIBLE"), Traduire("Disponible"), tcDecimal, 90);
    AjouterColonne(QStringLiteral("A_LIVRER"), Traduire("À livrer"), tcDecimal, 90);
    AjouterColonne(QStringLiteral("ATTENDU"), Traduire("Attendu"), tcDecimal, 90);
    AjouterColonne(QStringLiteral("THEORIQUE"), Traduire("Théorique"), tcDecimal, 90, false);
    AjouterColonne(QStringLiteral("MINI"), Traduire("Minimum"), tcDecimal, 80);
    AjouterColonne(QStringLiteral("MAXI"), Traduire("Maximum"), tcDecimal, 80);
    AjouterColonne(QStringLiteral("ALERTE"), Traduire("Alerte"), tcTexte, 140);
    if (prix) {
        AjouterColonne(QStringLiteral("PAMP"), Traduire("PAMP"), tcMontant, 90);
        AjouterColonne(QStringLiteral("DERNIER_PA"), Traduire("Dernier PA"), tcMontant, 90, false);
        AjouterColonne(QStringLiteral("VALORISATION"), Traduire("Valorisation"), tcTexte, 90, false);
        AjouterColonne(QStringLiteral("VALEUR"), Traduire("Valeur"), tcMontant, 110);
    }
    AjouterColonne(QStringLiteral("DERNIER_MVT"), Traduire("Dernier mouvement"), tcDateHeure, 140);
    AjouterColonne(QStringLiteral("ACTIF"), Traduire("Actif"), tcBooleen, 80, false);
    AjouterColonne(QStringLiteral("ID_ARTICLE"), Traduire("Id article"), tcEntier, 70, false);
    // Quantities and the value add up; costs and thresholds do not.
    const QStringList totaux = {"PHYSIQUE", "RESERVE", "DISPONIBLE", "A_LIVRER", "ATTENDU", "THEORIQUE", "VALEUR"};
    // Assigns the flag both ways, so a column outside the list loses it. VALEUR may be missing
    // when prices are withheld; the loop runs over the columns present, so its name then matches
    // nothing.
    for (const auto& c : Source()->Colonnes())
        c->Totalisable = totaux.contains(c->Nom);
}

void TxVueSituationStock::DispositionStandard()
{
    // Names TxVueFichier directly, so any version in the immediate parent TxVueLignesStock is not
    // run. The sort and colour rules come after it, on top of the general layout.
    TxVueFichier::DispositionStandard();
    // Sorting by depot within article keeps the depots of one article next to each other.
    Source()->DefinirTri({{QStringLiteral("ARTICLE"), stCroissant}, {QStringLiteral("DEPOT"), stCroissant}});
    Disposition()->AjouterRegle(RegleCouleur(QStringLiteral("ALERTE"), Traduire("Négatif"), Couleurs().Danger));
    Disposition()->AjouterRegle(RegleCouleur(QStringLiteral("ALERTE"), Traduire("Sous le minimum"),
                                             TColor(CouleurTexteLisible(int32_t(Couleurs().Alerte))), crCellule));
    OptionsStandard(2, true);
}

QString TxVueSituationStock::NomSingulier() { return Traduire("ligne de stock"); }
QString TxVueSituationStock::NomPluriel() { return Traduire("lignes de stock"); }

void TxVueSituationStock::AjouterBoutonsActions()
{
    AjouterBouton(QStringLiteral("SIT_MOUVEMENTS"), Traduire("Mouvements"), GlypheListe, TxGenreBouton::gbPrimaire);
    AjouterBouton(QStringLiteral("SIT_ARTICLE"), Traduire("Fiche article"), GlypheDocument, TxGenreBouton::gbSecondaire);
}

void TxVueSituationStock::PlacerEntete(const QRect& r)
{
    const auto e = [this](int v) { return Echelle(v); };
    FDtDate->setGeometry(r.left(), r.top(), e(160), e(72));
    // Starts 16 units right of the 160-wide date field. The width never falls under 200 units: at
    // scale 1, a header 300 wide gives 200 rather than 124.
    FEtiMode->setGeometry(r.left() + e(176), r.top() + e(26), std::max(e(200), r.width() - e(176)), e(20));
}

bool TxVueSituationStock::ExecuterAction(const QString& cle)
{
    const bool nous = cle == QLatin1String("SIT_MOUVEMENTS") || cle == QLatin1String("SIT_ARTICLE");
    // Keys that are not this screen's own go to the parent, which keeps its actions working.
    if (!nous)
        return TxVueLignesStock::ExecuterAction(cle);
    const int ligne = LigneChoisie();
    // With no row chosen the key still counts as handled: nothing opens, and the parent is not
    // asked.
    if (ligne < 0)
        return true;
    if (cle == QLatin1String("SIT_MOUVEMENTS"))
        OuvrirSansFiche(ligne);
    else
        OuvrirArticle(ligne);
    return true;
}

} // namespace zov
