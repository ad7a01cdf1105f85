// A journal the accountant received, in either layout, checked against the
// dossier entry by entry: intact as it left, then with payments rewritten
// behind the guards (an amount, a date moved out of the period, one
// deleted, one slipped into the sent period), each named by its number
// with the file's value and the dossier's. Then each file the accountant
// receives, written by its own unit and read back by the check that tells
// the kinds apart: a text of a format written anywhere else than in its
// unit would part from it here as soon as the unit changed its form. Last,
// each format made of values alone, without any dossier open: a format unit
// that read the dossier would raise.
#include "core/Connexion.h"
#include "data/payments/ArchivesReglements.h"
#include "data/payments/Clotures.h"
#include "data/payments/FichierArchive.h"
#include "data/payments/FichierTetes.h"
#include "data/payments/FormesFichiers.h"
#include "data/payments/SocieteFichiers.h"
#include "screens/24-banking/data/FichiersTransfert.h"
#include "screens/24-banking/data/TransfertsCompta.h"
#include "screens/24-banking/data/VerificationFichiers.h"
#include "screens/24-banking/data/VerificationJournaux.h"
#include "tests/screens/24-banking/data/ComptaDeTest.h"

#include <functional>
#include <set>

using namespace zov;
using namespace zov::test;

namespace {

// One file as a test wrote it, with what the read-back should find: Genre is the expected kind,
// Format just names the case in the failure trace. Format holds a bare pointer, so give it string
// literals, which live as long as the program.
struct TxFichierEcrit {
    const char* Format;
    TxGenreFichierTransfert Genre;
    QString NomFichier;
    QByteArray Contenu;
};

// Verifier and the read-back test share two helpers. JanvierEnvoye sets up and sends one month and
// hands back its bank journal; GarderTransfert sorts the files of a sending into a list. Each test
// keeps the bytes it got from the sending, so later changes to the dossier can't reach the file
// being checked.
class VerificationFichiers : public TestCompta {
protected:
    // January sent; the bank journal's file as the accountant keeps it.
    TxFichierTransfert JanvierEnvoye(bool ecr, QStringList& numeros)
    {
        // The format is an option of the dossier, so it has to be set before the transfer that
        // writes the file. With ecr false nothing is set, and the fixture's own setting gives the
        // FEC columns.
        if (ecr)
            Options([](TxOptionsComptables& o) { o.FormatFichiers = QStringLiteral("ECR"); });
        Document(TxPieceTest());
        // The day goes up by one with each amount: 250 on the 20th, 100 on the 21st, 60 on the
        // 22nd, 80 on the 23rd. numeros receives the payment numbers in that same order, and
        // Verifier relies on it when it picks n[0], n[1] and n[2].
        int jour = 20;
        for (const char* montant : {"250", "100", "60", "80"})
            numeros << Connexion().ScalaireChaine(QStringLiteral("SELECT NUMERO FROM REGLEMENTS_CLIENTS WHERE ID_REGLEMENT = ?"),
                                                  {Id64(Reglement(montant, QStringLiteral("30"), FBanque, J(2025, 1, jour++)))}, {});
        // Stays empty when the sending has no BQ journal. The caller notices through its check
        // that the content isn't empty.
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
        // A sending mixes journals with files attached to a closure or an archive. The bank
        // journal is taken only when both ids are zero, and closure files are filed under their
        // own kind whatever format was asked for. The rest, such as another journal or an archive,
        // is dropped without a word, so a test must check for itself that the kinds it wants came
        // through.
        for (const TxFichierTransfert& f : envoi) {
            if (f.Journal == u"BQ" && f.IdCloture == 0 && f.IdArchive == 0)
                fichiers.append({format, genre, f.NomFichier, f.Contenu});
            else if (f.IdCloture > 0)
                fichiers.append({"têtes des clôtures", TxGenreFichierTransfert::Tetes, f.NomFichier, f.Contenu});
        }
    }
    // Runs the same story for both layouts: check the file while the dossier still agrees with it,
    // alter the dossier, then check the very same bytes again. Only the file name, the kind and
    // the first line of the report depend on ecr.
    void Verifier(bool ecr)
    {
        QStringList n;
        const TxFichierTransfert f = JanvierEnvoye(ecr, n);
        // The ASSERT macros need a function that returns void, which JanvierEnvoye is not, so its
        // results are checked here, before n is indexed.
        ASSERT_EQ(n.size(), 4);
        ASSERT_FALSE(f.Contenu.isEmpty());
        EXPECT_EQ(f.NomFichier, ecr ? u"ECRBQ.DAT" : u"Zov_BQ_20250101-20250131.txt");
        TxVerificationFichier v = VerifierFichierTransfert(f.Contenu, f.NomFichier);
        EXPECT_EQ(v.Genre, ecr ? TxGenreFichierTransfert::JournalEcr : TxGenreFichierTransfert::JournalFec);
        EXPECT_TRUE(v.Intact) << v.Lignes.join(u'\n').toStdString();
        EXPECT_EQ(v.Lignes.value(0), ecr ? u"Fichier : ECRBQ.DAT, fichier ECR, 4 écritures du 20/01/2025 au 23/01/2025."
                                         : u"Fichier : journal BQ aux colonnes du FEC, 4 écritures du 20/01/2025 au 23/01/2025.");
        EXPECT_EQ(v.Lignes.value(1), u"Écritures : 4 dans le fichier, chacune telle que le dossier la donne aujourd'hui.");

        // These two triggers are switched off before the writes below, which touch payments
        // already sent and dates in January.
        for (const char* t : {"TR_REG_CLI_VALIDE_FIGE", "TR_REG_CLI_MOIS_CLOS"})
            Ecrire(QStringLiteral("ALTER TRIGGER %1 INACTIVE").arg(QString::fromLatin1(t)));
        // The payment of 250 becomes 25, so the report has to show « 250,00 » from the file
        // against « 25,00 » from the dossier.
        Ecrire(QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET MONTANT = 25 WHERE NUMERO = ?"), {n[0]});
        // The date moves from 21 January to 3 February, outside the period of the file. The report
        // must still call it a changed date and not a missing entry, which means entries are
        // matched by number and not by looking through the period alone.
        Ecrire(QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET DATE_REGLEMENT = DATE '2025-02-03' WHERE NUMERO = ?"), {n[1]});
        Ecrire(QStringLiteral("DELETE FROM REGLEMENTS_CLIENTS WHERE NUMERO = ?"), {n[2]});
        const QString glisse = Connexion().ScalaireChaine(QStringLiteral("SELECT NUMERO FROM REGLEMENTS_CLIENTS WHERE ID_REGLEMENT = ?"),
                                                          {Id64(Reglement("35", QStringLiteral("30"), FBanque, J(2025, 1, 22)))}, {});
        v = VerifierFichierTransfert(f.Contenu, f.NomFichier);
        // Intact speaks of agreement with today's dossier, not of the bytes. The file is unaltered
        // here and matches its first sending, yet Intact is false because the payments behind it
        // have changed.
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

// Builds the files in the order the dossier allows: a January payment, the closures caught up to 3
// February, the January sending in FEC columns, then February in ECR, and last the yearly closure
// that the archive is made from. The loop then reads each one back the same way, whatever its
// kind.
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
    // The query has no filter on the year, so it counts on this test leaving a single ANNEE
    // closure. The check just above, that catching up to 1 January 2026 returns 1, stands in front
    // of it.
    const qint64 annee = Connexion().ScalaireInt64(QStringLiteral("SELECT ID_CLOTURE FROM CLOTURES_REGLEMENTS WHERE NATURE = 'ANNEE'"), {});
    const TxArchiveReglements archive = TxArchivesReglements::DeCloture(annee);
    ASSERT_TRUE(archive.Existant);
    // The archive doesn't come through GarderTransfert, which drops it; its text is fetched by id
    // and encoded as UTF-8 here. The file name is made up, and the kind is recognised from the
    // content alone.
    fichiers.append({"archive des règlements", TxGenreFichierTransfert::Archive, QStringLiteral("archive.csv"),
                     TxArchivesReglements::Texte(archive.Id).toUtf8()});

    std::set<TxGenreFichierTransfert> genres;
    // Gathers the distinct subjects per kind, for the two kinds whose files open with one. Sets
    // are used because both sendings may bring a closures file, and the same subject twice is no
    // error.
    QMap<TxGenreFichierTransfert, QSet<QString>> sujets;
    for (const TxFichierEcrit& f : fichiers) {
        SCOPED_TRACE(f.Format);
        ASSERT_FALSE(f.Contenu.isEmpty());
        genres.insert(f.Genre);
        // The kind is asked for twice, from the bytes directly and through the full check, so the
        // two answers can't drift apart.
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
    // An empty string in a set stands for a file with no first line or no subject on it. It is
    // ruled out first, since two kinds without a subject would say nothing useful about being
    // distinct.
    EXPECT_FALSE(tetes.contains(QString()));
    EXPECT_FALSE(archives.contains(QString()));
    EXPECT_FALSE(tetes.intersects(archives));
}

// One closed payment entry, as a journal carries it.
TxEcriture EcritureSansDossier()
{
    // The two lines balance, 250 on the bank account and -250 on the customer's, and the customer
    // line alone carries an auxiliary account and the Tiers mark. Numero also serves as the
    // document reference, as both dates are the same day.
    TxEcriture e;
    e.Journal = QStringLiteral("BQ");
    e.JournalLib = QStringLiteral("Banque");
    e.Numero = QStringLiteral("RC-2025-000001");
    e.DateEcriture = J(2025, 1, 20);
    e.PieceRef = e.Numero;
    e.PieceDate = e.DateEcriture;
    e.Libelle = QStringLiteral("Règlement Dupont SA");
    e.TypePiece = QStringLiteral("REGCLI");
    e.CreeLe = DateHeure::Depuis(2025, 1, 20, 9, 30);
    TxLigneEcriture banque;
    banque.Compte = QStringLiteral("512000");
    banque.Montant = M("250");
    TxLigneEcriture client;
    client.Compte = QStringLiteral("411000");
    client.CompteAux = QStringLiteral("411DUPONT");
    client.Tiers = true;
    client.Montant = M("-250");
    e.Lignes = {banque, client};
    return e;
}

// Shared by the closures file and the archive, so that one expected company line can be compared
// with both when they are read back.
const TxSocieteFichier SocieteSansDossier{QStringLiteral("Garage des Essais"), QStringLiteral("12345678900011")};

QByteArray TetesSansDossier()
{
    // The fingerprints are one letter repeated 64 times, a different letter for the closure, the
    // chain and the sent file, so a value written to or read from the wrong field would show.
    // Ecriture starts with the same id, nature and first day as the fields above it; keep them in
    // step when changing one.
    TxTeteCloture c;
    c.Id = 7;
    c.Nature = QStringLiteral("MOIS");
    c.Du = J(2025, 1, 1);
    c.Au = J(2025, 1, 31);
    c.Nb = 1;
    c.Total = M("250");
    c.Cumul = M("250");
    c.CreeLe = DateHeure::Depuis(2025, 2, 3, 8, 0);
    c.Empreinte = QString(64, u'a');
    c.Precedente = QString(64, u'0');
    c.Ecriture = QStringLiteral("7|MOIS|2025-01-01");
    c.Nouvelle = true;
    TxContenuTetes t;
    t.Du = J(2025, 1, 1);
    t.Au = J(2025, 1, 31);
    t.Societe = SocieteSansDossier;
    t.ChaineOrdre = 1;
    t.ChaineEmpreinte = QString(64, u'b');
    t.Envois.Envoi.IdTransfert = 3;
    t.Envois.Envoi.PartiLe = DateHeure::Depuis(2025, 2, 3, 9, 0);
    t.Envois.Envoi.Fichiers = {{QStringLiteral("Zov_BQ_20250101-20250131.txt"), QString(64, u'c')}};
    t.Envois.Precedent.Dit = true;
    t.Clotures = {c};
    return EcrireTetes(t).toUtf8();
}

QByteArray ArchiveSansDossier()
{
    // The header agrees with its content: one line, and a total and running total of 250 equal to
    // that line's amount.
    TxEnteteArchive e;
    e.Annee = 2025;
    e.Du = J(2025, 1, 1);
    e.Au = J(2025, 12, 31);
    e.IdCloture = 19;
    e.Nb = 1;
    e.Total = M("250");
    e.Cumul = M("250");
    e.EmpreinteCloture = QString(64, u'd');
    e.Societe = SocieteSansDossier;
    TxLigneArchive l;
    l.Ordre = 1;
    l.Numero = QStringLiteral("RC-2025-000001");
    l.Date = J(2025, 1, 20);
    l.Montant = M("250");
    l.Empreinte = QString(64, u'e');
    return EcrireArchive(e, {l}).toUtf8();
}

// Ecrire is a function and not ready-made bytes, so that the writing happens inside the loop,
// where an exception is caught and traced to its format.
struct TxFormatSansDossier {
    const char* Format;
    TxGenreFichierTransfert Genre;
    std::function<QByteArray()> Ecrire;
};

TEST(FormatsFichiers, ChacunSEcritDeValeursEtSeRelitSansDossier)
{
    // Fatal on purpose of the whole test: with a dossier left open by an earlier test, a format
    // unit could read it and nothing below would show it.
    ASSERT_FALSE(Connexion().EstOuverte());
    // What reads the dossier raises here: the check below would see a format unit that did.
    EXPECT_ANY_THROW(SocieteDesFichiers());
    const QVector<TxFormatSansDossier> formats = {
        {"colonnes du FEC", TxGenreFichierTransfert::JournalFec,
         [] { return EcrireFichierFec({EcritureSansDossier()}, J(2025, 2, 3)); }},
        {"ECR", TxGenreFichierTransfert::JournalEcr,
         [] { return EcrireFichierEcr({EcritureSansDossier()}, NomDossierEcr(QStringLiteral("/srv/zov/garage.fdb"))); }},
        {"têtes des clôtures", TxGenreFichierTransfert::Tetes, TetesSansDossier},
        {"archive des règlements", TxGenreFichierTransfert::Archive, ArchiveSansDossier},
    };
    std::set<TxGenreFichierTransfert> genres;
    for (const TxFormatSansDossier& f : formats) {
        SCOPED_TRACE(f.Format);
        // Declared outside the macro, because ASSERT_NO_THROW puts its statement in a block of its
        // own and the variable would be lost after it.
        QByteArray octets;
        ASSERT_NO_THROW(octets = f.Ecrire());
        ASSERT_FALSE(octets.isEmpty());
        EXPECT_EQ(GenreFichierTransfert(octets), f.Genre);
        genres.insert(f.Genre);
    }
    // Compares kinds with rows, so each row must be of a different kind. A second format of an
    // existing kind would need this line changed.
    EXPECT_EQ(genres.size(), size_t(formats.size()));

    // Read back, values for values.
    const QString societe = QStringLiteral("# Société : Garage des Essais, SIRET 12345678900011");
    const QString tetes = QString::fromUtf8(TetesSansDossier());
    const TxFichierTetesLu t = LireTetes(tetes);
    EXPECT_TRUE(t.Valide);
    EXPECT_TRUE(t.EmpreinteJuste);
    EXPECT_EQ(t.Du, J(2025, 1, 1));
    EXPECT_EQ(t.Envois.Envoi.IdTransfert, 3);
    // Fatal, because the lines after it index the first closure.
    ASSERT_EQ(t.Clotures.size(), 1);
    EXPECT_EQ(t.Clotures[0].Empreinte, QString(64, u'a'));
    EXPECT_EQ(t.Clotures[0].Ecriture, u"7|MOIS|2025-01-01");
    EXPECT_TRUE(t.Clotures[0].Nouvelle);
    EXPECT_EQ(LignesFichier(tetes).value(2), societe);
    const QString archive = QString::fromUtf8(ArchiveSansDossier());
    const TxArchiveLue a = LireArchive(archive);
    EXPECT_TRUE(a.Valide);
    EXPECT_EQ(a.Annee, 2025);
    EXPECT_EQ(a.EmpreinteCloture, QString(64, u'd'));
    ASSERT_EQ(a.Lignes.size(), 1);
    EXPECT_EQ(a.Lignes[0].value(caNumero), u"RC-2025-000001");
    EXPECT_EQ(LignesFichier(archive).value(2), societe);
    EXPECT_EQ(NomDossierEcr(QStringLiteral("/srv/zov/garage.fdb")), u"GARAGE");
    // Writing and reading back must not have opened a connection along the way either.
    EXPECT_FALSE(Connexion().EstOuverte());
}

} // namespace
