#pragma once
// A closed dossier rewritten as a dishonest user with database access would,
// on a copy of it: every guard of the payments, the closures and the
// archives switched off, a payment changed, then every fingerprint, both
// heads, the closures' totals and the archives recomputed with the dossier's
// own SQL functions and the program's own archive writer, so that the
// dossier agrees with itself again. Only what left the dossier still shows.
#include "core/Connexion.h"
#include "data/payments/ArchivesReglements.h"
#include "tests/maintenance/RacineDeTest.h"

#include <QFile>

#include <gtest/gtest.h>

namespace zov::test {

class TxReecriture {
public:
    static void Sql(const QString& sql, const QVariantList& v = {})
    {
        Connexion().DansTransaction([&] { Connexion().Executer(sql, v); });
    }

    // Every guard of the payments, the closures and the archives switched
    // off in this copy, as a tamperer with database access would.
    static void SansGardes() { Basculer(false); }
    // And back on, the rewrite done.
    static void AvecGardes() { Basculer(true); }

    // The dossier rewritten to agree with itself once a payment has changed:
    // every fingerprint, both heads, the closures' totals, and the archive's
    // text and digest recomputed with the dossier's own SQL functions and
    // the program's own archive writer.
    static void RecalculerToutLeDossier()
    {
        Sql(QStringLiteral(
            "EXECUTE BLOCK AS "
            "  DECLARE P VARCHAR(64); DECLARE E VARCHAR(64); DECLARE ID BIGINT; DECLARE NUMERO VARCHAR(30); "
            "  DECLARE NATURE VARCHAR(20); DECLARE TIERS INTEGER; DECLARE D DATE; DECLARE MONTANT NUMERIC(18,4); "
            "  DECLARE ANNULE BIGINT; DECLARE VALIDE TIMESTAMP; DECLARE GESTE VARCHAR(20); DECLARE SUPPRIME TIMESTAMP; "
            "  DECLARE RENDU SMALLINT; DECLARE MOYEN VARCHAR(20); DECLARE NORME VARCHAR(10); DECLARE REF VARCHAR(60); "
            "  DECLARE C_NATURE VARCHAR(10); DECLARE DU DATE; DECLARE AU DATE; DECLARE NB INTEGER; "
            "  DECLARE TOTAL NUMERIC(18,4); DECLARE CUMUL NUMERIC(18,4); DECLARE CREE TIMESTAMP; DECLARE UTIL INTEGER; "
            "  DECLARE POSTE VARCHAR(60); DECLARE C_ORDRE BIGINT; DECLARE C_EMP VARCHAR(64); "
            "BEGIN "
            "  SELECT ANCRE_EMPREINTE FROM REGLEMENTS_CLIENTS_CHAINE INTO :P; "
            "  FOR SELECT ID_REGLEMENT, NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT, MONTANT, ID_ANNULE, VALIDE_LE, "
            "             GESTE_VALIDATION, SUPPRIME_LE, RENDU_EMPREINTE, MOYEN, MOYEN_NORME, REFERENCE "
            "        FROM REGLEMENTS_CLIENTS WHERE ORDRE_CHAINE IS NOT NULL ORDER BY ORDRE_CHAINE "
            "        INTO :ID, :NUMERO, :NATURE, :TIERS, :D, :MONTANT, :ANNULE, :VALIDE, :GESTE, :SUPPRIME, :RENDU, :MOYEN, "
            "             :NORME, :REF DO "
            "  BEGIN "
            "    E = FN_REGLEMENT_EMPREINTE(P, FN_REGLEMENT_RENDU_SELON(RENDU, ID, NUMERO, NATURE, TIERS, D, MONTANT, ANNULE, "
            "                                                        VALIDE, GESTE, SUPPRIME, MOYEN, NORME, REF)); "
            "    UPDATE REGLEMENTS_CLIENTS SET EMPREINTE = :E WHERE ID_REGLEMENT = :ID; "
            "    P = E; "
            "  END "
            "  UPDATE REGLEMENTS_CLIENTS_CHAINE SET TETE_EMPREINTE = :P WHERE UN = 1; "
            "  P = '0000000000000000000000000000000000000000000000000000000000000000'; "
            "  FOR SELECT ID_CLOTURE, NATURE, DU, AU, CREE_LE, ID_UTILISATEUR, POSTE, RENDU_EMPREINTE, CHAINE_ORDRE "
            "        FROM CLOTURES_REGLEMENTS ORDER BY ID_CLOTURE "
            "        INTO :ID, :C_NATURE, :DU, :AU, :CREE, :UTIL, :POSTE, :RENDU, :C_ORDRE DO "
            "  BEGIN "
            "    SELECT COUNT(*), COALESCE(SUM(MONTANT), 0) FROM REGLEMENTS_CLIENTS WHERE DATE_REGLEMENT BETWEEN :DU AND :AU "
            "      INTO :NB, :TOTAL; "
            "    SELECT COALESCE(SUM(MONTANT), 0) FROM REGLEMENTS_CLIENTS WHERE DATE_REGLEMENT <= :AU INTO :CUMUL; "
            "    C_EMP = COALESCE((SELECT EMPREINTE FROM REGLEMENTS_CLIENTS WHERE ORDRE_CHAINE = :C_ORDRE), "
            "                     '0000000000000000000000000000000000000000000000000000000000000000'); "
            "    E = FN_REGLEMENT_EMPREINTE(P, FN_CLOTURE_RENDU_SELON(RENDU, ID, C_NATURE, DU, AU, NB, TOTAL, CUMUL, CREE, UTIL, "
            "                                                       POSTE, C_ORDRE, C_EMP)); "
            "    UPDATE CLOTURES_REGLEMENTS SET NB = :NB, TOTAL = :TOTAL, CUMUL = :CUMUL, CHAINE_EMPREINTE = :C_EMP, "
            "           EMPREINTE = :E WHERE ID_CLOTURE = :ID; "
            "    P = E; "
            "  END "
            "  UPDATE CLOTURES_REGLEMENTS_TETE SET EMPREINTE = :P WHERE UN = 1; "
            "END"));
        auto q = Connexion().Requete(QStringLiteral("SELECT ID_CLOTURE FROM ARCHIVES_REGLEMENTS"));
        QVector<qint64> clotures;
        for (bool ok = q->Ouvrir(); ok; ok = q->Suivant())
            clotures << q->Champ(0).Entier64();
        q.reset();
        for (qint64 id : clotures) {
            const QString texte = TxArchivesReglements::Construire(id);
            Sql(QStringLiteral("UPDATE ARCHIVES_REGLEMENTS A SET FICHIER = ?, EMPREINTE = ?, "
                               "NB = (SELECT NB FROM CLOTURES_REGLEMENTS C WHERE C.ID_CLOTURE = A.ID_CLOTURE), "
                               "TOTAL = (SELECT TOTAL FROM CLOTURES_REGLEMENTS C WHERE C.ID_CLOTURE = A.ID_CLOTURE) "
                               "WHERE ID_CLOTURE = ?"),
                {texte, TxArchivesReglements::Empreinte(texte), QVariant::fromValue<qlonglong>(id)});
        }
        Sql(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE P VARCHAR(64) = '0000000000000000000000000000000000000000000000000000000000000000'; "
            "  DECLARE A BIGINT; DECLARE C BIGINT; DECLARE AN INTEGER; DECLARE NB INTEGER; DECLARE T NUMERIC(18,4); "
            "  DECLARE E VARCHAR(64); DECLARE CE VARCHAR(64); "
            "BEGIN "
            "  FOR SELECT A.ID_ARCHIVE, A.ID_CLOTURE, A.ANNEE, A.NB, A.TOTAL, A.EMPREINTE, C.EMPREINTE "
            "        FROM ARCHIVES_REGLEMENTS A JOIN CLOTURES_REGLEMENTS C ON C.ID_CLOTURE = A.ID_CLOTURE "
            "       ORDER BY A.ID_ARCHIVE INTO :A, :C, :AN, :NB, :T, :E, :CE DO "
            "    P = FN_REGLEMENT_EMPREINTE(P, FN_ARCHIVE_RENDU(A, C, AN, NB, T, E, CE)); "
            "  UPDATE CLOTURES_REGLEMENTS_TETE SET EMPREINTE_ARCHIVES = :P WHERE UN = 1; "
            "END"));
    }

