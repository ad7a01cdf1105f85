/*
 * Builds, reads, validates and cancels manufacturing orders and slips. A line's needs come from
 * exploding its article's nomenclature into components, and they feed the reliquats of an order or
 * the stock exits of a slip. A slip is made from nothing or from a valid order through
 * Transformer, then Valider writes the document, its lines and its movements in one transaction.
 * Exits come before the product's entry, because their costs make up the entry's cost. Annuler
 * undoes the same effects and gives a slip's order back its valid state.
 */
#include "screens/21-stock/data/Fabrication.h"
#include "core/DroitsEnVigueur.h"
#include "core/EnregistrementIncertain.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "data/catalogue/Depots.h"
#include "data/catalogue/Stocks.h"
#include "data/reference/Compteurs.h"

#include <algorithm>
#include <cmath>

namespace zov {

namespace {

// Half of the fourth decimal place: two quantities closer than this count as equal when lots are
// compared with a need.
constexpr double Tolerance = 0.00005;
// Levels of nested nomenclatures allowed. It also stops a nomenclature that contains itself, which
// would otherwise recurse without end.
constexpr int ProfondeurMax = 20;

// Codes are compared trimmed and without regard to case, so " lot" equals LOT.
bool Est(const QString& texte, const char* code) { return Rogner(texte).compare(QLatin1String(code), Qt::CaseInsensitive) == 0; }

// Messages with values are formatted from the French text as it stands.
EZov Refus(const char* modele, std::initializer_list<QVariant> valeurs)
{
    return EZov(Format(QString::fromUtf8(modele), valeurs));
}
// A fixed message can go through the translation, as its whole text serves as the key.
EZov Refus(const char* message) { return EZov(Traduire(QString::fromUtf8(message))); }

// An id of 0 or less means no depot and gives an empty code without a query.
QString CodeDepot(int32_t id)
{
    if (id <= 0)
        return {};
    return Rogner(Connexion().ScalaireChaine(QStringLiteral("SELECT CODE FROM DEPOTS WHERE ID_DEPOT = ?"), {id}, QString()));
}

QString Quantite4(double q) { return FormaterAuPlus(q, 4); }

// Reads one level only; Exploser calls it again for each nomenclature it goes through. The ORDER
// BY decides the order in which the needs appear on a line.
QVector<TxComposanteLue> LireComposantes(int32_t idNomenclature)
{
    QVector<TxComposanteLue> r;
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT K.ID_COMPOSANT, A.CODE, A.LIBELLE, A.TYPE_ARTICLE, A.VALORISATION, A.UNITE_STOCKAGE, "
        "COALESCE(A.GESTION_STOCK, FALSE) AS GESTION_STOCK, COALESCE(A.FABRICATION_PREALABLE, FALSE) AS PREALABLE, "
        "A.DERNIER_PRIX_ACHAT, K.QUANTITE FROM ARTICLES_COMPOSANTES K JOIN ARTICLES A ON A.ID_ARTICLE = K.ID_COMPOSANT "
        "WHERE K.ID_ARTICLE = ? ORDER BY K.ORDRE, A.CODE"));
    q->Lier(0, idNomenclature);
    for (q->Ouvrir(); !q->Eof(); q->Suivant()) {
        TxComposanteLue c;
        c.IdArticle = q->Champ(0).Entier();
        c.Code = Rogner(q->Champ(1).Texte());
        c.Libelle = Rogner(q->Champ(2).Texte());
        c.TypeArticle = Rogner(q->Champ(3).Texte());
        c.Valorisation = Rogner(q->Champ(4).Texte());
        c.UniteStockage = Rogner(q->Champ(5).Texte());
        c.GestionStock = q->Champ(6).Booleen();
        c.FabricationPrealable = q->Champ(7).Booleen();
        c.DernierPrixAchat = q->Champ(8).Devise();
        c.Quantite = q->Champ(9).Double();
        r << c;
    }
    return r;
}

