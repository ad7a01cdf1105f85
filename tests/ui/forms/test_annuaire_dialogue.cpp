// The company-directory dialog against a local HTTP peer set as
// "[Annuaire] Adresse": what is sent, the shortened retries, the closed
// establishments and the status line.
#include "core/Connexion.h"
#include "tests/platform/net/PairHttp.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Theme.h"
#include "ui/forms/AnnuaireDialogue.h"

#include <QFile>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// One company with two establishments. The first carries no address of its own and shares its
// SIRET with the head office, the second is closed ("F") and has its address on one line. A test
// using this reply therefore gets two establishments in all, but one visible row until closed ones
// are shown.
const QByteArray DeuxEtablissements = R"json({"results": [{
  "siren": "123456789", "nom_complet": "GARAGE DU NORD", "nom_raison_sociale": "GARAGE DU NORD", "nature_juridique": "5499",
  "etat_administratif": "A",
  "siege": {"siret": "12345678900012", "est_siege": true, "numero_voie": "12", "type_voie": "RUE", "libelle_voie": "DE LA PAIX",
            "complement_adresse": "BATIMENT B", "code_postal": "75002", "libelle_commune": "PARIS"},
  "matching_etablissements": [
    {"siret": "12345678900012", "code_postal": "75002"},
    {"siret": "12345678900020", "adresse": "5 AVENUE FOCH 69001 LYON", "code_postal": "69001", "libelle_commune": "LYON",
     "etat_administratif": "F"}]}]})json";

// Each test gets its own HTTP peer and its own temporary program folder, whose ini file points the
// dialog at that peer. Unless a test sets another reply, the directory finds nothing.
class AnnuaireDialogue : public ::testing::Test {
protected:
    TxEtatUi FEtat;
    QTemporaryDir FDossier;
    TxPairHttp FPair;

