/*
 * Builds, reads, validates, corrects and cancels manual stock documents: entries, exits and
 * transfers between two depots. A document starts in Nouvelle, gets its lines from NouvelleLigne,
 * and reaches the database through Valider, which checks it, then writes the header, the stock
 * movements and the supplier links in a single transaction. The lines have no table of their own
 * here: Lire rebuilds them from the movements, grouped by the line number Valider gave them. A
 * validated document is not edited; PreparerCorrection makes a fresh draft from it, and validating
 * that draft first cancels the old document through Annuler.
 */
#include "data/catalogue/PiecesStock.h"
#include "core/DroitsEnVigueur.h"
#include "core/EnregistrementIncertain.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/ValeursSql.h"
#include "data/catalogue/Article.h"
#include "data/catalogue/Depots.h"
#include "data/catalogue/Gammes.h"
#include "data/catalogue/Stocks.h"
#include "data/reference/AdresseFacturation.h"
#include "data/reference/Compteurs.h"

#include <cmath>

namespace zov {

namespace {

// Half of the fourth decimal, the precision at which quantities are shown. It absorbs the noise of
// summing doubles: 0.1 + 0.2 against 0.3 counts as equal, while 9.9999 against 10 is a real gap of
// 0.0001.
constexpr double Tolerance = 0.00005;

// Codes are compared trimmed and without regard to case, so padding from a database column or a
// lower-case argument does not change the result.
bool Est(const QString& texte, const char* code) { return Rogner(texte).compare(QLatin1String(code), Qt::CaseInsensitive) == 0; }

// Zero and negative ids mean "no record" and are bound as SQL NULL, so a document that corrects
// nothing gets no origin.
QVariant Id64OuNull(int64_t id) { return id > 0 ? QVariant(qlonglong(id)) : QVariant(); }

// An unset depot gives an empty code without a query, and so does an id that is not found.
QString CodeDepot(int32_t id)
{
    if (id <= 0)
        return {};
    return Rogner(Connexion().ScalaireChaine(QStringLiteral("SELECT CODE FROM DEPOTS WHERE ID_DEPOT = ?"), {id}, QString()));
}

QString LibelleAvecGamme(const QString& libelle, const QString& gamme)
{
    return gamme.isEmpty() ? libelle : libelle + QStringLiteral(" - ") + gamme;
}

} // namespace

// --- Records ---------------------------------------------------------------

bool TxLignePiece::SuiviLot() const { return Est(Valorisation, "LOT"); }

// Serial-number articles are recognised by their article type, whereas lot tracking is recognised
// by the valuation method. The two tests read different fields.
bool TxLignePiece::Serialise() const { return Est(TypeArticle, "SERIALISE"); }

// Cancelled splits are counted too, which is what the check before validation needs;
// QuantiteValide leaves them out.
double TxLignePiece::QuantiteVentilee() const
{
    double s = 0;
    for (const TxVentilation& v : Ventilation)
        s += v.Quantite;
    return s;
}

// What is still in force on a line. Without splits the line's own state decides for the whole
// quantity; with splits each one carries its own flag. A line of 8 made of a lot of 5 and a
// cancelled lot of 3 gives 5.
double TxLignePiece::QuantiteValide() const
{
    if (Ventilation.isEmpty())
        return Etat == QLatin1String("ANNULE") ? 0 : Quantite;
    double s = 0;
    for (const TxVentilation& v : Ventilation)
        if (!v.Annulee)
            s += v.Quantite;
    return s;
}

// The price offered on a new line. The supplier's price wins when it is positive; otherwise the
// average cost or the last purchase price comes first depending on the valuation method, and the
// other one fills in when the first is not positive. An article valued by PAMP with no average yet
// and a last purchase at 12.50 is offered 12.50. The result can still be zero.
Monnaie TxLignePiece::CoutPropose() const
{
    if (PrixFournisseur > Monnaie())
        return PrixFournisseur;
    if (Est(Valorisation, "PAMP"))
        return Pamp > Monnaie() ? Pamp : DernierPrixAchat;
    return DernierPrixAchat > Monnaie() ? DernierPrixAchat : Pamp;
}

// Amounts are built from ten-thousandths, hence the factor: 1.2345 times 3 is 3.7035, or 37035
// units. The rounding happens once, on the product, not on the factors.
Monnaie TxLignePiece::Total() const
{
    return Monnaie::DepuisUnites(int64_t(std::nearbyint(PrixUnitaire.VersDouble() * Quantite * 10000.0)));
}

// A transfer gives -1 like an exit, because this is the direction at the source depot. Valider
// writes the arrival separately with +1.
int32_t TxPieceStock::Sens() const { return Est(TypePiece, "ENTSTK") ? 1 : -1; }

// TRANSFERT is the fallback for whatever is neither an entry nor an exit, so the type must have
// been checked beforehand, as Controler does through EstTypeManuel.
QString TxPieceStock::TypeMvt() const
{
    if (Est(TypePiece, "ENTSTK"))
        return QStringLiteral("ENTREE");
    if (Est(TypePiece, "SORSTK"))
        return QStringLiteral("SORTIE");
    return QStringLiteral("TRANSFERT");
}

bool TxPieceStock::EstTransfert() const { return Est(TypePiece, "TRFDEP"); }

// --- Operations --------------------------------------------------------------

namespace TxPiecesStock {

QStringList TypesManuels() { return {QStringLiteral("ENTSTK"), QStringLiteral("SORSTK"), QStringLiteral("TRFDEP")}; }

// Ignores case but does not trim, unlike the other type tests.
bool EstTypeManuel(const QString& type)
{
    for (const QString& t : TypesManuels())
        if (type.compare(t, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Services and composed articles hold no stock whatever their flag says. A nomenclature holds some
// only when it is manufactured beforehand: with the stock flag set, it gives true with prior
// manufacture and false without.
bool GereLeStock(bool gestionStock, const QString& type, bool fabricationPrealable)
{
    if (!gestionStock || Est(type, "PRESTATION") || Est(type, "COMPOSE"))
        return false;
    return !(Est(type, "NOMENCLATURE") && !fabricationPrealable);
}

TxPieceStock Nouvelle(const QString& type)
{
    TxPieceStock p;
    // Put in upper case because the type is stored and later matched in SQL against upper-case
    // literals, where case counts.
    p.TypePiece = type.toUpper();
    p.DatePiece = DateHeure::Maintenant();
    p.IdDepot = TxDepots::Principal();
    p.CodeDepot = CodeDepot(p.IdDepot);
    if (Est(p.TypePiece, "ENTSTK"))
        p.Motif = QStringLiteral("ENTREE");
    else if (Est(p.TypePiece, "SORSTK"))
        p.Motif = QStringLiteral("SORTIE");
    else
        p.Motif = QStringLiteral("TRANSFERT");
    return p;
}

// Prepares a draft line from the article's current record, with its main supplier, its proposed
// price and a quantity of 1. It raises EZov when the article is gone or holds no stock.
// PreparerCorrection goes through here too, so a correction meets the same refusals.
TxLignePiece NouvelleLigne(int32_t idArticle, int32_t idLigneGamme1, int32_t idLigneGamme2)
{
    TxLignePiece l;
    // Read for every line typed: its statement is kept.
    auto q = Connexion().RequeteGardee(QStringLiteral(
        "SELECT A.ID_ARTICLE, A.CODE, A.LIBELLE, A.TYPE_ARTICLE, A.VALORISATION, A.UNITE_STOCKAGE, "
        "A.DERNIER_PRIX_ACHAT, A.PAMP, A.CODE_BARRE, A.GESTION_STOCK, A.FABRICATION_PREALABLE, A.ID_GAMME_1, "
        "F.ID_TIERS, T.CODE AS CODE_FOURN, AD.NOM AS NOM_FOURN, F.PRIX_ACHAT, "
        "(SELECT COUNT(*) FROM ARTICLES_FOURNISSEURS X WHERE X.ID_ARTICLE = A.ID_ARTICLE) AS NB_FOURN "
        "FROM ARTICLES A "
        "LEFT JOIN ARTICLES_FOURNISSEURS F ON F.ID_ART_FOURN = (SELECT FIRST 1 P.ID_ART_FOURN FROM ARTICLES_FOURNISSEURS P "
        "  WHERE P.ID_ARTICLE = A.ID_ARTICLE AND P.PRINCIPAL IS TRUE ORDER BY P.ID_ART_FOURN + 0) "
        "LEFT JOIN TIERS T ON T.ID_TIERS = F.ID_TIERS "
        "LEFT JOIN TIERS_ADRESSES AD ON AD.ID_ADRESSE = ") + SqlAdresseFacturation(QStringLiteral("F.ID_TIERS"), QStringLiteral("A.ID_ADRESSE")) +
        QStringLiteral(" WHERE A.ID_ARTICLE = ?"));
    // The outer joins keep the article's row when it has no main supplier. If several links are
    // marked principal, the one with the lowest id is taken, so the join cannot multiply the row.
    q->Lier(0, idArticle);
    if (!q->Ouvrir())
        throw EZov(Traduire(QStringLiteral("Cet article n'existe plus.")));
    l.IdArticle = q->Champ("ID_ARTICLE").Entier();
    l.CodeArticle = Rogner(q->Champ("CODE").Texte());
    l.LibelleArticle = Rogner(q->Champ("LIBELLE").Texte());
    l.TypeArticle = Rogner(q->Champ("TYPE_ARTICLE").Texte());
    l.Valorisation = Rogner(q->Champ("VALORISATION").Texte());
    l.UniteStockage = Rogner(q->Champ("UNITE_STOCKAGE").Texte());
    l.DernierPrixAchat = q->Champ("DERNIER_PRIX_ACHAT").Devise();
    l.Pamp = q->Champ("PAMP").Devise();
    // The supplier is held twice: the Fournisseur fields are the choice for this line, which
    // PreparerCorrection clears, while the Principal fields keep the article's main supplier.
    l.IdFournisseur = l.IdPrincipal = q->Champ("ID_TIERS").Entier();
    l.CodeFournisseur = l.CodePrincipal = Rogner(q->Champ("CODE_FOURN").Texte());
    l.NomFournisseur = l.NomPrincipal = Rogner(q->Champ("NOM_FOURN").Texte());
    l.PrixFournisseur = q->Champ("PRIX_ACHAT").Devise();
    // Counts links of every kind, so it can be true while the article has no principal supplier
    // and IdPrincipal stays unset.
    l.AvaitUnFournisseur = q->Champ("NB_FOURN").Entier() > 0;
    l.FournisseurDejaLie = l.IdPrincipal > 0;
    l.CodeBarre = Rogner(q->Champ("CODE_BARRE").Texte());
    l.AGammes = TypeGamme(l.TypeArticle) && q->Champ("ID_GAMME_1").Entier() > 0;
    const bool gere = q->Champ("GESTION_STOCK").Booleen(false);
    const bool fabrication = q->Champ("FABRICATION_PREALABLE").Booleen(false);
    // The kept statement is released before the checks that may throw and before the further reads
    // on the connection. The fields must therefore be copied out above this point.
    q.reset();
    if (!GereLeStock(gere, l.TypeArticle, fabrication))
        throw EZov(Format(Traduire(QStringLiteral(
                              "%s ne gère pas de stock : prestation, composé, ou nomenclature sans fabrication préalable.")),
                          {l.CodeArticle}));
    // Without a first combination value the line stays incomplete, and Controler refuses it later
    // for an article that has ranges.
    if (l.AGammes && idLigneGamme1 > 0) {
        l.IdLigneGamme1 = idLigneGamme1;
        // A negative second id is brought to 0, the value that stands for "no second range" in the
        // comparison with the article's combinations below.
        l.IdLigneGamme2 = std::max(0, idLigneGamme2);
        l.LibelleGamme = TxGammes::LibelleCombinaison(l.IdLigneGamme1, l.IdLigneGamme2);
        l.LibelleArticle = LibelleAvecGamme(l.LibelleArticle, l.LibelleGamme);
        // The combination's own bar code replaces the article's only when it is filled in;
        // otherwise the article's code stays.
        for (const TxCombinaisonArticle& c : TxCombinaisonsArticle::Lire(l.IdArticle))
            if (c.Id1 == l.IdLigneGamme1 && c.Id2 == l.IdLigneGamme2 && !Rogner(c.CodeBarre).isEmpty())
                l.CodeBarre = Rogner(c.CodeBarre);
    }
    l.Etat = QStringLiteral("BROUILLON");
    // Must follow the loading of the valuation method and of the three costs, since CoutPropose
    // chooses among them.
    l.PrixUnitaire = l.CoutPropose();
    l.Quantite = 1;
    return l;
}

// Reads a document back with its lines. The header comes from PIECES_STOCK, the lines from the
// stock movements, so a document with no matching movement comes back with an empty list. It
// raises EZov when the id is unknown.
TxPieceStock Lire(int64_t id)
{
    TxPieceStock p;
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT P.ID_PIECE, P.TYPE_PIECE, P.NUMERO, P.DATE_PIECE, P.ID_DEPOT, D.CODE AS CODE_DEPOT, "
        "P.ID_DEPOT_DESTINATION, DD.CODE AS CODE_DESTINATION, P.DESCRIPTION, P.ETAT, P.ID_PIECE_ORIGINE, "
        "O.NUMERO AS NUMERO_ORIGINE, "
        "(SELECT FIRST 1 C.NUMERO FROM PIECES_STOCK C WHERE C.ID_PIECE_ORIGINE = P.ID_PIECE "
        "  AND C.TYPE_PIECE IN ('ENTSTK', 'SORSTK', 'TRFDEP') ORDER BY C.ID_PIECE DESC) AS NUMERO_CORRECTION "
        "FROM PIECES_STOCK P LEFT JOIN DEPOTS D ON D.ID_DEPOT = P.ID_DEPOT "
        "LEFT JOIN DEPOTS DD ON DD.ID_DEPOT = P.ID_DEPOT_DESTINATION "
        "LEFT JOIN PIECES_STOCK O ON O.ID_PIECE = P.ID_PIECE_ORIGINE WHERE P.ID_PIECE = ?"));
    q->Lier(0, qlonglong(id));
    if (!q->Ouvrir())
        throw EZov(Traduire(QStringLiteral("Ce document de stock n'existe plus.")));
    p.Id = q->Champ("ID_PIECE").Entier64();
    p.TypePiece = Rogner(q->Champ("TYPE_PIECE").Texte());
    p.Numero = Rogner(q->Champ("NUMERO").Texte());
    p.DatePiece = q->Champ("DATE_PIECE").Date();
    p.IdDepot = q->Champ("ID_DEPOT").Entier();
    p.CodeDepot = Rogner(q->Champ("CODE_DEPOT").Texte());
    p.IdDepotDestination = q->Champ("ID_DEPOT_DESTINATION").Entier();
    p.CodeDepotDestination = Rogner(q->Champ("CODE_DESTINATION").Texte());
    p.Description = Rogner(q->Champ("DESCRIPTION").Texte());
    p.Etat = Rogner(q->Champ("ETAT").Texte());
    p.NumeroOrigine = Rogner(q->Champ("NUMERO_ORIGINE").Texte());
    p.NumeroCorrection = Rogner(q->Champ("NUMERO_CORRECTION").Texte());
    // This flag makes Controler refuse the object, so a document that was read cannot be validated
    // a second time.
    p.Existant = true;
    q.reset();

    auto m = Connexion().Requete(QStringLiteral(
        "SELECT M.ID_MOUVEMENT, M.ID_LIGNE_SOURCE, M.ID_ARTICLE, A.CODE, A.LIBELLE, A.TYPE_ARTICLE, A.VALORISATION, "
        "A.UNITE_STOCKAGE, A.ID_GAMME_1, M.ID_LIGNE_GAMME_1, M.ID_LIGNE_GAMME_2, G1.NOM AS NOM_1, G2.NOM AS NOM_2, "
        "M.QUANTITE, M.VALORISATION AS VALEUR, M.STOCK_APRES, M.ETAT, M.MOTIF, M.ID_LOT, L.NUMERO_LOT, "
        "L.DATE_PEREMPTION, M.ID_SERIE, S.NUMERO_SERIE "
        "FROM MOUVEMENTS_STOCK M JOIN ARTICLES A ON A.ID_ARTICLE = M.ID_ARTICLE "
        "LEFT JOIN ARTICLES_LOTS L ON L.ID_LOT = M.ID_LOT LEFT JOIN ARTICLES_SERIES S ON S.ID_SERIE = M.ID_SERIE "
        "LEFT JOIN GAMMES_LIGNES G1 ON G1.ID_LIGNE_GAMME = M.ID_LIGNE_GAMME_1 "
        "LEFT JOIN GAMMES_LIGNES G2 ON G2.ID_LIGNE_GAMME = M.ID_LIGNE_GAMME_2 "
        "WHERE M.TYPE_DOC_SOURCE = ? AND M.ID_DOC_SOURCE = ? AND M.ID_DEPOT = ? AND (? = 0 OR M.SENS = -1) "
        "ORDER BY M.ID_LIGNE_SOURCE, M.ID_MOUVEMENT"));
    // The last value switches the direction filter on for transfers. A transfer has a departure
    // and an arrival movement for the same line, and only the departure at the source depot is
    // wanted: reading both would turn 5 moved into 10.
    m->LierPositions({p.TypePiece, qlonglong(p.Id), p.IdDepot, p.EstTransfert() ? 1 : 0});
    int64_t ligneSource = -1;
    bool uneValide = false;
    // Closes the line being built. A line is VALIDE as soon as one of its movements still is, and
    // ANNULE when none is. It must run before the flag is reset for the next line, and once more
    // after the loop for the last one.
    const auto terminer = [&] {
        if (!p.Lignes.isEmpty())
            p.Lignes.last().Etat = uneValide ? QStringLiteral("VALIDE") : QStringLiteral("ANNULE");
    };
    for (m->Ouvrir(); !m->Eof(); m->Suivant()) {
        const int64_t source = m->Champ("ID_LIGNE_SOURCE").Entier64();
        // One line can have several movements, one per lot or serial number. The query orders them
        // by source line, so a change of number is enough to start a new line. The test on the
        // empty list opens the first line whatever its number is.
        if (p.Lignes.isEmpty() || source != ligneSource) {
            terminer();
            ligneSource = source;
            uneValide = false;
            TxLignePiece l;
            l.IdArticle = m->Champ("ID_ARTICLE").Entier();
            l.CodeArticle = Rogner(m->Champ("CODE").Texte());
            l.LibelleArticle = Rogner(m->Champ("LIBELLE").Texte());
            l.TypeArticle = Rogner(m->Champ("TYPE_ARTICLE").Texte());
            l.Valorisation = Rogner(m->Champ("VALORISATION").Texte());
            l.UniteStockage = Rogner(m->Champ("UNITE_STOCKAGE").Texte());
            // Taken from the first movement of the line; the later ones add quantity and splits
            // but do not change the price.
            l.PrixUnitaire = l.CoutUnitaire = m->Champ("VALEUR").Devise();
            p.Motif = Rogner(m->Champ("MOTIF").Texte());
            l.AGammes = TypeGamme(l.TypeArticle) && m->Champ("ID_GAMME_1").Entier() > 0;
            l.IdLigneGamme1 = m->Champ("ID_LIGNE_GAMME_1").Entier();
            l.IdLigneGamme2 = m->Champ("ID_LIGNE_GAMME_2").Entier();
            if (l.IdLigneGamme1 > 0) {
                l.LibelleGamme = Rogner(m->Champ("NOM_1").Texte());
                if (l.IdLigneGamme2 > 0)
                    l.LibelleGamme += QStringLiteral(" / ") + Rogner(m->Champ("NOM_2").Texte());
                l.LibelleArticle = LibelleAvecGamme(l.LibelleArticle, l.LibelleGamme);
            }
            p.Lignes.push_back(l);
        }
        TxLignePiece& l = p.Lignes.last();
        const double quantite = m->Champ("QUANTITE").Double();
        const bool valide = Rogner(m->Champ("ETAT").Texte()) == QLatin1String("VALIDE");
        uneValide = uneValide || valide;
        // Cancelled movements are added as well, so this is the quantity as entered;
        // QuantiteValide gives what remains.
        l.Quantite += quantite;
        // Overwritten by each movement, so the line ends up with the id and the resulting stock of
        // its last one.
        l.IdMouvement = m->Champ("ID_MOUVEMENT").Entier64();
        l.StockApres = m->Champ("STOCK_APRES").Double();
        const int64_t lot = m->Champ("ID_LOT").Entier64();
        const int64_t serie = m->Champ("ID_SERIE").Entier64();
        // A movement with neither lot nor serial number makes no split. This is how QuantiteValide
        // knows to rely on the line's state.
        if (lot > 0 || serie > 0) {
            TxVentilation v;
            v.IdLot = lot;
            v.NumeroLot = Rogner(m->Champ("NUMERO_LOT").Texte());
            v.Peremption = m->Champ("DATE_PEREMPTION").Date();
            v.IdSerie = serie;
            v.NumeroSerie = Rogner(m->Champ("NUMERO_SERIE").Texte());
            v.Quantite = quantite;
            v.Annulee = !valide;
            l.Ventilation.push_back(v);
        }
    }
    terminer();
    return p;
}

namespace {

// Refuses an invalid document before anything is written, with the first problem met as the
// message. It looks only at the object in memory; what may have changed in the database is checked
// inside Valider's transaction.
void Controler(const TxPieceStock& p)
{
    if (p.Existant)
        throw EZov(Traduire(QStringLiteral("Ce document est déjà validé : il ne se modifie pas, il s'annule.")));
    if (!EstTypeManuel(p.TypePiece))
        throw EZov(Traduire(QStringLiteral("Type de document manuel inconnu.")));
    if (p.Lignes.isEmpty())
        throw EZov(Traduire(QStringLiteral("Un document sans ligne ne se valide pas.")));
    if (p.IdDepot < 1)
        throw EZov(Traduire(QStringLiteral("Choisissez le dépôt.")));
    if (p.EstTransfert() && (p.IdDepotDestination < 1 || p.IdDepotDestination == p.IdDepot))
        throw EZov(Traduire(QStringLiteral("Un transfert va d'un dépôt vers un AUTRE dépôt.")));
    for (const TxLignePiece& l : p.Lignes) {
        if (l.Quantite <= 0)
            throw EZov(Format(Traduire(QStringLiteral("%s : la quantité est strictement positive.")), {l.CodeArticle}));
        if (l.AGammes && l.IdLigneGamme1 == 0)
            throw EZov(Format(Traduire(QStringLiteral("%s est à gammes : choisissez sa combinaison (taille, couleur…).")),
                              {l.CodeArticle}));
        // Applies only to tracked articles. Others may carry splits without being checked, because
        // Valider ignores them and posts the line's quantity.
        if ((l.SuiviLot() || l.Serialise()) && std::fabs(l.QuantiteVentilee() - l.Quantite) > Tolerance)
            throw EZov(Format(Traduire(QStringLiteral(
                                  "%s : les lots ou les numéros de série ne couvrent pas la quantité (%s sur %s).")),
                              {l.CodeArticle, FormaterAuPlus(l.QuantiteVentilee(), 4), FormaterAuPlus(l.Quantite, 4)}));
    }
}

} // namespace

// Writes the document and returns its id. On success the caller's object receives the number, the
// id and the costs of the movements; on an exception it is left as it was.
int64_t Valider(TxPieceStock& piece, bool memoriserPa)
{
    Controler(piece);
    // All changes go to a copy, because the number, the id and the line states are filled in
    // before the transaction has ended.
    TxPieceStock copie = piece;
    // A key already on the document is reused, so a repeated attempt carries the same one. It is
    // also stored in the header row, which can then be found by it.
    if (copie.CleEnregistrement.isEmpty())
        copie.CleEnregistrement = NouvelleCleEnregistrement();
    const bool entree = Est(copie.TypePiece, "ENTSTK");
    EnregistrerAvecCle(Connexion(), {QStringLiteral("PIECES_STOCK"), QStringLiteral("ID_PIECE"), copie.CleEnregistrement}, [&] {
        Connexion().DansTransaction([&] {
            const TxDroitEnVigueur droit(QStringLiteral("STOCKS.MOUVEMENTS"), dCreer);
            if (copie.IdPieceCorrigee > 0) {
                // The state is read again inside the transaction: the document could have been
                // cancelled after PreparerCorrection read it, and correcting it then would post
                // quantities with nothing to replace.
                const QString etat = Rogner(Connexion().ScalaireChaine(
                    QStringLiteral("SELECT ETAT FROM PIECES_STOCK WHERE ID_PIECE = ?"), {qlonglong(copie.IdPieceCorrigee)},
                    QString()));
                if (etat != QLatin1String("VALIDE"))
                    throw EZov(Format(Traduire(QStringLiteral(
                                          "Le document %s a été annulé entre-temps : la correction n'a plus d'objet.")),
                                      {copie.NumeroCorrige}));
                // Cancels the old document before the new movements are posted, and within the
                // outer transaction, so the replacement and the cancellation belong to the same
                // unit of work.
                Annuler(copie.IdPieceCorrigee, QStringLiteral("Correction"));
            }
            copie.Numero = TxCompteurs::NumeroSuivant(copie.TypePiece);
            auto q = Connexion().Requete(QStringLiteral(
                "INSERT INTO PIECES_STOCK (TYPE_PIECE, NUMERO, DATE_PIECE, ID_DEPOT, ID_DEPOT_DESTINATION, DESCRIPTION, ETAT, "
                "ID_UTILISATEUR, VALIDE_LE, ID_PIECE_ORIGINE, CLE_ENREGISTREMENT) VALUES (:T, :N, :D, :DEP, :DEST, :DESC, "
                "'VALIDE', :U, CURRENT_TIMESTAMP, :ORIG, :CLE) RETURNING ID_PIECE"));
            q->Lier(QStringLiteral("T"), copie.TypePiece);
            q->Lier(QStringLiteral("N"), copie.Numero);
            q->Lier(QStringLiteral("D"), QVariant::fromValue(copie.DatePiece));
            q->Lier(QStringLiteral("DEP"), copie.IdDepot);
            q->Lier(QStringLiteral("DEST"), copie.EstTransfert() ? QVariant(copie.IdDepotDestination) : QVariant());
            q->Lier(QStringLiteral("DESC"), TexteOuNull(copie.Description));
            q->Lier(QStringLiteral("U"), QVariant());
            q->Lier(QStringLiteral("ORIG"), Id64OuNull(copie.IdPieceCorrigee));
            q->Lier(QStringLiteral("CLE"), copie.CleEnregistrement);
            q->Executer();
            copie.Id = q->Champ(0).Entier64();
            q.reset();
            // The user is taken from the session variable on the database side. RDB$GET_CONTEXT
            // returns text, hence the cast.
            Connexion().Executer(QStringLiteral("UPDATE PIECES_STOCK SET ID_UTILISATEUR = CAST(RDB$GET_CONTEXT('USER_SESSION', "
                                                "'ZOV_UTILISATEUR') AS INTEGER) WHERE ID_PIECE = ?"),
                                 {qlonglong(copie.Id)});

            // Lines are numbered from 1 in their order in the document. The number is passed with
            // each movement, and Lire depends on it being distinct per line to tell them apart.
            int64_t numero = 0;
            for (TxLignePiece& l : copie.Lignes) {
                ++numero;
                QVector<TxVentilation> entrees;
                if (l.SuiviLot() || l.Serialise()) {
                    entrees = l.Ventilation;
                } else {
                    // An untracked line becomes a single split with no lot or serial number, so
                    // both kinds go through the same loop.
                    TxVentilation seule;
                    seule.Quantite = l.Quantite;
                    entrees.push_back(seule);
                }
                for (const TxVentilation& v : entrees) {
                    TxAppelMouvement a;
                    a.IdArticle = l.IdArticle;
                    a.IdLigneGamme1 = l.IdLigneGamme1;
                    a.IdLigneGamme2 = l.IdLigneGamme2;
                    a.IdDepot = copie.IdDepot;
                    a.TypeMvt = copie.TypeMvt();
                    a.Sens = copie.Sens();
                    a.Motif = copie.Motif;
                    a.DateMvt = copie.DatePiece;
                    a.Quantite = v.Quantite;
                    // Only an entry brings its own price. An exit or a transfer is sent with a
                    // zero amount, and its cost is read from the result.
                    a.Valorisation = entree ? l.PrixUnitaire : Monnaie();
                    a.TypeDoc = copie.TypePiece;
                    a.IdDoc = copie.Id;
                    a.IdLigne = numero;
                    a.MemoriserPa = memoriserPa && entree;
                    // An entry names its lot by number and expiry date, since the lot may not
                    // exist yet; an exit or a transfer draws on an existing lot by id.
                    if (entree) {
                        a.NumeroLot = v.NumeroLot;
                        a.Peremption = v.Peremption;
                        a.NumeroSerie = v.NumeroSerie;
                    } else {
                        a.IdLot = v.IdLot;
                    }
                    a.IdSerie = v.IdSerie;
                    const TxResultatMouvement r = TxStocks::Mouvementer(a);
                    if (entree && v.IdEmplacement > 0)
                        PoserEmplacement(r.IdMouvement, l.IdArticle, v.IdEmplacement);
                    if (copie.EstTransfert()) {
                        // The arrival repeats the departure with the opposite direction at the
                        // destination depot. It takes the cost returned by the departure, so goods
                        // leaving at 4.20 arrive at 4.20, and it is tied to that movement through
                        // MvtLie. This is why the departure must be posted first.
                        TxAppelMouvement arrivee = a;
                        arrivee.IdDepot = copie.IdDepotDestination;
                        arrivee.Sens = 1;
                        arrivee.Valorisation = r.CoutUnitaire;
                        arrivee.IdLot = 0;
                        arrivee.NumeroLot.clear();
                        arrivee.Peremption = DateHeure();
                        arrivee.MvtLie = r.IdMouvement;
                        arrivee.MemoriserPa = false;
                        TxStocks::Mouvementer(arrivee);
                    }
                    // For a transfer these are the departure's values, not the arrival's. With
                    // several splits the last one remains, as in Lire.
                    l.IdMouvement = r.IdMouvement;
                    l.CoutUnitaire = r.CoutUnitaire;
                    l.StockApres = r.StockApres;
                    l.Etat = QStringLiteral("VALIDE");
                }
                // Done once per line, after its movements, and only for entries with a supplier
                // chosen.
                if (entree && l.IdFournisseur > 0)
                    LierFournisseur(l.IdArticle, l.IdFournisseur, l.PrixUnitaire, memoriserPa, l.DevenirPrincipal);
            }
        });
    });
    // The key has served its purpose; emptied, it cannot be carried over to another document.
    copie.CleEnregistrement.clear();
    copie.Etat = QStringLiteral("VALIDE");
    copie.Existant = true;
    if (copie.IdPieceCorrigee > 0)
        copie.NumeroOrigine = copie.NumeroCorrige;
    piece = copie;
    return piece.Id;
}

// Gives a location to whichever lot or serial number the movement concerns. A movement without one
// makes the subquery NULL, the comparison matches no row, and that update does nothing, so both
// can be run without testing the kind of article.
void PoserEmplacement(int64_t idMouvement, int32_t idArticle, int32_t idEmplacement)
{
    if (idMouvement <= 0 || idEmplacement <= 0)
        return;
    Connexion().Executer(QStringLiteral("UPDATE ARTICLES_LOTS SET ID_EMPLACEMENT = ? WHERE ID_LOT = (SELECT M.ID_LOT FROM "
                                        "MOUVEMENTS_STOCK M WHERE M.ID_MOUVEMENT = ?)"),
                         {idEmplacement, qlonglong(idMouvement)});
    Connexion().Executer(QStringLiteral("UPDATE ARTICLES_SERIES SET ID_EMPLACEMENT = ? WHERE ID_SERIE = (SELECT M.ID_SERIE "
                                        "FROM MOUVEMENTS_STOCK M WHERE M.ID_MOUVEMENT = ?)"),
                         {idEmplacement, qlonglong(idMouvement)});
    TxStocks::LierEmplacement(idArticle, idEmplacement);
}

// Creates or updates the link between an article and a supplier. The price is stored only on
// request and when positive, so a free entry does not erase a known purchase price.
void LierFournisseur(int32_t idArticle, int32_t idTiers, Monnaie prix, bool memoriserPa, bool devenirPrincipal)
{
    if (idArticle <= 0 || idTiers <= 0)
        return;
    const bool avecPrix = memoriserPa && prix > Monnaie();
    TxConnexion& c = Connexion();
    // The other suppliers lose the mark before this one receives it, which avoids leaving two
    // principals.
    if (devenirPrincipal)
        c.Executer(QStringLiteral("UPDATE ARTICLES_FOURNISSEURS SET PRINCIPAL = FALSE WHERE ID_ARTICLE = ? AND ID_TIERS <> ? "
                                  "AND PRINCIPAL IS TRUE"),
                   {idArticle, idTiers});
    const int existe = c.ScalaireEntier(
        QStringLiteral("SELECT COUNT(*) FROM ARTICLES_FOURNISSEURS WHERE ID_ARTICLE = ? AND ID_TIERS = ?"), {idArticle, idTiers}, 0);
    if (existe == 0) {
        const bool aucun = c.ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM ARTICLES_FOURNISSEURS WHERE ID_ARTICLE = ?"),
                                            {idArticle}, 0) == 0;
        // The first supplier linked to an article becomes its principal even when that was not
        // asked for.
        const bool principal = devenirPrincipal || aucun;
        if (avecPrix)
            c.Executer(QStringLiteral("INSERT INTO ARTICLES_FOURNISSEURS (ID_ARTICLE, ID_TIERS, PRINCIPAL, PRIX_ACHAT, "
                                      "DATE_PRIX_ACHAT) VALUES (?, ?, ?, ?, CURRENT_DATE)"),
                       {idArticle, idTiers, principal, QVariant::fromValue(prix)});
        else
            c.Executer(QStringLiteral("INSERT INTO ARTICLES_FOURNISSEURS (ID_ARTICLE, ID_TIERS, PRINCIPAL) VALUES (?, ?, ?)"),
                       {idArticle, idTiers, principal});
        return;
    }
    if (devenirPrincipal)
        c.Executer(QStringLiteral("UPDATE ARTICLES_FOURNISSEURS SET PRINCIPAL = TRUE WHERE ID_ARTICLE = ? AND ID_TIERS = ? "
                                  "AND PRINCIPAL IS NOT TRUE"),
                   {idArticle, idTiers});
    // When the price is unchanged, the row is not touched and the date keeps telling when it last
    // changed. IS DISTINCT FROM also covers a price that is still NULL, which a plain <> would
    // miss.
    if (avecPrix)
        c.Executer(QStringLiteral("UPDATE ARTICLES_FOURNISSEURS SET PRIX_ACHAT = ?, DATE_PRIX_ACHAT = CURRENT_DATE "
                                  "WHERE ID_ARTICLE = ? AND ID_TIERS = ? AND PRIX_ACHAT IS DISTINCT FROM ?"),
                   {QVariant::fromValue(prix), idArticle, idTiers, QVariant::fromValue(prix)});
}

// Makes an unsaved draft that repeats what is still valid in a document. Nothing is written and
// the old document stays in force until Valider receives the draft, recognisable by
// IdPieceCorrigee.
TxPieceStock PreparerCorrection(int64_t id)
{
    const TxPieceStock lu = Lire(id);
    if (!EstTypeManuel(lu.TypePiece))
        throw EZov(Traduire(QStringLiteral("Seul un document de stock manuel se corrige ainsi.")));
    if (lu.Etat != QLatin1String("VALIDE"))
        throw EZov(Format(Traduire(QStringLiteral("Le document %s est annulé : il ne se corrige plus.")), {lu.Numero}));
    TxPieceStock p = Nouvelle(lu.TypePiece);
    p.DatePiece = lu.DatePiece;
    p.IdDepot = lu.IdDepot;
    p.CodeDepot = lu.CodeDepot;
    p.IdDepotDestination = lu.IdDepotDestination;
    p.CodeDepotDestination = lu.CodeDepotDestination;
    p.Motif = lu.Motif;
    p.Description = lu.Description;
    p.IdPieceCorrigee = lu.Id;
    p.NumeroCorrige = lu.Numero;
    const bool entree = Est(lu.TypePiece, "ENTSTK");
    for (const TxLignePiece& l : lu.Lignes) {
        // Cancelled lines, and lines with nothing left in force, are dropped. A line with a valid
        // lot of 5 and a cancelled one of 3 returns with 5.
        if (l.Etat != QLatin1String("VALIDE") || l.QuantiteValide() <= Tolerance)
            continue;
        TxLignePiece n = NouvelleLigne(l.IdArticle, l.IdLigneGamme1, l.IdLigneGamme2);
        n.Quantite = l.QuantiteValide();
        // NouvelleLigne has just proposed today's cost; an entry must keep the price it was made
        // at.
        if (entree)
            n.PrixUnitaire = l.PrixUnitaire;
        // Without a supplier, Valider skips LierFournisseur, so correcting a quantity leaves the
        // supplier links alone unless one is chosen again.
        n.IdFournisseur = 0;
        n.CodeFournisseur.clear();
        n.NomFournisseur.clear();
        n.PrixFournisseur = Monnaie();
        n.FournisseurDejaLie = false;
        // Taken by value because the ids are changed below while the document that was read is
        // constant.
        for (TxVentilation v : l.Ventilation) {
            if (v.Annulee)
                continue;
            // An entry names its lots and serial numbers afresh, so the old ids are dropped and
            // the numbers kept. An exit still needs the ids to draw on the same stock.
            if (entree)
                v.IdLot = v.IdSerie = 0;
            n.Ventilation.push_back(v);
        }
        p.Lignes.push_back(n);
    }
    if (p.Lignes.isEmpty())
        throw EZov(Format(Traduire(QStringLiteral("Le document %s n'a plus de ligne valide à corriger.")), {lu.Numero}));
    return p;
}

// Cancels the movements still valid, then marks the header, in one transaction. No row is deleted.
// Unlike PreparerCorrection, it does not limit itself to the manual types.
void Annuler(int64_t id, const QString& motif)
{
    const QString type = Rogner(
        Connexion().ScalaireChaine(QStringLiteral("SELECT TYPE_PIECE FROM PIECES_STOCK WHERE ID_PIECE = ?"), {qlonglong(id)}, QString()));
    if (type.isEmpty())
        throw EZov(Traduire(QStringLiteral("Ce document de stock n'existe plus.")));
    Connexion().DansTransaction([&] {
        const TxDroitEnVigueur droit(QStringLiteral("STOCKS.MOUVEMENTS"), dSupprimer);
        QVector<int64_t> mouvements;
        {
            auto q = Connexion().Requete(QStringLiteral("SELECT ID_MOUVEMENT FROM MOUVEMENTS_STOCK WHERE TYPE_DOC_SOURCE = ? "
                                                        "AND ID_DOC_SOURCE = ? AND ETAT = 'VALIDE' ORDER BY ID_MOUVEMENT + 0"));
            q->LierPositions({type, qlonglong(id)});
            // The ids are collected in full and the query closed at the end of this block, before
            // the procedure starts changing the same table.
            for (q->Ouvrir(); !q->Eof(); q->Suivant())
                mouvements.push_back(q->Champ(0).Entier64());
        }
        const QString raison = motif.left(60);
        for (int64_t m : mouvements) {
            // Read again for each movement, since an earlier call in this loop may have changed
            // it, for instance through the link between the two halves of a transfer. A movement
            // no longer valid is skipped.
            const QString etat = Rogner(Connexion().ScalaireChaine(
                QStringLiteral("SELECT ETAT FROM MOUVEMENTS_STOCK WHERE ID_MOUVEMENT = ?"), {qlonglong(m)}, QString()));
            if (etat == QLatin1String("VALIDE"))
                Connexion().Executer(QStringLiteral("EXECUTE PROCEDURE SP_ETAT_MOUVEMENT(?, 'ANNULE', ?)"), {qlonglong(m), raison});
        }
        Connexion().Executer(QStringLiteral("UPDATE PIECES_STOCK SET ETAT = 'ANNULE' WHERE ID_PIECE = ?"), {qlonglong(id)});
    });
}

} // namespace TxPiecesStock

} // namespace zov
