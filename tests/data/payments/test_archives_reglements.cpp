// The yearly archive of the customer payments: the file's exact form (header,
// line ends, cleaning, amounts, allocations), its digest, the check that
// finds a changed text, and the refusals.
#include "core/Connexion.h"
#include "core/Versions.h"
#include "data/payments/ArchivesReglements.h"
#include "data/payments/Clotures.h"
#include "tests/data/payments/ReglementsDeTest.h"

#include <QCryptographicHash>

using namespace zov;
using namespace zov::test;

namespace {

// Payments are written first, then closed through TxClotures, and the archives that result are
// read back by year.
class ArchivesReglements : public TestBaseEmbarquee {
protected:
    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        FClient = Tiers(QStringLiteral("C1"));
    }
    // The nature is part of the condition because a January closure starts on the same day as the
    // year's. No match gives -1.
    qint64 Annee(int annee)
    {
        return Entier64Lu(QStringLiteral("SELECT ID_CLOTURE FROM CLOTURES_REGLEMENTS WHERE NATURE = 'ANNEE' AND DU = ?"),
                      {QDate(annee, 1, 1)});
    }
    QString Archive(int annee) { return TxArchivesReglements::Texte(TxArchivesReglements::DeCloture(Annee(annee)).Id); }
    // An invoice with one instalment; the instalment.
    qint64 Echeance(const QString& numero, const char* montant)
    {
        TxEnTete e;
        e.Numero = numero;
        e.Net = montant;
        e.IdTiers = FClient;
        const qint64 piece = Piece(e);
        Ecrire(QStringLiteral("INSERT INTO PIECES_VENTE_ECHEANCES (ID_PIECE, NUMERO, ID_TIERS, MONTANT) VALUES (?, 1, ?, ?)"),
               {Id64(piece), FClient, QVariant::fromValue(M(montant))});
        // Finds the row just inserted by taking the highest id, which holds as long as nothing
        // else inserts instalments in between.
        return Entier64Lu(QStringLiteral("SELECT MAX(ID_ECHEANCE) FROM PIECES_VENTE_ECHEANCES"));
    }

    int32_t FClient = 0;
};