// Walks the nomenclature depth first and gathers the leaves in r, multiplying quantities on the
// way down. Making 2 products that take 3 subassemblies of 4 screws each calls with 2, then 2 x 3
// = 6, and ends with 6 x 4 = 24 screws.
void Exploser(int32_t id, double quantite, int profondeur, QVector<TxBesoinComposante>& r,
              const std::function<QVector<TxComposanteLue>(int32_t)>& composantes)
{
    if (profondeur > ProfondeurMax)
        throw Refus("Nomenclature trop profonde ou circulaire.");
    for (const TxComposanteLue& c : composantes(id)) {
        const double q = quantite * c.Quantite;
        // A nomenclature not made beforehand has no stock of its own, so its components are needed
        // in its place. One made beforehand falls through and is a need itself, taken from stock.
        if (c.TypeArticle == QLatin1String("NOMENCLATURE") && !c.FabricationPrealable) {
            Exploser(c.IdArticle, q, profondeur + 1, r, composantes);
            continue;
        }
        // A COMPOSE component is left out altogether: it gives no need and its own components are
        // not looked at.
        if (c.TypeArticle == QLatin1String("COMPOSE"))
            continue;
        // An article reached by several branches makes one need: 24 screws from one and 6 from
        // another give 30, at the place of the first. Lire relies on this when it finds a need by
        // its article alone.
        auto it = std::find_if(r.begin(), r.end(), [&](const TxBesoinComposante& b) { return b.IdArticle == c.IdArticle; });
        if (it != r.end()) {
            it->Quantite += q;
            continue;
        }
        TxBesoinComposante b;
        b.IdArticle = c.IdArticle;
        b.Code = c.Code;
        b.Libelle = c.Libelle;
        b.TypeArticle = c.TypeArticle;
        b.Valorisation = c.Valorisation;
        b.UniteStockage = c.UniteStockage;
        // Besides true services, an article without stock management is treated as a service: no
        // movement can carry its cost, so its last purchase price is kept for the product's cost.
        b.Prestation = c.TypeArticle == QLatin1String("PRESTATION") || !c.GestionStock;
        b.Quantite = q;
        if (b.Prestation)
            b.PrixUnitaire = c.DernierPrixAchat;
        r << b;
    }
}

// The article tests of a line: found, a stock-managed nomenclature made beforehand.
void ControlerArticle(int32_t id, TxLigneFabrication* ligne)
{
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT CODE, LIBELLE, TYPE_ARTICLE, VALORISATION, UNITE_STOCKAGE,  COALESCE(GESTION_STOCK, FALSE), "
        "COALESCE(FABRICATION_PREALABLE, FALSE) FROM ARTICLES WHERE ID_ARTICLE = ?"));
    q->Lier(0, id);
    if (!q->Ouvrir())
        throw Refus("Cet article n'existe plus.");
    const QString code = Rogner(q->Champ(0).Texte());
    if (Rogner(q->Champ(2).Texte()) != QLatin1String("NOMENCLATURE") || !q->Champ(5).Booleen() || !q->Champ(6).Booleen())
        throw Refus("%s n'est pas une nomenclature à fabrication préalable : seule celle-la se fabrique et a un stock.",
                    {code});
    if (!ligne)
        return;
    ligne->IdArticle = id;
    ligne->CodeArticle = code;
    ligne->LibelleArticle = Rogner(q->Champ(1).Texte());
    ligne->Valorisation = Rogner(q->Champ(3).Texte());
    ligne->UniteStockage = Rogner(q->Champ(4).Texte());
}

} // namespace

double ArrondiPair4(double valeur)
{
    // Through the 15-digit decimal text, so that a binary neighbour of a
    // half does not decide the rounding.
    const double x = QString::number(valeur * 10000.0, 'g', 15).toDouble();
    // nearbyint follows the current rounding mode, by default half to even. 1.00005 becomes
    // 10000.5, then 10000, so 1.0000; 1.00015 becomes 10001.5, then 10002, so 1.0002.
    return std::nearbyint(x) / 10000.0;
}

// --- Records ---------------------------------------------------------------

bool TxBesoinComposante::SuiviLot() const { return !Prestation && Est(Valorisation, "LOT"); }

// The total given to lots so far; Valider compares it with Quantite before a slip is written.
double TxBesoinComposante::QuantiteVentilee() const
{
    double s = 0;
    for (const TxVentilation& v : Ventilation)
        s += v.Quantite;
    return s;
}

TxLignePiece TxBesoinComposante::EnLignePiece() const
{
    TxLignePiece l;
    l.IdArticle = IdArticle;
    l.CodeArticle = Code;
    l.LibelleArticle = Libelle;
    l.TypeArticle = TypeArticle;
    l.Valorisation = Valorisation;
    l.UniteStockage = UniteStockage;
    l.Quantite = Quantite;
    l.Ventilation = Ventilation;
    // The need has no state of its own, so the line made from it is a draft.
    l.Etat = QStringLiteral("BROUILLON");
    return l;
}

bool TxLigneFabrication::SuiviLot() const { return Est(Valorisation, "LOT"); }

// Needs hold quantities for the whole line, so the sum is divided by the quantity made. For 5
// products, 10 units of a service at 2.00 cost 20.00, or 4.0000 per product. A line without
// quantity gives zero rather than a division by zero.
Monnaie TxLigneFabrication::CoutPrestations() const
{
    if (Quantite <= 0)
        return {};
    double s = 0;
    for (const TxBesoinComposante& b : Besoins)
        if (b.Prestation)
            s += b.PrixUnitaire.VersDouble() * b.Quantite;
    return Monnaie::DepuisDouble(ArrondiPair4(s / Quantite));
}

