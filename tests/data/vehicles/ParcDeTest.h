#pragma once
// Helpers of the vehicle stock tests: VAT codes, suppliers and the police-book
// counter set behind the holders' back, and a dossier whose schema predates
// the optional column groups of the stock.
#include "data/vehicles/VO.h"
#include "tests/data/vehicles/VehiculesDeTest.h"

namespace zov::test {

inline void CodeTva(const QString& code, double taux, bool parDefaut = false)
{
    // Over the model's row of that code (N20) when it ships one.
    Ecrire(QStringLiteral("UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF, PAR_DEFAUT) VALUES (?, ?, ?, TRUE, ?) MATCHING (CODE)"),
           {code, code, taux, parDefaut});
}

inline int32_t Fournisseur(const QString& code, const QString& nom)
{
    int32_t id = 0;
    Connexion().DansTransaction([&] {
        auto q = Connexion().Requete(
            QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES (?, 'FOURNISSEUR') RETURNING ID_TIERS"));
        q->LierPositions({code});
        q->Executer();
        id = q->Champ(0).Entier();
        Connexion().Executer(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, ADRESSE, CODE_POSTAL, VILLE, "
                                            "FACTURATION_PRINCIPALE) VALUES (?, ?, ?, '69001', 'Lyon', TRUE)"),
                             {id, nom, QStringLiteral("1 rue A\r\nBât. B")});
    });
    return id;
}

// The police-book counter: its series prefix, length and last value.
inline void CompteurPolice(const QString& prefixe, int longueur, qint64 valeur)
{
    Ecrire(QStringLiteral("UPDATE COMPTEURS SET PREFIXE = ?, LONGUEUR = ? WHERE CODE = 'LIVPOL'"), {prefixe, longueur});
    Ecrire(QStringLiteral("UPDATE OR INSERT INTO COMPTEURS_SERIES (CODE, PREFIXE, VALEUR) VALUES ('LIVPOL', ?, ?) "
                          "MATCHING (CODE, PREFIXE)"),
           {prefixe, valeur});
}

// A used vehicle under the margin scheme, ready to save.
inline TxVehiculeParc ParcOccasion(Monnaie achatTtc, Monnaie venteTtc)
{
    TxVehiculeParc r = TxParcVO::Nouveau(QStringLiteral("VO"));
    r.PrixAchatTTC = achatTtc;
    r.PrixVenteTTC = venteTtc;
    return r;
}

// A garage vehicle saved with a stock record; the stock id.
inline int32_t EnParc(const QString& immatriculation, TxVehiculeParc r = TxParcVO::Nouveau(QStringLiteral("VO")))
{
    TxVehicule v = Vehicule(immatriculation);
    return TxParcVO::Enregistrer(v, r);
}

// The dossier of an older version: the stock has its base columns only and
// its list view none of the optional groups; no police book.
inline void SchemaAncienDuParc()
{
    Connexion().DansTransaction([] {
        Connexion().Executer(QStringLiteral("DROP VIEW V_VOVN_LIVRE_POLICE"));
        Connexion().Executer(QStringLiteral("DROP VIEW V_VOVN_PARC"));
    });
    Connexion().DansTransaction([] {
        Connexion().Executer(QStringLiteral("ALTER TABLE VOVN_VEHICULES DROP CONSTRAINT UQ_VOVN_VEHICULES_POLICE"));
        for (const char* i : {"IX_VOVN_VEHICULES_PIECE_VENTE", "IX_VOVN_VEHICULES_PIECE_REPRISE", "IX_VOVN_VEHICULES_PIECE_CDE"})
            Connexion().Executer(QStringLiteral("DROP INDEX %1").arg(QLatin1String(i)));
    });
    Connexion().DansTransaction([] {
        for (const char* c :
             {"ID_TIERS_ACHETEUR", "ACHETEUR", "ACHETEUR_ADRESSE", "DATE_VENTE", "KM_VENTE", "ID_PIECE_VENTE",
              "NUMERO_VENTE", "STATUT_AVANT_VENTE", "PRIX_DEMANDE_HT", "PRIX_DEMANDE_TTC", "ID_PIECE_REPRISE",
              "NUMERO_REPRISE", "CESSIONS_DEPUIS", "COMPTE_VENTE", "NUMERO_POLICE", "VENDEUR_PIECE_NATURE",
              "VENDEUR_PIECE_NUMERO", "VENDEUR_PIECE_DATE", "VENDEUR_PIECE_AUTORITE", "REGLEMENT_ACHAT",
              "ID_TIERS_RESERVE", "RESERVE_POUR", "DATE_RESERVATION", "ID_PIECE_COMMANDE", "NUMERO_COMMANDE",
              "LIVRAISON_PREVUE", "STATUT_AVANT_RESERVATION", "ETIQUETTE_ENERGIE"})
            Connexion().Executer(QStringLiteral("ALTER TABLE VOVN_VEHICULES DROP %1").arg(QLatin1String(c)));
    });
    Connexion().DansTransaction([] {
        Connexion().Executer(QStringLiteral(
            "CREATE VIEW V_VOVN_PARC (ID_VOVN, ID_VEHICULE, IMMATRICULATION, MARQUE, MODELE, VERSION_MODELE, VIN, GENRE, "
            "STATUT, DATE_MEC, ENERGIE, KILOMETRAGE, HEURES, COULEUR, NUMERO_PARC, DATE_ENTREE, DATE_SORTIE, JOURS, "
            "TYPE_TVA, ORIGINE, FACTURE_ACHAT, VENDEUR, DATE_ACHAT, KM_ACHAT, PRIX_ACHAT, CESSIONS, PRIX_REVIENT, "
            "PRIX_VENTE_HT, PRIX_VENTE_TTC, TVA_VENTE, MARGE_PREVUE, CREE_LE, MODIFIE_LE) AS "
            "SELECT P.ID_VOVN, P.ID_VEHICULE, V.IMMATRICULATION, M.NOM, MO.NOM, V.VERSION_MODELE, V.VIN, P.GENRE, "
            "P.STATUT, V.DATE_MEC, V.ENERGIE, V.KILOMETRAGE, V.HEURES, V.COULEUR, V.NUMERO_PARC, P.DATE_ENTREE, "
            "P.DATE_SORTIE, 0, P.TYPE_TVA, P.ORIGINE, P.FACTURE_ACHAT, P.VENDEUR, P.DATE_ACHAT, P.KM_ACHAT, "
            "P.BASE_REVIENT, CAST(0 AS NUMERIC(18,4)), P.BASE_REVIENT, P.PRIX_VENTE_HT, P.PRIX_VENTE_TTC, P.TVA_VENTE, "
            "P.MARGE_AVANT_CESSIONS, P.CREE_LE, P.MODIFIE_LE FROM VOVN_VEHICULES P "
            "JOIN VEHICULES V ON V.ID_VEHICULE = P.ID_VEHICULE "
            "LEFT JOIN MARQUES_VEHICULE M ON M.ID_MARQUE = V.ID_MARQUE "
            "LEFT JOIN MODELES_VEHICULE MO ON MO.ID_MODELE = V.ID_MODELE"));
    });
}

} // namespace zov::test
