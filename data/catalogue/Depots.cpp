/*
 * Reads and writes depots, their storage locations and the reasons for stock movements, and
 * answers the questions asked before saving or deleting them. The three stores share one pattern:
 * reading raises EZov when the row is gone, and saving chooses INSERT or UPDATE from Existant. The
 * statement runs in a transaction and returns the key, and the caller's record is changed only
 * once that has succeeded. Codes are normalised on the way in and in every lookup by code, so
 * plain equality in SQL is enough.
 */
#include "data/catalogue/Depots.h"

#include "core/EnregistrementIncertain.h"
#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/ValeursSql.h"

#include <QLocale>

namespace zov {

namespace {

// Stored codes and searched codes must both pass through here, since the queries compare CODE
// without UPPER: " dep1 " is saved and found as "DEP1".
QString CodeNorme(const QString& code) { return QLocale().toUpper(Rogner(code)); }

} // namespace

// The query must give the code first and the label second; a third column, if there is one, is
// read as an integer into Donnee. Rows keep the order of the query, and an empty result gives an
// empty vector.
QVector<TxCodeLibelle> ListerCodesLibelles(const QString& sql, const QVariantList& params)
{
    QVector<TxCodeLibelle> r;
    auto q = Connexion().Requete(sql);
    q->LierPositions(params);
    for (q->Ouvrir(); !q->Eof(); q->Suivant()) {
        TxCodeLibelle c;
        c.Code = Rogner(q->Champ(0).Texte());
        c.Libelle = Rogner(q->Champ(1).Texte());
        if (q->NbChamps() > 2)
            c.Donnee = q->Champ(2).Entier();
        r.push_back(c);
    }
    return r;
}

// ---------------------------------------------------------------------------

TxDepot TxDepots::Nouveau() { return TxDepot(); }

// Raises EZov when no row has this id, so a returned record always has Existant set and a later
// save takes the UPDATE branch.
TxDepot TxDepots::Lire(int32_t id)
{
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT ID_DEPOT, CODE, LIBELLE, ADRESSE, CODE_POSTAL, VILLE, PAYS, TELEPHONE, FAX, RESPONSABLE, PRINCIPAL, "
        "ACTIF FROM DEPOTS WHERE ID_DEPOT = ?"));
    q->Lier(0, id);
    if (!q->Ouvrir())
        throw EZov(Traduire("Ce dépôt n'existe plus."));
    TxDepot d;
    d.Id = q->Champ(QStringLiteral("ID_DEPOT")).Entier();
    d.Code = Rogner(q->Champ(QStringLiteral("CODE")).Texte());
    d.Libelle = Rogner(q->Champ(QStringLiteral("LIBELLE")).Texte());
    // Unlike the other texts, the address is kept exactly as stored, without trimming.
    d.Adresse = q->Champ(QStringLiteral("ADRESSE")).Texte();
    d.CodePostal = Rogner(q->Champ(QStringLiteral("CODE_POSTAL")).Texte());
    d.Ville = Rogner(q->Champ(QStringLiteral("VILLE")).Texte());
    d.Pays = Rogner(q->Champ(QStringLiteral("PAYS")).Texte());
    d.Telephone = Rogner(q->Champ(QStringLiteral("TELEPHONE")).Texte());
    d.Fax = Rogner(q->Champ(QStringLiteral("FAX")).Texte());
    d.Responsable = Rogner(q->Champ(QStringLiteral("RESPONSABLE")).Texte());
    d.Principal = q->Champ(QStringLiteral("PRINCIPAL")).Booleen();
    d.Actif = q->Champ(QStringLiteral("ACTIF")).Booleen();
    d.Existant = true;
    return d;
}

