// The document editor's record lock against a second workstation (a second
// attachment of this process, or, on the test server, a program of its own
// with its own editor): a new draft takes its lock at its first save,
// a workstation that lost the lock cannot save over the holder, a holder
// whose program died frees the banner at the next beat, and « Ouvrir quand
// même » asks before taking the document.
#include "core/Postes.h"
#include "core/Verrous.h"
#include "data/documents/ChargementPiece.h"
#include "tests/ui/editor/EditeurDeTest.h"
#include "ui/editor/PiecesEnAttente.h"
#include "ui/forms/Feuille.h"
#include "ui/foundation/PetitsControles.h"

#include <QApplication>
#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

const QString Ecran = QStringLiteral("VENTES.FACTURES.FICHE");

class EditeurVerrous : public EditeurEmbarque {
protected:
    std::unique_ptr<TxConnexion> FAutre;

    void SetUp() override
    {
        EditeurEmbarque::SetUp();
        FAutre = AutrePoste();
    }
    void TearDown() override
    {
        TxVueFiche::DefinirBattementVerrou(0);
        FFenetre.reset();
        FAutre.reset();
        EditeurEmbarque::TearDown();
    }
    // The other workstation takes the document as its « Ouvrir quand même »
    // does, under its own user and workstation.
    void ForcerAilleurs(qint64 id)
    {
        FAutre->DansTransaction([&] {
            FAutre->Executer(QStringLiteral("UPDATE OR INSERT INTO VERROUS (ECRAN, CLE, ID_UTILISATEUR, UTILISATEUR, POSTE, "
                                            "CONNEXION, DEPUIS, VU_LE) VALUES (?, ?, 2, 'Administrateur', 'ATELIER-2', "
                                            "CURRENT_CONNECTION, CURRENT_TIMESTAMP, CURRENT_TIMESTAMP) MATCHING (ECRAN, CLE)"),
                             {Ecran, QString::number(id)});
        });
    }
    // The holder as this workstation sees it; empty when it holds it itself.
    TxVerrouInfo Detenteur(qint64 id)
    {
        TxVerrouInfo info;
        const bool ailleurs = TxVerrous::TenuAilleurs(Ecran, QString::number(id), info);
        if (!ailleurs)
            info.Vider();
        return info;
    }
    int LignesVerrou(qint64 id)
    {
        return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM VERROUS WHERE ECRAN = ? AND CLE = ? AND "
                                                         "CONNEXION = CURRENT_CONNECTION"),
                                          {Ecran, QString::number(id)}, -1);
    }
    // A new invoice typed and kept as a draft.
    TxVueFicheDevis* BrouillonNeuf()
    {
        TxVueFicheDevis* f = Ouvrir(Ecran, DeposerPieceEnAttente(PourClient("FACCLI")));
        EXPECT_TRUE(f->SaisirCellule(0, 0, QStringLiteral("ART1")));
        EXPECT_TRUE(f->SaisirCellule(0, 6, QStringLiteral("2")));
        EXPECT_TRUE(f->SaisirCellule(0, 7, QStringLiteral("10")));
        EXPECT_TRUE(f->GarderEnBrouillon()) << FMessages.join(QStringLiteral(" / ")).toStdString();
        return f;
    }
    qint64 FactureEnregistree()
    {
        TxPieceVente p = PourClient("FACCLI");
        p.Lignes = {Ligne("A", 1, "10", 1)};
        return Brouillon(p);
    }
};

