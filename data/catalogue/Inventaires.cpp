/*
 * Takes a stock-taking through its life in the database: creation, filling with lines, counting,
 * then validation or cancellation. The state held in INVENTAIRES.ETAT decides what is allowed:
 * lines are added or removed in PREPARATION and COMPTAGE, and quantities are entered in COMPTAGE
 * alone. Each line keeps the stock the computer held when the line was added and, once counted,
 * the quantity found; a NULL quantity means not counted yet. State is usually read first to give a
 * clear message, and several updates repeat it in their WHERE clause because another workstation
 * may have changed it in between. Validating, and cancelling a validated stock-taking, are handed
 * to stored procedures.
 */
#include "data/catalogue/Inventaires.h"

#include "core/DroitsEnVigueur.h"
#include "core/Connexion.h"
#include "core/EnregistrementIncertain.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/ValeursSql.h"
#include "data/catalogue/Depots.h"
#include "data/catalogue/Gammes.h"
#include "data/catalogue/PiecesStock.h"
#include "data/catalogue/Stocks.h"
#include "data/reference/Compteurs.h"

#include <QHash>
#include <QLocale>

namespace zov {

namespace {

// Ids of 0 or less are bound as NULL, which is how a line without a lot or a serial number is
// stored.
QVariant Id64OuNull(int64_t id) { return id > 0 ? QVariant(qlonglong(id)) : QVariant(); }

EZov Introuvable() { return EZov(Traduire(QStringLiteral("Cet inventaire n'existe plus."))); }

EZov PlusEnCours() { return EZov(Traduire(QStringLiteral("Cet inventaire n'est plus en cours : il ne se modifie plus."))); }

// The two states in which a stock-taking may still change. The same pair is written out in the SQL
// of Enregistrer, ArticleEnCours, Annuler and Supprimer, so a new open state has to be added there
// as well.
bool Ouvert(const QString& etat) { return etat == QLatin1String("PREPARATION") || etat == QLatin1String("COMPTAGE"); }

// Gives an empty text both for an id of 0 or less, without a query, and for a depot that is not
// found.
QString CodeDepot(int32_t id)
{
    if (id <= 0)
        return {};
    return Rogner(Connexion().ScalaireChaine(QStringLiteral("SELECT CODE FROM DEPOTS WHERE ID_DEPOT = ?"), {id}, QString()));
}

// Reads the depot from the stored row rather than from a record in memory, and raises when the
// stock-taking does not exist.
int32_t DepotDe(int64_t id)
{
    auto q = Connexion().Requete(QStringLiteral("SELECT ID_DEPOT FROM INVENTAIRES WHERE ID_INVENTAIRE = ?"));
    q->Lier(0, qlonglong(id));
    if (!q->Ouvrir())
        throw Introuvable();
    return q->Champ(0).Entier();
}

// What counting a line needs to know of it.
struct TxLigneLue {
    int64_t IdInventaire = 0;
    int32_t IdArticle = 0;
    // True when the line stands for one serialised item; its count is then limited to 0 or 1.
    bool Serie = false;
    // State of the stock-taking that owns the line, trimmed so that it compares equal to the plain
    // state names.
    QString Etat;
};

// Fetches the line and the state of its stock-taking in one query, so the callers can check the
// state without a second read. Raises when the line is gone.
TxLigneLue LireLigne(int64_t idLigne)
{
    TxLigneLue r;
    auto q = Connexion().Requete(QStringLiteral("SELECT L.ID_INVENTAIRE, L.ID_ARTICLE, L.ID_SERIE, I.ETAT FROM INVENTAIRES_LIGNES L "
                                                "JOIN INVENTAIRES I ON I.ID_INVENTAIRE = L.ID_INVENTAIRE WHERE L.ID_LIGNE = ?"));
    q->Lier(0, qlonglong(idLigne));
    if (!q->Ouvrir())
        throw EZov(Traduire(QStringLiteral("Ligne d'inventaire introuvable.")));
    r.IdInventaire = q->Champ(0).Entier64();
    r.IdArticle = q->Champ(1).Entier();
    r.Serie = q->Champ(2).Entier64() > 0;
    r.Etat = Rogner(q->Champ(3).Texte());
    return r;
}

// Stricter than Ouvert: a stock-taking still in PREPARATION is refused too, since its list of
// lines is not yet settled for counting.
void ExigerComptage(const TxLigneLue& l)
{
    if (l.Etat != QLatin1String("COMPTAGE"))
        throw EZov(Traduire(QStringLiteral("Le comptage se saisit sur un inventaire passé au comptage.")));
}

// Runs an insert the caller has prepared once and reuses for each line. A lot or serial number
// that does not apply is passed as 0. The counted quantity is not among the inserted columns: it
// is written later by the counting statements.
void InsererLigne(TxRequete& q, int64_t id, int32_t idArticle, int32_t idDepot, int64_t lot, int64_t serie, double stock,
                  int32_t g1, int32_t g2)
{
    q.LierPositions({qlonglong(id), idArticle, idDepot, Id64OuNull(lot), Id64OuNull(serie), stock, IdOuNull(g1), IdOuNull(g2)});
    q.Executer();
}

} // namespace

// --- Records ---------------------------------------------------------------

bool TxInventaire::EnCours() const { return Ouvert(Etat); }

// A line counted at 0 is included, because Compte tells whether a quantity was entered, not
// whether it is positive.
int32_t TxInventaire::NbComptees() const
{
    int32_t n = 0;
    for (const TxLigneInventaire& l : Lignes)
        n += l.Compte ? 1 : 0;
    return n;
}

// Counts the lines that have a generated stock movement, not those whose quantities differ. A
// difference entered during counting therefore does not show here until a movement is attached to
// its line.
int32_t TxInventaire::NbEcarts() const
{
    int32_t n = 0;
    for (const TxLigneInventaire& l : Lignes)
        n += l.IdMouvementGenere > 0 ? 1 : 0;
    return n;
}

// Lines not counted yet are left out, so a missing count is not taken for a difference. NbEnMoins
// and the two value totals apply the same test.
int32_t TxInventaire::NbEnPlus() const
{
    int32_t n = 0;
    for (const TxLigneInventaire& l : Lignes)
        n += l.Compte && l.Ecart() > 0 ? 1 : 0;
    return n;
}

int32_t TxInventaire::NbEnMoins() const
{
    int32_t n = 0;
    for (const TxLigneInventaire& l : Lignes)
        n += l.Compte && l.Ecart() < 0 ? 1 : 0;
    return n;
}

// Sums the surplus lines separately from the missing ones, so that a gain on one article does not
// hide a loss on another.
double TxInventaire::ValeurEnPlus() const
{
    double s = 0;
    for (const TxLigneInventaire& l : Lignes)
        if (l.Compte && l.Ecart() > 0)
            s += l.ValeurEcart();
    return s;
}

double TxInventaire::ValeurEnMoins() const
{
    double s = 0;
    for (const TxLigneInventaire& l : Lignes)
        if (l.Compte && l.Ecart() < 0)
            s += l.ValeurEcart();
    return s;
}

// Builds the counting sheet as a table of 13 columns. The cells of each row are matched to the
// columns by position alone, so a column added, removed or moved has to be changed in both lists.
TxTableauComptage TxInventaire::TableauComptage() const
{
    TxTableauComptage t;
    // The titles hold accented letters, hence the decoding from UTF-8 before they are translated.
    const auto colonne = [&](const char* titre, TxTypeColonne type, int32_t largeur) {
        t.Colonnes.push_back({Traduire(QString::fromUtf8(titre)), type, largeur});
    };
    colonne("Référence", tcTexte, 120);
    colonne("Désignation", tcTexte, 240);
    colonne("Lot", tcTexte, 100);
    colonne("N° série", tcTexte, 110);
    colonne("Gamme", tcTexte, 110);
    colonne("Unité", tcTexte, 50);
    colonne("Famille", tcTexte, 90);
    colonne("Stock informatique", tcDecimal, 110);
    colonne("Valorisation", tcTexte, 80);
    colonne("Dernier prix d'achat", tcDecimal, 110);
    colonne("Prix moyen", tcDecimal, 90);
    colonne("Quantité comptée", tcDecimal, 120);
    colonne("Écart", tcDecimal, 80);
    for (const TxLigneInventaire& l : Lignes) {
        // A null value leaves the cell empty. This keeps a line not counted yet (empty quantity
        // and difference) distinct from one counted at 0, and avoids showing a lot, serial number
        // or gamme the line does not have.
        t.Lignes.push_back({l.CodeArticle,
                            l.LibelleArticle,
                            l.IdLot < 1 ? QVariant() : QVariant(l.NumeroLot),
                            l.IdSerie < 1 ? QVariant() : QVariant(l.NumeroSerie),
                            l.IdLigneGamme1 < 1 ? QVariant() : QVariant(l.LibelleGamme),
                            l.UniteStockage,
                            l.Famille,
                            l.StockAffiche,
                            l.Valorisation,
                            l.DernierPrixAchat,
                            l.Pamp,
                            l.Compte ? QVariant(l.Constate) : QVariant(),
                            l.Compte ? QVariant(l.Ecart()) : QVariant()});
    }
    return t;
}

// --- Counting with prepared statements ---------------------------------------

TxCompteurLignes::TxCompteurLignes()
    : FLigne(Connexion().Requete(QStringLiteral(
          "UPDATE INVENTAIRES_LIGNES SET STOCK_CONSTATE = ?, DATE_COMPTAGE = CURRENT_TIMESTAMP WHERE ID_LIGNE = ?"))),
      // The article's last line counted dates all its lines with one timestamp.
      FArticle(Connexion().Requete(QStringLiteral(
          "UPDATE INVENTAIRES_LIGNES SET DATE_COMPTAGE = CURRENT_TIMESTAMP WHERE ID_INVENTAIRE = :I AND ID_ARTICLE = :A "
          "AND NOT EXISTS (SELECT 1 FROM INVENTAIRES_LIGNES X WHERE X.ID_INVENTAIRE = :I AND X.ID_ARTICLE = :A "
          "AND X.STOCK_CONSTATE IS NULL)")))
{
}

TxCompteurLignes::~TxCompteurLignes() = default;

// Writes one count with statements prepared once, so one object can serve a long series of lines.
// It checks neither the state nor the quantity: TxInventaires::Compter does that before calling
// it. With seule set, the dates of the article's other lines are left alone.
void TxCompteurLignes::Compter(int64_t idInventaire, int64_t idLigne, int32_t idArticle, double constate, bool seule)
{
    FLigne->LierPositions({constate, qlonglong(idLigne)});
    FLigne->Executer();
    if (seule)
        return;
    // Must run after the line's own update, because the statement looks for lines of the article
    // still without a quantity. With three lots, the first two counts change nothing here; the
    // third leaves no NULL and gives all three lines the same date. Recounting one lot later dates
    // all three again.
    FArticle->Lier(QStringLiteral("I"), qlonglong(idInventaire));
    FArticle->Lier(QStringLiteral("A"), idArticle);
    FArticle->Executer();
}

// --- Operations --------------------------------------------------------------

namespace TxInventaires {

// Prepares a record in memory, dated now and set on the main depot. Nothing is written: the id and
// the number come from Enregistrer.
TxInventaire Nouveau()
{
    TxInventaire r;
    r.DateInventaire = DateHeure::Maintenant();
    r.IdDepot = TxDepots::Principal();
    r.CodeDepot = CodeDepot(r.IdDepot);
    return r;
}

// Loads the header, then all the lines. Without avecPrix the average cost of each line is 0 and
// the movement lookups are left out of the query. Raises when the stock-taking does not exist; one
// without lines is valid and gives an empty list.
TxInventaire Lire(int64_t id, bool avecPrix)
{
    TxInventaire r;
    {
        auto q = Connexion().Requete(QStringLiteral(
            "SELECT I.ID_INVENTAIRE, I.NUMERO, I.DATE_INVENTAIRE, I.ID_DEPOT, D.CODE, I.DESCRIPTION, I.ETAT, I.DATE_VALIDATION "
            "FROM INVENTAIRES I LEFT JOIN DEPOTS D ON D.ID_DEPOT = I.ID_DEPOT WHERE I.ID_INVENTAIRE = ?"));
        q->Lier(0, qlonglong(id));
        if (!q->Ouvrir())
            throw Introuvable();
        r.Id = q->Champ("ID_INVENTAIRE").Entier64();
        r.Numero = Rogner(q->Champ("NUMERO").Texte());
        r.DateInventaire = q->Champ("DATE_INVENTAIRE").Date();
        r.IdDepot = q->Champ("ID_DEPOT").Entier();
        r.CodeDepot = Rogner(q->Champ("CODE").Texte());
        r.Description = Rogner(q->Champ("DESCRIPTION").Texte());
        r.Etat = Rogner(q->Champ("ETAT").Texte());
        r.DateValidation = q->Champ("DATE_VALIDATION").Date();
        r.Existant = true;
    }
    // The average cost is the first value found among: the cost after the line's own generated
    // movement, the cost after the article's last valid movement up to the count date (now if not
    // counted), the article's current cost, and 0. For a line counted at 10:00, with movements at
    // 9:00 and 11:00, the 9:00 one is used. For equal dates the highest movement id wins.
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT L.ID_LIGNE, L.ID_ARTICLE, A.CODE, A.LIBELLE, A.UNITE_STOCKAGE, A.TYPE_ARTICLE, A.VALORISATION, A.FAMILLE, "
        "A.DERNIER_PRIX_ACHAT, L.ID_LOT, LO.NUMERO_LOT, L.ID_SERIE, S.NUMERO_SERIE, L.ID_LIGNE_GAMME_1, L.ID_LIGNE_GAMME_2, "
        "G1.NOM AS NOM_1, G2.NOM AS NOM_2, L.STOCK_AFFICHE, L.STOCK_CONSTATE, L.DATE_COMPTAGE, L.ID_MOUVEMENT_GENERE, "
        "%1 AS PAMP_LIGNE "
        "FROM INVENTAIRES_LIGNES L JOIN ARTICLES A ON A.ID_ARTICLE = L.ID_ARTICLE "
        "LEFT JOIN ARTICLES_LOTS LO ON LO.ID_LOT = L.ID_LOT LEFT JOIN ARTICLES_SERIES S ON S.ID_SERIE = L.ID_SERIE "
        "LEFT JOIN GAMMES_LIGNES G1 ON G1.ID_LIGNE_GAMME = L.ID_LIGNE_GAMME_1 "
        "LEFT JOIN GAMMES_LIGNES G2 ON G2.ID_LIGNE_GAMME = L.ID_LIGNE_GAMME_2 "
        "WHERE L.ID_INVENTAIRE = ? "
        "ORDER BY A.CODE, LO.DATE_PEREMPTION, LO.NUMERO_LOT, S.NUMERO_SERIE, G1.ORDRE, G2.ORDRE, L.ID_LIGNE")
            .arg(avecPrix ? QLatin1String(
                                "COALESCE((SELECT MG.PAMP_APRES FROM MOUVEMENTS_STOCK MG WHERE MG.ID_MOUVEMENT = L.ID_MOUVEMENT_GENERE), "
                                "(SELECT FIRST 1 M.PAMP_APRES FROM MOUVEMENTS_STOCK M WHERE M.ID_ARTICLE = L.ID_ARTICLE "
                                "AND M.ETAT = 'VALIDE' AND M.DATE_MVT <= COALESCE(L.DATE_COMPTAGE, CURRENT_TIMESTAMP) "
                                "ORDER BY M.DATE_MVT DESC, M.ID_MOUVEMENT DESC), A.PAMP, 0)")
                          : QLatin1String("0")));
    q->Lier(0, qlonglong(id));
    q->Ouvrir();
    // Names resolved once: a whole catalogue's lines are read here.
    QHash<QString, int> colonnes;
    for (int k = 0; k < q->NbChamps(); ++k)
        colonnes.insert(q->NomChamp(k), k);
    // Gives the position of a column from its name, or -1 for a name the query does not return.
    // The two gamme names come from the same table column, so they are told apart by their aliases
    // NOM_1 and NOM_2.
    const auto c = [&](const char* nom) { return colonnes.value(QLatin1String(nom), -1); };
    for (; !q->Eof(); q->Suivant()) {
        TxLigneInventaire l;
        l.Id = q->Champ(c("ID_LIGNE")).Entier64();
        l.IdArticle = q->Champ(c("ID_ARTICLE")).Entier();
        l.CodeArticle = Rogner(q->Champ(c("CODE")).Texte());
        l.LibelleArticle = Rogner(q->Champ(c("LIBELLE")).Texte());
        l.UniteStockage = Rogner(q->Champ(c("UNITE_STOCKAGE")).Texte());
        l.TypeArticle = Rogner(q->Champ(c("TYPE_ARTICLE")).Texte());
        l.Valorisation = Rogner(q->Champ(c("VALORISATION")).Texte());
        l.Famille = Rogner(q->Champ(c("FAMILLE")).Texte());
        l.DernierPrixAchat = q->Champ(c("DERNIER_PRIX_ACHAT")).Double();
        l.IdLot = q->Champ(c("ID_LOT")).Entier64();
        l.NumeroLot = Rogner(q->Champ(c("NUMERO_LOT")).Texte());
        l.IdSerie = q->Champ(c("ID_SERIE")).Entier64();
        l.NumeroSerie = Rogner(q->Champ(c("NUMERO_SERIE")).Texte());
        l.IdLigneGamme1 = q->Champ(c("ID_LIGNE_GAMME_1")).Entier();
        l.IdLigneGamme2 = q->Champ(c("ID_LIGNE_GAMME_2")).Entier();
        l.StockAffiche = q->Champ(c("STOCK_AFFICHE")).Double();
        // The NULL test is kept apart from the value read on the next line, since a quantity of 0
        // is a real count.
        l.Compte = !q->Champ(c("STOCK_CONSTATE")).EstNull();
        l.Constate = q->Champ(c("STOCK_CONSTATE")).Double();
        l.DateComptage = q->Champ(c("DATE_COMPTAGE")).Date();
        l.IdMouvementGenere = q->Champ(c("ID_MOUVEMENT_GENERE")).Entier64();
        l.Pamp = q->Champ(c("PAMP_LIGNE")).Double();
        // The gamme names are joined and then added to the article's label: names "Rouge" and "XL"
        // on an article "Polo" give "Rouge / XL" and "Polo - Rouge / XL". The second name is
        // considered only when there is a first.
        if (l.IdLigneGamme1 > 0) {
            l.LibelleGamme = Rogner(q->Champ(c("NOM_1")).Texte());
            if (l.IdLigneGamme2 > 0)
                l.LibelleGamme += QStringLiteral(" / ") + Rogner(q->Champ(c("NOM_2")).Texte());
            l.LibelleArticle += QStringLiteral(" - ") + l.LibelleGamme;
        }
        r.Lignes.push_back(l);
    }
    return r;
}