// Replaces the whole list: lots already chosen, movement ids and costs held by the old needs are
// lost. Call it after the article or the quantity changes, as Valider recomputes only a line whose
// needs are empty.
void TxLigneFabrication::CalculerBesoins() { Besoins = TxFabrication::Besoins(IdArticle, Quantite); }

bool TxPieceFabrication::EstOrdre() const { return Est(TypePiece, "ORDFAB"); }
bool TxPieceFabrication::EstBon() const { return Est(TypePiece, "BONFAB"); }

// --- Operations ------------------------------------------------------------

bool TxFabrication::EstTypeFabrication(const QString& type) { return Est(type, "ORDFAB") || Est(type, "BONFAB"); }

// A draft in memory, dated now and placed in the principal depot. It takes its number and id only
// in Valider.
TxPieceFabrication TxFabrication::Nouvelle(const QString& type)
{
    TxPieceFabrication p;
    p.TypePiece = Rogner(type).toUpper();
    p.DatePiece = DateHeure::Maintenant();
    p.IdDepot = TxDepots::Principal();
    p.CodeDepot = CodeDepot(p.IdDepot);
    return p;
}

QVector<TxBesoinComposante> TxFabrication::Exploser(int32_t idArticle, double quantite,
                                                    const std::function<QVector<TxComposanteLue>(int32_t)>& composantes)
{
    QVector<TxBesoinComposante> r;
    // The qualification is needed: inside the class, the plain name would find this member and not
    // the recursive function. Depth starts at 1 for the article itself.
    zov::Exploser(idArticle, quantite, 1, r, composantes);
    return r;
}

QVector<TxBesoinComposante> TxFabrication::Besoins(int32_t idArticle, double quantite)
{
    return Exploser(idArticle, quantite, LireComposantes);
}

// Exits of 100 for 3 products give 33.3333; with services at 4 per unit, the product costs
// 37.3333. Only the exits' share is rounded here, as CoutPrestations has already rounded its own.
Monnaie TxFabrication::CoutUnitaire(double totalSorties, double quantite, Monnaie prestations)
{
    if (quantite <= 0)
        return prestations;
    return Monnaie::DepuisDouble(ArrondiPair4(totalSorties / quantite)) + prestations;
}

TxLigneFabrication TxFabrication::NouvelleLigne(int32_t idArticle, double quantite)
{
    TxLigneFabrication l;
    ControlerArticle(idArticle, &l);
    l.Quantite = quantite;
    // A line may start without a quantity; its needs then stay empty until they are calculated.
    if (quantite > 0)
        l.Besoins = Besoins(idArticle, quantite);
    return l;
}