// The path: a draft kept on this workstation holds its lock; the
// other one is refused, with this one's name; once it has taken the
// document anyway, this workstation's save is refused with the holder's
// name and writes nothing, until it takes the lock back.
TEST_F(EditeurVerrous, UnBrouillonNeufTientSonVerrou)
{
    TxVueFicheDevis* f = BrouillonNeuf();
    const qint64 id = f->Piece().Id;
    ASSERT_GT(id, 0);
    EXPECT_TRUE(f->Piece().EstBrouillon());
    EXPECT_TRUE(f->TientVerrou());
    EXPECT_EQ(LignesVerrou(id), 1);
    TxVerrouInfo info;
    EXPECT_FALSE(TxVerrous::Prendre(Ecran, QString::number(id), info, FAutre.get()));
    EXPECT_EQ(info.Utilisateur, QStringLiteral("Camille"));
    EXPECT_EQ(info.Poste, Session().Poste().left(60));

    // Taken anyway elsewhere; no lock event reaches this one.
    ForcerAilleurs(id);
    f->ChObjet->SetTexte(QStringLiteral("Le mien"));
    FMessages.clear();
    EXPECT_FALSE(f->Enregistrer());
    const QString libelle = Detenteur(id).Libelle();
    ASSERT_TRUE(libelle.startsWith(QStringLiteral("Administrateur sur ATELIER-2 depuis "))) << libelle.toStdString();
    EXPECT_TRUE(Vu(QStringLiteral("Enregistrement refusé : ") + libelle + QStringLiteral(" a repris la main.")))
        << FMessages.join(QStringLiteral(" / ")).toStdString();
    EXPECT_TRUE(TxPiecesVente::Charger(id).Objet.isEmpty());
    EXPECT_TRUE(f->Modifiee());
    EXPECT_EQ(f->ChObjet->Texte(), QStringLiteral("Le mien"));
    EXPECT_EQ(f->AvisGenre(), 3);
    EXPECT_EQ(f->Bandeau()->Avis(), QStringLiteral("Reprise par ") + libelle);

    // « Reprendre le verrou », asked and accepted: the save goes.
    FReponses = {QStringLiteral("Oui")};
    f->Bandeau()->AvisBouton()->Cliquer();
    EXPECT_TRUE(f->TientVerrou());
    ASSERT_TRUE(f->Enregistrer()) << FMessages.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(TxPiecesVente::Charger(id).Objet, QStringLiteral("Le mien"));
    EXPECT_EQ(LignesVerrou(id), 1);
}

// A version refusal offers « Recharger », which brings the other
// workstation's save into the form.
TEST_F(EditeurVerrous, LeRefusDeVersionOffreRecharger)
{
    const qint64 id = FactureEnregistree();
    TxVueFicheDevis* f = Ouvrir(Ecran, QString::number(id));
    FAutre->DansTransaction([&] {
        FAutre->Executer(QStringLiteral("UPDATE PIECES_VENTE SET OBJET = 'Autre poste' WHERE ID_PIECE = ?"), {id});
    });
    f->ChObjet->SetTexte(QStringLiteral("Le mien"));
    FReponses = {QStringLiteral("Recharger")};
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_TRUE(Vu(QStringLiteral("ce document a été modifié par un autre poste depuis son ouverture. Rechargez-le avant "
                                  "d'enregistrer.")))
        << FMessages.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(f->ChObjet->Texte(), QStringLiteral("Autre poste"));
    EXPECT_FALSE(f->Modifiee());
    EXPECT_TRUE(f->TientVerrou());
    f->ChObjet->SetTexte(QStringLiteral("Le mien"));
    ASSERT_TRUE(f->Enregistrer()) << FMessages.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(TxPiecesVente::Charger(id).Objet, QStringLiteral("Le mien"));

    // « Fermer » keeps what was typed.
    FAutre->DansTransaction([&] {
        FAutre->Executer(QStringLiteral("UPDATE PIECES_VENTE SET OBJET = 'Encore' WHERE ID_PIECE = ?"), {id});
    });
    f->ChObjet->SetTexte(QStringLiteral("Le mien 2"));
    FReponses = {QStringLiteral("Fermer")};
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_EQ(f->ChObjet->Texte(), QStringLiteral("Le mien 2"));
    EXPECT_TRUE(f->Modifiee());
}

// The lock cases, each from the editor's widgets.
enum class Depart { BrouillonNeuf, OuvertDeLaListe };
enum class Suite { Aucune, DetenteurMort, RepriseRefusee, RepriseAcceptee };
struct CasVerrou {
    const char* Nom;
    Depart Debut;
    Suite Ensuite;
};

class EditeurCasVerrous : public EditeurVerrous, public ::testing::WithParamInterface<CasVerrou> {};