// PRINCIPAL is not among the columns written: the flag set in the record is ignored and replaced
// by the one the database returns. DefinirPrincipal is the way to change it.
int32_t TxDepots::Enregistrer(TxDepot& depot)
{
    const QString code = CodeNorme(depot.Code);
    // The order must match both statements below, which list the same ten columns in the same
    // order; the UPDATE adds the id as eleventh value. A new column has to go into the list and
    // both statements at the same place.
    const QVariantList valeurs = {code,
                                  Rogner(depot.Libelle),
                                  TexteOuNull(depot.Adresse),
                                  TexteOuNull(depot.CodePostal),
                                  TexteOuNull(depot.Ville),
                                  TexteOuNull(depot.Pays),
                                  TexteOuNull(depot.Telephone),
                                  TexteOuNull(depot.Fax),
                                  TexteOuNull(depot.Responsable),
                                  depot.Actif};
    // Stays 0 unless exactly one row was written, and that is the sign of failure tested after the
    // transaction.
    int32_t id = 0;
    bool principal = false;
    Connexion().DansTransaction([&] {
        std::unique_ptr<TxRequete> q;
        if (depot.Existant) {
            q = Connexion().Requete(QStringLiteral(
                "UPDATE DEPOTS SET CODE = ?, LIBELLE = ?, ADRESSE = ?, CODE_POSTAL = ?, VILLE = ?, PAYS = ?, "
                "TELEPHONE = ?, FAX = ?, RESPONSABLE = ?, ACTIF = ? WHERE ID_DEPOT = ? RETURNING ID_DEPOT, PRINCIPAL"));
            q->LierPositions(valeurs + QVariantList{depot.Id});
        } else {
            q = Connexion().Requete(QStringLiteral(
                "INSERT INTO DEPOTS (CODE, LIBELLE, ADRESSE, CODE_POSTAL, VILLE, PAYS, TELEPHONE, FAX, RESPONSABLE, "
                "ACTIF) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING ID_DEPOT, PRINCIPAL"));
            q->LierPositions(valeurs);
        }
        // Counted: an update that matched nothing still returns a row here.
        if (q->Executer() == 1) {
            id = q->Champ(0).Entier();
            principal = q->Champ(1).Booleen();
            // Only a new row is noted, in the same transaction that inserts it.
            if (!depot.Existant)
                NoterCreation(QStringLiteral("DEPOTS"), QStringLiteral("ID_DEPOT"), id);
        }
    });
    // Reached for instance when the depot was deleted elsewhere while it was being edited: the
    // UPDATE matches no row and id is still 0.
    if (id == 0)
        throw EZov(Traduire("Le dépôt n'a pas pu être enregistré."));
    // Done after the transaction, so a failed save leaves the record as the caller filled it and
    // it can be submitted again.
    depot.Id = id;
    depot.Code = code;
    depot.Existant = true;
    depot.Principal = principal;
    return id;
}

// Asks nothing about history or stock before deleting; AHistorique and PorteStock give those
// answers to a caller that wants them first. An id without a row raises nothing here.
void TxDepots::Supprimer(int32_t id)
{
    Connexion().DansTransaction(
        [&] { Connexion().Executer(QStringLiteral("DELETE FROM DEPOTS WHERE ID_DEPOT = ?"), {id}); });
}

// The change is left to the stored procedure. Records already in memory keep their old Principal
// flag until they are read again.
void TxDepots::DefinirPrincipal(int32_t id)
{
    Connexion().DansTransaction(
        [&] { Connexion().Executer(QStringLiteral("EXECUTE PROCEDURE SP_DEPOT_PRINCIPAL(?)"), {id}); });
}

// The depot's own id is left out so that saving it under an unchanged code is no clash. An id of 0
// excludes nothing, which suits a depot not saved yet.
bool TxDepots::CodeExiste(const QString& code, int32_t id)
{
    return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM DEPOTS WHERE CODE = ? AND ID_DEPOT <> ?"),
                                      {CodeNorme(code), id}, 0)
        > 0;
}

// Returns 0 when no depot is marked as principal, so the caller must be ready for that value.
int32_t TxDepots::Principal()
{
    return Connexion().ScalaireEntier(QStringLiteral("SELECT FIRST 1 ID_DEPOT FROM DEPOTS WHERE PRINCIPAL"), {}, 0);
}

bool TxDepots::AHistorique(int32_t id)
{
    // RDB$DATABASE has a single row, so the query gives one row if either table names the depot
    // and none otherwise; opening it is therefore the whole answer. EXISTS stops at the first
    // match instead of counting a long history.
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT 1 FROM RDB$DATABASE WHERE EXISTS (SELECT 1 FROM MOUVEMENTS_STOCK WHERE ID_DEPOT = :D) "
        "OR EXISTS (SELECT 1 FROM INVENTAIRES_LIGNES WHERE ID_DEPOT = :D)"));
    q->Lier(QStringLiteral("D"), id);
    return q->Ouvrir();
}

