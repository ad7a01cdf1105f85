/*
 * Writes in one transaction the rows an invoice refers to (VAT rate, customer and address,
 * workshop, articles), then its header and its lines, passing each generated key on to the rows
 * that need it. The supports are installed once the transaction has ended, and the invoice's key
 * is returned. The process-wide connection must already be open on a database that has these
 * tables.
 */
#pragma once
// A validated invoice of a customer with that many article lines (20
// articles, half of them done in a workshop), saved as the data layer leaves
// it, the total and payment supports installed.
#include "core/Connexion.h"
#include "data/documents/TvaPiece.h"
#include "data/documents/Ventes.h"
#include "data/payments/AppuisPaiements.h"

namespace zov::mesure {

// Returns the first column of the statement's result, so the SQL has to end with a RETURNING
// clause that puts the key first.
inline qint64 Inserer(const QString& sql, const QVariantList& params = {})
{
    auto q = zov::Connexion().Requete(sql);
    q->LierPositions(params);
    q->Executer();
    return q->Champ(0).Entier64();
}

inline qint64 PreparerFacture(int nbLignes)
{
    qint64 piece = 0;
    zov::Connexion().DansTransaction([&] {
        zov::Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF) VALUES ('T20', 'T20', 20, TRUE) MATCHING (CODE)"));
        const qint64 client =
            Inserer(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('MESURE', 'CLIENT') RETURNING ID_TIERS"));
        zov::Connexion().Executer(
            QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, FACTURATION_PRINCIPALE) VALUES (?, 'Mesure SA', TRUE)"),
            {client});
        const qint64 atelier =
            Inserer(QStringLiteral("INSERT INTO ATELIERS (CODE, LIBELLE) VALUES ('MEC', 'Mécanique') RETURNING ID_ATELIER"));
        qint64 articles[20];
        for (int i = 0; i < 20; ++i) {
            articles[i] = Inserer(QStringLiteral("INSERT INTO ARTICLES (CODE, LIBELLE) VALUES (?, ?) RETURNING ID_ARTICLE"),
                                  {QStringLiteral("ART%1").arg(i), QStringLiteral("Article %1").arg(i)});
            // Odd indexes only: ART1, ART3 up to ART19 get the workshop, 10 of the 20.
            if (i % 2)
                zov::Connexion().Executer(
                    QStringLiteral("INSERT INTO ARTICLES_RIVURA (ID_ARTICLE, ID_ATELIER) VALUES (?, ?)"),
                    {articles[i], atelier});
        }
        // The totals are literals, not sums of the lines: at 10 net, 2 VAT and 12 gross a line,
        // 200 lines add up to 2000, 400 and 2400.
        piece = Inserer(QStringLiteral(
                            "INSERT INTO PIECES_VENTE (TYPE_PIECE, ETAT, NUMERO, DATE_PIECE, ID_TIERS, FACT_NOM, "
                            "TOTAL_HT_NET, TOTAL_TVA, TOTAL_TTC, NET_A_PAYER) VALUES ('FACCLI', 'VALIDE', 'FA000001', "
                            "DATE '2025-03-01', ?, 'Mesure', 2000, 400, 2400, 2400) RETURNING ID_PIECE"),
                        {client});
        // Prepared once, then bound again for each line.
        auto l = zov::Connexion().Requete(QStringLiteral(
            "INSERT INTO PIECES_VENTE_LIGNES (ID_PIECE, ORDRE, TYPE_LIGNE, ID_ARTICLE, REFERENCE, LIBELLE, QUANTITE, "
            "UNITE, PRIX_UNITAIRE_HT, CODE_TVA, TAUX_TVA, MONTANT_HT, MONTANT_TVA, MONTANT_TTC) "
            "VALUES (?, ?, 'ARTICLE', ?, ?, ?, 1, 'U', 10, 'T20', 20, 10, 2, 12)"));
        for (int i = 0; i < nbLignes; ++i) {
            const int a = i % 20;
            l->LierPositions({piece, i + 1, articles[a], QStringLiteral("ART%1").arg(a),
                              QStringLiteral("Article %1 - ligne %2").arg(a).arg(i)});
            l->Executer();
        }
    });
    zov::TxPiecesVente::InstallerAppuisTotaux();
    zov::InstallerAppuisPaiements();
    return piece;
}

} // namespace zov::mesure