TEST_P(EditeurCasVerrous, Cas)
{
    const CasVerrou cas = GetParam();
    qint64 id = 0;
    if (cas.Debut == Depart::BrouillonNeuf) {
        // Made here as a new draft, closed, then held by the other
        // workstation: opened again, the draft is in consultation.
        TxVueFicheDevis* f = BrouillonNeuf();
        id = f->Piece().Id;
        ASSERT_TRUE(f->TientVerrou());
        FFenetre.reset();
        EXPECT_EQ(LignesVerrou(id), 0);
    } else {
        id = FactureEnregistree();
    }
    ForcerAilleurs(id);
    TxVueFiche::DefinirBattementVerrou(50);
    TxVueFicheDevis* f = Ouvrir(Ecran, QString::number(id));
    const TxVerrouInfo detenteur = Detenteur(id);
    EXPECT_TRUE(f->Consultation());
    EXPECT_FALSE(f->TientVerrou());
    EXPECT_EQ(f->AvisGenre(), 1);
    EXPECT_EQ(f->Bandeau()->Avis(), QStringLiteral("Ouverte par ") + detenteur.Libelle());
    EXPECT_TRUE(f->Bandeau()->Avis().startsWith(QStringLiteral("Ouverte par Administrateur sur ATELIER-2 depuis ")));
    ASSERT_TRUE(f->Bandeau()->AvisBouton());
    EXPECT_EQ(f->Bandeau()->AvisBouton()->Libelle(), QStringLiteral("Ouvrir quand même"));
    EXPECT_TRUE(f->FeLignes->LectureSeule());
    EXPECT_FALSE(f->Enregistrer());

    const QString question = QStringLiteral("Administrateur y travaille depuis ") + MomentCourt(detenteur.Depuis)
        + QStringLiteral(" sur ATELIER-2 : reprendre la main ? Ce qu'il n'a pas enregistré sera perdu.");
    switch (cas.Ensuite) {
    case Suite::Aucune:
        // The beat asks again and the live holder keeps the banner.
        QTest::qWait(200);
        EXPECT_TRUE(f->Consultation());
        EXPECT_EQ(f->AvisGenre(), 1);
        break;
    case Suite::DetenteurMort:
        // Its program ended without a word: no lock event comes, the beat
        // finds the document free and takes it.
        FAutre.reset();
        EXPECT_TRUE(QTest::qWaitFor([&] { return f->TientVerrou(); }, 5000));
        EXPECT_FALSE(f->Consultation());
        EXPECT_EQ(f->AvisGenre(), 0);
        EXPECT_FALSE(f->FeLignes->LectureSeule());
        EXPECT_EQ(LignesVerrou(id), 1);
        break;
    case Suite::RepriseRefusee:
        FReponses = {QStringLiteral("Non")};
        f->Bandeau()->AvisBouton()->Cliquer();
        EXPECT_TRUE(Vu(question)) << FMessages.join(QStringLiteral(" / ")).toStdString();
        EXPECT_TRUE(f->Consultation());
        EXPECT_FALSE(f->TientVerrou());
        {
            TxVerrouInfo info;
            EXPECT_TRUE(TxVerrous::TenuAilleurs(Ecran, QString::number(id), info));
            EXPECT_EQ(info.Utilisateur, QStringLiteral("Administrateur"));
        }
        EXPECT_EQ(LignesVerrou(id), 0);
        break;
    case Suite::RepriseAcceptee:
        FReponses = {QStringLiteral("Oui")};
        f->Bandeau()->AvisBouton()->Cliquer();
        EXPECT_TRUE(Vu(question)) << FMessages.join(QStringLiteral(" / ")).toStdString();
        EXPECT_FALSE(f->Consultation());
        EXPECT_TRUE(f->TientVerrou());
        EXPECT_FALSE(f->FeLignes->LectureSeule());
        EXPECT_EQ(Detenteur(id).Utilisateur, QString());
        EXPECT_EQ(LignesVerrou(id), 1);
        f->ChObjet->SetTexte(QStringLiteral("Repris"));
        ASSERT_TRUE(f->Enregistrer()) << FMessages.join(QStringLiteral(" / ")).toStdString();
        EXPECT_EQ(TxPiecesVente::Charger(id).Objet, QStringLiteral("Repris"));
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Verrous, EditeurCasVerrous,
                         ::testing::Values(CasVerrou{"BrouillonNeufTenuAilleurs", Depart::BrouillonNeuf, Suite::Aucune},
                                           CasVerrou{"OuvertDeLaListeTenuAilleurs", Depart::OuvertDeLaListe, Suite::Aucune},
                                           CasVerrou{"DetenteurMort", Depart::OuvertDeLaListe, Suite::DetenteurMort},
                                           CasVerrou{"BrouillonNeufDetenteurMort", Depart::BrouillonNeuf,
                                                     Suite::DetenteurMort},
                                           CasVerrou{"RepriseRefusee", Depart::OuvertDeLaListe, Suite::RepriseRefusee},
                                           CasVerrou{"RepriseAcceptee", Depart::BrouillonNeuf, Suite::RepriseAcceptee}),
                         [](const ::testing::TestParamInfo<CasVerrou>& i) { return std::string(i.param.Nom); });

} // namespace

