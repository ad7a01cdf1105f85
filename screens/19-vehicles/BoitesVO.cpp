/*
 * Builds two dialogs from a stock vehicle's record and prepares the texts they show. The identity
 * box loads its controls from the record in the constructor and changes no record until Lire is
 * called, which copies the controls into the one it is given. The VAT box is read-only: its
 * constructor works out the rules and the calculation lines once, and the table then fetches its
 * cells through Cellule. Each box owns its dialog through FForm, and its other control pointers
 * refer to children of that dialog, so they are good for as long as the box lives. Opening the
 * dialog is left to the caller, through Form().
 */
#include "screens/19-vehicles/BoitesVO.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "data/reference/FormatMonnaie.h"
#include "ui/forms/Fiche.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/PetitsControles.h"

namespace zov {

// trimmed(), not Rogner: the space before the symbol is a no-break one.
QString MontantSansSymbole(Monnaie montant) { return FormaterMontantSymbole(montant).remove(QStringLiteral("€")).trimmed(); }

QString CoefficientTva(double taux)
{
    QString t = QString::number(1 + taux / 100, 'f', 4);
    // Trailing zeros go until two decimals are left: 20 gives 1.2000, then 1,20; 5.5 gives 1.0550,
    // then 1,055. The length compared with 3 counts the point itself. The comma replaces the point
    // last, because the loop searches for the point.
    while (t.endsWith(u'0') && t.indexOf(u'.') >= 0 && t.size() - t.indexOf(u'.') > 3)
        t.chop(1);
    return t.replace(u'.', u',');
}

// ---------------------------------------------------------------------------
// Identity document

TxBoitePiece::TxBoitePiece(const TxVehiculeParc& parc)
{
    FForm.reset(CreerFenetreDialogue(Traduire("Pièce d'identité du vendeur"), 520, 262));
    TxFenetreDialogue* f = FForm.get();
    AjouterEtiquette(f,
                     Traduire("La pièce que le vendeur vous présente quand il vous cède son véhicule : le livre de police "
                              "l'imprime avec son nom et son adresse."),
                     20, 14, 480, TxRoleTexte::rtFaible);
    // Lays out one row; the label sits 4 units lower than the 24-high control so that their texts
    // line up.
    auto ligne = [f](int y, const QString& titre, QWidget* zone, int largeur) {
        AjouterEtiquette(f, titre, 20, y + 4, 122, TxRoleTexte::rtCorps);
        xPlacer(zone, f, 150, y, largeur, 24);
    };
    FLsNature = new TZov_ListeDeroulante(f);
    FLsNature->setObjectName(QStringLiteral("Nature"));
    FLsNature->SetCompact(true);
    FLsNature->SetAvecVide(true);
    FLsNature->SetAvecCode(false);
    FLsNature->SetModifiable(true);
    // Code and label are the same translated words, so the nature is matched below by its text and
    // not by a fixed key.
    for (const char* n : {"Carte nationale d'identité", "Passeport", "Permis de conduire", "Titre de séjour", "Extrait Kbis"})
        FLsNature->Ajouter(Traduire(n), Traduire(n));
    // A nature typed freely once stays offered.
    const QString nature = Rogner(parc.PieceNature);
    if (!nature.isEmpty()) {
        bool connue = false;
        // Case is ignored: a stored "PASSEPORT" counts as the "Passeport" already offered and adds
        // no second row.
        for (int i = 0; i < FLsNature->NbElements(); ++i)
            connue = connue || Rogner(FLsNature->Element(i).Code).compare(nature, Qt::CaseInsensitive) == 0;
        if (!connue)
            FLsNature->Ajouter(nature, nature);
        // By now a matching row exists, offered from the start or just added; the first one is
        // selected. An empty nature selects nothing.
        for (int i = 0; i < FLsNature->NbElements(); ++i)
            if (Rogner(FLsNature->Element(i).Code).compare(nature, Qt::CaseInsensitive) == 0) {
                FLsNature->SetIndexElement(i);
                break;
            }
    }
    ligne(62, Traduire("Nature"), FLsNature, 350);
    FChNumero = new TZov_Champ(f);
    FChNumero->setObjectName(QStringLiteral("Numero"));
    FChNumero->SetCompact(true);
    FChNumero->SetLongueurMax(40);
    FChNumero->SetTexte(parc.PieceNumero);
    ligne(94, Traduire("Numéro"), FChNumero, 350);
    FDtDate = new TZov_Date(f);
    FDtDate->setObjectName(QStringLiteral("Date"));
    FDtDate->SetCompact(true);
    FDtDate->SetValeur(parc.PieceDate);
    ligne(126, Traduire("Délivrée le"), FDtDate, 150);
    FChAutorite = new TZov_Champ(f);
    FChAutorite->setObjectName(QStringLiteral("Autorite"));
    FChAutorite->SetCompact(true);
    FChAutorite->SetLongueurMax(60);
    FChAutorite->SetTexte(parc.PieceAutorite);
    ligne(158, Traduire("Délivrée par"), FChAutorite, 350);
    // Neither button writes to the record: they close the dialog with a result, from which the
    // caller can decide whether to call Lire.
    AjouterBouton(f, Traduire("Annuler"), 270, 210, 110, TxGenreBouton::gbSecondaire)->SetModalResult(mrCancel);
    ToucheEnregistrer(AjouterBouton(f, Traduire("Valider"), 390, 210, 110, TxGenreBouton::gbPrimaire))->SetModalResult(mrOk);
}

// Defined here because the header merely forward-declares TxFenetreDialogue, and unique_ptr needs
// the complete type to delete it.
TxBoitePiece::~TxBoitePiece() = default;

void TxBoitePiece::Lire(TxVehiculeParc& parc) const
{
    // Blanks are trimmed before the cut, so they do not use up the length. The cut to 40 matters
    // most for the nature, a free entry given no maximum length above.
    parc.PieceNature = Rogner(FLsNature->Valeur()).left(40);
    parc.PieceNumero = Rogner(FChNumero->Texte()).left(40);
    // The day alone is kept, without a time.
    parc.PieceDate = FDtDate->Valeur().SansHeure();
    parc.PieceAutorite = Rogner(FChAutorite->Texte()).left(60);
}

// ---------------------------------------------------------------------------
// Margin VAT help

TxBoiteAideTva::TxBoiteAideTva(const TxVehiculeParc& parc)
{
    FForm.reset(CreerFenetreDialogue(Traduire("TVA sur la marge ou TVA ?"), 800, 474));
    TxFenetreDialogue* f = FForm.get();
    AjouterEtiquette(f, Traduire("C'est la facture d'achat du véhicule qui dit le type de TVA de sa revente."), 20, 14, 760,
                     TxRoleTexte::rtCorps);
    const QString marge = LibelleTypeTvaVO(QStringLiteral("MARGE"));
    const QString tva = LibelleTypeTvaVO(QStringLiteral("TVA"));
    // Three texts per row, in the order of the columns defined below, since Cellule answers by
    // index.
    FLignes = {
        {Traduire("un particulier - un achat, ou une reprise"), Traduire("pas de TVA"), marge},
        {Traduire("un négociant qui vend lui-même sur la marge"), Traduire("pas de TVA, la mention du régime de la marge"), marge},
        {Traduire("un vendeur qui ne facture pas la TVA (franchise)"), Traduire("pas de TVA, la mention de la franchise"), marge},
        {Traduire("une entreprise qui facture la TVA"), Traduire("la TVA y est écrite"), tva},
        {Traduire("un véhicule neuf - moins de six mois, ou moins de 6 000 km"), QString(), tva},
    };
    FTab = static_cast<TZov_Tableau*>(xPlacer(new TZov_Tableau(f), f, 20, 44, 760, 168));
    FTab->setObjectName(QStringLiteral("Regles"));
    FTab->SetLignesLibres(false);
    FTab->SetLectureSeule(true);
    FTab->DefinirColonnes({ColonneTableau(QStringLiteral("ACHAT"), Traduire("Le véhicule a été acheté à…"), 336, ceFige),
                           ColonneTableau(QStringLiteral("FACTURE"), Traduire("Sa facture d'achat"), 282, ceFige),
                           ColonneTableau(QStringLiteral("TVA"), Traduire("Type de TVA"), 138, ceFige)});
    // The table asks for its texts through this handler, so FLignes is filled before the number of
    // rows is set.
    FTab->OnLireCellule = [this](QObject*, int l, int c) { return Cellule(l, c); };
    FTab->SetNbLignes(int(FLignes.size()));

    // The vehicle's own figures only when they give a margin to tax.
    const bool siens = parc.SurLaMarge() && Monnaie() < parc.PrixAchatTTC && parc.PrixAchatTTC < parc.PrixVenteTTC;
    // The comparisons above are strict: a purchase price of zero, or a sale at or below the
    // purchase price, brings in the example figures. Both prices switch together, so a real price
    // is not mixed with an example one.
    const Monnaie a = siens ? parc.PrixAchatTTC : Monnaie::DepuisUnites(50000000);
    const Monnaie v = siens ? parc.PrixVenteTTC : Monnaie::DepuisUnites(80000000);
    double t = siens ? parc.TauxTvaMarge : 0;
    // The example, or a vehicle with no rate above 0, is worked out at 20 %.
    if (t <= 0)
        t = 20;
    const Monnaie e = v - a;
    // The gap includes the VAT, so it is divided and not multiplied by the rate. Bought at 5 000
    // and sold at 8 000 at 20 %: the gap is 3 000, the base 3 000 / 1.20 = 2 500, the VAT 500. The
    // VAT is shown as gap less rounded base, so the two add up to the gap to the cent: 100 gives
    // 83.33 and 16.67.
    const Monnaie b = ArrondirAuCentime(e.VersDouble() / (1 + t / 100));
    const QString k = CoefficientTva(t);
    FCalcul << Format(siens ? Traduire("Ce véhicule : acheté %s, vendu %s.") : Traduire("Exemple : un véhicule acheté %s, vendu %s."),
                      {FormaterMontantSymbole(a), FormaterMontantSymbole(v)})
            << Format(Traduire("1. La marge TTC est l'écart entre la vente et l'achat : %s − %s = %s"),
                      {MontantSansSymbole(v), MontantSansSymbole(a), FormaterMontantSymbole(e)})
            << Format(Traduire("2. Cet écart contient la TVA. La base est l'écart divisé par %s : %s ÷ %s = %s"),
                      {k, MontantSansSymbole(e), k, FormaterMontantSymbole(b)})
            << Format(Traduire("3. La TVA est le reste : %s − %s = %s"),
                      {MontantSansSymbole(e), MontantSansSymbole(b), FormaterMontantSymbole(e - b)})
            << Traduire("Les cessions internes - la remise en état - n'entrent pas dans ce calcul : elles viennent en moins sur "
                        "la marge prévue.")
            << Traduire("Vendu moins cher qu'acheté : pas de TVA sur la marge.");
    AjouterEtiquette(f, Traduire("Le calcul de la TVA sur la marge"), 20, 226, 760, TxRoleTexte::rtTitre);
    // Six lines, 22 units apart, from 256 to 366; the button starts at 422.
    for (int i = 0; i < FCalcul.size(); ++i)
        AjouterEtiquette(f, FCalcul[i], 20, 256 + 22 * i, 760, TxRoleTexte::rtCorps);
    AjouterBouton(f, Traduire("Fermer"), 670, 422, 110, TxGenreBouton::gbPrimaire)->SetModalResult(mrOk);
}

// Kept out of the header for the same reason as the other box's destructor.
TxBoiteAideTva::~TxBoiteAideTva() = default;

QString TxBoiteAideTva::Cellule(int ligne, int colonne) const
{
    // The row is tested before the column, because the column test already indexes FLignes by that
    // row.
    if (ligne < 0 || ligne >= FLignes.size() || colonne < 0 || colonne >= FLignes[ligne].size())
        return {};
    return FLignes[ligne][colonne];
}

} // namespace zov
