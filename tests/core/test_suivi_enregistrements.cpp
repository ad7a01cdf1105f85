// The saves a closed window handed to the session: looked up once the server
// answers, said once by their number (or what was lost), kept in the user's
// file until then, and taken back by the next session on the same dossier
// only.
#include "core/SuiviEnregistrements.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/Sql.h"

#include <QFile>
#include <QFileInfo>

using namespace zov;
using namespace zov::test;

namespace {

class SuiviEnregistrements : public ::testing::Test, protected BaseOuverte {
protected:
    QVector<TxIssueConfiee> FIssues;

    void SetUp() override
    {
        OuvrirBase(ModeBase::Embarque);
        TxSuiviEnregistrements::Oublier();
        SurIssueConfiee = [this](const TxIssueConfiee& i) { FIssues << i; };
    }
    void TearDown() override
    {
        SurIssueConfiee = nullptr;
        TxSuiviEnregistrements::Oublier();
        FermerBase();
    }
    // A stock entry of that number carrying the key: the save landed.
    static qint64 Entree(const QString& numero, const QString& cle)
    {
        qint64 id = 0;
        Connexion().DansTransaction([&] {
            auto q = Connexion().Requete(QStringLiteral("INSERT INTO PIECES_STOCK (TYPE_PIECE, NUMERO, ETAT, CLE_ENREGISTREMENT) "
                                                        "VALUES ('ENTSTK', ?, 'VALIDE', ?) RETURNING ID_PIECE"));
            q->Lier(0, numero);
            q->Lier(1, cle);
            q->Executer();
            id = q->Champ(0).Entier64();
        });
        return id;
    }
    static TxEnregistrementConfie Confie(const QString& table, const QString& colonne, const TxObjet& objet, const QString& vue = {})
    {
        TxEnregistrementConfie e;
        e.Attente = {table, colonne, NouvelleCleEnregistrement()};
        e.Objet = objet;
        e.CleVue = vue;
        e.Quand = QDateTime(QDate(2026, 12, 31), QTime(10, 42));
        return e;
    }
    static int SectionsDuFichier()
    {
        QFile f(TxSuiviEnregistrements::CheminFichier());
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        int n = 0;
        for (QByteArray l : f.readAll().split('\n')) {
            if (l.startsWith("\xEF\xBB\xBF"))
                l = l.mid(3);
            if (l.trimmed().startsWith('['))
                ++n;
        }
        return n;
    }
};

// One landed, one not, of each gender: each said once, the way the person
// reads it, the file emptied of them.
TEST_F(SuiviEnregistrements, ChacunDitUneFoisParSonNumero)
{
    const TxEnregistrementConfie entree = Confie(QStringLiteral("PIECES_STOCK"), QStringLiteral("ID_PIECE"),
                                                 TxObjet::L(QStringLiteral("entrée en stock"), true),
                                                 QStringLiteral("STOCKS.MOUVEMENTS.FICHE"));
    const qint64 id = Entree(QStringLiteral("ES-000002"), entree.Attente.Cle);
    const TxEnregistrementConfie reglement = Confie(QStringLiteral("REGLEMENTS_CLIENTS"), QStringLiteral("ID_REGLEMENT"),
                                                    TxObjet::Le(QStringLiteral("règlement")));
    TxSuiviEnregistrements::Confier(entree);
    TxSuiviEnregistrements::Confier(reglement);
    // Handed twice (a window and then the session's end): kept once.
    TxSuiviEnregistrements::Confier(entree);
    EXPECT_EQ(TxSuiviEnregistrements::EnAttente().size(), 2);
    const QFileInfo fichier(TxSuiviEnregistrements::CheminFichier());
    ASSERT_TRUE(fichier.exists());
    EXPECT_EQ(fichier.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0) << "it names a dossier's records";

    TxSuiviEnregistrements::Verifier();
    ASSERT_EQ(FIssues.size(), 2);
    EXPECT_TRUE(FIssues[0].Abouti);
    EXPECT_EQ(FIssues[0].Id, id);
    EXPECT_EQ(FIssues[0].Enregistrement.CleVue, QStringLiteral("STOCKS.MOUVEMENTS.FICHE"));
    EXPECT_EQ(FIssues[0].Texte, QStringLiteral("L'entrée en stock ES-000002 a été enregistrée avant la coupure du serveur"));
    EXPECT_FALSE(FIssues[1].Abouti);
    EXPECT_EQ(FIssues[1].Texte, QStringLiteral("Le règlement n'avait pas été enregistré avant la coupure du serveur : ce qui "
                                                "était tapé est perdu, à refaire"));
    // Nothing said twice.
    TxSuiviEnregistrements::Verifier();
    TxSuiviEnregistrements::Reprendre();
    EXPECT_EQ(FIssues.size(), 2);
    EXPECT_TRUE(TxSuiviEnregistrements::EnAttente().isEmpty());
    ASSERT_EQ(TxSuiviEnregistrements::Journal().size(), 2);
    EXPECT_TRUE(TxSuiviEnregistrements::Journal()[0].endsWith(FIssues[0].Texte));
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_STOCK")), 1);
    EXPECT_EQ(SectionsDuFichier(), 0);
}

// A session that ends before the server told leaves its saves to the next
// one on the same dossier, which says what they became; another dossier's
// stay in the file, unsaid.
TEST_F(SuiviEnregistrements, LaSessionSuivanteDuDossierLeDit)
{
    TxEnregistrementConfie ici = Confie(QStringLiteral("PIECES_STOCK"), QStringLiteral("ID_PIECE"),
                                        TxObjet::L(QStringLiteral("ordre de fabrication")));
    TxEnregistrementConfie ailleurs = Confie(QStringLiteral("PIECES_STOCK"), QStringLiteral("ID_PIECE"),
                                             TxObjet::Le(QStringLiteral("bon de fabrication")));
    ailleurs.Dossier = QStringLiteral("serveur|/srv/autre.fdb");
    TxSuiviEnregistrements::Confier(ici);
    TxSuiviEnregistrements::Confier(ailleurs);
    // The logout comes before the server answered; the commit landed meanwhile.
    TxSuiviEnregistrements::Suspendre();
    TxSuiviEnregistrements::Verifier();
    EXPECT_TRUE(FIssues.isEmpty());
    Entree(QStringLiteral("OF-000007"), ici.Attente.Cle);
    EXPECT_EQ(SectionsDuFichier(), 2);

    TxSuiviEnregistrements::Reprendre();
    ASSERT_EQ(FIssues.size(), 1);
    EXPECT_EQ(FIssues[0].Texte, QStringLiteral("L'ordre de fabrication OF-000007 a été enregistré avant la coupure du serveur"));
    EXPECT_EQ(FIssues[0].Enregistrement.Quand, ici.Quand);
    EXPECT_EQ(SectionsDuFichier(), 1) << "another dossier's save waits for its own";
}

// What names a landed row, table by table; a draft without number is named
// by its kind alone, and a noun may say where its number goes.
TEST_F(SuiviEnregistrements, CeQuiNommeCeQuiAAbouti)
{
    const TxObjet plusieurs = TxObjet::L(QStringLiteral("entrée au parc VO/VN de 3 véhicules (le premier : %1)"), true);
    struct Cas {
        TxObjet Objet;
        QString Numero;
        const char* Attendu;
    } cas[] = {
        {TxObjet::La(QStringLiteral("remise de chèques")), QStringLiteral("RB-000004"),
         "La remise de chèques RB-000004 a été enregistrée avant la coupure du serveur"},
        {TxObjet::Formes(QStringLiteral("la facture"), QStringLiteral("de la facture"), true), QString(),
         "La facture a été enregistrée avant la coupure du serveur"},
        {plusieurs, QStringLiteral("GA-777-GA"),
         "L'entrée au parc VO/VN de 3 véhicules (le premier : GA-777-GA) a été enregistrée avant la coupure du serveur"},
        {plusieurs, QString(), "L'entrée au parc VO/VN de 3 véhicules a été enregistrée avant la coupure du serveur"},
        {TxObjet::Les(QStringLiteral("véhicules")), QString(), "Les véhicules ont été enregistrés avant la coupure du serveur"},
    };
    for (const Cas& c : cas) {
        TxEnregistrementConfie e;
        e.Objet = c.Objet;
        EXPECT_EQ(TxRechercheEnregistrement::TexteIssue(e.Objet, true, c.Numero), QString::fromUtf8(c.Attendu));
    }
    const qint64 id = Entree(QStringLiteral("ES-000009"), NouvelleCleEnregistrement());
    EXPECT_EQ(NumeroEnregistrement(Connexion(), {QStringLiteral("PIECES_STOCK"), QStringLiteral("ID_PIECE"), QStringLiteral("x")}, QString::number(id)),
              QStringLiteral("ES-000009"));
    // A name that is no table's: nothing read.
    EXPECT_EQ(NumeroEnregistrement(Connexion(), {QStringLiteral("PIECES_STOCK; --"), QStringLiteral("ID_PIECE"), QStringLiteral("x")}, QString::number(id)),
              QString());
}

} // namespace