namespace {

// The other workstation as a program of its own with its own editor
// (tests/ui/editor/poste), on the test server.
class PosteEditeur {
public:
    PosteEditeur()
    {
        FProcessus.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/ZovRivura-poste-editeur"));
        FProcessus.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        FProcessus.start();
        FDemarre = FProcessus.waitForStarted(10000);
    }
    ~PosteEditeur()
    {
        if (FProcessus.state() == QProcess::NotRunning)
            return;
        FProcessus.write("quitter\n");
        if (!FProcessus.waitForFinished(10000))
            Tuer();
    }
    bool Demarre() const { return FDemarre; }
    QString Commande(const QString& ligne)
    {
        if (FProcessus.state() != QProcess::Running)
            return {};
        FProcessus.write((ligne + u'\n').toUtf8());
        FProcessus.waitForBytesWritten(5000);
        while (!FProcessus.canReadLine())
            if (FProcessus.state() != QProcess::Running || !FProcessus.waitForReadyRead(30000))
                return {};
        return QString::fromUtf8(FProcessus.readLine()).trimmed();
    }
    // As a program that crashed: its attachment goes when the server notices.
    void Tuer()
    {
        FProcessus.kill();
        FProcessus.waitForFinished(10000);
    }

private:
    QProcess FProcessus;
    bool FDemarre = false;
};

class EditeurVerrousServeur : public ::testing::Test, protected DossierEditeur {
protected:
    void SetUp() override
    {
        if (!ServeurDisponible())
            GTEST_SKIP() << "aucun serveur Firebird de test (ZOV_FB_SERVEUR)";
        Preparer(ModeBase::Serveur);
    }
    void TearDown() override
    {
        TxVueFiche::DefinirBattementVerrou(0);
        FFenetre.reset();
        if (FBase)
            Finir();
    }
};

// Two programs: a draft kept here holds its lock, the other program's
// editor opens it in consultation naming this one; released here, the
// other takes it at its next beat; that program killed, this one's banner
// goes at its own next beat and the draft is editable here again.
TEST_F(EditeurVerrousServeur, DeuxProgrammesSurUnBrouillonNeuf)
{
    TxVueFicheDevis* f = Ouvrir(Ecran, DeposerPieceEnAttente(PourClient("FACCLI")));
    ASSERT_TRUE(f->SaisirCellule(0, 0, QStringLiteral("ART1")));
    ASSERT_TRUE(f->SaisirCellule(0, 6, QStringLiteral("2")));
    ASSERT_TRUE(f->GarderEnBrouillon()) << FMessages.join(QStringLiteral(" / ")).toStdString();
    const qint64 id = f->Piece().Id;
    ASSERT_TRUE(f->TientVerrou());

    PosteEditeur autre;
    ASSERT_TRUE(autre.Demarre());
    ASSERT_TRUE(autre.Commande(QStringLiteral("ouvrir ") + FBase->Chemin()).startsWith(QStringLiteral("OK ")));
    ASSERT_EQ(autre.Commande(QStringLiteral("battement 100")), QStringLiteral("OK"));
    const QString vu = autre.Commande(QStringLiteral("editer %1 %2").arg(Ecran).arg(id));
    EXPECT_TRUE(vu.startsWith(QStringLiteral("OK 0 1 Ouverte par Camille sur ") + Session().Poste().left(60)
                              + QStringLiteral(" depuis ")))
        << vu.toStdString();

    // Closed here: the lock goes, and the other program's beat takes it.
    FFenetre.reset();
    EXPECT_EQ(autre.Commande(QStringLiteral("attendre 1500")), QStringLiteral("OK 1 0"));

    TxVueFiche::DefinirBattementVerrou(100);
    f = Ouvrir(Ecran, QString::number(id));
    EXPECT_TRUE(f->Consultation());
    EXPECT_TRUE(f->Bandeau()->Avis().startsWith(QStringLiteral("Ouverte par Administrateur sur "))) << f->Bandeau()->Avis().toStdString();

    // That program dies without a word: no lock event, the beat frees it.
    autre.Tuer();
    EXPECT_TRUE(QTest::qWaitFor([&] { return f->TientVerrou(); }, 20000));
    EXPECT_FALSE(f->Consultation());
    EXPECT_EQ(f->AvisGenre(), 0);
    EXPECT_FALSE(f->FeLignes->LectureSeule());
}

} // namespace
