// The dunning letters: preparing, sending by post (the tests' printers) or
// by e-mail (the local SMTP peer), deleting, and the PDF a sent letter keeps.
#include "data/payments/Relances.h"
#include "data/reference/Messagerie.h"
#include "report/preview/Editions.h"
#include "tests/report/preview/ReglagesEssai.h"
#include "screens/23-payments/Relances.h"
#include "tests/platform/net/PairSmtp.h"
#include "ui/forms/EnvoiCourriels.h"
#include "tests/screens/23-payments/EcransEssai.h"
#include "tests/ui/impression/ImprimantesEssai.h"
#include "ui/foundation/FichiersPrives.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

using namespace zov;
using namespace zov::test;

namespace {

// Adds to the base screen fixture what dunning needs: test settings with the factory report
// templates, and a single reminder level due after 10 days. The tests run the list's commands by
// name, queue the answers with Repondre and read the boxes in FBoites. The outcome is then checked
// in the tables and in the printer or mail doubles.
class EcranRelances : public EcranEcheances {
protected:
    void SetUp() override
    {
        // The base fixture comes first, because the statements below need its database.
        EcranEcheances::SetUp();
        FReglages = std::make_unique<TxReglagesEssai>();
        report::InstallerModelesUsine(FReglages->Modeles(), qEnvironmentVariable("ZOV_RACINE") + QStringLiteral("/editions"));
        Ecrire(QStringLiteral("DELETE FROM NIVEAUX_RELANCE"));
        Ecrire(QStringLiteral("INSERT INTO NIVEAUX_RELANCE (NIVEAU, LIBELLE, DELAI, TEXTE_COURRIEL) "
                              "VALUES (1, 'Premier rappel', 10, 'Bonjour, une facture attend.')"));
    }
    // A customer with one overdue invoice of `n` instalments; its id.
    int32_t Client(const QString& code, int n = 1, const QString& courriel = {})
    {
        // The code is reused in the invoice number, "FA-" plus code, which the print titles are
        // checked against.
        const int32_t id = Tiers(code);
        zov::test::TxEnTete e;
        e.Numero = QStringLiteral("FA-") + code;
        e.IdTiers = id;
        e.Date = J(2025, 2, 1);
        const qint64 piece = Piece(e);
        // Each instalment is 50, due on 1 March 2025, so all are overdue; their numbers run from 1
        // to n.
        for (int i = 1; i <= n; ++i)
            Ecrire(QStringLiteral("INSERT INTO PIECES_VENTE_ECHEANCES (ID_PIECE, NUMERO, ID_TIERS, DATE_ECHEANCE, MONTANT) "
                                  "VALUES (?, ?, ?, DATE '2025-03-01', 50)"),
                   {Id64(piece), i, id});
        // Without a contact the customer has no e-mail address, and his letter has to go by post.
        if (!courriel.isEmpty())
            Ecrire(QStringLiteral("INSERT INTO TIERS_CONTACTS (ID_TIERS, NOM, EMAIL, ACTIF) VALUES (?, 'Compta', ?, TRUE)"),
                   {id, courriel});
        return id;
    }
    static qint64 RelanceDe(int32_t tiers)
    {
        // The highest id is the latest letter, so after a new preparation this returns the new
        // one. An id needed later must be kept before preparing again.
        return Compte(QStringLiteral("SELECT MAX(ID_RELANCE) FROM RELANCES_CLIENTS WHERE ID_TIERS = ?"), {tiers});
    }
    static QString EtatDe(qint64 id)
    {
        // Joins state, means and subject in one text. COALESCE is needed because joining a NULL
        // would make the whole text NULL; a letter not sent yet reads "PREPAREE - -".
        return TexteLu(QStringLiteral("SELECT ETAT || ' ' || COALESCE(MOYEN, '-') || ' ' || COALESCE(OBJET, '-') FROM RELANCES_CLIENTS "
                                      "WHERE ID_RELANCE = ?"),
                       {Id64(id)});
    }
    // Turns letter ids into grid rows and selects them together. `ids` must not be empty, as the
    // first row becomes the current one.
    void Choisir(TxVueFichier* v, const QVector<qint64>& ids)
    {
        QVector<int> lignes;
        for (qint64 id : ids)
            lignes << LigneDeCle(v, id);
        v->Grille()->AllerA(lignes.first());
        v->Grille()->SelectionnerLignes(lignes);
    }
    void TearDown() override
    {
        // The base fixture closes its screens and database before the settings they ran with are
        // released.
        EcranEcheances::TearDown();
        FReglages.reset();
    }
    std::unique_ptr<TxReglagesEssai> FReglages;
    TxVueRelancesClients* Liste() { return Ecran<TxVueRelancesClients>(QStringLiteral("FINANCIER.RELANCES_CLIENTS")); }
};

TEST_F(EcranRelances, PreparerRemplaceLesPreparees)
{
    const int32_t a = Client(QStringLiteral("RA"));
    const int32_t b = Client(QStringLiteral("RB"));
    // No WHERE clause: the single level is switched off, so preparing has nothing to work with and
    // must say so.
    Ecrire(QStringLiteral("UPDATE NIVEAUX_RELANCE SET ACTIF = FALSE"));
    auto* v = Liste();
    v->Executer(QStringLiteral("NOUVEAU"));
    EXPECT_EQ(FBoites.last(), u"Aucun niveau de relance n'est actif : Financier ▸ Niveaux de relance.");
    Ecrire(QStringLiteral("UPDATE NIVEAUX_RELANCE SET ACTIF = TRUE"));
    v->Executer(QStringLiteral("NOUVEAU"));
    EXPECT_EQ(FBoites.last(), u"2 relances préparées : regardez-les, puis Envoyer.");
    const qint64 envoyee = RelanceDe(a);
    // The letter is marked as sent directly in the data, which spares this test a printer and a
    // mail server.
    TxRelances::MarquerEnvoyee(envoyee, QStringLiteral("COURRIER"), {}, QStringLiteral("Premier rappel"), {});
    const qint64 preparee = RelanceDe(b);
    // Preparing again replaces the letters not yet sent: RB gets a new id. RA has already been
    // sent the only level there is, so one letter is counted and not two.
    v->Executer(QStringLiteral("PREPARER"));
    EXPECT_EQ(FBoites.last(), u"1 relance préparée : regardez-la, puis Envoyer.");
    EXPECT_NE(RelanceDe(b), preparee);
    EXPECT_EQ(Texte(v, envoyee, "ETAT"), u"Envoyée");
    EXPECT_EQ(Texte(v, RelanceDe(b), "ETAT"), u"Préparée");

    // Only sent letters chosen: nothing to send.
    Choisir(v, {envoyee});
    v->Executer(QStringLiteral("ENVOYER"));
    EXPECT_EQ(FBoites.last(), u"Choisissez une ou plusieurs relances préparées : celles qui sont envoyées le restent.");

    // A mix deleted: the prepared one goes, the sent one stays.
    Choisir(v, {envoyee, RelanceDe(b)});
    Repondre(int(mrYes));
    v->Executer(QStringLiteral("SUPPRIMER"));
    EXPECT_EQ(FBoites.last(), u"Les relances envoyées restent : elles sont l'historique du client.");
    // Of the two letters, the one left is the sent one.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM RELANCES_CLIENTS")), 1);
}

TEST_F(EcranRelances, ReleveDuClientParLImpression)
{
    const int32_t a = Client(QStringLiteral("RR"), 1, QStringLiteral("compta@rr.fr"));
    auto* v = Liste();
    v->Executer(QStringLiteral("NOUVEAU"));
    QVector<TxDemandeImpression> demandes;
    // The print hook is global. It is put back before the assertions, so a failing ASSERT cannot
    // leave a lambda that refers to the local `demandes`.
    auto precedent = SurImprimer;
    SurImprimer = [&](const TxDemandeImpression& d) { demandes << d; };
    v->Grille()->AllerA(LigneDeCle(v, RelanceDe(a)));
    v->Executer(QStringLiteral("RELEVE"));
    xImprimerReleveClient(0); // no customer: nothing printed
    SurImprimer = precedent;
    ASSERT_EQ(demandes.size(), 1);
    EXPECT_EQ(demandes[0].TypeEdition, u"RELEVE");
    EXPECT_EQ(demandes[0].Titre, u"Relevé de compte");
    // The document is the customer's id, not the letter's: the statement covers his account.
    EXPECT_EQ(demandes[0].Document, QString::number(a));
    EXPECT_EQ(demandes[0].Courriel, u"compta@rr.fr");
}

TEST_F(EcranRelances, SansServeurToutSImprime)
{
    TxImprimantesEssai imprimantes;
    // PA has an address and PB has none, but no mail server is set up, so both letters must be
    // printed.
    const int32_t a = Client(QStringLiteral("PA"), 1, QStringLiteral("compta@pa.fr"));
    const int32_t b = Client(QStringLiteral("PB"));
    auto* v = Liste();
    v->Executer(QStringLiteral("NOUVEAU"));
    Choisir(v, {RelanceDe(a), RelanceDe(b)});
    Repondre(int(mrYes));
    v->Executer(QStringLiteral("ENVOYER"));
    // The last box is the report, and the question asked before sending is the one just before it.
    EXPECT_EQ(FBoites[FBoites.size() - 2],
              u"Envoyer 2 relances : 0 par courriel, 2 à imprimer pour le courrier (client sans adresse, ou messagerie non "
              "réglée) ? Chacune garde son PDF ; envoyée, elle ne change plus.");
    EXPECT_EQ(FBoites.last(), u"2 relances envoyées : 0 par courriel, 2 imprimées.") << FBoites.last().toStdString();
    ASSERT_EQ(imprimantes.Travaux.size(), 2u);
    // each job names its customer and invoice in the print queue
    QStringList titres{imprimantes.Travaux[0]->Titre, imprimantes.Travaux[1]->Titre};
    titres.sort();
    EXPECT_EQ(titres, (QStringList{QStringLiteral("Relance – PA – FA-PA"), QStringLiteral("Relance – PB – FA-PB")}));
    for (int32_t t : {a, b}) {
        // A printed letter also records a subject, here the level's label.
        EXPECT_EQ(EtatDe(RelanceDe(t)), u"ENVOYEE COURRIER Premier rappel");
        EXPECT_FALSE(TxRelances::Pdf(RelanceDe(t)).isEmpty());
    }

    // A sent letter opens its kept PDF; one without gives the reason.
    QStringList ouverts;
    // Stands in for the desktop: it notes the path and answers true, as if the file had been
    // opened.
    SurOuvrirAvecLeBureau = [&](const QString& chemin) {
        ouverts << chemin;
        return true;
    };
    xOuvrirPdfRelance(RelanceDe(a));
    ASSERT_EQ(ouverts.size(), 1);
    EXPECT_EQ(QFileInfo(ouverts[0]).path(), DossierRelances());
    QFile f(ouverts[0]);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), TxRelances::Pdf(RelanceDe(a)));
    // Neither bit may be set: the copy is not executable by its owner and not readable by other
    // users.
    EXPECT_EQ(f.permissions() & (QFileDevice::ExeOwner | QFileDevice::ReadOther), QFileDevice::Permissions());
    // Takes the PDF away from a sent letter. The count of opened files must then stay at 1, with a
    // box giving the reason.
    Ecrire(QStringLiteral("UPDATE RELANCES_CLIENTS SET PDF = NULL WHERE ID_RELANCE = ?"), {Id64(RelanceDe(b))});
    xOuvrirPdfRelance(RelanceDe(b));
    EXPECT_EQ(FBoites.last(), u"Cette relance n'a pas de PDF gardé.");
    EXPECT_EQ(ouverts.size(), 1);
    // The hook refers to the local `ouverts`, so it is cleared before the test ends, and the
    // opened copy is deleted from the letters' folder.
    SurOuvrirAvecLeBureau = nullptr;
    QFile::remove(ouverts[0]);
}

