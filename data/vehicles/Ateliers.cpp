/*
 * Reads, saves and deletes the rows of table ATELIERS. The readers select the same five columns in
 * the same order, so one function turns a row of any of these queries into a record. A save checks
 * a cleaned copy, writes it in a transaction and reloads the caller's record from the table.
 * Creation from a code passes through that same save, and deletion is refused while an article
 * uses the workshop.
 */
#include "data/vehicles/Ateliers.h"

#include "core/EnregistrementIncertain.h"
#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"

namespace zov {

namespace {

// The column order is the one AtelierDeRequete reads by position; ParArticle repeats it after its
// article id. Changing one means changing all three.
const QString SqlAteliers = QStringLiteral("SELECT ID_ATELIER, CODE, LIBELLE, ACTIF, VERSION_LIGNE FROM ATELIERS");

void ExigerLongueur(const QString& valeur, int maximum, const QString& champ)
{
    if (valeur.size() > maximum)
        throw EZov(Format(Traduire("%s : %d caractères au plus."), {champ, maximum}));
}

} // namespace

TxAtelier TxAteliers::Nouveau()
{
    TxAtelier a;
    a.Vider();
    return a;
}

// Reads by position from premiere on: Lister and Lire pass 0, ParArticle passes 1 because the
// article id comes first in its rows.
TxAtelier TxAteliers::AtelierDeRequete(const TxRequete& q, int premiere)
{
    TxAtelier a;
    a.Id = q.Champ(premiere).Entier();
    a.Code = Rogner(q.Champ(premiere + 1).Texte());
    a.Libelle = Rogner(q.Champ(premiere + 2).Texte());
    a.Actif = q.Champ(premiere + 3).Booleen(true);
    a.VersionLigne = q.Champ(premiere + 4).Entier();
    return a;
}

QVector<TxAtelier> TxAteliers::Lister(bool actifsSeuls)
{
    QVector<TxAtelier> r;
    auto q = Connexion().Requete(SqlAteliers + (actifsSeuls ? QStringLiteral(" WHERE ACTIF") : QString())
                                 + QStringLiteral(" ORDER BY CODE"));
    for (bool l = q->Ouvrir(); l; l = q->Suivant())
        r.push_back(AtelierDeRequete(*q, 0));
    return r;
}

TxAtelier TxAteliers::Lire(int32_t id)
{
    auto q = Connexion().Requete(SqlAteliers + QStringLiteral(" WHERE ID_ATELIER = :ID"));
    q->Lier(QStringLiteral("ID"), id);
    if (!q->Ouvrir())
        throw EZov(Traduire("Cet atelier n'existe plus."));
    return AtelierDeRequete(*q, 0);
}

// 0 answers both a blank code and a code without a row, so a caller that must tell them apart
// tests the code itself.
int32_t TxAteliers::IdParCode(const QString& code)
{
    const QString c = Rogner(code);
    if (c.isEmpty())
        return 0;
    return Connexion().ScalaireEntier(QStringLiteral("SELECT ID_ATELIER FROM ATELIERS WHERE CODE = ?"), {c}, 0);
}

int32_t TxAteliers::IdParCodeOuCree(const QString& code, bool& cree)
{
    cree = false;
    const int32_t id = IdParCode(code);
    if (id > 0)
        return id;
    const QString c = Rogner(code);
    // IdParCode gave 0 for a blank code too; without this test the save below would throw for a
    // missing code instead of giving 0.
    if (c.isEmpty())
        return 0;
    TxAtelier a = Nouveau();
    a.Code = c;
    a.Libelle = c;
    const int32_t nouveau = Enregistrer(a);
    // Set only once the save has succeeded: if Enregistrer throws, cree is still false.
    cree = true;
    return nouveau;
}

// The row id itself is left out, so a workshop can keep its own code. With id 0, a new record,
// every row counts.
bool TxAteliers::CodePris(const QString& code, int32_t id)
{
    return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM ATELIERS WHERE CODE = ? AND ID_ATELIER <> ?"),
                                      {Rogner(code), id}, 0)
        > 0;
}

