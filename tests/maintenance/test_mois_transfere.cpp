// A garage's January sent to the accountant, then closed with its year and
// its closures' heads sent with the next transfer: a dossier made as
// zov-creer-dossier makes it, typed through the program's own services.
// The files the accountant keeps (the journals, the closures file) are
// checked against the dossier, from the program and from the command line;
// on copies of the dossier rewritten consistently with every guard off, the
// check names the payment with both values. With every guard on, a
// validated payment of a month still open refuses each of its columns to a
// single SQL UPDATE. The guards themselves are checked.
#include "core/Connexion.h"
#include "data/documents/ChargementPiece.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/payments/ArchivesReglements.h"
#include "data/payments/Clotures.h"
#include "data/payments/Reglements.h"
#include "data/payments/TetesClotures.h"
#include "maintenance/GardesReglements.h"
#include "screens/24-banking/data/TransfertsCompta.h"
#include "screens/24-banking/data/VerificationJournaux.h"
#include "tests/maintenance/GarageDeTest.h"
#include "tests/maintenance/ReecritureDeTest.h"
#include "tests/screens/24-banking/data/ComptaDeTest.h"
#include "platform/rtl/PagesCode.h"
#include "tests/support/Outils.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <functional>

using namespace zov;
using namespace zov::test;
using namespace zov::test::garage;
namespace P = zov::TxPiecesVente;

namespace {

// What January left with the accountant.
struct TxMoisEnvoye {
    QString Especes; // 480,00 in cash, 15/01/2025, Jean Dupont
    QString Carte;   // 300,00 by card, 20/01/2025, Claire Martin
    TxFichierTransfert Banque; // the January journal that carries both
    TxFichierTransfert Tetes;  // the closures file of the next transfer
    QVector<TxFichierTransfert> Envoyes; // every file of both sendings, as the accountant keeps them
};

class MoisTransfere : public TxDossierControle {
protected:
    MoisTransfere() : TxDossierControle(DateHeure::Depuis(2026, 2, 10, 9, 0)) {}

    static const TxFichierTransfert* Journal(const QVector<TxFichierTransfert>& f, const QString& numero)
    {
        for (const TxFichierTransfert& x : f)
            if (x.IdArchive == 0 && !x.Tetes && DepuisPageCode(x.Contenu, pcIso885915).contains(u'\t' + numero + u'\t'))
                return &x;
        return nullptr;
    }

    // January 2025 typed and sent; the year closed on 10/02/2026, then
    // January 2026 sent with the closures' heads.
    TxMoisEnvoye TaperEtEnvoyer()
    {
        TxMoisEnvoye m;
        try {
            const int32_t dupont = Client("DUPONT", "Jean Dupont");
            const int32_t martin = Client("MARTIN", "Claire Martin");
            Banque();
            m.Especes = Payer(dupont, FactureLibre(dupont, DateHeure::Depuis(2025, 1, 14), "Embrayage", "400"), "ESP",
                              DateHeure::Depuis(2025, 1, 15))
                            .Numero;
            m.Carte = Payer(martin, FactureLibre(martin, DateHeure::Depuis(2025, 1, 20), "Pneus", "250"), "CB", DateHeure::Depuis(2025, 1, 20))
                          .Numero;
            // Sent on its last day: January is not over, nothing closes.
            DefinirHorlogeTransfert([] { return DateHeure::Depuis(2025, 1, 31); });
            const QVector<TxFichierTransfert> janvier = TransfererLaPeriode(DateHeure::Depuis(2025, 1, 1), DateHeure::Depuis(2025, 1, 31));
            m.Envoyes = janvier;
            DefinirHorlogeTransfert([] { return DateHeure::Depuis(2026, 2, 10); });
            for (const TxFichierTransfert& f : janvier)
                EXPECT_EQ(f.IdCloture, 0) << "pas encore de clôture : " << f.NomFichier.toStdString();
            if (const TxFichierTransfert* j = Journal(janvier, m.Especes))
                m.Banque = *j;
            EXPECT_NE(Journal(janvier, m.Carte), nullptr);

            Payer(martin, FactureLibre(martin, DateHeure::Depuis(2026, 1, 12), "Révision", "90"), "CB", DateHeure::Depuis(2026, 1, 12));
            // The opening of 10/02/2026 closes 2025 with its months, then January 2026.
            EXPECT_EQ(TxClotures::Rattraper(DateHeure::Depuis(2026, 2, 10)), 1);
            EXPECT_EQ(TxClotures::DernierMoisClos(), DateHeure::Depuis(2026, 1, 31));
            for (const TxFichierTransfert& f : TransfererLaPeriode(DateHeure::Depuis(2026, 1, 1), DateHeure::Depuis(2026, 1, 31))) {
                m.Envoyes << f;
                if (f.IdCloture > 0)
                    m.Tetes = f;
            }
        } catch (const Exception& e) {
            ADD_FAILURE() << e.Message().toStdString();
        }
        return m;
    }

