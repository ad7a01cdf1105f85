/*
 * Shows stock rows to replenish for one rule and one depot, and turns them into supplier orders.
 * Two drop-down lists hold the only filter state; Mode() and IdDepot() decode them each time they
 * are needed. SqlListe feeds that pair to the list's query, and Commander feeds the same pair to
 * PropositionsReappro, so the orders cover the same mode and depot as the screen. A change in
 * either list goes through ChangerMode, which swaps the query, updates the description and reads
 * again. The constructor has to fill both lists before that chain can run.
 */
#include "screens/21-stock/Reappro.h"

#include "core/Connexion.h"
#include "core/Langue.h"
#include "core/Session.h"
#include "core/Types.h"
#include "data/documents/CommandesFournisseurs.h"
#include "data/lists/Source.h"
#include "screens/21-stock/CommanderFournisseurs.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/Registre.h"
#include "ui/lists/Grille.h"

#include <algorithm>

namespace zov {

namespace {

// The position in this array is the mode number passed to the data layer, so reordering it would
// change which rule a code selects. The loop bound of 4 in IndexModeReappro has to follow its
// length.
const char* const Codes[] = {"PHYSIQUE", "THEORIQUE", "MINIMUM", "MAXIMUM"};

// Mode 2 has no case of its own: it shares the default, matching the fallback of IndexModeReappro.
QString LibelleMode(int32_t mode)
{
    switch (mode) {
    case 0:
        return Traduire("Stock physique négatif, ramené à zéro");
    case 1:
        return Traduire("Stock théorique négatif, ramené à zéro");
    case 3:
        return Traduire("Jusqu'au stock maximum");
    default:
        return Traduire("Jusqu'au stock minimum");
    }
}

} // namespace

int32_t IndexModeReappro(const QString& code)
{
    // Trimmed and compared without case: " maximum " gives 3, while an empty or unknown text
    // matches nothing and ends as 2.
    for (int32_t i = 0; i < 4; ++i)
        if (Rogner(code).compare(QLatin1String(Codes[i]), Qt::CaseInsensitive) == 0)
            return i;
    return 2;
}

QString DescriptionModeReappro(int32_t mode)
{
    // These texts only tell the user the rule; the rows themselves are picked by the query from
    // SqlReappro, so a change of rule there needs its text changed here.
    switch (mode) {
    case 0:
        return Traduire("Les couples article-dépôt dont le stock physique est négatif : la quantité le ramène à zéro.");
    case 1:
        return Traduire("Les couples dont le stock théorique (physique + attendu − à livrer) est négatif : la quantité le "
                        "ramène à zéro.");
    case 3:
        return Traduire("Les couples dont le stock théorique (physique + attendu − à livrer) est sous le maximum : la "
                        "quantité le remonte au maximum.");
    default:
        return Traduire("Les couples dont le stock théorique (physique + attendu − à livrer) est sous le minimum : la "
                        "quantité le remonte au minimum. Les seuils sont ceux du dépôt, sinon ceux de la fiche article.");
    }
}

TxVueReappro::TxVueReappro(QWidget* parent) : TxVueLignesStock(parent)
{
    SetTitre(Traduire("Réapprovisionnements"));
    FListeMode = new TZov_ListeDeroulante(this);
    FListeMode->setObjectName(QStringLiteral("Mode"));
    FListeMode->SetTitre(Traduire("Reconstituer le stock"));
    FListeMode->SetAvecVide(false);
    FListeMode->SetAvecCode(false);
    // Display order only, with the minimum first. Each entry carries its code and Mode() reads
    // that code back, so the order can change without touching the mode numbers.
    for (int32_t m : {2, 3, 1, 0})
        FListeMode->Ajouter(QString::fromLatin1(Codes[m]), LibelleMode(m));
    FListeMode->ChoisirCode(QStringLiteral("MINIMUM"));
    FListeDepot = new TZov_ListeDeroulante(this);
    FListeDepot->setObjectName(QStringLiteral("Depot"));
    FListeDepot->SetTitre(Traduire("Dépôt"));
    FListeDepot->SetMessage(Traduire("Vide : tous les dépôts"));
    FListeDepot->SetAvecVide(true);
    FListeDepot->SetAvecCode(false);
    // If the query fails to open, the loop is skipped and only the empty choice, meaning every
    // depot, remains. The id is stored as the entry's text value, which IdDepot converts back.
    auto q = Connexion().Requete(QStringLiteral("SELECT ID_DEPOT, CODE, LIBELLE FROM DEPOTS ORDER BY CODE"));
    for (bool ok = q->Ouvrir(); ok && !q->Eof(); q->Suivant())
        FListeDepot->Ajouter(QString::number(q->Champ(0).Entier()),
                             Rogner(q->Champ(1).Texte()) + QStringLiteral(" - ") + Rogner(q->Champ(2).Texte()));
    FEtiMode = new TZov_Etiquette(this);
    FEtiMode->setObjectName(QStringLiteral("Description"));
    FEtiMode->SetRole(TxRoleTexte::rtFaible);
    FEtiMode->SetMultiligne(true);
    Construire();
    // The handlers are attached after Construire, so the choice of MINIMUM and the filling above
    // cannot reach ChangerMode through them.
    FListeMode->OnSelection = [this](QObject*) { ChangerMode(); };
    FListeDepot->OnSelection = [this](QObject*) { ChangerMode(); };
    MajMode();
}

int32_t TxVueReappro::Mode() const { return FListeMode ? IndexModeReappro(FListeMode->Valeur()) : 2; }

int32_t TxVueReappro::IdDepot() const
{
    // The empty choice does not convert, so ok is false and the result is 0, meaning all depots.
    // "12" gives 12; a zero or negative number also ends as 0.
    bool ok = false;
    const int32_t id = FListeDepot ? FListeDepot->Valeur().toInt(&ok) : 0;
    return ok && id > 0 ? id : 0;
}

// Serves both lists, since the query depends on the mode and the depot together. The description
// changes only with the mode, but setting it again for a depot change is harmless.
void TxVueReappro::ChangerMode()
{
    ChangerSource(SqlListe(), ChampCle());
    MajMode();
    // A new source holds nothing until read.
    Rafraichir();
}

void TxVueReappro::MajMode() { FEtiMode->SetTexte(DescriptionModeReappro(Mode())); }

QString TxVueReappro::SqlListe() { return TxPiecesVente::SqlReappro(Mode(), IdDepot(), 0); }

void TxVueReappro::DefinirColonnes()
{
    // Starts from an empty set so that a second call does not add the same columns twice.
    Source()->ViderColonnes();
    AjouterColonne(QStringLiteral("ARTICLE"), Traduire("Article"), tcTexte, 130, true, true);
    AjouterColonne(QStringLiteral("LIBELLE"), Traduire("Libellé"), tcTexte, 220);
    AjouterColonne(QStringLiteral("GAMME"), Traduire("Gamme"), tcTexte, 110, false);
    AjouterColonne(QStringLiteral("DEPOT"), Traduire("Dépôt"), tcTexte, 80);
    AjouterColonne(QStringLiteral("FAMILLE"), Traduire("Famille"), tcTexte, 90, false);
    AjouterColonne(QStringLiteral("UNITE"), Traduire("Unité"), tcTexte, 60);
    // Wide enough for its caption beside the sort mark.
    AjouterColonne(QStringLiteral("PHYSIQUE"), Traduire("Stock physique"), tcDecimal, 110);
    AjouterColonne(QStringLiteral("A_LIVRER"), Traduire("À livrer"), tcDecimal, 90);
    AjouterColonne(QStringLiteral("ATTENDU"), Traduire("Attendu"), tcDecimal, 90);
    AjouterColonne(QStringLiteral("THEORIQUE"), Traduire("Théorique"), tcDecimal, 90);
    AjouterColonne(QStringLiteral("MINI"), Traduire("Minimum"), tcDecimal, 80);
    AjouterColonne(QStringLiteral("MAXI"), Traduire("Maximum"), tcDecimal, 80);
    AjouterColonne(QStringLiteral("A_COMMANDER"), Traduire("À commander"), tcDecimal, 100);
    AjouterColonne(QStringLiteral("FOURNISSEUR"), Traduire("Fournisseur"), tcTexte, 100);
    AjouterColonne(QStringLiteral("FOURNISSEUR_NOM"), Traduire("Nom du fournisseur"), tcTexte, 180);
    AjouterColonne(QStringLiteral("REF_FOURNISSEUR"), Traduire("Réf. fournisseur"), tcTexte, 120);
    AjouterColonne(QStringLiteral("DELAI"), Traduire("Délai (jours)"), tcEntier, 80, false);
    AjouterColonne(QStringLiteral("MINI_COMMANDE"), Traduire("Mini de commande"), tcDecimal, 90, false);
    // A user who may not see purchase prices gets neither column. MONTANT is then absent and the
    // loop below leaves no column totalled.
    if (Session().VoitPrixAchat()) {
        AjouterColonne(QStringLiteral("PRIX_ACHAT"), Traduire("Prix d'achat"), tcMontant, 90);
        AjouterColonne(QStringLiteral("MONTANT"), Traduire("Montant à commander"), tcMontant, 120);
    }
    AjouterColonne(QStringLiteral("ID_ARTICLE"), Traduire("Id article"), tcEntier, 70, false);
    // The amount alone adds up.
    for (const auto& c : Source()->Colonnes())
        c->Totalisable = c->Nom == QLatin1String("MONTANT");
}

void TxVueReappro::DispositionStandard()
{
    TxVueFichier::DispositionStandard();
    // Sorting by supplier first puts together the rows that concern the same supplier.
    Source()->DefinirTri({{QStringLiteral("FOURNISSEUR"), stCroissant},
                          {QStringLiteral("ARTICLE"), stCroissant},
                          {QStringLiteral("DEPOT"), stCroissant}});
    OptionsStandard(2, true);
}

QString TxVueReappro::NomSingulier() { return Traduire("ligne à réapprovisionner"); }
QString TxVueReappro::NomPluriel() { return Traduire("lignes à réapprovisionner"); }

void TxVueReappro::AjouterBoutonsActions()
{
    // These keys are the strings ExecuterAction compares; both places must change together.
    AjouterBouton(QStringLiteral("REA_COMMANDER"), Traduire("Commander aux fournisseurs…"), GlyphePanier, TxGenreBouton::gbPrimaire);
    AjouterBouton(QStringLiteral("REA_ARTICLE"), Traduire("Fiche article"), GlypheDocument, TxGenreBouton::gbSecondaire);
}

void TxVueReappro::PlacerEntete(const QRect& r)
{
    // Offsets leave a gap of 16 units: 300 + 16 = 316 for the depot, 316 + 220 + 16 = 552 for the
    // description. The description takes the remaining width but never less than 200.
    const auto e = [this](int v) { return Echelle(v); };
    FListeMode->setGeometry(r.left(), r.top(), e(300), e(72));
    FListeDepot->setGeometry(r.left() + e(316), r.top(), e(220), e(72));
    FEtiMode->setGeometry(r.left() + e(552), r.top() + e(18), std::max(e(200), r.width() - e(552)), e(52));
}

// Reads the proposals afresh instead of using the displayed rows. A failed read or an empty result
// stops here with a message; the list is read again only when CommanderReappro returns true.
void TxVueReappro::Commander()
{
    QVector<TxPropositionAchat> props;
    try {
        // The whole mode and depot, whatever the list's column filters show.
        props = TxPiecesVente::PropositionsReappro(Mode(), IdDepot(), 0);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La lecture"), TxObjet::Les(Traduire("propositions de réapprovisionnement"))));
        return;
    }
    if (props.isEmpty()) {
        Informer(TraduirePhrase("Rien à réapprovisionner dans ce mode."));
        return;
    }
    QVector<qint64> crees;
    if (CommanderReappro(props, crees))
        Rafraichir();
}

bool TxVueReappro::ExecuterAction(const QString& cle)
{
    if (cle == QLatin1String("REA_COMMANDER")) {
        Commander();
        return true;
    }
    if (cle != QLatin1String("REA_ARTICLE"))
        return TxVueLignesStock::ExecuterAction(cle);
    // With no current row the action does nothing, yet still returns true because the key belongs
    // to this view. Unknown keys have already gone to the base class.
    const int ligne = LigneChoisie();
    if (ligne >= 0)
        OuvrirArticle(ligne);
    return true;
}

} // namespace zov
