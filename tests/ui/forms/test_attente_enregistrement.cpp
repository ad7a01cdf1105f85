// The wait of a form whose save lost its answer, on an embedded dossier, the
// lost answer posed as the connection raises it: found landed while its
// record cannot be read back, the form keeps the save's key, so that the
// same save pressed again is refused, never made twice; a way out while the
// server cannot tell yet asks the truth (Enter waiting), never as an empty
// new record, and closed anyway the session says what became of it.
#include "core/EnregistrementIncertain.h"
#include "core/Langue.h"
#include "core/SuiviEnregistrements.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/Sql.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/forms/AttenteEnregistrement.h"
#include "ui/forms/Fiche.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// A form whose save writes a stock document carrying its key.
class TxFicheAvecCle : public TxVueFiche {
public:
    explicit TxFicheAvecCle(QWidget* parent = nullptr) : TxVueFiche(parent)
    {
        QWidget* page = AjouterPage(this, QStringLiteral("Général"), 600, 200, 0);
        FNote = xPlacer(new TZov_Champ, page, 20, 20, 300, 55);
        FNote->SetTitre(QStringLiteral("Note"));
        SurveillerControles(this);
    }
    TZov_Champ* FNote = nullptr;
    bool LectureEchoue = false;

protected:
    void Charger(const QString& cle) override
    {
        if (!cle.isEmpty() && LectureEchoue)
            throw EZov(QStringLiteral("Lecture impossible."));
        FNote->SetTexte(cle.isEmpty() ? QString()
                                      : Connexion().ScalaireChaine(QStringLiteral("SELECT DESCRIPTION FROM PIECES_STOCK WHERE ID_PIECE = ?"),
                                                                   {cle.toLongLong()}, QString()));
    }
    QString Ecrire() override
    {
        qint64 id = 0;
        Connexion().DansTransaction([&] {
            auto q = Connexion().Requete(QStringLiteral("INSERT INTO PIECES_STOCK (TYPE_PIECE, NUMERO, ETAT, DESCRIPTION, "
                                                        "CLE_ENREGISTREMENT) VALUES ('ENTSTK', 'ES-000001', 'VALIDE', ?, ?) "
                                                        "RETURNING ID_PIECE"));
            q->Lier(0, FNote->Texte());
            q->Lier(1, CleDEnregistrement());
            q->Executer();
            id = q->Champ(0).Entier64();
        });
        return QString::number(id);
    }
    QString TitreFiche() override { return QStringLiteral("Entrée en stock"); }
    TxObjet ObjetEnAttente() override { return TxObjet::L(QStringLiteral("entrée en stock"), true); }
};

class AttenteEnregistrementFiche : public ::testing::Test, protected BaseOuverte {
protected:
    std::unique_ptr<TxFenetreEssai> FFenetre;
    QPointer<TxFicheAvecCle> FFiche;
    QStringList FBoites;
    QString FReponse;
    bool FEntreeAttend = false;

    void SetUp() override
    {
        OuvrirBase(ModeBase::Embarque);
        TxSuiviEnregistrements::Oublier();
        SurMontrerModal = [this](QDialog* d) {
            QStringList t;
            for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                t << e->Texte();
            FBoites << t.join(u'|');
            auto* fd = qobject_cast<TxFenetreDialogue*>(d);
            for (TZov_Bouton* b : d->findChildren<TZov_Bouton*>()) {
                if (b->Libelle() == Traduire("Attendre"))
                    FEntreeAttend = fd && fd->Tag() == b->ModalResult();
                if (b->Libelle() == FReponse)
                    return b->ModalResult();
            }
            return fd && fd->Tag() ? fd->Tag() : int(mrOk);
        };
        FFenetre = std::make_unique<TxFenetreEssai>(700, 400);
        FFiche = new TxFicheAvecCle;
        FFenetre->Montrer(FFiche);
        FFiche->Ouvrir(QString());
        FFiche->FNote->SetTexte(QStringLiteral("5 huiles"));
        FFiche->MarquerModifiee();
    }
    void TearDown() override
    {
        SurIssueConfiee = nullptr;
        SurMontrerModal = nullptr;
        FFenetre.reset();
        TxSuiviEnregistrements::Oublier();
        FermerBase();
    }
    // The answer of the form's save lost, its key named as the connection names it.
    void PerdreLaReponse()
    {
        EValidationIncertaine e(fb::EBase(QStringLiteral("Error writing data to the connection."), {}, QStringLiteral("08006")));
        e.Attente = {QStringLiteral("PIECES_STOCK"), QStringLiteral("ID_PIECE"), FFiche->AttenteEnregistrement()->Cle()};
        ASSERT_TRUE(FFiche->AttenteEnregistrement()->Poser(e));
        EXPECT_TRUE(FFiche->FNote->LectureSeule());
        EXPECT_FALSE(FFiche->BtnEnregistrer()->isEnabled());
        EXPECT_FALSE(FFiche->BtnFermer()->isEnabled());
    }
    static qint64 Atterrir(const QString& cle, TxConnexion& c)
    {
        qint64 id = 0;
        c.DansTransaction([&] {
            auto q = c.Requete(QStringLiteral("INSERT INTO PIECES_STOCK (TYPE_PIECE, NUMERO, ETAT, DESCRIPTION, CLE_ENREGISTREMENT) "
                                              "VALUES ('ENTSTK', 'ES-000001', 'VALIDE', '5 huiles', ?) RETURNING ID_PIECE"));
            q->Lier(0, cle);
            q->Executer();
            id = q->Champ(0).Entier64();
        });
        return id;
    }
};