    static TxVerificationFichier Verifier(const TxFichierTransfert& f) { return VerifierFichierTransfert(f.Contenu, f.NomFichier); }
    static QString Verdict(const TxVerificationFichier& v) { return v.Lignes.join(u'\n'); }

    TxReecriture FReecriture;
};

// Sent, closed and sent again, every file the accountant keeps holds; the
// closures file leaves with every transfer, each closure new the first time.
TEST_F(MoisTransfere, LesFichiersDuComptableSeVerifientContreLeDossier)
{
    const TxMoisEnvoye m = TaperEtEnvoyer();
    ASSERT_FALSE(m.Banque.Contenu.isEmpty());
    ASSERT_FALSE(m.Tetes.Contenu.isEmpty());

    const TxVerificationFichier journal = Verifier(m.Banque);
    EXPECT_EQ(journal.Genre, TxGenreFichierTransfert::JournalFec);
    EXPECT_TRUE(journal.Intact) << Verdict(journal).toStdString();
    EXPECT_TRUE(Verdict(journal).contains(u"chacune telle que le dossier la donne aujourd'hui.")) << Verdict(journal).toStdString();

    // The closures file: its documented form, its own digest at the end.
    EXPECT_EQ(m.Tetes.NomFichier, u"Clotures-reglements-20260101-20260131.csv");
    const QString texte = QString::fromUtf8(m.Tetes.Contenu);
    QStringList lignes = texte.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lignes.takeLast(), QString());
    ASSERT_GE(lignes.size(), 12 + 14);
    EXPECT_TRUE(lignes[0].startsWith(u"# Zov Rorade ")) << lignes[0].toStdString();
    EXPECT_TRUE(lignes[0].endsWith(u" - têtes des clôtures des règlements clients, transfert du 01/01/2026 au 31/01/2026"));
    EXPECT_EQ(lignes[3], u"# Clôtures : 14, dont 14 nouvelles depuis le transfert précédent");
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^# Chaîne des règlements au départ de ce fichier : rang 3, empreinte [0-9a-f]{64}$"))
                    .match(lignes[4])
                    .hasMatch())
        << lignes[4].toStdString();
    // Its sending: the transfer, then each other file with its digest, the
    // archive of 2025 that leaves with it included.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^# Envoi : transfert n° \\d+, parti le \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$"))
                    .match(lignes[5])
                    .hasMatch())
        << lignes[5].toStdString();
    EXPECT_TRUE(lignes.contains(QStringLiteral("# Fichier de cet envoi : Reglements-clients-2025.csv, SHA-256 ")
                                + TxArchivesReglements::Empreinte(TxArchivesReglements::Texte(
                                      TxArchivesReglements::DeCloture(13).Id))));
    const qsizetype colonnes = lignes.indexOf(u"Clôture;Nature;Période;Du;Au;Règlements;Total;Cumul;Close le;Rang de la chaîne;Empreinte de la chaîne;"
                                              u"Empreinte de la clôture;Nouvelle;Empreinte précédente;Écriture de l'empreinte");
    ASSERT_GT(colonnes, 5);
    EXPECT_TRUE(lignes[colonnes + 1].startsWith(u"1;MOIS;janvier 2025;01/01/2025;31/01/2025;2;780,00;780,00;")) << lignes[colonnes + 1].toStdString();
    EXPECT_TRUE(lignes[colonnes + 1].contains(u";oui;0000000000000000000000000000000000000000000000000000000000000000;V2|1|MOIS|2025-01-01|"))
        << lignes[colonnes + 1].toStdString();
    EXPECT_TRUE(lignes[colonnes + 13].startsWith(u"13;ANNEE;année 2025;01/01/2025;31/12/2025;2;780,00;780,00;"))
        << lignes[colonnes + 13].toStdString();
    EXPECT_TRUE(lignes[colonnes + 14].startsWith(u"14;MOIS;janvier 2026;01/01/2026;31/01/2026;1;108,00;888,00;"))
        << lignes[colonnes + 14].toStdString();
    const qsizetype fin = texte.lastIndexOf(QStringLiteral("# Empreinte de ce fichier : "));
    EXPECT_EQ(lignes.last(), QStringLiteral("# Empreinte de ce fichier : ")
                                 + QString::fromLatin1(QCryptographicHash::hash(texte.left(fin).toUtf8(), QCryptographicHash::Sha256).toHex()));
    const TxVerificationFichier tetes = Verifier(m.Tetes);
    EXPECT_EQ(tetes.Genre, TxGenreFichierTransfert::Tetes);
    EXPECT_TRUE(tetes.Intact) << Verdict(tetes).toStdString();
    EXPECT_TRUE(Verdict(tetes).contains(u"Clôtures : 14 dans le fichier, chacune telle que le dossier la garde.")) << Verdict(tetes).toStdString();
    EXPECT_TRUE(Verdict(tetes).contains(u"Envoi : le transfert du 01/01/2026 au 31/01/2026 parti le ")) << Verdict(tetes).toStdString();

    // The closures screen's line: January 2026's head, the transfer it left with.
    const TxTeteSortie s = TxTetesClotures::DerniereTeteSortie();
    EXPECT_EQ(s.Nature, u"MOIS");
    EXPECT_EQ(s.Du, DateHeure::Depuis(2026, 1, 1));
    EXPECT_EQ(s.TransfertDu, DateHeure::Depuis(2026, 1, 1));
    EXPECT_EQ(s.NbEnAttente, 0);

    // It leaves again with the next transfer, nothing new in it.
    const int32_t martin = Connexion().ScalaireEntier(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'MARTIN'"), {}, 0);
    Payer(martin, FactureLibre(martin, DateHeure::Depuis(2026, 2, 2), "Vidange", "80"), "CB", DateHeure::Depuis(2026, 2, 2));
    QByteArray encore;
    for (const TxFichierTransfert& f : TransfererLaPeriode(DateHeure::Depuis(2026, 2, 1), DateHeure::Depuis(2026, 2, 9)))
        if (f.IdCloture > 0)
            encore = f.Contenu;
    ASSERT_FALSE(encore.isEmpty());
    EXPECT_TRUE(QString::fromUtf8(encore).contains(u"\r\n# Clôtures : 14, dont 0 nouvelle depuis le transfert précédent\r\n"));
    EXPECT_TRUE(QString::fromUtf8(encore).contains(u";non;"));
    EXPECT_FALSE(QString::fromUtf8(encore).contains(u";oui;"));
    EXPECT_TRUE(Verifier({QString(), QString(), QStringLiteral("x.csv"), encore}).Intact);
    EXPECT_EQ(TxTetesClotures::DerniereTeteSortie().TransfertDu, DateHeure::Depuis(2026, 1, 1));

    // A changed byte of the closures file, a file of another kind.
    QByteArray change = m.Tetes.Contenu;
    change.replace("780,00", "781,00");
    const TxVerificationFichier c = Verifier({QString(), QString(), QStringLiteral("x.csv"), change});
    EXPECT_FALSE(c.Intact);
    EXPECT_TRUE(Verdict(c).contains(u"qui ne redonne plus son empreinte : il a été modifié depuis son départ.")) << Verdict(c).toStdString();
    const TxVerificationFichier autre = Verifier({QString(), QString(), QStringLiteral("x.txt"), QByteArray("bonjour\r\n")});
    EXPECT_EQ(autre.Genre, TxGenreFichierTransfert::Inconnu);
    EXPECT_FALSE(autre.Intact);
    EXPECT_TRUE(Verdict(autre).startsWith(u"Ce fichier n'est pas l'un de ceux que ce logiciel envoie au comptable")) << Verdict(autre).toStdString();
}

