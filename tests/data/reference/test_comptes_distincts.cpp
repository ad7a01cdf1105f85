// Every customer the program numbers posts to an account of its own: a
// proposal never takes an account another record of the kind holds.
#include "data/reference/Clients.h"
#include "data/reference/Comptabilite.h"
#include "data/reference/Fournisseurs.h"
#include "tests/data/reference/ReferencesDeTest.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/Outils.h"

#include <QSet>

#include <functional>

using namespace zov;
using namespace zov::test;

namespace {

class ComptesDistincts : public TestBaseEmbarquee {
protected:
    static void Options(const std::function<void(TxOptionsComptables&)>& changer)
    {
        TxOptionsComptables o;
        changer(o);
        TxComptabilite::Ecrire(o);
    }
    // Saved by the program's own save; an empty account is proposed.
    static int32_t Client(const QString& code, const QString& compte = {}, const QString& nom = {})
    {
        TxFicheClient c = TxClients::Nouveau();
        if (!code.isEmpty())
            c.Code = code;
        c.Adresses[0].Nom = nom.isEmpty() ? QStringLiteral("Client ") + c.Code : nom;
        c.CompteComptable = compte;
        return TxClients::Enregistrer(c);
    }
    static QString Comptes(int32_t id)
    {
        return Valeur(QStringLiteral("SELECT COALESCE(COMPTE_COMPTABLE, '') || '|' || COALESCE(COMPTE_ACOMPTE, '') FROM "
                                     "TIERS_CLIENT WHERE ID_TIERS = ?"),
                      {id});
    }
    static int Distincts(const char* colonne)
    {
        return Compte(QStringLiteral("SELECT COUNT(DISTINCT UPPER(TRIM(%1))) FROM TIERS_CLIENT").arg(QLatin1String(colonne)));
    }
};

// The first hundred customers the program numbers get a hundred accounts
// and a hundred deposit accounts, under the factory rule and in auxiliary mode.
TEST_F(ComptesDistincts, CentClientsNumerotesCentComptes)
{
    struct Cas {
        const char* Nom;
        bool Auxiliaire;
        const char* Premier;
        const char* Deuxieme;
        const char* Centieme;
    };
    const Cas cas[] = {
        {"règle d'usine", false, "411CLI00000|4191CLI0000", "411I0000002|41910000002", "411CLI00001|41910000100"},
        {"mode auxiliaire", true, "CLI0000001|CLI0000001", "CLI0000002|CLI0000002", "CLI0000100|CLI0000100"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        Connexion().DansTransaction([] { Connexion().Executer(QStringLiteral("DELETE FROM TIERS")); });
        Options([&](TxOptionsComptables& o) { o.ModeTiers = c.Auxiliaire ? QStringLiteral("AUXILIAIRE") : QStringLiteral("FICHE"); });
        QVector<int32_t> ids;
        for (int i = 0; i < 100; ++i)
            ids << Client({});
        EXPECT_EQ(Valeur(QStringLiteral("SELECT CODE FROM TIERS WHERE ID_TIERS = ?"), {ids[99]}), u"CLI0000100");
        EXPECT_EQ(Comptes(ids[0]), QString::fromLatin1(c.Premier));
        EXPECT_EQ(Comptes(ids[1]), QString::fromLatin1(c.Deuxieme));
        EXPECT_EQ(Comptes(ids[99]), QString::fromLatin1(c.Centieme));
        EXPECT_EQ(Distincts("COMPTE_COMPTABLE"), 100);
        EXPECT_EQ(Distincts("COMPTE_ACOMPTE"), 100);
        int32_t valeurs = -1, fiches = -1;
        TxComptabilite::CompterComptesPartages(valeurs, fiches);
        EXPECT_EQ(valeurs, 0);
        EXPECT_EQ(fiches, 0);
    }
}

// One new customer against the records already there.
TEST_F(ComptesDistincts, PropositionsFaceAuxComptesDejaPris)
{
    struct Existant {
        const char* Code;
        const char* Compte;
        const char* Nom;
    };
    struct Cas {
        const char* Nom;
        std::function<void(TxOptionsComptables&)> Regle;
        QVector<Existant> Deja;
        const char* Code;
        const char* Tape; // the account typed on the new record
        const char* Attendu; // account|deposit, or the refusal
    };
    const auto fiche = [](TxOptionsComptables&) {};
    const auto droite = [](TxOptionsComptables& o) { o.JustifieDroite = true; };
    const auto auxiliaire = [](TxOptionsComptables& o) { o.ModeTiers = QStringLiteral("AUXILIAIRE"); };
    const Cas cas[] = {
        {"exemple, à gauche", fiche, {}, "Carrosserie Sud", "", "411CARROSSE|4191CARROSS"},
        {"exemple, à droite", droite, {}, "Carrosserie Sud", "", "411SERIESUD|4191ERIESUD"},
        {"code 12, à gauche", fiche, {}, "12", "", "41112000000|41911200000"},
        {"code 12, à droite", droite, {}, "12", "", "41100000012|41910000012"},
        {"exemple, en auxiliaire", auxiliaire, {}, "Carrosserie Sud", "", "CARROSSERIESUD|CARROSSERIESUD"},
        {"accents, en auxiliaire", auxiliaire, {}, "Électro Sàrl", "", "ELECTROSARL|ELECTROSARL"},
        {"compte tapé pris par la proposition", fiche, {{"AUTRE", "411cli00000 ", "Garage Nord"}}, "CLI0000007", "",
         "411I0000007|4191CLI0000"},
        {"les deux formes prises", fiche,
         {{"AUTRE", "411CLI00000", "Garage Nord"}, {"ENCORE", "411I0000007", "Garage Sud"}}, "CLI0000007", "",
         "Le compte 411CLI00000 est déjà celui du client AUTRE Garage Nord : saisissez le compte de cette fiche (onglet "
         "Comptabilité)."},
        {"à droite, pas d'autre forme", droite, {{"AUTRE", "41100000012", "Garage Nord"}}, "12", "",
         "Le compte 41100000012 est déjà celui du client AUTRE Garage Nord : saisissez le compte de cette fiche (onglet "
         "Comptabilité)."},
        {"auxiliaire, même code nettoyé", auxiliaire, {{"AB-1", "", "Garage Est"}}, "AB1", "",
         "Le compte AB1 est déjà celui du client AB-1 Garage Est : saisissez le compte de cette fiche (onglet "
         "Comptabilité)."},
        {"un compte tapé reste celui de l'utilisateur", fiche, {{"DIVERS1", "411DIVERS", "Divers"}}, "DIVERS2", "411DIVERS",
         "411DIVERS|4191DIVERS2"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        Connexion().DansTransaction([] { Connexion().Executer(QStringLiteral("DELETE FROM TIERS")); });
        TxOptionsComptables o;
        c.Regle(o);
        TxComptabilite::Ecrire(o);
        for (const Existant& e : c.Deja)
            Client(QString::fromUtf8(e.Code), QString::fromLatin1(e.Compte), QString::fromUtf8(e.Nom));
        int32_t id = 0;
        const QString refus = Refus<EZov>([&] { id = Client(QString::fromUtf8(c.Code), QString::fromLatin1(c.Tape)); }, QString());
        const QString attendu = QString::fromUtf8(c.Attendu);
        if (attendu.contains(u'|')) {
            EXPECT_EQ(refus, QString());
            EXPECT_EQ(Comptes(id), attendu);
        } else {
            EXPECT_EQ(refus, attendu);
            EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM TIERS WHERE CODE = ?"), {QString::fromUtf8(c.Code)}), 0);
        }
    }
}

// The completion of empty accounts never hands out an account twice.
TEST_F(ComptesDistincts, CompletionDesComptesVides)
{
    Client(QStringLiteral("AUTRE"), QStringLiteral("411CLI00000"));
    QVector<int32_t> ids;
    Connexion().DansTransaction([&] {
        for (const char* code : {"CLI0000001", "CLI0000002", "CLI0000003"}) {
            auto q = Connexion().Requete(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES (?, 'CLIENT') RETURNING ID_TIERS"));
            q->LierPositions({QString::fromLatin1(code)});
            q->Executer();
            ids << q->Champ(0).Entier();
            Connexion().Executer(QStringLiteral("INSERT INTO TIERS_CLIENT (ID_TIERS) VALUES (?)"), {ids.back()});
        }
    });
    const TxRattrapageComptes r = TxComptabilite::CompleterComptesVides();
    EXPECT_EQ(r.Fiches, 3);
    EXPECT_EQ(Comptes(ids[0]), u"411I0000001|4191CLI0000");
    EXPECT_EQ(Comptes(ids[1]), u"411I0000002|41910000002");
    EXPECT_EQ(Comptes(ids[2]), u"411I0000003|41910000003");
}

// The review lists the records that share an account and proposes one
// account each; the record that holds it first keeps it.
TEST_F(ComptesDistincts, RevueDesComptesPartages)
{
    const int32_t seul = Client(QStringLiteral("CLI0000009"));
    Connexion().DansTransaction([] { Connexion().Executer(QStringLiteral("UPDATE TIERS_CLIENT SET COMPTE_COMPTABLE = '411I0000009'")); });
    QVector<int32_t> ids;
    for (int i = 1; i <= 3; ++i)
        ids << Client(QStringLiteral("CLI000000%1").arg(i), QStringLiteral("411CLI00000"));
    const QVector<TxRevueCompte> lignes = TxComptabilite::RevueComptes(TxComptabilite::Lire());
    ASSERT_EQ(lignes.size(), 4);
    const QString remarque = QStringLiteral("Même compte que 2 autres clients");
    EXPECT_EQ(lignes[0].ComptePropose, u"411CLI00000");
    EXPECT_FALSE(lignes[0].Change());
    EXPECT_EQ(lignes[0].Remarque, remarque);
    EXPECT_EQ(lignes[1].ComptePropose, u"411I0000002");
    EXPECT_EQ(lignes[1].Remarque, remarque);
    EXPECT_EQ(lignes[2].ComptePropose, u"411I0000003");
    // Alone on the right-justified form of its code: it keeps it.
    EXPECT_EQ(lignes[3].IdTiers, seul);
    EXPECT_EQ(lignes[3].ComptePropose, u"411I0000009");
    EXPECT_EQ(lignes[3].Remarque, QString());
    // Stored accounts change only through the review.
    EXPECT_EQ(Comptes(ids[1]).section(u'|', 0, 0), u"411CLI00000");

    EXPECT_EQ(TxComptabilite::Appliquer(TxComptabilite::Lire(), lignes), 2);
    int32_t valeurs = -1, fiches = -1;
    TxComptabilite::CompterComptesPartages(valeurs, fiches);
    EXPECT_EQ(valeurs, 0);
    EXPECT_EQ(fiches, 0);
}

} // namespace

namespace {

// Two workstations creating a customer on the same next code: the loser is
// told about the code, never about an account, and no account is shared.
class DeuxPostes : public TestBase {
protected:
    void TearDown() override
    {
        TxComptabilite::DefinirAttentePropositions(-1);
        TestBase::TearDown();
    }
    // What the other workstation's save writes for a customer.
    static void ClientAilleurs(TxConnexion& c, const QString& code, const QString& compte)
    {
        auto q = c.Requete(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS, STATUT, TYPE_IDENTIFIANT) "
                                          "VALUES (?, 'CLIENT', 'ENTREPRISE', 1) RETURNING ID_TIERS"));
        q->Lier(0, code);
        q->Executer();
        const int32_t id = q->Champ(0).Entier();
        c.Executer(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, ORDRE, NOM, FACTURATION_PRINCIPALE, LIVRAISON_PRINCIPALE) "
                                  "VALUES (?, 1, ?, TRUE, TRUE)"),
                   {id, QStringLiteral("Client de l'autre poste")});
        c.Executer(QStringLiteral("INSERT INTO TIERS_CLIENT (ID_TIERS, COMPTE_COMPTABLE) VALUES (?, ?)"), {id, compte});
    }
    static TxFicheClient Nouveau()
    {
        TxFicheClient c = TxClients::Nouveau();
        c.Adresses[0].Nom = QStringLiteral("Client de ce poste");
        return c;
    }
};