int32_t TxAteliers::NbUtilisations(int32_t id)
{
    return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM ARTICLES_RIVURA WHERE ID_ATELIER = ?"), {id},
                                      0);
}

int32_t TxAteliers::Enregistrer(TxAtelier& atelier)
{
    // All cleaning and checks work on this copy; a refused save leaves the caller's record as it
    // was.
    TxAtelier a = atelier;
    // Cleaned before the length and duplicate checks, so both judge the value that will be stored:
    // " ab1 " is checked and written as "AB1".
    a.Code = Rogner(a.Code).toUpper();
    a.Libelle = Rogner(a.Libelle);
    if (a.Code.isEmpty())
        throw EZov(Traduire("Le code de l'atelier est obligatoire."));
    if (a.Libelle.isEmpty())
        throw EZov(Traduire("Le libellé de l'atelier est obligatoire."));
    ExigerLongueur(a.Code, 20, Traduire("Code de l'atelier"));
    ExigerLongueur(a.Libelle, 120, Traduire("Libellé de l'atelier"));
    if (CodePris(a.Code, a.Id))
        throw EZov(Traduire("Ce code d'atelier existe déjà."));
    int32_t id = a.Id;
    Connexion().DansTransaction([&] {
        std::unique_ptr<TxRequete> q;
        if (a.Id > 0) {
            q = Connexion().Requete(QStringLiteral(
                "UPDATE ATELIERS SET CODE = :CODE, LIBELLE = :LIBELLE, ACTIF = :ACTIF "
                "WHERE ID_ATELIER = :ID AND VERSION_LIGNE = :VER RETURNING ID_ATELIER"));
            q->Lier(QStringLiteral("ID"), a.Id);
            // The version read with the record is part of the WHERE: if the row has changed
            // version since, nothing matches and the count below is 0.
            q->Lier(QStringLiteral("VER"), a.VersionLigne);
        } else {
            q = Connexion().Requete(QStringLiteral(
                "INSERT INTO ATELIERS (CODE, LIBELLE, ACTIF) VALUES (:CODE, :LIBELLE, :ACTIF) RETURNING ID_ATELIER"));
        }
        q->Lier(QStringLiteral("CODE"), a.Code);
        q->Lier(QStringLiteral("LIBELLE"), a.Libelle);
        q->Lier(QStringLiteral("ACTIF"), a.Actif);
        // Counted, not read: an update that matched nothing still returns a row.
        if (q->Executer() != 1)
            throw EZov(Traduire("Cet atelier a été modifié par un autre poste depuis son ouverture. "
                                "Rechargez-le avant d'enregistrer."));
        id = q->Champ(0).Entier();
        if (a.Id <= 0)
            NoterCreation(QStringLiteral("ATELIERS"), QStringLiteral("ID_ATELIER"), id);
    });
    // The reload brings back the stored values, VersionLigne among them, which the next save of
    // the same record compares.
    atelier = Lire(id);
    return id;
}

void TxAteliers::Supprimer(int32_t id)
{
    // Counted first so that the user learns the way out: an inactive workshop stays on its
    // articles but is left out of Lister(true).
    if (NbUtilisations(id) > 0)
        throw EZov(Traduire("Des fiches portent cet atelier : il ne se supprime pas. "
                            "Décochez « Atelier actif » pour cesser de le proposer."));
    Connexion().DansTransaction(
        [&] { Connexion().Executer(QStringLiteral("DELETE FROM ATELIERS WHERE ID_ATELIER = ?"), {id}); });
}

QHash<int32_t, TxAtelier> TxAteliers::ParArticle()
{
    QHash<int32_t, TxAtelier> r;
    auto q = Connexion().RequeteGardee(QStringLiteral(
        "SELECT G.ID_ARTICLE, T.ID_ATELIER, T.CODE, T.LIBELLE, T.ACTIF, T.VERSION_LIGNE  FROM ARTICLES_RIVURA G "
        "JOIN ATELIERS T ON T.ID_ATELIER = G.ID_ATELIER"));
    for (bool l = q->Ouvrir(); l; l = q->Suivant())
        r.insert(q->Champ(0).Entier(), AtelierDeRequete(*q, 1));
    return r;
}

} // namespace zov