TEST_F(EcranRelances, IndemniteProposeeAuxSeulsProfessionnels)
{
    TxImprimantesEssai imprimantes;
    Ecrire(QStringLiteral("UPDATE NIVEAUX_RELANCE SET PROPOSER_INDEMNITE = TRUE"));
    const int32_t prive = Client(QStringLiteral("IP"));
    // The status is the one difference that matters between the two customers: both have an
    // overdue invoice at a level that proposes the indemnity.
    Ecrire(QStringLiteral("UPDATE TIERS SET STATUT = 'PARTICULIER' WHERE ID_TIERS = ?"), {prive});
    const int32_t pro = Client(QStringLiteral("IQ"));
    auto* v = Liste();
    v->Executer(QStringLiteral("NOUVEAU"));
    Choisir(v, {RelanceDe(prive), RelanceDe(pro)});
    Repondre(int(mrYes));   // send
    Repondre(int(mrOk));    // the count of letters sent
    Repondre(int(mrCancel)); // the professional's indemnity: not now
    v->Executer(QStringLiteral("ENVOYER"));
    QStringList questions;
    // The boxes are filtered by wording because the send question and the report are in the list
    // too. One match is expected, for IQ; a second would mean the private customer was asked about
    // as well.
    for (const QString& b : FBoites)
        if (b.contains(QStringLiteral("facturer l'indemnité de recouvrement")))
            questions << b;
    ASSERT_EQ(questions.size(), 1) << FBoites.join(QStringLiteral(" // ")).toStdString();
    EXPECT_TRUE(questions[0].startsWith(QStringLiteral("IQ : facturer l'indemnité de recouvrement de 40 € pour 1 facture en retard")))
        << questions[0].toStdString();
    // Answering "not now" must leave no trace: no instalment is linked to an indemnity invoice.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_ECHEANCES WHERE ID_PIECE_INDEMNITE IS NOT NULL")), 0);
}

