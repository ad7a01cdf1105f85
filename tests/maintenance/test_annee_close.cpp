// A garage's year, closed: a dossier made as zov-creer-dossier makes it, 2025
// typed through the program's own services (invoices in date order, a credit
// note, a cheque put in a deposit, a card and a cash payment, a supplier
// invoice and its payment), closed, then sent to the accountant, whose copy
// of the year's archive goes with the transfer. Then copies of the closed
// dossier changed as a dishonest user with database access would: each
// change is found and named, by the dossier's own check or, for a rewrite
// that recomputed every fingerprint, by the accountant's copy of the archive
// and by the closure's fingerprint kept outside the dossier.
#include "core/Connexion.h"
#include "core/ErreursBase.h"
#include "data/documents/ChargementPiece.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/NouvellePiece.h"
#include "data/documents/TvaPiece.h"
#include "data/payments/AppuisPaiements.h"
#include "data/payments/ArchivesReglements.h"
#include "data/payments/Banques.h"
#include "data/payments/Clotures.h"
#include "data/payments/EcartsArchives.h"
#include "data/payments/Financier.h"
#include "data/payments/FinancierFournisseurs.h"
#include "data/payments/MoyensPaiement.h"
#include "data/payments/Reglements.h"
#include "data/payments/ReglementsFournisseurs.h"
#include "data/payments/Remises.h"
#include "data/reference/Clients.h"
#include "data/reference/Fournisseurs.h"
#include "screens/24-banking/data/TransfertCompta.h"
#include "screens/24-banking/data/TransfertsCompta.h"
#include "tests/maintenance/GarageDeTest.h"
#include "tests/maintenance/RacineDeTest.h"
#include "tests/maintenance/ReecritureDeTest.h"
#include "tests/screens/24-banking/data/ComptaDeTest.h"
#include "tests/support/Outils.h"

#include <QDate>
#include <QFile>

#include <functional>

using namespace zov;
using namespace zov::test;
using namespace zov::test::garage;
namespace P = zov::TxPiecesVente;

namespace {

// What the year left, as the tests name it.
struct TxAnneeTapee {
    QString Cheque;  // in March, deposited
    QString Carte;   // in May
    QString Especes; // 480,00 in cash, 15/09/2025
    QByteArray ArchiveDuComptable;
    QString EmpreinteGardee; // the closure's, as its archive gives it
};

class AnneeClose : public TxDossierGarage {
protected:
    AnneeClose() : TxDossierGarage(DateHeure::Depuis(2026, 12, 30, 9, 0)) {}

    static DateHeure Le(int m, int j) { return DateHeure::Depuis(2025, m, j); }

    static TxPieceVente Document(TxPieceVente p, DateHeure date, const char* libelle, const char* prix)
    {
        p.DatePiece = date;
        p.Lignes = {LigneLibre(libelle, prix)};
        p.Lignes[0].Ordre = 1;
        P::EnregistrerValide(p);
        return P::Charger(p.Id);
    }
    static qint64 IdDe(const QString& numero)
    {
        return Connexion().ScalaireInt64(QStringLiteral("SELECT ID_REGLEMENT FROM REGLEMENTS_CLIENTS WHERE NUMERO = ?"), {numero}, 0);
    }
    static void Sql(const QString& sql, const QVariantList& v = {})
    {
        Connexion().DansTransaction([&] { Connexion().Executer(sql, v); });
    }

