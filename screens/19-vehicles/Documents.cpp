/*
 * Builds and drives two pages of the vehicle form, one listing sales documents and one working out
 * the cost price. In both, a load method fills a vector, tells the grid its row count, and the
 * grid then reads its cells from that vector through a callback. Choosing a row stores its index
 * in FLigne, which the button and the double click use to open the matching document. The cost
 * page also passes its purchase fields to and from a TxVehicule through Montrer and Lire, and
 * recomputes the cost price when one of them changes.
 */
#include "screens/19-vehicles/Documents.h"

#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "data/documents/Ventes.h"
#include "screens/19-vehicles/Commun.h"
#include "ui/editor/OuvrirPiece.h"
#include "ui/forms/Fiche.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Nombre.h"

#include <QScrollArea>

#include <cmath>

namespace zov {

namespace {

// An empty date gives an empty cell.
QString Date(DateHeure d) { return d.EstVide() ? QString() : FormaterDateCourte(d.VersDate()); }

// Shared set-up of both grids: read-only, no free rows, and a message to show when there is
// nothing to list.
TZov_Tableau* Grille(QWidget* p, int x, int y, int w, int h, const QString& vide, const QVector<TxColonneTableau>& c)
{
    auto* t = xPlacer(new TZov_Tableau(p), p, x, y, w, h);
    t->SetLignesLibres(false);
    t->SetLectureSeule(true);
    t->SetMessageVide(vide);
    t->DefinirColonnes(c);
    return t;
}

// Takes the column by value and returns the changed copy, so it can wrap a definition inside the
// column list.
TxColonneTableau Droite(TxColonneTableau c)
{
    c.Droite = true;
    return c;
}

TZov_Etiquette* Nombre(QWidget* p, int x, int y, int w)
{
    TZov_Etiquette* e = AjouterEtiquette(p, QString(), x, y, w, TxRoleTexte::rtFaible);
    xPlacer(e, p, x, y, w, 18);
    return e;
}

} // namespace

// ----- Documents -----------------------------------------------------------------

TxPageDocumentsVehicule::TxPageDocumentsVehicule(QWidget* fiche, int largeur, int bas) : QObject(fiche)
{
    FPage = PageVehicules(fiche, largeur, bas);
    QWidget* p = FPage->widget();
    // The grid ends at bas - 38 (14 + bas - 52), which leaves 8 above the button placed at bas -
    // 30.
    FTab = Grille(p, 20, 14, largeur - 40, bas - 52, Traduire("Aucun document de vente ne porte ce véhicule."),
                  {ColonneTableau(QStringLiteral("DATE"), Traduire("Date"), 110, ceFige),
                   ColonneTableau(QStringLiteral("DOCUMENT"), Traduire("Document"), 300, ceFige),
                   ColonneTableau(QStringLiteral("CLIENT"), Traduire("Client"), 400, ceFige),
                   Droite(ColonneTableau(QStringLiteral("RELEVE"), Traduire("Relevé"), 150, ceFige))});
    FTab->setObjectName(QStringLiteral("Documents"));
    FTab->OnLireCellule = [this](QObject*, int l, int c) -> QString {
        // The grid may ask for a row outside the vector, for instance between a change of data and
        // the new row count; such a cell is blank.
        if (l < 0 || l >= FDocuments.size())
            return {};
        const TxDocumentDeVehicule& d = FDocuments[l];
        switch (c) {
        case 0: return Date(d.DatePiece);
        case 1:
            return TxPiecesVente::LibelleType(d.TypePiece) + u' '
                + (d.Numero.isEmpty() ? Traduire("(brouillon)") : d.Numero);
        case 2: return d.Client;
        default:
            // Mileage comes first, and hours show when there is no mileage. With neither, the cell
            // stays empty.
            if (d.Kilometrage > 0)
                return FormaterDecimales(double(d.Kilometrage), 0) + QStringLiteral(" km");
            if (d.Heures > 0) {
                // Hours within 0.05 of a whole number lose their decimals: 12.04 is 0.04 away and
                // is shown whole, 12.5 is 0.5 away and keeps one decimal.
                const bool entier = std::abs(d.Heures - std::round(d.Heures)) < 0.05;
                return FormaterDecimales(d.Heures, entier ? 0 : 1) + QStringLiteral(" h");
            }
            return {};
        }
    };
    FTab->OnLigneChangee = [this](QObject*, int l) { ChoisirLigne(l); };
    FTab->OnDoubleClic = [this](QObject*) { Ouvrir(); };
    FBtOuvrir = AjouterBouton(p, Traduire("Ouvrir le document"), 20, bas - 30, 190, TxGenreBouton::gbSecondaire);
    FBtOuvrir->setObjectName(QStringLiteral("OuvrirDocument"));
    xPlacer(FBtOuvrir, p, 20, bas - 30, 190, 30);
    FBtOuvrir->OnClick = [this](QObject*) { Ouvrir(); };
    FEtiNombre = Nombre(p, 224, bas - 24, largeur - 244);
    // An id of 0 loads nothing and puts the grid, the count and the button in their empty state.
    Remplir(0);
}

// Replaces the whole content of the page. The old rows and selection are dropped first, so a
// vehicle without an id, or a failed read, cannot leave the previous vehicle's documents on show.
void TxPageDocumentsVehicule::Remplir(int32_t idVehicule)
{
    FDocuments.clear();
    FLigne = -1;
    if (idVehicule > 0) {
        try {
            FDocuments = DocumentsDuVehicule(idVehicule);
        } catch (const std::exception&) {
            // An empty list says as much as a message would here.
            FDocuments.clear();
        }
    }
    FTab->SetNbLignes(int(FDocuments.size()));
    FTab->Rafraichir();
    const int n = int(FDocuments.size());
    FEtiNombre->SetTexte(n == 0 ? QString() : n == 1 ? Traduire("1 document") : Format(Traduire("%d documents"), {n}));
    // FLigne was reset to -1 above, so the button waits for ChoisirLigne to name a row.
    FBtOuvrir->setEnabled(false);
}

void TxPageDocumentsVehicule::ChoisirLigne(int ligne)
{
    FLigne = ligne;
    FBtOuvrir->setEnabled(FLigne >= 0 && FLigne < FDocuments.size());
}

void TxPageDocumentsVehicule::Ouvrir()
{
    // Tested again here because the double click calls this method without passing through the
    // button's enabled state.
    if (FLigne >= 0 && FLigne < FDocuments.size())
        OuvrirPieceVente(FDocuments[FLigne].IdPiece);
}

// ----- Cost price ------------------------------------------------------------------

TxPageRevientVehicule::TxPageRevientVehicule(QWidget* fiche, int largeur, int bas) : QObject(fiche)
{
    FPage = PageVehicules(fiche, largeur, bas);
    QWidget* p = FPage->widget();
    // Captions are right-aligned against the field that follows them: 20 + 110 ends at 130, and
    // the date field starts at 136.
    auto legende = [p](const QString& texte, int x, int y, int w) {
        auto* e = new TZov_Etiquette(p);
        e->SetTexte(texte);
        e->SetAlignement(Qt::AlignRight | Qt::AlignVCenter);
        xPlacer(e, p, x, y, w, 24);
    };
    // Amount field with two decimals, digit grouping and the euro sign; the object name is set
    // from the given text.
    auto montant = [p](int x, int y, const char* nom) {
        auto* n = xPlacer(new TZov_Nombre(p), p, x, y, 140, 24);
        n->setObjectName(QString::fromLatin1(nom));
        n->SetCompact(true);
        n->SetDecimales(2);
        n->SetUnite(QStringLiteral("€"));
        n->SetAvecGroupes(true);
        return n;
    };
    legende(Traduire("Acheté le"), 20, 14, 110);
    FDtAchat = xPlacer(new TZov_Date(p), p, 136, 14, 130, 24);
    FDtAchat->setObjectName(QStringLiteral("DateAchat"));
    FDtAchat->SetCompact(true);
    legende(Traduire("Prix d'achat"), 280, 14, 110);
    FNbAchat = montant(396, 14, "PrixAchat");
    legende(Traduire("Acheté à"), 550, 14, 90);
    FChAcheteA = xPlacer(new TZov_Champ(p), p, 646, 14, largeur - 666, 24);
    FChAcheteA->setObjectName(QStringLiteral("AcheteA"));
    FChAcheteA->SetCompact(true);
    FChAcheteA->SetLongueurMax(80);
    legende(Traduire("Cessions internes"), 20, 46, 110);
    FNbCessions = montant(136, 46, "Cessions");
    // Placed a second time to narrow it from 140 to 130, the width of the purchase date above it.
    xPlacer(FNbCessions, p, 136, 46, 130, 24);
    // Computed by RecalculerRevient, like the cost price below, hence closed to typing.
    FNbCessions->SetLectureSeule(true);
    legende(Traduire("Prix de revient"), 280, 46, 110);
    FNbRevient = montant(396, 46, "PrixRevient");
    FNbRevient->SetLectureSeule(true);
    FTab = Grille(p, 20, 84, largeur - 40, bas - 122, Traduire("Aucune cession interne sur ce véhicule."),
                  {ColonneTableau(QStringLiteral("DATE"), Traduire("Date"), 110, ceFige),
                   ColonneTableau(QStringLiteral("NUMERO"), Traduire("Cession interne"), 170, ceFige),
                   ColonneTableau(QStringLiteral("OBJET"), Traduire("Objet"), 520, ceFige),
                   Droite(ColonneTableau(QStringLiteral("COUT"), Traduire("Coût"), 160, ceFige))});
    FTab->setObjectName(QStringLiteral("Cessions"));
    FTab->OnLireCellule = [this](QObject*, int l, int c) -> QString {
        if (l < 0 || l >= FCessions.size())
            return {};
        const TxCessionDeVehicule& s = FCessions[l];
        switch (c) {
        case 0: return Date(s.DatePiece);
        // A draft shows this word in place of its number. Its cost still appears in the last
        // column, although RecalculerRevient leaves it out of the total.
        case 1: return s.Brouillon ? Traduire("(brouillon)") : s.Numero;
        case 2: return s.Objet;
        default: return FormaterDecimales(s.Cout, 2) + QStringLiteral(" €");
        }
    };
    FTab->OnLigneChangee = [this](QObject*, int l) { ChoisirLigne(l); };
    FTab->OnDoubleClic = [this](QObject*) { Ouvrir(); };
    FBtOuvrir = AjouterBouton(p, Traduire("Ouvrir la cession"), 20, bas - 30, 170, TxGenreBouton::gbSecondaire);
    FBtOuvrir->setObjectName(QStringLiteral("OuvrirCession"));
    xPlacer(FBtOuvrir, p, 20, bas - 30, 170, 30);
    FBtOuvrir->OnClick = [this](QObject*) { Ouvrir(); };
    FEtiNombre = Nombre(p, 204, bas - 24, largeur - 224);
    // Just the three editable fields report changes. The two computed ones have no handler, so
    // writing them in RecalculerRevient cannot call back into ChampChange.
    FDtAchat->OnChange = [this](QObject*) { ChampChange(); };
    FNbAchat->OnChange = [this](QObject*) { ChampChange(); };
    FChAcheteA->OnChange = [this](QObject*) { ChampChange(); };
    FBtOuvrir->setEnabled(false);
}

void TxPageRevientVehicule::Montrer(const TxVehicule& vehicule)
{
    // Filling the fields may fire their OnChange; while the flag is up, ChampChange ignores it, so
    // showing a vehicle does not mark it as modified.
    FEnMontre = true;
    // Lowers the flag on leaving the method, whether by its end or by an exception. Left raised,
    // it would silence the user's later edits.
    struct TxFin {
        bool& Drapeau;
        ~TxFin() { Drapeau = false; }
    } fin{FEnMontre};
    FDtAchat->SetValeur(vehicule.DateAchat);
    FNbAchat->SetValeur(vehicule.PrixAchat.VersDouble());
    FChAcheteA->SetTexte(vehicule.AcheteA);
    FCessions.clear();
    FLigne = -1;
    if (vehicule.Id > 0) {
        try {
            FCessions = CessionsDuVehicule(vehicule.Id);
        } catch (const std::exception&) {
            // Shown empty, the transfers counting 0.
            FCessions.clear();
        }
    }
    FTab->SetNbLignes(int(FCessions.size()));
    FTab->Rafraichir();
    const int n = int(FCessions.size());
    // n counts the listed transfers, k those that are not drafts. With three transfers of which
    // one is a draft, the label says 2 and the note about drafts is added because 2 < 3.
    const int k = int(std::count_if(FCessions.cbegin(), FCessions.cend(), [](const auto& s) { return !s.Brouillon; }));
    QString texte;
    if (n > 0) {
        // French uses the singular for zero, so k = 0 is passed as 1 when choosing the form while
        // the text still prints 0.
        texte = Format(TraduirePluriel(QStringLiteral("%d cession interne"), QStringLiteral("%d cessions internes"),
                                       k <= 1 ? 1 : k),
                       {k});
        if (k < n)
            texte += QStringLiteral(" ; ") + Traduire("un brouillon ne compte pas");
    }
    FEtiNombre->SetTexte(texte);
    // Called explicitly, since ChampChange is muted here and the totals depend on the transfers
    // just loaded.
    RecalculerRevient();
    FBtOuvrir->setEnabled(false);
}

// Copies the three editable fields back and leaves the rest of the vehicle alone; the cost price
// and the transfers are not written to it.
void TxPageRevientVehicule::Lire(TxVehicule& vehicule) const
{
    vehicule.DateAchat = FDtAchat->Valeur();
    vehicule.PrixAchat = Monnaie::DepuisDouble(FNbAchat->Valeur());
    vehicule.AcheteA = Rogner(FChAcheteA->Texte());
}

bool TxPageRevientVehicule::ADesDonnees() const
{
    // The price is tested after scaling by 10000 and rounding, so floating-point residue does not
    // count as data: 0.00004 gives 0.4, then 0, whereas 0.0001 gives 1. A draft transfer is enough
    // to make the page count as filled.
    return !FCessions.isEmpty() || std::llround(FNbAchat->Valeur() * 10000.0) != 0 || !FDtAchat->Valeur().EstVide()
        || !Rogner(FChAcheteA->Texte()).isEmpty();
}

void TxPageRevientVehicule::ChampChange()
{
    if (FEnMontre)
        return;
    // Totals are brought up to date before OnModifie, so its handler reads a cost price that
    // matches the fields.
    RecalculerRevient();
    if (OnModifie)
        OnModifie();
}

void TxPageRevientVehicule::RecalculerRevient()
{
    Monnaie s;
    // Drafts are skipped. With a purchase at 5000, transfers of 300 and 120 and a draft of 80, the
    // transfers come to 420 and the cost price to 5420.
    for (const TxCessionDeVehicule& c : FCessions)
        if (!c.Brouillon)
            s = s + c.Cout;
    FNbCessions->SetValeur(s.VersDouble());
    FNbRevient->SetValeur(FNbAchat->Valeur() + s.VersDouble());
}

void TxPageRevientVehicule::ChoisirLigne(int ligne)
{
    FLigne = ligne;
    FBtOuvrir->setEnabled(FLigne >= 0 && FLigne < FCessions.size());
}

// Opens the transfer of the chosen row; with no valid row it does nothing.
void TxPageRevientVehicule::Ouvrir()
{
    if (FLigne >= 0 && FLigne < FCessions.size())
        OuvrirPieceVente(FCessions[FLigne].IdPiece);
}

} // namespace zov