TEST_P(DeuxPostes, MemeCodeAuMemeInstant)
{
    Connexion().DansTransaction([] { Connexion().Executer(QStringLiteral("DELETE FROM TIERS WHERE TYPE_TIERS = 'CLIENT'")); });
    TxFicheClient ici = Nouveau();
    const QString code = ici.Code;
    ASSERT_EQ(code, u"CLI0000001");
    // The accounts the rule proposes to that code, both taken by the time
    // this workstation saves: the winner's and one the winner's neighbour holds.
    QString compte, acompte;
    TxComptabilite::ProposerComptesTiers(code, false, compte, acompte);
    const QString droite = TxComptabilite::CompteDroite(code, false, false, TxComptabilite::Lire());
    ASSERT_FALSE(compte.isEmpty());
    std::unique_ptr<TxConnexion> autre = AutrePoste();
    autre->DansTransaction([&] {
        ClientAilleurs(*autre, code, compte);
        ClientAilleurs(*autre, QStringLiteral("VOISIN"), droite);
    });
    const QString refus = Refus([&] { TxClients::Enregistrer(ici); });
    EXPECT_EQ(refus, QStringLiteral("Le code CLI0000001 est déjà attribué à une autre fiche : saisissez un autre code."));
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM TIERS WHERE CODE = ?"), {code}), 1);

    // The other save still open when this one writes: the same refusal at
    // once (a transaction never waits), nothing written here.
    TxFicheClient suivant = Nouveau();
    const QString code2 = suivant.Code;
    ASSERT_EQ(code2, u"CLI0000002");
    QString compte2, acompte2;
    TxComptabilite::ProposerComptesTiers(code2, false, compte2, acompte2);
    // The other workstation's own save gives way to the accounts held.
    compte2 = TxComptabilite::DistinguerCompte(code2, false, false, compte2, 0);
    autre->DansTransaction([&] {
        ClientAilleurs(*autre, code2, compte2);
        EXPECT_EQ(Refus([&] { TxClients::Enregistrer(suivant); }),
                  QStringLiteral("Le code CLI0000002 est déjà attribué à une autre fiche : saisissez un autre code."));
    });
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM TIERS WHERE CODE = ?"), {code2}), 1);
    // No account held twice.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM (SELECT UPPER(TRIM(COMPTE_COMPTABLE)) AS C FROM TIERS_CLIENT "
                                    "WHERE TRIM(COMPTE_COMPTABLE) <> '' GROUP BY 1 HAVING COUNT(*) > 1)")),
              0);

    // With its own code, this workstation's customer saves and takes an
    // account nobody holds.
    TxFicheClient troisieme = Nouveau();
    const int32_t id = TxClients::Enregistrer(troisieme);
    ASSERT_GT(id, 0);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM (SELECT UPPER(TRIM(COMPTE_COMPTABLE)) AS C FROM TIERS_CLIENT "
                                    "WHERE TRIM(COMPTE_COMPTABLE) <> '' GROUP BY 1 HAVING COUNT(*) > 1)")),
              0);
}

