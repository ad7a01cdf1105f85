// The dry run of a transfer the assistant proposes: what it refuses, with
// the text the model reads, and the summary the user confirms; nothing is
// ever written.
#include "assistant/Transferts.h"
#include "core/Connexion.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/NouvellePiece.h"
#include "tests/assistant/PiecesAssistant.h"
#include "tests/data/documents/PiecesDeTest.h"

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;
namespace P = zov::TxPiecesVente;

namespace {

// Adds a second customer to the dossier, so that a transfer can concern one customer or two. The
// analysis receives a proposal by reference and either returns false with a message or completes
// the proposal.
class AnalyseTransfert : public DossierPieces {
protected:
    void SetUp() override
    {
        DossierPieces::SetUp();
        // Given a code and no name; the refusal for two customers must still be able to cite it as
        // MARTIN.
        Ecrire(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('MARTIN', 'CLIENT')"));
        FMartin = Compte(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'MARTIN'"));
    }
    // Numbered unless brouillon is true; the analysis refuses a draft as a source.
    static qint64 Document(const char* type, int32_t tiers, bool brouillon = false)
    {
        return PieceUneLigne(type, tiers, brouillon);
    }
    // What a dry run must leave unchanged: the documents and their lines.
    static QString Empreinte()
    {
        // Counts rows, so it notices insertions and deletions but not a change inside a row.
        return Valeur(QStringLiteral("SELECT (SELECT COUNT(*) FROM PIECES_VENTE) || '/' || (SELECT COUNT(*) FROM "
                                     "PIECES_VENTE_LIGNES) FROM RDB$DATABASE"));
    }
    int32_t FMartin = 0;
};

} // namespace

// Runs a table of refusals, then two transfers that are accepted, and compares the dossier before
// and after all of them. The analysis is thus shown to write nothing even when it succeeds.
TEST_F(AnalyseTransfert, RefusEtResumeSansRienEcrire)
{
    const qint64 devis = Document("DEVCLI", FClient);
    const qint64 devisMartin = Document("DEVCLI", FMartin);
    const qint64 commande = Document("CDECLI", FClient);
    const qint64 brouillon = Document("DEVCLI", FClient, true);
    // 51 ids, one more than the limit of 50, and none of them belongs to a document. The expected
    // message is the one on the limit, so the count is checked before the ids are looked up.
    QVector<qint64> trop;
    for (int i = 1; i <= 51; ++i)
        trop << 900000 + i;
    struct Cas {
        const char* Nom;
        QString Cible, Groupement;
        QVector<qint64> Ids;
        // Messages are compared by their beginning, which leaves the advice that follows free to
        // change.
        QString Debut; // of the message or of the summary
    };
    // Some cases are less plain than their name. "une_seule" is refused because the grouping is
    // case-sensitive. The ids 0 and -4 are discarded, which leaves an empty list. Mixed types are
    // refused even with one document per source, and a quote can become an invoice but not a
    // delivery note.
    const Cas cas[] = {
        {"cible", {}, "UNE_SEULE", {devis}, u"cible : FACTURE ou BON_DE_LIVRAISON."_qs},
        {"groupement", "FACCLI", "une_seule", {devis}, u"groupement : UNE_SEULE, UNE_PAR_CLIENT ou UNE_PAR_PIECE."_qs},
        {"vide", "FACCLI", "UNE_SEULE", {0, -4}, u"ids_pieces est vide : cherche d'abord"_qs},
        {"trop", "FACCLI", "UNE_PAR_PIECE", trop, u"Trop de documents à la fois (50 au plus)"_qs},
        {"inconnu", "FACCLI", "UNE_SEULE", {devis, 987654},
         u"Aucun document de vente d'identifiant 987654 : relis ID_PIECE dans IA_PIECES_VENTE."_qs},
        {"brouillon", "FACCLI", "UNE_SEULE", {brouillon},
         QStringLiteral("Le document d'identifiant %1 est un brouillon sans numéro").arg(brouillon)},
        {"types mêlés", "FACCLI", "UNE_PAR_PIECE", {devis, commande}, u"Les documents sont de types différents"_qs},
        {"devis en livraison", "BLCLI", "UNE_SEULE", {devis}, u"Un devis se transfère ici en facture seulement"_qs},
        {"deux clients", "FACCLI", "UNE_SEULE", {devis, devisMartin},
         u"Un seul document est impossible : ces 2 documents sont de 2 clients différents (DUPONT, MARTIN)"_qs},
    };
    // Taken once the four source documents exist, so that their own creation does not count as a
    // change.
    const QString avant = Empreinte();
    for (const Cas& c : cas) {
        // A new proposal for each case: the empty summary checked below is then the work of this
        // analysis alone.
        TxTransfertProposition t;
        t.Cible = c.Cible;
        t.Groupement = c.Groupement;
        t.Ids = c.Ids;
        QString message;
        EXPECT_FALSE(xAnalyserTransfert(t, message)) << c.Nom;
        EXPECT_TRUE(message.startsWith(c.Debut)) << c.Nom << " : " << message.toStdString();
        EXPECT_TRUE(t.Resume.isEmpty()) << c.Nom;
    }
    // One quote, its id given twice and a zero among them: one invoice.
    TxTransfertProposition t;
    t.Cible = QStringLiteral("FACCLI");
    t.Groupement = QStringLiteral("UNE_SEULE");
    t.Ids = {devis, 0, devis};
    QString message;
    ASSERT_TRUE(xAnalyserTransfert(t, message)) << message.toStdString();
    // The analysis rewrites the list in place: {devis, 0, devis} becomes {devis}, and NbPieces is
    // counted on the result. The execution can therefore rely on ids that are distinct and
    // positive.
    EXPECT_EQ(t.Ids, QVector<qint64>{devis});
    EXPECT_EQ(t.NbPieces, 1);
    EXPECT_TRUE(t.Resume.startsWith(QStringLiteral("1 document sera créé :\r\n• "))) << t.Resume.toStdString();
    EXPECT_TRUE(t.Resume.contains(QStringLiteral(" pour DUPONT, depuis "))) << t.Resume.toStdString();
    // Two customers, one document each.
    t.Groupement = QStringLiteral("UNE_PAR_CLIENT");
    // The same t is analysed again, so its summary and count must be replaced: 1 document becomes
    // 2, and the sentence turns to the plural.
    t.Ids = {devis, devisMartin};
    ASSERT_TRUE(xAnalyserTransfert(t, message)) << message.toStdString();
    EXPECT_EQ(t.NbPieces, 2);
    EXPECT_TRUE(t.Resume.startsWith(QStringLiteral("2 documents seront créés :"))) << t.Resume.toStdString();
    EXPECT_EQ(Empreinte(), avant);
}