// Gives an empty text when the stock-taking does not exist, where EtatExistant raises.
QString Etat(int64_t id)
{
    return Rogner(Connexion().ScalaireChaine(QStringLiteral("SELECT ETAT FROM INVENTAIRES WHERE ID_INVENTAIRE = ?"),
                                             {qlonglong(id)}, QString()));
}

namespace {

QString EtatExistant(int64_t id)
{
    auto q = Connexion().Requete(QStringLiteral("SELECT ETAT FROM INVENTAIRES WHERE ID_INVENTAIRE = ?"));
    q->Lier(0, qlonglong(id));
    if (!q->Ouvrir())
        throw Introuvable();
    return Rogner(q->Champ(0).Texte());
}

} // namespace

// Distinguishes two refusals: the stock-taking no longer exists, or it exists but is closed.
void ExigerEnCours(int64_t id)
{
    if (!Ouvert(EtatExistant(id)))
        throw PlusEnCours();
}

// Creates or updates the header only; the lines have their own functions. Id and number are worked
// on in local copies, and the record is changed only after the save has succeeded, so after an
// exception it still holds what the caller passed. Returns the id.
int64_t Enregistrer(TxInventaire& inventaire)
{
    if (inventaire.IdDepot <= 0)
        throw EZov(Traduire(QStringLiteral("Choisissez le dépôt.")));
    if (inventaire.Existant)
        ExigerEnCours(inventaire.Id);
    int64_t id = inventaire.Id;
    QString numero = inventaire.Numero;
    // A new stock-taking takes its number: its row carries the save's key.
    QString cle = inventaire.Existant ? QString() : inventaire.CleEnregistrement;
    if (!inventaire.Existant && cle.isEmpty())
        cle = NouvelleCleEnregistrement();
    EnregistrerAvecCle(Connexion(), {QStringLiteral("INVENTAIRES"), QStringLiteral("ID_INVENTAIRE"), cle}, [&] {
        Connexion().DansTransaction([&] {
            // A named object, so that it lives until the end of the transaction block and covers
            // the statements below it.
            const TxDroitEnVigueur droit(QStringLiteral("STOCKS.INVENTAIRES"), inventaire.Existant ? dModifier : dCreer);
            if (inventaire.Existant) {
                // Each line carries the depot and the stock of that depot as read when it was
                // added. Changing the depot of a stock-taking with lines would leave them
                // describing another place, so it is refused until they are removed.
                const int32_t stocke = DepotDe(id);
                if (stocke != inventaire.IdDepot
                    && Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM INVENTAIRES_LIGNES WHERE ID_INVENTAIRE = ?"),
                                                  {qlonglong(id)}, 0)
                           > 0)
                    throw EZov(Traduire(
                        QStringLiteral("Le dépôt d'un inventaire qui a des lignes ne change plus : retirez-les d'abord.")));
                // The state is tested again in the update itself, as it may have changed since
                // ExigerEnCours read it.
                auto q = Connexion().Requete(QStringLiteral(
                    "UPDATE INVENTAIRES SET DATE_INVENTAIRE = ?, ID_DEPOT = ?, DESCRIPTION = ? WHERE ID_INVENTAIRE = ? "
                    "AND ETAT IN ('PREPARATION', 'COMPTAGE') RETURNING ID_INVENTAIRE"));
                q->LierPositions({QVariant::fromValue(inventaire.DateInventaire), inventaire.IdDepot,
                                  TexteOuNull(inventaire.Description), qlonglong(id)});
                // An update that matches no row still returns one row of NULLs: the count decides.
                if (q->Executer() <= 0)
                    throw PlusEnCours();
                id = q->Champ(0).Entier64();
            } else {
                // The number is drawn only for a new stock-taking, inside the transaction that
                // inserts its row.
                numero = TxCompteurs::NumeroSuivant(QStringLiteral("INVENT"));
                auto q = Connexion().Requete(QStringLiteral(
                    "INSERT INTO INVENTAIRES (NUMERO, DATE_INVENTAIRE, ID_DEPOT, DESCRIPTION, ETAT, ID_UTILISATEUR, "
                    "CLE_ENREGISTREMENT) VALUES (?, ?, ?, ?, 'PREPARATION', CAST(RDB$GET_CONTEXT('USER_SESSION', "
                    "'ZOV_UTILISATEUR') AS INTEGER), ?) RETURNING ID_INVENTAIRE"));
                q->LierPositions({numero, QVariant::fromValue(inventaire.DateInventaire), inventaire.IdDepot,
                                  TexteOuNull(inventaire.Description), cle});
                q->Executer();
                id = q->Champ(0).Entier64();
            }
        });
    });
    // Reached only when nothing was raised. The key has served for this creation, and with
    // Existant set the next save takes the update path.
    inventaire.CleEnregistrement.clear();
    inventaire.Id = id;
    inventaire.Numero = numero;
    inventaire.Existant = true;
    inventaire.CodeDepot = CodeDepot(inventaire.IdDepot);
    return id;
}