// A closed and transferred month rewritten on copies of the dossier with
// every guard off, then every fingerprint, closure and head recomputed: the
// dossier's own checks find nothing, the accountant's files find it, and
// the journal names the payment with both values.
TEST_F(MoisTransfere, UneReecritureCoherenteSeVoitDansLesFichiersDuComptable)
{
    const TxMoisEnvoye m = TaperEtEnvoyer();
    ASSERT_FALSE(m.Banque.Contenu.isEmpty());
    ASSERT_FALSE(m.Tetes.Contenu.isEmpty());
    // The accountant's copies, as saved in his folder.
    const auto ecrire = [&](const TxFichierTransfert& f) {
        const QString chemin = FRacine.Racine() + f.NomFichier;
        QFile x(chemin);
        EXPECT_TRUE(x.open(QIODevice::WriteOnly) && x.write(f.Contenu) == f.Contenu.size());
        return chemin;
    };
    const QString fichierBanque = ecrire(m.Banque);
    const QString fichierTetes = ecrire(m.Tetes);
    // Every file of both sendings in the accountant's folder.
    const QString comptable = FRacine.Racine() + QStringLiteral("comptable");
    QDir().mkpath(comptable);
    for (const TxFichierTransfert& f : m.Envoyes) {
        QFile x(comptable + u'/' + f.NomFichier);
        EXPECT_TRUE(x.open(QIODevice::WriteOnly) && x.write(f.Contenu) == f.Contenu.size()) << f.NomFichier.toStdString();
    }
    FReecriture.GarderLeDossier(FRacine, FChemin);
    const auto commande = [&](const QStringList& fichiers, const QString& dossier, int& code) {
        Connexion().Fermer();
        QProcess p;
        p.start(qEnvironmentVariable("ZOV_PROGRAMME"),
                QStringList{QStringLiteral("verifier-transfert")} + fichiers + QStringList{QStringLiteral("--dossier=") + dossier});
        EXPECT_TRUE(p.waitForFinished(120000));
        code = p.exitCode();
        Connexion().Ouvrir(TxConnexion::ParamsDossier(FChemin));
        return QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
    };
    // The command line on the dossier as it was: every file holds, and the
    // folder is whole.
    {
        int code = -1;
        const QString sortie = commande({comptable}, FChemin, code);
        EXPECT_EQ(code, 0) << sortie.toStdString();
        EXPECT_EQ(sortie.count(u"Verdict : tel que le dossier le garde."), m.Envoyes.size()) << sortie.toStdString();
        EXPECT_TRUE(sortie.contains(u"Verdict de l'ensemble : chaque fichier qu'un autre nomme est là, et chaque journal s'accorde aux "
                                    u"archives.")) << sortie.toStdString();
    }
    // Each file a closures file names gone from the folder: not verified,
    // and said so, whatever each remaining file says. The first sending's
    // closures file gone, the set starts with the second one: the sending
    // before it only bounds what it covers.
    for (const TxFichierTransfert& f : m.Envoyes) {
        if (f.Tetes && f.IdCloture > 0)
            continue; // the last closures file: its journals name nothing it follows
        SCOPED_TRACE(f.NomFichier.toStdString());
        QFile::rename(comptable + u'/' + f.NomFichier, FRacine.Racine() + QStringLiteral("de-cote"));
        int code = -1;
        const QString sortie = commande({comptable}, FChemin, code);
        if (f.Tetes) {
            EXPECT_EQ(code, 0) << sortie.toStdString();
            EXPECT_TRUE(sortie.contains(u"\nNote : Clotures-reglements-20260101-20260131.csv nomme comme l'envoi qui le précède "
                                        u"l'envoi du 01/01/2025 au 31/01/2025, parti le "))
                << sortie.toStdString();
        } else {
            EXPECT_EQ(code, 4) << sortie.toStdString();
            EXPECT_TRUE(sortie.contains(u"\nVerdict de l'ensemble : non vérifié : ")) << sortie.toStdString();
            EXPECT_TRUE(sortie.contains(QStringLiteral("- ") + f.NomFichier + QStringLiteral(" (que nomme Clotures-reglements-")))
                << sortie.toStdString();
        }
        QFile::rename(FRacine.Racine() + QStringLiteral("de-cote"), comptable + u'/' + f.NomFichier);
    }
    struct Cas {
        const char* Quoi;
        const char* Sql; // ? = the cash payment's number
        std::function<bool(const QString& ligne)> Journal; // the line of the journal's verdict that names it
    };
    const QString especes = m.Especes;
    const Cas cas[] = {
        {"montant", "UPDATE REGLEMENTS_CLIENTS SET MONTANT = 48 WHERE NUMERO = ?",
         [&](const QString& l) { return l == QStringLiteral("- ") + especes + QStringLiteral(" : montant « 480,00 » dans le fichier, « 48,00 » dans le dossier"); }},
        {"moyen", "UPDATE REGLEMENTS_CLIENTS SET MOYEN = 'CB', MOYEN_NORME = '48' WHERE NUMERO = ?",
         [&](const QString& l) {
             // The means' account and the label, which carries its code.
             return l.startsWith(QStringLiteral("- ") + especes + QStringLiteral(" : compte de la banque ou du moyen « "))
                    && l.contains(QStringLiteral(" ; libellé « ") + especes + QStringLiteral(" ESP Jean Dupont » dans le fichier, « ")
                                  + especes + QStringLiteral(" CB Jean Dupont » dans le dossier"));
         }},
        {"client", "UPDATE REGLEMENTS_CLIENTS SET ID_TIERS = (SELECT ID_TIERS FROM TIERS WHERE CODE = 'MARTIN') WHERE NUMERO = ?",
         [&](const QString& l) {
             return l.startsWith(QStringLiteral("- ") + especes + QStringLiteral(" : client « ")) && l.contains(u"(Jean Dupont) » dans le fichier, « ")
                    && l.contains(u"(Claire Martin) » dans le dossier");
         }},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.Quoi);
        const QString copie = FReecriture.OuvrirCopie(QString::fromLatin1(k.Quoi));
        try {
            TxReecriture::SansGardes();
            TxReecriture::Sql(QString::fromLatin1(k.Sql), {especes});
            TxReecriture::RecalculerToutLeDossier();
        } catch (const std::exception& e) {
            ADD_FAILURE() << MessageDe(e).toStdString();
            continue;
        }
        // The dossier agrees with itself again.
        EXPECT_TRUE(TxReglements::VerifierChaine().Intacte()) << TxReglements::VerifierChaine().Motif.toStdString();
        EXPECT_TRUE(TxClotures::Verifier().Intacte()) << TxClotures::Verifier().Raison.toStdString();
        EXPECT_TRUE(TxArchivesReglements::Verifier().Intactes());

        // The accountant's journal names the payment, with both values.
        const TxVerificationFichier j = Verifier(m.Banque);
        EXPECT_FALSE(j.Intact);
        EXPECT_TRUE(j.Lignes.contains(u"Écritures : 1 diffère du fichier :")) << Verdict(j).toStdString();
        EXPECT_TRUE(std::any_of(j.Lignes.cbegin(), j.Lignes.cend(), k.Journal)) << Verdict(j).toStdString();

        // The closures file: January's closure and the payments of its head.
        const TxVerificationFichier t = Verifier(m.Tetes);
        EXPECT_FALSE(t.Intact);
        const QString tetes = Verdict(t);
        EXPECT_TRUE(tetes.contains(u"- la clôture de janvier 2025 : ")) << tetes.toStdString();
        EXPECT_TRUE(tetes.contains(u"empreinte « ")) << tetes.toStdString();
        EXPECT_TRUE(tetes.contains(QStringLiteral("Règlements : au rang 2 de leur chaîne (") + m.Carte + QStringLiteral("), empreinte « "))) << tetes.toStdString();
        EXPECT_TRUE(tetes.contains(QStringLiteral(" : un règlement validé des rangs 1 à 2 (") + especes + QStringLiteral(" à ") + m.Carte
                                   + QStringLiteral("), jusqu'à la tête de janvier 2025, a été réécrit depuis le départ de ce fichier.")))
            << tetes.toStdString();
        if (QLatin1String(k.Quoi) == QLatin1String("montant"))
            EXPECT_TRUE(tetes.contains(u"total « 780,00 » dans le fichier, « 348,00 » dans le dossier")) << tetes.toStdString();

        // The same from the command line, for the controller.
        Connexion().Fermer();
        QProcess p;
        p.start(qEnvironmentVariable("ZOV_PROGRAMME"), {QStringLiteral("verifier-transfert"), comptable,
                                                        QStringLiteral("--dossier=") + copie});
        ASSERT_TRUE(p.waitForFinished(120000));
        const QString sortie = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_EQ(p.exitCode(), 1) << sortie.toStdString() << p.readAllStandardError().toStdString();
        EXPECT_TRUE(sortie.contains(QStringLiteral("\n- ") + especes + QStringLiteral(" : "))) << sortie.toStdString();
        // The bank journal, the archive and both closures files name it: the
        // first sending's, before any closure, by the chain's head at its departure.
        EXPECT_EQ(sortie.count(u"Verdict : ce fichier et le dossier ne disent plus la même chose."), 4) << sortie.toStdString();
        EXPECT_TRUE(sortie.contains(u"Clotures-reglements-20250101-20250131.csv\nFichier : têtes des clôtures du transfert du "
                                    u"01/01/2025 au 31/01/2025, qui redonne son empreinte.\nClôtures : 0 dans le fichier, telle que "
                                    u"le dossier la garde.\nRèglements : au rang 2 de leur chaîne ("))
            << sortie.toStdString();
        // The accountant's files still agree with one another.
        EXPECT_TRUE(sortie.contains(u"Verdict de l'ensemble : chaque fichier qu'un autre nomme est là")) << sortie.toStdString();
    }
}

