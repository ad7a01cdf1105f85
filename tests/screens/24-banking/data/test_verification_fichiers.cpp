// A journal the accountant received, in either layout, checked against the
// dossier entry by entry: intact as it left, then with payments rewritten
// behind the guards (an amount, a date moved out of the period, one
// deleted, one slipped into the sent period), each named by its number
// with the file's value and the dossier's. Then each file the accountant
// receives, written by its own unit and read back by the check that tells
// the kinds apart: a text of a format written anywhere else than in its
// unit would part from it here as soon as the unit changed its form.
#include "data/payments/ArchivesReglements.h"
#include "data/payments/Clotures.h"
#include "data/payments/FormesFichiers.h"
#include "screens/24-banking/data/TransfertsCompta.h"
#include "screens/24-banking/data/VerificationJournaux.h"
#include "tests/screens/24-banking/data/ComptaDeTest.h"

#include <set>

using namespace zov;
using namespace zov::test;

namespace {

struct TxFichierEcrit {
    const char* Format;
    TxGenreFichierTransfert Genre;
    QString NomFichier;
    QByteArray Contenu;
};

class VerificationFichiers : public TestCompta {
protected:
    void SetUp() override
    {
        TestCompta::SetUp();
        SurGenreJournal = GenreJournal;
        SurVerifierJournal = VerifierFichierJournal;
    }
    void TearDown() override
    {
        SurGenreJournal = nullptr;
        SurVerifierJournal = nullptr;
        TestCompta::TearDown();
    }
    // January sent; the bank journal's file as the accountant keeps it.
    TxFichierTransfert JanvierEnvoye(bool ecr, QStringList& numeros)
    {
        if (ecr)
            Options([](TxOptionsComptables& o) { o.FormatFichiers = QStringLiteral("ECR"); });
        Document(TxPieceTest());
        int jour = 20;
        for (const char* montant : {"250", "100", "60", "80"})
            numeros << Connexion().ScalaireChaine(QStringLiteral("SELECT NUMERO FROM REGLEMENTS_CLIENTS WHERE ID_REGLEMENT = ?"),
                                                  {Id64(Reglement(montant, QStringLiteral("30"), FBanque, J(2025, 1, jour++)))}, {});
        TxFichierTransfert banque;
        for (const TxFichierTransfert& f : TransfererLaPeriode(J(2025, 1, 1), J(2025, 1, 31)))
            if (f.Journal == u"BQ")
                banque = f;
        return banque;
    }
    // The bank journal of a transferred month, and the closures file that went with it.
    static void GarderTransfert(QVector<TxFichierEcrit>& fichiers, const char* format, TxGenreFichierTransfert genre,
                                const QVector<TxFichierTransfert>& envoi)
    {
        for (const TxFichierTransfert& f : envoi) {
            if (f.Journal == u"BQ" && f.IdCloture == 0 && f.IdArchive == 0)
                fichiers.append({format, genre, f.NomFichier, f.Contenu});
            else if (f.IdCloture > 0)
                fichiers.append({"têtes des clôtures", TxGenreFichierTransfert::Tetes, f.NomFichier, f.Contenu});
        }
    }
    void Verifier(bool ecr)
    {
        QStringList n;
        const TxFichierTransfert f = JanvierEnvoye(ecr, n);
        ASSERT_EQ(n.size(), 4);
        ASSERT_FALSE(f.Contenu.isEmpty());
        EXPECT_EQ(f.NomFichier, ecr ? u"ECRBQ.DAT" : u"Zov_BQ_20250101-20250131.txt");
        TxVerificationFichier v = VerifierFichierTransfert(f.Contenu, f.NomFichier);
        EXPECT_EQ(v.Genre, ecr ? TxGenreFichierTransfert::JournalEcr : TxGenreFichierTransfert::JournalFec);
        EXPECT_TRUE(v.Intact) << v.Lignes.join(u'\n').toStdString();
        EXPECT_EQ(v.Lignes.value(0), ecr ? u"Fichier : ECRBQ.DAT, fichier ECR, 4 écritures du 20/01/2025 au 23/01/2025."
                                         : u"Fichier : journal BQ aux colonnes du FEC, 4 écritures du 20/01/2025 au 23/01/2025.");
        EXPECT_EQ(v.Lignes.value(1), u"Écritures : 4 dans le fichier, chacune telle que le dossier la donne aujourd'hui.");

        for (const char* t : {"TR_REG_CLI_VALIDE_FIGE", "TR_REG_CLI_MOIS_CLOS"})
            Ecrire(QStringLiteral("ALTER TRIGGER %1 INACTIVE").arg(QString::fromLatin1(t)));
        Ecrire(QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET MONTANT = 25 WHERE NUMERO = ?"), {n[0]});
        Ecrire(QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET DATE_REGLEMENT = DATE '2025-02-03' WHERE NUMERO = ?"), {n[1]});
        Ecrire(QStringLiteral("DELETE FROM REGLEMENTS_CLIENTS WHERE NUMERO = ?"), {n[2]});
        const QString glisse = Connexion().ScalaireChaine(QStringLiteral("SELECT NUMERO FROM REGLEMENTS_CLIENTS WHERE ID_REGLEMENT = ?"),
                                                          {Id64(Reglement("35", QStringLiteral("30"), FBanque, J(2025, 1, 22)))}, {});
        v = VerifierFichierTransfert(f.Contenu, f.NomFichier);
        EXPECT_FALSE(v.Intact);
        // The file is its first sending, byte for byte, as the dossier keeps it.
        EXPECT_TRUE(v.Lignes.last().startsWith(u"Premier envoi : c'est, octet pour octet, le fichier du transfert du 01/01/2025 au "
                                              u"31/01/2025 parti le "))
            << v.Lignes.last().toStdString();
        EXPECT_EQ(v.Lignes.mid(1, 5),
                  (QStringList{QStringLiteral("Écritures : 4 diffèrent du fichier :"),
                               QStringLiteral("- %1 : montant « 250,00 » dans le fichier, « 25,00 » dans le dossier").arg(n[0]),
                               QStringLiteral("- %1 : date « 21/01/2025 » dans le fichier, « 03/02/2025 » dans le dossier").arg(n[1]),
                               QStringLiteral("- %1 : dans le fichier, plus dans le dossier (supprimé, ou il ne passe plus en "
                                              "comptabilité)")
                                   .arg(n[2]),
                               QStringLiteral("- %1 : dans le dossier, daté du 22/01/2025, pas dans le fichier").arg(glisse)}));
    }
};

TEST_F(VerificationFichiers, UnJournalAuxColonnesDuFecSeVerifieEcritureParEcriture) { Verifier(false); }

TEST_F(VerificationFichiers, UnJournalEcrSeVerifieEcritureParEcriture) { Verifier(true); }

TEST_F(VerificationFichiers, ChaqueFichierSEcritParSonUniteEtSeRelitCommeLeSien)
{
    QVector<TxFichierEcrit> fichiers;
    Document(TxPieceTest());
    Reglement("250", QStringLiteral("30"), FBanque, J(2025, 1, 20));
    TxClotures::Rattraper(J(2025, 2, 3));
    GarderTransfert(fichiers, "colonnes du FEC", TxGenreFichierTransfert::JournalFec,
                    TransfererLaPeriode(J(2025, 1, 1), J(2025, 1, 31)));
    Options([](TxOptionsComptables& o) { o.FormatFichiers = QStringLiteral("ECR"); });
    Reglement("100", QStringLiteral("30"), FBanque, J(2025, 2, 10));
    GarderTransfert(fichiers, "ECR", TxGenreFichierTransfert::JournalEcr, TransfererLaPeriode(J(2025, 2, 1), J(2025, 2, 28)));
    ASSERT_EQ(TxClotures::Rattraper(J(2026, 1, 1)), 1);
    const qint64 annee = Connexion().ScalaireInt64(QStringLiteral("SELECT ID_CLOTURE FROM CLOTURES_REGLEMENTS WHERE NATURE = 'ANNEE'"), {});
    const TxArchiveReglements archive = TxArchivesReglements::DeCloture(annee);
    ASSERT_TRUE(archive.Existant);
    fichiers.append({"archive des règlements", TxGenreFichierTransfert::Archive, QStringLiteral("archive.csv"),
                     TxArchivesReglements::Texte(archive.Id).toUtf8()});

    std::set<TxGenreFichierTransfert> genres;
    QMap<TxGenreFichierTransfert, QSet<QString>> sujets;
    for (const TxFichierEcrit& f : fichiers) {
        SCOPED_TRACE(f.Format);
        ASSERT_FALSE(f.Contenu.isEmpty());
        genres.insert(f.Genre);
        EXPECT_EQ(GenreFichierTransfert(f.Contenu), f.Genre);
        const TxVerificationFichier v = VerifierFichierTransfert(f.Contenu, f.NomFichier);
        EXPECT_EQ(v.Genre, f.Genre);
        EXPECT_TRUE(v.Intact) << v.Lignes.join(u'\n').toStdString();
        if (f.Genre == TxGenreFichierTransfert::Tetes || f.Genre == TxGenreFichierTransfert::Archive)
            sujets[f.Genre] << SujetPremiereLigne(LignesFichier(QString::fromUtf8(f.Contenu)).value(0));
    }
    // Every kind the check tells apart, each written at least once.
    EXPECT_EQ(genres.size(), 4u);
    // The files of the payment records open with their subject, each its own.
    const QSet<QString> tetes = sujets.value(TxGenreFichierTransfert::Tetes);
    const QSet<QString> archives = sujets.value(TxGenreFichierTransfert::Archive);
    EXPECT_FALSE(tetes.contains(QString()));
    EXPECT_FALSE(archives.contains(QString()));
    EXPECT_FALSE(tetes.intersects(archives));
}

} // namespace