// Two payments, one plain and one cancelling, are given awkward values, then the file is compared
// line by line with what those values must become.
TEST_F(ArchivesReglements, LeFichierSuitSonFormatOctetPourOctet)
{
    // The semicolon forces quotes and the outer spaces must go, while the space inside the SIRET
    // stays.
    Ecrire(QStringLiteral("INSERT INTO SOCIETES (CODE, RAISON_SOCIALE, SIRET) VALUES ('G', ' Garage; Martin ', '123 456')"));
    Ecrire(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, FACTURATION_PRINCIPALE) VALUES (?, 'Dupont; Fils', TRUE)"),
           {FClient});
    const qint64 e1 = Echeance(QStringLiteral("FA2024-0012"), "150");
    const qint64 e2 = Echeance(QStringLiteral("FA2024-0013"), "49.90");
    TxReglementEcrit r;
    r.Montant = "1234.5";
    r.Date = J(2023, 4, 10);
    r.Geste = QStringLiteral("VALIDATION");
    r.IdTiers = FClient;
    r.Reference = QStringLiteral("Chq \"12\"");
    // Line ends become one space and the edges are trimmed, giving "ligne 1 ligne 2" in the file.
    r.Motif = QStringLiteral("  ligne 1\r\nligne 2\n ");
    const qint64 p1 = ReglementEcrit(r);
    for (const auto& [e, m] : {std::pair{e1, "150"}, std::pair{e2, "49.90"}})
        Ecrire(QStringLiteral("INSERT INTO REGLEMENTS_CLIENTS_AFFECTATIONS (ID_REGLEMENT, ID_ECHEANCE, MONTANT) VALUES (?, ?, ?)"),
               {Id64(p1), Id64(e), QVariant::fromValue(M(m))});
    // The cancellation has no gesture, so it is still provisional when the year is closed. The
    // file must then show CLOTURE as its gesture.
    TxReglementEcrit a;
    a.Montant = "-0.5";
    a.Date = J(2023, 6, 1);
    a.Nature = QStringLiteral("ANNULATION");
    a.IdTiers = FClient;
    a.IdAnnule = p1;
    const qint64 p2 = ReglementEcrit(a); // left open: the closure validates it

    // Its December ends with 2023: the year closes from 1 January 2024.
    ASSERT_EQ(TxClotures::Rattraper(J(2024, 1, 10)), 1);
    const qint64 cloture = Annee(2023);
    const TxArchiveReglements ar = TxArchivesReglements::DeCloture(cloture);
    ASSERT_TRUE(ar.Existant);
    EXPECT_EQ(ar.Annee, 2023);
    EXPECT_EQ(ar.Nb, 2);
    // 1234.50 - 0.50 = 1234.00: the cancellation counts with its sign.
    EXPECT_EQ(ar.Total, M("1234"));
    EXPECT_EQ(ar.NomFichier, u"Reglements-clients-2023.csv");
    const QString texte = TxArchivesReglements::Texte(ar.Id);
    const QByteArray octets = texte.toUtf8();
    // The file must not start with a UTF-8 byte order mark.
    EXPECT_FALSE(octets.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(octets.endsWith("\r\n"));
    // Equal counts of line feeds, carriage returns and pairs mean that neither character occurs
    // alone anywhere in the file, not even inside a field.
    EXPECT_EQ(octets.count("\n"), octets.count("\r\n"));
    EXPECT_EQ(octets.count("\r"), octets.count("\r\n"));
    // The digest is taken over the UTF-8 bytes of the whole text, line ends included, and written
    // as lower-case hexadecimal.
    EXPECT_EQ(ar.Empreinte, QString::fromLatin1(QCryptographicHash::hash(octets, QCryptographicHash::Sha256).toHex()));
    EXPECT_EQ(ar.Empreinte, TxArchivesReglements::Empreinte(texte));

    // The text ends with a line end, so the split leaves an empty last element, which is dropped.
    // What remains is 8 header lines, column titles included, and 2 payments.
    QStringList lignes = texte.split(QStringLiteral("\r\n"));
    lignes.removeLast();
    ASSERT_EQ(lignes.size(), 10);
    const auto lu = [](const QString& sql, qint64 id) { return TexteLu(sql, {Id64(id)}); };
    EXPECT_EQ(lignes[0], QStringLiteral("# Zov Rorade %1 - archive des règlements clients de l'année 2023").arg(QLatin1String(VersionProgramme)));
    EXPECT_EQ(lignes[1], u"# Code général des impôts, article 286, I, 3° bis : inaltérabilité, sécurisation, conservation et "
                         u"archivage des règlements.");
    EXPECT_EQ(lignes[2], u"# Société : \"Garage; Martin\", SIRET 123 456");
    EXPECT_EQ(lignes[3], u"# Période : du 01/01/2023 au 31/12/2023");
    EXPECT_EQ(lignes[4], QStringLiteral("# Clôture %1 : 2 règlements, total 1234,00, total depuis le premier règlement 1234,00")
                             .arg(cloture));
    EXPECT_EQ(lignes[5], QStringLiteral("# Empreinte de la clôture : ") + lu(QStringLiteral("SELECT EMPREINTE FROM CLOTURES_REGLEMENTS WHERE ID_CLOTURE = ?"), cloture));
    EXPECT_EQ(lignes[7], u"Ordre;Numéro;Nature;Date;Code client;Client;Montant;Mode;Moyen;Référence;Banque;Annule;Motif;"
                         u"Saisi le;Validé le;Geste;Documents payés;Empreinte;Empreinte précédente;Écriture de l'empreinte");
    // A column name cannot be bound as a parameter, so it is placed in the SQL text; only the id
    // is bound.
    const auto reglement = [&](qint64 id, const char* colonne) {
        return lu(QStringLiteral("SELECT %1 FROM REGLEMENTS_CLIENTS WHERE ID_REGLEMENT = ?").arg(QLatin1String(colonne)), id);
    };
    // Asks the database for the exact text behind a payment's fingerprint, using the rendering
    // version stored with that payment.
    const auto ecriture = [&](qint64 id) {
        return lu(QStringLiteral("SELECT FN_REGLEMENT_RENDU_SELON(RENDU_EMPREINTE, ID_REGLEMENT, NUMERO, NATURE, ID_TIERS, "
                                 "DATE_REGLEMENT, MONTANT, ID_ANNULE, VALIDE_LE, GESTE_VALIDATION, SUPPRIME_LE, MOYEN, MOYEN_NORME, "
                                 "REFERENCE) FROM REGLEMENTS_CLIENTS WHERE ID_REGLEMENT = ?"),
                  id);
    };
    // "Saisi le" and "Validé le" as the file writes them.
    const auto saisi = [&](qint64 id) {
        // Both times are read back because CREE_LE is not set by the test, and the closure chooses
        // the validation time of the second payment.
        auto q = Connexion().Requete(QStringLiteral("SELECT CREE_LE, VALIDE_LE FROM REGLEMENTS_CLIENTS WHERE ID_REGLEMENT = ?"));
        q->LierPositions({Id64(id)});
        EXPECT_TRUE(q->Ouvrir());
        return QStringList{q->Champ(0).Date().VersDateHeure().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
                           q->Champ(1).Date().VersDateHeure().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))};
    };
    // The 20 fields follow the order of the column titles. As the first payment of the chain, it
    // has 64 zeros for a previous fingerprint. Its reference contains quotes, which also appear in
    // the rendering, so both fields are quoted with their inner quotes doubled.
    EXPECT_EQ(lignes[8], QStringList({reglement(p1, "ORDRE_CHAINE"), reglement(p1, "NUMERO"), QStringLiteral("ENCAISSEMENT"),
                                      QStringLiteral("10/04/2023"), QStringLiteral("C1"), QStringLiteral("\"Dupont; Fils\""),
                                      QStringLiteral("1234,50"), QString(), QString(), QStringLiteral("\"Chq \"\"12\"\"\""), QString(),
                                      QString(), QStringLiteral("ligne 1 ligne 2"), saisi(p1)[0], QStringLiteral("10/04/2023 12:00:00"),
                                      QStringLiteral("VALIDATION"), QStringLiteral("FA2024-0012 150,00 / FA2024-0013 49,90"),
                                      reglement(p1, "EMPREINTE"), QString(64, u'0'), u'"' + QString(ecriture(p1)).replace(u'"', QStringLiteral("\"\"")) + u'"'})
                             .join(u';'));
    // The rendering gives back the fingerprint from the file alone.
    EXPECT_EQ(TxArchivesReglements::Empreinte(QString(64, u'0') + u'|' + ecriture(p1)), reglement(p1, "EMPREINTE"));
    // The quoted customer name holds one more ";".
    const QStringList l2 = lignes[9].split(u';');
    // 20 fields, plus one because the plain split cuts "Dupont; Fils" in two. Each index after the
    // customer name is therefore one higher than in the titles: the amount is at 7 instead of 6.
    ASSERT_EQ(l2.size(), 21);
    // The previous fingerprint of the second payment is the fingerprint of the first, which links
    // the two.
    EXPECT_EQ(l2[19], reglement(p1, "EMPREINTE"));
    EXPECT_EQ(l2[20], ecriture(p2));
    EXPECT_EQ(l2[2], u"ANNULATION");
    EXPECT_EQ(l2[7], u"-0,50");
    // The file names the cancelled payment by its number, not by its database id.
    EXPECT_EQ(l2[12], reglement(p1, "NUMERO"));
    EXPECT_EQ(l2[15], saisi(p2)[1]);
    EXPECT_EQ(l2[16], u"CLOTURE");
    EXPECT_EQ(l2[17], u"");
}