// With every guard on, a payment validated by a gesture or by the transfer,
// in a month still open, refuses each column that its fingerprint covers to
// one plain SQL UPDATE; its bank still moves.
TEST_F(MoisTransfere, UnReglementValideRefuseChaqueColonneAUnUpdate)
{
    const int32_t dupont = Client("DUPONT", "Jean Dupont");
    const int32_t martin = Client("MARTIN", "Claire Martin");
    Banque();
    const QString transfere =
        Payer(dupont, FactureLibre(dupont, DateHeure::Depuis(2026, 1, 14), "Embrayage", "400"), "ESP", DateHeure::Depuis(2026, 1, 15)).Numero;
    // Sent on its last day: January stays open.
    DefinirHorlogeTransfert([] { return DateHeure::Depuis(2026, 1, 31); });
    TransfererLaPeriode(DateHeure::Depuis(2026, 1, 1), DateHeure::Depuis(2026, 1, 31));
    TxReglement geste = Payer(martin, FactureLibre(martin, DateHeure::Depuis(2026, 2, 3), "Pneus", "250"), "CHQ", DateHeure::Depuis(2026, 2, 4),
                              "1234567");
    TxReglements::Valider({geste.Id}, QStringLiteral("VALIDATION"));
    ASSERT_TRUE(TxClotures::DernierMoisClos().EstVide());

    struct Cas {
        const char* Colonne;
        const char* Valeur;
        const char* Quoi; // as the refusal names it
    };
    const Cas cas[] = {
        {"MONTANT", "48", "son montant ne change plus"},
        {"DATE_REGLEMENT", "DATE '2026-02-01'", "sa date ne change plus"},
        {"ID_TIERS", "(SELECT MAX(T.ID_TIERS) FROM TIERS T WHERE T.TYPE_TIERS = 'CLIENT' AND T.ID_TIERS <> REGLEMENTS_CLIENTS.ID_TIERS)",
         "son client ne change plus"},
        {"NATURE", "'REPRISE'", "sa nature ne change plus"},
        {"NUMERO", "'RC-999999'", "son numéro ne change plus"},
        {"ID_ANNULE", "(SELECT MIN(ID_REGLEMENT) FROM REGLEMENTS_CLIENTS)", "le règlement qu'il annule ne change plus"},
        {"MOYEN", "'VIR'", "son moyen de paiement et sa référence ne changent plus"},
        {"MOYEN_NORME", "'30'", "son moyen de paiement et sa référence ne changent plus"},
        {"REFERENCE", "'7654321'", "son moyen de paiement et sa référence ne changent plus"},
    };
    for (const QString& numero : {transfere, geste.Numero}) {
        const QString avant = Connexion().ScalaireChaine(
            QStringLiteral("SELECT MONTANT || '|' || DATE_REGLEMENT || '|' || ID_TIERS || '|' || NATURE || '|' || COALESCE(ID_ANNULE, 0) "
                           "|| '|' || COALESCE(MOYEN, '') || '|' || COALESCE(MOYEN_NORME, '') || '|' || COALESCE(REFERENCE, '') "
                           "FROM REGLEMENTS_CLIENTS WHERE NUMERO = ?"),
            {numero}, {});
        for (const Cas& k : cas) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(numero, QLatin1String(k.Colonne)).toStdString());
            QString refus;
            try {
                TxReecriture::Sql(QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET %1 = %2 WHERE NUMERO = ?")
                                      .arg(QLatin1String(k.Colonne), QLatin1String(k.Valeur)),
                                  {numero});
            } catch (const std::exception& e) {
                refus = TxConnexion::TraduireErreurOuMessage(e);
            }
            EXPECT_EQ(refus, QStringLiteral("Le règlement %1 est validé : %2. Il s'annule par un contre-règlement, puis se ressaisit.")
                                 .arg(numero, QString::fromUtf8(k.Quoi)));
        }
        EXPECT_EQ(Connexion().ScalaireChaine(
                      QStringLiteral("SELECT MONTANT || '|' || DATE_REGLEMENT || '|' || ID_TIERS || '|' || NATURE || '|' || "
                                     "COALESCE(ID_ANNULE, 0) || '|' || COALESCE(MOYEN, '') || '|' || COALESCE(MOYEN_NORME, '') || '|' "
                                     "|| COALESCE(REFERENCE, '') FROM REGLEMENTS_CLIENTS WHERE NUMERO = ?"),
                      {numero}, {}),
                  avant);
        EXPECT_NO_THROW(TxReecriture::Sql(QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET ID_BANQUE = NULL WHERE NUMERO = ?"), {numero}));
    }
    EXPECT_TRUE(TxReglements::VerifierChaine().Intacte());
}