// Landed, and its record cannot be read back: the save's key stays, the
// typing frozen; pressed again, refused by the key, still one document, and
// the form closes with no question (what it held is saved).
TEST_F(AttenteEnregistrementFiche, AboutiIllisibleGardeSaCle)
{
    const QString cle = FFiche->AttenteEnregistrement()->Cle();
    PerdreLaReponse();
    Atterrir(cle, Connexion());
    FFiche->LectureEchoue = true;
    EXPECT_EQ(FFiche->AttenteEnregistrement()->Resoudre(), TxIssueEnregistrement::ieFait);
    EXPECT_TRUE(FFiche->AttenteEnregistrement()->AboutiNonMontre());
    EXPECT_EQ(FFiche->AttenteEnregistrement()->Cle().toStdString(), cle.toStdString()) << "a new key would make it twice";
    EXPECT_TRUE(FFiche->FNote->LectureSeule());
    ASSERT_FALSE(FBoites.isEmpty());
    EXPECT_TRUE(FBoites.back().startsWith(QStringLiteral("Connexion rétablie : l'entrée en stock ES-000001 a été enregistrée avant la coupure du serveur."))) << FBoites.back().toStdString();

    FFiche->LectureEchoue = false;
    FBoites.clear();
    EXPECT_FALSE(FFiche->Enregistrer());
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_STOCK")), 1) << FBoites.join(u'/').toStdString();
    EXPECT_TRUE(FFiche->PeutFermer());
}

// Still being committed elsewhere (the row held by a transaction that has
// not ended): the way out asks the truth, Enter waiting, with nothing of an
// empty new record; closed anyway, the session says it landed once the
// commit ends.
TEST_F(AttenteEnregistrementFiche, SortieDemandeLaVeriteEtLaSessionDit)
{
    const QString cle = FFiche->AttenteEnregistrement()->Cle();
    std::unique_ptr<TxConnexion> serveur = AutrePoste();
    serveur->Executer(QStringLiteral("INSERT INTO PIECES_STOCK (TYPE_PIECE, NUMERO, ETAT, CLE_ENREGISTREMENT) VALUES "
                                     "('ENTSTK', 'ES-000001', 'VALIDE', '%1')")
                          .arg(cle));
    PerdreLaReponse();
    FReponse = Traduire("Attendre");
    EXPECT_FALSE(FFiche->PeutFermer());
    ASSERT_EQ(FBoites.size(), 1);
    EXPECT_TRUE(FBoites[0].startsWith(QStringLiteral("L'enregistrement de l'entrée en stock a peut-être abouti"))) << FBoites[0].toStdString();
    EXPECT_TRUE(FEntreeAttend);
    EXPECT_TRUE(FFiche->EnregistrementEnAttente());

    QVector<TxIssueConfiee> dites;
    SurIssueConfiee = [&](const TxIssueConfiee& i) { dites << i; };
    FReponse = Traduire("Fermer quand même");
    EXPECT_TRUE(FFiche->PeutFermer());
    EXPECT_EQ(FBoites.size(), 2) << FBoites.join(u'/').toStdString();
    EXPECT_FALSE(FFiche->EnregistrementEnAttente());
    EXPECT_TRUE(FFiche->PeutFermer()) << "handed over: nothing more asked";
    EXPECT_EQ(FBoites.size(), 2);
    TxSuiviEnregistrements::Verifier();
    EXPECT_TRUE(dites.isEmpty()) << "not known yet";
    serveur->DansTransaction([] {});
    TxSuiviEnregistrements::Verifier();
    ASSERT_EQ(dites.size(), 1);
    EXPECT_EQ(dites[0].Texte, QStringLiteral("L'entrée en stock ES-000001 a été enregistrée avant la coupure du serveur"));
    serveur->Fermer();
}

} // namespace
