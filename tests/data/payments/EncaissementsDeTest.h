#pragma once
// Sales documents with lines, their instalments and the allocations of
// payments to them, written by SQL for the receipt and VAT tests, with the
// header totals the document save leaves.
#include "tests/data/payments/ReglementsDeTest.h"

namespace zov::test {

// An article of that nature ("SERVICE", "BIEN", empty) and article type.
inline int32_t ArticleDeNature(const QString& nature, const QString& type = QStringLiteral("ARTICLE"))
{
    int32_t id = 0;
    Connexion().DansTransaction([&] {
        auto q = Connexion().Requete(QStringLiteral("INSERT INTO ARTICLES (NATURE, TYPE_ARTICLE) VALUES (?, ?) RETURNING ID_ARTICLE"));
        q->LierPositions({nature.isEmpty() ? QVariant() : QVariant(nature), type});
        q->Executer();
        id = q->Champ(0).Entier();
    });
    return id;
}

struct TxLigneEcrite {
    const char* MontantHt = "100";
    double Taux = 20;
    int32_t IdArticle = 0; // 0: a free line
};

// The document with its lines; totals and net to pay follow the lines.
inline qint64 Document(TxEnTete e, const QVector<TxLigneEcrite>& lignes)
{
    Monnaie ht;
    Monnaie tva;
    for (const TxLigneEcrite& l : lignes) {
        ht += M(l.MontantHt);
        tva += Monnaie::DepuisDouble(M(l.MontantHt).VersDouble() * l.Taux / 100);
    }
    const QString net = (ht + tva).Texte();
    const QByteArray netOctets = net.toLatin1();
    e.Net = netOctets.constData();
    const qint64 id = Piece(e);
    Connexion().DansTransaction([&] {
        Connexion().Executer(QStringLiteral("UPDATE PIECES_VENTE SET TOTAL_BRUT_HT = ?, TOTAL_HT_LIGNES = ?, TOTAL_HT_NET = ?, TOTAL_TVA = ?, "
                                            "TOTAL_TTC = ? WHERE ID_PIECE = ?"),
                             {QVariant::fromValue(ht), QVariant::fromValue(ht), QVariant::fromValue(ht), QVariant::fromValue(tva),
                              QVariant::fromValue(ht + tva), Id64(id)});
        int ordre = 0;
        for (const TxLigneEcrite& l : lignes)
            Connexion().Executer(QStringLiteral("INSERT INTO PIECES_VENTE_LIGNES (ID_PIECE, ORDRE, TYPE_LIGNE, ID_ARTICLE, LIBELLE, QUANTITE, "
                                                "PRIX_UNITAIRE_HT, MONTANT_HT, TAUX_TVA) VALUES (?, ?, 'ARTICLE', ?, 'ligne', 1, ?, ?, ?)"),
                                 {Id64(id), ++ordre, l.IdArticle > 0 ? QVariant(l.IdArticle) : QVariant(), QVariant::fromValue(M(l.MontantHt)),
                                  QVariant::fromValue(M(l.MontantHt)), l.Taux});
    });
    return id;
}

// One instalment of the document's net to pay (or of `montant`).
inline qint64 EcheanceDe(qint64 piece, int32_t tiers, Monnaie montant)
{
    qint64 id = 0;
    Connexion().DansTransaction([&] {
        auto q = Connexion().Requete(QStringLiteral(
            "INSERT INTO PIECES_VENTE_ECHEANCES (ID_PIECE, NUMERO, ID_TIERS, DATE_ECHEANCE, MONTANT) VALUES (?, 1, ?, DATE '2025-02-15', ?) "
            "RETURNING ID_ECHEANCE"));
        q->LierPositions({Id64(piece), tiers, QVariant::fromValue(montant)});
        q->Executer();
        id = q->Champ(0).Entier64();
    });
    return id;
}

inline void Poser(qint64 reglement, qint64 echeance, const char* montant)
{
    Ecrire(QStringLiteral("INSERT INTO REGLEMENTS_CLIENTS_AFFECTATIONS (ID_REGLEMENT, ID_ECHEANCE, MONTANT) VALUES (?, ?, ?)"),
           {Id64(reglement), Id64(echeance), QVariant::fromValue(M(montant))});
}

} // namespace zov::test
