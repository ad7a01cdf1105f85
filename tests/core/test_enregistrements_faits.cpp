// The key of every save a window holds, written in ENREGISTREMENTS_FAITS by
// the commit itself: only for a held save whose transaction wrote, never for
// the workstation's upkeep nor a read; a second try under the same key
// refused; looked up as landed, not landed or not known yet (a transaction
// still holding it); the row the save created named once it landed; and what
// the outcome says for each act (« … a été validée », « … à refaire »).
#include "core/EnregistrementIncertain.h"
#include "core/RechercheEnregistrement.h"
#include "core/SuiviEnregistrements.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/ReponsePerdue.h"
#include "tests/support/Sql.h"

#include <QFile>
#include <QFileInfo>

using namespace zov;
using namespace zov::test;

namespace {

class EnregistrementsFaits : public ::testing::Test, protected BaseOuverte {
protected:
    void SetUp() override
    {
        OuvrirBase(ModeBase::Embarque);
        TxSuiviEnregistrements::Oublier();
    }
    void TearDown() override
    {
        SurTenirValidation = nullptr;
        TxSuiviEnregistrements::Oublier();
        FermerBase();
    }
    static int Faits(const QString& cle)
    {
        return Compte(QStringLiteral("SELECT COUNT(*) FROM ENREGISTREMENTS_FAITS WHERE CLE = '%1'").arg(cle));
    }
    static int TousFaits() { return Compte(QStringLiteral("SELECT COUNT(*) FROM ENREGISTREMENTS_FAITS")); }
    static void Stocker(const QString& numero)
    {
        Connexion().DansTransaction([&] {
            auto q = Connexion().Requete(
                QStringLiteral("INSERT INTO PIECES_STOCK (TYPE_PIECE, NUMERO, ETAT) VALUES ('ENTSTK', ?, 'VALIDE') RETURNING ID_PIECE"));
            q->Lier(0, numero);
            q->Executer();
            NoterCreation(*q);
        });
    }
};

// Held and written: the key goes with the commit, once; a read, the
// upkeep and a save nobody held write none.
TEST_F(EnregistrementsFaits, LaCleVaAvecCeQuiEstTenuEtEcrit)
{
    const int avant = TousFaits();
    Stocker(QStringLiteral("ES-000001"));
    EXPECT_EQ(TousFaits(), avant) << "nobody held it";

    TxEnregistrementEnAttente attente;
    attente.Cle = NouvelleCleEnregistrement();
    const QString cle = attente.Cle;
    {
        const TxEnregistrementTenu tenu(attente);
        Connexion().DansTransaction([] { Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM TIERS"), {}, 0); });
        EXPECT_EQ(attente.Cle, cle) << "a read is no save";
        {
            const TxTenuePoste tenue;
            Connexion().DansTransaction([] {
                Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO PARAMETRES (CLE, VALEUR) VALUES ('ESSAI.POSTE', '1') "
                                                    "MATCHING (CLE)"));
            });
        }
        EXPECT_EQ(TousFaits(), avant) << "upkeep is no save";
        Stocker(QStringLiteral("ES-000002"));
    }
    EXPECT_EQ(Faits(cle), 1);
    EXPECT_TRUE(attente.Marque);
    EXPECT_TRUE(attente.Cle.isEmpty()) << "landed: a later commit is another save";
    // The row it made, named by the insert it ran.
    EXPECT_EQ(attente.Table, QStringLiteral("PIECES_STOCK"));
    EXPECT_EQ(attente.ColonneId, QStringLiteral("ID_PIECE"));
    EXPECT_EQ(attente.Ligne, QString::number(Compte(QStringLiteral("SELECT ID_PIECE FROM PIECES_STOCK WHERE NUMERO = 'ES-000002'"))));

    // The same key again: refused whole, never made twice.
    TxEnregistrementEnAttente encore;
    encore.Cle = cle;
    const QString refus = PhraseDe([&] {
        const TxEnregistrementTenu tenu(encore);
        Stocker(QStringLiteral("ES-000003"));
    });
    EXPECT_EQ(refus, DejaFait);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_STOCK WHERE NUMERO = 'ES-000003'")), 0);
    EXPECT_EQ(Faits(cle), 1);
}

// Looked up: landed with the row it named, not landed, or not known while
// another transaction still holds the key (never a wait).
TEST_F(EnregistrementsFaits, LaRechercheDitFaitPasFaitOuInconnu)
{
    TxEnregistrementEnAttente fait;
    fait.Cle = NouvelleCleEnregistrement();
    const QString cle = fait.Cle;
    {
        const TxEnregistrementTenu tenu(fait);
        Stocker(QStringLiteral("ES-000010"));
    }
    fait.Cle = cle;
    QString ligne;
    EXPECT_EQ(ChercherEnregistrement(Connexion(), fait, ligne), TxIssueEnregistrement::ieFait);
    EXPECT_EQ(ligne, fait.Ligne);
    EXPECT_EQ(NumeroEnregistrement(Connexion(), fait, ligne), QStringLiteral("ES-000010"));

    TxEnregistrementEnAttente absent(QString(), QString(), NouvelleCleEnregistrement(), QString(), true);
    EXPECT_EQ(ChercherEnregistrement(Connexion(), absent, ligne), TxIssueEnregistrement::iePasFait);

    // Still being committed elsewhere.
    std::unique_ptr<TxConnexion> autre = AutrePoste();
    const QString enCours = NouvelleCleEnregistrement();
    autre->Executer(QStringLiteral("INSERT INTO ENREGISTREMENTS_FAITS (CLE) VALUES ('%1')").arg(enCours));
    const TxEnregistrementEnAttente tenue(QString(), QString(), enCours, QString(), true);
    EXPECT_EQ(ChercherEnregistrement(Connexion(), tenue, ligne), TxIssueEnregistrement::ieInconnue);
    autre->DansTransaction([] {});
    EXPECT_EQ(ChercherEnregistrement(Connexion(), tenue, ligne), TxIssueEnregistrement::ieFait);
    autre->Fermer();
}

// Every act said as a person reads it, landed or to do again, named by
// whom and how much with its number once it has one.
TEST_F(EnregistrementsFaits, ChaqueActeSeDit)
{
    const TxObjet facture = ObjetAvecTiers(TxObjet::Formes(QStringLiteral("la facture"), QStringLiteral("de la facture"), true),
                                           QStringLiteral("DUPONT Jean"), QStringLiteral("120,00 €"));
    struct Cas {
        TxObjet Objet;
        TxVerbeEnregistrement Verbe;
        bool Abouti;
        QString Numero;
        const char* Attendu;
    } cas[] = {
        {facture, TxVerbeEnregistrement::veValide, true, QStringLiteral("FA-000008"),
         "La facture FA-000008 (DUPONT Jean, 120,00 €) a été validée avant la coupure du serveur"},
        {facture, TxVerbeEnregistrement::veEnregistre, false, QString(),
         "La facture (DUPONT Jean, 120,00 €) n'avait pas été enregistrée avant la coupure du serveur : ce qui était tapé est "
         "perdu, à refaire"},
        {facture, TxVerbeEnregistrement::veSupprime, false, QString(),
         "La facture (DUPONT Jean, 120,00 €) n'avait pas été supprimée avant la coupure du serveur : à refaire"},
        {TxObjet::Le(QStringLiteral("devis DE-000005")), TxVerbeEnregistrement::veRenduModifiable, true, QStringLiteral("DE-000005"),
         "Le devis DE-000005 a été rendu modifiable avant la coupure du serveur"},
        {TxObjet::La(QStringLiteral("version 2 du devis DE-000005")), TxVerbeEnregistrement::veCree, true,
         QStringLiteral("DE-000005"), "La version 2 du devis DE-000005 a été créée avant la coupure du serveur"},
        {TxObjet::La(QStringLiteral("commande CC-000003")), TxVerbeEnregistrement::veAnnule, true, QStringLiteral("CC-000003"),
         "La commande CC-000003 a été annulée avant la coupure du serveur"},
        {TxObjet::Le(QStringLiteral("client")), TxVerbeEnregistrement::veEnregistre, true, QStringLiteral("DUPONT Jean (CLI0000001)"),
         "Le client DUPONT Jean (CLI0000001) a été enregistré avant la coupure du serveur"},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(TxRechercheEnregistrement::TexteIssue(c.Objet, c.Abouti, c.Numero, c.Verbe), QString::fromUtf8(c.Attendu));
    // In the window, whose typing is still there.
    EXPECT_EQ(TxRechercheEnregistrement::TexteRetour(false, facture, false),
              QStringLiteral("Connexion rétablie : la facture (DUPONT Jean, 120,00 €) n'avait pas été enregistrée avant la coupure "
                             "du serveur ; ce qui est tapé est gardé, enregistrez de nouveau"));
    EXPECT_EQ(TxRechercheEnregistrement::TexteRetour(true, ObjetNumerote(facture, QStringLiteral("FA-000008")), true,
                                                     TxVerbeEnregistrement::veValide),
              QStringLiteral("Connexion rétablie : la facture FA-000008 (DUPONT Jean, 120,00 €) a été validée avant la coupure du "
                             "serveur."));
}

// A customer the save created, named by its name and its code as the
// session says it.
TEST_F(EnregistrementsFaits, UnTiersSeNommeParSonNomEtSonCode)
{
    Ecrire(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('CLI0000001', 'CLIENT')"));
    const int32_t id = Compte(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'CLI0000001'"));
    Ecrire(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, FACTURATION_PRINCIPALE) VALUES (?, 'DUPONT Jean', TRUE)"), {id});
    const TxEnregistrementEnAttente attente(QStringLiteral("TIERS"), QStringLiteral("ID_TIERS"), NouvelleCleEnregistrement());
    EXPECT_EQ(NumeroEnregistrement(Connexion(), attente, QString::number(id)), QStringLiteral("DUPONT Jean (CLI0000001)"));
    // A table the program names by its catalogue: its code.
    Ecrire(QStringLiteral("INSERT INTO CLASSEURS (CODE, LIBELLE) VALUES ('ATELIER', 'Atelier')"));
    const int32_t classeur = Compte(QStringLiteral("SELECT ID_CLASSEUR FROM CLASSEURS WHERE CODE = 'ATELIER'"));
    EXPECT_EQ(NumeroEnregistrement(Connexion(), {QStringLiteral("CLASSEURS"), QString(), QStringLiteral("x")}, QString::number(classeur)),
              QStringLiteral("ATELIER"));
}

// Handed to the session with its act and its row: the next session reads
// them back from the user's file, private to the user.
TEST_F(EnregistrementsFaits, LeFichierGardeLActeEtLaLigne)
{
    TxEnregistrementConfie e;
    e.Attente = {QStringLiteral("PIECES_VENTE"), QStringLiteral("ID_PIECE"), NouvelleCleEnregistrement(), QStringLiteral("42"), true};
    e.Objet = TxObjet::Formes(QStringLiteral("la facture %1 (DUPONT Jean, 120,00 €)"),
                              QStringLiteral("de la facture %1 (DUPONT Jean, 120,00 €)"), true);
    e.Verbe = TxVerbeEnregistrement::veValide;
    TxSuiviEnregistrements::Confier(e);
    const QFileInfo fichier(TxSuiviEnregistrements::CheminFichier());
    ASSERT_TRUE(fichier.exists());
    EXPECT_EQ(fichier.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    // Landed meanwhile: the next session finds it by its key and names its
    // row, its act and its object as they were handed over.
    Ecrire(QStringLiteral("INSERT INTO ENREGISTREMENTS_FAITS (CLE) VALUES ('%1')").arg(e.Attente.Cle));
    TxSuiviEnregistrements::Suspendre();
    QVector<TxIssueConfiee> dites;
    SurIssueConfiee = [&](const TxIssueConfiee& i) { dites << i; };
    TxSuiviEnregistrements::Reprendre();
    SurIssueConfiee = nullptr;
    ASSERT_EQ(dites.size(), 1);
    EXPECT_TRUE(dites[0].Abouti);
    EXPECT_EQ(dites[0].Ligne, QStringLiteral("42"));
    EXPECT_EQ(dites[0].Enregistrement.Verbe, TxVerbeEnregistrement::veValide);
    EXPECT_EQ(dites[0].Texte, QStringLiteral("La facture (DUPONT Jean, 120,00 €) a été validée avant la coupure du serveur"));
    EXPECT_TRUE(TxSuiviEnregistrements::EnAttente().isEmpty());
}

} // namespace