// One figure other than zero is enough, negative ones included: a depot with no physical stock but
// a RELIQUAT_CLIENT of 3 still counts as carrying stock.
bool TxDepots::PorteStock(int32_t id)
{
    return Connexion().ScalaireEntier(
               QStringLiteral("SELECT COUNT(*) FROM STOCK WHERE ID_DEPOT = ? AND (STOCK_PHYSIQUE <> 0 "
                              "OR RELIQUAT_CLIENT <> 0 OR RELIQUAT_FOURNISSEUR <> 0 OR RESERVE_CLIENT <> 0)"),
               {id}, 0)
        > 0;
}

// Descending order puts true before false, so the principal depot comes first and the others
// follow by code. The depot id travels in Donnee.
QVector<TxCodeLibelle> TxDepots::Actifs()
{
    return ListerCodesLibelles(
        QStringLiteral("SELECT CODE, LIBELLE, ID_DEPOT FROM DEPOTS WHERE ACTIF ORDER BY PRINCIPAL DESC, CODE"));
}

// ---------------------------------------------------------------------------

TxEmplacement TxEmplacements::Nouveau(int32_t idDepot)
{
    TxEmplacement e;
    e.IdDepot = idDepot;
    return e;
}

TxEmplacement TxEmplacements::Lire(int32_t id)
{
    // The outer join keeps the location readable even if no depot row matches. The depot's code
    // comes from this join alone and is not written back by Enregistrer.
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT E.ID_EMPLACEMENT, E.ID_DEPOT, D.CODE, E.CODE, E.LIBELLE, E.ACTIF FROM EMPLACEMENTS E "
        "LEFT JOIN DEPOTS D ON D.ID_DEPOT = E.ID_DEPOT WHERE E.ID_EMPLACEMENT = ?"));
    q->Lier(0, id);
    if (!q->Ouvrir())
        throw EZov(Traduire("Cet emplacement n'existe plus."));
    TxEmplacement e;
    e.Id = q->Champ(0).Entier();
    e.IdDepot = q->Champ(1).Entier();
    e.CodeDepot = Rogner(q->Champ(2).Texte());
    e.Code = Rogner(q->Champ(3).Texte());
    e.Libelle = Rogner(q->Champ(4).Texte());
    e.Actif = q->Champ(5).Booleen();
    e.Existant = true;
    return e;
}

// Refuses a location without a depot before opening a transaction. Moving a location to another
// depot is an ordinary update of ID_DEPOT, but CodeDepot in the record is not refreshed by it.
int32_t TxEmplacements::Enregistrer(TxEmplacement& emplacement)
{
    if (emplacement.IdDepot <= 0)
        throw EZov(Traduire("Un emplacement appartient à un dépôt."));
    const QString code = CodeNorme(emplacement.Code);
    // Same order as the columns of both statements, the id being added last for the UPDATE.
    const QVariantList valeurs = {emplacement.IdDepot, code, TexteOuNull(emplacement.Libelle), emplacement.Actif};
    int32_t id = 0;
    Connexion().DansTransaction([&] {
        std::unique_ptr<TxRequete> q;
        if (emplacement.Existant) {
            q = Connexion().Requete(QStringLiteral("UPDATE EMPLACEMENTS SET ID_DEPOT = ?, CODE = ?, LIBELLE = ?, ACTIF = ? "
                                                   "WHERE ID_EMPLACEMENT = ? RETURNING ID_EMPLACEMENT"));
            q->LierPositions(valeurs + QVariantList{emplacement.Id});
        } else {
            q = Connexion().Requete(QStringLiteral("INSERT INTO EMPLACEMENTS (ID_DEPOT, CODE, LIBELLE, ACTIF) "
                                                   "VALUES (?, ?, ?, ?) RETURNING ID_EMPLACEMENT"));
            q->LierPositions(valeurs);
        }
        if (q->Executer() == 1)
            id = q->Champ(0).Entier();
        if (!emplacement.Existant)
            NoterCreation(QStringLiteral("EMPLACEMENTS"), QStringLiteral("ID_EMPLACEMENT"), id);
    });
    if (id == 0)
        throw EZov(Traduire("L'emplacement n'a pas pu être enregistré."));
    emplacement.Id = id;
    emplacement.Code = code;
    emplacement.Existant = true;
    return id;
}