TEST_F(EcranRelances, ParCourrielAvecLePairSmtp)
{
    TxPairSmtp pair;
    TxImprimantesEssai imprimantes;
    TxReglagesMessagerie r;
    r.Serveur = QStringLiteral("127.0.0.1");
    r.Port = pair.PortClair();
    r.Securite = QStringLiteral("AUCUNE");
    r.Expediteur = QStringLiteral("atelier@garage.fr");
    r.DelaiS = 5;
    TxMessagerie::EnregistrerDossier(r);
    // Without a subject of its own, the level's label becomes the subject of the message. The
    // invoices are to be attached to the letter.
    Ecrire(QStringLiteral("UPDATE NIVEAUX_RELANCE SET JOINDRE_FACTURES = TRUE, OBJET_COURRIEL = NULL"));
    // Each customer takes a different path: MA by e-mail, with two instalments of the same
    // invoice, MB by the printer for lack of an address, and MC held back.
    const int32_t a = Client(QStringLiteral("MA"), 2, QStringLiteral("compta@ma.fr"));
    const int32_t b = Client(QStringLiteral("MB"));
    const int32_t c = Client(QStringLiteral("MC"), 1, QStringLiteral("compta@mc.fr"));
    auto* v = Liste();
    v->Executer(QStringLiteral("NOUVEAU"));
    // The letter of MC no longer matches its instalment: it does not leave.
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE_ECHEANCES SET REGLE = 10 WHERE ID_TIERS = ?"), {c});
    Choisir(v, {RelanceDe(a), RelanceDe(b), RelanceDe(c)});
    Repondre(int(mrYes));
    // Counted before sending, so that the boxes added by ENVOYER can be told from the earlier
    // ones.
    const int boites = FBoites.size();
    v->Executer(QStringLiteral("ENVOYER"));
    // The letters by e-mail leave while the person works: the report goes
    // to the sends' panel, no box comes in the middle of his work.
    ASSERT_TRUE(AttendreEnvois(60000));
    EXPECT_EQ(FBoites.size(), boites + 1) << FBoites.join(QStringLiteral(" // ")).toStdString(); // the question only
    const QString journal = JournalEnvois().join(QStringLiteral(" // "));
    // The two sent are MA and MB. MC is named with a reason, and its failure does not stop the
    // others.
    EXPECT_TRUE(journal.contains(QStringLiteral("2 relances envoyées ; celles-ci ne sont pas parties : MC : "))) << journal.toStdString();
    EXPECT_TRUE(journal.contains(QStringLiteral("Premier rappel à "))) << journal.toStdString();
    EXPECT_TRUE(journal.contains(QStringLiteral(" : envoyé"))) << journal.toStdString();
    const QVector<QJsonObject> messages = pair.Messages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0][QStringLiteral("objet")].toString(), u"Premier rappel");
    const QJsonArray pieces = messages[0][QStringLiteral("pieces")].toArray();
    // MA's letter covers two instalments, but they belong to one invoice: attaching it per
    // instalment would give three files.
    ASSERT_EQ(pieces.size(), 2); // the letter, the invoice once
    EXPECT_EQ(pieces[0].toObject()[QStringLiteral("nom")].toString(), u"Premier rappel MA.pdf");
    EXPECT_EQ(EtatDe(RelanceDe(a)), u"ENVOYEE COURRIEL Premier rappel");
    EXPECT_EQ(EtatDe(RelanceDe(b)), u"ENVOYEE COURRIER Premier rappel");
    // A letter held back stays prepared, with no means or subject recorded, so it can be prepared
    // again.
    EXPECT_EQ(EtatDe(RelanceDe(c)), u"PREPAREE - -");
    // The single print job is MB's; a letter sent by e-mail is not printed as well.
    EXPECT_EQ(imprimantes.Travaux.size(), 1u);
    // Sending by e-mail leaves no copy of a letter in the folder.
    EXPECT_TRUE(QDir(DossierRelances()).entryList(QDir::Files).isEmpty());
}

} // namespace

namespace {

TEST(NomsDesRelances, RefusesEnTiretRepliRelance)
{
    // Characters a file name cannot hold become the dash, one for one: in the second case "<"
    // gives one and the five after "x" give five. Outer spaces go, and a name left with nothing
    // but dots falls back to "Relance". The tab gives "-" and not the fallback, so it is replaced
    // before any trimming could remove it.
    const struct {
        QString Nom, Attendu;
    } cas[] = {{QStringLiteral("Premier rappel A/B:C.pdf"), QStringLiteral("Premier rappel A-B-C.pdf")},
               {QStringLiteral(" <x>?*|\" "), QStringLiteral("-x-----")},
               {QStringLiteral(" . "), QStringLiteral("Relance")},
               {QStringLiteral(".."), QStringLiteral("Relance")},
               {QStringLiteral("\t"), QStringLiteral("-")},
               {QString(), QStringLiteral("Relance")}};
    for (const auto& c : cas)
        EXPECT_EQ(xNomDeFichier(c.Nom, u'-', QStringLiteral("Relance")), c.Attendu) << c.Nom.toStdString();
}

} // namespace
