// The dunning letter, the statement and the deposit slip previewed without
// their screen (the designer, the list of templates): each on the dossier's
// latest rows of its kind, as its screen would print them; with none, the
// sentence that says so; a context its screen gave is kept.
#include "core/Connexion.h"
#include "core/Session.h"
#include "data/payments/Relances.h"
#include "data/payments/Remises.h"
#include "report/preview/ApercusEcrans.h"
#include "report/preview/Passerelle.h"
#include "report/sources/SourceEditions.h"
#include "screens/23-payments/ApercusReglements.h"
#include "tests/data/payments/PaiementsDeTest.h"
#include "tests/support/BaseDeTest.h"

using namespace zov;
using namespace zov::test;

namespace {

class ApercusReglements : public TestBaseEmbarquee {
protected:
    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        TxUtilisateur u;
        u.Id = 1;
        u.Code = QStringLiteral("ADMIN");
        u.EstAdmin = true;
        Session().Ouvrir(u);
        InscrireApercusReglements();
        Connexion().DansTransaction([] {
            Connexion().Executer(QStringLiteral("DELETE FROM NIVEAUX_RELANCE"));
            Connexion().Executer(QStringLiteral("INSERT INTO NIVEAUX_RELANCE (NIVEAU, LIBELLE, DELAI) VALUES (1, 'Premier rappel', 10)"));
            Connexion().Executer(QStringLiteral("INSERT INTO BANQUES (CODE, LIBELLE, IBAN) VALUES ('BAP', 'Banque de l''aperçu', "
                                                "'FR7630001007941234567890185')"));
        });
    }
    void TearDown() override
    {
        RetirerApercusReglements();
        Session().Fermer();
        TestBaseEmbarquee::TearDown();
    }

    // The context the designer's list gives, made ready for a template of that kind.
    static QString Preparer(const char* type, report::TxContexteEdition& c)
    {
        report::TxDemandeEdition d;
        c = report::ContexteSansModele(d);
        return report::PreparerApercuModele(c, QString::fromLatin1(type));
    }
    static QString Champ(const report::TxContexteEdition& c, const char* racine, const char* champ)
    {
        auto* s = dynamic_cast<report::TxSourceEditions*>(c.Source.get());
        return s && s->DocumentDeclare(QString::fromLatin1(racine)) ? s->Racine(QString::fromLatin1(racine))->Valeur(QString::fromLatin1(champ)).EnTexte()
                                                                   : QString();
    }
    // An invoice of the customer still owed, due on the given day.
    static qint64 Facture(int32_t client, const char* numero, DateHeure date, DateHeure echeance)
    {
        TxEnTete e;
        e.Numero = QString::fromLatin1(numero);
        e.Date = date;
        e.IdTiers = client;
        const qint64 id = Piece(e);
        const qint64 ech = EcheanceUnique(id, e.Type, client, "120");
        Connexion().DansTransaction([&] {
            Connexion().Executer(QStringLiteral("UPDATE PIECES_VENTE_ECHEANCES SET DATE_ECHEANCE = ? WHERE ID_ECHEANCE = ?"),
                                 {echeance.VersDate(), Id64(ech)});
        });
        return id;
    }
    static qint64 Cheque(int32_t client, const char* numero)
    {
        qint64 id = 0;
        Connexion().DansTransaction([&] {
            id = Connexion().ScalaireInt64(
                QStringLiteral("INSERT INTO REGLEMENTS_CLIENTS (NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT, MONTANT, MOYEN_NORME, "
                               "REFERENCE) VALUES (?, 'ENCAISSEMENT', ?, '2025-03-01', ?, '20', ?) RETURNING ID_REGLEMENT"),
                {QString::fromLatin1(numero), client, QVariant::fromValue(M("80")), QString::fromLatin1(numero)}, 0);
        });
        return id;
    }
};