    // The year 2025 of the garage, closed on 30/12/2026, then its accounts
    // sent: the accountant's copy of its archive comes back (empty when a
    // service refused).
    TxAnneeTapee TaperEtClore()
    {
        try {
            return TaperEtCloreSansRefus();
        } catch (const Exception& e) {
            ADD_FAILURE() << e.Message().toStdString();
        }
        return {};
    }
    TxAnneeTapee TaperEtCloreSansRefus()
    {
        TxAnneeTapee a;
        const int32_t dupont = Client("DUPONT", "Jean Dupont");
        const int32_t martin = Client("MARTIN", "Claire Martin");
        const int32_t fournisseur = Fournisseur();
        const int32_t banque = Banque();

        const TxPieceVente f1 = Document(P::NouvellePourClient(dupont, QStringLiteral("FACCLI")), Le(3, 10), "Vidange", "300");
        a.Cheque = Payer(dupont, f1, "CHQ", Le(3, 15), "1234567").Numero;
        TxRemises::Remettre(Le(3, 17), banque, {IdDe(a.Cheque)}, QString());
        const TxPieceVente f2 = Document(P::NouvellePourClient(martin, QStringLiteral("FACCLI")), Le(5, 2), "Pneus", "250");
        a.Carte = Payer(martin, f2, "CB", Le(5, 2)).Numero;

        // Parts bought and paid by transfer.
        TxPieceVente achat = Document(P::NouvellePourFournisseur(fournisseur, QStringLiteral("FACFOU")), Le(6, 3), "Filtres", "65");
        TxReglement rf = TxReglementsFournisseurs::Nouveau(fournisseur);
        rf.DateReglement = Le(6, 30);
        rf.Moyen = QStringLiteral("VIR");
        rf.IdBanque = banque;
        rf.Montant = achat.NetAPayer;
        QVector<TxPose> poses;
        for (const TxEcheance& e : TxEcheancierFournisseurs::DuDocument(achat.Id))
            poses << TxPose::De(e.Id, e.Reste());
        TxReglementsFournisseurs::Enregistrer(rf, poses);

        const TxPieceVente f3 = Document(P::NouvellePourClient(dupont, QStringLiteral("FACCLI")), Le(9, 12), "Embrayage", "400");
        EXPECT_EQ(f3.NetAPayer, M("480"));
        a.Especes = Payer(dupont, f3, "ESP", Le(9, 15)).Numero;
        Document(P::NouvellePourClient(martin, QStringLiteral("AVOCLI")), Le(10, 6), "Geste commercial", "50");

        EXPECT_EQ(TxClotures::Rattraper(DateHeure::Depuis(2026, 12, 30)), 1);
        EXPECT_EQ(Connexion().ScalaireInt64(
                      QStringLiteral("SELECT COUNT(*) FROM CLOTURES_REGLEMENTS WHERE NATURE = 'MOIS' AND DU < '2026-01-01'"), {}, 0),
                  10);
        // The months of 2026 over by then closed as well, each on its own.
        EXPECT_EQ(Connexion().ScalaireInt64(
                      QStringLiteral("SELECT COUNT(*) FROM CLOTURES_REGLEMENTS WHERE NATURE = 'MOIS' AND DU >= '2026-01-01'"), {}, 0),
                  11);

        // The year goes to the accountant after its closure: its journals,
        // and its archive beside them, byte for byte as stored.
        const QVector<TxFichierTransfert> fichiers = TransfererLaPeriode(Le(1, 1), Le(12, 31));
        int archives = 0;
        int tetes = 0;
        for (const TxFichierTransfert& f : fichiers) {
            if (f.Tetes) {
                ++tetes;
                EXPECT_EQ(f.NomFichier, u"Clotures-reglements-20250101-20251231.csv");
                EXPECT_EQ(f.Journal, u"");
                continue;
            }
            if (f.IdArchive > 0) {
                ++archives;
                a.ArchiveDuComptable = f.Contenu;
                EXPECT_EQ(f.NomFichier, u"Reglements-clients-2025.csv");
                EXPECT_EQ(f.Journal, u"");
                continue;
            }
            EXPECT_FALSE(VerifierFec(f.Contenu).isEmpty()) << f.NomFichier.toStdString();
        }
        EXPECT_EQ(archives, 1);
        EXPECT_EQ(tetes, 1);
        const TxArchiveReglements stockee =
            TxArchivesReglements::DeCloture(Connexion().ScalaireInt64(
                QStringLiteral("SELECT ID_CLOTURE FROM CLOTURES_REGLEMENTS WHERE NATURE = 'ANNEE' AND DU = '2025-01-01'"), {}, 0));
        EXPECT_EQ(a.ArchiveDuComptable, TxArchivesReglements::Texte(stockee.Id).toUtf8());
        a.EmpreinteGardee = LireArchive(QString::fromUtf8(a.ArchiveDuComptable)).EmpreinteCloture;
        EXPECT_EQ(a.EmpreinteGardee.size(), 64);
        // An archive that went does not go again: December 2026 goes without it.
        const DateHeure decembre = DateHeure::Depuis(2026, 12, 28);
        Payer(martin, Document(P::NouvellePourClient(martin, QStringLiteral("FACCLI")), decembre, "Révision", "90"), "CB",
                  decembre);
        const QVector<TxFichierTransfert> suivants = TransfererLaPeriode(DateHeure::Depuis(2026, 12, 1), DateHeure::Depuis(2026, 12, 30));
        EXPECT_FALSE(suivants.isEmpty());
        for (const TxFichierTransfert& f : suivants)
            EXPECT_EQ(f.IdArchive, 0) << f.NomFichier.toStdString();
        return a;
    }

