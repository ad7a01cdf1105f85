/*
 * Describes each document kind in one static table and derives from it the tables, labels, rights
 * and transfer targets of a document; the rest works on a document held in memory. CalculerTotaux
 * is the centre: it computes the lines in order, then the footer, then the VAT through Ventiler,
 * which reads the amounts just written. Rates, the default VAT code and the ingredient refresh
 * come from functions installed through DefinirAppuisTotaux and kept in one process-wide object,
 * so they must be installed before totals that need them. The block functions find the lines
 * between titles, sub-totals and discounts, and RemiserBloc runs the totals again after changing
 * them.
 */
#include "data/documents/Ventes.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"

#include <cmath>

namespace zov {

// ---------------------------------------------------------------------------
// Kinds

namespace {

// One row of the kinds table. Codes link the rows: Vente, CoteAchat and Cibles hold the Code of
// other rows, so renaming a code means changing it wherever it is quoted. Noms is indexed by the
// form number that NomType receives.
struct TxGenre {
    QString Code;
    bool Achat;
    QString Libelle;
    QString Vente;      // sales equivalent
    QString CoteAchat;  // the same step on the purchase side
    bool Feminin;
    QString Edition;
    QString NomEdition;
    QString CleDroits;
    QStringList Cibles;
    std::array<QString, 5> Noms;
};

// Built on the first call and constant afterwards, so pointers into it stay valid until the
// program ends. Texts are stored in French and go through Traduire only when read, so the table
// does not freeze a language.
const QVector<TxGenre>& Genres()
{
    // Rows are filled by position, in the order of the fields of TxGenre: a field inserted in the
    // struct must be inserted in each row too. ORCLI has CDECLI as its sales equivalent, and
    // CESINT is its own counterpart on both sides.
    static const QVector<TxGenre> genres = {
        {u"DEVCLI"_qs, false, u"Devis"_qs, u"DEVCLI"_qs, u"DEMPRX"_qs, false, u"DEVIS"_qs, u"Devis"_qs,
         u"VENTES.DEVIS"_qs, {u"ORCLI"_qs, u"CDECLI"_qs, u"BLCLI"_qs, u"FACCLI"_qs, u"ACOCLI"_qs},
         {u"le devis"_qs, u"du devis"_qs, u"les devis"_qs, u"des devis"_qs, u"ce devis"_qs}},
        {u"CDECLI"_qs, false, u"Commande"_qs, u"CDECLI"_qs, u"CDEFOU"_qs, true, u"COMMANDE"_qs, u"Commande"_qs,
         u"VENTES.COMMANDES"_qs, {u"BLCLI"_qs, u"FACCLI"_qs, u"ACOCLI"_qs},
         {u"la commande"_qs, u"de la commande"_qs, u"les commandes"_qs, u"des commandes"_qs, u"cette commande"_qs}},
        {u"ORCLI"_qs, false, u"Ordre de réparation"_qs, u"CDECLI"_qs, u"CDEFOU"_qs, false, u"ORDRE_REPARATION"_qs,
         u"OrdreReparation"_qs, u"VENTES.OR"_qs, {u"FACCLI"_qs, u"BLCLI"_qs, u"ACOCLI"_qs},
         {u"l'ordre de réparation"_qs, u"de l'ordre de réparation"_qs, u"les ordres de réparation"_qs,
          u"des ordres de réparation"_qs, u"cet ordre de réparation"_qs}},
        {u"CESINT"_qs, false, u"Cession interne"_qs, u"CESINT"_qs, u"CESINT"_qs, true, u"DEVIS"_qs, u"Devis"_qs,
         u"VENTES.CESSIONS"_qs, {},
         {u"la cession interne"_qs, u"de la cession interne"_qs, u"les cessions internes"_qs,
          u"des cessions internes"_qs, u"cette cession interne"_qs}},
        {u"BLCLI"_qs, false, u"Bon de livraison"_qs, u"BLCLI"_qs, u"BRFOU"_qs, false, u"BON_LIVRAISON"_qs,
         u"BonLivraison"_qs, u"VENTES.BL"_qs, {u"FACCLI"_qs, u"BRCLI"_qs},
         {u"le bon de livraison"_qs, u"du bon de livraison"_qs, u"les bons de livraison"_qs,
          u"des bons de livraison"_qs, u"ce bon de livraison"_qs}},
        {u"BRCLI"_qs, false, u"Bon de retour"_qs, u"BRCLI"_qs, u"RMFOU"_qs, false, u"BON_RETOUR"_qs, u"BonRetour"_qs,
         u"VENTES.RETOURS"_qs, {u"AVOCLI"_qs},
         {u"le bon de retour"_qs, u"du bon de retour"_qs, u"les bons de retour"_qs, u"des bons de retour"_qs,
          u"ce bon de retour"_qs}},
        {u"FACCLI"_qs, false, u"Facture"_qs, u"FACCLI"_qs, u"FACFOU"_qs, true, u"FACTURE"_qs, u"Facture"_qs,
         u"VENTES.FACTURES"_qs, {u"AVOCLI"_qs},
         {u"la facture"_qs, u"de la facture"_qs, u"les factures"_qs, u"des factures"_qs, u"cette facture"_qs}},
        {u"AVOCLI"_qs, false, u"Avoir"_qs, u"AVOCLI"_qs, u"AVOFOU"_qs, false, u"AVOIR"_qs, u"Avoir"_qs,
         u"VENTES.AVOIRS"_qs, {},
         {u"l'avoir"_qs, u"de l'avoir"_qs, u"les avoirs"_qs, u"des avoirs"_qs, u"cet avoir"_qs}},
        {u"ACOCLI"_qs, false, u"Facture d'acompte"_qs, u"ACOCLI"_qs, u"ACOFOU"_qs, true, u"FACTURE_ACOMPTE"_qs,
         u"FactureAcompte"_qs, u"VENTES.FACTURES"_qs, {u"AVACLI"_qs},
         {u"la facture d'acompte"_qs, u"de la facture d'acompte"_qs, u"les factures d'acompte"_qs,
          u"des factures d'acompte"_qs, u"cette facture d'acompte"_qs}},
        {u"AVACLI"_qs, false, u"Avoir d'acompte"_qs, u"AVACLI"_qs, u"AVAFOU"_qs, false, u"AVOIR_ACOMPTE"_qs,
         u"AvoirAcompte"_qs, u"VENTES.AVOIRS"_qs, {},
         {u"l'avoir d'acompte"_qs, u"de l'avoir d'acompte"_qs, u"les avoirs d'acompte"_qs,
          u"des avoirs d'acompte"_qs, u"cet avoir d'acompte"_qs}},
        {u"DEMPRX"_qs, true, u"Demande de prix"_qs, u"DEVCLI"_qs, u"DEMPRX"_qs, true, u"DEMANDE_PRIX"_qs,
         u"DemandePrix"_qs, u"ACHATS.DEMANDES_PRIX"_qs, {u"CDEFOU"_qs, u"BRFOU"_qs, u"FACFOU"_qs},
         {u"la demande de prix"_qs, u"de la demande de prix"_qs, u"les demandes de prix"_qs,
          u"des demandes de prix"_qs, u"cette demande de prix"_qs}},
        {u"CDEFOU"_qs, true, u"Commande fournisseur"_qs, u"CDECLI"_qs, u"CDEFOU"_qs, true,
         u"COMMANDE_FOURNISSEUR"_qs, u"CommandeFournisseur"_qs, u"ACHATS.COMMANDES"_qs,
         {u"BRFOU"_qs, u"FACFOU"_qs, u"ACOFOU"_qs},
         {u"la commande fournisseur"_qs, u"de la commande fournisseur"_qs, u"les commandes fournisseurs"_qs,
          u"des commandes fournisseurs"_qs, u"cette commande fournisseur"_qs}},
        {u"BRFOU"_qs, true, u"Bon de réception"_qs, u"BLCLI"_qs, u"BRFOU"_qs, false, u"BON_RECEPTION"_qs,
         u"BonReception"_qs, u"ACHATS.BR"_qs, {u"FACFOU"_qs, u"RMFOU"_qs},
         {u"le bon de réception"_qs, u"du bon de réception"_qs, u"les bons de réception"_qs,
          u"des bons de réception"_qs, u"ce bon de réception"_qs}},
        {u"RMFOU"_qs, true, u"Renvoi de marchandises"_qs, u"BRCLI"_qs, u"RMFOU"_qs, false, u"RENVOI"_qs,
         u"Renvoi"_qs, u"ACHATS.RENVOIS"_qs, {u"AVOFOU"_qs},
         {u"le renvoi de marchandises"_qs, u"du renvoi de marchandises"_qs, u"les renvois de marchandises"_qs,
          u"des renvois de marchandises"_qs, u"ce renvoi de marchandises"_qs}},
        {u"FACFOU"_qs, true, u"Facture fournisseur"_qs, u"FACCLI"_qs, u"FACFOU"_qs, true, u"FACTURE_FOURNISSEUR"_qs,
         u"FactureFournisseur"_qs, u"ACHATS.FACTURES"_qs, {u"AVOFOU"_qs},
         {u"la facture fournisseur"_qs, u"de la facture fournisseur"_qs, u"les factures fournisseurs"_qs,
          u"des factures fournisseurs"_qs, u"cette facture fournisseur"_qs}},
        {u"AVOFOU"_qs, true, u"Avoir fournisseur"_qs, u"AVOCLI"_qs, u"AVOFOU"_qs, false, u"AVOIR_FOURNISSEUR"_qs,
         u"AvoirFournisseur"_qs, u"ACHATS.FACTURES"_qs, {},
         {u"l'avoir fournisseur"_qs, u"de l'avoir fournisseur"_qs, u"les avoirs fournisseurs"_qs,
          u"des avoirs fournisseurs"_qs, u"cet avoir fournisseur"_qs}},
        {u"ACOFOU"_qs, true, u"Facture d'acompte fournisseur"_qs, u"ACOCLI"_qs, u"ACOFOU"_qs, true,
         u"FACTURE_ACOMPTE_FOURNISSEUR"_qs, u"FactureAcompteFournisseur"_qs, u"ACHATS.FACTURES"_qs, {u"AVAFOU"_qs},
         {u"la facture d'acompte fournisseur"_qs, u"de la facture d'acompte fournisseur"_qs,
          u"les factures d'acompte fournisseur"_qs, u"des factures d'acompte fournisseur"_qs,
          u"cette facture d'acompte fournisseur"_qs}},
        {u"AVAFOU"_qs, true, u"Avoir d'acompte fournisseur"_qs, u"AVACLI"_qs, u"AVAFOU"_qs, false,
         u"AVOIR_ACOMPTE_FOURNISSEUR"_qs, u"AvoirAcompteFournisseur"_qs, u"ACHATS.FACTURES"_qs, {},
         {u"l'avoir d'acompte fournisseur"_qs, u"de l'avoir d'acompte fournisseur"_qs,
          u"les avoirs d'acompte fournisseur"_qs, u"des avoirs d'acompte fournisseur"_qs,
          u"cet avoir d'acompte fournisseur"_qs}},
    };
    return genres;
}

// Exact, case-sensitive search; null for an unknown code. Callers choose their own fallback, and
// several of them treat an unknown kind as a sales document or a quote.
const TxGenre* Genre(const QString& code)
{
    for (const TxGenre& g : Genres())
        if (g.Code == code)
            return &g;
    return nullptr;
}

bool EgalSansCasse(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// Sales and purchase ids share one number space split here, so an id alone tells which tables hold
// the document: 999999999999 is a sale, 1000000000000 a purchase.
constexpr qint64 PremierIdAchat = 1000000000000LL;

} // namespace

namespace TxPiecesVente {

bool EstTypeConnu(const QString& code) { return Genre(code) != nullptr; }

bool EstTypeAchat(const QString& code)
{
    const TxGenre* g = Genre(code);
    return g && g->Achat;
}

// An unknown code is not a purchase, so it falls to the sales table. TableDeId must give the same
// answer for a document of that kind, which holds as long as its id was drawn from the matching
// range.
QString TableDuType(const QString& code)
{
    return EstTypeAchat(code) ? QStringLiteral("PIECES_ACHAT") : QStringLiteral("PIECES_VENTE");
}

QString TableLignesDuType(const QString& code)
{
    return EstTypeAchat(code) ? QStringLiteral("PIECES_ACHAT_LIGNES") : QStringLiteral("PIECES_VENTE_LIGNES");
}

bool EstIdAchat(qint64 id) { return id >= PremierIdAchat; }

QString TableDeId(qint64 id) { return EstIdAchat(id) ? QStringLiteral("PIECES_ACHAT") : QStringLiteral("PIECES_VENTE"); }

QString TableLignesDeId(qint64 id)
{
    return EstIdAchat(id) ? QStringLiteral("PIECES_ACHAT_LIGNES") : QStringLiteral("PIECES_VENTE_LIGNES");
}

QString TypeEquivalentVente(const QString& code)
{
    const TxGenre* g = Genre(code);
    return g ? g->Vente : code;
}

// Goes through the sales equivalent first, so either side can be given: BRFOU with achat false
// gives BLCLI, BLCLI with achat true gives BRFOU. ORCLI does not survive the trip: it gives CDECLI
// on the sales side and CDEFOU on the purchase side.
QString TypeDuCote(const QString& code, bool achat)
{
    const QString vente = TypeEquivalentVente(code);
    if (!achat)
        return vente;
    const TxGenre* g = Genre(vente);
    return g ? g->CoteAchat : vente;
}

QStringList TypesConnus()
{
    QStringList r;
    for (const TxGenre& g : Genres())
        r << g.Code;
    return r;
}

QString LibelleType(const QString& code)
{
    const TxGenre* g = Genre(code);
    return g ? Traduire(g->Libelle) : code;
}

// A form above 4 or an unknown kind gives the bare code back, so the result can always be put in a
// message.
QString NomType(const QString& code, uint8_t forme)
{
    const TxGenre* g = Genre(code);
    if (!g || forme >= g->Noms.size())
        return code;
    return Traduire(g->Noms[forme]);
}

bool EstFeminin(const QString& code)
{
    const TxGenre* g = Genre(code);
    return g && g->Feminin;
}

// Several kinds can share an edition: CESINT prints with the DEVIS one, which is also the fallback
// for an unknown code. The edition therefore does not lead back to a single kind.
QString TypeEdition(const QString& code)
{
    const TxGenre* g = Genre(code);
    return g ? g->Edition : QStringLiteral("DEVIS");
}

QString NomEdition(const QString& code)
{
    const TxGenre* g = Genre(code);
    return g ? g->NomEdition : QStringLiteral("Devis");
}

bool EstTypeEditionPiece(const QString& typeEdition)
{
    for (const TxGenre& g : Genres())
        if (typeEdition.compare(g.Edition, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Kinds may share a rights key: ACOCLI answers to VENTES.FACTURES like FACCLI, and AVACLI to
// VENTES.AVOIRS like AVOCLI. Changing a right on one of these keys touches each kind that carries
// it.
QString CleDroits(const QString& code)
{
    const TxGenre* g = Genre(code);
    return g ? g->CleDroits : QStringLiteral("VENTES.DEVIS");
}

// An empty list means either a kind with nothing to transfer to, such as AVOCLI, or an unknown
// code; use EstTypeConnu to tell them apart.
QStringList CiblesTransfert(const QString& code)
{
    const TxGenre* g = Genre(code);
    return g ? g->Cibles : QStringList();
}

QString LibelleEtat(const QString& etat)
{
    if (etat == QLatin1String("BROUILLON"))
        return Traduire(QStringLiteral("Brouillon"));
    if (etat == QLatin1String("VALIDE"))
        return Traduire(QStringLiteral("Enregistré"));
    if (etat == QLatin1String("TRANSFORME"))
        return Traduire(QStringLiteral("Transféré"));
    return etat;
}

// Tries the reference, then the first 30 characters of the label, then the line number, so a
// message can name even an empty line. CalculerTotaux relies on it to say which line failed.
QString LibelleLigne(const TxLigneVente& ligne)
{
    QString t = ligne.Reference.trimmed();
    if (t.isEmpty())
        t = ligne.Libelle.left(30).trimmed();
    if (t.isEmpty())
        t = Traduire(QStringLiteral("Ligne ")) + QString::number(ligne.Ordre);
    return t;
}

} // namespace TxPiecesVente

// ---------------------------------------------------------------------------
// Records

bool TxAdressePiece::EstVide() const
{
    return Nom.trimmed().isEmpty() && Adresse.trimmed().isEmpty() && Ville.trimmed().isEmpty();
}

QString TxAdressePiece::Resume() const
{
    QString t = Nom.trimmed();
    // Trimming after joining removes the space left by a missing postcode or town, so a town alone
    // gives "Paris" and not " Paris". The comma is added only when there is text on both sides.
    const QString ville = (CodePostal + u' ' + Ville).trimmed();
    if (!ville.isEmpty()) {
        if (!t.isEmpty())
            t += QStringLiteral(", ");
        t += ville;
    }
    return t;
}

// Quantity and price play no part: a line with a price of 10 but no article, reference or label is
// empty, so Compte refuses it and its amounts become zero.
bool TxLigneVente::EstVide() const
{
    if (EstSousTotal() || EstTitre() || EstRemise() || IdArticle > 0)
        return false;
    return Reference.trimmed().isEmpty() && Libelle.trimmed().isEmpty();
}

bool TxLigneVente::EstBlanche() const { return EstVide() && !NonImprimable && !NonCompris; }

// The test that decides what enters the totals, the VAT breakdown and the printed amounts.
// Changing it moves these together; texts, titles, sub-totals and components never pass it.
bool TxLigneVente::Compte() const { return (EstArticle() || EstRemise()) && !EstVide() && !NonCompris; }

namespace TxPiecesVente {

bool LigneImprimee(const TxPieceVente& piece, int index)
{
    // The index must be in range, since nothing here checks it. The answer depends on line
    // amounts, so it holds only after CalculerTotaux has run on the current lines.
    const TxLigneVente& l = piece.Lignes[index];
    if (!l.NonImprimable)
        return true;
    if (!l.Compte())
        return false;
    if (!l.MontantHt.EstNul())
        return true;
    // Components are found by OrdreParent equal to this line's Ordre, not by position in the
    // vector, so the order numbers must be up to date before printing.
    for (int i = 0; i < piece.Lignes.size(); ++i)
        if (i != index && piece.Lignes[i].OrdreParent == l.Ordre && piece.Lignes[i].Compte()
            && !piece.Lignes[i].MontantHt.EstNul())
            return true;
    return false;
}

} // namespace TxPiecesVente

double TxLigneVente::Reste() const
{
    if (Solde)
        return 0;
    // 10 ordered and 4 transferred leaves 6; 10 ordered and 12 transferred leaves 0, so an excess
    // on one line does not lower the sum made by ResteATransformer.
    const double r = Quantite - QuantiteTransformee;
    return r < 0 ? 0.0 : r;
}

Monnaie TxLigneVente::BrutHt() const
{
    // The line's own discount is left out on purpose of the gross: 2 x 50.00 with 10 % off still
    // gives 100.00 here, while MontantHt is 90.00. Discount lines give zero, so TotalBrutHt stands
    // before every discount.
    return EstArticle() ? ArrondiCentime(Quantite * PrixUnitaireHt.VersDouble()) : Monnaie();
}

bool TxLigneVente::Dimensionnee() const { return IdArticle > 0 && TypeDimensionne(TypeArticle); }

TxDimensions TxLigneVente::Dimensions() const
{
    TxDimensions d;
    d.Longueur = Longueur;
    d.Largeur = Largeur;
    d.Epaisseur = Epaisseur;
    return d;
}

// The dimension is stored before the test, so a line without dimensions keeps it as well, with its
// quantity unchanged.
void TxLigneVente::PoserDimension(TxQuelleDimension laquelle, double valeur)
{
    const double v = std::max(0.0, valeur);
    if (laquelle == qdLargeur)
        Largeur = v;
    else if (laquelle == qdEpaisseur)
        Epaisseur = v;
    else
        Longueur = v;
    if (!Dimensionnee())
        return;
    // Quantite is written directly rather than through PoserQuantite, which would solve a
    // dimension back from the quantity and could overwrite the one just typed. A result of 0, as
    // with a dimension still to be filled in, leaves the quantity alone.
    const double q = QuantiteDesDimensions(TypeArticle, Dimensions());
    if (q > 0)
        Quantite = q;
}

void TxLigneVente::PoserQuantite(double valeur)
{
    Quantite = valeur;
    if (!Dimensionnee())
        return;
    // Works on a copy, written back only when a solution exists. Otherwise the typed quantity
    // stands beside the old dimensions.
    TxDimensions d = Dimensions();
    if (DimensionsDepuisQuantite(TypeArticle, valeur, d)) {
        Longueur = d.Longueur;
        Largeur = d.Largeur;
        Epaisseur = d.Epaisseur;
    }
}

void TxPieceVente::Vider()
{
    *this = TxPieceVente();
    // Must follow the assignment above, which resets this date along with every other field.
    SuiviLe = DateHeure::Maintenant();
}

// Number 120 shows as "120" at version 1, "120.03" at version 3 and "120.12" at version 12.
// Without a number nothing is shown, whatever the version.
QString TxPieceVente::NumeroAffiche() const
{
    if (Numero.isEmpty() || Indice <= 1)
        return Numero;
    return Numero + u'.' + QString::number(Indice).rightJustified(2, u'0');
}

bool TxPieceVente::EstBrouillon() const { return Etat == QLatin1String("BROUILLON"); }

bool TxPieceVente::EstRemplacee() const { return Existant && EgalSansCasse(Suivi.trimmed(), "REMPLACE"); }

bool TxPieceVente::EstValidee() const { return Existant && !ValideeLe.EstVide(); }

// The threshold keeps a tiny remainder of floating-point arithmetic from counting as a transfer,
// which would lock the document through Modifiable.
bool TxPieceVente::Transformee() const
{
    for (const auto& l : Lignes)
        if (l.QuantiteTransformee > 0.00005)
            return true;
    return false;
}

// A document not yet stored is always open. Once stored, any one of four things closes it: the
// transferred state, replacement by a newer version, a line already transferred, or validation.
bool TxPieceVente::Modifiable() const
{
    if (!Existant)
        return true;
    return !(Etat == QLatin1String("TRANSFORME") || EstRemplacee() || Transformee() || EstValidee());
}

int32_t TxPieceVente::NbLignesArticle() const
{
    int32_t n = 0;
    // Compte also accepts discount lines, hence the second test.
    for (const auto& l : Lignes)
        if (l.Compte() && l.EstArticle())
            ++n;
    return n;
}

// Adds quantities as they stand, whatever their units, so the result serves to tell whether
// something is left rather than to measure it.
double TxPieceVente::ResteATransformer() const
{
    double r = 0;
    for (const auto& l : Lignes)
        if (l.EstArticle() && !l.EstVide() && !l.NonCompris)
            r += l.Reste();
    return r;
}

namespace {

bool VenteEst(const TxPieceVente& p, const char* a, const char* b = nullptr, const char* c = nullptr)
{
    const QString v = TxPiecesVente::TypeEquivalentVente(p.TypePiece);
    return v == QLatin1String(a) || (b && v == QLatin1String(b)) || (c && v == QLatin1String(c));
}

} // namespace

// A purchase kind's sales equivalent is the sales kind of the same step, so
// each test covers both sides; ORCLI's equivalent is CDECLI.
bool TxPieceVente::EstDevis() const { return VenteEst(*this, "DEVCLI"); }
bool TxPieceVente::EstCommande() const { return VenteEst(*this, "CDECLI"); }
// Compares the kind itself, as CESINT is its own equivalent on both sides and has no purchase
// mirror.
bool TxPieceVente::EstCession() const { return TypePiece == QLatin1String("CESINT"); }
bool TxPieceVente::EstLivraison() const { return VenteEst(*this, "BLCLI"); }
bool TxPieceVente::EstRetour() const { return VenteEst(*this, "BRCLI"); }
bool TxPieceVente::EstFacture() const { return VenteEst(*this, "FACCLI"); }
bool TxPieceVente::EstAvoir() const { return VenteEst(*this, "AVOCLI"); }
bool TxPieceVente::EstAcompte() const { return VenteEst(*this, "ACOCLI"); }
bool TxPieceVente::EstAvoirAcompte() const { return VenteEst(*this, "AVACLI"); }
// A DEMPRX document also answers true to EstDevis, its equivalent being DEVCLI. Code that treats
// the two differently must ask this question first.
bool TxPieceVente::EstDemandePrix() const { return TypePiece == QLatin1String("DEMPRX"); }
bool TxPieceVente::EstAchat() const { return TxPiecesVente::EstTypeAchat(TypePiece); }

bool TxPieceVente::HorsFacturation() const { return !(EstFacture() || EstAvoir() || EstAcompte() || EstAvoirAcompte()); }

// Leaves out quotes and orders, on both sides and including repair orders. RegimeProvisoire is
// defined by this same list, so adding a kind here changes both.
bool TxPieceVente::FigeeUneFoisNumerotee() const
{
    return EstCession() || EstLivraison() || EstRetour() || EstFacture() || EstAvoir() || EstAcompte()
        || EstAvoirAcompte();
}

bool TxPieceVente::RegimeProvisoire() const { return FigeeUneFoisNumerotee(); }

// Instalment invoices and their credit notes never move stock. A credit note does so only when its
// nature is MARCHANDISE, compared without regard to case or surrounding spaces.
bool TxPieceVente::BougeLeStock() const
{
    if (EstCession() || EstLivraison() || EstRetour() || EstFacture())
        return true;
    return EstAvoir() && EgalSansCasse(NatureAvoir.trimmed(), "MARCHANDISE");
}

// ---------------------------------------------------------------------------
// Totals

namespace {

// The functions are empty until DefinirAppuisTotaux is called, which is why each use tests them
// first. A local static exists from the first call, whichever unit makes it.
TxAppuisTotaux& Appuis()
{
    static TxAppuisTotaux appuis;
    return appuis;
}

// Rates are doubles, so they are matched with a tolerance: 20 and 20.000004 share one VAT row,
// while 5.5 and 5.51 get one each.
bool MemeTaux(double a, double b) { return std::fabs(a - b) <= 0.000005; }

double EnReel(Monnaie m) { return m.VersDouble(); }

[[noreturn]] void TotauxTropGrands()
{
    throw EZov(Traduire(QStringLiteral(
        "Les totaux de ce document sont trop grands pour être calculés : vérifiez les quantités et les prix.")));
}

// The charges take the document's default VAT code when they have none, and
// the current rate of their code.
void CompleterTvaFrais(TxPieceVente& p)
{
    const TxAppuisTotaux& a = Appuis();
    if (!a.TauxDuCode)
        return;
    // A separate flag, because an empty default is a valid answer and must not be asked for again
    // at each charge without a code.
    bool defautLu = false;
    QString defaut;
    // Each distinct code is looked up once per computation.
    QString lus[4];
    // Four places are enough: the lambda below runs for the carriage, the fee and the two free
    // lines, and adds at most one code per run. A third free line would need larger arrays.
    double valeurs[4] = {};
    int nbLus = 0;
    const auto completer = [&](QString& code, double& taux) {
        if (code.trimmed().isEmpty()) {
            if (!defautLu) {
                defaut = a.CodeTvaParDefaut ? a.CodeTvaParDefaut(p) : QString();
                defautLu = true;
            }
            // The default is written into the document itself, so the charge keeps it as its own
            // code afterwards and the next computation no longer asks for a default for it.
            code = defaut;
        }
        const QString c = code.trimmed();
        // No code and no default: the rate is forced to 0 so that one left by an earlier code is
        // not applied.
        if (c.isEmpty()) {
            taux = 0.0;
            return;
        }
        for (int i = 0; i < nbLus; ++i)
            if (lus[i] == c) {
                taux = valeurs[i];
                return;
            }
        taux = a.TauxDuCode(c);
        lus[nbLus] = c;
        valeurs[nbLus++] = taux;
    };
    completer(p.PortCodeTva, p.PortTauxTva);
    completer(p.FraisCodeTva, p.FraisTauxTva);
    for (TxLigneLibre& l : p.Libres)
        completer(l.CodeTva, l.TauxTva);
}

// One row per rate, with its exact base beside it.
struct TxLigneVentilation {
    double Taux;
    double Exacte;
};

int IndexDuTaux(const QVector<TxLigneVentilation>& v, double taux)
{
    for (int i = 0; i < v.size(); ++i)
        if (MemeTaux(v[i].Taux, taux))
            return i;
    return -1;
}

// Returns a position and not a reference, since an append may move the rows. New rates go to the
// end, which gives the rows their order of first appearance.
int IndexOuAjout(QVector<TxLigneVentilation>& v, double taux)
{
    const int i = IndexDuTaux(v, taux);
    if (i >= 0)
        return i;
    v.append({taux, 0.0});
    return int(v.size()) - 1;
}

// The row with the highest rate, the first of equal ones; -1 when none.
template <class T>
int IndexTauxMax(const QVector<T>& v)
{
    int k = -1;
    for (int i = 0; i < v.size(); ++i)
        if (k < 0 || v[i].Taux > v[k].Taux)
            k = i;
    return k;
}

// What the article lines of one rate amount to since the last title, sub-total or discount line. A
// discount line is shared out over these.
struct TxGroupe {
    double Taux;
    Monnaie Montant;
};

QVector<TxVentilationTva> Ventiler(const TxPieceVente& p)
{
    QVector<TxLigneVentilation> lignes;

    Monnaie negatifsLibres;
    for (const TxLigneLibre& l : p.Libres)
        if (l.Montant < Monnaie())
            negatifsLibres += l.Montant;
    // Footer discount, cash discount and negative free lines are spread over
    // the line rates in proportion to their bases.
    const double k = p.TotalHtLignes.EstNul()
        ? 1.0
        : (EnReel(p.TotalHtLignes) + EnReel(negatifsLibres) - EnReel(p.TotalRemisePied) - EnReel(p.TotalEscompte))
            / EnReel(p.TotalHtLignes);

    QVector<TxGroupe> groupe;
    for (const TxLigneVente& l : p.Lignes) {
        // The group must be emptied at the same places where CalculerTotaux resets its discount
        // base; otherwise a discount would be spread over lines it was not computed from.
        if (l.EstTitre() || l.EstSousTotal()) {
            groupe.clear();
        } else if (l.EstRemise()) {
            Monnaie t;
            for (const TxGroupe& g : groupe)
                t += g.Montant;
            if (!t.EstNul() && l.Compte()) {
                // Each rate takes the share it has in the group: with 100 at 20 % and 300 at 5.5
                // %, a discount line of -40 takes 10 from the first base and 30 from the second. A
                // group adding up to zero is skipped, as it cannot be divided by.
                const double remise = EnReel(l.MontantHt);
                const double total = EnReel(t);
                for (const TxGroupe& g : groupe)
                    lignes[IndexOuAjout(lignes, g.Taux)].Exacte += remise * (EnReel(g.Montant) / total) * k;
            }
            // Emptied even when the discount line is not counted, as the base is in
            // CalculerTotaux, so a second discount line directly below finds nothing to reduce.
            groupe.clear();
        } else if (l.EstArticle() && l.Compte()) {
            lignes[IndexOuAjout(lignes, l.TauxTva)].Exacte += EnReel(l.MontantHt) * k;
            int g = -1;
            for (int i = 0; i < groupe.size(); ++i)
                if (MemeTaux(groupe[i].Taux, l.TauxTva)) {
                    g = i;
                    break;
                }
            if (g < 0)
                groupe.append({l.TauxTva, l.MontantHt});
            else
                groupe[g].Montant += l.MontantHt;
        }
    }

    // Charges come in whole, without the factor k: the footer and cash discounts are computed on
    // the lines alone. A charge with no VAT code joins the highest rate already present.
    const auto ajouterFrais = [&](Monnaie montant, const QString& code, double taux) {
        if (montant.EstNul())
            return;
        int i;
        if (!code.trimmed().isEmpty()) {
            i = IndexOuAjout(lignes, taux);
        } else {
            i = IndexTauxMax(lignes);
            if (i < 0)
                return; // nothing to carry it
        }
        lignes[i].Exacte += EnReel(montant);
    };
    ajouterFrais(p.PortHt, p.PortCodeTva, p.PortTauxTva);
    ajouterFrais(p.FraisHt, p.FraisCodeTva, p.FraisTauxTva);
    // Only positive amounts are added here; the negative ones were already taken into k, and
    // adding them again would deduct them twice.
    for (const TxLigneLibre& l : p.Libres)
        if (l.Montant > Monnaie())
            ajouterFrais(l.Montant, l.CodeTva, l.TauxTva);

    QVector<TxVentilationTva> v;
    v.reserve(lignes.size());
    Monnaie somme;
    for (const TxLigneVentilation& l : lignes) {
        TxVentilationTva r;
        r.Taux = l.Taux;
        r.Base = ArrondiCentime(l.Exacte);
        somme += r.Base;
        v.append(r);
    }
    // The rounding difference lands on the highest rate, so that the bases
    // add up to the net total.
    const int max = IndexTauxMax(v);
    // Exact bases of 33.336, 33.336 and 33.328 round to 33.34, 33.34 and 33.33, or 100.01 for a
    // net total of 100.00; the highest rate then loses 0.01.
    if (max >= 0)
        v[max].Base += p.TotalHtNet - somme;
    // Comes after the correction above, so that the VAT matches the base shown beside it.
    for (TxVentilationTva& r : v)
        r.Tva = ArrondiCentime(EnReel(r.Base) * r.Taux / 100.0);
    return v;
}

} // namespace

namespace TxPiecesVente {

// Replaces the three functions together: one left empty in the argument is cleared, not kept.
void DefinirAppuisTotaux(const TxAppuisTotaux& appuis) { Appuis() = appuis; }

const TxAppuisTotaux& AppuisTotaux() { return Appuis(); }

// Does not recompute anything, so CalculerTotaux must have run after the last change. TvaForcee is
// ignored: the rows show the computed VAT, which need not add up to a forced TotalTva.
QVector<TxVentilationTva> VentilationTva(const TxPieceVente& piece)
{
    try {
        return Ventiler(piece);
    } catch (const EZov&) {
        // Caught first so that an error which already has its own message keeps it; the others
        // become the general message about totals.
        throw;
    } catch (const Exception&) {
        TotauxTropGrands();
    }
}

} // namespace TxPiecesVente

// The steps depend on each other in this order: codes and ingredients, lines, footer, net total,
// VAT, then what is left to pay. Running it again on an unchanged document starts afresh from
// quantities, prices and rates, not from the previous totals.
void TxPieceVente::CalculerTotaux()
{
    // 1. Preparation.
    if (EstCession()) {
        PortHt = Monnaie();
        FraisHt = Monnaie();
        RemisePied = 0;
        RemisePiedMontant = Monnaie();
        EscomptePied = 0;
        Acompte = Monnaie();
        AcompteTaux = 0;
        for (TxLigneVente& l : Lignes) {
            l.CodeTva.clear();
            l.TauxTva = 0;
        }
        // An internal transfer bears no VAT: its free lines keep label and
        // amount, not a VAT code.
        for (TxLigneLibre& l : Libres) {
            l.CodeTva.clear();
            l.TauxTva = 0;
        }
    } else {
        // Runs before anything is read, because it receives the whole document and can change what
        // the steps below add up.
        if (Appuis().RecalculerIngredients)
            Appuis().RecalculerIngredients(*this);
        CompleterTvaFrais(*this);
    }

    // 2. Lines. G: base of the next discount line; S: running sub-total.
    Monnaie g;
    // Articles of 100.00 and 50.00 make both 150.00; a 10 % discount line then gives -15.00,
    // resets the base and leaves the running sub-total at 135.00, which the next sub-total line
    // shows.
    Monnaie s;
    for (TxLigneVente& l : Lignes) {
        try {
            if (l.EstTitre()) {
                l.MontantHt = l.MontantTva = l.MontantTtc = Monnaie();
                g = s = Monnaie();
            } else if (l.EstSousTotal()) {
                l.Quantite = 0;
                l.PrixUnitaireHt = Monnaie();
                l.Remise = 0;
                // For display only: Compte refuses sub-total lines, so step 3 does not add this
                // amount a second time.
                l.MontantHt = s;
                l.MontantTva = l.MontantTtc = Monnaie();
                g = s = Monnaie();
            } else if (l.EstRemise()) {
                l.Quantite = 0;
                l.PrixUnitaireHt = Monnaie();
                // Stored as a negative amount, so that adding it reduces the totals. The base is
                // reset below even for a line not included.
                l.MontantHt = l.NonCompris ? Monnaie() : -ArrondiCentime(EnReel(g) * l.Remise / 100.0);
                l.MontantTva = Monnaie();
                // No VAT is put on the discount line itself, as its group may mix rates; Ventiler
                // takes it off the base of each rate.
                l.MontantTtc = l.MontantHt;
                g = Monnaie();
                s += l.MontantHt;
            } else if (l.Compte()) {
                // Rounded once, after the discount: 3 x 19.99 less 10 % is 53.973, so 53.97. At 20
                // % the VAT is 10.794, so 10.79, and the line comes to 64.76 including tax.
                l.MontantHt = ArrondiCentime(l.Quantite * EnReel(l.PrixUnitaireHt) * (1.0 - l.Remise / 100.0));
                l.MontantTva = ArrondiCentime(EnReel(l.MontantHt) * l.TauxTva / 100.0);
                l.MontantTtc = l.MontantHt + l.MontantTva;
                g += l.MontantHt;
                s += l.MontantHt;
            } else {
                // Texts, components, empty lines and lines not included: amounts left from an
                // earlier state of the line must go, as LigneImprimee and other readers look at
                // them.
                l.MontantHt = l.MontantTva = l.MontantTtc = Monnaie();
            }
        } catch (const Exception&) {
            // Names the line at fault. The lines above it already carry their new amounts, while
            // steps 3 to 11 have not run, so the totals do not match them until a later
            // computation succeeds.
            throw EchecExplique(EZov(Format(Traduire(QStringLiteral("%s : montant incalculable, quantité ou prix hors limites.")),
                              {TxPiecesVente::LibelleLigne(l)})));
        }
    }

    try {
        // 3.
        TotalBrutHt = TotalHtLignes = Monnaie();
        for (const TxLigneVente& l : Lignes) {
            // The same test as in the loop above, which keeps sub-totals out and lets the negative
            // discount lines in.
            if (!l.Compte())
                continue;
            TotalBrutHt += l.BrutHt();
            TotalHtLignes += l.MontantHt;
        }
        // 4. Footer discount: an amount never beyond the lines.
        if (!RemisePiedMontant.EstNul())
            TotalRemisePied = RemisePiedMontant > TotalHtLignes ? TotalHtLignes : RemisePiedMontant;
        else
            TotalRemisePied = ArrondiCentime(EnReel(TotalHtLignes) * RemisePied / 100.0);
        // 5. Cash discount.
        TotalEscompte = ArrondiCentime(EnReel(TotalHtLignes - TotalRemisePied) * EscomptePied / 100.0);
        // 6. Free lines with a rate follow the net lines total.
        const Monnaie netLignes = TotalHtLignes - TotalRemisePied - TotalEscompte;
        // Lines at 1000.00 with a 10 % footer discount leave 900.00, a 2 % cash discount takes
        // 18.00, and a free line at -5 % of the remaining 882.00 gives -44.10. Both free lines
        // start from that same net, so neither builds on the other. At rate 0 the typed amount
        // stays.
        for (TxLigneLibre& l : Libres)
            if (l.Taux != 0)
                l.Montant = ArrondiCentime(EnReel(netLignes) * l.Taux / 100.0);
        // 7.
        TotalHtNet = netLignes + PortHt + FraisHt + Libres[0].Montant + Libres[1].Montant;
        // 8. The VAT of each rate's rounded base, not the sum of the lines'.
        if (TvaForcee) {
            TotalTva = TotalTvaForce;
        } else {
            // TotalHtNet has to be set by now, since Ventiler brings the bases to it.
            TotalTva = Monnaie();
            for (const TxVentilationTva& r : Ventiler(*this))
                TotalTva += r.Tva;
        }
        // 9.
        TotalTtc = TotalHtNet + TotalTva;
        // 10.
        if (AcompteTaux != 0)
            Acompte = ArrondiCentime(EnReel(TotalTtc) * AcompteTaux / 100.0);
        // 11.
        NetAPayer = TotalTtc - Acompte - AcomptesFactures;
    } catch (const Exception&) {
        TotauxTropGrands();
    }
}

// ---------------------------------------------------------------------------
// Blocks

double CumulerRemises(double remise1, double remise2)
{
    // The second discount applies to what the first leaves: 10 and 20 give 28, not 30. The order
    // of the two makes no difference.
    const double v = 100.0 * (1.0 - (1.0 - remise1 / 100.0) * (1.0 - remise2 / 100.0));
    // Two decimals, halves away from zero.
    double r = std::floor(std::fabs(v) * 100.0 + 0.5) / 100.0;
    // The rounding was done on the absolute value, so the sign is put back before the limits are
    // applied.
    if (v < 0)
        r = -r;
    // A combined result below zero, as from -10 and 5, which gives -4.5, becomes 0: a line marked
    // up by a negative discount loses that markup here.
    return std::clamp(r, 0.0, 100.0);
}

namespace TxPiecesVente {

namespace {

// The lines that end a block. They match the places where CalculerTotaux resets its discount base,
// so a block is what one discount line covers.
bool EstBorne(const TxLigneVente& l) { return l.EstTitre() || l.EstSousTotal() || l.EstRemise(); }

} // namespace

// Both ends are included, and both are -1 when the index is out of range or the block is empty.
// With title, article, article, discount, article, sub-total at 0 to 5, index 0, 1 or 3 gives 1 to
// 2, and index 4 or 5 gives 4 to 4.
void BlocDeLigne(const TxPieceVente& piece, int32_t index, int32_t& debut, int32_t& fin)
{
    debut = fin = -1;
    const auto& lignes = piece.Lignes;
    const int32_t n = int32_t(lignes.size());
    if (index < 0 || index >= n)
        return;
    int32_t d;
    int32_t f;
    const auto apresBornePrecedente = [&](int32_t i) {
        int32_t j = i - 1;
        while (j >= 0 && !EstBorne(lignes[j]))
            --j;
        return j + 1;
    };
    const auto avantBorneSuivante = [&](int32_t i) {
        int32_t j = i + 1;
        while (j < n && !EstBorne(lignes[j]))
            ++j;
        return j - 1;
    };
    const TxLigneVente& l = lignes[index];
    // A title governs what lies below it, a sub-total or discount line what lies above, and any
    // other line belongs to the block around it.
    if (l.EstTitre()) {
        d = index + 1;
        f = avantBorneSuivante(index);
    } else if (l.EstSousTotal() || l.EstRemise()) {
        d = apresBornePrecedente(index);
        f = index - 1;
    } else {
        d = apresBornePrecedente(index);
        f = avantBorneSuivante(index);
    }
    if (f < d)
        return;
    debut = d;
    fin = f;
}

// Does not look at NonCompris, so an article shown but not counted takes the discount as well.
// Composed articles are left out.
bool LigneRemisable(const TxLigneVente& ligne)
{
    return ligne.EstArticle() && !ligne.EstVide() && !EgalSansCasse(ligne.TypeArticle, "COMPOSE");
}

int32_t RemiserBloc(TxPieceVente& piece, int32_t debut, int32_t fin, double remise)
{
    // A rate outside 0 to 100, or 0 itself, changes nothing and returns 0 without recomputing.
    if (remise <= 0 || remise > 100)
        return 0;
    // The -1, -1 that BlocDeLigne gives for an empty block becomes 0 to -1, so the loop does not
    // run.
    debut = std::max<int32_t>(debut, 0);
    fin = std::min<int32_t>(fin, int32_t(piece.Lignes.size()) - 1);
    int32_t n = 0;
    for (int32_t i = debut; i <= fin; ++i) {
        TxLigneVente& l = piece.Lignes[i];
        if (!LigneRemisable(l))
            continue;
        // Adds to the discount already there: a line at 10 % given 20 % more ends at 28 %. Calling
        // twice therefore discounts twice.
        l.Remise = CumulerRemises(l.Remise, remise);
        if (l.IdArticle > 0) {
            // Later pricing keeps the discount typed.
            l.OriginePrix = QStringLiteral("MANUEL");
            l.IdTarifApplique = 0;
        }
        ++n;
    }
    // Line amounts and totals are out of date once a rate has changed, so they are recomputed
    // here, once for the whole range.
    if (n > 0)
        piece.CalculerTotaux();
    return n;
}

// ---------------------------------------------------------------------------
// Parameters

void ParamEntierOuNull(TxRequete& requete, const QString& nom, int32_t valeur)
{
    // An empty QVariant is bound as NULL. Zero and negative values both mean "none", so this does
    // not suit a column where 0 is a real value.
    requete.Lier(nom, valeur <= 0 ? QVariant() : QVariant(valeur));
}

void ParamIdOuNull(TxRequete& requete, const QString& nom, qint64 valeur)
{
    requete.Lier(nom, valeur <= 0 ? QVariant() : QVariant(valeur));
}

void ParamDateOuNull(TxRequete& requete, const QString& nom, DateHeure date)
{
    // The time is dropped before binding, so only the day reaches the query.
    requete.Lier(nom, date.EstVide() ? QVariant() : QVariant(date.SansHeure().VersDate()));
}

} // namespace TxPiecesVente

} // namespace zov