// Each kind with no row of its own: the sentence names what the dossier lacks.
TEST_F(ApercusReglements, SansLigneLaPhraseDitCeQuiManque)
{
    Connexion().DansTransaction([] {
        Connexion().Executer(QStringLiteral("UPDATE PIECES_VENTE_ECHEANCES SET REGLE = MONTANT"));
        Connexion().Executer(QStringLiteral("DELETE FROM RELANCES_CLIENTS_LIGNES"));
        Connexion().Executer(QStringLiteral("DELETE FROM RELANCES_CLIENTS"));
        Connexion().Executer(QStringLiteral("UPDATE REMISES_BANQUE SET NB = 0"));
    });
    const std::pair<const char*, const char*> cas[] = {
        {"RELANCE", "Aperçu : aucune relance ni échéance échue à relancer dans ce dossier pour le montrer."},
        {"RELEVE", "Aperçu : aucun client avec une échéance ouverte dans ce dossier pour le montrer."},
        {"REMISE", "Aperçu : aucune remise de chèques dans ce dossier pour le montrer."},
    };
    for (const auto& [type, phrase] : cas) {
        SCOPED_TRACE(type);
        report::TxContexteEdition c;
        EXPECT_EQ(Preparer(type, c).toStdString(), std::string(phrase));
    }
}

// Before any run, the letter the next run would prepare, computed without
// writing; once runs were made, the last letter prepared.
TEST_F(ApercusReglements, LaRelanceDuDernierPassage)
{
    const int32_t a = Tiers(QStringLiteral("RAPA")), b = Tiers(QStringLiteral("RAPB"));
    Facture(a, "FA-APA", J(2025, 1, 5), J(2025, 1, 10));
    report::TxContexteEdition c;
    ASSERT_EQ(Preparer("RELANCE", c), QString());
    EXPECT_EQ(Champ(c, "Relance", "Titre"), QStringLiteral("Premier rappel"));
    EXPECT_EQ(Champ(c, "Relance", "ClientCode"), QStringLiteral("RAPA"));
    EXPECT_EQ(Champ(c, "Relance", "Envoyee"), QStringLiteral("0"));
    EXPECT_EQ(ValeurEntiere(QStringLiteral("SELECT COUNT(*) FROM RELANCES_CLIENTS")), 0) << "nothing written";

    TxRelances::Preparer({});
    Facture(b, "FA-APB", J(2025, 2, 5), J(2025, 2, 10));
    TxRelances::Preparer({});
    const qint64 derniere = TxRelances::Derniere();
    ASSERT_GT(derniere, 0);
    ASSERT_EQ(Preparer("RELANCE", c), QString());
    EXPECT_EQ(Champ(c, "Relance", "ClientCode"), TxRelances::Lire(derniere).CodeTiers);

    // A source its screen made (the preview's « Modifier ») is kept.
    auto* s = dynamic_cast<report::TxSourceEditions*>(c.Source.get());
    const report::PxSource avant = c.Source;
    ASSERT_TRUE(s);
    EXPECT_EQ(report::PreparerApercuModele(c, QStringLiteral("RELANCE")), QString());
    EXPECT_EQ(c.Source, avant);
}

// The statement of the customer whose document still open is the latest;
// the slip of the latest deposit.
TEST_F(ApercusReglements, LeReleveEtLaRemiseLesPlusRecents)
{
    const int32_t a = Tiers(QStringLiteral("RVA")), b = Tiers(QStringLiteral("RVB"));
    Facture(a, "FA-RVA", J(2025, 6, 1), J(2025, 7, 1));
    Facture(b, "FA-RVB", J(2025, 6, 20), J(2025, 7, 20));
    report::TxContexteEdition c;
    ASSERT_EQ(Preparer("RELEVE", c), QString());
    EXPECT_EQ(Champ(c, "Releve", "ClientCode"), QStringLiteral("RVB"));

    const int32_t banque = Connexion().ScalaireEntier(QStringLiteral("SELECT ID_BANQUE FROM BANQUES WHERE CODE = 'BAP'"), {}, 0);
    const qint64 premiere = TxRemises::Remettre(J(2025, 3, 2), banque, {Cheque(a, "CHA-1")}, QString());
    const qint64 seconde = TxRemises::Remettre(J(2025, 3, 9), banque, {Cheque(b, "CHB-1"), Cheque(b, "CHB-2")}, QString());
    ASSERT_GT(premiere, 0);
    ASSERT_EQ(Preparer("REMISE", c), QString());
    EXPECT_EQ(Champ(c, "Remise", "Numero"), TxRemises::Lire(seconde).Numero);
    EXPECT_EQ(Champ(c, "Remise", "Nb"), QStringLiteral("2"));
}

} // namespace