// Reads a stored document in three steps: header, lines, then for a slip the movements. Needs are
// not stored, so they are exploded again from the nomenclature as it stands at reading time, and
// the movements then add lots and costs to them.
TxPieceFabrication TxFabrication::Lire(int64_t id)
{
    TxPieceFabrication p;
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT P.ID_PIECE, P.TYPE_PIECE, P.NUMERO, P.DATE_PIECE, P.ID_DEPOT, D.CODE, P.DESCRIPTION, P.ETAT, "
        "P.ID_PIECE_ORIGINE, O.NUMERO FROM PIECES_STOCK P JOIN DEPOTS D ON D.ID_DEPOT = P.ID_DEPOT "
        "LEFT JOIN PIECES_STOCK O ON O.ID_PIECE = P.ID_PIECE_ORIGINE WHERE P.ID_PIECE = ?"));
    q->Lier(0, qlonglong(id));
    if (!q->Ouvrir())
        throw Refus("Ce document de fabrication n'existe plus.");
    p.Id = q->Champ(0).Entier64();
    p.TypePiece = Rogner(q->Champ(1).Texte());
    p.Numero = Rogner(q->Champ(2).Texte());
    // PIECES_STOCK also holds other kinds of stock documents, so an id that exists is not enough.
    if (!EstTypeFabrication(p.TypePiece))
        throw Refus("Le document %s n'est ni un ordre ni un bon de fabrication.", {p.Numero});
    p.DatePiece = q->Champ(3).Date();
    p.IdDepot = q->Champ(4).Entier();
    p.CodeDepot = Rogner(q->Champ(5).Texte());
    p.Description = Rogner(q->Champ(6).Texte());
    p.Etat = Rogner(q->Champ(7).Texte());
    p.IdPieceOrigine = q->Champ(8).Entier64();
    p.NumeroOrigine = Rogner(q->Champ(9).Texte());
    p.Existant = true;
    q.reset();

    auto l = Connexion().Requete(QStringLiteral(
        "SELECT L.ID_LIGNE, L.ORDRE, L.ID_ARTICLE, A.CODE, A.LIBELLE, A.UNITE_STOCKAGE, A.VALORISATION, L.QUANTITE, "
        "L.PRIX_UNITAIRE FROM PIECES_STOCK_LIGNES L JOIN ARTICLES A ON A.ID_ARTICLE = L.ID_ARTICLE "
        "WHERE L.ID_PIECE = ? ORDER BY L.ORDRE, L.ID_LIGNE"));
    l->Lier(0, qlonglong(id));
    for (l->Ouvrir(); !l->Eof(); l->Suivant()) {
        TxLigneFabrication x;
        x.Id = l->Champ(0).Entier64();
        x.Ordre = l->Champ(1).Entier();
        x.IdArticle = l->Champ(2).Entier();
        x.CodeArticle = Rogner(l->Champ(3).Texte());
        x.LibelleArticle = Rogner(l->Champ(4).Texte());
        x.UniteStockage = Rogner(l->Champ(5).Texte());
        x.Valorisation = Rogner(l->Champ(6).Texte());
        x.Quantite = l->Champ(7).Double();
        x.PrixUnitaire = l->Champ(8).Devise();
        x.Etat = p.Etat;
        p.Lignes << x;
    }
    l.reset();
    // Done once the line query is released, because each explosion runs queries of its own.
    for (TxLigneFabrication& x : p.Lignes)
        x.CalculerBesoins();
    // An order has no movements: its needs are complete as calculated.
    if (!p.EstBon())
        return p;

    // One statement is prepared here and bound again for each line. The + 0 makes the sort key an
    // expression, so that Firebird does not use an index on the column for the order.
    auto m = Connexion().Requete(QStringLiteral(
        "SELECT M.ID_MOUVEMENT, M.ID_ARTICLE, M.SENS, M.QUANTITE, M.VALORISATION, M.STOCK_APRES, M.ETAT, M.ID_LOT, "
        "LT.NUMERO_LOT, LT.DATE_PEREMPTION FROM MOUVEMENTS_STOCK M LEFT JOIN ARTICLES_LOTS LT ON LT.ID_LOT = M.ID_LOT "
        "WHERE M.TYPE_DOC_SOURCE = 'BONFAB' AND M.ID_DOC_SOURCE = ? AND M.ID_LIGNE_SOURCE = ? ORDER BY M.ID_MOUVEMENT + 0"));
    for (TxLigneFabrication& x : p.Lignes) {
        for (TxBesoinComposante& b : x.Besoins)
            b.Ventilation.clear();
        m->LierPositions({qlonglong(p.Id), qlonglong(x.Id)});
        // A line with movements takes its state from them: VALIDE if at least one is valid,
        // otherwise ANNULE. A line without any keeps the document's state.
        bool un = false, valide = false;
        for (m->Ouvrir(); !m->Eof(); m->Suivant()) {
            un = true;
            valide = valide || Rogner(m->Champ(6).Texte()) == QLatin1String("VALIDE");
            const int32_t article = m->Champ(1).Entier();
            const double quantite = m->Champ(3).Double();
            // The entry of the finished product belongs to the line itself; the other movements
            // are matched to its needs.
            if (m->Champ(2).Entier() == 1 && article == x.IdArticle) {
                x.IdMouvement = m->Champ(0).Entier64();
                x.StockApres = m->Champ(5).Double();
                if (!m->Champ(8).EstNull())
                    x.NumeroLot = Rogner(m->Champ(8).Texte());
                continue;
            }
            auto b = std::find_if(x.Besoins.begin(), x.Besoins.end(),
                                  [&](const TxBesoinComposante& y) { return y.IdArticle == article; });
            // A movement whose article is no longer among the exploded needs has nowhere to go and
            // is passed over.
            if (b == x.Besoins.end())
                continue;
            b->IdMouvement = m->Champ(0).Entier64();
            // Each exit adds its weighted share, since a need may leave in several lots. For a
            // need of 10, 6 at 2.00 and 4 at 3.00 add 1.20 and 1.20, so 2.40 per unit. The test
            // avoids dividing by zero.
            if (b->Quantite > 0)
                b->CoutUnitaire += Monnaie::DepuisDouble(
                    ArrondiPair4(m->Champ(4).Devise().VersDouble() * quantite / b->Quantite));
            if (!m->Champ(7).EstNull()) {
                TxVentilation v;
                v.IdLot = m->Champ(7).Entier64();
                v.NumeroLot = Rogner(m->Champ(8).Texte());
                v.Peremption = m->Champ(9).Date();
                v.Quantite = quantite;
                b->Ventilation << v;
            }
        }
        // Closes the cursor so that the statement can run again for the next line.
        m->Fermer();
        if (un)
            x.Etat = valide ? QStringLiteral("VALIDE") : QStringLiteral("ANNULE");
    }
    return p;
}