// Two codes whose rule gives one same account, saved at the same instant:
// the proposals are made one save at a time, so the second waits for the
// first, or is told to try again; it never takes the same account.
TEST_P(DeuxPostes, DeuxCodesUnMemeCompteAuMemeInstant)
{
    Connexion().DansTransaction([] { Connexion().Executer(QStringLiteral("DELETE FROM TIERS WHERE TYPE_TIERS = 'CLIENT'")); });
    TxComptabilite::DefinirAttentePropositions(60);
    const QString premier = QStringLiteral("CLI0000001"), second = QStringLiteral("CLI0000002");
    QString compte, acompte, compte2, acompte2;
    TxComptabilite::ProposerComptesTiers(premier, false, compte, acompte);
    TxComptabilite::ProposerComptesTiers(second, false, compte2, acompte2);
    ASSERT_EQ(compte, compte2) << "the rule cuts both codes to one account";
    std::unique_ptr<TxConnexion> autre = AutrePoste();
    TxFicheClient ici = Nouveau();
    ici.Code = second;
    autre->DansTransaction([&] {
        // The other workstation's save, between its proposal and its commit.
        TxComptabilite::TenirPropositionsComptes(false, autre.get());
        ClientAilleurs(*autre, premier, compte);
        EXPECT_EQ(Refus([&] { TxClients::Enregistrer(ici); }),
                  QStringLiteral("Un autre poste enregistre un client au même instant : réessayez."));
    });
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM TIERS WHERE CODE = ?"), {second}), 0);
    // Once it is saved, this one gives way to the account it holds.
    const int32_t id = TxClients::Enregistrer(ici);
    ASSERT_GT(id, 0);
    EXPECT_NE(Valeur(QStringLiteral("SELECT COMPTE_COMPTABLE FROM TIERS_CLIENT WHERE ID_TIERS = ?"), {id}), compte);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM (SELECT UPPER(TRIM(COMPTE_COMPTABLE)) AS C FROM TIERS_CLIENT "
                                    "WHERE TRIM(COMPTE_COMPTABLE) <> '' GROUP BY 1 HAVING COUNT(*) > 1)")),
              0);
}

ZOV_INSTANCIER_MODES(DeuxPostes);

} // namespace