// Every guard the schema steps ship on the payment records is there and
// active in a new dossier, as its record says; one switched off and one
// dropped are each named.
// A workstation whose clock runs ahead of the server (a server in UTC just
// after midnight in France): its transfer of the month the server still
// holds open leaves, and that month stays open; what has ended is the
// server's to say.
TEST_F(MoisTransfere, UnPosteEnAvanceSurLeServeurTransfereSansRienClore)
{
    const QDate serveur = TxClotures::AujourdhuiMoteur().VersDate();
    const QDate debut(serveur.year(), serveur.month(), 1);
    const int32_t dupont = Client("DUPONT", "Jean Dupont");
    Banque();
    Payer(dupont, FactureLibre(dupont, DateHeure::Depuis(debut), "Vidange", "80"), "CB", DateHeure::Depuis(debut));
    const QDate poste = debut.addMonths(1).addDays(1);
    DefinirHorlogeTransfert([poste] { return DateHeure::Depuis(poste); });
    QVector<TxFichierTransfert> fichiers;
    try {
        fichiers = TransfererLaPeriode(DateHeure::Depuis(debut), DateHeure::Depuis(debut.addMonths(1).addDays(-1)));
    } catch (const Exception& e) {
        ADD_FAILURE() << e.Message().toStdString();
    }
    ASSERT_FALSE(fichiers.isEmpty());
    EXPECT_TRUE(TxClotures::DernierMoisClos().EstVide());
    DateHeure du;
    DateHeure au;
    EXPECT_FALSE(TxClotures::ProchainMois(du, au, DateHeure::Depuis(poste)));
    EXPECT_EQ(du.VersDate(), debut);
}