// Checks the cleaning of texts and the form of amounts on their own, without a closure.
TEST_F(ArchivesReglements, LesFormesDesValeurs)
{
    struct Cas {
        QString Entree;
        QString Sortie;
    };
    // A carriage return with its line feed counts as one line end and gives one space. Quotes are
    // added only for a semicolon or a quote, and a text made only of line ends becomes empty.
    const Cas cas[] = {
        {QStringLiteral("  simple\t"), QStringLiteral("simple")},
        {QStringLiteral("a;b"), QStringLiteral("\"a;b\"")},
        {QStringLiteral("dit \"oui\""), QStringLiteral("\"dit \"\"oui\"\"\"")},
        {QStringLiteral("un\r\ndeux\rtrois\nquatre"), QStringLiteral("un deux trois quatre")},
        {QStringLiteral("\r\n"), QString()},
    };
    for (const Cas& k : cas)
        EXPECT_EQ(TxArchivesReglements::Nettoyer(k.Entree), k.Sortie) << k.Entree.toStdString();
    EXPECT_EQ(TxArchivesReglements::Montant(M("1234.5")), u"1234,50");
    // The sign must survive although the whole part is 0.
    EXPECT_EQ(TxArchivesReglements::Montant(M("-0.5")), u"-0,50");
    EXPECT_EQ(TxArchivesReglements::Montant(M("-20")), u"-20,00");
    EXPECT_EQ(TxArchivesReglements::Montant(M("0")), u"0,00");
    // Half a cent rounds up.
    EXPECT_EQ(TxArchivesReglements::Montant(M("0.005")), u"0,01");
}