// Prepares a slip from a valid order without saving anything. The order stays VALIDE until Valider
// stores the slip, so dropping the draft costs nothing.
TxPieceFabrication TxFabrication::Transformer(int64_t idOrdre)
{
    const TxPieceFabrication o = Lire(idOrdre);
    if (!o.EstOrdre())
        throw Refus("Seul un ordre de fabrication se transforme en bon.");
    if (o.Etat != QLatin1String("VALIDE"))
        throw Refus("Cet ordre n'est plus valide : il a déjà été transformé ou annulé.");
    TxPieceFabrication b = Nouvelle(QStringLiteral("BONFAB"));
    // Replaces the principal depot set by Nouvelle: the reliquats were posed in the order's depot.
    b.IdDepot = o.IdDepot;
    b.CodeDepot = o.CodeDepot;
    b.IdPieceOrigine = o.Id;
    b.NumeroOrigine = o.Numero;
    // Not translated: it is stored with the document.
    b.Description = (QStringLiteral("Depuis l ordre ") + o.Numero).left(50);
    // Taken by value, as the order is constant and its lines must lose what ties them to it: ids,
    // cost, movement and state. Articles and quantities stay.
    for (TxLigneFabrication l : o.Lignes) {
        l.Id = 0;
        l.PrixUnitaire = Monnaie();
        l.IdMouvement = 0;
        l.StockApres = 0;
        l.Etat = QStringLiteral("BROUILLON");
        l.NumeroLot.clear();
        l.CalculerBesoins();
        b.Lignes << l;
    }
    return b;
}

// Both outputs are cleared first, so a false return never leaves values from an earlier call.
bool TxFabrication::TypeEtEtat(int64_t id, QString& type, QString& etat)
{
    type.clear();
    etat.clear();
    if (id <= 0)
        return false;
    auto q = Connexion().Requete(QStringLiteral("SELECT TYPE_PIECE, ETAT FROM PIECES_STOCK WHERE ID_PIECE = ?"));
    q->Lier(0, qlonglong(id));
    if (!q->Ouvrir())
        return false;
    type = Rogner(q->Champ(0).Texte());
    etat = Rogner(q->Champ(1).Texte());
    return true;
}

// Adds the signed amounts to the two reliquats of an article in a depot, on the stock row that has
// no gamme line. With both at 0 it returns before a row is created.
void TxFabrication::AjusterReliquats(int32_t idArticle, int32_t idDepot, double fournisseur, double client)
{
    if (fournisseur == 0 && client == 0)
        return;
    // Creates the row if missing, since the update below would otherwise touch nothing.
    // RDB$DATABASE holds a single row, so the SELECT gives one row or none.
    Connexion().Executer(QStringLiteral("INSERT INTO STOCK (ID_ARTICLE, ID_DEPOT) SELECT ?, ? FROM RDB$DATABASE WHERE NOT "
                                        "EXISTS (SELECT 1 FROM STOCK S WHERE S.ID_ARTICLE = ? AND S.ID_DEPOT = ?   AND "
                                        "S.ID_LIGNE_GAMME_1 IS NULL AND S.ID_LIGNE_GAMME_2 IS NULL)"),
                         {idArticle, idDepot, idArticle, idDepot});
    // A reliquat does not go below zero: taking 5 from 3 leaves 0.
    Connexion().Executer(QStringLiteral("UPDATE STOCK SET RELIQUAT_FOURNISSEUR = MAXVALUE(RELIQUAT_FOURNISSEUR + ?, 0),  "
                                        "RELIQUAT_CLIENT = MAXVALUE(RELIQUAT_CLIENT + ?, 0) WHERE ID_ARTICLE = ? AND "
                                        "ID_DEPOT = ?   AND ID_LIGNE_GAMME_1 IS NULL AND ID_LIGNE_GAMME_2 IS NULL"),
                         {fournisseur, client, idArticle, idDepot});
}

// A signe of 1 poses an order's reliquats and -1 takes them back. An order for 5 products needing
// 10 screws adds 5 to the product's supplier side and 10 to the screws' client side. Services have
// no stock row to adjust.
void TxFabrication::PoserReliquats(const TxPieceFabrication& piece, int signe)
{
    for (const TxLigneFabrication& l : piece.Lignes) {
        AjusterReliquats(l.IdArticle, piece.IdDepot, signe * l.Quantite, 0);
        for (const TxBesoinComposante& b : l.Besoins)
            if (!b.Prestation)
                AjusterReliquats(b.IdArticle, piece.IdDepot, 0, signe * b.Quantite);
    }
}