TEST_F(MoisTransfere, LesGardesLivresSeVerifientEtSeNomment)
{
    const QVector<TxDefinitionGarde> livres = GardesReglementsLivres();
    QStringList noms;
    for (const TxDefinitionGarde& g : livres)
        noms << g.Nom;
    for (const char* n : {"TR_REG_CLI_VALIDE_FIGE", "TR_REG_CLI_MOIS_CLOS", "TR_REGLEMENTS_CLIENTS_CHAINE", "TR_REG_CLI_CHAINE_GARDE",
                          "TR_CLOTURES_REGLEMENTS_FIGEES", "TR_CLOTURES_TETE_GARDE", "TR_ARCHIVES_REGLEMENTS_FIGEES"})
        EXPECT_TRUE(noms.contains(QLatin1String(n))) << n;
    EXPECT_EQ(noms.removeDuplicates(), 0);
    // The last step that writes it gives its label.
    for (const TxDefinitionGarde& g : livres)
        if (g.Nom == u"TR_REG_CLI_VALIDE_FIGE")
            EXPECT_EQ(g.Etape, u"3540-reglements-valides-entiers.sql");

    TxVerificationGardes v = VerifierGardesReglements();
    EXPECT_TRUE(v.Intacts());
    EXPECT_EQ(v.Nb, livres.size());

    TxReecriture::Sql(QStringLiteral("ALTER TRIGGER TR_REG_CLI_VALIDE_FIGE INACTIVE"));
    TxReecriture::Sql(QStringLiteral("DROP TRIGGER TR_CLOTURES_TETE_GARDE"));
    v = VerifierGardesReglements();
    EXPECT_FALSE(v.Intacts());
    ASSERT_EQ(v.Defauts.size(), 2);
    QStringList defauts;
    for (const TxGardeEnDefaut& d : v.Defauts)
        defauts << d.Garde.Nom + (d.Ecart == TxEcartGarde::Manque ? QStringLiteral(" manque") : QStringLiteral(" désactivé"));
    defauts.sort();
    EXPECT_EQ(defauts, (QStringList{QStringLiteral("TR_CLOTURES_TETE_GARDE manque"), QStringLiteral("TR_REG_CLI_VALIDE_FIGE désactivé")}));
    for (const TxGardeEnDefaut& d : v.Defauts)
        if (d.Garde.Nom == u"TR_REG_CLI_VALIDE_FIGE")
            EXPECT_EQ(d.Phrase(), u"le garde TR_REG_CLI_VALIDE_FIGE est désactivé : la table REGLEMENTS_CLIENTS n'est plus tenue comme "
                                  u"l'a posé l'étape « Règlements validés gardés entiers : montant, date, client, nature et numéro, "
                                  u"dans tous les mois »");
}

} // namespace