void TxEmplacements::Supprimer(int32_t id)
{
    Connexion().DansTransaction(
        [&] { Connexion().Executer(QStringLiteral("DELETE FROM EMPLACEMENTS WHERE ID_EMPLACEMENT = ?"), {id}); });
}

// A code has to be free only within its depot: A1 in depot 1 does not clash with A1 in depot 2.
// The location's own id is excluded, as for depots.
bool TxEmplacements::CodeExiste(int32_t idDepot, const QString& code, int32_t id)
{
    return Connexion().ScalaireEntier(
               QStringLiteral("SELECT COUNT(*) FROM EMPLACEMENTS WHERE ID_DEPOT = ? AND CODE = ? AND ID_EMPLACEMENT <> ?"),
               {idDepot, CodeNorme(code), id}, 0)
        > 0;
}

// Adds up rows of three tables, not distinct articles: two articles, one batch and no serial
// number give 3, even if the batch belongs to one of those articles.
int32_t TxEmplacements::NbUtilisations(int32_t id)
{
    auto q = Connexion().Requete(
        QStringLiteral("SELECT (SELECT COUNT(*) FROM ARTICLES_EMPLACEMENTS WHERE ID_EMPLACEMENT = :E) "
                       "+ (SELECT COUNT(*) FROM ARTICLES_LOTS WHERE ID_EMPLACEMENT = :E) "
                       "+ (SELECT COUNT(*) FROM ARTICLES_SERIES WHERE ID_EMPLACEMENT = :E) FROM RDB$DATABASE"));
    q->Lier(QStringLiteral("E"), id);
    return q->Ouvrir() ? q->Champ(0).Entier() : 0;
}

QVector<TxCodeLibelle> TxEmplacements::DuDepot(int32_t idDepot)
{
    // A location without a label is shown under its code, so the list has no blank entry for it.
    return ListerCodesLibelles(QStringLiteral("SELECT CODE, COALESCE(LIBELLE, CODE), ID_EMPLACEMENT FROM EMPLACEMENTS "
                                              "WHERE ID_DEPOT = ? AND ACTIF ORDER BY CODE"),
                               {idDepot});
}

// ---------------------------------------------------------------------------

TxMotifMouvement TxMotifsMouvement::Nouveau() { return TxMotifMouvement(); }

// The code itself is the key here, so it is normalised before the search and any case finds the
// reason.
TxMotifMouvement TxMotifsMouvement::Lire(const QString& code)
{
    auto q = Connexion().Requete(
        QStringLiteral("SELECT CODE, LIBELLE, SENS_AUTORISE, SYSTEME, ACTIF FROM MOTIFS_MOUVEMENT WHERE CODE = ?"));
    q->Lier(0, CodeNorme(code));
    if (!q->Ouvrir())
        throw EZov(Format(Traduire("Motif %s introuvable."), {code}));
    TxMotifMouvement m;
    m.Code = Rogner(q->Champ(0).Texte());
    m.Libelle = Rogner(q->Champ(1).Texte());
    m.SensAutorise = q->Champ(2).Entier();
    m.Systeme = q->Champ(3).Booleen();
    m.Actif = q->Champ(4).Booleen();
    m.Existant = true;
    return m;
}

