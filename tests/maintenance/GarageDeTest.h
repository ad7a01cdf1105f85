#pragma once
// A garage's dossier made as zov-creer-dossier makes it, and what the garage
// types in it through the services the screens write with: a customer, the
// supplier, the bank, a line typed without an article, and a document paid
// whole by one means.
#include "core/Connexion.h"
#include "data/documents/ChargementPiece.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/NouvellePiece.h"
#include "data/documents/TvaPiece.h"
#include "data/payments/AppuisPaiements.h"
#include "data/payments/Banques.h"
#include "data/payments/Financier.h"
#include "data/payments/MoyensPaiement.h"
#include "data/payments/Reglements.h"
#include "data/reference/Clients.h"
#include "data/reference/Fournisseurs.h"
#include "screens/24-banking/data/TransfertCompta.h"
#include "screens/24-banking/data/VerificationFichiers.h"
#include "screens/24-banking/data/VerificationJournaux.h"
#include "tests/maintenance/RacineDeTest.h"
#include "tests/support/Outils.h"

#include <QFile>

namespace zov::test::garage {

// The new dossier, from the package's model beside the program, open with
// the hooks of the documents and payments; `maintenant` is the documents'
// clock, its day the accounting transfers'.
class TxDossierGarage : public ::testing::Test {
protected:
    explicit TxDossierGarage(DateHeure maintenant) : FMaintenant(maintenant) {}
    void SetUp() override
    {
        ASSERT_TRUE(QFile::copy(BaseDeTest::Modele(), FRacine.Config().ModelePaquet()));
        FChemin = TxConnexion::CreerDossier(QStringLiteral("GARAGE"), QStringLiteral("Garage du Pont")).Chemin;
        Connexion().Ouvrir(TxConnexion::ParamsDossier(FChemin));
        TxPiecesVente::InstallerAppuisTotaux();
        InstallerAppuisPaiements();
        TxPiecesVente::DefinirMaintenant(FMaintenant);
        DefinirHorlogeTransfert([jour = FMaintenant.SansHeure()] { return jour; });
    }
    void TearDown() override
    {
        DefinirHorlogeTransfert({});
        TxPiecesVente::DefinirMaintenant(DateHeure());
        RetirerAppuisPaiements();
        TxPiecesVente::DefinirAppuisTotaux({});
        Connexion().Fermer();
    }

    RacineDeTest FRacine;
    QString FChemin;

private:
    DateHeure FMaintenant;
};

// The same dossier as a controller checks it from outside: the schema steps
// beside the program, whose guards the check reads.
class TxDossierControle : public TxDossierGarage {
protected:
    using TxDossierGarage::TxDossierGarage;
    void SetUp() override
    {
        TxDossierGarage::SetUp();
        TxConnexion::DefinirDossierProgramme(qEnvironmentVariable("ZOV_RACINE"));
    }
    void TearDown() override
    {
        TxConnexion::DefinirDossierProgramme(QString());
        TxDossierGarage::TearDown();
    }
};

inline int32_t Client(const char* code, const char* nom)
{
    TxFicheClient c = TxClients::Nouveau();
    c.Code = QString::fromLatin1(code);
    c.Statut = QStringLiteral("PARTICULIER");
    c.Adresses[0].Nom = QString::fromUtf8(nom);
    c.Adresses[0].Ville = QStringLiteral("Nantes");
    c.Adresses[0].Pays = QStringLiteral("FR");
    return TxClients::Enregistrer(c);
}

inline int32_t Fournisseur()
{
    TxFicheTiers f;
    TxExtFournisseur x;
    TxFournisseurs::Nouveau(f, x);
    f.Code = QStringLiteral("PIECES-OUEST");
    if (f.Adresses.isEmpty())
        f.Adresses.append(TxAdresseTiers());
    f.Adresses[0].Nom = QStringLiteral("Pièces de l'Ouest");
    f.Adresses[0].FacturationPrincipale = true;
    f.Adresses[0].Pays = QStringLiteral("FR");
    return TxFournisseurs::Enregistrer(f, x);
}

// The bank as Administration ▸ Banques writes it.
inline int32_t Banque()
{
    TxBanque b = TxBanques::Nouveau();
    b.Code = QStringLiteral("CA");
    b.Libelle = QStringLiteral("Crédit agricole");
    b.Iban = QStringLiteral("FR7630006000011234567890189");
    b.CompteComptable = QStringLiteral("512000");
    b.Journal = QStringLiteral("BQ");
    b.ParDefaut = true;
    return TxBanques::Enregistrer(b);
}

// A line typed without an article.
inline TxLigneVente LigneLibre(const char* libelle, const char* prix)
{
    TxLigneVente l;
    l.Vider();
    l.Libelle = QString::fromUtf8(libelle);
    l.Quantite = 1;
    l.PrixUnitaireHt = M(prix);
    l.CodeTva = QStringLiteral("N20");
    l.TauxTva = TxPiecesVente::TauxDuCode(l.CodeTva);
    return l;
}

// A customer's invoice of that one line, numbered; as it was saved.
inline TxPieceVente FactureLibre(int32_t client, DateHeure date, const char* libelle, const char* prix)
{
    TxPieceVente p = TxPiecesVente::NouvellePourClient(client, QStringLiteral("FACCLI"));
    p.DatePiece = date;
    p.Lignes = {LigneLibre(libelle, prix)};
    p.Lignes[0].Ordre = 1;
    TxPiecesVente::EnregistrerValide(p);
    return TxPiecesVente::Charger(p.Id);
}

// As the payment dialog: the means chosen, the bank it proposes, the
// whole document paid; the payment as saved.
inline TxReglement Payer(int32_t client, const TxPieceVente& f, const char* moyen, DateHeure date, const char* reference = "")
{
    TxReglement r = TxReglements::Nouveau(client);
    r.DateReglement = date;
    r.Moyen = QString::fromLatin1(moyen);
    r.Reference = QString::fromLatin1(reference);
    if (const int32_t banque = TxMoyensPaiement::Banque(r.Moyen); banque > 0)
        r.IdBanque = banque;
    r.Montant = f.NetAPayer;
    QVector<TxPose> poses;
    for (const TxEcheance& e : TxEcheancier::DuDocument(f.Id))
        poses << TxPose::De(e.Id, e.Reste());
    TxReglements::Enregistrer(r, poses);
    return r;
}

} // namespace zov::test::garage