TEST_F(ArchivesReglements, UnCaractereChangeRompLArchiveDeSonAnnee)
{
    TxReglementEcrit r;
    r.IdTiers = FClient;
    r.Date = J(2022, 5, 5);
    ReglementEcrit(r);
    r.Date = J(2024, 5, 5);
    ReglementEcrit(r);
    // Three years are closed, 2022 to 2024, although only two have payments: the empty year
    // between them is closed as well.
    ASSERT_EQ(TxClotures::Rattraper(J(2025, 2, 1)), 3);
    // 2023 has no payment: the header alone, and still its digest.
    EXPECT_EQ(Archive(2023).count(QStringLiteral("\r\n")), 8);
    TxVerificationArchives v = TxArchivesReglements::Verifier();
    EXPECT_TRUE(v.Intactes());
    EXPECT_EQ(v.Nb, 3);

    // This trigger keeps archive rows from being changed. It is switched off so that the test can
    // alter them and show that the digest alone reveals the change.
    Ecrire(QStringLiteral("ALTER TRIGGER TR_ARCHIVES_REGLEMENTS_FIGEES INACTIVE"));
    // Digests differing in letter case still match.
    Ecrire(QStringLiteral("UPDATE ARCHIVES_REGLEMENTS SET EMPREINTE = UPPER(EMPREINTE)"));
    EXPECT_TRUE(TxArchivesReglements::Verifier().Intactes());
    for (int annee : {2023, 2024}) {
        QString t = Archive(annee);
        // Overwrites the first "é" of "Période" in the header. The length stays the same and no
        // payment line is touched, yet the digest must differ.
        t[t.indexOf(u"Période") + 1] = u'E';
        Ecrire(QStringLiteral("UPDATE ARCHIVES_REGLEMENTS SET FICHIER = ? WHERE ANNEE = ?"), {t, annee});
    }
    v = TxArchivesReglements::Verifier();
    // 2023 and 2024 were both changed; the earlier year is the one reported. The count stays at 3,
    // so the check does not stop counting at the first broken archive.
    EXPECT_EQ(v.AnneeRompue, 2023);
    EXPECT_EQ(v.Nb, 3);
    EXPECT_FALSE(v.Intactes());
}

// Closes the year directly instead of through Rattraper; as the count of 0 below shows, this
// leaves no archive behind, so any row found would come from the refused calls.
TEST_F(ArchivesReglements, SeuleUneClotureDAnneeExistanteAUneArchive)
{
    TxReglementEcrit r;
    r.IdTiers = FClient;
    r.Date = J(2023, 5, 5);
    ReglementEcrit(r);
    TxClotures::CloturerAnnee(2023, J(2025, 1, 10));
    // The lowest id belongs to a month, since the months are closed before their year.
    const qint64 mois = Entier64Lu(QStringLiteral("SELECT MIN(ID_CLOTURE) FROM CLOTURES_REGLEMENTS"));
    EXPECT_EQ(Refus([] { TxArchivesReglements::Ecrire(999999); }), u"Cette clôture n'existe plus.");
    EXPECT_EQ(Refus([&] { TxArchivesReglements::Ecrire(mois); }), u"Seule une clôture d'année a une archive.");
    EXPECT_EQ(Entier64Lu(QStringLiteral("SELECT COUNT(*) FROM ARCHIVES_REGLEMENTS")), 0);
    // Reading is more lenient than writing: a month's closure gives a record marked as not
    // existing, and an unknown archive id gives an empty text, without a refusal.
    EXPECT_FALSE(TxArchivesReglements::DeCloture(mois).Existant);
    EXPECT_EQ(TxArchivesReglements::Texte(424242), u"");
}

} // namespace