    // A copy of the closed dossier, opened in place of it.
    void OuvrirCopie(const QString& nom) { FReecriture.OuvrirCopie(nom); }
    void GarderLeDossierClos() { FReecriture.GarderLeDossier(FRacine, FChemin); }
    static void SansGardes() { TxReecriture::SansGardes(); }
    static void RecalculerToutLeDossier() { TxReecriture::RecalculerToutLeDossier(); }

    TxReecriture FReecriture;
};

TEST_F(AnneeClose, ChaqueAlterationDUnDossierClosSeVoitEtSeNomme)
{
    const TxAnneeTapee a = TaperEtClore();
    ASSERT_FALSE(a.ArchiveDuComptable.isEmpty());
    // Closed and sent, the dossier holds.
    {
        EXPECT_TRUE(TxReglements::VerifierChaine().Intacte());
        EXPECT_TRUE(TxClotures::Verifier().Intacte()) << TxClotures::Verifier().Raison.toStdString();
        const TxVerificationArchives v = TxArchivesReglements::Verifier();
        EXPECT_TRUE(v.Intactes()) << v.Ecart.toStdString();
        const TxVerificationFichierArchive f = VerifierFichierArchive(a.ArchiveDuComptable, a.EmpreinteGardee);
        EXPECT_TRUE(f.Intact) << f.Lignes.join(u'\n').toStdString();
        EXPECT_EQ(f.Annee, 2025);
    }
    GarderLeDossierClos();

    const QString especes = a.Especes;
    // The invoice the cash payment paid, and another one.
    const QString paye = Rogner(Connexion().ScalaireChaine(
        QStringLiteral("SELECT FIRST 1 P.NUMERO FROM REGLEMENTS_CLIENTS R JOIN REGLEMENTS_CLIENTS_AFFECTATIONS A ON A.ID_REGLEMENT = "
                       "R.ID_REGLEMENT JOIN PIECES_VENTE_ECHEANCES E ON E.ID_ECHEANCE = A.ID_ECHEANCE JOIN PIECES_VENTE P ON P.ID_PIECE "
                       "= E.ID_PIECE WHERE R.NUMERO = ?"),
        {especes}, QString()));
    const QString autre = Rogner(Connexion().ScalaireChaine(
        QStringLiteral("SELECT FIRST 1 NUMERO FROM PIECES_VENTE WHERE TYPE_PIECE = 'FACCLI' AND NUMERO <> ? ORDER BY ID_PIECE"), {paye},
        QString()));
    ASSERT_FALSE(paye.isEmpty() || autre.isEmpty());
    struct Cas {
        const char* Quoi;
        std::function<void()> Alterer;
        QString Reglement; // the payment the chain check names; empty: intact
        QString Cloture;   // « de septembre 2025 (raison) »; empty: intact
        QString Archive;   // how the stored archive differs; empty: intact
        QString Fichier;   // how the accountant's copy differs
        bool Reecrit;      // the closure no longer has the fingerprint kept outside
    };
    const Cas cas[] = {
        {"moyen d'un règlement clos",
         [&] {
             Sql(QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET MOYEN = 'CB', MOYEN_NORME = '48' WHERE NUMERO = ?"), {especes});
         },
         especes, {}, especes + QStringLiteral(" : moyen « Espèces (10) » dans l'archive, « Carte bancaire (48) » dans le dossier"),
         especes + QStringLiteral(" : moyen « Espèces (10) » dans le fichier, « Carte bancaire (48) » dans le dossier"), false},
        {"référence d'un chèque clos",
         [&] { Sql(QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET REFERENCE = '7654321' WHERE NUMERO = ?"), {a.Cheque}); },
         a.Cheque, {}, a.Cheque + QStringLiteral(" : référence « 1234567 » dans l'archive, « 7654321 » dans le dossier"),
         a.Cheque + QStringLiteral(" : référence « 1234567 » dans le fichier"), false},
        {"montant d'un règlement clos",
         [&] { Sql(QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET MONTANT = 48 WHERE NUMERO = ?"), {especes}); }, especes,
         QStringLiteral("de septembre 2025 (ses totaux ne sont plus ceux de ses règlements)"),
         especes + QStringLiteral(" : montant « 480,00 » dans l'archive, « 48,00 » dans le dossier"),
         especes + QStringLiteral(" : montant « 480,00 » dans le fichier, « 48,00 » dans le dossier"), false},
        {"date d'un règlement clos",
         [&] { Sql(QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET DATE_REGLEMENT = '2025-10-15' WHERE NUMERO = ?"), {especes}); },
         especes, QStringLiteral("de septembre 2025 (ses totaux ne sont plus ceux de ses règlements)"),
         especes + QStringLiteral(" : date « 15/09/2025 » dans l'archive, « 15/10/2025 » dans le dossier"),
         especes + QStringLiteral(" : date « 15/09/2025 » dans le fichier"), false},
        {"règlement clos supprimé",
         [&] { Sql(QStringLiteral("DELETE FROM REGLEMENTS_CLIENTS WHERE NUMERO = ?"), {a.Carte}); }, a.Carte,
         QStringLiteral("de mai 2025 (ses totaux ne sont plus ceux de ses règlements)"),
         a.Carte + QStringLiteral(" : dans l'archive, plus dans le dossier"), a.Carte + QStringLiteral(" : dans le fichier, plus dans le dossier"),
         false},
        {"règlement glissé dans un mois clos",
         [&] {
             Sql(QStringLiteral("INSERT INTO REGLEMENTS_CLIENTS (NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT, MONTANT, MOYEN, MOYEN_NORME) "
                                "SELECT 'RC-000099', 'ENCAISSEMENT', MIN(ID_TIERS), DATE '2025-07-20', 35, 'ESP', '10' "
                                "FROM TIERS WHERE TYPE_TIERS = 'CLIENT'"));
         },
         {}, QStringLiteral("de juillet 2025 (ses totaux ne sont plus ceux de ses règlements)"),
         QStringLiteral("RC-000099 : dans le dossier, pas dans l'archive"), QStringLiteral("RC-000099 : dans le dossier, pas dans le fichier"),
         false},
        {"client d'un règlement clos",
         [&] {
             Sql(QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET ID_TIERS = (SELECT ID_TIERS FROM TIERS WHERE CODE = 'MARTIN') "
                                "WHERE NUMERO = ?"),
                 {especes});
         },
         especes, {},
         especes + QStringLiteral(" : client « DUPONT (Jean Dupont) » dans l'archive, « MARTIN (Claire Martin) » dans le dossier"),
         especes + QStringLiteral(" : client « DUPONT (Jean Dupont) » dans le fichier, « MARTIN (Claire Martin) » dans le dossier"),
         false},
        // What it paid moved to another invoice: the allocation, the payment
        // and its fingerprint untouched, only the instalment's document.
        {"ce qu'un règlement clos a payé, déplacé",
         [&] {
             Sql(QStringLiteral("ALTER TRIGGER TR_PV_ECHEANCES_PAYEES INACTIVE"));
             Sql(QStringLiteral("UPDATE PIECES_VENTE_ECHEANCES E SET E.ID_PIECE = (SELECT ID_PIECE FROM PIECES_VENTE WHERE NUMERO = ?), "
                                "E.NUMERO = 99 WHERE E.ID_ECHEANCE IN (SELECT A.ID_ECHEANCE FROM REGLEMENTS_CLIENTS_AFFECTATIONS A JOIN "
                                "REGLEMENTS_CLIENTS R ON R.ID_REGLEMENT = A.ID_REGLEMENT WHERE R.NUMERO = ?)"),
                 {autre, especes});
         },
         {}, {},
         especes + QStringLiteral(" : documents payés « %1 480,00 » dans l'archive, « %2 480,00 » dans le dossier").arg(paye, autre),
         especes + QStringLiteral(" : documents payés « %1 480,00 » dans le fichier, « %2 480,00 » dans le dossier").arg(paye, autre),
         false},
        {"montant réécrit, tout recalculé",
         [&] {
             Sql(QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET MONTANT = 48 WHERE NUMERO = ?"), {especes});
             RecalculerToutLeDossier();
         },
         {}, {}, {}, especes + QStringLiteral(" : montant « 480,00 » dans le fichier, « 48,00 » dans le dossier"), true},
        {"moyen réécrit, tout recalculé",
         [&] {
             Sql(QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET MOYEN = 'CB', MOYEN_NORME = '48' WHERE NUMERO = ?"), {especes});
             RecalculerToutLeDossier();
         },
         {}, {}, {}, especes + QStringLiteral(" : moyen « Espèces (10) » dans le fichier, « Carte bancaire (48) » dans le dossier"),
         true},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.Quoi);
        OuvrirCopie(QString::number(&k - cas));
        try {
            SansGardes();
            k.Alterer();
        } catch (const std::exception& e) {
            ADD_FAILURE() << MessageDe(e).toStdString();
            continue;
        }
        // The dossier's own check.
        const TxVerificationReglements r = TxReglements::VerifierChaine();
        EXPECT_EQ(r.Intacte(), k.Reglement.isEmpty()) << r.Motif.toStdString();
        if (!k.Reglement.isEmpty())
            EXPECT_EQ(r.NumeroRompu, k.Reglement) << r.Motif.toStdString();
        const TxVerificationClotures c = TxClotures::Verifier();
        EXPECT_EQ(c.Intacte(), k.Cloture.isEmpty()) << c.Raison.toStdString();
        if (!k.Cloture.isEmpty())
            EXPECT_EQ(TxClotures::NomPeriode(c.Nature, c.Du) + QStringLiteral(" (") + c.Raison + u')', k.Cloture);
        const TxVerificationArchives ar = TxArchivesReglements::Verifier();
        EXPECT_EQ(ar.Intactes(), k.Archive.isEmpty()) << ar.Ecart.toStdString();
        if (!k.Archive.isEmpty()) {
            EXPECT_EQ(ar.AnneeRompue, 2025);
            EXPECT_TRUE(ar.Ecart.startsWith(k.Archive)) << ar.Ecart.toStdString();
        }
        // The accountant's copy of the archive, and the closure's fingerprint
        // kept outside.
        const TxVerificationFichierArchive f = VerifierFichierArchive(a.ArchiveDuComptable, a.EmpreinteGardee);
        EXPECT_FALSE(f.Intact);
        const QString verdict = f.Lignes.join(u'\n');
        EXPECT_TRUE(verdict.contains(QStringLiteral("- ") + k.Fichier)) << verdict.toStdString();
        EXPECT_EQ(verdict.contains(u"Empreinte gardée : le fichier la redonne, mais ni la clôture de 2025 du dossier ni son archive : "
                                   u"le dossier a été réécrit depuis."),
                  k.Reecrit)
            << verdict.toStdString();
        EXPECT_EQ(verdict.contains(u"Fichier : c'est l'archive de 2025 que garde le dossier, octet pour octet."), !k.Reecrit)
            << verdict.toStdString();
    }
}

// A customer whose code, or else name, changed since is still the same
// customer: neither the dossier's check nor the accountant's archive sees a
// rewrite.
TEST_F(AnneeClose, UnClientQuiChangeDeCodeOuDeNomResteLeMeme)
{
    const TxAnneeTapee a = TaperEtClore();
    ASSERT_FALSE(a.ArchiveDuComptable.isEmpty());
    Sql(QStringLiteral("UPDATE TIERS SET CODE = 'DUPONT-J' WHERE CODE = 'DUPONT'"));
    const TxVerificationArchives v = TxArchivesReglements::Verifier();
    EXPECT_TRUE(v.Intactes()) << v.Ecart.toStdString();
    TxVerificationFichierArchive f = VerifierFichierArchive(a.ArchiveDuComptable, a.EmpreinteGardee);
    EXPECT_TRUE(f.Intact) << f.Lignes.join(u'\n').toStdString();
    Sql(QStringLiteral("UPDATE TIERS SET CODE = 'DUPONT' WHERE CODE = 'DUPONT-J'"));
    Sql(QStringLiteral("UPDATE TIERS_ADRESSES SET NOM = 'Jean Dupont-Leroy' WHERE NOM = 'Jean Dupont'"));
    f = VerifierFichierArchive(a.ArchiveDuComptable, a.EmpreinteGardee);
    EXPECT_TRUE(f.Intact) << f.Lignes.join(u'\n').toStdString();
}

// With every guard on: a closed payment's means, cheque number, amount and
// existence refuse change from plain SQL, its bank and deposit still move,
// and the refusal of its deletion gives the lawful correction, which the
// program offers and which keeps every chain whole.
TEST_F(AnneeClose, UnReglementClosGardeSonMoyenEtSeCorrigeParSonAnnulation)
{
    const TxAnneeTapee a = TaperEtClore();
    ASSERT_FALSE(a.ArchiveDuComptable.isEmpty());
    // The refusal names the month, the last closed day and the first one a payment is dated on again.
    const QDate clos = TxClotures::DernierMoisClos().VersDate();
    const QString moisClos = QStringLiteral("Le règlement %1 est daté du 15/09/2025 : septembre 2025 est clos, comme chaque mois "
                                            "jusqu'au %2, et ses règlements ne s'ajoutent, ne se modifient ni ne se suppriment "
                                            "plus. Datez-le du %3 ou après ; un règlement d'un mois clos s'annule par un "
                                            "contre-règlement daté d'un mois ouvert, puis se ressaisit.")
                                 .arg(a.Especes, clos.toString(QStringLiteral("dd/MM/yyyy")),
                                      clos.addDays(1).toString(QStringLiteral("dd/MM/yyyy")));
    const auto refus = [](const QString& sql, const QVariantList& v) -> QString {
        try {
            Sql(sql, v);
        } catch (const std::exception& e) {
            return TxConnexion::TraduireErreurOuMessage(e);
        }
        return QString();
    };
    for (const char* sql : {"UPDATE REGLEMENTS_CLIENTS SET MOYEN = 'CB', MOYEN_NORME = '48', ID_BANQUE = NULL WHERE NUMERO = ?",
                            "UPDATE REGLEMENTS_CLIENTS SET MOYEN_NORME = '48' WHERE NUMERO = ?",
                            "UPDATE REGLEMENTS_CLIENTS SET REFERENCE = 'X' WHERE NUMERO = ?",
                            "UPDATE REGLEMENTS_CLIENTS SET MONTANT = 48 WHERE NUMERO = ?",
                            "DELETE FROM REGLEMENTS_CLIENTS WHERE NUMERO = ?"})
        EXPECT_EQ(refus(QString::fromLatin1(sql), {a.Especes}), moisClos) << sql;
    EXPECT_EQ(Connexion().ScalaireChaine(QStringLiteral("SELECT MOYEN FROM REGLEMENTS_CLIENTS WHERE NUMERO = ?"), {a.Especes}, {}),
              u"ESP");
    // Its bank still moves.
    EXPECT_EQ(refus(QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET ID_BANQUE = NULL WHERE NUMERO = ?"), {a.Cheque}), u"");

    // The deletion refused gives the remedy, which works.
    const qint64 id = IdDe(a.Especes);
    EXPECT_EQ(Refus([&] { TxReglements::Supprimer(id, QString()); }),
              QStringLiteral("Le règlement %1 est clos avec son année : il ne se supprime plus ; il s'annule (Financier ▸ "
                             "Règlements clients ▸ Annuler) puis se ressaisit.")
                  .arg(a.Especes));
    TxReglements::Annuler(id, QStringLiteral("Payé par carte, pas en espèces"), DateHeure::Depuis(2026, 12, 30));
    TxReglement carte = TxReglements::Nouveau(TxReglements::Lire(id).IdTiers);
    carte.DateReglement = DateHeure::Depuis(2026, 12, 30);
    carte.Moyen = QStringLiteral("CB");
    carte.Montant = M("480");
    TxReglements::Enregistrer(carte, {});
    TxReglements::Valider({carte.Id}, QStringLiteral("VALIDATION"));
    EXPECT_TRUE(TxReglements::VerifierChaine().Intacte());
    EXPECT_TRUE(TxClotures::Verifier().Intacte());
    EXPECT_TRUE(TxArchivesReglements::Verifier().Intactes());
    EXPECT_TRUE(VerifierFichierArchive(a.ArchiveDuComptable, a.EmpreinteGardee).Intact);

    // A validated payment of an open month keeps its means too.
    EXPECT_EQ(refus(QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET MOYEN = 'ESP', MOYEN_NORME = '10' WHERE NUMERO = ?"), {carte.Numero}),
              QStringLiteral("Le règlement %1 est validé : son moyen de paiement et sa référence ne changent plus. Il s'annule par "
                             "un contre-règlement, puis se ressaisit.")
                  .arg(carte.Numero));
    EXPECT_EQ(Connexion().ScalaireInt64(QStringLiteral("SELECT RENDU_EMPREINTE FROM REGLEMENTS_CLIENTS WHERE ID_REGLEMENT = ?"),
                                        {QVariant::fromValue<qlonglong>(carte.Id)}, 0),
              2);
}

} // namespace