// Stores a draft and gives its id. Checks that need no write come first; then number, header,
// lines, and reliquats or movements are written in one transaction, so a refusal on the last line
// undoes the first ones too.
int64_t TxFabrication::Valider(TxPieceFabrication& piece)
{
    if (piece.Existant)
        throw Refus("Ce document est déjà validé : il ne se modifie pas, il s'annule.");
    if (!EstTypeFabrication(piece.TypePiece))
        throw Refus("Type de document de fabrication inconnu.");
    if (piece.Lignes.isEmpty())
        throw Refus("Un document sans ligne ne se valide pas.");
    if (piece.IdDepot < 1)
        throw Refus("Choisissez le dépôt.");
    // All the work is done on a copy, so an exception leaves the caller's document as it was,
    // without a number or ids that were rolled back.
    TxPieceFabrication copie = piece;
    for (TxLigneFabrication& l : copie.Lignes) {
        if (l.Quantite <= 0)
            throw Refus("%s : la quantité est strictement positive.", {l.CodeArticle});
        ControlerArticle(l.IdArticle, nullptr);
        // Needs already present are kept, because they carry the lots chosen by the user.
        if (l.Besoins.isEmpty())
            l.CalculerBesoins();
        // An order moves no stock, so it is accepted before its lots are chosen.
        if (!copie.EstBon())
            continue;
        // For a need of 10, lots adding up to 9.9 are refused, while 9.99999 passes as a rounding
        // remainder. Giving too much is refused as well.
        for (const TxBesoinComposante& b : l.Besoins)
            if (b.SuiviLot() && std::abs(b.QuantiteVentilee() - b.Quantite) > Tolerance)
                throw Refus("%s : les lots de la composante %s ne couvrent pas la quantité (%s sur %s).",
                            {l.CodeArticle, b.Code, Quantite4(b.QuantiteVentilee()), Quantite4(b.Quantite)});
    }
    const QString dejaPris = Traduire(
        QStringLiteral("L'ordre dont vient ce bon n'est plus valide : il a déjà été transformé ou annulé."));
    // A missing row reads as an empty state, so an order that is gone counts as no longer valid.
    const auto ordreValide = [&] {
        return Rogner(Connexion().ScalaireChaine(
                   QStringLiteral("SELECT ETAT FROM PIECES_STOCK WHERE ID_PIECE = ? AND TYPE_PIECE = 'ORDFAB'"),
                   {qlonglong(copie.IdPieceOrigine)}, QString()))
               == QLatin1String("VALIDE");
    };
    // An early answer before anything is written. It does not settle the matter: the conditional
    // update at the end of the transaction does.
    if (copie.EstBon() && copie.IdPieceOrigine > 0 && !ordreValide())
        throw EZov(dejaPris);

    // Stored in capitals because the queries here compare the type with 'ORDFAB' and 'BONFAB' as
    // literals.
    copie.TypePiece = copie.TypePiece.toUpper();
    // A key already given by the caller is kept, so that a repeated attempt can be recognised as
    // the same save.
    if (copie.CleEnregistrement.isEmpty())
        copie.CleEnregistrement = NouvelleCleEnregistrement();
    EnregistrerAvecCle(Connexion(), {QStringLiteral("PIECES_STOCK"), QStringLiteral("ID_PIECE"), copie.CleEnregistrement}, [&] {
        Connexion().DansTransaction([&] {
            // A named variable, so that it lives until the end of the transaction's body.
            const TxDroitEnVigueur droit(QStringLiteral("STOCKS.FABRICATIONS"), dCreer);
            copie.Numero = TxCompteurs::NumeroSuivant(copie.TypePiece);
            const QString description = Rogner(copie.Description);
            auto q = Connexion().Requete(QStringLiteral(
                "INSERT INTO PIECES_STOCK (TYPE_PIECE, NUMERO, DATE_PIECE, ID_DEPOT,  DESCRIPTION, ETAT, ID_PIECE_ORIGINE, "
                "ID_UTILISATEUR, VALIDE_LE, CLE_ENREGISTREMENT) VALUES (?, ?, ?, ?, ?, 'VALIDE', ?,  CAST(RDB$GET_CONTEXT("
                "'USER_SESSION', 'ZOV_UTILISATEUR') AS INTEGER),  CURRENT_TIMESTAMP, ?) RETURNING ID_PIECE"));
            // An empty description and a missing origin are stored as NULL, not as an empty text
            // or 0.
            q->LierPositions({copie.TypePiece, copie.Numero, copie.DatePiece.VersDateHeure(), copie.IdDepot,
                              description.isEmpty() ? QVariant() : QVariant(description),
                              copie.IdPieceOrigine > 0 ? QVariant(qlonglong(copie.IdPieceOrigine)) : QVariant(),
                              copie.CleEnregistrement});
            q->Ouvrir();
            copie.Id = q->Champ(0).Entier64();
            q.reset();
            int ordre = 0;
            // All lines are inserted before any movement, because a movement records the id of its
            // line and Lire finds it again by that id.
            for (TxLigneFabrication& l : copie.Lignes) {
                auto i = Connexion().Requete(QStringLiteral("INSERT INTO PIECES_STOCK_LIGNES (ID_PIECE, ORDRE, ID_ARTICLE, "
                                                            "QUANTITE, PRIX_UNITAIRE) VALUES (?, ?, ?, ?, ?) RETURNING ID_LIGNE"));
                l.Ordre = ++ordre;
                i->LierPositions({qlonglong(copie.Id), l.Ordre, l.IdArticle, l.Quantite, QVariant::fromValue(l.PrixUnitaire)});
                i->Ouvrir();
                l.Id = i->Champ(0).Entier64();
            }
            // An order stops here. The return leaves only the inner lambda: the transaction still
            // ends normally and the copy is still handed back below.
            if (copie.EstOrdre()) {
                PoserReliquats(copie, 1);
                for (TxLigneFabrication& l : copie.Lignes)
                    l.Etat = QStringLiteral("VALIDE");
                return;
            }
            // Only a slip made from an order has reliquats to settle; the flag goes with each of
            // its movements.
            const bool reliquat = copie.IdPieceOrigine > 0;
            for (TxLigneFabrication& l : copie.Lignes) {
                double total = 0;
                for (TxBesoinComposante& b : l.Besoins) {
                    if (b.Prestation)
                        continue;
                    // A component followed by lot leaves in one exit per lot; the others leave in
                    // a single exit for the whole need, with no lot chosen.
                    QVector<TxVentilation> parts = b.SuiviLot() ? b.Ventilation : QVector<TxVentilation>{};
                    if (!b.SuiviLot()) {
                        TxVentilation v;
                        v.Quantite = b.Quantite;
                        parts << v;
                    }
                    // Cleared because the loop adds to it: a cost left from before would be
                    // counted again.
                    b.CoutUnitaire = Monnaie();
                    for (const TxVentilation& v : parts) {
                        TxAppelMouvement a;
                        a.IdArticle = b.IdArticle;
                        a.IdDepot = copie.IdDepot;
                        a.TypeMvt = a.Motif = QStringLiteral("FABRICATION");
                        a.Sens = -1;
                        a.DateMvt = copie.DatePiece;
                        a.Quantite = v.Quantite;
                        a.TypeDoc = QStringLiteral("BONFAB");
                        a.IdDoc = copie.Id;
                        a.IdLigne = l.Id;
                        a.IdLot = v.IdLot;
                        a.MajReliquat = reliquat;
                        const TxResultatMouvement r = TxStocks::Mouvementer(a);
                        const double c = r.CoutUnitaire.VersDouble();
                        // The total keeps the unrounded products, so rounding happens once, in
                        // CoutUnitaire, and not for each lot. The need's own unit cost is the
                        // rounded figure for display.
                        total += c * v.Quantite;
                        b.IdMouvement = r.IdMouvement;
                        if (b.Quantite > 0)
                            b.CoutUnitaire += Monnaie::DepuisDouble(ArrondiPair4(c * v.Quantite / b.Quantite));
                    }
                }
                // Has to follow the exits: what they cost is known only once they are made.
                const Monnaie u = CoutUnitaire(total, l.Quantite, l.CoutPrestations());
                TxAppelMouvement a;
                a.IdArticle = l.IdArticle;
                a.IdDepot = copie.IdDepot;
                a.TypeMvt = a.Motif = QStringLiteral("FABRICATION");
                a.Sens = 1;
                a.DateMvt = copie.DatePiece;
                a.Quantite = l.Quantite;
                a.Valorisation = u;
                a.TypeDoc = QStringLiteral("BONFAB");
                a.IdDoc = copie.Id;
                a.IdLigne = l.Id;
                a.MajReliquat = reliquat;
                // A product followed by lot always enters under a lot number; without one typed,
                // the slip's own number is used.
                if (l.SuiviLot()) {
                    if (Rogner(l.NumeroLot).isEmpty())
                        l.NumeroLot = copie.Numero;
                    a.NumeroLot = Rogner(l.NumeroLot);
                }
                const TxResultatMouvement r = TxStocks::Mouvementer(a);
                l.IdMouvement = r.IdMouvement;
                l.StockApres = r.StockApres;
                l.PrixUnitaire = u;
                l.Etat = QStringLiteral("VALIDE");
                // The line was inserted before its cost was known, so the price is written now.
                Connexion().Executer(QStringLiteral("UPDATE PIECES_STOCK_LIGNES SET PRIX_UNITAIRE = ? WHERE ID_LIGNE = ?"),
                                     {QVariant::fromValue(u), qlonglong(l.Id)});
            }
            // One order feeds one slip: another workstation may have taken it meanwhile.
            if (reliquat
                && Connexion().Executer(
                       QStringLiteral("UPDATE PIECES_STOCK SET ETAT = 'TRANSFORME' WHERE ID_PIECE = ? AND ETAT = 'VALIDE'"),
                       {qlonglong(copie.IdPieceOrigine)})
                       != 1)
                throw EZov(dejaPris);
        });
    });
    // The save is finished, so its key must not serve for another one.
    copie.CleEnregistrement.clear();
    copie.Etat = QStringLiteral("VALIDE");
    copie.Existant = true;
    copie.CodeDepot = CodeDepot(copie.IdDepot);
    // The caller's document changes only here, once the transaction has ended without an
    // exception.
    piece = copie;
    return piece.Id;
}