// The code is also the key of the UPDATE, so an existing reason cannot be renamed: a changed code
// matches no row and ends in the error below, unless another reason already bears it.
QString TxMotifsMouvement::Enregistrer(TxMotifMouvement& motif)
{
    // Accepts -1, 0 and 1, where 0 stands for both directions, as PourSens reads it.
    if (motif.SensAutorise < -1 || motif.SensAutorise > 1)
        throw EZov(Traduire("Le sens autorisé vaut entrée, sortie ou les deux."));
    const QString code = CodeNorme(motif.Code);
    const QString libelle = Rogner(motif.Libelle);
    QString retour;
    Connexion().DansTransaction([&] {
        std::unique_ptr<TxRequete> q;
        if (!motif.Existant) {
            // SYSTEME is written as FALSE whatever the record says, so a reason created here is
            // never a system one.
            q = Connexion().Requete(QStringLiteral("INSERT INTO MOTIFS_MOUVEMENT (CODE, LIBELLE, SENS_AUTORISE, SYSTEME, "
                                                   "ACTIF) VALUES (:CODE, :LIB, :SENS, FALSE, :ACTIF) RETURNING CODE"));
            q->Lier(QStringLiteral("SENS"), motif.SensAutorise);
        } else if (motif.Systeme) {
            // A system reason can change its label and be switched on or off, but its direction is
            // left out of the statement.
            q = Connexion().Requete(QStringLiteral(
                "UPDATE MOTIFS_MOUVEMENT SET LIBELLE = :LIB, ACTIF = :ACTIF WHERE CODE = :CODE RETURNING CODE"));
        } else {
            q = Connexion().Requete(QStringLiteral("UPDATE MOTIFS_MOUVEMENT SET LIBELLE = :LIB, SENS_AUTORISE = :SENS, "
                                                   "ACTIF = :ACTIF WHERE CODE = :CODE RETURNING CODE"));
            q->Lier(QStringLiteral("SENS"), motif.SensAutorise);
        }
        // Binding by name allows one set of calls for three statements that place these values
        // differently. SENS is bound in the branches above because the system statement has no
        // such parameter.
        q->Lier(QStringLiteral("CODE"), code);
        q->Lier(QStringLiteral("LIB"), libelle);
        q->Lier(QStringLiteral("ACTIF"), motif.Actif);
        if (q->Executer() == 1)
            retour = Rogner(q->Champ(0).Texte());
        if (!motif.Existant)
            NoterCreation(QStringLiteral("MOTIFS_MOUVEMENT"), QStringLiteral("CODE"), retour);
    });
    if (retour.isEmpty())
        throw EZov(Traduire("Le motif n'a pas pu être enregistré."));
    motif.Code = retour;
    motif.Existant = true;
    return retour;
}

// Reading first turns an unknown code into an error and gives the system flag. The two refusals
// come before the DELETE, and both leave deactivation as the way out.
void TxMotifsMouvement::Supprimer(const QString& code)
{
    const TxMotifMouvement m = Lire(code);
    if (m.Systeme)
        throw EZov(Traduire("Ce motif est posé par le logiciel : il se désactive, il ne se supprime pas."));
    if (NbMouvements(m.Code) > 0)
        throw EZov(Traduire("Des mouvements portent ce motif : il se désactive, il ne se supprime pas."));
    Connexion().DansTransaction([&] {
        Connexion().Executer(QStringLiteral("DELETE FROM MOTIFS_MOUVEMENT WHERE CODE = ?"), {CodeNorme(code)});
    });
}

// There is no id to exclude, so an existing reason finds itself: the question makes sense only for
// a code about to be created.
bool TxMotifsMouvement::CodeExiste(const QString& code)
{
    return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM MOTIFS_MOUVEMENT WHERE CODE = ?"),
                                      {CodeNorme(code)}, 0)
        > 0;
}

int32_t TxMotifsMouvement::NbMouvements(const QString& code)
{
    return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM MOUVEMENTS_STOCK WHERE MOTIF = ?"),
                                      {CodeNorme(code)}, 0);
}

// Reasons open to both directions are always included: 1 gives those with 1 or 0 and leaves out
// -1, while 0 gives only those with 0. The query has two columns, so Donnee is not filled.
QVector<TxCodeLibelle> TxMotifsMouvement::PourSens(int32_t sensAutorise)
{
    return ListerCodesLibelles(QStringLiteral("SELECT CODE, LIBELLE FROM MOTIFS_MOUVEMENT "
                                              "WHERE ACTIF AND (SENS_AUTORISE = 0 OR SENS_AUTORISE = ?) ORDER BY CODE"),
                               {sensAutorise});
}

} // namespace zov