    // The dossier as it is now kept aside; its copies open in place of it.
    void GarderLeDossier(RacineDeTest& racine, const QString& chemin)
    {
        FRacine = &racine;
        FChemin = chemin;
        Connexion().Fermer();
        FGarde = racine.Racine() + QStringLiteral("garde.FDB");
        QFile::remove(FGarde);
        ASSERT_TRUE(QFile::copy(chemin, FGarde));
        Connexion().Ouvrir(TxConnexion::ParamsDossier(chemin));
    }
    // A copy of the dossier kept aside, opened in place of it; its path.
    QString OuvrirCopie(const QString& nom)
    {
        Connexion().Fermer();
        const QString copie = FRacine->Racine() + nom + QStringLiteral(".FDB");
        QFile::remove(copie);
        EXPECT_TRUE(QFile::copy(FGarde, copie));
        QFile::setPermissions(copie, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
        TxParamsConnexion p = TxConnexion::ParamsDossier(FChemin);
        p.Chemin = copie;
        Connexion().Ouvrir(p);
        return copie;
    }

private:
    static void Basculer(bool actifs)
    {
        for (const char* t : {"TR_REG_CLI_MOIS_CLOS", "TR_REG_CLI_VALIDE_FIGE", "TR_REGLEMENTS_CLIENTS_CHAINE", "TR_REG_CLI_CHAINE_GARDE",
                              "TR_CLOTURES_REGLEMENTS_FIGEES", "TR_CLOTURES_TETE_GARDE", "TR_ARCHIVES_REGLEMENTS_FIGEES"})
            Sql(QStringLiteral("ALTER TRIGGER %1 %2").arg(QString::fromLatin1(t), actifs ? QStringLiteral("ACTIVE") : QStringLiteral("INACTIVE")));
    }

    RacineDeTest* FRacine = nullptr;
    QString FChemin;
    QString FGarde;
};

} // namespace zov::test