// Tells whether another open stock-taking of the same depot already holds the article. The one
// given as inventaireExclu is ignored, so an article can be completed in the stock-taking where it
// already is.
bool ArticleEnCours(int32_t idArticle, int32_t idDepot, int64_t inventaireExclu)
{
    // Asked for every line a stock document takes: its statement is kept.
    auto q = Connexion().RequeteGardee(
        QStringLiteral("SELECT COUNT(*) FROM INVENTAIRES_LIGNES L JOIN INVENTAIRES I ON I.ID_INVENTAIRE = L.ID_INVENTAIRE "
                       "WHERE L.ID_ARTICLE = ? AND I.ID_DEPOT = ? AND I.ETAT IN ('PREPARATION', 'COMPTAGE') "
                       "AND I.ID_INVENTAIRE <> ?"));
    q->LierPositions({idArticle, idDepot, qlonglong(inventaireExclu)});
    return q->Ouvrir() && q->Champ(0).Entier() > 0;
}

// Adds the lines an article needs, one per lot, serial number or gamme combination, and returns
// how many were added. It opens no transaction: the callers wrap it in theirs. An article held by
// another open stock-taking gives 0 when sauter is set and raises otherwise. Lines already present
// are not doubled, so adding the article again only completes it.
int32_t AjouterLignesArticle(int64_t id, int32_t idDepot, int32_t idArticle, bool sauter)
{
    const TxLignePiece article = TxPiecesStock::NouvelleLigne(idArticle);
    if (ArticleEnCours(idArticle, idDepot, id)) {
        if (sauter)
            return 0;
        throw EZov(Format(Traduire(QStringLiteral("%s est déjà dans un autre inventaire en cours de ce dépôt.")),
                          {article.CodeArticle}));
    }
    auto inserer = Connexion().Requete(QStringLiteral(
        "INSERT INTO INVENTAIRES_LIGNES (ID_INVENTAIRE, ID_ARTICLE, ID_DEPOT, ID_LOT, ID_SERIE, STOCK_AFFICHE, "
        "ID_LIGNE_GAMME_1, ID_LIGNE_GAMME_2) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    int32_t n = 0;
    if (article.SuiviLot()) {
        // The lots are read to the end before the first insert, because the query tests the very
        // table the inserts fill. With lots of 12, 5 and 0 remaining, two lines are added, for 12
        // and 5.
        QVector<std::pair<int64_t, double>> lots;
        auto q = Connexion().Requete(QStringLiteral(
            "SELECT B.ID_LOT, B.QUANTITE_RESTANTE FROM ARTICLES_LOTS B WHERE B.ID_ARTICLE = ? AND B.ID_DEPOT = ? "
            "AND B.QUANTITE_RESTANTE > 0 AND NOT EXISTS (SELECT 1 FROM INVENTAIRES_LIGNES L WHERE L.ID_INVENTAIRE = ? "
            "AND L.ID_LOT = B.ID_LOT) ORDER BY B.DATE_PEREMPTION, B.NUMERO_LOT"));
        q->LierPositions({idArticle, idDepot, qlonglong(id)});
        for (q->Ouvrir(); !q->Eof(); q->Suivant())
            lots.push_back({q->Champ(0).Entier64(), q->Champ(1).Double()});
        for (const auto& [lot, reste] : lots) {
            InsererLigne(*inserer, id, idArticle, idDepot, lot, 0, reste, 0, 0);
            ++n;
        }
    } else if (article.Serialise()) {
        QVector<int64_t> series;
        // IS NOT TRUE also keeps the items whose SORTI is NULL. Each item found in the depot makes
        // one line with a stock of 1.
        auto q = Connexion().Requete(QStringLiteral(
            "SELECT S.ID_SERIE FROM ARTICLES_SERIES S WHERE S.ID_ARTICLE = ? AND S.ID_DEPOT = ? AND S.SORTI IS NOT TRUE "
            "AND NOT EXISTS (SELECT 1 FROM INVENTAIRES_LIGNES L WHERE L.ID_INVENTAIRE = ? AND L.ID_SERIE = S.ID_SERIE) "
            "ORDER BY S.NUMERO_SERIE"));
        q->LierPositions({idArticle, idDepot, qlonglong(id)});
        for (q->Ouvrir(); !q->Eof(); q->Suivant())
            series.push_back(q->Champ(0).Entier64());
        for (int64_t serie : series) {
            InsererLigne(*inserer, id, idArticle, idDepot, 0, serie, 1, 0, 0);
            ++n;
        }
    } else if (article.AGammes) {
        // Combinations are listed whatever their stock, unlike lots, so one the computer holds at
        // 0 can still be counted.
        for (const TxCombinaisonArticle& c : TxCombinaisonsArticle::Lire(idArticle)) {
            // A line without a gamme stores NULL, read here as 0 to compare with the ids of the
            // combination; a plain equality with NULL would not match and the line would be added
            // twice.
            const int existe = Connexion().ScalaireEntier(
                QStringLiteral("SELECT COUNT(*) FROM INVENTAIRES_LIGNES WHERE ID_INVENTAIRE = ? AND ID_ARTICLE = ? "
                               "AND COALESCE(ID_LIGNE_GAMME_1, 0) = ? AND COALESCE(ID_LIGNE_GAMME_2, 0) = ?"),
                {qlonglong(id), idArticle, c.Id1, c.Id2}, 0);
            if (existe > 0)
                continue;
            InsererLigne(*inserer, id, idArticle, idDepot, 0, 0, TxStocks::PhysiqueCombinaison(idArticle, idDepot, c.Id1, c.Id2),
                         c.Id1, c.Id2);
            ++n;
        }
    }
    // Covers ordinary articles, and also a tracked article with nothing to list, such as one whose
    // lots are all used up: it gets a single line without detail. The count of existing lines
    // prevents a second one when the article is added again, and the result is then 0.
    if (n == 0
        && Connexion().ScalaireEntier(
               QStringLiteral("SELECT COUNT(*) FROM INVENTAIRES_LIGNES WHERE ID_INVENTAIRE = ? AND ID_ARTICLE = ?"),
               {qlonglong(id), idArticle}, 0)
               == 0) {
        InsererLigne(*inserer, id, idArticle, idDepot, 0, 0, TxStocks::PhysiqueCombinaison(idArticle, idDepot, 0, 0), 0, 0);
        n = 1;
    }
    return n;
}

// Asks for an exception rather than a silent skip, since the user chose this one article.
int32_t AjouterArticle(int64_t id, int32_t idArticle)
{
    ExigerEnCours(id);
    const int32_t depot = DepotDe(id);
    int32_t n = 0;
    Connexion().DansTransaction([&] { n = AjouterLignesArticle(id, depot, idArticle, false); });
    return n;
}

// Adds every article returned by a query whose first column must be the article id; values are
// passed through parametres, bound by position. The ids are all read before the single transaction
// starts. Articles held by another open stock-taking are skipped, so the total of lines added can
// be 0.
int32_t AjouterSelection(int64_t id, const QString& sql, const QVariantList& parametres)
{
    ExigerEnCours(id);
    const int32_t depot = DepotDe(id);
    QVector<int32_t> articles;
    {
        auto q = Connexion().Requete(sql);
        if (!parametres.isEmpty())
            q->LierPositions(parametres);
        for (q->Ouvrir(); !q->Eof(); q->Suivant())
            articles.push_back(q->Champ(0).Entier());
    }
    int32_t n = 0;
    Connexion().DansTransaction([&] {
        for (int32_t a : articles)
            n += AjouterLignesArticle(id, depot, a, true);
    });
    return n;
}

namespace {

// Articles that can be counted: stock-managed, neither PRESTATION nor COMPOSE, and NOMENCLATURE
// only when made in advance. The text ends inside its WHERE clause, so callers can append a
// further AND or an ORDER BY. COALESCE on the type keeps articles whose type is NULL, which NOT IN
// would otherwise drop.
const char* const Eligibles =
    "SELECT A.ID_ARTICLE FROM ARTICLES A WHERE COALESCE(A.GESTION_STOCK, FALSE) "
    "AND UPPER(COALESCE(A.TYPE_ARTICLE, '')) NOT IN ('PRESTATION', 'COMPOSE') "
    "AND NOT (UPPER(COALESCE(A.TYPE_ARTICLE, '')) = 'NOMENCLATURE' AND NOT COALESCE(A.FABRICATION_PREALABLE, FALSE))";

} // namespace

// The family is trimmed and put in capitals before an exact comparison with the stored one: " vis
// " is searched as "VIS".
int32_t AjouterFamille(int64_t id, const QString& famille)
{
    return AjouterSelection(id, QString::fromLatin1(Eligibles) + QStringLiteral(" AND A.FAMILLE = ? ORDER BY A.CODE, A.ID_ARTICLE"),
                            {QLocale().toUpper(Rogner(famille))});
}

int32_t AjouterTout(int64_t id) { return AjouterSelection(id, QString::fromLatin1(Eligibles) + QStringLiteral(" ORDER BY A.CODE"), {}); }

// Finds the stock-taking from the line, then checks that it is open before deleting, all in one
// transaction.
void RetirerLigne(int64_t idLigne)
{
    Connexion().DansTransaction([&] {
        auto q = Connexion().Requete(QStringLiteral("SELECT ID_INVENTAIRE FROM INVENTAIRES_LIGNES WHERE ID_LIGNE = ?"));
        q->Lier(0, qlonglong(idLigne));
        if (!q->Ouvrir())
            throw EZov(Traduire(QStringLiteral("Ligne d'inventaire introuvable.")));
        const int64_t id = q->Champ(0).Entier64();
        // Releases the query on the line before the next statements run and the line is deleted.
        q.reset();
        ExigerEnCours(id);
        Connexion().Executer(QStringLiteral("DELETE FROM INVENTAIRES_LIGNES WHERE ID_LIGNE = ?"), {qlonglong(idLigne)});
    });
}

// Removes all the lines of an article, whatever their lots, serial numbers or combinations, counts
// included. The article can then be taken into another stock-taking of the depot.
int32_t LibererArticle(int64_t id, int32_t idArticle)
{
    int32_t n = 0;
    Connexion().DansTransaction([&] {
        ExigerEnCours(id);
        // Counted before the delete, in the same transaction, both to refuse an absent article and
        // to return the number of lines removed.
        n = Connexion().ScalaireEntier(
            QStringLiteral("SELECT COUNT(*) FROM INVENTAIRES_LIGNES WHERE ID_INVENTAIRE = ? AND ID_ARTICLE = ?"),
            {qlonglong(id), idArticle}, 0);
        if (n == 0)
            throw EZov(Traduire(QStringLiteral("Cet article n'est pas dans cet inventaire.")));
        Connexion().Executer(QStringLiteral("DELETE FROM INVENTAIRES_LIGNES WHERE ID_INVENTAIRE = ? AND ID_ARTICLE = ?"),
                             {qlonglong(id), idArticle});
    });
    return n;
}

// Moves from PREPARATION to COMPTAGE, provided there is at least one line.
void PasserEnComptage(int64_t id)
{
    if (EtatExistant(id) != QLatin1String("PREPARATION"))
        throw EZov(Traduire(QStringLiteral("Seul un inventaire en préparation passe au comptage.")));
    if (Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM INVENTAIRES_LIGNES WHERE ID_INVENTAIRE = ?"),
                                   {qlonglong(id)}, 0)
        == 0)
        throw EZov(Traduire(QStringLiteral("Ajoutez au moins un article avant de compter.")));
    // The update applies only if the state is still PREPARATION; no row changed means another
    // workstation acted first, and the same message is given as for the first check.
    Connexion().DansTransaction([&] {
        if (Connexion().Executer(QStringLiteral("UPDATE INVENTAIRES SET ETAT = 'COMPTAGE' WHERE ID_INVENTAIRE = ? "
                                                "AND ETAT = 'PREPARATION'"),
                                 {qlonglong(id)})
            == 0)
            throw EZov(Traduire(QStringLiteral("Seul un inventaire en préparation passe au comptage.")));
    });
}

// Checks the state and the quantity, then writes the count. Fractions such as 2.5 are accepted
// except on a serialised item, and 0 is a valid count meaning nothing was found.
void Compter(int64_t idLigne, double constate)
{
    const TxLigneLue l = LireLigne(idLigne);
    ExigerComptage(l);
    if (constate < 0)
        throw EZov(Traduire(QStringLiteral("Une quantité constatée n'est pas négative.")));
    if (l.Serie && constate != 0 && constate != 1)
        throw EZov(Traduire(QStringLiteral("Un exemplaire est présent (1) ou absent (0).")));
    Connexion().DansTransaction([&] { TxCompteurLignes().Compter(l.IdInventaire, idLigne, l.IdArticle, constate); });
}

// Puts the line back to not counted by clearing both quantity and date; a 0 would instead record
// that nothing was found. The article's other lines keep their dates until it is fully counted
// again.
void Decompter(int64_t idLigne)
{
    const TxLigneLue l = LireLigne(idLigne);
    ExigerComptage(l);
    Connexion().DansTransaction([&] {
        Connexion().Executer(
            QStringLiteral("UPDATE INVENTAIRES_LIGNES SET STOCK_CONSTATE = NULL, DATE_COMPTAGE = NULL WHERE ID_LIGNE = ?"),
            {qlonglong(idLigne)});
    });
}

// Validates through the stored procedure. An empty cle is replaced by a new one. The key is
// written on the row in the same transaction as the procedure's work, so its presence goes with a
// validation that was committed.
void Valider(int64_t id, const QString& cle)
{
    const QString k = cle.isEmpty() ? NouvelleCleEnregistrement() : cle;
    EnregistrerAvecCle(Connexion(), {QStringLiteral("INVENTAIRES"), QStringLiteral("ID_INVENTAIRE"), k}, [&] {
        Connexion().DansTransaction([&] {
            const TxDroitEnVigueur droit(QStringLiteral("STOCKS.INVENTAIRES"), dValider);
            Connexion().Executer(QStringLiteral("EXECUTE PROCEDURE SP_INVENTAIRE_VALIDER(?)"), {qlonglong(id)});
            Connexion().Executer(QStringLiteral("UPDATE INVENTAIRES SET CLE_ENREGISTREMENT = ? WHERE ID_INVENTAIRE = ?"),
                                 {k, qlonglong(id)});
        });
    });
}

// A validated stock-taking is cancelled by a stored procedure, an open one by a simple change of
// state. The reason is passed on only in the first case, cut to 60 characters.
void Annuler(int64_t id, const QString& motif)
{
    const QString etat = EtatExistant(id);
    if (etat == QLatin1String("ANNULE"))
        throw EZov(Traduire(QStringLiteral("Cet inventaire est déjà annulé.")));
    Connexion().DansTransaction([&] {
        const TxDroitEnVigueur droit(QStringLiteral("STOCKS.INVENTAIRES"), dSupprimer);
        if (etat == QLatin1String("VALIDE")) {
            Connexion().Executer(QStringLiteral("EXECUTE PROCEDURE SP_INVENTAIRE_ANNULER(?, ?)"), {qlonglong(id), motif.left(60)});
        } else if (Connexion().Executer(QStringLiteral("UPDATE INVENTAIRES SET ETAT = 'ANNULE' WHERE ID_INVENTAIRE = ? "
                                                       "AND ETAT IN ('PREPARATION', 'COMPTAGE')"),
                                        {qlonglong(id)})
                   == 0) {
            // Validated meanwhile on another workstation: it is cancelled from its record.
            throw PlusEnCours();
        }
    });
}

// Deletes an open stock-taking; one validated or cancelled is kept. The refusal is built by a
// lambda because it can be raised at two points: on the first reading of the state, and when the
// delete finds no row still open.
void Supprimer(int64_t id)
{
    const auto refus = [] {
        return EZov(Traduire(QStringLiteral(
            "Un inventaire validé ou annulé ne se supprime pas : il fait partie de l'histoire du stock. Un inventaire "
            "valide s'annule depuis sa fiche.")));
    };
    if (!Ouvert(EtatExistant(id)))
        throw refus();
    Connexion().DansTransaction([&] {
        // Validated meanwhile on another workstation: it stays.
        if (Connexion().Executer(
                QStringLiteral("DELETE FROM INVENTAIRES WHERE ID_INVENTAIRE = ? AND ETAT IN ('PREPARATION', 'COMPTAGE')"),
                {qlonglong(id)})
            == 0)
            throw refus();
    });
}

} // namespace TxInventaires

} // namespace zov