    void SetUp() override
    {
        // Density and work area are forced so that the window width checked below does not depend
        // on the machine's screen.
        ForcerPixelsParPouce(96);
        ForcerZoneDeTravail(QRect(0, 0, 1600, 1000));
        // Started before the ini file is written, because the peer's address goes into it.
        FPair.Demarrer();
        TxConnexion::DefinirDossierProgramme(FDossier.path());
        QFile f(FDossier.path() + QStringLiteral("/ZovRivura.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("[Annuaire]\nAdresse=") + FPair.Adresse().toUtf8() + "\n");
        FPair.Repondre(200, R"({"results": []})");
    }
    void TearDown() override
    {
        // These settings outlive the fixture. A modal hook left in place would answer the dialogs
        // of the next test, and the program folder would name a deleted directory.
        SurMontrerModal = nullptr;
        TxConnexion::DefinirDossierProgramme(QString());
        ForcerZoneDeTravail(QRect());
        FPair.Arreter();
    }
    QStringList Questions() const
    {
        QStringList q;
        // Queries in the order received, fully decoded, so that the expectations can be written
        // with plain spaces instead of percent codes.
        for (const TxRequeteRecue& r : FPair.Requetes())
            q << QUrl(QString::fromUtf8(r.Chemin)).query(QUrl::FullyDecoded);
        return q;
    }
};

TEST_F(AnnuaireDialogue, RienNePartSansNomNiNumero)
{
    TxPiloteAnnuaire p(QString(), QStringLiteral("54000"));
    EXPECT_EQ(p.ChCp()->Texte(), QStringLiteral("54000"));
    EXPECT_EQ(p.Fenetre()->width(), 1104);
    // Enter in a search field searches.
    QTest::keyClick(p.ChCp()->Edit(), Qt::Key_Return);
    EXPECT_EQ(p.EtiStatut()->Texte(), QStringLiteral("Tapez un nom, ou un numéro SIREN ou SIRET, puis Rechercher."));
    EXPECT_EQ(FPair.NbRequetes(), 0);
    // An initial code of 4 characters is not kept.
    TxPiloteAnnuaire q(QString(), QStringLiteral("5400"));
    EXPECT_TRUE(q.ChCp()->Texte().isEmpty());
}

TEST_F(AnnuaireDialogue, LeNumeroSeulEtSansRaccourcir)
{
    TxPiloteAnnuaire p(QStringLiteral("Garage du Nord"), QString());
    // The number wins over the name given at opening, and its outer spaces are dropped: "
    // 123456789 " is sent as q=123456789.
    p.ChNumero()->SetTexte(QStringLiteral(" 123456789 "));
    p.Chercher();
    // The default reply is empty, yet there is one request: a number is not shortened and retried
    // as a name is.
    ASSERT_EQ(Questions().size(), 1);
    EXPECT_TRUE(Questions()[0].startsWith(QStringLiteral("q=123456789&"))) << Questions()[0].toStdString();
    EXPECT_FALSE(Questions()[0].contains(QStringLiteral("Garage")));
    EXPECT_EQ(p.EtiStatut()->Texte(),
              QStringLiteral("Aucune entreprise ne correspond. Essayez un nom plus court, ou sans le code postal."));
}

TEST_F(AnnuaireDialogue, NomRaccourciMotParMotEtFermesMasques)
{
    // The "&" closes the name, so this reply serves the one-word search and not "Garage du" or the
    // full name, which both get the empty default. That forces two retries before a result.
    FPair.RepondreA("/search?q=Garage&", 200, DeuxEtablissements);
    TxPiloteAnnuaire p(QStringLiteral(" Garage  du Nord "), QStringLiteral("75"));
    p.Chercher();
    const QStringList q = Questions();
    ASSERT_EQ(q.size(), 3);
    // Outer spaces are trimmed but the inner double space stays in the first request; the
    // shortened name is joined with single spaces. The two digits "75" go out as a department.
    EXPECT_TRUE(q[0].startsWith(QStringLiteral("q=Garage  du Nord&per_page=25&departement=75"))) << q[0].toStdString();
    EXPECT_TRUE(q[1].startsWith(QStringLiteral("q=Garage du&")));
    EXPECT_TRUE(q[2].startsWith(QStringLiteral("q=Garage&")));
    ASSERT_EQ(p.Toutes().size(), 2);
    ASSERT_EQ(p.Lignes().size(), 1);
    EXPECT_EQ(p.EtiStatut()->Texte(),
              QStringLiteral("Rien pour « Garage  du Nord » : l'annuaire ne connaît que des mots entiers. Voici « Garage », 1 "
                             "établissements (1 établissement fermé masqué)."));
    // The matching entry holds just a SIRET and a postal code, so the street and the building come
    // from the head office with the same SIRET.
    EXPECT_EQ(p.Lire(0, 3), QStringLiteral("12 RUE DE LA PAIX, BATIMENT B"));
    EXPECT_EQ(p.Lire(0, 6), QStringLiteral("Siège"));
    EXPECT_EQ(p.Lire(0, 8), QStringLiteral("SARL"));
    // Ticked: the closed one at its place, faint, no new request nor status.
    const QString statut = p.EtiStatut()->Texte();
    p.CbFermes()->SetCoche(true);
    ASSERT_EQ(p.Lignes().size(), 2);
    EXPECT_EQ(p.Lire(1, 7), QStringLiteral("Fermé"));
    // Starts at clNone so that the faint colour can come only from the handler.
    TColor texte = clNone;
    p.Tableau()->OnCouleurLigne(p.Tableau(), 1, texte);
    EXPECT_EQ(texte, Couleurs().TexteFaible);
    EXPECT_EQ(FPair.NbRequetes(), 3);
    EXPECT_EQ(p.EtiStatut()->Texte(), statut);
}

TEST_F(AnnuaireDialogue, ErreursDansLaLigneDEtatEtReprise)
{
    FPair.Repondre(500, "{}");
    TxPiloteAnnuaire p(QStringLiteral("Garage"), QString());
    p.Chercher();
    EXPECT_EQ(p.EtiStatut()->Texte(), QStringLiteral("L'annuaire des entreprises a refusé la demande (code 500)."));
    EXPECT_EQ(p.ChNom()->Texte(), QStringLiteral("Garage")); // kept
    // With no row to take, validating leaves a message in the status line, and it replaces the
    // error of the failed search.
    p.Valider();
    EXPECT_EQ(p.EtiStatut()->Texte(), QStringLiteral("Choisissez une ligne de la grille."));

    // Taken: the row of the grid, the establishment whole.
    FPair.Repondre(200, DeuxEtablissements);
    // Plays the user in place of the modal display: type, search, select the first row, take it.
    // The row must be selected before "Reprendre", since without one the dialog asks for a choice.
    // The result is the one the button set.
    SurMontrerModal = [](QDialog* d) {
        auto* champ = d->findChild<TZov_Champ*>(QStringLiteral("Nom"));
        champ->SetTexte(QStringLiteral("nord"));
        d->findChild<TZov_Bouton*>(QStringLiteral("Rechercher"))->OnClick(nullptr);
        d->findChild<TxTableauAnnuaire*>()->AllerA(0, 0, false);
        d->findChild<TZov_Bouton*>(QStringLiteral("Reprendre"))->OnClick(nullptr);
        return d->result();
    };
    TxEtablissementAnnuaire e;
    // A leftover value, to show that a choice replaces it.
    e.Siret = QStringLiteral("ancien");
    ASSERT_TRUE(xChercherEntreprise(QString(), QString(), e));
    EXPECT_EQ(e.Siret, QStringLiteral("12345678900012"));
    SurMontrerModal = [](QDialog*) { return mrCancel; };
    EXPECT_FALSE(xChercherEntreprise(QString(), QString(), e));
    // Cancelling empties the establishment instead of leaving the earlier choice in it, so a
    // caller that must keep its old value has to test the result or pass a separate variable.
    EXPECT_TRUE(e.Siret.isEmpty());
}

} // namespace