// Cancels a document by undoing its effects: an order gives back its reliquats, a slip has its
// movements cancelled. The rows stay, marked ANNULE.
void TxFabrication::Annuler(int64_t id, const QString& raison)
{
    const TxPieceFabrication p = Lire(id);
    // Shared by the check before the transaction and the one inside it, so both refuse with the
    // same words.
    const auto refuser = [](const QString& etat) {
        if (etat == QLatin1String("ANNULE"))
            throw Refus("Ce document est déjà annulé.");
        if (etat == QLatin1String("TRANSFORME"))
            throw Refus("Cet ordre a été transformé en bon de fabrication : il ne s'annule plus. Annulez le bon, l'ordre "
                        "redevient valide.");
    };
    refuser(p.Etat);
    Connexion().DansTransaction([&] {
        const TxDroitEnVigueur droit(QStringLiteral("STOCKS.FABRICATIONS"), dSupprimer);
        // Read again inside: another workstation may have cancelled it meanwhile.
        QString type, etat;
        if (!TypeEtEtat(id, type, etat))
            throw Refus("Ce document de fabrication n'existe plus.");
        refuser(etat);
        if (p.EstOrdre()) {
            PoserReliquats(p, -1);
        } else {
            // The ids are gathered and the query released first, so that no cursor is open on the
            // movements while they are being changed.
            QVector<qlonglong> ids;
            auto q = Connexion().Requete(QStringLiteral("SELECT ID_MOUVEMENT FROM MOUVEMENTS_STOCK WHERE TYPE_DOC_SOURCE = "
                                                        "'BONFAB' AND ID_DOC_SOURCE = ? AND ETAT = 'VALIDE' ORDER BY "
                                                        "ID_MOUVEMENT"));
            q->Lier(0, qlonglong(id));
            for (q->Ouvrir(); !q->Eof(); q->Suivant())
                ids << q->Champ(0).Entier64();
            q.reset();
            // The state is read again at each turn, as the list was made before the first
            // cancellation; a movement no longer valid is skipped.
            for (qlonglong m : ids)
                if (Rogner(Connexion().ScalaireChaine(QStringLiteral("SELECT ETAT FROM MOUVEMENTS_STOCK WHERE ID_MOUVEMENT = ?"),
                                                      {m}, QString()))
                    == QLatin1String("VALIDE"))
                    Connexion().Executer(QStringLiteral("EXECUTE PROCEDURE SP_ETAT_MOUVEMENT(?, 'ANNULE', ?)"),
                                         {m, raison.left(60)});
            // The order becomes VALIDE again and can be transformed into a new slip. The test on
            // TRANSFORME leaves an order in another state untouched.
            if (p.IdPieceOrigine > 0)
                Connexion().Executer(
                    QStringLiteral("UPDATE PIECES_STOCK SET ETAT = 'VALIDE' WHERE ID_PIECE = ? AND ETAT = 'TRANSFORME'"),
                    {qlonglong(p.IdPieceOrigine)});
        }
        Connexion().Executer(QStringLiteral("UPDATE PIECES_STOCK SET ETAT = 'ANNULE' WHERE ID_PIECE = ?"), {qlonglong(id)});
    });
}

} // namespace zov
